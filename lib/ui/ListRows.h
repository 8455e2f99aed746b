// The rows of a virtual object list: which object each row shows, in row order, and where each
// object stands, so that a notification about one object finds its row without a walk of all
// rows. Window-free, so it can be tested and measured alone; the list view owns one.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

class qbObjectWithProperties;

class qbListRows
{
public:
    size_t Size() const { return m_Rows.size(); }
    bool Empty() const { return m_Rows.empty(); }
    // Null outside the rows.
    qbObjectWithProperties* At(long row) const;
    const std::vector<qbObjectWithProperties*>& Objects() const { return m_Rows; }

    void Append(qbObjectWithProperties* object);
    void Erase(long row);
    void Clear();

    // The first row that shows the object, or -1.
    long Find(const qbObjectWithProperties* object) const;
    // Every row that shows the object, in row order (as a rule one).
    std::vector<long> FindAll(const qbObjectWithProperties* object) const;
    size_t CountOf(const qbObjectWithProperties* object) const;

    // Orders the rows by the property with that label, with its kind's Compare (a negative
    // result puts the first row first). Rows whose object lacks the property keep their order
    // and go last, so the order stays well defined whichever rows miss it.
    void SortByLabel(const wxString& label, bool ascending);

private:
    struct Place
    {
        size_t first;
        size_t count;
    };

    void Reindex() const;

    std::vector<qbObjectWithProperties*> m_Rows;
    // An erase in the middle shifts the rows after it; their first rows are then found again
    // at the next look-up, once for any number of erases in between.
    mutable std::unordered_map<const qbObjectWithProperties*, Place> m_Index;
    mutable bool m_Stale = false;
};
