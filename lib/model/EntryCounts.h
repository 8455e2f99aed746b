// How many entries of each object a pool's list holds, for objects with at least one. Owned by
// its qbPool; looks at the addresses only, never at the objects.
//
// Open addressing with linear probing over parallel arrays (12 bytes a slot, at most seven
// eighths of the slots used): a large log's pool counts every one of its entries here. Against
// a std::unordered_map, a log of 100,000 rows opened 13% slower and 100,000 keyed inserts took
// 41% longer (bench_NotesLogBench, bench_SortedPoolBench). Rests on the pool's list changing
// only through the pool (it hands the list out const), each change told here; PoolEntryCountTest
// checks the counts against the list after every pool operation, EntryCountsTest the table
// against a plain map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class qbObjectWithProperties;

class qbEntryCounts
{
public:
    // One more entry of the object.
    void Add(const qbObjectWithProperties* object);
    // One entry fewer; nothing when the object has none.
    void Remove(const qbObjectWithProperties* object);
    // No entry any more.
    void Erase(const qbObjectWithProperties* object);
    size_t Count(const qbObjectWithProperties* object) const;
    // Advances with every Add, Remove and Erase, as every change of the pool's list makes one,
    // so that an index kept beside the list can tell whether it still stands as last seen.
    std::uint64_t GetChanges() const { return m_Changes; }

private:
    size_t Home(const qbObjectWithProperties* object) const;
    // The slot that holds the object, or the free slot where it would go.
    size_t Find(const qbObjectWithProperties* object) const;
    // Frees the slot and moves later entries of its run back, so that no probe stops short.
    void Free(size_t slot);
    void Grow();
    void Allocate(size_t slots);

    // A count of 0 marks a free slot (the object there means nothing).
    std::unique_ptr<const qbObjectWithProperties*[]> m_Objects;
    std::unique_ptr<std::uint32_t[]> m_Counts;
    size_t m_Slots = 0;
    // 64 minus the number of bits of a slot index: the top bits of the address hash pick a slot.
    unsigned m_Shift = 64;
    size_t m_Used = 0;
    std::uint64_t m_Changes = 0;
};
