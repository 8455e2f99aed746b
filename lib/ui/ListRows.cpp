#include "ListRows.h"

#include "ObjectWithProperties.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr size_t NoRow = std::numeric_limits<size_t>::max();
}

qbObjectWithProperties* qbListRows::At(long row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_Rows.size())
        return nullptr;
    return m_Rows[row];
}

void qbListRows::Append(qbObjectWithProperties* object)
{
    auto [place, added] = m_Index.try_emplace(object, Place{m_Rows.size(), 0});
    ++place->second.count;
    m_Rows.push_back(object);
}

void qbListRows::Erase(long row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_Rows.size())
        return;
    auto place = m_Index.find(m_Rows[row]);
    const bool wasFirst = m_Stale || place->second.first == static_cast<size_t>(row);
    if (--place->second.count == 0)
        m_Index.erase(place);
    else if (wasFirst)
        m_Stale = true;
    m_Rows.erase(m_Rows.begin() + row);
    if (static_cast<size_t>(row) < m_Rows.size())
        m_Stale = true;
}

void qbListRows::Clear()
{
    m_Rows.clear();
    m_Index.clear();
    m_Stale = false;
}

long qbListRows::Find(const qbObjectWithProperties* object) const
{
    auto place = m_Index.find(object);
    if (place == m_Index.end())
        return -1;
    if (m_Stale)
    {
        Reindex();
        place = m_Index.find(object);
    }
    return static_cast<long>(place->second.first);
}

std::vector<long> qbListRows::FindAll(const qbObjectWithProperties* object) const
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

size_t qbListRows::CountOf(const qbObjectWithProperties* object) const
{
    const auto place = m_Index.find(object);
    return place == m_Index.end() ? 0 : place->second.count;
}

void qbListRows::SortByLabel(const wxString& label, bool ascending)
{
    struct Keyed
    {
        const qbProperty* key;
        qbObjectWithProperties* object;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(m_Rows.size());
    for (auto* object : m_Rows)
        keyed.push_back({object ? object->FindPropertyByLabel(label) : nullptr, object});

    const auto before = [ascending](const Keyed& a, const Keyed& b) {
        if (!a.key || !b.key)
            return a.key && !b.key;
        const int order = a.key->Compare(b.key);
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

    for (size_t row = 0; row < keyed.size(); ++row)
        m_Rows[row] = keyed[row].object;
    Reindex();
}

void qbListRows::Reindex() const
{
    for (auto& entry : m_Index)
        entry.second.first = NoRow;
    for (size_t row = 0; row < m_Rows.size(); ++row)
    {
        Place& place = m_Index.find(m_Rows[row])->second;
        if (place.first == NoRow)
            place.first = row;
    }
    m_Stale = false;
}
