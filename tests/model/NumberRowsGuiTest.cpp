// The rows that the number and truth-value kinds build in a real property grid, what they take
// back from an edit, and how several objects merge into one row.
#include "BoolProperty.h"
#include "FloatProperty.h"
#include "GridFixture.h"
#include "IntProperty.h"
#include "ModelTestSupport.h"
#include "UIntProperty.h"

#include <gtest/gtest.h>

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>

#include <memory>

using NumberRows = qbtest::GridFixture;

// The row type, name, label, value and editor are each read back from the grid. The name
// "HeadDimmer" differs from the label "Dimmer", and GetProperty finds the row by its name.
TEST_F(NumberRows, EachKindBuildsItsRowWithEditorAndAttributes)
{
    qbIntProperty dimmer(nullptr, "Dimmer", "HeadDimmer", 0, -5);
    wxPGProperty* row = dimmer.AddPropertyToPropertyGrid(grid);
    EXPECT_NE(dynamic_cast<wxIntProperty*>(row), nullptr);
    EXPECT_EQ(grid->GetProperty("HeadDimmer"), row);
    EXPECT_EQ(row->GetLabel(), "Dimmer");
    EXPECT_EQ(row->GetValue().GetLong(), -5);
    EXPECT_EQ(row->GetEditorClass(), wxPGEditor_SpinCtrl);

    // 3000000000 is above the largest signed 32-bit value, and the row must still show it unsigned
    // as "3000000000".
    qbUIntProperty address(nullptr, "Address", wxPG_LABEL, 0, 3000000000u);
    row = address.AddPropertyToPropertyGrid(grid);
    EXPECT_NE(dynamic_cast<wxUIntProperty*>(row), nullptr);
    EXPECT_EQ(row->GetAttribute("Base").GetLong(), 10);
    EXPECT_EQ(row->GetEditorClass(), wxPGEditor_SpinCtrl);
    EXPECT_EQ(row->GetValueAsString(0), "3000000000");

    qbFloatProperty gain(nullptr, "Gain", wxPG_LABEL, 0, 2.5f);
    row = gain.AddPropertyToPropertyGrid(grid);
    EXPECT_NE(dynamic_cast<wxFloatProperty*>(row), nullptr);
    EXPECT_EQ(row->GetValue().GetDouble(), 2.5);
    EXPECT_EQ(row->GetAttribute("Precision").GetLong(), 6);
    // The precision is set also on a row that no grid holds.
    std::unique_ptr<wxPGProperty> loose(gain.AddPropertyToPropertyGrid(nullptr));
    // No grid holds the loose row, so the unique_ptr owns it and deletes it at the end of the
    // test.
    EXPECT_EQ(loose->GetAttribute("Precision").GetLong(), 6);

    qbBoolProperty lamp(nullptr, "Lamp", wxPG_LABEL, 0, true);
    row = lamp.AddPropertyToPropertyGrid(grid);
    EXPECT_NE(dynamic_cast<wxBoolProperty*>(row), nullptr);
    EXPECT_TRUE(row->GetValue().GetBool());
    EXPECT_EQ(row->GetEditorClass(), wxPGEditor_CheckBox);
}

TEST_F(NumberRows, EachObjectChoosesItsOwnBaseAndPrecision)
{
    // A hexadecimal row counts without the spin control, which only knows decimals.
    qbUIntProperty hex(nullptr, "Address", wxPG_LABEL, 0, 255);
    // m_Base is set before the row is built, so the row takes base 16 and shows 255 as "FF". The
    // object built with the same arguments keeps base 10, which shows that the base is held by
    // each object.
    hex.m_Base = 16;
    const qbUIntProperty decimal(nullptr, "Port", wxPG_LABEL, 0, 255);
    wxPGProperty* row = hex.AddPropertyToPropertyGrid(grid);
    EXPECT_EQ(row->GetAttribute("Base").GetLong(), 16);
    EXPECT_NE(row->GetEditorClass(), wxPGEditor_SpinCtrl);
    EXPECT_EQ(row->GetValueAsString(0), "FF");
    EXPECT_EQ(decimal.m_Base, 10);

    qbFloatProperty gain(nullptr, "Gain", wxPG_LABEL, 0, 2.5f);
    // In the same way, a precision of 2 reaches only this object's row, and level keeps 6.
    gain.m_Precision = 2;
    const qbFloatProperty level(nullptr, "Level", wxPG_LABEL, 0, 2.5f);
    EXPECT_EQ(gain.AddPropertyToPropertyGrid(grid)->GetAttribute("Precision").GetLong(), 2);
    EXPECT_EQ(level.m_Precision, 6);
}

TEST_F(NumberRows, IntegerEditWrapsAndAsksTheGridToShowTheStoredValue)
{
    qbIntProperty dimmer(nullptr, "Dimmer", wxPG_LABEL, 0, 10);
    // With the range 1 to 10, the 11 typed in is one past the top and is stored as 1.
    // OnGridPropertyChanged returns true because the stored 1 differs from the row's 11, and
    // returns false for 5, which is kept as typed.
    dimmer.SetRange(1, 10);
    // The flag is cleared first, so the later check shows that neither edit sets it.
    dimmer.m_Changed = false;
    wxPGProperty* row = dimmer.AddPropertyToPropertyGrid(grid);

    row->SetValue(11L);
    EXPECT_TRUE(dimmer.OnGridPropertyChanged(row, nullptr));
    EXPECT_EQ(dimmer.GetValue(), 1);
    row->SetValue(5L);
    EXPECT_FALSE(dimmer.OnGridPropertyChanged(row, nullptr));
    EXPECT_EQ(dimmer.GetValue(), 5);
    EXPECT_FALSE(dimmer.m_Changed) << "a grid edit leaves the flag to the grid";

    // A row without a value changes nothing.
    row->SetValueToUnspecified();
    EXPECT_FALSE(dimmer.OnGridPropertyChanged(row, nullptr));
    EXPECT_EQ(dimmer.GetValue(), 5);
}

TEST_F(NumberRows, UnsignedEditNumbersSeveralObjectsOnFromTheFirst)
{
    // With qbPROP_AUTO_OFFSET, each object after the first takes the value of the object passed as
    // the previous one plus its own m_Offset. First keeps 10, second gets 11 with the default
    // offset, and third gets 11 + 16 = 27. Second and third return true because their values no
    // longer match the row's 10.
    qbUIntProperty first(nullptr, "Address", wxPG_LABEL, qbPROP_AUTO_OFFSET, 1);
    qbUIntProperty second(nullptr, "Address", wxPG_LABEL, qbPROP_AUTO_OFFSET, 1);
    qbUIntProperty third(nullptr, "Address", wxPG_LABEL, qbPROP_AUTO_OFFSET, 1);
    third.m_Offset = 16;
    wxPGProperty* row = first.AddPropertyToPropertyGrid(grid);
    row->SetValue(10L);
    EXPECT_FALSE(first.OnGridPropertyChanged(row, nullptr));
    EXPECT_TRUE(second.OnGridPropertyChanged(row, &first));
    EXPECT_TRUE(third.OnGridPropertyChanged(row, &second));
    EXPECT_EQ(first.GetValue(), 10u);
    EXPECT_EQ(second.GetValue(), 11u);
    EXPECT_EQ(third.GetValue(), 27u);

    // Without the flag every object takes the typed value.
    qbUIntProperty plain(nullptr, "Address", wxPG_LABEL, 0, 1);
    // plain is passed third as the previous object, yet it takes the typed 10 because it was built
    // without the flag.
    EXPECT_FALSE(plain.OnGridPropertyChanged(row, &third));
    EXPECT_EQ(plain.GetValue(), 10u);

    // Only a long value is taken.
    row->SetValueToUnspecified();
    EXPECT_FALSE(plain.OnGridPropertyChanged(row, nullptr));
    EXPECT_EQ(plain.GetValue(), 10u);
}

TEST_F(NumberRows, FloatEditReportsWhatNarrowingChanged)
{
    qbFloatProperty gain(nullptr, "Gain", wxPG_LABEL, 0, 0.0f);
    wxPGProperty* row = gain.AddPropertyToPropertyGrid(grid);
    // 0.1 has no exact float, so narrowing changes it and the call returns true. 0.5 is exact, so
    // the call returns false.
    row->SetValue(0.1);
    EXPECT_TRUE(gain.OnGridPropertyChanged(row, nullptr));
    EXPECT_EQ(gain.GetValue(), 0.1f);
    row->SetValue(0.5);
    EXPECT_FALSE(gain.OnGridPropertyChanged(row, nullptr));
    EXPECT_EQ(gain.GetValue(), 0.5f);
}

TEST_F(NumberRows, BoolEditTakesTheRowsText)
{
    qbBoolProperty lamp(nullptr, "Lamp", wxPG_LABEL, 0, false);
    wxPGProperty* row = lamp.AddPropertyToPropertyGrid(grid);
    // The call returns false whether the value turns on or off; only the stored value is expected
    // to follow the row.
    row->SetValue(true);
    EXPECT_FALSE(lamp.OnGridPropertyChanged(row, nullptr));
    EXPECT_TRUE(lamp.GetValue());
    row->SetValue(false);
    lamp.OnGridPropertyChanged(row, nullptr);
    EXPECT_FALSE(lamp.GetValue());
}

TEST_F(NumberRows, SeveralObjectsMergeIntoOneRow)
{
    // Integers 1, 2, 3: unspecified at the second and it stays so at the third.
    qbIntProperty one(nullptr, "A", wxPG_LABEL, 0, 1), two(nullptr, "A", wxPG_LABEL, 0, 2),
        three(nullptr, "A", wxPG_LABEL, 0, 3);
    wxPGProperty* row = one.AddPropertyToPropertyGrid(grid);
    // CheckGridValue compares this object's value with the row. A matching object leaves the row
    // specified, the first differing one makes it unspecified, and a later matching object does
    // not bring it back.
    one.CheckGridValue(row);
    EXPECT_FALSE(row->IsValueUnspecified());
    two.CheckGridValue(row);
    EXPECT_TRUE(row->IsValueUnspecified());
    three.CheckGridValue(row);
    EXPECT_TRUE(row->IsValueUnspecified());

    qbBoolProperty on(nullptr, "B", wxPG_LABEL, 0, true), off(nullptr, "B", wxPG_LABEL, 0, false);
    row = on.AddPropertyToPropertyGrid(grid);
    on.CheckGridValue(row);
    EXPECT_FALSE(row->IsValueUnspecified());
    off.CheckGridValue(row);
    EXPECT_TRUE(row->IsValueUnspecified());
    on.CheckGridValue(row);
    EXPECT_TRUE(row->IsValueUnspecified());
    // showsFalse is built from off and checked only by on, so one differing object is enough,
    // whichever object built the row.
    std::unique_ptr<wxPGProperty> showsFalse(off.AddPropertyToPropertyGrid(nullptr));
    on.CheckGridValue(showsFalse.get());
    EXPECT_TRUE(showsFalse->IsValueUnspecified());

    qbFloatProperty low(nullptr, "C", wxPG_LABEL, 0, 0.1f), high(nullptr, "C", wxPG_LABEL, 0, 0.2f);
    row = low.AddPropertyToPropertyGrid(grid);
    low.CheckGridValue(row);
    EXPECT_FALSE(row->IsValueUnspecified()) << "the row holds the float widened, as the object does";
    high.CheckGridValue(row);
    EXPECT_TRUE(row->IsValueUnspecified());
    low.CheckGridValue(row);
    EXPECT_TRUE(row->IsValueUnspecified());
}

TEST_F(NumberRows, LargeUnsignedValueShowsAsItselfAndMatchesItsRow)
{
    qbUIntProperty address(nullptr, "Address", wxPG_LABEL, 0, 3000000000u);
    qbUIntProperty same(nullptr, "Address", wxPG_LABEL, 0, 3000000000u);
    wxPGProperty* row = address.AddPropertyToPropertyGrid(grid);

    // The grid refreshes rows from GetVariant.
    row->SetValue(address.GetVariant());
    // The row shows the value that GetVariant hands over unsigned, and an object holding the same
    // value leaves the row specified.
    EXPECT_EQ(row->GetValueAsString(0), "3000000000");
    same.CheckGridValue(row);
    EXPECT_FALSE(row->IsValueUnspecified());
    qbUIntProperty other(nullptr, "Address", wxPG_LABEL, 0, 5);
    other.CheckGridValue(row);
    EXPECT_TRUE(row->IsValueUnspecified());

    // A typed value beyond 32 bits keeps its low 32 bits, and the row must show them.
    row->SetValue(wxVariant(4294967296L + 7));
    // 4294967296 + 7 is 2^32 + 7, whose low 32 bits are 7. The stored 7 differs from the row, so
    // the call returns true. Once the row is refreshed from GetVariant, the same call returns
    // false.
    EXPECT_TRUE(address.OnGridPropertyChanged(row, nullptr));
    EXPECT_EQ(address.GetValue(), 7u);
    row->SetValue(address.GetVariant());
    EXPECT_FALSE(address.OnGridPropertyChanged(row, nullptr));
}
