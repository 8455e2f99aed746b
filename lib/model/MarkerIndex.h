// Finds the first marker of a marker list that has a given value, without walking lists that
// hold a marker per distinct key value. Owned by its qbSortedPool; points at the pool's markers.
#pragma once

#include "Marker.h"

#include <cstddef>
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
        size_t hash = 0;
        const qbMarkerList* list = nullptr;
        qbMarker* marker = nullptr;
    };

    static size_t Hash(const qbMarkerList* list, const wxString& value);
    // The entry of the list's marker with the value, or the empty entry where it would go.
    size_t Slot(size_t hash, const qbMarkerList* list, const wxString& value) const;
    void Grow();

    // Open addressing with linear probing, at most half full; nothing is ever taken out.
    std::vector<Entry> m_Entries;
    size_t m_Count = 0;
};
