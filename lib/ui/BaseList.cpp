/*
 * Passes the control's row selection events on to the virtual handlers, except while a quiet
 * change runs, and lets left-button releases reach the windows above. SetRowSelected raises
 * m_QuietRowChanges around its own state change, so the dispatchers drop the events that change
 * causes. The row helpers check IsRow before they touch the control.
 */
#include "BaseList.h"

// clang-format off
wxBEGIN_EVENT_TABLE(qbBaseList, wxListCtrl)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, qbBaseList::DispatchItemSelected)
    EVT_LIST_ITEM_DESELECTED(wxID_ANY, qbBaseList::DispatchItemDeselected)
    EVT_MOUSE_EVENTS(qbBaseList::OnMouseEvent)
wxEND_EVENT_TABLE()
// clang-format on

qbBaseList::qbBaseList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style)
    : wxListCtrl(parent, id, pos, size, style, wxDefaultValidator, "listCtrl")
{
}

void qbBaseList::DeselectAll()
{
    // Only the focused state is cleared here, so this raises no deselection event.
    for (long row : GetSelectedRows())
        ClearFocusedState(row);
}

void qbBaseList::OnItemSelected(wxListEvent&) {}

void qbBaseList::OnItemDeselected(wxListEvent&) {}

void qbBaseList::ClearFocusedState(long row)
{
    if (IsRow(row))
        SetItemState(row, 0, wxLIST_STATE_FOCUSED);
}

bool qbBaseList::IsRowSelected(long row) const
{
    return IsRow(row) && GetItemState(row, wxLIST_STATE_SELECTED) != 0;
}

void qbBaseList::SetRowSelected(long row, bool selected)
{
    if (!IsRow(row))
        return;
    // A count rather than a flag, so a nested call leaves the outer change quiet when it returns.
    ++m_QuietRowChanges;
    SetItemState(row, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    --m_QuietRowChanges;
}

bool qbBaseList::IsRow(long row) const
{
    return row >= 0 && row < GetItemCount();
}

std::vector<long> qbBaseList::GetSelectedRows() const
{
    std::vector<long> rows;
    // Starting from -1, GetNextItem returns each following selected row in turn, and -1 once none
    // is left, which ends the loop.
    for (long row = -1; (row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
        rows.push_back(row);
    return rows;
}

void qbBaseList::DispatchItemSelected(wxListEvent& event)
{
    if (m_QuietRowChanges == 0)
        OnItemSelected(event);
}

void qbBaseList::DispatchItemDeselected(wxListEvent& event)
{
    if (m_QuietRowChanges == 0)
        OnItemDeselected(event);
}

void qbBaseList::OnMouseEvent(wxMouseEvent& event)
{
    // Skip lets the control's own mouse handling run as well.
    event.Skip();
    // Mouse events do not travel up by themselves; the owner wants to see the release too.
    if (event.GetEventType() == wxEVT_LEFT_UP)
        event.ResumePropagation(wxEVENT_PROPAGATE_MAX);
}
