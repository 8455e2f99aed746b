// The number and truth-value kinds shown in the library's property grid: several selected
// objects merge into one row, and one edit reaches all of them, numbering them on where the
// unsigned kind asks for it.
#include "BoolProperty.h"
#include "CategoryProperty.h"
#include "FloatProperty.h"
#include "IntProperty.h"
#include "ShownGrid.h"
#include "TestSupport.h"
#include "UIntProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class Dimmer : public qbObjectWithProperties
{
public:
    Dimmer(qbPropertyGridLink* grid, int level) : qbObjectWithProperties(grid)
    {
        SetTypeName("Dimmer");
        for (qbProperty* property :
             std::initializer_list<qbProperty*>{&head, &this->level, &address, &gain, &on})
            AddProperty(property);
        this->level.SetValue(level);
    }
    qbCategoryProperty head{this, "Head"};
    qbIntProperty level{this, "Level", wxPG_LABEL, 0};
    qbUIntProperty address{this, "Address", wxPG_LABEL, qbPROP_AUTO_OFFSET, 1};
    qbFloatProperty gain{this, "Gain", wxPG_LABEL, 0, 1.0f};
    qbBoolProperty on{this, "On", wxPG_LABEL, 0};
};

class NumberKindsInGrid : public qbtest::ShownGrid
{
protected:
    void SetUp() override
    {
        ShowGrid(wxSize(400, 500));
        for (int level : {1, 2, 3})
            dimmers.push_back(std::make_unique<Dimmer>(grid, level));
        for (auto& dimmer : dimmers)
            dimmer->SetSelected(true, true);
        Tick();
    }

    void TearDown() override
    {
        for (auto& dimmer : dimmers)
            dimmer->RemoveAllReferences();
        ShownGrid::TearDown();
    }

    std::vector<std::unique_ptr<Dimmer>> dimmers;
};
} // namespace

TEST_F(NumberKindsInGrid, DifferingValuesMergeIntoAnEmptyRow)
{
    ASSERT_NE(Row("HeadLevel"), nullptr);
    EXPECT_TRUE(Row("HeadLevel")->IsValueUnspecified());
    EXPECT_FALSE(Row("HeadAddress")->IsValueUnspecified());
    EXPECT_EQ(Row("HeadGain")->GetValue().GetDouble(), 1.0);
    EXPECT_FALSE(Row("HeadOn")->GetValue().GetBool());
}

TEST_F(NumberKindsInGrid, OneEditReachesEveryObject)
{
    grid->ChangePropertyValue("HeadAddress", wxVariant(10L));
    grid->ChangePropertyValue("HeadLevel", wxVariant(7L));
    grid->ChangePropertyValue("HeadGain", wxVariant(0.1));
    grid->ChangePropertyValue("HeadOn", wxVariant(true));
    Tick();
    std::vector<std::uint32_t> addresses;
    for (auto& dimmer : dimmers)
    {
        addresses.push_back(dimmer->address.GetValue());
        EXPECT_EQ(dimmer->level.GetValue(), 7);
        EXPECT_EQ(dimmer->gain.GetValue(), 0.1f);
        EXPECT_TRUE(dimmer->on.GetValue());
    }
    EXPECT_EQ(addresses, (std::vector<std::uint32_t>{10, 11, 12}));
    EXPECT_FALSE(Row("HeadLevel")->IsValueUnspecified());
    EXPECT_TRUE(Row("HeadOn")->GetValue().GetBool());
}

// An edit the property keeps otherwise than typed comes back to the row as the value the
// property holds, also an unsigned one of 2^31 or more.
TEST_F(NumberKindsInGrid, TheRowShowsALargeUnsignedValueThePropertyKept)
{
    for (size_t i = 1; i < dimmers.size(); ++i)
        dimmers[i]->SetSelected(false, true);
    Tick();
    qbUIntProperty& address = dimmers[0]->address;
    address.SetRange(3000000000u, 3000000010u);
    address.SetValue(3000000005u);
    grid->ChangePropertyValue("HeadAddress", wxVariant(3000000011L));
    EXPECT_EQ(address.GetValue(), 3000000000u);
    EXPECT_EQ(Row("HeadAddress")->GetValueAsString(0), "3000000000");
}
