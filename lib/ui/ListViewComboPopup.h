// The history list that drops down under the filter box: a one-column report list inside a
// wxComboCtrl, which owns and destroys it. A click on a row, or Enter on the row chosen with Up
// and Down, tells m_Notify (the filter box) with a combo box selection event carrying the row's
// text; Escape closes the list.
#pragma once

#include <wx/combo.h>
#include <wx/listctrl.h>

class wxListViewComboPopup : public wxListView, public wxComboPopup
{
public:
    void Init() override;
    bool Create(wxWindow* parent) override;
    wxWindow* GetControl() override { return this; }
    void SetStringValue(const wxString& text) override;
    wxString GetStringValue() const override;
    // Just tall enough for every row (one row when there are none), within the room given.
    wxSize GetAdjustedSize(int minWidth, int prefHeight, int maxHeight) override;

    wxEvtHandler* m_Notify = nullptr;
    wxInt64 m_Value = -1;

private:
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseClick(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    // Selects the row step rows away from the selected one, within the list.
    void SelectNear(int step);
    // Tells m_Notify of the selected row (none: the empty text) and closes the list.
    void Choose();

    wxDECLARE_EVENT_TABLE();
};
