// Notifications reach windows as command events, which climb to the parent windows of a
// handler that does not handle them.
#include "ObjectWithReference.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

namespace
{
wxDEFINE_EVENT(TEST_CHANGED, wxCommandEvent);
}

TEST(Notify, UnhandledEventsClimbToTheParentWindow)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "parent");
    auto* panel = new wxPanel(frame);
    std::vector<wxObject*> senders;
    frame->Bind(TEST_CHANGED, [&](wxCommandEvent& event) { senders.push_back(event.GetEventObject()); });

    {
        qbObjectWithReference object;
        object.AddReference(panel);
        object.Notify(TEST_CHANGED, nullptr, 1, "");
        EXPECT_EQ(senders, (std::vector<wxObject*>{&object}));
        object.RemoveReference(panel);
    }
    frame->Destroy();
}
