// A container of objects with properties that filters them and tells its observers about every
// change through qbEVT_POOL. Its owner decides when the objects die: the pool deletes them only
// when Remove or Clear is asked to.
#pragma once

#include "EntryCounts.h"
#include "ObjectFilter.h"
#include "ObjectWithProperties.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <wx/event.h>

// Carries the change code as its integer, the object concerned (or null) as client data.
wxDECLARE_EVENT(qbEVT_POOL, wxCommandEvent);

enum
{
    qbPOOL_SORTED_INSERT = -1, // ordered insert of a sorted pool; no object
    qbPOOL_OBJECT_ADDED = 6002,
    qbPOOL_OBJECT_REMOVED = 6003,
    qbPOOL_OBJECT_CHANGED = 6004,
    qbPOOL_CLEARED = 6005,
    qbPOOL_BEGIN_UPDATE = 6006,
    qbPOOL_END_UPDATE = 6007
};

class qbPool : public qbObjectWithReference, private qbObjectWithPropertiesPool::Watcher
{
public:
    explicit qbPool(int maxCount);
    // Leaves the objects alive and announces only the pool's own destruction.
    ~qbPool() override;

    // Refused (false, nothing sent) at the maximum count. Without allowDuplicate an object that
    // is already in the pool moves to the end (InsertFront: to the head).
    bool Add(qbObjectWithProperties* object, bool sendEvent, bool allowDuplicate);
    bool InsertFront(qbObjectWithProperties* object, bool sendEvent, bool allowDuplicate);
    // With deleteObject the object is deleted once, after the notification of its last entry
    // and only when no entry of it is left in the pool.
    void Remove(qbObjectWithProperties* object, bool sendEvent, bool firstOnly, bool deleteObject);
    void RemoveFirst();
    bool RemoveLast();
    virtual void Clear(bool sendEvent, bool deleteObjects, bool deselect);
    void NotifyChanged(qbObjectWithProperties* object);
    // Only frame a bulk change for the receivers; the caller pairs them.
    void BeginUpdate();
    void EndUpdate();

    // The pool's own list, for walking. A node's SetData changes the pool, as any edit of
    // m_Objects by a subclass does: the pool watches its list.
    const qbObjectWithPropertiesPool* GetList() const { return &m_Objects; }
    bool Contains(const qbObjectWithProperties* object) const;
    // How many entries of the object the list holds.
    size_t GetEntryCount(const qbObjectWithProperties* object) const;

    // The filter's own result list, replaced by the next filtering.
    qbObjectWithPropertiesPool* Filter(const wxString& expression);
    void FilterInto(qbObjectWithPropertiesPool* list, const wxString& expression);
    qbObjectWithProperties* GetFilteredAt(int index, const wxString& expression);
    qbObjectWithPropertiesPool* GetSelected(const wxString& expression);
    void GetSelectedInto(qbObjectWithPropertiesPool* list, const wxString& expression);
    qbObjectWithProperties* GetFirstSelected(const wxString& expression);
    // One condition, not split at ",".
    bool Matches(qbObjectWithProperties* object, const wxString& condition);
    qbObjectWithPropertiesPool* FindByTypeName(qbObjectWithPropertiesPool* list, const wxString& typeName);

    void SelectAll(bool sendEvent);
    void DeselectAll(bool sendEvent);
    void AddReferenceToAll(wxEvtHandler* handler);
    void RemoveReferenceFromAll(wxEvtHandler* handler);

protected:
    void NotifyPool(int code, qbObjectWithProperties* object);
    // Advances with every change of the list, whoever makes it, so that an index kept beside it
    // can tell whether the list still stands as it last saw it.
    std::uint64_t GetListChanges() const { return m_ListChanges; }

    std::unique_ptr<qbObjectFilter> m_Filter;
    int m_MaxCount;
    qbObjectWithPropertiesPool m_Objects;

private:
    using Node = qbObjectWithPropertiesPool::Node;

    bool Put(qbObjectWithProperties* object, bool sendEvent, bool allowDuplicate, bool atFront);
    void RemoveAllEntries(qbObjectWithProperties* object);
    // The node of the object's first entry, or null.
    Node* FirstNodeOf(const qbObjectWithProperties* object) const;
    // Drops the object's first entry; false when it has none.
    bool RemoveEntry(qbObjectWithProperties* object);
    void SetAllSelected(bool select, bool sendEvent);

    void OnNodeAdded(Node* node) override;
    void OnNodeRemoved(Node* node) override;
    void OnDataChanged(Node* node, qbObjectWithProperties* previous) override;
    void OnReordered() override;

    // Object -> number of its entries in m_Objects and a node of one; objects without entries
    // are absent. It lets Add of a new object and Contains skip the walk along the list, and
    // Remove find an object's only entry at once.
    qbEntryCounts m_EntryCount;
    std::uint64_t m_ListChanges = 0;
};
