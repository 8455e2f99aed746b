/*
 * Checks the shared look helpers: alias getters return equal values, the bold font and named
 * colours have fixed attributes, and the colour setters reach a window through its virtual
 * overrides. The logo XPM is checked as text first: its header, its colour table with unique keys,
 * and its pixel rows that only use those keys. A bitmap and an icon built from that data must then
 * keep the transparent corner and an opaque centre.
 */
#include "CommonLook.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/image.h>

TEST(CommonLook, AliasesGiveEqualValues)
{
    EXPECT_EQ(GetBoldFont(), GetDefaultFont());
    EXPECT_EQ(GetGreyColour(), GetDefaultGreyColour());
    EXPECT_EQ(GetLogoXpm(), GetWizardLogoXpm());
}

TEST(CommonLook, BoldFontIsTenPointSwissBold)
{
    const wxFont font = GetBoldFont();
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetPointSize(), 10);
    EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_SWISS);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
    // A numeric weight of 700 is the toolkit's bold weight.
    EXPECT_EQ(font.GetNumericWeight(), 700);
    EXPECT_FALSE(font.GetUnderlined());
}

TEST(CommonLook, ColoursAreOpaqueWithTheirComponents)
{
    struct Case
    {
        const char* name;
        wxColour colour;
        int red, green, blue;
    };
    const Case cases[] = {
        {"black", GetBlackColour(), 0, 0, 0},
        {"grey", GetGreyColour(), 150, 150, 150},
        {"default grey", GetDefaultGreyColour(), 150, 150, 150},
        {"dark blue", GetDarkBlueColour(), 0, 0, 74},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.colour.Red(), c.red);
        EXPECT_EQ(c.colour.Green(), c.green);
        EXPECT_EQ(c.colour.Blue(), c.blue);
        // Alpha is checked too, so a colour built with some other alpha fails even when its red,
        // green and blue match.
        EXPECT_EQ(c.colour.Alpha(), wxALPHA_OPAQUE);
    }
}

namespace
{
// Keeps the colours that reach the window through its own overridable setters.
class SetterSpy : public wxFrame
{
public:
    SetterSpy() : wxFrame(nullptr, wxID_ANY, "look") {}
    bool SetBackgroundColour(const wxColour& colour) override
    {
        background = colour;
        return wxFrame::SetBackgroundColour(colour);
    }
    bool SetForegroundColour(const wxColour& colour) override
    {
        foreground = colour;
        return wxFrame::SetForegroundColour(colour);
    }
    wxColour background, foreground;
};
} // namespace

TEST(CommonLook, SettersGoThroughTheWindowsOverrides)
{
    // A top-level frame is freed with Destroy, not delete, so it is created with new.
    auto* window = new SetterSpy;
    SetDarkBackground(window);
    SetGreyForeground(window);
    // The spy's own fields are filled only if the helpers call the overridden virtual setters.
    EXPECT_EQ(window->background, wxColour(0, 0, 0));
    EXPECT_EQ(window->foreground, wxColour(150, 150, 150));
    EXPECT_EQ(window->GetBackgroundColour(), GetBlackColour());
    EXPECT_EQ(window->GetForegroundColour(), GetGreyColour());
    window->Destroy();
}

TEST(CommonLook, LogoXpmHasTheDeclaredForm)
{
    const char* const* xpm = GetLogoXpm();
    // The XPM header gives width, height, colour count and characters per pixel, which the loops
    // below rely on.
    ASSERT_STREQ(xpm[0], "218 218 123 2 ");
    EXPECT_STREQ(xpm[1], "  c None");
    // The key of the None entry is seeded here, so 123 distinct keys after the loop means no
    // colour line repeats a key.
    std::set<std::string> keys{"  "};
    for (int i = 2; i <= 123; ++i)
    {
        const std::string line = xpm[i];
        SCOPED_TRACE(line);
        // Each colour line has 12 characters: a 2-character key, " c #" and 6 hex digits.
        ASSERT_EQ(line.size(), 12u);
        EXPECT_EQ(line.substr(2, 4), " c #");
        EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF", 6), std::string::npos);
        EXPECT_NE(line.substr(6), "000000");
        keys.insert(line.substr(0, 2));
    }
    EXPECT_EQ(keys.size(), 123u);
    for (int row = 0; row < 218; ++row)
    {
        // Pixel rows start at index 124, after 1 header line and 123 colour lines; each row holds
        // 218 pixels × 2 characters = 436.
        const char* line = xpm[124 + row];
        ASSERT_EQ(std::strlen(line), 436u) << "row " << row;
        for (int x = 0; x < 436; x += 2)
            ASSERT_TRUE(keys.count(std::string(line + x, 2))) << "row " << row << " column " << x / 2;
    }
}

TEST(CommonLook, IconAndBitmapKeepTheTransparentGround)
{
    const wxBitmap bitmap(GetWizardLogoXpm());
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), wxSize(218, 218));
    const wxImage image = bitmap.ConvertToImage();
    // The transparent None colour may come through as a mask or as alpha, so either is accepted.
    ASSERT_TRUE(image.HasMask() || image.HasAlpha());
    EXPECT_TRUE(image.IsTransparent(0, 0));
    EXPECT_FALSE(image.IsTransparent(109, 109));

    wxIcon icon(GetLogoXpm());
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 218);
    EXPECT_EQ(icon.GetHeight(), 218);
    wxBitmap fromIcon;
    // Copying the icon into a bitmap must also keep the transparent corner.
    fromIcon.CopyFromIcon(icon);
    EXPECT_TRUE(fromIcon.ConvertToImage().IsTransparent(0, 0));
}
