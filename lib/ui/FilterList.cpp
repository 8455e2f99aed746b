#include "FilterList.h"

#include "CommonLook.h"

#include <cstdio>
#include <typeinfo>
#include <wx/menu.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbFilterList, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(qbFilterList, wxPanel)
    EVT_CONTEXT_MENU(qbFilterList::OnContextMenu)
    EVT_COMMAND(wxID_ANY, qbEVT_PROPERTY_CHANGED, qbFilterList::OnObjectChanged)
    EVT_COMMAND(wxID_ANY, qbEVT_OBJECT_SELECTED, qbFilterList::OnObjectSelected)
    EVT_COMMAND(wxID_ANY, qbEVT_OBJECT_DESELECTED, qbFilterList::OnObjectDeselected)
    EVT_COMMAND(wxID_ANY, qbEVT_FILTER_APPLIED, qbFilterList::OnFilterApplied)
    EVT_COMMAND(wxID_ANY, qbEVT_POOL, qbFilterList::OnPoolEvent)
    EVT_COMMAND(wxID_ANY, qbEVT_OBJECT_DELETED, qbFilterList::OnObjectDeleted)
    EVT_MENU(wxID_ANY, qbFilterList::OnMenu)
    EVT_LIST_KEY_DOWN(wxID_ANY, qbFilterList::OnListKeyDown)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// Added to a fitted label's width, so that the sort arrow and some air fit beside it.
const int LabelAir = 70;
// Added to a fitted row text's width.
const int TextAir = 5;
const wxString GroupProperty = "GenericDescription";
const wxString SharedGroup = "Group";

bool IsInside(const wxWindow* window, const wxWindow* outer)
{
    for (; window; window = window->GetParent())
        if (window == outer)
            return true;
    return false;
}

qbObjectWithProperties* EventObject(wxCommandEvent& event)
{
    return dynamic_cast<qbObjectWithProperties*>(event.GetEventObject());
}
} // namespace

qbFilterList::qbFilterList() = default;

qbFilterList::qbFilterList(wxWindow* parent, wxWindowID id, qbPool* pool, const wxString& name,
                           const wxString& baseFilter)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_FilterBox =
        new qbFilterComboCtrl(this, ID_FILTER, pool ? pool->GetList() : nullptr, baseFilter, true, true);
    sizer->Add(m_FilterBox, 0, wxEXPAND | wxALL, 2);
    m_List = new qbBaseListPropertyGrid(this, ID_LIST, wxDefaultPosition, wxDefaultSize,
                                        wxLC_REPORT | wxLC_SORT_ASCENDING | wxBORDER_NONE);
    sizer->Add(m_List, 1, wxEXPAND | wxALL, 2);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);

    m_ObjectPool = pool;
    SetName(name);

    SetDarkBackground(this);
    SetGreyForeground(this);
    SetGreyForeground(m_List);
    SetDarkBackground(m_List);

    Bind(
        wxEVT_LIST_COL_RIGHT_CLICK, [this](wxListEvent& event) { OnColumnRightClick(event); }, ID_LIST);
    Bind(wxEVT_LIST_ITEM_SELECTED, &qbFilterList::OnItemSelected, this, ID_LIST);

    // Kept for the rows' small icons, but not given to the list: the virtual list has no
    // images to offer per row, and the toolkit refuses an image list without them.
    m_ImageList = std::make_unique<wxImageList>(16, 16, true, 1);
    m_Gauge = std::make_unique<qbTextWidthGauge>(this);

    if (m_ObjectPool)
        m_ObjectPool->AddReference(this);
    Rebuild();
}

qbFilterList::~qbFilterList()
{
    if (m_ObjectPool)
        m_ObjectPool->RemoveReferenceFromAll(this);
    // Also the objects of the rows and those that lost their rows but kept the registration (a
    // clear keeps it): one that outlives the panel must not notify it afterwards.
    for (long row = 0; m_List && row < m_List->GetItemCount(); ++row)
        Unregister(m_List->GetRowObject(row));
    for (wxObject* object : m_Orphans)
        static_cast<qbObjectWithReference*>(object)->RemoveReference(this);
    if (m_ObjectPool && !m_ObjectPool->RemoveReference(this))
        std::printf("Remove Ref m_ObjectPool failed\n");
    // Now, while the panel is whole: the children may still send it events as they go.
    DestroyChildren();
}

void qbFilterList::SetColumns(qbObjectWithProperties* prototype)
{
    while (!m_ShownLabels.empty())
        RemoveColumn(0);
    qbPropertyList columns;
    prototype->GetColumnProperties(&columns);
    for (const qbProperty* property : columns)
    {
        m_ColumnLabels.Add(property->GetLabel());
        m_ColumnNames.Add(property->GetName());
        AddColumn(property->GetLabel(), -1, property->GetName(), wxLIST_FORMAT_LEFT);
    }
}

void qbFilterList::AddColumn(const wxString& label, int width, const wxString& name, int format)
{
    const wxString shownName = name.empty() ? label : name;
    m_ShownLabels.Add(label);
    m_ShownNames.Add(shownName);
    if (width == -1)
        width = m_Gauge->Width(label) + LabelAir;
    const long column = m_List->GetColumnCount();
    m_List->InsertColumn(column, label, format, width);
    m_List->SetColumnKey(column, shownName);
    // Registered under the name the column shows, so that RemoveColumn takes back exactly
    // this alias.
    m_FilterBox->AddKeyword(label, shownName);
}

void qbFilterList::RemoveColumn(int shownIndex)
{
    if (shownIndex < 0 || static_cast<size_t>(shownIndex) >= m_ShownLabels.size())
        return;
    m_FilterBox->RemoveKeyword(m_ShownLabels[shownIndex], m_ShownNames[shownIndex]);
    m_ShownLabels.RemoveAt(shownIndex);
    m_ShownNames.RemoveAt(shownIndex);
    m_List->DeleteColumn(shownIndex);
}

// The objects that pass the filter in a rebuild. For the panel's own rows (a derived panel may
// hook AddItem, and then its rows go in one by one) what a row needs of its object is read
// while the filter has the object at hand, rather than in further walks over all objects.
struct qbFilterList::Passing
{
    std::vector<qbObjectWithProperties*> objects;
    bool readAhead = false;
    // Per object, when read ahead: its sort key, and whether this panel was its last handler.
    std::vector<qbListRows::SortKey> keys;
    std::vector<bool> registeredLast;
    wxString sortLabel;
    int firstColumnWidth = 0;
    bool anySelected = false;
};

void qbFilterList::Rebuild()
{
    if (!m_ObjectPool)
    {
        ClearList();
        return;
    }
    // Clearing the rows unregisters their objects and adding a row registers its object again,
    // which leaves this panel last among an object's handlers. Most objects keep their row, so
    // that is settled once the new rows stand, instead of two list operations per row.
    const std::vector<qbObjectWithProperties*> former = RowObjects();
    m_List->DeselectAll();
    m_List->DeleteAllItems();

    Passing passing;
    passing.readAhead = typeid(*this) == typeid(qbFilterList) && !m_ShownNames.empty();
    if (passing.readAhead)
    {
        passing.sortLabel = m_List->GetSortLabel(-1);
        passing.firstColumnWidth = m_List->GetColumnWidth(0);
    }
    m_FilterBox->ForEachFiltered([&](qbObjectWithProperties* object) { ReadPassing(passing, object); });
    m_List->Hide();
    // A selected object's row is selected as it goes in, and whoever hears of that may act.
    if (passing.readAhead && !passing.anySelected)
        AddReadRows(passing, former);
    else
    {
        for (auto* object : passing.objects)
            AddItem(object);
        SettleFormerRows(former, nullptr);
        m_List->SortByColumn(-1, true);
    }
    m_List->Show();
    if (m_List->GetItemCount() > 0)
        m_List->EnsureVisible(0);
}

void qbFilterList::ReadPassing(Passing& passing, qbObjectWithProperties* object)
{
    if (!passing.readAhead)
    {
        passing.objects.push_back(object);
        return;
    }
    if (!object) // AddItem leaves it out
        return;
    passing.objects.push_back(object);
    passing.anySelected = passing.anySelected || object->IsSelected();
    passing.keys.push_back(qbListRows::KeyOf(object, passing.sortLabel));
    const auto* last = object->GetHandlers().GetLast();
    passing.registeredLast.push_back(last && last->GetData() == this);
    passing.firstColumnWidth = FittedWidth(*object, passing.firstColumnWidth);
}

void qbFilterList::AddReadRows(const Passing& passing, const std::vector<qbObjectWithProperties*>& former)
{
    // No row is selected and no hook is called, so nothing answers while the rows go in: they
    // go in at once, and the first column is widened once, to the width that widening it row
    // by row would reach. The texts were measured at the widths it would have had.
    m_List->AppendRows(passing.objects);
    // Objects the panel is registered with but not last: registering again changes nothing,
    // but one that keeps its row becomes last below, as renewing its registration would leave it.
    std::unordered_set<qbObjectWithProperties*> behind;
    for (size_t i = 0; i < passing.objects.size(); ++i)
    {
        qbObjectWithProperties* object = passing.objects[i];
        if (passing.registeredLast[i])
            Adopt(object);
        else if (object->GetHandlers().Find(this))
        {
            Adopt(object);
            behind.insert(object);
        }
        else
            Register(object);
    }
    if (passing.firstColumnWidth > m_List->GetColumnWidth(0))
        m_List->SetColumnWidth(0, passing.firstColumnWidth);

    SettleFormerRows(former, &behind);
    m_List->SortByKeys(passing.keys, true);
}

void qbFilterList::SettleFormerRows(const std::vector<qbObjectWithProperties*>& former,
                                    const std::unordered_set<qbObjectWithProperties*>* behind)
{
    for (auto* object : former)
        if (m_List->FindRow(object) == -1)
            Unregister(object);
        else if (!behind || (!behind->empty() && behind->count(object) > 0))
            RegisterLast(object);
}

std::vector<qbObjectWithProperties*> qbFilterList::RowObjects() const
{
    std::vector<qbObjectWithProperties*> objects;
    objects.reserve(m_List->GetItemCount());
    for (long row = 0; row < m_List->GetItemCount(); ++row)
    {
        qbObjectWithProperties* object = m_List->GetRowObject(row);
        if (object)
            objects.push_back(object);
    }
    return objects;
}

void qbFilterList::AddItem(qbObjectWithProperties* object)
{
    if (m_ShownNames.empty() || !object)
        return;
    const long row = m_List->AppendRow(object);
    Register(object);
    FitFirstColumn(*object);
    if (object->IsSelected())
        m_List->SetRowSelected(row, true);
}

void qbFilterList::FitFirstColumn(const qbObjectWithProperties& object)
{
    const int width = m_List->GetColumnWidth(0);
    const int fitted = FittedWidth(object, width);
    if (fitted > width)
        m_List->SetColumnWidth(0, fitted);
}

int qbFilterList::FittedWidth(const qbObjectWithProperties& object, int width) const
{
    // Every row is judged on each rebuild, most without their text being copied.
    // Only what the cell shows of the text is measured.
    const int limit = width - TextAir;
    int textWidth = 0;
    std::string_view ascii;
    const bool wider =
        object.GetPropertyAscii(m_ShownNames[0], ascii)
            ? m_Gauge->ExceedsAscii(ascii.substr(0, qbBaseListPropertyGrid::MaxCellChars), limit, &textWidth)
            : m_Gauge->Exceeds(qbBaseListPropertyGrid::CellPart(object.GetPropertyText(m_ShownNames[0])), limit,
                               &textWidth);
    return wider ? textWidth + TextAir : width;
}

void qbFilterList::AddIfPasses(qbObjectWithProperties* object)
{
    if (!m_ShownNames.empty() && PassesFilter(object))
        AddItem(object);
}

void qbFilterList::ClearList()
{
    if (!m_List)
        return;
    m_List->DeselectAll();
    for (long row = 0; row < m_List->GetItemCount(); ++row)
        Unregister(m_List->GetRowObject(row));
    m_List->DeleteAllItems();
}

void qbFilterList::UpdateRow(long row)
{
    m_List->RefreshItem(row);
}

bool qbFilterList::PassesFilter(qbObjectWithProperties* object)
{
    return m_FilterBox && m_FilterBox->Passes(object);
}

void qbFilterList::RemoveObjectRow(long row)
{
    m_List->ClearFocusedState(row);
    Unregister(m_List->GetRowObject(row));
    m_List->DeleteItem(row, false);
}

void qbFilterList::Register(qbObjectWithProperties* object)
{
    object->AddReference(this);
    Adopt(object);
}

void qbFilterList::Adopt(qbObjectWithProperties* object)
{
    if (!m_Orphans.empty())
        m_Orphans.erase(object);
}

void qbFilterList::RegisterLast(qbObjectWithProperties* object)
{
    if (const auto* last = object->GetHandlers().GetLast(); !last || last->GetData() != this)
    {
        object->RemoveReference(this);
        object->AddReference(this);
    }
}

void qbFilterList::Unregister(qbObjectWithProperties* object)
{
    if (!object)
        return;
    object->RemoveReference(this);
    if (!m_Orphans.empty())
        m_Orphans.erase(object);
}

void qbFilterList::DeleteRow(long row)
{
    qbObjectWithProperties* object = m_List->GetRowObject(row);
    m_List->DeleteItem(row, false);
    if (object && m_List->FindRow(object) == -1)
        m_Orphans.insert(object);
}

void qbFilterList::OnObjectDeleted(wxCommandEvent& event)
{
    // The sender is half destroyed: it is only compared, never asked anything.
    const wxObject* gone = event.GetEventObject();
    if (m_ObjectPool && gone == static_cast<wxObject*>(m_ObjectPool))
    {
        m_ObjectPool = nullptr;
        m_FilterBox->m_Filter->m_Source = nullptr;
    }
    else
    {
        // No longer a qbObjectWithProperties: its rows and the orphans know it by address.
        m_Orphans.erase(const_cast<wxObject*>(gone));
        if (m_List)
            m_List->DeleteRowsOfDestroyed(gone);
    }
}

void qbFilterList::RemoveSelected()
{
    // The objects, not their row numbers: whoever hears of a removal may change the rows.
    std::vector<qbObjectWithProperties*> objects;
    for (long row : m_List->GetSelectedRows())
        if (qbObjectWithProperties* object = m_List->GetRowObject(row))
            objects.push_back(object);
    m_List->DeselectAll();
    if (objects.empty())
        return;
    // One bulk change, so that the pool's receivers may act once for the whole selection; the
    // panel keeps its own rows in step meanwhile.
    m_RemovingSelection = true;
    if (m_ObjectPool)
        m_ObjectPool->BeginUpdate();
    for (auto object = objects.rbegin(); object != objects.rend(); ++object)
    {
        // An object that lost its row meanwhile was deleted by someone else (the panel is told
        // while a row shows it): it is left alone.
        const long row = m_List->FindRow(*object);
        if (row == -1)
            continue;
        RemoveObjectRow(row);
        if (m_ObjectPool)
            m_ObjectPool->Remove(*object, true, true, true);
    }
    if (m_ObjectPool)
        m_ObjectPool->EndUpdate();
    m_RemovingSelection = false;
}

void qbFilterList::RemoveItemAt(long row)
{
    qbObjectWithProperties* object = m_List->GetRowObject(row);
    if (!object)
        return;
    RemoveObjectRow(row);
    if (m_ObjectPool)
        m_ObjectPool->Remove(object, true, true, true);
}

void qbFilterList::SelectAll()
{
    // A copy: the selection notifications come back to this panel.
    for (auto* object : RowObjects())
        object->SetSelected(true, true);
}

void qbFilterList::SetFilter(const wxString& baseFilter)
{
    m_FilterBox->m_BaseFilter = baseFilter;
    Rebuild();
}

void qbFilterList::SetPool(qbPool* pool)
{
    if (m_ObjectPool)
        m_ObjectPool->RemoveReference(this);
    if (pool)
        pool->AddReference(this);
    m_ObjectPool = pool;
    m_FilterBox->m_Filter->m_Source = pool ? pool->GetList() : nullptr;
}

void qbFilterList::RebuildOrDefer()
{
    if (m_BulkDepth == 0)
        Rebuild();
    else if (m_List->GetItemCount() > 0)
        ClearList();
}

void qbFilterList::OnPoolEvent(wxCommandEvent& event)
{
    auto* object = static_cast<qbObjectWithProperties*>(event.GetClientData());
    switch (event.GetInt())
    {
    case qbPOOL_OBJECT_ADDED:
        AddIfPasses(object);
        break;
    case qbPOOL_OBJECT_REMOVED:
    {
        const long row = m_List->FindRow(object);
        if (row != -1)
            RemoveObjectRow(row);
        for (long other : m_List->FindRows(object))
            UpdateRow(other);
        break;
    }
    case qbPOOL_OBJECT_CHANGED:
        for (long row : m_List->FindRows(object))
            UpdateRow(row);
        break;
    case qbPOOL_CLEARED:
    {
        // The rows go, the registrations stay; the objects the pool deleted are not looked at.
        const std::vector<qbObjectWithProperties*> objects = RowObjects();
        m_Orphans.insert(objects.begin(), objects.end());
        m_List->DeleteAllItems();
        break;
    }
    case qbPOOL_BEGIN_UPDATE:
    case qbPOOL_END_UPDATE:
        // Around its own removals the rows are already as they should be.
        if (m_RemovingSelection)
            break;
        if (event.GetInt() == qbPOOL_BEGIN_UPDATE)
            ++m_BulkDepth;
        else if (m_BulkDepth > 0)
            --m_BulkDepth;
        RebuildOrDefer();
        break;
    default:
        RebuildOrDefer();
        break;
    }
}

void qbFilterList::OnObjectChanged(wxCommandEvent& event)
{
    qbObjectWithProperties* object = EventObject(event);
    if (!object)
        return;
    const long row = m_List->FindRow(object);
    const bool passes = PassesFilter(object);
    if (row != -1 && passes)
        UpdateRow(row);
    else if (passes)
        AddItem(object);
    else if (row != -1)
        DeleteRow(row);
}

void qbFilterList::MarkObjectRow(wxCommandEvent& event, bool selected)
{
    const long row = m_List->FindRow(EventObject(event));
    if (row != -1)
        m_List->SetRowSelected(row, selected);
}

void qbFilterList::OnObjectSelected(wxCommandEvent& event)
{
    MarkObjectRow(event, true);
}

void qbFilterList::OnObjectDeselected(wxCommandEvent& event)
{
    MarkObjectRow(event, false);
}

void qbFilterList::OnFilterApplied(wxCommandEvent&)
{
    Rebuild();
}

void qbFilterList::OnItemSelected(wxListEvent& event)
{
    event.Skip();
    const qbObjectWithProperties* selected = m_List->GetRowObject(event.GetIndex());
    if (!selected || !m_ObjectPool)
        return;
    const wxString group = selected->GetPropertyValue(GroupProperty);
    if (group == SharedGroup)
        return;
    // A copy: deselecting may lead the pool's observers to change it.
    std::vector<qbObjectWithProperties*> objects;
    for (auto* object : *m_ObjectPool->GetList())
        objects.push_back(object);
    // Deselecting an object that is not selected does nothing, so only selected objects need
    // their group read: a click stays quick with a large pool. The state is read when the walk
    // reaches the object, as the deselection itself would.
    for (auto* object : objects)
        if (object->IsSelected() && object->GetPropertyValue(GroupProperty) != group)
            object->SetSelected(false, true);
}

void qbFilterList::OnContextMenu(wxContextMenuEvent& event)
{
    // Only the list's rows have this menu; the filter field keeps its own.
    if (!IsInside(dynamic_cast<wxWindow*>(event.GetEventObject()), m_List))
    {
        event.Skip();
        return;
    }
    // The list reports a right click as a context menu itself, and GTK reports the same click
    // again as soon as the first menu has closed: that one opens no second menu.
    if (m_MenuJustClosed)
        return;
    wxMenu menu;
    menu.Append(ID_REMOVE, _("Remove"), wxEmptyString);
    if (m_List->GetItemCount() > 0)
        if (auto* object = m_List->GetRowObject(0))
            object->AppendContextMenu(&menu);
    PopupMenu(&menu);
    m_MenuJustClosed = true;
    CallAfter([this] { m_MenuJustClosed = false; });
}

void qbFilterList::OnMenu(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == ID_REMOVE)
        RemoveSelected();
    else if (id == qbFilterComboCtrl::ID_REFRESH) // the filter box's command, not an object's
        return;
    else if (id < ID_COLUMN_FIRST)
    {
        const std::vector<long> selected = m_List->GetSelectedRows();
        if (!selected.empty())
            if (auto* object = m_List->GetRowObject(selected.front()))
                object->OnContextMenuCommand(event, this);
    }
    else
    {
        const size_t index = static_cast<size_t>(id - ID_COLUMN_FIRST);
        if (index >= m_ColumnLabels.size())
            return;
        const int shown = m_ShownLabels.Index(m_ColumnLabels[index], true);
        if (shown == wxNOT_FOUND)
            AddColumn(m_ColumnLabels[index], -1, m_ColumnNames[index], wxLIST_FORMAT_LEFT);
        else
            RemoveColumn(shown);
        Rebuild();
    }
}

void qbFilterList::OnColumnRightClick(wxListEvent&)
{
    wxMenu menu;
    for (size_t i = 0; i < m_ColumnLabels.size(); ++i)
    {
        menu.AppendCheckItem(ID_COLUMN_FIRST + static_cast<int>(i), m_ColumnLabels[i], wxEmptyString);
        menu.Check(ID_COLUMN_FIRST + static_cast<int>(i),
                   m_ShownLabels.Index(m_ColumnLabels[i], true) != wxNOT_FOUND);
    }
    PopupMenu(&menu);
}

void qbFilterList::OnListKeyDown(wxListEvent& event)
{
    event.Skip();
}
