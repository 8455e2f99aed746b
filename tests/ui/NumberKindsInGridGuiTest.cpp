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
