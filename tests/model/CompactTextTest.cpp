/*
 * Checks that qbCompactText gives back every text it was built from, character for character, and
 * that comparing it with a wxString tells unequal texts apart. The first test builds each text,
 * reads it with Get, compares it with == and IsEmpty, and assigns it to a default-made copy. The
 * second test checks both == and != for pairs that differ in length, in one character, or only
 * above the low byte.
 */
#include "CompactText.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

TEST(CompactText, KeepsEveryWideCharacter)
{
    // The texts cover the points where character encodings change width, a lone surrogate half,
    // values past 0x10FFFF up to the full 32 bits, and embedded nulls.
    const wxString texts[] = {
        "",
        "1765548000000",
        wxString::FromUTF8("Ærø — 灯 🎭"),
        wxString(wxUniChar(0x7F)) + wxString(wxUniChar(0x80)) + wxString(wxUniChar(0x7FF)) + wxString(wxUniChar(0x800)),
        wxString(wxUniChar(0xD800)) + "lone surrogate",
        wxString(wxUniChar(0xFFFF)) + wxString(wxUniChar(0x10FFFF)) + wxString(wxUniChar(0x110000)),
        wxString(wxUniChar(0x3FFFFFF)) + wxString(wxUniChar(0x4000000)) + wxString(wxUniChar(0x7FFFFFFF)),
        wxString(wxUniChar(0x80000000u)) + wxString(wxUniChar(0xFFFFFFFFu)),
        wxString('\0', 3) + "after nulls",
    };
    for (const wxString& text : texts)
    {
        const qbCompactText compact(text);
        EXPECT_EQ(compact.Get(), text);
        EXPECT_TRUE(compact == text);
        EXPECT_EQ(compact.IsEmpty(), text.empty());
        // Copies by assignment onto a default-made object and not by construction.
        qbCompactText copy;
        copy = compact;
        EXPECT_EQ(copy.Get(), text);
    }
}

TEST(CompactText, ComparesUnequalTextsAsUnequal)
{
    struct Case
    {
        // Each pair is tried in both directions, where it matters. One pair differs only above the
        // low byte, so a store that kept only low bytes would call them equal.
        wxString stored, given;
    } cases[] = {
        {"Lamp", "Lamp 2"},
        {"Lamp 2", "Lamp"},
        {"Lamp", "Lamb"},
        {"A", wxString(wxUniChar(0x141))}, // same low byte, another character
        {"", "x"},
        {"x", ""},
        {wxString::FromUTF8("Ærø"), wxString::FromUTF8("Ærö")},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(qbCompactText(c.stored) == c.given) << c.stored << " / " << c.given;
        EXPECT_TRUE(qbCompactText(c.stored) != c.given);
    }
}
