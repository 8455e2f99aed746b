// A pool whose own Add puts each object at its place in the order of a list of key properties,
// with a tree of group markers per key. The application's entry pool is one; its owner (the
// main window) clears it with deletion before deleting it, as for any pool.
#pragma once

#include "Marker.h"
#include "MarkerIndex.h"
#include "Pool.h"

#include <wx/arrstr.h>

#include <memory>
#include <vector>

class qbSortedPoolIndex;

class qbSortedPool : public qbPool
{
public:
    // Keys separated by ",", blanks around them trimmed.
    qbSortedPool(const wxString& keys, int maxCount);
    explicit qbSortedPool(int maxCount);
    ~qbSortedPool() override;

    // -1, or an index beyond the keys, appends; objects already in the pool are not re-sorted.
    void AddKey(const wxString& name, int index = -1);
    const wxArrayString& GetKeys() const { return m_Keys; }

    // With keys: inserts the object at its place (never refused, the maximum plays no part) and
    // returns true; a null object is one without any property. Without keys: qbPool::Add
    // without duplicates, and its result.
    bool Add(qbObjectWithProperties* object, bool sendEvent = true, bool continueFromLast = false);

    qbMarker* FindMarker(qbObjectWithProperties* object);
    bool InsertSorted(qbObjectWithProperties* object, qbMarker* marker, bool continueFromLast, bool sendEvent);
    void AddChildMarkers(qbMarker* marker, qbObjectWithProperties* object, int position);

    // 1 when a sorts before b, -1 when after, 0 when equal.
    static int CompareNatural(const wxString& a, const wxString& b);
    // 1 when a < b, 0 when equal, -1 otherwise (also when either is not a number).
    static int CompareNumbers(double a, double b);
    // The opposite sign: 1 when a sorts after b.
    static int CompareAscending(const wxString& a, const wxString& b);

    void Clear(bool sendEvent, bool deleteObjects, bool deselect) override;
    void Resort();
    // Removes the object's first entry (sending 6003, deleting nothing) and moves the markers.
    using qbPool::Remove;
    void Remove(qbObjectWithProperties* object);
    void ShiftMarkersUp(int from, qbMarkerList* markers);
    void ShiftMarkersDown(int from, qbMarkerList* markers);

    qbObjectWithProperties* GetPrevious(qbObjectWithProperties* object, bool wrap);
    qbObjectWithProperties* GetNext(qbObjectWithProperties* object, bool wrap);
    // Right after the first entry of `after`, or at the end; no notification, markers untouched.
    bool InsertAfter(qbObjectWithProperties* after, qbObjectWithProperties* object);

    const qbMarkerList& GetMarkers() const { return m_Markers; }
    int GetLastIndex() const { return m_LastIndex; }

private:
    // The key properties and marker values of the object that Add is placing, looked up once
    // rather than for the markers and again for the index: without it, 100,000 keyed inserts in
    // order took 13% longer and more (bench_SortedPoolBench KeyedAdd). Rests on nothing changing
    // the object during one Add: the notification goes out after the insert.
    struct KeyLookup
    {
        bool active = false;
        qbObjectWithProperties* object = nullptr;
        std::vector<qbProperty*> properties;
        std::vector<wxString> values;
        // No key names a sub-value: the values are the properties' own texts.
        bool valuesAreTexts = true;
    };

    void LookUpKeys(qbObjectWithProperties* object);
    bool IsLookedUp(const qbObjectWithProperties* object) const;
    bool AddKeyed(qbObjectWithProperties* object, bool sendEvent, bool continueFromLast);
    // The key value of the object that names its marker at the given level: the one looked up
    // for the object being placed (a key may hold megabytes, so it is not copied), otherwise
    // fetched into the given text.
    const wxString& GetKeyValue(qbObjectWithProperties* object, int level, wxString& fetched) const;
    qbMarker* AppendMarker(qbMarkerList* markers, const wxString& value, int position, int level);
    void FreeMarkers();
    static void ShiftMarkers(int from, qbMarkerList* markers, int by);

    wxArrayString m_Keys;
    qbMarkerList m_Markers;
    int m_LastIndex = 0;

    qbMarkerIndex m_FirstMarker;
    std::unique_ptr<qbSortedPoolIndex> m_Index;
    KeyLookup m_Lookup;
};
