// The rows of a virtual object list: which object each row shows, in row order, and where each
// object stands, so that a notification about one object finds its row without a walk of all
// rows. Window-free, so it can be tested and measured alone; the list view owns one.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class qbObjectWithProperties;
class qbProperty;
class wxObject;

class qbListRows
{
public:
    size_t Size() const { return m_Rows.size(); }
    bool Empty() const { return m_Rows.empty(); }
    // Null outside the rows.
    qbObjectWithProperties* At(long row) const;
    const std::vector<qbObjectWithProperties*>& Objects() const { return m_Rows; }

    // Makes room for that many rows of as many objects, so that appending them allocates nothing.
    void Reserve(size_t rows);
    void Append(qbObjectWithProperties* object);
    void Erase(long row);
    void Clear();

    // Objects are found by their address as a wxObject, the part of them that is left while
    // they are being destroyed: so their rows are found then too, without asking them anything.
    // The first row that shows the object, or -1.
    long Find(const wxObject* object) const;
    // Every row that shows the object, in row order (as a rule one).
    std::vector<long> FindAll(const wxObject* object) const;
    size_t CountOf(const wxObject* object) const;

    // What a row sorts by: its object's property with the sort label, and the whole number
    // that property holds when Compare orders it by one (qbStringProperty::GetWholeNumber), so
    // that comparing two such rows reads nothing elsewhere in memory.
    struct SortKey
    {
        const qbProperty* property = nullptr;
        double number = 0;
        bool isNumber = false;
    };
    static SortKey KeyOf(const qbObjectWithProperties* object, const wxString& label);

    // Orders the rows by the property with that label, with its kind's Compare (a negative
    // result puts the first row first). Rows whose object lacks the property keep their order
    // and go last, so the order stays well defined whichever rows miss it.
    void SortByLabel(const wxString& label, bool ascending);
    // The same with the keys taken in advance: one per row, in row order, as KeyOf gives them
    // for the label now.
    void SortByKeys(const std::vector<SortKey>& keys, bool ascending);

private:
    // Where an object stands: its first row and its number of rows. The places form an open
    // addressed table (one allocation for all objects, rather than a node each); a place with
    // no rows is vacant.
    struct Place
    {
        const wxObject* object;
        uint32_t first;
        uint32_t count;
    };

    size_t Home(const wxObject* object) const;
    Place* Locate(const wxObject* object) const;
    void Vacate(Place& place);
    void Resize(size_t capacity);
    void Reindex() const;

    std::vector<qbObjectWithProperties*> m_Rows;
    // A power of two in size, at most half full.
    mutable std::vector<Place> m_Places;
    size_t m_Objects = 0;
    // An erase shifts the rows after it, and a sort moves them all: a first row at or after this
    // one may be out of date, and is found again at the look-up that needs it, once for any
    // number of changes in between. Rows removed from the last to the first (a selection) leave
    // the first rows before them as they were, and need no such look-up.
    mutable size_t m_StaleFrom = NoneStale;
    static constexpr size_t NoneStale = static_cast<size_t>(-1);
};
