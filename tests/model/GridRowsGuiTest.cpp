// The rows that properties build in a real property grid, and what they read back from them.
#include "CategoryProperty.h"
#include "GridFixture.h"
#include "ModelTestSupport.h"
#include "StringProperty.h"

#include <gtest/gtest.h>

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>

#include <memory>

using GridRows = qbtest::GridFixture;

TEST_F(GridRows, StringRowCarriesLabelNameAndValue)
{
    // The name "GenericMessage" differs from the label "Message"; the grid finds the row by its
    // name.
    qbStringProperty single(nullptr, "Message", "GenericMessage", 0, "hello");
    wxPGProperty* row = single.AddPropertyToPropertyGrid(grid);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(grid->GetProperty("GenericMessage"), row);
    EXPECT_EQ(row->GetLabel(), "Message");
    EXPECT_EQ(row->GetValueAsString(0), "hello");
    EXPECT_NE(dynamic_cast<wxStringProperty*>(row), nullptr);

    // The text holds a backslash followed by n, not a line break.
    qbStringProperty multi(nullptr, "Notes", wxPG_LABEL, 0, "a\\nb");
    // A multi-line property builds a long-text row instead of a plain text row.
    multi.SetMultiLine(true);
    EXPECT_NE(dynamic_cast<wxLongStringProperty*>(multi.AddPropertyToPropertyGrid(grid)), nullptr);

    // Without a grid the row is only made, and belongs to the caller.
    std::unique_ptr<wxPGProperty> loose(single.AddPropertyToPropertyGrid(nullptr));
    // A row made without a grid still carries the property's name.
    EXPECT_EQ(loose->GetName(), "GenericMessage");
}

TEST_F(GridRows, CategoryRowIsNamedByItsLabelAndFollowsTheExpandedFlag)
{
    qbCategoryProperty open(nullptr, "Generic");
    // The category row takes its name from the label, so this name is not used.
    open.SetName("SomethingElse");
    wxPGProperty* row = open.AddPropertyToPropertyGrid(grid);
    EXPECT_EQ(row->GetName(), "Generic");
    EXPECT_FALSE(row->HasFlag(wxPG_PROP_COLLAPSED));

    qbCategoryProperty closed(nullptr, "Extra");
    closed.SetExpanded(false, "");
    EXPECT_TRUE(closed.AddPropertyToPropertyGrid(grid)->HasFlag(wxPG_PROP_COLLAPSED));
}

TEST_F(GridRows, GridEditIsCutToTheLimitWithoutRaisingChanged)
{
    qbStringProperty property(nullptr, "Stamp", wxPG_LABEL, 0, "old");
    property.SetMaxLength(4);
    property.m_Changed = false;
    wxPGProperty* row = property.AddPropertyToPropertyGrid(grid);
    // The value is set on the row directly, with no grid event.
    row->SetValueFromString("Timestamp");

    // The handler reads the row and cuts "Timestamp" to the limit of 4, which gives "Time". It
    // returns false and leaves m_Changed as it was.
    EXPECT_FALSE(property.OnGridPropertyChanged(row, nullptr));
    EXPECT_EQ(property.GetValue(), "Time");
    EXPECT_FALSE(property.m_Changed);
}

TEST_F(GridRows, DifferingRowBecomesUnspecified)
{
    qbStringProperty property(nullptr, "UID", wxPG_LABEL, 0, "7A70-00000001");
    wxPGProperty* row = property.AddPropertyToPropertyGrid(grid);
    // The row was built from this same value, so it stays specified.
    property.CheckGridValue(row);
    EXPECT_FALSE(row->IsValueUnspecified());

    property.SetValue("7A70-00000002");
    property.CheckGridValue(row);
    EXPECT_TRUE(row->IsValueUnspecified());
}

TEST_F(GridRows, ConfirmationTextIsTheCustomTextOrTheStandardQuestion)
{
    qbStringProperty property(nullptr, "Gain", wxPG_LABEL, qbPROP_CONFIRM_CHANGE, "1");
    // The row is built directly with value "2", so the standard question quotes the property's "1"
    // and the row's "2".
    wxPGProperty* row = grid->Append(new wxStringProperty("Gain", "Gain", "2"));
    EXPECT_EQ(property.GetConfirmationText(row), "Are you sure you want to change the Gain from '1' to '2'?");

    // A custom text replaces the whole standard question.
    property.SetConfirmationText("Really?");
    EXPECT_EQ(property.GetConfirmationText(row), "Really?");
}
