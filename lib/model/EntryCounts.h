// How many entries of each object a pool's list holds, and a node that holds one of them, for
// objects with at least one. Owned by its qbPool; looks at the addresses only, never at the
// objects or nodes.
//
// Open addressing with linear probing over parallel arrays (20 bytes a slot, at most seven
// eighths of the slots used): a large log's pool counts every one of its entries here. Against
// a std::unordered_map, a log of 100,000 rows opened 13% slower and 100,000 keyed inserts took
// 41% longer (bench_NotesLogBench, bench_SortedPoolBench). Rests on the pool's list telling its
// every change (qbObjectWithPropertiesPool::Watcher); PoolEntryCountTest checks the counts
// against the list after every pool operation, EntryCountsTest the table against a plain map.
#pragma once

#include "ObjectWithPropertiesPool.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class qbEntryCounts
{
public:
    using Node = qbObjectWithPropertiesPool::Node;

    // One more entry of the object, held by the node.
    void Add(const qbObjectWithProperties* object, Node* node);
    // The entry held by the node is gone; nothing when the object has none.
    void Remove(const qbObjectWithProperties* object, const Node* node);
    size_t Count(const qbObjectWithProperties* object) const;
    // A node that holds an entry of the object, or null.
    Node* NodeOf(const qbObjectWithProperties* object) const;
    // The list's data moved between its nodes: no node is known any more.
    void ForgetNodes();

private:
    size_t Home(const qbObjectWithProperties* object) const;
    // The slot that holds the object, or the free slot where it would go.
    size_t Find(const qbObjectWithProperties* object) const;
    // Frees the slot and moves later entries of its run back, so that no probe stops short.
    void Free(size_t slot);
    void Grow();
    void Allocate(size_t slots);

    // A count of 0 marks a free slot (the object and node there mean nothing).
    std::unique_ptr<const qbObjectWithProperties*[]> m_Objects;
    std::unique_ptr<Node*[]> m_Nodes;
    std::unique_ptr<std::uint32_t[]> m_Counts;
    size_t m_Slots = 0;
    // 64 minus the number of bits of a slot index: the top bits of the address hash pick a slot.
    unsigned m_Shift = 64;
    size_t m_Used = 0;
};
