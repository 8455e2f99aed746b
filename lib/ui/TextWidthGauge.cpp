/*
 * Judges and measures the widths of texts as static texts on one window would show them. The first
 * call of any public method runs Probe, which creates and destroys one static text to take its
 * font and the gap between its shown width and the font's extent; every measurement then adds that
 * margin. Exceeds and ExceedsAscii sum cached character widths plus slack into an upper bound, and
 * BoundExceeds measures the whole text only when that bound passes the limit.
 */
#include "TextWidthGauge.h"

#include <wx/stattext.h>

#include <algorithm>

namespace
{
// Kerning may widen a text a little beyond the sum of its characters; this keeps the cheap
// bound above the true width.
const int SlackPerChar = 1;
} // namespace

void qbTextWidthGauge::Probe()
{
    m_Probed = true;
    const wxString sample = "Mg";
    auto* probe = new wxStaticText(m_Window, wxID_ANY, sample);
    m_Font = probe->GetFont();
    const int shown = probe->GetSize().GetWidth();
    probe->Destroy();
    int width = 0;
    // Measured in the probe's own font, so what remains from the shown width is the static text's
    // margin: a shown width of 30 and an extent of 24 give a margin of 6.
    m_Window->GetTextExtent(sample, &width, nullptr, nullptr, nullptr, &m_Font);
    m_Margin = shown - width;
}

int qbTextWidthGauge::Width(const wxString& text)
{
    if (!m_Probed)
        Probe();
    int width = 0;
    m_Window->GetTextExtent(text, &width, nullptr, nullptr, nullptr, &m_Font);
    return width + m_Margin;
}

int qbTextWidthGauge::CharWidth(wxUniChar c)
{
    const auto found = m_CharWidths.find(c.GetValue());
    if (found != m_CharWidths.end())
        return found->second;
    int width = 0;
    m_Window->GetTextExtent(wxString(c), &width, nullptr, nullptr, nullptr, &m_Font);
    m_CharWidths.emplace(c.GetValue(), width);
    return width;
}

template <typename MakeText>
bool qbTextWidthGauge::BoundExceeds(long long bound, int limit, int* width, MakeText makeText)
{
    if (bound <= limit)
        return false;
    *width = Width(makeText());
    return *width > limit;
}

bool qbTextWidthGauge::Exceeds(const wxString& text, int limit, int* width)
{
    if (!m_Probed)
        Probe();
    long long bound = m_Margin;
    for (wxUniChar c : text)
        bound += CharWidth(c) + SlackPerChar;
    return BoundExceeds(bound, limit, width, [&] { return text; });
}

bool qbTextWidthGauge::ExceedsAscii(std::string_view text, int limit, int* width)
{
    if (!m_Probed)
        Probe();
    if (m_WidestAscii < 0)
        for (int c = 0; c < 128; ++c)
        {
            m_AsciiWidths[c] = CharWidth(wxUniChar(c)) + SlackPerChar;
            m_WidestAscii = std::max(m_WidestAscii, m_AsciiWidths[c]);
        }
    // Rejects before reading a byte: a margin of 6, 10 bytes and a widest character of 9 give 96,
    // so a limit of 100 answers false at once.
    if (m_Margin + static_cast<long long>(text.size()) * m_WidestAscii <= limit)
        return false;
    long long bound = m_Margin;
    for (char c : text)
        bound += m_AsciiWidths[static_cast<unsigned char>(c) & 0x7f];
    return BoundExceeds(bound, limit, width, [&] { return wxString::FromAscii(text.data(), text.size()); });
}
