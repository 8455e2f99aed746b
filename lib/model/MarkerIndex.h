// Finds the first marker of a marker list that has a given value, without walking lists that
// hold a marker per distinct key value. Owned by its qbSortedPool; points at the pool's markers.
//
// Rests on markers only being appended, and keeping their values, until the pool frees them all
// and clears this index first: the first marker of a value in a list never changes. The sorted
// pool's differential tests compare its marker trees with a plain walk of the lists. Against a
// std::unordered_map keyed the same way, a log of 100,000 rows opened 31% slower and 100,000
// keyed inserts took 82% longer (bench_NotesLogBench, bench_SortedPoolBench).
#pragma once

#include "Marker.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class qbMarkerIndex
{
public:
    qbMarker* Find(const qbMarkerList* list, const wxString& value) const;
    // Records the marker under its value unless its list already has a marker with that value.
    void Add(const qbMarkerList* list, qbMarker* marker);
    void Clear();

private:
    struct Entry
    {
        const qbMarkerList* list = nullptr;
        qbMarker* marker = nullptr;
    };

    // Never 0, which marks an empty slot.
    static std::uint32_t Hash(const qbMarkerList* list, const wxString& value);
    // The slot of the list's marker with the value, or the empty slot where it would go.
    size_t Slot(std::uint32_t hash, const qbMarkerList* list, const wxString& value) const;
    void Grow();

    // Open addressing with linear probing, at most seven eighths full; nothing is ever taken out.
    // The hashes lie apart from the entries, so that a probe reads an entry (and its marker's
    // value) only where the hash matches.
    std::vector<std::uint32_t> m_Hashes;
    std::vector<Entry> m_Entries;
    size_t m_Count = 0;
};
