// Measures texts as a static text on a window would show them, without creating a window per
// text: the font and the static text's own margin are taken once from one probe, and most
// texts are then judged from cached character widths alone. Owned by the view that measures.
#pragma once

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

private:
    void Probe();
    int CharWidth(wxUniChar c);

    wxWindow* m_Window;
    bool m_Probed = false;
    wxFont m_Font;
    int m_Margin = 0;
    std::unordered_map<wxUniChar::value_type, int> m_CharWidths;
};
