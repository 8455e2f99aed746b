#include "TextWidthGauge.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <wx/frame.h>

// Judging ASCII bytes in place must decide, and measure, exactly as judging the same text as a
// wxString does; two gauges keep their character caches apart.
TEST(TextWidthGaugeDifferential, AsciiBytesAgreeWithTheText)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "gauge");
    qbTextWidthGauge asText(frame);
    qbTextWidthGauge asBytes(frame);
    std::mt19937 random(20261212);
    for (int round = 0; round < 2000; ++round)
    {
        std::string text(random() % 48, ' ');
        for (char& c : text)
            c = static_cast<char>(random() % 8 ? 32 + random() % 95 : random() % 128);
        const int limit = static_cast<int>(random() % 400) - 20;
        int textWidth = -1;
        int bytesWidth = -1;
        const bool textExceeds = asText.Exceeds(wxString::FromAscii(text.data(), text.size()), limit, &textWidth);
        const bool bytesExceeds = asBytes.ExceedsAscii(text, limit, &bytesWidth);
        ASSERT_EQ(bytesExceeds, textExceeds) << text << " limit " << limit;
        if (textExceeds)
        {
            ASSERT_EQ(bytesWidth, textWidth) << text;
        }
    }
    frame->Destroy();
}
