// The toolbar's pictures read directly give the image the toolkit's XPM reader makes: the same
// pixels and the same mask, so the tools show what they would show otherwise.
#include "ToolPicture.h"

#include "../../app/images/ImportData.xpm"
#include "../../app/images/ManualEntry.xpm"
#include "../../app/images/Network.xpm"

#include <cstring>
#include <gtest/gtest.h>

namespace
{
void ExpectSameImage(const wxImage& read, const wxImage& toolkit)
{
    // A picture the toolkit cannot read is no image either way.
    ASSERT_EQ(read.IsOk(), toolkit.IsOk());
    if (!toolkit.IsOk())
        return;
    ASSERT_EQ(read.GetSize(), toolkit.GetSize());
    EXPECT_EQ(0, std::memcmp(read.GetData(), toolkit.GetData(), 3 * size_t(read.GetWidth()) * read.GetHeight()));
    ASSERT_EQ(read.HasMask(), toolkit.HasMask());
    EXPECT_EQ(read.GetMaskRed(), toolkit.GetMaskRed());
    EXPECT_EQ(read.GetMaskGreen(), toolkit.GetMaskGreen());
    EXPECT_EQ(read.GetMaskBlue(), toolkit.GetMaskBlue());
    EXPECT_EQ(read.HasAlpha(), toolkit.HasAlpha());
}

const char* const Small[] = {"3 2 2 1 ", "  c None", ". c black", ". .", " .."};
const char* const ThreeColours[] = {"2 1 3 1", "  c None", ". c black", "x c #FF0000", ".x"};
const char* const OtherCharacter[] = {"2 1 2 1", "  c None", ". c black", ".x"};
const char* const ShortRow[] = {"3 2 2 1", "  c None", ". c black", "...", ". "};
const char* const OtherColour[] = {"2 1 2 1", "  c None", ". c #FF0000", ". "};
const char* const TwoCharacters[] = {"1 1 2 2", "   c None", ".. c black", ".."};
} // namespace

TEST(ToolPicture, GivesTheImageTheToolkitsReaderMakes)
{
    const struct
    {
        const char* name;
        const char* const* xpm;
    } cases[] = {
        {"Import Data", ImportData_xpm}, {"Manual Entry", ManualEntry_xpm}, {"Network", Network_xpm},
        {"small", Small},               {"three colours", ThreeColours}, {"another character", OtherCharacter},
        {"a short row", ShortRow},      {"another colour", OtherColour}, {"two characters a pixel", TwoCharacters},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectSameImage(ReadToolPicture(c.xpm), wxImage(c.xpm));
    }
}
