/*
 * Keeps the set of shown objects and mirrors their properties as grid rows. AddObject,
 * RemoveObject and the deletion event only change that set and mark it dirty. The refresh timer
 * then rebuilds the rows, either from the single object or from the first object's properties,
 * keeping only those every object has. When no rebuild is pending, the timer copies values changed
 * by others into the rows. An edit in the grid goes the other way: OnGridChanged applies it to
 * each shown object through ApplyEdit, in one undo group, while m_Busy keeps the timer out.
 */
#include "PropertyGrid.h"

#include "UndoController.h"

#include <wx/msgdlg.h>

#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(qbPropertyGrid, wxPropertyGrid);

// clang-format off
wxBEGIN_EVENT_TABLE(qbPropertyGrid, wxPropertyGrid)
    EVT_PG_CHANGED(wxID_ANY, qbPropertyGrid::OnGridChanged)
    EVT_PG_RIGHT_CLICK(wxID_ANY, qbPropertyGrid::OnGridRightClick)
    EVT_PG_ITEM_EXPANDED(wxID_ANY, qbPropertyGrid::OnGridItemExpanded)
    EVT_PG_ITEM_COLLAPSED(wxID_ANY, qbPropertyGrid::OnGridItemCollapsed)
    EVT_COMMAND(wxID_ANY, qbEVT_OBJECT_DELETED, qbPropertyGrid::OnObjectDeleted)
    EVT_COMMAND(wxID_ANY, qbEVT_PROPERTY_CHANGED, qbPropertyGrid::OnObjectChanged)
    EVT_TIMER(qbPropertyGrid::ID_REFRESH_TIMER, qbPropertyGrid::OnRefreshTimer)
wxEND_EVENT_TABLE()
// clang-format on

qbPropertyGrid::qbPropertyGrid()
{
    // The timer gets its owner but is not started, so OnRefreshTimer never runs for a grid made
    // this way.
    SetUpCommon();
}

qbPropertyGrid::qbPropertyGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, const char* name)
    : wxPropertyGrid(parent, id, pos, size, style | wxFULL_REPAINT_ON_RESIZE,
                     name ? wxString(name) : wxString())
{
    SetUpCommon();
    SetExtraStyle(wxPG_EX_HELP_AS_TOOLTIPS);
    SetWindowStyleFlag(wxPG_NO_INTERNAL_BORDER);
    // Fires every 100 ms for the grid's whole life.
    m_RefreshTimer.Start(100);
}

void qbPropertyGrid::SetUpCommon()
{
    m_RefreshTimer.SetOwner(this, ID_REFRESH_TIMER);
    SetUnspecifiedValueAppearance(wxPGCell("<..>"));
    // The first tick after construction builds the rows.
    m_Dirty = true;
}

qbPropertyGrid::~qbPropertyGrid()
{
    m_RefreshTimer.Stop();
}

void qbPropertyGrid::AddObject(qbObjectWithProperties* object)
{
    // An object already shown is ignored and gets no second registration.
    if (!object || IsShownObject(object))
        return;
    object->AddReference(this);
    // Keyed by the object's wxObject identity, so the deletion event, which carries only a
    // wxObject, finds the entry too.
    m_Shown.emplace(object, m_Objects.insert(m_Objects.end(), object));
    m_Dirty = true;
}

bool qbPropertyGrid::RemoveObject(qbObjectWithProperties* object, bool dropReference)
{
    // The registration is dropped even when the object was not shown; the result reports only
    // whether it was.
    if (dropReference && object)
        object->RemoveReference(this);
    return RemoveShown(object);
}

bool qbPropertyGrid::RemoveShown(const wxObject* object)
{
    const auto shown = m_Shown.find(object);
    if (shown == m_Shown.end())
        return false;
    m_Objects.erase(shown->second);
    m_Shown.erase(shown);
    m_Dirty = true;
    return true;
}

bool qbPropertyGrid::IsShownObject(const wxObject* object) const
{
    return m_Shown.count(object) > 0;
}

void qbPropertyGrid::ClearObjects()
{
    Clear();
    m_Objects.clear();
    m_Shown.clear();
}

void qbPropertyGrid::GetObjects(qbObjectWithPropertiesPool& list) const
{
    for (auto* object : m_Objects)
        list.Append(object);
}

void qbPropertyGrid::AddNotifyHandler(wxEvtHandler* handler)
{
    m_NotifyHandlers.Append(handler);
}

bool qbPropertyGrid::RemoveNotifyHandler(wxEvtHandler* handler)
{
    return handler && m_NotifyHandlers.DeleteObject(handler);
}

void qbPropertyGrid::OnRefreshTimer(wxTimerEvent&)
{
    // Set while an edit is applied, including during the modal confirmation question, so that no
    // tick rebuilds rows under it.
    if (m_Busy)
        return;
    if (m_Dirty)
    {
        m_Dirty = false;
        // One object fills the rows directly and applies the expansion state it keeps; several
        // objects give the merged rows.
        if (m_Objects.size() == 1)
            FillFromObject(m_Objects.front());
        else
            FillFromObjects();
        // The value pass waits for the next tick.
        return;
    }
    for (auto* object : m_Objects)
        if (object->IsModified() && object->GetLastChanger() != this)
        {
            // Takes every shown object's changes at once.
            UpdateValues();
            break;
        }
}

void qbPropertyGrid::ApplyFlags(const qbProperty* property, wxPGProperty* row)
{
    if (property->HasFlag(qbPROP_DISABLED))
        EnableProperty(row, false);
    if (property->HasFlag(qbPROP_HIDDEN))
        row->Hide(true, wxPG_RECURSE);
    if (property->HasFlag(qbPROP_PASSWORD))
        row->SetAttribute(wxPG_STRING_PASSWORD, true);
}

void qbPropertyGrid::SaveScrollPosition()
{
    // The saved text holds only the scroll position, so restoring all states from it brings back
    // just that.
    m_SavedState = SaveEditableState(ScrollPosState);
}

void qbPropertyGrid::RestoreScrollPosition()
{
    RestoreEditableState(m_SavedState, AllStates);
}

void qbPropertyGrid::FillFromObject(qbObjectWithProperties* object)
{
    wxCHECK_RET(object, "qbPropertyGrid::FillFromObject: no object");
    SaveScrollPosition();
    Hide();
    Clear();
    for (auto* property : object->GetPropertyArray())
    {
        wxPGProperty* row = property->AddPropertyToPropertyGrid(this);
        if (!row)
            continue;
        ApplyFlags(property, row);
        // The toolkit shows a new row with children expanded, so the state the person left
        // is applied either way. A category row takes its own from its property.
        if (!row->IsCategory() && row->GetChildCount() > 0)
            row->SetExpanded(property->m_Expanded);
    }
    RestoreScrollPosition();
    Show();
}

void qbPropertyGrid::FillFromObjects()
{
    Hide();
    SaveScrollPosition();
    Clear();
    if (m_Objects.empty())
    {
        Show();
        return;
    }
    // The first object's properties give the rows. A row stays only while every shown object has a
    // property of the same name.
    for (auto* property : m_Objects.front()->GetPropertyArray())
    {
        wxPGProperty* row = property->AddPropertyToPropertyGrid(this);
        if (!row)
            continue;
        ApplyFlags(property, row);
        for (auto* object : m_Objects)
        {
            qbProperty* same = object->FindProperty(property->GetName());
            if (!same)
            {
                // A category missing from some object is hidden with its children; any other
                // missing row is deleted. The walk stops there because the row may be gone.
                if (row->IsCategory())
                    row->Hide(true, wxPG_RECURSE);
                else
                    DeleteProperty(row);
                break;
            }
            same->CheckGridValue(row);
        }
    }
    RestoreScrollPosition();
    Show();
}

void qbPropertyGrid::UpdateValues()
{
    qbObjectWithProperties* reference = m_Objects.empty() ? nullptr : m_Objects.front();
    for (auto it = GetIterator(wxPG_ITERATE_DEFAULT); !it.AtEnd(); ++it)
    {
        wxPGProperty* row = *it;
        const wxString name = row->GetName();
        bool differs = false;
        const qbProperty* referenceProperty = nullptr;
        int referenceFlags = 0;
        // The first object in the walk is the reference, so its property and flags are known
        // before any other object is compared with it.
        for (auto* object : m_Objects)
        {
            qbProperty* property = object->FindProperty(name);
            if (object == reference)
            {
                referenceProperty = property;
                if (property)
                    referenceFlags = property->GetFlags();
            }
            else if (!differs && referenceProperty && property)
                differs = referenceProperty->Compare(property) != 0 ||
                          property->GetFlags() != referenceFlags;

            if (differs)
            {
                // While the objects differ the row shows "<..>", whichever of them changed:
                // writing the changed object's value would show it as everyone's.
                if (!row->IsValueUnspecified())
                    row->SetValueToUnspecified();
                continue;
            }
            // Only a modified object whose property has been marked changed writes its value.
            if (!property || !object->IsModified() || !property->m_Changed)
                continue;
            const wxVariant value = property->GetVariant();
            if (!value.IsNull())
            {
                row->SetValue(value, nullptr, wxPG_SETVAL_REFRESH_EDITOR);
                EnableProperty(row, !property->HasFlag(qbPROP_DISABLED));
                const bool hidden = property->HasFlag(qbPROP_HIDDEN);
                if (hidden != row->HasFlag(wxPG_PROP_HIDDEN))
                    row->Hide(hidden, wxPG_RECURSE);
                RefreshProperty(row);
            }
            // Cleared even when the value is null, so the same change is not looked at again.
            property->m_Changed = false;
        }
    }
    // Clearing the modified mark stops later ticks from finding these changes again.
    for (auto* object : m_Objects)
        object->SetModified(nullptr, false);
}

void qbPropertyGrid::UpdateFromObject(qbObjectWithProperties* object)
{
    wxCHECK_RET(object, "qbPropertyGrid::UpdateFromObject: no object");
    SaveScrollPosition();
    wxPGProperty* previous = nullptr;
    // Includes categories, which must match a property by name as well.
    for (auto it = GetIterator(wxPG_ITERATE_ALL); !it.AtEnd();)
    {
        wxPGProperty* row = *it;
        if (qbProperty* property = object->FindProperty(row->GetName()))
        {
            property->CheckGridValue(row);
            previous = row;
            ++it;
            continue;
        }
        DeleteProperty(row);
        // Go on after the row before the deleted one (from the first row when there was none).
        it = GetIterator(wxPG_ITERATE_ALL, previous);
        if (previous)
            ++it;
    }
}

bool qbPropertyGrid::HasRow(const wxPGProperty* row) const
{
    for (auto it = GetIterator(wxPG_ITERATE_DEFAULT); !it.AtEnd(); ++it)
        if (*it == row)
            return true;
    return false;
}

void qbPropertyGrid::OnGridChanged(wxPropertyGridEvent& event)
{
    wxPGProperty* row = event.GetProperty();
    if (m_Objects.empty() || !row)
        return;
    // Saved so that OnObjectChanged can scroll back after the notifications redraw the grid.
    m_ViewStart = GetViewStart();
    // A group is opened only when both the grid and the first object have an undo controller.
    const bool grouped = m_UndoController && m_Objects.front()->GetUndoController();
    if (grouped)
        m_UndoController->BeginUndoGroup();
    m_LastEdited = row;

    // The walk goes over a copy, and skips objects that left the shown set meanwhile (the
    // confirmation question runs a modal loop in which anything may happen).
    const std::vector<qbObjectWithProperties*> objects(m_Objects.begin(), m_Objects.end());
    bool confirmed = false;
    // index counts the objects that took the edit and is handed to each property as
    // m_SelectionIndex; previous is the property edited just before.
    int index = 0;
    qbProperty* previous = nullptr;
    for (auto* object : objects)
    {
        if (!IsShownObject(object))
            continue;
        if (!ApplyEdit(object, row, confirmed, index, previous))
        {
            // After a cancel, the rows are refilled from the objects so they show the values the
            // objects hold.
            FillFromObjects();
            // Only the group this edit opened: an older one belongs to another action.
            if (grouped)
                m_UndoController->DropNewestUndoGroup(nullptr);
            return;
        }
    }
}

bool qbPropertyGrid::ApplyEdit(qbObjectWithProperties* object, wxPGProperty* row,
                               bool& confirmed, int& index, qbProperty*& previous)
{
    m_Busy = true;
    qbProperty* property = object->FindProperty(row->GetName());
    if (!property)
    {
        m_Busy = false;
        return true;
    }
    // The question is asked at most once per edit, at the first property that asks for it.
    if (!confirmed && property->HasFlag(qbPROP_CONFIRM_CHANGE))
    {
        wxMessageDialog question(this, property->GetConfirmationText(row), _("Warning"),
                                 wxOK | wxCANCEL | wxICON_EXCLAMATION);
        if (question.ShowModal() != wxID_OK)
        {
            m_Busy = false;
            return false;
        }
        confirmed = true;
    }
    if (qbUndoController* undo = object->GetUndoController())
        undo->AddUndoRecord(property, property->CreateUndoValue());
    property->m_SelectionIndex = index;
    // Given as the value the rows are refreshed with: from the value's text the unsigned row
    // would read 2^31 and above as 64-bit numbers, and the enumeration row seek a label.
    if (property->OnGridPropertyChanged(row, previous))
        row->SetValue(property->GetVariant());
    object->PostNotify(qbEVT_PROPERTY_CHANGED, this, property->m_Id, wxString());
    if (property->HasFlag(qbPROP_NOTIFY_OWNER))
        object->OnPropertyChanged(property->GetName());
    ++index;
    previous = property;
    m_Busy = false;
    return true;
}

void qbPropertyGrid::OnObjectChanged(wxCommandEvent& event)
{
    Scroll(m_ViewStart);
    // After a rebuild the row may be gone; HasRow checks this by comparing pointers before the row
    // is selected.
    if (m_LastEdited && HasRow(m_LastEdited))
        SelectProperty(const_cast<wxPGProperty*>(m_LastEdited), false);
    // Only an event whose client data is not this grid and whose text is empty asks for a rebuild.
    if (event.GetClientData() != this && event.GetString().empty())
        m_Dirty = true;
}

void qbPropertyGrid::OnObjectDeleted(wxCommandEvent& event)
{
    // The dying object is only an identity here: its own parts are already gone.
    RemoveShown(event.GetEventObject());
}

template <class Action>
void qbPropertyGrid::ForEachPropertyOfRow(wxPropertyGridEvent& event, Action action)
{
    wxPGProperty* row = event.GetProperty();
    if (m_Objects.empty() || !row)
        return;
    // Rows are matched to properties by name, so one event reaches the same-named property in
    // every shown object.
    const wxString name = row->GetName();
    for (auto* object : m_Objects)
        if (qbProperty* property = object->FindProperty(name))
            action(property, name);
}

void qbPropertyGrid::OnGridRightClick(wxPropertyGridEvent& event)
{
    ForEachPropertyOfRow(event, [this](qbProperty* property, const wxString& name) {
        property->OnGridRightClick(this, name);
    });
}

void qbPropertyGrid::OnGridItemExpanded(wxPropertyGridEvent& event)
{
    ForEachPropertyOfRow(event, [](qbProperty* property, const wxString& name) {
        property->SetExpanded(true, name);
    });
}

void qbPropertyGrid::OnGridItemCollapsed(wxPropertyGridEvent& event)
{
    ForEachPropertyOfRow(event, [](qbProperty* property, const wxString& name) {
        property->SetExpanded(false, name);
    });
}
