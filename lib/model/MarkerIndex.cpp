#include "MarkerIndex.h"

#include <cstdint>
#include <functional>
#include <string_view>

qbMarker* qbMarkerIndex::Find(const qbMarkerList* list, const wxString& value) const
{
    if (m_Entries.empty())
        return nullptr;
    return m_Entries[Slot(Hash(list, value), list, value)].marker;
}

void qbMarkerIndex::Add(const qbMarkerList* list, qbMarker* marker)
{
    if ((m_Count + 1) * 2 > m_Entries.size())
        Grow();
    const size_t hash = Hash(list, marker->m_Value);
    Entry& entry = m_Entries[Slot(hash, list, marker->m_Value)];
    if (entry.marker != nullptr)
        return;
    entry = Entry{hash, list, marker};
    ++m_Count;
}

void qbMarkerIndex::Clear()
{
    std::vector<Entry>().swap(m_Entries);
    m_Count = 0;
}

size_t qbMarkerIndex::Hash(const qbMarkerList* list, const wxString& value)
{
    const std::wstring_view text(value.wc_str(), value.length());
    return std::hash<std::wstring_view>()(text) ^
           (reinterpret_cast<std::uintptr_t>(list) * UINT64_C(0x9E3779B97F4A7C15));
}

size_t qbMarkerIndex::Slot(size_t hash, const qbMarkerList* list, const wxString& value) const
{
    const size_t mask = m_Entries.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask)
    {
        const Entry& entry = m_Entries[i];
        if (entry.marker == nullptr ||
            (entry.hash == hash && entry.list == list && entry.marker->m_Value == value))
            return i;
    }
}

void qbMarkerIndex::Grow()
{
    std::vector<Entry> old(std::max<size_t>(64, m_Entries.size() * 2));
    old.swap(m_Entries);
    const size_t mask = m_Entries.size() - 1;
    for (const Entry& entry : old)
    {
        if (entry.marker == nullptr)
            continue;
        size_t i = entry.hash & mask;
        while (m_Entries[i].marker != nullptr)
            i = (i + 1) & mask;
        m_Entries[i] = entry;
    }
}
