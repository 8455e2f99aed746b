// A real property grid on a hidden frame, for tests of the rows that properties build.
#pragma once

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>

namespace qbtest
{

class GridFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "rows");
        grid = new wxPropertyGrid(frame);
    }
    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    wxPropertyGrid* grid = nullptr;
};

} // namespace qbtest
