// The rows that the file, IPv4 address and colour kinds build in a real property grid, what
// they take back from an edit, and how several objects merge into one row.
#include "ColorProperty.h"
#include "FileProperty.h"
#include "GridFixture.h"
#include "IpAddressProperty.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

using FileIpColourRows = qbtest::GridFixture;

// Three properties share the label and the name "HeadGobo"; same and other serve later as further
// objects whose values are merged into gobo's row.
TEST_F(FileIpColourRows, FileRowTakesTheChosenFileAsAbsolutePath)
{
    qbFileProperty gobo(nullptr, "Gobo", "HeadGobo", 0, "/shows/a/g1.png");
    qbFileProperty same(nullptr, "Gobo", "HeadGobo", 0, "/shows/a/g1.png");
    qbFileProperty other(nullptr, "Gobo", "HeadGobo", 0, "/shows/a/g2.png");
    // The row goes into the fixture's grid and is found there by the property's name "HeadGobo",
    // not by its label.
    wxPGProperty* row = gobo.AddPropertyToPropertyGrid(grid);
    EXPECT_NE(dynamic_cast<wxFileProperty*>(row), nullptr);
    EXPECT_EQ(grid->GetProperty("HeadGobo"), row);
    EXPECT_EQ(static_cast<wxFileProperty*>(row)->GetFileName().GetFullPath(), "/shows/a/g1.png");

    gobo.m_Changed = false;
    // The new path holds a parent step. The test then checks only the file's full name and that
    // GetPath agrees with the stored file name's full path, so path and file name stay in step.
    grid->ChangePropertyValue(row, wxVariant("/shows/b/../c/g3.png"));
    // Called after the grid already holds the edited value, as the grid would call it. The second
    // argument is null here, and the expected result is false.
    EXPECT_FALSE(gobo.OnGridPropertyChanged(row, nullptr));
    EXPECT_EQ(gobo.GetFileName().GetFullName(), "g3.png");
    EXPECT_EQ(gobo.GetPath(), gobo.GetFileName().GetFullPath());
    EXPECT_FALSE(gobo.m_Changed) << "a grid edit leaves the flag to the grid";

    // The row shows only the file's name; the whole path decides.
    grid->ChangePropertyValue(row, wxVariant("/shows/a/g1.png"));
    EXPECT_EQ(row->GetValueAsString(0), "g1.png");
    // CheckGridValue compares another object's value with the row. An equal value leaves the row
    // as it is, and a differing value marks the row unspecified; this is how several objects share
    // one row.
    same.CheckGridValue(row);
    EXPECT_FALSE(row->IsValueUnspecified());
    other.CheckGridValue(row);
    EXPECT_TRUE(row->IsValueUnspecified());
}

TEST_F(FileIpColourRows, AddressRowIsATextCutToTheLimitBeforeParsing)
{
    qbIpAddressProperty address(nullptr, "Console", wxPG_LABEL, 0, "10.0.0.1");
    wxPGProperty* row = address.AddPropertyToPropertyGrid(grid);
    // The address row is a plain text row, not a specialised editor.
    EXPECT_NE(dynamic_cast<wxStringProperty*>(row), nullptr);
    EXPECT_EQ(row->GetValueAsString(0), "10.0.0.1");

    address.m_Changed = false;
    grid->ChangePropertyValue(row, wxVariant("192.168.100.100.5"));
    EXPECT_FALSE(address.OnGridPropertyChanged(row, nullptr));
    EXPECT_EQ(address.GetText(), "192.168.100.100");
    // Each part becomes one byte, with the first part in the highest byte: 192 = C0, 168 = A8, 100
    // = 64, 100 = 64.
    EXPECT_EQ(address.GetValue(), 0xC0A86464u);
    EXPECT_FALSE(address.m_Changed);

    // These two differ only in the last part, so only other may mark the row unspecified.
    qbIpAddressProperty same(nullptr, "Console", wxPG_LABEL, 0, "192.168.100.100");
    qbIpAddressProperty other(nullptr, "Console", wxPG_LABEL, 0, "192.168.100.101");
    grid->ChangePropertyValue(row, wxVariant("192.168.100.100"));
    same.CheckGridValue(row);
    EXPECT_FALSE(row->IsValueUnspecified());
    other.CheckGridValue(row);
    EXPECT_TRUE(row->IsValueUnspecified());
}

TEST_F(FileIpColourRows, ColourRowHasAlphaAndTakesTheEditedColour)
{
    qbColorProperty beam(nullptr, "Beam", wxPG_LABEL, 0, *wxRED);
    wxPGProperty* row = beam.AddPropertyToPropertyGrid(grid);
    EXPECT_NE(dynamic_cast<wxColourProperty*>(row), nullptr);
    // The HasAlpha attribute lets the row's colour carry a fourth component.
    EXPECT_TRUE(row->GetAttribute("HasAlpha").GetBool());

    // A colour with alpha 40. The property's text then gives the three components in brackets,
    // followed by the alpha.
    grid->ChangePropertyValue(row, WXVARIANT(wxColour(10, 20, 30, 40)));
    EXPECT_FALSE(beam.OnGridPropertyChanged(row, nullptr));
    EXPECT_EQ(beam.GetValueAsString(), "(10,20,30)Alpha: 40");

    // A row that holds no colour changes nothing.
    row->SetValueToUnspecified();
    // The result is ignored; only the stored colour is checked, and it must stay the last edited
    // one.
    beam.OnGridPropertyChanged(row, nullptr);
    EXPECT_EQ(beam.GetValueAsString(), "(10,20,30)Alpha: 40");
}

TEST_F(FileIpColourRows, ColourRowsMergeByColourNotByText)
{
    // The row calls opaque red "Red" and writes a translucent colour with four components; the
    // same colour must still keep the row.
    for (const wxColour& colour : {*wxRED, wxColour(1, 2, 3, 4), wxColour(10, 20, 30)})
    {
        qbColorProperty shown(nullptr, "Beam", wxPG_LABEL, 0, colour);
        qbColorProperty same(nullptr, "Beam", wxPG_LABEL, 0, colour);
        qbColorProperty other(nullptr, "Beam", wxPG_LABEL, 0, *wxBLUE);
        // Each pass builds a fresh row from shown and removes it at the end, so no two rows named
        // "Beam" exist at once.
        wxPGProperty* row = shown.AddPropertyToPropertyGrid(grid);
        same.CheckGridValue(row);
        EXPECT_FALSE(row->IsValueUnspecified()) << row->GetValueAsString(0);
        other.CheckGridValue(row);
        EXPECT_TRUE(row->IsValueUnspecified()) << shown.GetValueAsString();
        // Once other has marked the row unspecified, even an equal colour leaves it unspecified.
        same.CheckGridValue(row);
        EXPECT_TRUE(row->IsValueUnspecified());
        grid->DeleteProperty(row);
    }
    // The same alpha matters: an opaque and a translucent red differ.
    qbColorProperty opaque(nullptr, "Beam", wxPG_LABEL, 0, *wxRED);
    // Only the alpha differs from opaque red: 128 against 255.
    qbColorProperty translucent(nullptr, "Beam", wxPG_LABEL, 0, wxColour(255, 0, 0, 128));
    wxPGProperty* row = opaque.AddPropertyToPropertyGrid(grid);
    translucent.CheckGridValue(row);
    EXPECT_TRUE(row->IsValueUnspecified());
}
