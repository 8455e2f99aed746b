/*
 * Implements the marker index as an open-addressing table keyed by list pointer and marker value.
 * Add grows the table before inserting. Slot probes forward from the hash until it meets the key
 * or an empty slot, and Find reads that slot's marker, which is null for an empty slot. Clear
 * releases both vectors, so the next Add starts again at 64 slots.
 */
#include "MarkerIndex.h"

#include <algorithm>
#include <functional>
#include <string_view>

qbMarker* qbMarkerIndex::Find(const qbMarkerList* list, const wxString& value) const
{
    // Slot needs at least one slot, since with none the mask would wrap around.
    if (m_Hashes.empty())
        return nullptr;
    return m_Entries[Slot(Hash(list, value), list, value)].marker;
}

void qbMarkerIndex::Add(const qbMarkerList* list, qbMarker* marker)
{
    // Checked before inserting. An empty table grows to 64 slots. With 64 slots the 57th entry
    // triggers growth, because 57 × 8 = 456 exceeds 64 × 7 = 448.
    if ((m_Count + 1) * 8 > m_Hashes.size() * 7)
        Grow();
    const std::uint32_t hash = Hash(list, marker->m_Value);
    const size_t slot = Slot(hash, list, marker->m_Value);
    if (m_Hashes[slot] != 0)
        return;
    m_Hashes[slot] = hash;
    m_Entries[slot] = Entry{list, marker};
    ++m_Count;
}

void qbMarkerIndex::Clear()
{
    std::vector<std::uint32_t>().swap(m_Hashes);
    std::vector<Entry>().swap(m_Entries);
    m_Count = 0;
}

std::uint32_t qbMarkerIndex::Hash(const qbMarkerList* list, const wxString& value)
{
    const std::wstring_view text(value.wc_str(), value.length());
    const std::uint64_t hash = std::hash<std::wstring_view>()(text) ^
                               (reinterpret_cast<std::uintptr_t>(list) * UINT64_C(0x9E3779B97F4A7C15));
    const auto folded = static_cast<std::uint32_t>(hash ^ (hash >> 32));
    // 0 marks an empty slot, so a hash that folds to 0 becomes 1.
    return folded != 0 ? folded : 1;
}

size_t qbMarkerIndex::Slot(std::uint32_t hash, const qbMarkerList* list, const wxString& value) const
{
    // The size is always 64 times a power of two, so the mask selects a slot.
    const size_t mask = m_Hashes.size() - 1;
    // The load stays at or below seven eighths, so an empty slot always ends the probe.
    for (size_t i = hash & mask;; i = (i + 1) & mask)
    {
        if (m_Hashes[i] == 0)
            return i;
        const Entry& entry = m_Entries[i];
        if (m_Hashes[i] == hash && entry.list == list && entry.marker->m_Value == value)
            return i;
    }
}

void qbMarkerIndex::Grow()
{
    const size_t size = std::max<size_t>(64, m_Hashes.size() * 2);
    std::vector<std::uint32_t> hashes(size);
    std::vector<Entry> entries(size);
    // After the swap, the old table lives in the local vectors and the members hold the new, empty
    // table.
    hashes.swap(m_Hashes);
    entries.swap(m_Entries);
    const size_t mask = size - 1;
    for (size_t old = 0; old < hashes.size(); ++old)
    {
        if (hashes[old] == 0)
            continue;
        // Old entries are distinct keys, so each is put in the first empty slot without comparing
        // values.
        size_t i = hashes[old] & mask;
        while (m_Hashes[i] != 0)
            i = (i + 1) & mask;
        m_Hashes[i] = hashes[old];
        m_Entries[i] = entries[old];
    }
}
