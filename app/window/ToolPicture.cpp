/*
 * Turns a toolbar XPM of the two-colour shape into an image, pixel by pixel. TwoColourSize checks
 * the header, both colour lines and every row first; anything that fails a check goes to the
 * toolkit's reader unchanged.
 */
#include "ToolPicture.h"

#include <cstdio>
#include <cstring>

namespace
{
// What the toolkit's reader gives a transparent pixel, and takes as the image's mask colour.
const unsigned char kMaskRed = 0, kMaskGreen = 0, kMaskBlue = 1;

// Whether the picture has the two-colour shape, with every row whole; its size then.
bool TwoColourSize(const char* const* xpm, int& width, int& height)
{
    int colours = 0, charsPerPixel = 0, taken = 0;
    // The header must be exactly four numbers followed only by blanks, with each side from 1 to
    // 4096. The colour lines must match exactly.
    if (!xpm || !xpm[0] ||
        std::sscanf(xpm[0], "%d %d %d %d%n", &width, &height, &colours, &charsPerPixel, &taken) != 4 ||
        std::strspn(xpm[0] + taken, " ") != std::strlen(xpm[0] + taken) || width <= 0 || height <= 0 ||
        width > 4096 || height > 4096 || colours != 2 || charsPerPixel != 1 ||
        std::strcmp(xpm[1], "  c None") != 0 || std::strcmp(xpm[2], ". c black") != 0)
        return false;
    for (int y = 0; y < height; ++y)
    {
        const char* row = xpm[3 + y];
        // Each row must be exactly width blanks or dots: " . " passes for width 3, while " .x"
        // stops strspn at 2 and fails.
        if (std::strlen(row) != static_cast<size_t>(width) || std::strspn(row, " .") != static_cast<size_t>(width))
            return false;
    }
    return true;
}
} // namespace

wxImage ReadToolPicture(const char* const* xpm)
{
    int width = 0, height = 0;
    if (!TwoColourSize(xpm, width, height))
        return wxImage(xpm);
    // The image is left uncleared because the loop below writes every one of its pixels.
    wxImage image(width, height, false);
    unsigned char* pixel = image.GetData();
    for (int y = 0; y < height; ++y)
    {
        // Stops at the row's end, which the check guarantees is width characters long; each pixel
        // takes three bytes.
        for (const char* c = xpm[3 + y]; *c; ++c, pixel += 3)
        {
            const bool black = *c == '.';
            pixel[0] = black ? 0 : kMaskRed;
            pixel[1] = black ? 0 : kMaskGreen;
            pixel[2] = black ? 0 : kMaskBlue;
        }
    }
    // Marks the blanks' colour as the mask, so they become transparent.
    image.SetMaskColour(kMaskRed, kMaskGreen, kMaskBlue);
    return image;
}
