#include "UndoController.h"

#include "ObjectWithProperties.h"
#include "Property.h"

#include <wx/listimpl.cpp>

#include <memory>

WX_DEFINE_LIST(qbUndoProperyList);
WX_DEFINE_LIST(qbUndoList);

qbUndoController::qbUndoController() : m_UndoList(new qbUndoList), m_RedoList(new qbUndoList)
{
}

qbUndoController::~qbUndoController()
{
    Clear();
    delete m_UndoList;
    delete m_RedoList;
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
        record->m_Property->DeleteUndoValue(record->m_Value);
    group->DeleteContents(true);
    list->Erase(node);
    delete group;
}

void qbUndoController::BeginGroup(qbUndoList* list)
{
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
    // A record is removed when its property or object dies only through the owner's pointer to
    // this controller; without it the record would outlive the property.
    const qbObjectWithProperties* owner = property->GetOwner();
    if (list->IsEmpty() || property->HasFlag(qbPROP_NO_UNDO) || !owner || owner->GetUndoController() != this)
    {
        property->DeleteUndoValue(value); // never recorded, so never lost either
        return;
    }
    auto* record = new qbUndoRecord;
    record->m_Property = property;
    record->m_Value = value;
    list->GetFirst()->GetData()->Append(record);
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
        std::unique_ptr<qbUndoRecord> record(group->GetFirst()->GetData());
        group->Erase(group->GetFirst());
        qbProperty* property = record->m_Property;
        AddRecord(to, property, property->CreateUndoValue());
        property->RestoreUndoValue(record->m_Value);
        property->DeleteUndoValue(record->m_Value);
        if (qbObjectWithProperties* owner = property->GetOwner())
            owner->Notify(qbEVT_PROPERTY_CHANGED, nullptr, property->m_Id, wxString());
    }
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
                record->m_Property->DeleteUndoValue(record->m_Value);
                group->Erase(node);
                delete record;
            }
            node = next;
        }
    }
}

void qbUndoController::RemoveObject(qbObjectWithProperties* object)
{
    RemoveRecords([object](const qbProperty* property) { return property->GetOwner() == object; });
}

void qbUndoController::RemoveProperty(qbProperty* property)
{
    RemoveRecords([property](const qbProperty* recorded) { return recorded == property; });
}
