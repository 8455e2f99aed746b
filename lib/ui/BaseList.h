// The library's list control: row selection reaches derived classes through virtual handlers
// instead of bound events, and it can take the focus away from its selected rows.
#pragma once

#include <wx/listctrl.h>

#include <vector>

class qbBaseList : public wxListCtrl
{
public:
    qbBaseList(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);

    // Takes the focused state from every selected row; the rows stay selected.
    virtual void DeselectAll();
    virtual void OnItemSelected(wxListEvent& event);
    virtual void OnItemDeselected(wxListEvent& event);

    // Rows outside the list are ignored by these three.
    void ClearFocusedState(long row);
    bool IsRowSelected(long row) const;
    // Marks or unmarks a row as selected without a selection event, so that a view which
    // mirrors the selection of its objects does not hear its own change back.
    void SetRowSelected(long row, bool selected);
    // The selected rows, in row order.
    std::vector<long> GetSelectedRows() const;

    bool IsRow(long row) const;

private:
    void DispatchItemSelected(wxListEvent& event);
    void DispatchItemDeselected(wxListEvent& event);
    void OnMouseEvent(wxMouseEvent& event);

    // Above zero while SetRowSelected changes a row: its selection events are swallowed.
    int m_QuietRowChanges = 0;

    wxDECLARE_EVENT_TABLE();
};
