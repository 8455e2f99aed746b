// Measures texts as a static text on a window would show them, without creating a window per
// text: the font and the static text's own margin are taken once from one probe, and most
// texts are then judged from cached character widths alone. Owned by the view that measures.
#pragma once

#include <array>
#include <string_view>
#include <unordered_map>
#include <wx/font.h>
#include <wx/string.h>

class wxWindow;

class qbTextWidthGauge
{
public:
    explicit qbTextWidthGauge(wxWindow* window) : m_Window(window) {}

    // The width a static text with this text would take on the window.
    int Width(const wxString& text);
    // Whether Width(text) exceeds the limit, and then that width; measures only when the cheap
    // bound from the character widths cannot rule it out.
    bool Exceeds(const wxString& text, int limit, int* width);
    // The same for a text of ASCII bytes, judged without making a wxString of it unless it must
    // be measured; texts too short to reach the limit even in the widest character are not read.
    bool ExceedsAscii(std::string_view text, int limit, int* width);

private:
    void Probe();
    int CharWidth(wxUniChar c);
    // Measures the text only when the bound from its characters' widths lies beyond the limit.
    template <typename MakeText>
    bool BoundExceeds(long long bound, int limit, int* width, MakeText makeText);

    // The widths of the ASCII characters with their slack, taken together the first time an
    // ASCII text is judged; the widest of them bounds every ASCII character.
    std::array<int, 128> m_AsciiWidths{};
    int m_WidestAscii = -1;

    wxWindow* m_Window;
    bool m_Probed = false;
    wxFont m_Font;
    int m_Margin = 0;
    std::unordered_map<wxUniChar::value_type, int> m_CharWidths;
};
