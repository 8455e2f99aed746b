// Multi-value and universe properties in the library's property grid: the grid finds their
// properties through the child rows' full names, merges several objects' values, and applies
// an edit of a child row or of the composite row to every shown object.
#include "CategoryProperty.h"
#include "MultiIntProperty.h"
#include "ShownGrid.h"
#include "TestSupport.h"
#include "UniverseProperty.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <memory>
#include <vector>

namespace
{
class Head : public qbObjectWithProperties
{
public:
    Head(qbPropertyGridLink* grid, int red, int universe) : qbObjectWithProperties(grid)
    {
        SetTypeName("Head");
        AddProperty(&look);
        AddProperty(&mix);
        AddProperty(&port);
        mix.SetValue(red, 0);
        port.SetValue(universe);
    }
    qbCategoryProperty look{this, "Look"};
    qbMultiIntProperty mix{this, "Mix", wxSplit("R,G,B", ','), 0};
    qbUniverseProperty port{this, "DMX Universe", 0};
};

class MultiValueGrid : public qbtest::ShownGrid
{
protected:
    void SetUp() override
    {
        ShowGrid(wxSize(420, 360), wxPG_SPLITTER_AUTO_CENTER);
    }

    void TearDown() override
    {
        for (auto& head : heads)
            head->RemoveAllReferences();
        ShownGrid::TearDown();
    }

    Head& AddHead(int red, int universe)
    {
        heads.push_back(std::make_unique<Head>(grid, red, universe));
        heads.back()->SetSelected(true, true);
        return *heads.back();
    }

    wxString Shown(const wxString& name) const
    {
        wxPGProperty* row = Row(name);
        return !row ? "<no row>" : row->IsValueUnspecified() ? "<..>" : row->GetValueAsString(0);
    }

    std::vector<std::unique_ptr<Head>> heads;
};
} // namespace

TEST_F(MultiValueGrid, OneObjectShowsItsCompositeRows)
{
    AddHead(1, 523);
    Tick();
    EXPECT_EQ(Shown("LookMix"), "R: 1 G: 0 B: 0 ");
    EXPECT_EQ(Shown("LookMix.R"), "1");
    EXPECT_EQ(Shown("LookDMX Universe"), "Art-Net Universe 0x0B");
    EXPECT_EQ(Shown("LookDMX Universe.Universe Type"), "Art-Net");
    EXPECT_EQ(Shown("LookDMX Universe.Universe ID"), "12 (0xB)");

}

TEST_F(MultiValueGrid, SeveralObjectsMergeAndTakeOneEditTogether)
{
    Head& first = AddHead(1, 523);
    Head& second = AddHead(2, 523);
    Tick();
    EXPECT_EQ(Shown("LookMix"), "<..>");
    EXPECT_EQ(Shown("LookMix.R"), "<..>");
    EXPECT_EQ(Shown("LookMix.G"), "0");
    EXPECT_EQ(Shown("LookDMX Universe"), "Art-Net Universe 0x0B");

    // A child row reaches every object's property through its full name.
    grid->ChangePropertyValue("LookMix.G", wxVariant("4"));
    EXPECT_EQ(first.mix.GetValueAsString(), "R=1,G=4,B=0,");
    EXPECT_EQ(second.mix.GetValueAsString(), "R=2,G=4,B=0,");
    EXPECT_EQ(Shown("LookMix.G"), "4");

    // The composite row steps by the object's place in the edit.
    grid->ChangePropertyValue("LookMix", wxVariant("10/5, *, 7"));
    EXPECT_EQ(first.mix.GetValueAsString(), "R=10,G=4,B=7,");
    EXPECT_EQ(second.mix.GetValueAsString(), "R=15,G=4,B=7,");

    grid->ChangePropertyValue("LookDMX Universe.Universe ID", wxVariant("13"));
    EXPECT_EQ(first.port.GetValue(), 524);
    EXPECT_EQ(second.port.GetValue(), 524);
    EXPECT_EQ(Shown("LookDMX Universe"), "Art-Net Universe 0x0C");
    grid->ChangePropertyValue("LookDMX Universe.Universe Type", wxVariant(2L));
    EXPECT_EQ(first.port.GetValue(), 780);
    EXPECT_EQ(second.port.GetValue(), 780);
    EXPECT_EQ(Shown("LookDMX Universe"), "sACN Universe 12");

    // The grid's own edits come back without a rebuild; a rebuild shows the same.
    Tick();
    grid->FillFromObjects();
    EXPECT_EQ(Shown("LookMix.G"), "4");
    EXPECT_EQ(Shown("LookMix.R"), "<..>");
    EXPECT_EQ(Shown("LookDMX Universe.Universe ID"), "12");
}

TEST_F(MultiValueGrid, TypingIntoAChildRow)
{
    Head& head = AddHead(1, 523);
    Tick();
    grid->ExpandAll();
    grid->SetFocus();
    wxPGProperty* green = grid->GetPropertyByName("LookMix.G");
    ASSERT_TRUE(grid->SelectProperty(green, true));
    qbtest::Pump(100);
    wxUIActionSimulator sim;
    sim.Text("7");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(qbtest::WaitFor([&] { return head.mix.GetValue(1) == 7; }, 2000)) << head.mix.GetValueAsString();
    EXPECT_EQ(Shown("LookMix"), "R: 1 G: 7 B: 0 ");
}

// A composite row keeps the state the person gives it through the grid's rebuilds.
TEST_F(MultiValueGrid, CompositeRowsKeepTheStateThePersonGaveThem)
{
    Head& head = AddHead(1, 523);
    Tick();
    wxUIActionSimulator sim;
    for (const bool expand : {true, false, true})
    {
        SCOPED_TRACE(expand ? "expanded" : "collapsed");
        ASSERT_TRUE(grid->SelectProperty(Row("LookMix"), false));
        grid->SetFocus();
        qbtest::Pump(50);
        sim.Char(expand ? WXK_RIGHT : WXK_LEFT);
        ASSERT_TRUE(qbtest::WaitFor([&] { return Row("LookMix")->IsExpanded() == expand; }, 2000));
        EXPECT_EQ(head.mix.m_Expanded, expand);

        wxPGProperty* before = Row("LookMix");
        head.PostNotify(qbEVT_PROPERTY_CHANGED, nullptr, head.mix.m_Id, wxString()); // rebuilds
        Tick();
        ASSERT_NE(Row("LookMix"), before);
        EXPECT_EQ(Row("LookMix")->IsExpanded(), expand);
    }
}
