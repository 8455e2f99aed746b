/*
 * Keeps a virtual report list in step with a qbListRows of objects. The toolkit asks OnGetItemText
 * for each visible cell, and GetCellText answers from the row's object by the column's key or
 * heading. Selection flows from rows to objects through SetObjectSelected. Changes the toolkit
 * reports without naming rows go through ScheduleSelectionSync, which defers SyncObjectsWithRows
 * until the toolkit is done. Column and row edits keep m_Headings, m_ColumnKeys and m_Rows aligned
 * with the control, and SortRows carries the selection across a reorder.
 */
#include "BaseListPropertyGrid.h"

#include "ObjectWithProperties.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

// Row selection and deselection arrive through qbBaseList's table, which calls the virtual
// handlers, so they are not listed again here (each would then run twice).
// clang-format off
wxBEGIN_EVENT_TABLE(qbBaseListPropertyGrid, qbBaseList)
    EVT_COMMAND(wxID_ANY, qbEVT_PROPERTY_CHANGED, qbBaseListPropertyGrid::OnObjectChanged)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, qbBaseListPropertyGrid::OnItemActivated)
    EVT_LIST_COL_CLICK(wxID_ANY, qbBaseListPropertyGrid::OnColumnClick)
    EVT_LIST_ITEM_FOCUSED(wxID_ANY, qbBaseListPropertyGrid::OnRowFocused)
    EVT_KEY_DOWN(qbBaseListPropertyGrid::OnKeyDown)
    EVT_MOUSE_EVENTS(qbBaseListPropertyGrid::OnMouse)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// Drops the list-type and sort bits and forces report and virtual: wxLC_ICON | wxLC_SORT_ASCENDING
// | wxBORDER_NONE keeps only the border and gains wxLC_REPORT | wxLC_VIRTUAL.
long VirtualReportStyle(long style)
{
    return (style & ~(wxLC_MASK_TYPE | wxLC_MASK_SORT)) | wxLC_REPORT | wxLC_VIRTUAL;
}
} // namespace

qbBaseListPropertyGrid::qbBaseListPropertyGrid(wxWindow* parent, wxWindowID id,
                                               const wxPoint& pos, const wxSize& size, long style)
    : qbBaseList(parent, id, pos, size, VirtualReportStyle(style))
{
}

void qbBaseListPropertyGrid::OnObjectChanged(wxCommandEvent&) {}

void qbBaseListPropertyGrid::SortByColumn(int column, bool ascending)
{
    SortRows([&] { m_Rows.SortByLabel(GetSortLabel(column), ascending); });
}

wxString qbBaseListPropertyGrid::GetSortLabel(int column) const
{
    // Before any heading click, m_SortColumn is 0.
    if (column == -1)
        column = m_SortColumn;
    // A column outside the recorded headings gives an empty label.
    const bool recorded = column >= 0 && static_cast<size_t>(column) < m_Headings.size();
    return recorded ? m_Headings[column] : wxString();
}

void qbBaseListPropertyGrid::SortByKeys(const std::vector<qbListRows::SortKey>& keys, bool ascending)
{
    SortRows([&] { m_Rows.SortByKeys(keys, ascending); });
}

void qbBaseListPropertyGrid::SortRows(const std::function<void()>& sort)
{
    // Objects are remembered rather than row numbers, because the sort moves objects to other
    // rows.
    std::vector<qbObjectWithProperties*> selected;
    for (long row : GetSelectedRows())
        selected.push_back(m_Rows.At(row));

    sort();

    // The rows' states stay at their places: move the selection onto the rows that now show
    // the selected objects. The focus no longer means anything and goes, as in a sorted
    // toolkit list.
    if (!selected.empty())
        for (long row : GetSelectedRows())
            SetRowSelected(row, false);
    // With no focused row this passes -1, which IsRow rejects.
    ClearFocusedState(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));
    // An object shown in several rows gets all of them selected; SetRowSelected raises no events,
    // so the objects are not notified again.
    for (auto* object : selected)
        for (long row : m_Rows.FindAll(object))
            SetRowSelected(row, true);
    // The texts of the rows have moved, so the rows are redrawn; an empty list has no range to
    // refresh.
    if (!m_Rows.Empty())
        RefreshItems(0, static_cast<long>(m_Rows.Size()) - 1);
}

long qbBaseListPropertyGrid::InsertColumn(long column, const wxString& heading, int format,
                                          int width)
{
    const long result = qbBaseList::InsertColumn(column, heading, format, width);
    // Headings are recorded only for a position inside the recorded columns or just past them.
    // With three headings, column 3 appends, while column 5 reaches the control alone. A new
    // column starts without a key, so it shows the property found by its heading.
    if (column >= 0 && static_cast<size_t>(column) <= m_Headings.size())
    {
        m_Headings.Insert(heading, column);
        m_ColumnKeys.Insert(wxString(), column);
    }
    return result;
}

bool qbBaseListPropertyGrid::DeleteColumn(int column)
{
    const bool result = qbBaseList::DeleteColumn(column);
    if (column >= 0 && static_cast<size_t>(column) < m_Headings.size())
    {
        m_Headings.RemoveAt(column);
        m_ColumnKeys.RemoveAt(column);
    }
    return result;
}

void qbBaseListPropertyGrid::SetColumnKey(long column, const wxString& propertyName)
{
    if (column >= 0 && static_cast<size_t>(column) < m_ColumnKeys.size())
        m_ColumnKeys[column] = propertyName;
}

bool qbBaseListPropertyGrid::DeleteItem(long row, bool deselect)
{
    // The object is taken before the deselection, whose listeners may change the rows.
    qbObjectWithProperties* object = m_Rows.At(row);
    if (deselect && object && object->IsSelected())
        object->SetSelected(false, true);
    // The toolkit still asks for the row's texts while it deletes it: the row goes last.
    // (Whoever heard the deselection may have removed rows meanwhile.)
    if (!IsRow(row) || !qbBaseList::DeleteItem(row))
        return false;
    // If the control refuses the deletion, m_Rows keeps the row, so the two still agree.
    m_Rows.Erase(row);
    return true;
}

void qbBaseListPropertyGrid::DeleteRowsOfDestroyed(const wxObject* object)
{
    const std::vector<long> rows = m_Rows.FindAll(object);
    // Going from the last row back keeps the earlier row numbers in rows valid as each deletion
    // shifts the later ones.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    {
        // The row leaves the rows first: what the toolkit asks while deleting it comes from
        // live objects.
        ClearFocusedState(*row);
        m_Rows.Erase(*row);
        qbBaseList::DeleteItem(*row);
    }
}

bool qbBaseListPropertyGrid::DeleteAllItems()
{
    const bool result = qbBaseList::DeleteAllItems();
    m_Rows.Clear();
    return result;
}

long qbBaseListPropertyGrid::AppendRow(qbObjectWithProperties* object)
{
    // In a virtual list the count is all the control keeps; it asks for the texts later. The new
    // row's index is returned, 0 for the first row.
    m_Rows.Append(object);
    SetItemCount(static_cast<long>(m_Rows.Size()));
    return static_cast<long>(m_Rows.Size()) - 1;
}

void qbBaseListPropertyGrid::AppendRows(const std::vector<qbObjectWithProperties*>& objects)
{
    m_Rows.Reserve(m_Rows.Size() + objects.size());
    for (auto* object : objects)
        m_Rows.Append(object);
    SetItemCount(static_cast<long>(m_Rows.Size()));
}

std::vector<long> qbBaseListPropertyGrid::FindRows(const wxObject* object) const
{
    return m_Rows.FindAll(object);
}

void qbBaseListPropertyGrid::RefreshObjectRows(const qbObjectWithProperties* object)
{
    for (long row : m_Rows.FindAll(object))
        RefreshItem(row);
}

void qbBaseListPropertyGrid::DeselectAll()
{
    for (long row : GetSelectedRows())
    {
        ClearFocusedState(row);
        // Unlike the base version, each object behind a selected row is also deselected, with
        // notification.
        if (auto* object = m_Rows.At(row))
            object->SetSelected(false, true);
    }
}

void qbBaseListPropertyGrid::OnItemSelected(wxListEvent& event)
{
    // A row without an object is passed on untouched.
    if (auto* object = m_Rows.At(event.GetIndex()))
        SetObjectSelected(object, true);
    event.Skip();
}

void qbBaseListPropertyGrid::OnItemDeselected(wxListEvent& event)
{
    if (auto* object = m_Rows.At(event.GetIndex()))
        SetObjectSelected(object, false);
    else if (event.GetIndex() < 0)
        ScheduleSelectionSync();
    event.Skip();
}

void qbBaseListPropertyGrid::OnItemActivated(wxListEvent& event)
{
    if (auto* object = m_Rows.At(event.GetIndex()))
        object->OnActivate();
    event.Skip();
}

void qbBaseListPropertyGrid::OnColumnClick(wxListEvent& event)
{
    // The direction flips on every heading click, whichever column is clicked.
    m_Ascending = !m_Ascending;
    SortByColumn(event.GetColumn(), m_Ascending);
    m_SortColumn = event.GetColumn();
}

void qbBaseListPropertyGrid::OnMouse(wxMouseEvent& event)
{
    event.Skip();
}

void qbBaseListPropertyGrid::OnKeyDown(wxKeyEvent& event)
{
    // The objects are selected, not the rows; one row is then reported as acted on.
    if (event.GetUnicodeKey() == 'A' && event.ControlDown())
    {
        // A copy: selecting may lead the owner to change the rows.
        const auto objects = m_Rows.Objects();
        for (auto* object : objects)
            if (object)
                object->SetSelected(true, true);
        ReportActedOnRow();
    }
    event.Skip();
}

void qbBaseListPropertyGrid::OnObjectSelected(qbObjectWithProperties*) {}

void qbBaseListPropertyGrid::OnObjectDeselected(qbObjectWithProperties*) {}

wxString qbBaseListPropertyGrid::OnGetItemText(long row, long column) const
{
    const qbObjectWithProperties* object = m_Rows.At(row);
    // A row without an object shows empty cells.
    return object ? GetCellText(*object, column) : wxString();
}

wxString qbBaseListPropertyGrid::GetCellText(const qbObjectWithProperties& object,
                                             long column) const
{
    // A column beyond the recorded headings shows nothing.
    if (column < 0 || static_cast<size_t>(column) >= m_Headings.size())
        return wxString();
    if (!m_ColumnKeys[column].empty())
    {
        // Stored ASCII is cut before it becomes a text: a value may be megabytes long, and a
        // cell is asked for at every repaint.
        std::string_view ascii;
        if (object.GetPropertyAscii(m_ColumnKeys[column], ascii))
            return wxString::FromAscii(ascii.data(), std::min(ascii.size(), MaxCellChars));
        // A value not stored as ASCII is converted whole and then cut.
        return CellPart(object.GetPropertyText(m_ColumnKeys[column]));
    }
    // Without a key, the property is found by the column's heading, its label.
    const qbProperty* property = object.FindPropertyByLabel(m_Headings[column]);
    return property ? CellPart(property->GetDisplayString()) : wxString();
}

wxString qbBaseListPropertyGrid::CellPart(const wxString& text)
{
    // A text of 300 characters shows its first 256.
    return text.length() > MaxCellChars ? text.Left(MaxCellChars) : text;
}

void qbBaseListPropertyGrid::OnRowFocused(wxListEvent& event)
{
    ScheduleSelectionSync();
    event.Skip();
}

void qbBaseListPropertyGrid::ScheduleSelectionSync()
{
    // Many focus events before the deferred call schedule just one sync. The flag is cleared when
    // the sync starts, so a change made during it can schedule another.
    if (m_SyncPending)
        return;
    m_SyncPending = true;
    CallAfter(&qbBaseListPropertyGrid::SyncObjectsWithRows);
}

void qbBaseListPropertyGrid::SyncObjectsWithRows()
{
    m_SyncPending = false;
    // An object shown in several rows counts as marked if any one of its rows is selected.
    std::unordered_set<qbObjectWithProperties*> marked;
    for (long row : GetSelectedRows())
        if (auto* object = m_Rows.At(row))
            marked.insert(object);

    // A copy: the objects' notifications may lead the owner to change the rows.
    const auto objects = m_Rows.Objects();
    bool selectedAny = false;
    for (auto* object : objects)
        if (object && object->IsSelected() != (marked.count(object) > 0))
        {
            // A row is reported only when some object became selected, so a sync that only
            // deselects reports nothing.
            selectedAny = selectedAny || !object->IsSelected();
            SetObjectSelected(object, !object->IsSelected());
        }
    if (selectedAny)
        ReportActedOnRow();
}

void qbBaseListPropertyGrid::ReportActedOnRow()
{
    // The focused row is preferred if it is selected, else the first selected row;
    // IsRowSelected(-1) is false.
    long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (!IsRowSelected(row))
        row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row == -1)
        return;
    // The event also passes this class's table, so OnItemSelected runs for the row; its Skip then
    // lets the event travel on.
    wxListEvent selected(wxEVT_LIST_ITEM_SELECTED, GetId());
    selected.SetEventObject(this);
    selected.m_itemIndex = row;
    selected.m_item.m_itemId = row;
    GetEventHandler()->ProcessEvent(selected);
}

void qbBaseListPropertyGrid::SetObjectSelected(qbObjectWithProperties* object, bool selected)
{
    // The object's own state changes first, then the hook for derived classes runs.
    object->SetSelected(selected, true);
    if (selected)
        OnObjectSelected(object);
    else
        OnObjectDeselected(object);
}
