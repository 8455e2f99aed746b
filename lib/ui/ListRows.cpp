#include "ListRows.h"

#include "ObjectWithProperties.h"
#include "StringProperty.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <wx/debug.h>

namespace
{
constexpr uint32_t NoRow = std::numeric_limits<uint32_t>::max();
constexpr size_t MinPlaces = 16;
} // namespace

qbObjectWithProperties* qbListRows::At(long row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_Rows.size())
        return nullptr;
    return m_Rows[row];
}

void qbListRows::Reserve(size_t rows)
{
    // Grown by at least half each time, so that reserving row by row stays linear.
    if (rows > m_Rows.capacity())
        m_Rows.reserve(std::max(rows, m_Rows.capacity() + m_Rows.capacity() / 2));
    if (rows * 2 > m_Places.size())
    {
        size_t capacity = MinPlaces;
        while (capacity < rows * 2)
            capacity *= 2;
        Resize(capacity);
    }
}

void qbListRows::Append(qbObjectWithProperties* object)
{
    if ((m_Objects + 1) * 2 > m_Places.size())
        Resize(std::max(MinPlaces, m_Places.size() * 2));
    const size_t mask = m_Places.size() - 1;
    size_t at = Home(object);
    while (m_Places[at].count != 0 && m_Places[at].object != object)
        at = (at + 1) & mask;
    Place& place = m_Places[at];
    if (place.count == 0)
    {
        place = {object, static_cast<uint32_t>(m_Rows.size()), 0};
        ++m_Objects;
    }
    ++place.count;
    m_Rows.push_back(object);
}

void qbListRows::Erase(long row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_Rows.size())
        return;
    Place* place = Locate(m_Rows[row]);
    const bool rowsLeft = --place->count != 0;
    if (!rowsLeft)
        Vacate(*place);
    m_Rows.erase(m_Rows.begin() + row);
    // The erased object's first row, if it has rows left, and every first row after it move.
    if (rowsLeft || static_cast<size_t>(row) < m_Rows.size())
        m_StaleFrom = std::min(m_StaleFrom, static_cast<size_t>(row));
}

void qbListRows::Clear()
{
    m_Rows.clear();
    if (m_Objects > 0)
        std::fill(m_Places.begin(), m_Places.end(), Place{});
    m_Objects = 0;
    m_StaleFrom = NoneStale;
}

long qbListRows::Find(const wxObject* object) const
{
    const Place* place = Locate(object);
    if (!place)
        return -1;
    if (place->first >= m_StaleFrom)
        Reindex();
    return static_cast<long>(place->first);
}

std::vector<long> qbListRows::FindAll(const wxObject* object) const
{
    std::vector<long> rows;
    const long first = Find(object);
    if (first < 0)
        return rows;
    rows.push_back(first);
    for (size_t row = first + 1, left = CountOf(object) - 1; left > 0; ++row)
        if (m_Rows[row] == object)
        {
            rows.push_back(static_cast<long>(row));
            --left;
        }
    return rows;
}

size_t qbListRows::CountOf(const wxObject* object) const
{
    const Place* place = Locate(object);
    return place ? place->count : 0;
}

qbListRows::SortKey qbListRows::KeyOf(const qbObjectWithProperties* object, const wxString& label)
{
    SortKey key;
    key.property = object ? object->FindPropertyByLabel(label) : nullptr;
    key.isNumber = key.property && qbStringProperty::GetWholeNumber(*key.property, key.number);
    return key;
}

void qbListRows::SortByLabel(const wxString& label, bool ascending)
{
    std::vector<SortKey> keys;
    keys.reserve(m_Rows.size());
    for (const auto* object : m_Rows)
        keys.push_back(KeyOf(object, label));
    SortByKeys(keys, ascending);
}

void qbListRows::SortByKeys(const std::vector<SortKey>& keys, bool ascending)
{
    wxCHECK_RET(keys.size() == m_Rows.size(), "qbListRows::SortByKeys: not one key per row");
    struct Keyed
    {
        SortKey key;
        qbObjectWithProperties* object;
    };
    std::vector<Keyed> keyed(m_Rows.size());
    for (size_t row = 0; row < m_Rows.size(); ++row)
        keyed[row] = {keys[row], m_Rows[row]};

    const auto before = [ascending](const Keyed& a, const Keyed& b) {
        if (!a.key.property || !b.key.property)
            return a.key.property && !b.key.property;
        const int order = a.key.isNumber && b.key.isNumber
                              ? qbStringProperty::CompareNumbers(a.key.number, b.key.number)
                              : a.key.property->Compare(b.key.property);
        return ascending ? order < 0 : order > 0;
    };
    // A heading click reverses the last sort, and a log is read in key order with later
    // arrivals after it: such rows are put in order with one or two comparisons per row.
    const auto after = [&before](const Keyed& a, const Keyed& b) { return before(b, a); };
    if (std::is_sorted(keyed.begin(), keyed.end(), after))
    {
        // Reversed, runs of equal rows would be reversed too: turn them back.
        std::reverse(keyed.begin(), keyed.end());
        for (auto run = keyed.begin(); run != keyed.end();)
        {
            auto end = std::adjacent_find(run, keyed.end(), before);
            end = end == keyed.end() ? end : end + 1;
            std::reverse(run, end);
            run = end;
        }
    }
    else
    {
        const auto rest = std::is_sorted_until(keyed.begin(), keyed.end(), before);
        std::stable_sort(rest, keyed.end(), before);
        std::inplace_merge(keyed.begin(), rest, keyed.end(), before);
    }

    // The first rows are found again only when a row moved, and only once asked for.
    for (size_t row = 0; row < keyed.size(); ++row)
        if (m_Rows[row] != keyed[row].object)
        {
            m_Rows[row] = keyed[row].object;
            m_StaleFrom = 0;
        }
}

size_t qbListRows::Home(const wxObject* object) const
{
    // Fibonacci hashing: objects that lie next to each other in memory spread over the table.
    const uint64_t mixed = reinterpret_cast<uintptr_t>(object) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed ^ (mixed >> 32)) & (m_Places.size() - 1);
}

qbListRows::Place* qbListRows::Locate(const wxObject* object) const
{
    if (m_Objects == 0)
        return nullptr;
    const size_t mask = m_Places.size() - 1;
    for (size_t at = Home(object);; at = (at + 1) & mask)
    {
        Place& place = m_Places[at];
        if (place.count == 0)
            return nullptr;
        if (place.object == object)
            return &place;
    }
}

void qbListRows::Vacate(Place& place)
{
    // Linear probing without markers: each later place of the run that may stand in the hole
    // (its home is not between the hole and itself) moves into it, leaving a hole of its own.
    const size_t mask = m_Places.size() - 1;
    size_t hole = static_cast<size_t>(&place - m_Places.data());
    for (size_t next = (hole + 1) & mask; m_Places[next].count != 0; next = (next + 1) & mask)
    {
        const size_t home = Home(m_Places[next].object);
        if (((next - home) & mask) >= ((next - hole) & mask))
        {
            m_Places[hole] = m_Places[next];
            hole = next;
        }
    }
    m_Places[hole] = Place{};
    --m_Objects;
}

void qbListRows::Resize(size_t capacity)
{
    const std::vector<Place> old = std::exchange(m_Places, std::vector<Place>(capacity));
    const size_t mask = capacity - 1;
    for (const Place& place : old)
    {
        if (place.count == 0)
            continue;
        size_t at = Home(place.object);
        while (m_Places[at].count != 0)
            at = (at + 1) & mask;
        m_Places[at] = place;
    }
}

void qbListRows::Reindex() const
{
    for (Place& place : m_Places)
        place.first = NoRow;
    for (size_t row = 0; row < m_Rows.size(); ++row)
    {
        Place* place = Locate(m_Rows[row]);
        if (place->first == NoRow)
            place->first = static_cast<uint32_t>(row);
    }
    m_StaleFrom = NoneStale;
}
