/*
 * The drop-down list of a combo control, in which the row under the pointer is the selected one. A
 * click, Enter or Numpad Enter takes the selected row as the value and sends a combobox event with
 * its text to m_Notify when that is set. Escape closes the list without choosing. m_Value holds
 * the chosen row's index, and GetStringValue reads that row's text.
 */
#include "ListViewComboPopup.h"

#include <algorithm>

// clang-format off
wxBEGIN_EVENT_TABLE(wxListViewComboPopup, wxListView)
    EVT_MOTION(wxListViewComboPopup::OnMouseMove)
    EVT_LEFT_DOWN(wxListViewComboPopup::OnMouseClick)
    EVT_KEY_DOWN(wxListViewComboPopup::OnKeyDown)
wxEND_EVENT_TABLE()
// clang-format on

void wxListViewComboPopup::Init()
{
    // -1 stands for no chosen row, for which GetStringValue gives an empty string.
    m_Value = -1;
}

bool wxListViewComboPopup::Create(wxWindow* parent)
{
    return wxListView::Create(parent, 1, wxPoint(0, 0), wxDefaultSize,
                              wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_NONE,
                              wxDefaultValidator, "listCtrl");
}

void wxListViewComboPopup::SetStringValue(const wxString& text)
{
    // Searching from -1 starts at the first row; text matching no row leaves the selection as it
    // was.
    const long row = wxListView::FindItem(-1, text);
    if (row != wxNOT_FOUND)
        Select(row);
}

wxString wxListViewComboPopup::GetStringValue() const
{
    return m_Value >= 0 ? GetItemText(static_cast<long>(m_Value)) : wxString();
}

wxSize wxListViewComboPopup::GetAdjustedSize(int minWidth, int prefHeight, int maxHeight)
{
    wxRect row;
    const int rows = GetItemCount();
    // An empty list has no row to measure: a line of text with a little room stands in.
    const int rowHeight = rows > 0 && GetItemRect(0, row) ? row.height : GetCharHeight() + 6;
    // An empty list still gets one row of height. For example, 5 rows of 20 pixels with prefHeight
    // 60 give 60.
    int height = std::max(rows, 1) * rowHeight;
    if (prefHeight > 0)
        height = std::min(height, prefHeight);
    if (maxHeight > 0)
        height = std::min(height, maxHeight);
    return wxSize(minWidth, height);
}

void wxListViewComboPopup::OnMouseMove(wxMouseEvent& event)
{
    // Every selected row is cleared first, so a pointer outside the rows leaves none selected.
    for (long row = GetFirstSelected(); row != -1; row = GetNextSelected(row))
        Select(row, false);
    int flags = 0;
    const long row = HitTest(event.GetPosition(), flags);
    if (row != wxNOT_FOUND)
        Select(row);
}

void wxListViewComboPopup::OnMouseClick(wxMouseEvent&)
{
    Choose();
}

void wxListViewComboPopup::OnKeyDown(wxKeyEvent& event)
{
    // Handled here, before the list's own keys: the keys must work wherever the list's events
    // would otherwise travel.
    switch (event.GetKeyCode())
    {
    case WXK_UP:
        SelectNear(-1);
        break;
    case WXK_DOWN:
        SelectNear(1);
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        Choose();
        break;
    case WXK_ESCAPE:
        Dismiss();
        break;
    default:
        event.Skip();
    }
}

void wxListViewComboPopup::SelectNear(int step)
{
    const long count = GetItemCount();
    if (count == 0)
        return;
    const long selected = GetFirstSelected();
    // From no selection, Down starts at the first row and Up at the last.
    const long row = selected == -1 ? (step > 0 ? 0 : count - 1) : std::clamp(selected + step, 0L, count - 1);
    if (selected != -1)
        Select(selected, false);
    Select(row);
    Focus(row);
}

void wxListViewComboPopup::Choose()
{
    if (GetItemCount() > 0)
    {
        // With no selected row this is -1, so the event carries an empty string.
        m_Value = GetFirstSelected();
        wxCommandEvent chosen(wxEVT_COMBOBOX, wxID_ANY);
        chosen.SetString(GetStringValue());
        if (m_Notify)
            m_Notify->ProcessEvent(chosen);
    }
    Dismiss();
}
