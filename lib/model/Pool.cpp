/*
 * Keeps objects with properties in m_Objects, which may hold an object more than once, and watches
 * that list so that every node added, removed, re-pointed or reordered, by the pool or a subclass,
 * updates m_EntryCount and advances m_ListChanges. Contains, GetEntryCount and FirstNodeOf read
 * those counts instead of walking the list. Changes go through Put, RemoveEntry or Clear and are
 * then announced with NotifyPool, which sends qbEVT_POOL synchronously to the registered handlers.
 * Filtering and selection queries go through m_Filter, which reads the same list.
 */
#include "Pool.h"

#include <unordered_set>
#include <wx/debug.h>

wxDEFINE_EVENT(qbEVT_POOL, wxCommandEvent);

// The filter gets the address of the pool's own list, so it always works on the current entries.
qbPool::qbPool(int maxCount) : m_Filter(std::make_unique<qbObjectFilter>(&m_Objects)), m_MaxCount(maxCount)
{
    // From here on, every edit of m_Objects reaches the On... callbacks below.
    m_Objects.SetWatcher(this);
}

// The list's nodes go before the counts do, untold; the objects stay untouched. The filter goes
// next, then the base announces the destruction.
qbPool::~qbPool()
{
    m_Objects.SetWatcher(nullptr);
}

bool qbPool::Add(qbObjectWithProperties* object, bool sendEvent, bool allowDuplicate)
{
    return Put(object, sendEvent, allowDuplicate, false);
}

bool qbPool::InsertFront(qbObjectWithProperties* object, bool sendEvent, bool allowDuplicate)
{
    return Put(object, sendEvent, allowDuplicate, true);
}

bool qbPool::Put(qbObjectWithProperties* object, bool sendEvent, bool allowDuplicate, bool atFront)
{
    // The count is checked before a duplicate is dropped, so moving an object within a full pool
    // is refused too. The widening keeps a zero or negative maximum refusing every add; with a
    // maximum of 3 and 3 entries, Put returns false.
    if (static_cast<long long>(m_Objects.GetCount()) >= m_MaxCount)
        return false;
    // Old entries go without notices, so a move sends only the one qbPOOL_OBJECT_ADDED below.
    if (!allowDuplicate)
        RemoveAllEntries(object);
    if (atFront)
        m_Objects.Insert(object);
    else
        m_Objects.Append(object);
    if (sendEvent)
        NotifyPool(qbPOOL_OBJECT_ADDED, object);
    return true;
}

void qbPool::RemoveAllEntries(qbObjectWithProperties* object)
{
    // A count lookup, so adding a new object never walks the list.
    if (!Contains(object))
        return;
    for (auto* node = m_Objects.GetFirst(); node;)
    {
        // Read before DeleteNode frees the node.
        auto* next = node->GetNext();
        if (node->GetData() == object)
            m_Objects.DeleteNode(node);
        node = next;
    }
}

qbPool::Node* qbPool::FirstNodeOf(const qbObjectWithProperties* object) const
{
    const size_t entries = GetEntryCount(object);
    if (entries == 0)
        return nullptr;
    Node* node = m_EntryCount.NodeOf(object);
    // The kept node is known to be the first only when it is the sole entry; with 2 entries the
    // walk below finds the first, and it always stops because the count says an entry exists.
    if (entries == 1 && node)
        return node;
    for (node = m_Objects.GetFirst(); node->GetData() != object;)
        node = node->GetNext();
    return node;
}

bool qbPool::RemoveEntry(qbObjectWithProperties* object)
{
    Node* node = FirstNodeOf(object);
    if (!node)
        return false;
    m_Objects.DeleteNode(node);
    return true;
}

void qbPool::Remove(qbObjectWithProperties* object, bool sendEvent, bool firstOnly, bool deleteObject)
{
    // Counted before the first notification, so receivers that add the object again cannot
    // keep the walk going.
    size_t entries = firstOnly ? 1 : GetEntryCount(object);
    bool removed = false;
    // Stops early when receivers of a notice have already removed the remaining entries.
    for (; entries > 0 && RemoveEntry(object); --entries)
    {
        removed = true;
        if (sendEvent)
            NotifyPool(qbPOOL_OBJECT_REMOVED, object);
    }
    // Deleted once, after the last notification that carries it, and never while an entry of it
    // is left in the list.
    if (removed && deleteObject && object && !Contains(object))
        delete object;
}

void qbPool::RemoveFirst()
{
    // Unlike RemoveLast, an empty pool is silently ignored; neither sends a notice.
    if (!m_Objects.IsEmpty())
        m_Objects.DeleteNode(m_Objects.GetFirst());
}

bool qbPool::RemoveLast()
{
    wxCHECK_MSG(!m_Objects.IsEmpty(), false, "qbPool::RemoveLast: the pool is empty");
    m_Objects.DeleteNode(m_Objects.GetLast());
    return true;
}

void qbPool::Clear(bool sendEvent, bool deleteObjects, bool deselect)
{
    // An object may stand in the list more than once: it is deleted with its last entry, and an
    // entry met after its deletion (only possible when a receiver added it again) is just dropped.
    std::unordered_set<qbObjectWithProperties*> deleted;
    deleted.reserve(m_Objects.GetCount());
    // Taking the head each round, rather than walking nodes, stays right while deselection
    // receivers add or remove entries.
    while (!m_Objects.IsEmpty())
    {
        qbObjectWithProperties* object = m_Objects.GetFirst()->GetData();
        const bool gone = deleted.count(object) > 0;
        if (deselect && object && !gone)
            object->SetSelected(false, sendEvent);
        // Receivers of the deselection may have changed the list; drop this object's entry.
        if (!RemoveEntry(object))
            continue;
        // An object with entries left waits for its last one: with A listed twice, the first pass
        // drops one entry and skips, the second deletes A.
        if (!deleteObjects || !object || gone || Contains(object))
            continue;
        deleted.insert(object);
        delete object;
    }
    // One qbPOOL_CLEARED for the whole clearing; no qbPOOL_OBJECT_REMOVED is sent per entry.
    if (sendEvent)
        NotifyPool(qbPOOL_CLEARED, nullptr);
}

void qbPool::NotifyChanged(qbObjectWithProperties* object)
{
    NotifyPool(qbPOOL_OBJECT_CHANGED, object);
}

void qbPool::BeginUpdate()
{
    NotifyPool(qbPOOL_BEGIN_UPDATE, nullptr);
}

void qbPool::EndUpdate()
{
    NotifyPool(qbPOOL_END_UPDATE, nullptr);
}

void qbPool::NotifyPool(int code, qbObjectWithProperties* object)
{
    Notify(qbEVT_POOL, object, code, wxEmptyString);
}

void qbPool::OnNodeAdded(Node* node)
{
    // Every watcher callback advances the change counter, whichever code edited the list.
    ++m_ListChanges;
    m_EntryCount.Add(node->GetData(), node);
}

void qbPool::OnNodeRemoved(Node* node)
{
    ++m_ListChanges;
    m_EntryCount.Remove(node->GetData(), node);
}

void qbPool::OnDataChanged(Node* node, qbObjectWithProperties* previous)
{
    ++m_ListChanges;
    // SetData moves the entry's count from the previous object to the new one.
    m_EntryCount.Remove(previous, node);
    m_EntryCount.Add(node->GetData(), node);
}

void qbPool::OnReordered()
{
    ++m_ListChanges;
    m_EntryCount.ForgetNodes();
}

bool qbPool::Contains(const qbObjectWithProperties* object) const
{
    return m_EntryCount.Count(object) > 0;
}

size_t qbPool::GetEntryCount(const qbObjectWithProperties* object) const
{
    return m_EntryCount.Count(object);
}

qbObjectWithPropertiesPool* qbPool::Filter(const wxString& expression)
{
    return m_Filter->Filter(expression);
}

void qbPool::FilterInto(qbObjectWithPropertiesPool* list, const wxString& expression)
{
    if (list)
        m_Filter->FilterInto(list, expression);
}

qbObjectWithProperties* qbPool::GetFilteredAt(int index, const wxString& expression)
{
    qbObjectWithPropertiesPool* matches = Filter(expression);
    // Null for a negative index or one past the matches.
    if (index < 0 || static_cast<size_t>(index) >= matches->GetCount())
        return nullptr;
    return matches->Item(index)->GetData();
}

qbObjectWithPropertiesPool* qbPool::GetSelected(const wxString& expression)
{
    qbObjectWithPropertiesPool* matches = Filter(expression);
    // Prunes the filter's own result list in place, dropping null and unselected entries; the next
    // filtering replaces it.
    for (auto* node = matches->GetFirst(); node;)
    {
        auto* next = node->GetNext();
        if (!node->GetData() || !node->GetData()->IsSelected())
            matches->DeleteNode(node);
        node = next;
    }
    return matches;
}

void qbPool::GetSelectedInto(qbObjectWithPropertiesPool* list, const wxString& expression)
{
    if (!list)
        return;
    // Copies the entries out because the filter's list is reused by the next query.
    for (auto* node = GetSelected(expression)->GetFirst(); node; node = node->GetNext())
        list->Append(node->GetData());
}

qbObjectWithProperties* qbPool::GetFirstSelected(const wxString& expression)
{
    qbObjectWithPropertiesPool* selected = GetSelected(expression);
    return selected->IsEmpty() ? nullptr : selected->GetFirst()->GetData();
}

bool qbPool::Matches(qbObjectWithProperties* object, const wxString& condition)
{
    m_Filter->ParseCondition(condition);
    return m_Filter->Evaluate(object);
}

qbObjectWithPropertiesPool* qbPool::FindByTypeName(qbObjectWithPropertiesPool* list, const wxString& typeName)
{
    // A null list is handed back unchanged.
    if (!list)
        return list;
    for (auto* node = m_Objects.GetFirst(); node; node = node->GetNext())
        if (node->GetData() && node->GetData()->GetTypeName() == typeName)
            list->Append(node->GetData());
    return list;
}

void qbPool::SelectAll(bool sendEvent)
{
    SetAllSelected(true, sendEvent);
}

void qbPool::DeselectAll(bool sendEvent)
{
    SetAllSelected(false, sendEvent);
}

void qbPool::SetAllSelected(bool select, bool sendEvent)
{
    for (auto* node = m_Objects.GetFirst(); node;)
    {
        auto* next = node->GetNext();
        if (node->GetData())
            node->GetData()->SetSelected(select, sendEvent);
        node = next;
    }
}

void qbPool::AddReferenceToAll(wxEvtHandler* handler)
{
    // An object listed more than once registers the handler only once, since AddReference ignores
    // repeats.
    for (auto* node = m_Objects.GetFirst(); node; node = node->GetNext())
        if (node->GetData())
            node->GetData()->AddReference(handler);
}

void qbPool::RemoveReferenceFromAll(wxEvtHandler* handler)
{
    for (auto* node = m_Objects.GetFirst(); node; node = node->GetNext())
        if (node->GetData())
            node->GetData()->RemoveReference(handler);
}
