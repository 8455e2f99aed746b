// The choice, file, address and colour kinds shown in the library's property grid: several
// selected objects merge into one row that stays filled where they agree, and one edit reaches
// all of them.
#include "CategoryProperty.h"
#include "ColorProperty.h"
#include "EditEnumProperty.h"
#include "EnumProperty.h"
#include "FileProperty.h"
#include "IpAddressProperty.h"
#include "ShownGrid.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
const wxString ModeLabels[] = {"Spot", "Wash"};
const long ModeValues[] = {1, 2};

class Head : public qbObjectWithProperties
{
public:
    Head(qbPropertyGridLink* grid, int mode, const wxString& node) : qbObjectWithProperties(grid)
    {
        SetTypeName("Head");
        for (qbProperty* property : std::initializer_list<qbProperty*>{&setup, &this->mode, &dimmer, &gobo,
                                                                       &this->node, &beam, &tint})
            AddProperty(property);
        this->mode.SetValue(mode);
        this->node.SetValue(node);
    }
    wxPGChoices modes{2, ModeLabels, ModeValues};
    qbCategoryProperty setup{this, "Setup"};
    qbEnumProperty mode{this, "Mode", modes, wxPG_LABEL, 0, 1};
    qbEditEnumProperty dimmer{this, "Dimmer", modes, wxPG_LABEL, 0, 1};
    qbFileProperty gobo{this, "Gobo", wxPG_LABEL, 0, "/shows/a/star.png"};
    qbIpAddressProperty node{this, "Node", wxPG_LABEL, 0};
    // A colour the row names ("Red") and one it writes with four components.
    qbColorProperty beam{this, "Beam", wxPG_LABEL, 0, *wxRED};
    qbColorProperty tint{this, "Tint", wxPG_LABEL, 0, wxColour(1, 2, 3, 4)};
};

class KindsInGrid : public qbtest::ShownGrid
{
protected:
    void SetUp() override
    {
        ShowGrid(wxSize(400, 500));
        heads.push_back(std::make_unique<Head>(grid, 1, "10.0.0.1"));
        heads.push_back(std::make_unique<Head>(grid, 2, "10.0.0.2"));
        for (auto& head : heads)
            head->SetSelected(true, true);
        Settle();
    }

    void TearDown() override
    {
        for (auto& head : heads)
            head->RemoveAllReferences();
        ShownGrid::TearDown();
    }

    // A few of the grid's 100 ms refreshes.
    static void Settle() { qbtest::Pump(350); }

    std::vector<std::unique_ptr<Head>> heads;
};
} // namespace

TEST_F(KindsInGrid, RowsStayFilledWhereTheObjectsAgree)
{
    for (const char* name : {"SetupDimmer", "SetupGobo", "SetupBeam", "SetupTint"})
    {
        ASSERT_NE(Row(name), nullptr) << name;
        EXPECT_FALSE(Row(name)->IsValueUnspecified()) << name;
    }
    EXPECT_TRUE(Row("SetupMode")->IsValueUnspecified());
    EXPECT_TRUE(Row("SetupNode")->IsValueUnspecified());
}

TEST_F(KindsInGrid, OneEditReachesEveryObject)
{
    grid->ChangePropertyValue("SetupMode", wxVariant(2L));
    grid->ChangePropertyValue("SetupDimmer", wxVariant("42"));
    grid->ChangePropertyValue("SetupNode", wxVariant("192.168.0.9"));
    grid->ChangePropertyValue("SetupTint", WXVARIANT(wxColour(10, 20, 30, 40)));
    Settle();
    for (auto& head : heads)
    {
        EXPECT_EQ(head->mode.GetText(), "Wash");
        EXPECT_EQ(head->dimmer.GetValue(), 42);
        EXPECT_EQ(head->node.GetValue(), 0xC0A80009u);
        EXPECT_EQ(head->tint.GetValueAsString(), "(10,20,30)Alpha: 40");
    }
    for (const char* name : {"SetupMode", "SetupDimmer", "SetupNode", "SetupTint"})
        EXPECT_FALSE(Row(name)->IsValueUnspecified()) << name;
}

// A number that none of the choices has is not taken by an enumeration kept by its label, and the
// row shows the choice the property still holds.
TEST_F(KindsInGrid, AnUnknownNumberLeavesTheRowShowingTheKeptChoice)
{
    heads[1]->SetSelected(false, true);
    Settle();
    heads[0]->mode.m_StoreByLabel = true;
    grid->ChangePropertyValue("SetupMode", wxVariant(7L));
    EXPECT_EQ(heads[0]->mode.GetValue(), 1);
    EXPECT_EQ(Row("SetupMode")->GetValueAsString(0), "Spot");
}
