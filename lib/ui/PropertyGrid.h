// The library's property grid: shows the properties of the selected objects (merged when there
// are several) and writes the user's edits back into all of them. Objects add and remove
// themselves as they are selected and deselected; a 100 ms timer rebuilds or refreshes the rows.
// It does not own the objects; it registers with each one it shows, and whoever owns the objects
// drops those registrations before the grid goes.
#pragma once

#include "ObjectWithProperties.h"
#include "PropertyGridLink.h"

#include <wx/propgrid/propgrid.h>
#include <wx/timer.h>

#include <list>
#include <unordered_map>

class qbUndoController;

class qbPropertyGrid : public wxPropertyGrid, public qbPropertyGridLink
{
public:
    enum
    {
        ID_REFRESH_TIMER = wxID_HIGHEST + 1
    };

    // Creates no window and starts no timer: such a grid does not refresh by itself.
    qbPropertyGrid();
    // The style counts only while the window is created; the grid then keeps its own.
    qbPropertyGrid(wxWindow* parent, wxWindowID id = wxID_ANY,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxPG_DEFAULT_STYLE, const char* name = nullptr);
    ~qbPropertyGrid() override;

    void AddObject(qbObjectWithProperties* object) override;
    bool RemoveObject(qbObjectWithProperties* object, bool dropReference) override;
    // Empties the rows and the shown set; registrations stay, and no rebuild is asked for.
    void ClearObjects();
    // Appends the shown objects, in the order they were added, to the caller's list.
    void GetObjects(qbObjectWithPropertiesPool& list) const;
    size_t GetObjectCount() const { return m_Objects.size(); }

    void AddNotifyHandler(wxEvtHandler* handler);
    bool RemoveNotifyHandler(wxEvtHandler* handler);

    // An owner that keeps undo history gives the grid its controller; each edit is then one
    // undo group, provided the edited objects record into a controller too.
    void SetUndoController(qbUndoController* controller) { m_UndoController = controller; }
    qbUndoController* GetUndoController() const { return m_UndoController; }

    void FillFromObject(qbObjectWithProperties* object);
    void FillFromObjects();
    void UpdateFromObject(qbObjectWithProperties* object);
    void UpdateValues();

private:
    void SetUpCommon();
    void ApplyFlags(const qbProperty* property, wxPGProperty* row);
    void SaveScrollPosition();
    void RestoreScrollPosition();
    bool HasRow(const wxPGProperty* row) const;
    bool IsShownObject(const wxObject* object) const;
    bool RemoveShown(const wxObject* object);
    // Calls the action on the property of the event's row of every shown object that has one.
    template <class Action> void ForEachPropertyOfRow(wxPropertyGridEvent& event, Action action);
    // Applies one edit to one object; false when the user cancelled its confirmation.
    bool ApplyEdit(qbObjectWithProperties* object, wxPGProperty* row, bool& confirmed,
                   int& index, qbProperty*& previous);

    void OnGridChanged(wxPropertyGridEvent& event);
    void OnGridRightClick(wxPropertyGridEvent& event);
    void OnGridItemExpanded(wxPropertyGridEvent& event);
    void OnGridItemCollapsed(wxPropertyGridEvent& event);
    void OnObjectDeleted(wxCommandEvent& event);
    void OnObjectChanged(wxCommandEvent& event);
    void OnRefreshTimer(wxTimerEvent& event);

    // The shown objects in the order they were added, with an index so that selecting or
    // deselecting thousands of objects does not walk the list for each one.
    std::list<qbObjectWithProperties*> m_Objects;
    std::unordered_map<const wxObject*, std::list<qbObjectWithProperties*>::iterator> m_Shown;
    qbEventHandlerList m_NotifyHandlers;
    qbUndoController* m_UndoController = nullptr;
    bool m_Dirty = true;
    bool m_Busy = false;
    wxPoint m_ViewStart;
    // Compared with row pointers only, never followed.
    const wxPGProperty* m_LastEdited = nullptr;
    wxTimer m_RefreshTimer;
    wxString m_SavedState;

    wxDECLARE_DYNAMIC_CLASS(qbPropertyGrid);
    wxDECLARE_EVENT_TABLE();
};
