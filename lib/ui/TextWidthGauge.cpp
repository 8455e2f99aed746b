#include "TextWidthGauge.h"

#include <wx/stattext.h>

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

bool qbTextWidthGauge::Exceeds(const wxString& text, int limit, int* width)
{
    if (!m_Probed)
        Probe();
    int bound = m_Margin;
    for (wxUniChar c : text)
        bound += CharWidth(c) + SlackPerChar;
    if (bound <= limit)
        return false;
    *width = Width(text);
    return *width > limit;
}
