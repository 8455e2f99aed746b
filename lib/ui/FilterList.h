// A pool shown as a filtered report list: a filter box above a list of objects whose columns
// are properties. The panel registers with the pool and with every object it shows and keeps
// the rows in step with their notifications; it owns neither. Owned by its parent window.
#pragma once

#include <vector>

#include "BaseListPropertyGrid.h"
#include "FilterComboCtrl.h"
#include "Pool.h"
#include "TextWidthGauge.h"

#include <memory>
#include <unordered_set>
#include <wx/imaglist.h>
#include <wx/panel.h>

class qbFilterList : public wxPanel
{
public:
    enum
    {
        ID_LIST = 6000,
        ID_FILTER = 6001,
        ID_REMOVE = 6003,
        ID_COLUMN_FIRST = 6200
    };

    // Makes the fields only, with no windows and no pool.
    qbFilterList();
    // The pool may be null.
    qbFilterList(wxWindow* parent, wxWindowID id, qbPool* pool, const wxString& name,
                 const wxString& baseFilter);
    ~qbFilterList() override;

    // Offers the prototype's list-column properties as columns and shows them all.
    void SetColumns(qbObjectWithProperties* prototype);
    // Width -1 fits the label. An empty name shows the property named like the label.
    void AddColumn(const wxString& label, int width, const wxString& name, int format);
    void RemoveColumn(int shownIndex);

    // Rows again from the pool through the filter; deselects the objects of the old rows.
    void Rebuild();
    virtual void AddItem(qbObjectWithProperties* object);
    void AddIfPasses(qbObjectWithProperties* object);
    // Deselects the objects of the selected rows and unregisters from every row's object.
    void ClearList();
    void UpdateRow(long row);
    bool PassesFilter(qbObjectWithProperties* object);
    // Removes the objects of the selected rows from the pool, which deletes them, within one
    // bulk change of the pool.
    void RemoveSelected();
    void RemoveItemAt(long row);
    // Deletes the row and keeps the registration.
    void DeleteRow(long row);
    void SelectAll();
    void SetFilter(const wxString& baseFilter);
    // Leaves the rows as they are until the next Rebuild.
    void SetPool(qbPool* pool);

    virtual void OnColumnRightClick(wxListEvent& event);

    qbFilterComboCtrl* GetFilterBox() const { return m_FilterBox; }
    qbBaseListPropertyGrid* GetList() const { return m_List; }
    qbPool* GetPool() const { return m_ObjectPool; }
    const wxArrayString& GetShownLabels() const { return m_ShownLabels; }
    const wxArrayString& GetShownNames() const { return m_ShownNames; }
    const wxArrayString& GetColumnLabels() const { return m_ColumnLabels; }

protected:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnObjectChanged(wxCommandEvent& event);
    void OnObjectSelected(wxCommandEvent& event);
    void OnObjectDeselected(wxCommandEvent& event);
    void OnFilterApplied(wxCommandEvent& event);
    void OnPoolEvent(wxCommandEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnListKeyDown(wxListEvent& event);
    void OnItemSelected(wxListEvent& event);
    void OnObjectDeleted(wxCommandEvent& event);

private:
    struct Passing;

    // Takes a passing object of a rebuild, and for the panel's own rows what they need of it.
    void ReadPassing(Passing& passing, qbObjectWithProperties* object);
    // Adds the rows read ahead at once, when nothing can answer while they go in.
    void AddReadRows(const Passing& passing, const std::vector<qbObjectWithProperties*>& former);
    // Once the new rows stand: unregisters from the former rows' objects left without a row, and
    // makes this panel last again among the handlers of those that kept one, as renewing their
    // registrations would. Given `behind`, only the objects in it can be anything but last.
    void SettleFormerRows(const std::vector<qbObjectWithProperties*>& former,
                          const std::unordered_set<qbObjectWithProperties*>* behind);
    void Register(qbObjectWithProperties* object);
    // The object has a row again: no longer one that lost its row.
    void Adopt(qbObjectWithProperties* object);
    void Unregister(qbObjectWithProperties* object);
    // Moves this panel to the end of the object's handlers, where a new registration puts it.
    void RegisterLast(qbObjectWithProperties* object);
    // The objects of the rows, in row order.
    std::vector<qbObjectWithProperties*> RowObjects() const;
    void RemoveObjectRow(long row);
    void MarkObjectRow(wxCommandEvent& event, bool selected);
    void FitFirstColumn(const qbObjectWithProperties& object);
    // The first column's width once it also fits the object's text.
    int FittedWidth(const qbObjectWithProperties& object, int width) const;
    // Inside a bulk change the pool's codes that call for a rebuild only empty the rows; the
    // end of the outermost bulk change fills them once.
    void RebuildOrDefer();

    qbFilterComboCtrl* m_FilterBox = nullptr;
    qbBaseListPropertyGrid* m_List = nullptr;
    qbPool* m_ObjectPool = nullptr;
    wxArrayString m_ColumnLabels;
    wxArrayString m_ColumnNames;
    wxArrayString m_ShownLabels;
    wxArrayString m_ShownNames;
    std::unique_ptr<wxImageList> m_ImageList;
    std::unique_ptr<qbTextWidthGauge> m_Gauge;
    int m_BulkDepth = 0;
    bool m_RemovingSelection = false;
    // Set from the close of the rows' context menu until the events of that click are handled.
    bool m_MenuJustClosed = false;
    // Objects the panel is registered with that have no row (their row was dropped, or the
    // pool was cleared): they are unregistered when the panel goes.
    std::unordered_set<wxObject*> m_Orphans;

    wxDECLARE_DYNAMIC_CLASS(qbFilterList);
    wxDECLARE_EVENT_TABLE();
};
