/*
 * Keeps two stacks of groups, undo and redo, each a wxList with its newest group at the head, and
 * moves one group at a time between them. A caller opens a group with BeginUndoGroup or
 * BeginRedoGroup, then adds records, each pairing a property with a value that only that property
 * creates and frees. Replay restores the saved values of the newest group and saves the current
 * ones as a new group on the other list. m_RecordCounts counts each property's records so
 * RemoveProperty and RemoveObject can skip the walk, and every live controller is listed so
 * ForgetProperty reaches all of them.
 */
#include "UndoController.h"

#include "ObjectWithProperties.h"
#include "Property.h"

#include <wx/listimpl.cpp>

#include <algorithm>

WX_DEFINE_LIST(qbUndoProperyList);
WX_DEFINE_LIST(qbUndoList);

namespace
{
// The controllers that exist, for the properties that die. Never destroyed: properties in
// statics may go after it would.
std::vector<qbUndoController*>& Controllers()
{
    static auto* controllers = new std::vector<qbUndoController*>;
    return *controllers;
}
} // namespace

qbUndoController::qbUndoController() : m_UndoList(new qbUndoList), m_RedoList(new qbUndoList)
{
    Controllers().push_back(this);
}

qbUndoController::~qbUndoController()
{
    // Clear must run before the lists are deleted, because it frees each saved value through its
    // property's DeleteUndoValue and settles the count entries.
    Clear();
    delete m_UndoList;
    delete m_RedoList;
    auto& controllers = Controllers();
    controllers.erase(std::find(controllers.begin(), controllers.end(), this));
}

void qbUndoController::ForgetProperty(qbProperty* property)
{
    for (qbUndoController* controller : Controllers())
        controller->RemoveProperty(property);
}

void qbUndoController::Clear()
{
    while (!m_UndoList->IsEmpty())
        DropOldestGroup(m_UndoList);
    while (!m_RedoList->IsEmpty())
        DropOldestGroup(m_RedoList);
}

void qbUndoController::FreeGroup(qbUndoList* list, qbUndoList::compatibility_iterator node)
{
    qbUndoProperyList* group = node->GetData();
    for (qbUndoRecord* record : *group)
        FreeRecord(record);
    list->Erase(node);
    delete group;
}

void qbUndoController::FreeRecord(qbUndoRecord* record)
{
    record->m_Property->DeleteUndoValue(record->m_Value);
    const auto count = m_RecordCounts.find(record->m_Property);
    // AddRecord counted every record, so the entry exists. At zero it is erased, which keeps
    // RemoveProperty's count test and RemoveObject's emptiness test exact.
    if (--count->second == 0)
        m_RecordCounts.erase(count);
    delete record;
}

void qbUndoController::BeginGroup(qbUndoList* list)
{
    // Insert with no position puts the group at the head, where AddRecord appends and Replay
    // reads. Past MaxGroups the oldest groups go: with 30 groups already held, a 31st frees the
    // last group and its records.
    list->Insert(new qbUndoProperyList);
    while (list->GetCount() > MaxGroups)
        FreeGroup(list, list->GetLast());
}

void qbUndoController::BeginUndoGroup()
{
    BeginGroup(m_UndoList);
}

void qbUndoController::BeginRedoGroup()
{
    BeginGroup(m_RedoList);
}

void qbUndoController::AddRecord(qbUndoList* list, qbProperty* property, void* value)
{
    if (!value)
        return;
    wxCHECK_RET(property, "qbUndoController::AddUndoRecord: no property");
    if (list->IsEmpty() || property->HasFlag(qbPROP_NO_UNDO))
    {
        property->DeleteUndoValue(value); // never recorded, so never lost either
        return;
    }
    auto* record = new qbUndoRecord;
    record->m_Property = property;
    record->m_Value = value;
    list->GetFirst()->GetData()->Append(record);
    ++m_RecordCounts[property];
}

void qbUndoController::AddUndoRecord(qbProperty* property, void* value)
{
    AddRecord(m_UndoList, property, value);
}

void qbUndoController::AddRedoRecord(qbProperty* property, void* value)
{
    AddRecord(m_RedoList, property, value);
}

void qbUndoController::Replay(qbUndoList* from, qbUndoList* to)
{
    if (from->IsEmpty())
        return;
    // The group leaves its list first and each record leaves the group before its owner is
    // notified: a handler may then undo again, drop groups or destroy objects (whose records
    // RemoveObject still finds in the group) without pulling the walk from under this loop.
    qbUndoProperyList* group = from->GetFirst()->GetData();
    from->Erase(from->GetFirst());
    m_Replaying.push_back(group);
    BeginGroup(to);
    while (!group->IsEmpty())
    {
        qbUndoRecord* record = group->GetFirst()->GetData();
        group->Erase(group->GetFirst());
        qbProperty* property = record->m_Property;
        // The current value is saved before the old one is restored, so the new group holds
        // exactly what this step replaces. The new record is counted before the old one is freed,
        // so the property's count never reaches zero in between.
        AddRecord(to, property, property->CreateUndoValue());
        property->RestoreUndoValue(record->m_Value);
        FreeRecord(record);
        if (qbObjectWithProperties* owner = property->GetOwner())
            owner->Notify(qbEVT_PROPERTY_CHANGED, nullptr, property->m_Id, wxString());
    }
    // The group is empty now: each of its records was freed above, or by RemoveRecords while a
    // handler ran.
    m_Replaying.pop_back();
    delete group;
}

void qbUndoController::Undo()
{
    Replay(m_UndoList, m_RedoList);
}

void qbUndoController::Redo()
{
    Replay(m_RedoList, m_UndoList);
}

void qbUndoController::DropOldestGroup(qbUndoList* list)
{
    if (!list)
        list = m_UndoList;
    if (!list->IsEmpty())
        FreeGroup(list, list->GetLast());
}

void qbUndoController::DropNewestUndoGroup(qbUndoList* list)
{
    if (!list)
        list = m_UndoList;
    if (!list->IsEmpty())
        FreeGroup(list, list->GetFirst());
}

template <class Matches> void qbUndoController::RemoveRecords(Matches matches)
{
    // The groups of both lists and those being replayed are gathered into one vector, so a record
    // whose owner a handler destroys during Replay is found too. Groups emptied here stay in their
    // lists.
    std::vector<qbUndoProperyList*> groups(m_UndoList->begin(), m_UndoList->end());
    groups.insert(groups.end(), m_RedoList->begin(), m_RedoList->end());
    groups.insert(groups.end(), m_Replaying.begin(), m_Replaying.end());
    for (qbUndoProperyList* group : groups)
    {
        for (auto node = group->GetFirst(); node;)
        {
            auto next = node->GetNext();
            qbUndoRecord* record = node->GetData();
            if (matches(record->m_Property))
            {
                group->Erase(node);
                FreeRecord(record);
            }
            node = next;
        }
    }
}

void qbUndoController::RemoveObject(qbObjectWithProperties* object)
{
    // With no records at all, no property of the object can have any.
    if (m_RecordCounts.empty())
        return;
    RemoveRecords([object](const qbProperty* property) { return property->GetOwner() == object; });
}

void qbUndoController::RemoveProperty(qbProperty* property)
{
    if (!m_RecordCounts.count(property))
        return;
    RemoveRecords([property](const qbProperty* recorded) { return recorded == property; });
}
