/*
 * Keeps per-object counts in three parallel arrays whose size is a power of two. Each lookup
 * probes linearly from a slot chosen by the top bits of a multiplied address. Add grows the table
 * before it would pass seven eighths full. Remove empties a slot through Free, which moves later
 * entries back instead of leaving markers, and the table is released when its last object goes.
 * Count, NodeOf and Remove check m_Used first, so they never probe a released table.
 */
#include "EntryCounts.h"

#include <wx/debug.h>

#include <algorithm>

namespace
{
constexpr size_t kFirstSlots = 64;
}

void qbEntryCounts::Add(const qbObjectWithProperties* object, Node* node)
{
    // The check runs before it is known whether the object is new. With 64 slots, the 57th object
    // (57 * 8 = 456 > 448) doubles the table to 128, and the first Add on an empty table makes 64
    // slots.
    if ((m_Used + 1) * 8 > m_Slots * 7)
        Grow();
    const size_t slot = Find(object);
    if (m_Counts[slot] == 0)
    {
        m_Objects[slot] = object;
        m_Nodes[slot] = nullptr;
        ++m_Used;
    }
    // A node that Remove or ForgetNodes cleared is replaced by the next node added.
    if (!m_Nodes[slot])
        m_Nodes[slot] = node;
    // A list cannot hold 2^32 entries of one object in any memory this runs in.
    wxASSERT(m_Counts[slot] < UINT32_MAX);
    ++m_Counts[slot];
}

void qbEntryCounts::Remove(const qbObjectWithProperties* object, const Node* node)
{
    if (m_Used == 0)
        return;
    const size_t slot = Find(object);
    if (m_Counts[slot] == 0)
        return;
    if (--m_Counts[slot] == 0)
        Free(slot);
    else if (m_Nodes[slot] == node)
        m_Nodes[slot] = nullptr;
}

size_t qbEntryCounts::Count(const qbObjectWithProperties* object) const
{
    return m_Used == 0 ? 0 : m_Counts[Find(object)];
}

qbEntryCounts::Node* qbEntryCounts::NodeOf(const qbObjectWithProperties* object) const
{
    if (m_Used == 0)
        return nullptr;
    const size_t slot = Find(object);
    return m_Counts[slot] == 0 ? nullptr : m_Nodes[slot];
}

void qbEntryCounts::ForgetNodes()
{
    std::fill(m_Nodes.get(), m_Nodes.get() + m_Slots, nullptr);
}

size_t qbEntryCounts::Home(const qbObjectWithProperties* object) const
{
    return static_cast<size_t>((reinterpret_cast<std::uintptr_t>(object) * UINT64_C(0x9E3779B97F4A7C15)) >> m_Shift);
}

size_t qbEntryCounts::Find(const qbObjectWithProperties* object) const
{
    const size_t mask = m_Slots - 1;
    size_t slot = Home(object);
    while (m_Counts[slot] != 0 && m_Objects[slot] != object)
        slot = (slot + 1) & mask;
    return slot;
}

void qbEntryCounts::Free(size_t slot)
{
    m_Counts[slot] = 0;
    if (--m_Used == 0)
    {
        // An emptied pool gives its table back.
        Allocate(0);
        return;
    }
    const size_t mask = m_Slots - 1;
    size_t hole = slot;
    for (size_t next = (hole + 1) & mask; m_Counts[next] != 0; next = (next + 1) & mask)
    {
        // The entry may fill the hole when its home lies at or before the hole along the run.
        const size_t home = Home(m_Objects[next]);
        // Both distances are measured backwards along the run, with wraparound. With the hole at
        // 10 and next at 12, a home of 9 (3 >= 2) moves the entry into the hole, while a home of
        // 11 (1 < 2) leaves it in place.
        if (((next - home) & mask) >= ((next - hole) & mask))
        {
            m_Objects[hole] = m_Objects[next];
            m_Nodes[hole] = m_Nodes[next];
            m_Counts[hole] = m_Counts[next];
            m_Counts[next] = 0;
            hole = next;
        }
    }
}

void qbEntryCounts::Grow()
{
    auto objects = std::move(m_Objects);
    auto nodes = std::move(m_Nodes);
    auto counts = std::move(m_Counts);
    const size_t slots = m_Slots;
    Allocate(slots == 0 ? kFirstSlots : slots * 2);
    const size_t mask = m_Slots - 1;
    for (size_t old = 0; old < slots; ++old)
    {
        if (counts[old] == 0)
            continue;
        size_t slot = Home(objects[old]);
        while (m_Counts[slot] != 0)
            slot = (slot + 1) & mask;
        m_Objects[slot] = objects[old];
        m_Nodes[slot] = nodes[old];
        m_Counts[slot] = counts[old];
    }
}

void qbEntryCounts::Allocate(size_t slots)
{
    m_Slots = slots;
    // make_unique value-initialises the new arrays, so every slot starts with count 0, that is,
    // free.
    m_Objects = slots ? std::make_unique<const qbObjectWithProperties*[]>(slots) : nullptr;
    m_Nodes = slots ? std::make_unique<Node*[]>(slots) : nullptr;
    m_Counts = slots ? std::make_unique<std::uint32_t[]>(slots) : nullptr;
    // 64 slots leave a shift of 58, so Home yields indices 0 to 63.
    m_Shift = 64;
    for (size_t size = slots; size > 1; size >>= 1)
        --m_Shift;
}
