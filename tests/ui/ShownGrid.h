// The library's property grid on a shown frame, counting the ticks of its refresh timer so that
// a test can wait until the rows have followed a change. Fixtures derive from it, call ShowGrid
// in their SetUp and drop their objects' registrations before calling its TearDown.
#pragma once

#include "PropertyGrid.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace qbtest
{

class ShownGrid : public ::testing::Test
{
protected:
    void ShowGrid(const wxSize& size, long style = wxPG_DEFAULT_STYLE, const char* name = nullptr)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(0, 0), size);
        grid = new qbPropertyGrid(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, name);
        grid->Bind(wxEVT_TIMER,
                   [this](wxTimerEvent& event)
                   {
                       ++ticks;
                       event.Skip();
                   });
        frame->Show();
    }

    void TearDown() override
    {
        frame->Destroy();
        Pump();
    }

    // Two ticks of the grid's timer: whatever the first one started is done by the second.
    void Tick()
    {
        const int target = ticks + 2;
        ASSERT_TRUE(WaitFor([&] { return ticks >= target; }));
    }

    wxPGProperty* Row(const wxString& name) const { return grid->GetPropertyByName(name); }

    wxFrame* frame = nullptr;
    qbPropertyGrid* grid = nullptr;
    int ticks = 0;
};

} // namespace qbtest
