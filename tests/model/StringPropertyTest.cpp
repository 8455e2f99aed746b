/*
 * Checks the string property and the category heading one behaviour at a time: how a value is
 * stored, cut and flagged as changed, how it moves through variants, copies and undo values, how
 * it splits into lines, writes to XML and orders against another value. The comparison tests run
 * under a fixture that pins LC_CTYPE to "C", because the comparison narrows characters through the
 * C library's locale. The other tests use plain TEST and need no locale. The category tests show a
 * heading that holds no value and ignores what is set on it.
 */
#include "CategoryProperty.h"
#include "ModelTestSupport.h"
#include "StringProperty.h"

#include <gtest/gtest.h>

#include <wx/xml/xml.h>

#include <clocale>
#include <memory>

namespace
{
// Two fresh properties are built on each call, so no earlier value can affect the result; own is
// always the side that is asked.
int CompareTexts(const wxString& own, const wxString& other)
{
    const qbStringProperty a(nullptr, "A", wxPG_LABEL, 0, own);
    const qbStringProperty b(nullptr, "B", wxPG_LABEL, 0, other);
    return a.Compare(&b);
}

// The comparison narrows characters through the C library's locale: fix it for the test.
class CLocale : public ::testing::Test
{
protected:
    // The old locale name is copied into a std::string before switching, because the text
    // setlocale returns may be overwritten by the next call.
    CLocale() : m_Saved(std::setlocale(LC_CTYPE, nullptr)) { std::setlocale(LC_CTYPE, "C"); }
    // Restoring the locale keeps later tests in the same process from running under "C".
    ~CLocale() override { std::setlocale(LC_CTYPE, m_Saved.c_str()); }

private:
    std::string m_Saved;
};
} // namespace

TEST(StringProperty, SetValueCutsToTheLimitAndRaisesChangedOnDifferentText)
{
    qbStringProperty property(nullptr, "Stamp", wxPG_LABEL, 0, "Timestamp");
    EXPECT_EQ(property.GetValue(), "Timestamp"); // construction does not cut
    property.m_Changed = false;
    property.SetValue("Timestamp");
    EXPECT_FALSE(property.m_Changed);

    property.SetMaxLength(4);
    EXPECT_EQ(property.GetValue(), "Time");
    EXPECT_FALSE(property.m_Changed);

    // The stored "Time" never equals the incoming "Timestamp", so each repeat of the same long
    // text raises m_Changed again.
    property.SetValue("Timestamp"); // compared uncut, so a change every time
    EXPECT_TRUE(property.m_Changed);
    EXPECT_EQ(property.GetValue(), "Time");
    property.m_Changed = false;
    property.SetValue("Timestamp");
    EXPECT_TRUE(property.m_Changed);

    // -1 removes the limit and 10000 characters are kept, while 0 is a real limit that cuts the
    // value to empty.
    property.SetMaxLength(-1);
    property.SetValue(wxString('x', 10000));
    EXPECT_EQ(property.GetValue().length(), 10000u);
    property.SetMaxLength(0);
    EXPECT_EQ(property.GetValue(), "");
}

TEST(StringProperty, VariantsAndTextsCarryTheValue)
{
    qbStringProperty property(nullptr, "Message", wxPG_LABEL, 0);
    property.SetValueFromVariant(wxVariant("hello"), 3);
    EXPECT_EQ(property.GetValueAsString(), "hello");
    EXPECT_EQ(property.GetDisplayString(), "hello");
    EXPECT_EQ(property.GetVariant().GetString(), "hello");
    // A variant holding a long is stored as its decimal text, and a null variant gives an empty
    // value.
    property.SetValueFromVariant(wxVariant(42L), 0);
    EXPECT_EQ(property.GetValue(), "42");
    property.SetValueFromVariant(wxVariant(), 0);
    EXPECT_EQ(property.GetValue(), "");

    // The lone surrogate 0xD800 checks that even text that is not valid Unicode is returned
    // exactly as it was set.
    const wxString unusual = wxString::FromUTF8("Ærø — 灯 🎭 ") + wxString(wxUniChar(0xD800)) + "end";
    property.SetValue(unusual);
    EXPECT_EQ(property.GetValue(), unusual);
}

TEST(StringProperty, AssignmentCopiesValueLabelNameAndFlagsOnly)
{
    qbStringProperty source(nullptr, "Show", "GenericShow", qbPROP_LIST_COLUMN, "Winter Tour");
    source.SetGroup("Generic");
    qbStringProperty target(nullptr, "Other", wxPG_LABEL, 0, "x");
    target.SetMaxLength(3);
    // The target keeps its own group, XML name and limit of 3, and the copied "Winter Tour" is not
    // cut to that limit.
    target = source;
    EXPECT_EQ(target.GetValue(), "Winter Tour");
    EXPECT_EQ(target.GetLabel(), "Show");
    EXPECT_EQ(target.GetName(), "GenericShow");
    EXPECT_EQ(target.m_Flags, qbPROP_LIST_COLUMN);
    EXPECT_EQ(target.GetGroup(), "");
    EXPECT_EQ(target.GetXmlName(), "Other");
    EXPECT_EQ(target.GetMaxLength(), 3);
}

TEST(StringProperty, GetLinesSplitsMultiLineValuesAtBackslashN)
{
    struct Case
    {
        bool multiLine;
        wxString value;
        std::vector<wxString> lines;
    } cases[] = {
        {false, "a\\nb", {"a\\nb"}},
        {false, "", {""}},
        {true, "a\\nb", {"a", "b"}},
        {true, "a\\nb\\n", {"a", "b"}},
        {true, "\\na", {"", "a"}},
        {true, "a\\n\\nb", {"a", "", "b"}},
        {true, "", {}},
    };
    // Multi-line values split at the two characters backslash and n: one trailing empty piece is
    // dropped, inner and leading empty pieces stay, and an empty value gives no lines. A
    // single-line value always gives one line, even when it is empty.
    for (const Case& c : cases)
    {
        qbStringProperty property(nullptr, "Notes", wxPG_LABEL, 0, c.value);
        property.SetMultiLine(c.multiLine);
        const wxArrayString lines = property.GetLines();
        EXPECT_EQ(std::vector<wxString>(lines.begin(), lines.end()), c.lines) << c.value;
    }
}

// The "Fixture 10" against "Fixture 9" case shows the rule: the shared beginning "Fixture " is
// equal, and the trailing integers 10 and 9 are compared by value to give 1. Bytes alone would
// give -1, because '1' comes before '9'.
TEST_F(CLocale, CompareOrdersNumbersTrailingIntegersAndBytes)
{
    struct Case
    {
        wxString own, other;
        int expected;
    } cases[] = {
        {"abc", "abc", 0},
        {"999", "1000", -1},          // both numbers: by value
        {"1.0", "1", 0},
        {"-5", "3", -1},
        {"10", "abc", -1},            // the number first
        {"abc", "10", 1},
        {"abc", "abd", -1},
        {"ab", "abc", -1},            // prefix first
        {"abc", "ab", 1},
        {"Fixture 10", "Fixture 9", 1}, // trailing integers by value
        {"Fixture 9", "Fixture 10", -1},
        {"9 lamps", "10 lamps", 1},   // not trailing: byte by byte
        {"a007", "a7", -1},           // equal integers: the digits decide
        {"a12x", "a12y", -1},
        {"a100000000000000000000", "a2", -1}, // too long for an integer: byte by byte
        {"B", "a", -1},               // bytes, not letters
        {"nan", "abc", -1},           // "nan" is a number to the toolkit: before texts
        {"nan", "1", 1},              // a NaN sorts after every other number
        {"nan", "inf", 1},
        {"nan", "NaN", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareTexts(c.own, c.other), c.expected) << c.own << " vs " << c.other;
}

TEST_F(CLocale, CompareSortsUnnarrowableCharactersAsQuestionMarksBeforeLetters)
{
    const wxString eAcute = wxString::FromUTF8("é");
    // Under "C", é cannot be narrowed and becomes '?', which is 0x3F and comes before 'a' at 0x61.
    EXPECT_EQ(CompareTexts(eAcute, "a"), -1); // '?' sorts before 'a'
    EXPECT_EQ(CompareTexts("a", eAcute), 1);
    EXPECT_EQ(CompareTexts(eAcute + "b", "?c"), -1);
    // Same bytes and length: the characters decide, whichever text is asked first.
    const wxString uUmlaut = wxString::FromUTF8("ü");
    // Both sides narrow to '?', so the characters themselves break the tie: é is 0xE9 and ü is
    // 0xFC.
    EXPECT_EQ(CompareTexts(eAcute, uUmlaut), -1);
    EXPECT_EQ(CompareTexts(uUmlaut, eAcute), 1);
    EXPECT_EQ(CompareTexts("?", eAcute), -1);
    EXPECT_EQ(CompareTexts(eAcute, "?"), 1);
}

// A derived kind may show its value otherwise: both sides are read as they show, so that the
// order is the same whichever side is asked.
TEST_F(CLocale, CompareReadsADerivedKindAsItShowsOnBothSides)
{
    class Shown : public qbStringProperty
    {
    public:
        Shown(const wxString& stored, const wxString& shown)
            : qbStringProperty(nullptr, "S", wxPG_LABEL, 0, stored), m_Shown(shown)
        {
        }
        wxString GetValueAsString() const override { return m_Shown; }

    private:
        wxString m_Shown;
    };
    const qbStringProperty plain(nullptr, "P", wxPG_LABEL, 0, "m");
    const Shown zShownAsA("z", "a");
    const Shown aShownAsZ("a", "z");
    // The plain "m" is compared with the shown "a" and gives 1; the stored "z" would have given
    // -1.
    EXPECT_EQ(plain.Compare(&zShownAsA), 1);
    EXPECT_EQ(zShownAsA.Compare(&plain), -1);
    EXPECT_EQ(zShownAsA.Compare(&aShownAsZ), -1);
    EXPECT_EQ(aShownAsZ.Compare(&zShownAsA), 1);
}

// Equal trailing integers that differ in leading zeros: the first digits decide, and when they
// are equal the comparison resumes after the skip position, where only the lengths are left.
TEST_F(CLocale, CompareResumesAfterTheSkipPosition)
{
    struct Case
    {
        wxString own, other;
        int expected;
    } cases[] = {
        {"x05", "x5", -1}, {"x5", "x05", 1}, {"x0012", "x012", 1}, {"x012", "x0012", -1}, {"x0100", "x00100", -1},
    };
    // For "x0012" against "x012", both trailing integers are 12 and both first digits are '0'. The
    // comparison then resumes after the skip, and the longer own text gives 1.
    for (const Case& c : cases)
        EXPECT_EQ(CompareTexts(c.own, c.other), c.expected) << c.own << " vs " << c.other;
}

TEST(StringProperty, UndoValuesAreIndependentCopies)
{
    qbStringProperty property(nullptr, "Message", wxPG_LABEL, 0, "before");
    property.m_Changed = false;
    // Restoring returns the saved text without raising m_Changed and ignores the limit set after
    // the save. A null pointer is ignored by both restore and delete.
    void* saved = property.CreateUndoValue();
    property.SetValue("after");
    property.m_Changed = false;
    property.SetMaxLength(2);
    property.RestoreUndoValue(saved);
    EXPECT_EQ(property.GetValue(), "before"); // restored uncut
    EXPECT_FALSE(property.m_Changed);
    property.RestoreUndoValue(nullptr);
    EXPECT_EQ(property.GetValue(), "before");
    property.DeleteUndoValue(saved);
    property.DeleteUndoValue(nullptr);
}

TEST(StringProperty, WritesOneAttributeAndIsCreatedByClassName)
{
    qbStringProperty property(nullptr, "Fixture ID", wxPG_LABEL, 0, "101");
    wxXmlNode element(wxXML_ELEMENT_NODE, "Generic");
    property.SaveToXml(&element);
    // The label's space becomes an underscore in the attribute name.
    EXPECT_EQ(element.GetAttribute("Fixture_ID"), "101");

    // wxCreateDynamicObject builds the property by class name; it starts with an empty name and an
    // empty value.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("qbStringProperty"));
    auto* string = dynamic_cast<qbStringProperty*>(made.get());
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->GetName(), "");
    EXPECT_EQ(string->GetValue(), "");
}

TEST(CategoryProperty, IsAHeadingWithoutValue)
{
    qbCategoryProperty category(nullptr, "Generic");
    EXPECT_EQ(category.GetName(), "Generic");
    EXPECT_TRUE(category.IsCategory());
    EXPECT_TRUE(category.IsExpanded());
    EXPECT_EQ(category.GetValueAsString(), "");
    EXPECT_TRUE(category.GetVariant().IsNull());
    EXPECT_EQ(category.CreateUndoValue(), nullptr);

    qbCategoryProperty other(nullptr, "Other");
    // Two categories always compare equal, and setting a value on a category leaves its text
    // empty.
    EXPECT_EQ(category.Compare(&other), 0);
    category.SetValueFromVariant(wxVariant("x"), 0);
    EXPECT_EQ(category.GetValueAsString(), "");

    wxXmlNode element(wxXML_ELEMENT_NODE, "Generic");
    category.SaveToXml(&element);
    // Saving a category writes no attributes to the element.
    EXPECT_EQ(element.GetAttributes(), nullptr);

    category.SetExpanded(false, "child");
    EXPECT_FALSE(category.IsExpanded());
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("qbCategoryProperty"));
    EXPECT_NE(dynamic_cast<qbCategoryProperty*>(made.get()), nullptr);
}
