// The report list of objects with properties: each row shows one object, row selection is
// mirrored into the objects' own selection, Ctrl+A selects every object, and a click on a
// heading sorts the rows by the property whose label is that heading. It neither owns nor
// registers with its objects: the view that fills it does.
//
// The list is virtual: it keeps its rows as a vector of objects and asks the object of a row
// for a cell's text only when the row is drawn, so a hundred thousand rows cost little to fill.
// Add rows with AppendRow; the toolkit's InsertItem, SetItem and item data do not apply.
#pragma once

#include "BaseList.h"
#include "ListRows.h"

#include <functional>
#include <vector>
#include <wx/arrstr.h>

class qbObjectWithProperties;

class qbBaseListPropertyGrid : public qbBaseList
{
public:
    // The list is always a virtual report list; sort styles are dropped, since rows keep the
    // order they are added in until SortByColumn.
    qbBaseListPropertyGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);

    virtual void OnObjectChanged(wxCommandEvent& event);
    // Column -1 means the column of the last heading click.
    virtual void SortByColumn(int column, bool ascending);
    // The label of the property that SortByColumn sorts by.
    wxString GetSortLabel(int column) const;
    // SortByColumn with the rows' keys taken in advance for GetSortLabel(column), one per row
    // in row order (see qbListRows::SortByKeys).
    void SortByKeys(const std::vector<qbListRows::SortKey>& keys, bool ascending);
    virtual long InsertColumn(long column, const wxString& heading,
                              int format = wxLIST_FORMAT_LEFT, int width = -1);
    // With deselect, a selected object is deselected (with notification) before its row goes.
    virtual bool DeleteItem(long row, bool deselect);
    // Deletes the rows of an object that is being destroyed, without asking it anything.
    void DeleteRowsOfDestroyed(const wxObject* object);
    virtual void OnItemActivated(wxListEvent& event);
    virtual void OnColumnClick(wxListEvent& event);
    virtual void OnMouse(wxMouseEvent& event);
    virtual void OnKeyDown(wxKeyEvent& event);
    virtual void OnObjectSelected(qbObjectWithProperties* object);
    virtual void OnObjectDeselected(qbObjectWithProperties* object);

    bool DeleteColumn(int column) override;
    void DeselectAll() override;
    void OnItemSelected(wxListEvent& event) override;
    void OnItemDeselected(wxListEvent& event) override;

    // Rows. The row of an object is found through an index, not by walking the rows.
    long AppendRow(qbObjectWithProperties* object);
    void AppendRows(const std::vector<qbObjectWithProperties*>& objects);
    bool DeleteItem(long row) { return DeleteItem(row, false); }
    bool DeleteAllItems();
    qbObjectWithProperties* GetRowObject(long row) const { return m_Rows.At(row); }
    // The first row that shows the object, or -1; every row that shows it.
    long FindRow(const wxObject* object) const { return m_Rows.Find(object); }
    std::vector<long> FindRows(const wxObject* object) const;
    // Redraws the rows of an object whose texts changed.
    void RefreshObjectRows(const qbObjectWithProperties* object);

    // Columns show, for each row, the display text of the object's property of the column's
    // key (a property name); a column without a key shows the property found by its heading.
    void SetColumnKey(long column, const wxString& propertyName);
    // A cell shows at most this many characters of its text, as many as a received message
    // holds: measuring and drawing a text costs in proportion to its length, and a log may hold
    // a line of megabytes. The grid shows the whole text.
    static constexpr size_t MaxCellChars = 256;
    // The part of a text that a cell shows.
    static wxString CellPart(const wxString& text);
    const wxArrayString& GetHeadings() const { return m_Headings; }
    bool IsAscending() const { return m_Ascending; }
    int GetSortColumn() const { return m_SortColumn; }

protected:
    wxString OnGetItemText(long row, long column) const override;
    virtual wxString GetCellText(const qbObjectWithProperties& object, long column) const;

private:
    // The toolkit reports a selection change of many virtual rows at once (a range selected
    // with Shift, every other row deselected by a click) without naming the rows; the objects
    // then follow the rows once the toolkit has finished.
    void OnRowFocused(wxListEvent& event);
    void ScheduleSelectionSync();
    void SyncObjectsWithRows();
    // Reports the selection of many rows at once (a Shift range, Ctrl+A) as the selection of
    // the row the person acted on, the focused one (else the first), as the toolkit reports a
    // click: whoever keeps a rule for a selected row (the filter list's groups) keeps it for
    // the whole selection too.
    void ReportActedOnRow();
    void SetObjectSelected(qbObjectWithProperties* object, bool selected);
    // Runs the sort of the rows, keeping the selected objects selected.
    void SortRows(const std::function<void()>& sort);

    bool m_Ascending = true;
    int m_SortColumn = 0;
    wxArrayString m_Headings;
    wxArrayString m_ColumnKeys;
    qbListRows m_Rows;
    bool m_SyncPending = false;

    wxDECLARE_EVENT_TABLE();
};
