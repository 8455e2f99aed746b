// The colour kind: its text in both forms, reading texts back, the number, ordering and undo.
#include "ColorProperty.h"

#include "AssertCounter.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <wx/xml/xml.h>

namespace
{
// Colours print as their text in failure messages.
wxString Text(const wxColour& colour)
{
    // Alpha is included, so colours that differ only in alpha print differently when a check
    // fails.
    return wxString::Format("%d,%d,%d,%d", colour.Red(), colour.Green(), colour.Blue(), colour.Alpha());
}
} // namespace

// The number packs red, green and blue as 0xRRGGBB and leaves alpha out. For example, 255,0,0
// gives 0xFF0000 = 16711680. The text gets an "Alpha:" part for any alpha other than 255, 0
// included.
TEST(ColorProperty, TextNumberAndXmlOfOpaqueAndTranslucentColours)
{
    struct Case
    {
        wxColour colour;
        const char* text;
        int number;
    } cases[] = {
        {wxColour(255, 0, 0), "(255,0,0)", 16711680},
        {wxColour(255, 0, 0, 128), "(255,0,0)Alpha: 128", 16711680},
        {wxColour(1, 2, 3, 0), "(1,2,3)Alpha: 0", 0x010203},
        {wxColour(255, 255, 255), "(255,255,255)", 16777215},
    };
    for (const Case& c : cases)
    {
        qbColorProperty written(nullptr, "Beam Colour", wxPG_LABEL, 0, c.colour);
        EXPECT_EQ(written.GetValueAsString(), c.text);
        EXPECT_EQ(written.GetDisplayString(), c.text);
        EXPECT_EQ(written.GetValueAsInt(), c.number) << c.text;
        wxXmlNode element(wxXML_ELEMENT_NODE, "Device");
        written.SaveToXml(&element);
        // The XML attribute name is the property name with its space turned into an underscore.
        EXPECT_EQ(element.GetAttribute("Beam_Colour"), c.text);

        // Starting from blue makes a load that did nothing visible in the comparison.
        qbColorProperty read(nullptr, "Beam Colour", wxPG_LABEL, 0, *wxBLUE);
        EXPECT_TRUE(read.LoadValueFromXml(&element));
        EXPECT_EQ(Text(read.GetColour()), Text(c.colour)) << c.text;
    }
}

TEST(ColorProperty, ReadsTheThreeTextFormsAndWrapsComponentsAsStoredFilesHaveThem)
{
    // An odd colour that no case would produce, so the refused texts show up as leaving it in
    // place.
    const wxColour unchanged(9, 9, 9, 9);
    // The expected colours fix each component's handling of out-of-range numbers case by case. For
    // example, alpha 300 keeps its low byte, 300 - 256 = 44.
    struct Case
    {
        const char* text;
        wxColour expected;
    } cases[] = {
        {"(10,20,30,40)", wxColour(10, 20, 30, 40)},
        {"(10,20,30,40,50)", wxColour(10, 20, 30, 255)}, // extra parts are ignored
        {"( 10 , 20 , 30 )", wxColour(10, 20, 30)},
        {"(10,20,30)Alpha: 7", wxColour(10, 20, 30, 7)},
        {"(10,20,30,40)Alpha: 7", wxColour(10, 20, 30, 40)}, // four parts win
        {"(300,20,30)", wxColour(0, 20, 30)},
        {"(-1,20,30)", wxColour(0, 20, 30)},
        {"(10,300,30)", wxColour(10, 0, 30)},
        {"(10,-1,30)", wxColour(10, 255, 30)},
        {"(10,20,-2)", wxColour(10, 20, 254)},
        {"(10,20,30)Alpha: 300", wxColour(10, 20, 30, 44)}, // alpha keeps its low byte
        {"(a,b,c)", wxColour(0, 0, 0)},
        {"x(1,2,3)y)", wxColour(1, 2, 3)}, // to the last ")" after the first "("
        {"10,20,30", unchanged},
        {"(10,20)", unchanged},
        {"(10,20,30", unchanged},
        {"", unchanged},
    };
    for (const Case& c : cases)
    {
        // Each case starts again from unchanged, so a refused text is seen as no change at all.
        qbColorProperty property(nullptr, "Colour", wxPG_LABEL, 0, unchanged);
        property.SetValueFromVariant(wxVariant(c.text), 0);
        EXPECT_EQ(Text(property.GetColour()), Text(c.expected)) << c.text;
    }
}

TEST(ColorProperty, ChangedFlagIsRaisedWhenTheColourChanges)
{
    qbColorProperty property(nullptr, "Colour", wxPG_LABEL, 0, *wxRED);
    property.m_Changed = false;
    // The same colour as text, the same colour set directly and a refused text all leave the flag
    // down.
    property.SetValueFromVariant(wxVariant("(255,0,0)"), 0);
    property.SetColour(*wxRED);
    property.SetValueFromVariant(wxVariant("(1,2)"), 0);
    EXPECT_FALSE(property.m_Changed);
    // Only the alpha differs, and that alone counts as a change.
    property.SetValueFromVariant(wxVariant("(255,0,0)Alpha: 1"), 0);
    EXPECT_TRUE(property.m_Changed);
    property.m_Changed = false;
    property.SetColour(*wxGREEN);
    EXPECT_TRUE(property.m_Changed);
}

TEST(ColorProperty, DefaultIsOpaqueWhiteWithoutVariantAndWithoutOrder)
{
    // Made through wx's class registry by name, which uses the default constructor.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("qbColorProperty"));
    auto* created = dynamic_cast<qbColorProperty*>(made.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetValueAsString(), "(255,255,255)");
    EXPECT_EQ(created->GetValueAsInt(), 16777215);
    EXPECT_TRUE(created->GetVariant().IsNull());
    EXPECT_FALSE(created->IsNumeric());

    qbColorProperty red(nullptr, "Colour", wxPG_LABEL, 0, *wxRED);
    // Colours have no order: white and red compare equal from either side.
    EXPECT_EQ(red.Compare(created), 0);
    EXPECT_EQ(created->Compare(&red), 0);
}

TEST(ColorProperty, UndoBringsBackTheColourWithItsAlpha)
{
    qbColorProperty property(nullptr, "Colour", wxPG_LABEL, 0, wxColour(1, 2, 3, 4));
    // The undo value must carry alpha 4 as well as the three components.
    void* saved = property.CreateUndoValue();
    property.SetColour(*wxRED);
    property.m_Changed = false;
    // Restoring must not raise the changed flag.
    property.RestoreUndoValue(saved);
    EXPECT_EQ(Text(property.GetColour()), "1,2,3,4");
    EXPECT_FALSE(property.m_Changed);
    property.DeleteUndoValue(saved);
    // A null undo value must be accepted without effect.
    property.DeleteUndoValue(nullptr);
}

TEST(ColorProperty, AnInvalidColourIsRefused)
{
    // It has no components to write: the property keeps the colour it has.
    qbtest::AssertCounter asserts;
    // The counter must see exactly one assertion from the colour made without components.
    qbColorProperty property(nullptr, "Colour", wxPG_LABEL, 0, *wxRED);
    property.m_Changed = false;
    property.SetColour(wxColour());
    EXPECT_EQ(asserts.Asserts(), 1);
    EXPECT_EQ(property.GetValueAsString(), "(255,0,0)");
    EXPECT_FALSE(property.m_Changed);
}
