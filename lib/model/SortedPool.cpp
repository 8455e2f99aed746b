/*
 * Keeps a pool's objects ordered by a list of key property names, with a tree of markers that
 * records, per key value and level, the list position where that value's run begins. Add caches
 * the object's key properties and values (LookUpKeys), walks the marker tree as deep as the
 * object's values match (FindMarker), and inserts through the sorted index starting at that
 * marker's position, then adds markers for the deeper levels. The cache is only valid during one
 * Add: m_Lookup.active is cleared right after, and GetKeyValue falls back to reading the object.
 * Any change of the key list or of the contents resets the index.
 */
#include "SortedPool.h"

#include "NaturalOrder.h"
#include "ObjectWithProperties.h"
#include "SortedPoolIndex.h"

#include <vector>

qbSortedPool::qbSortedPool(const wxString& keys, int maxCount) : qbSortedPool(maxCount)
{
    m_Keys = qbProperty::Split(keys, ',');
    m_Index->Reset();
}

// m_Index is made here from m_Keys, so the delegating constructor fills m_Keys afterwards and must
// then Reset the index.
qbSortedPool::qbSortedPool(int maxCount) : qbPool(maxCount), m_Index(std::make_unique<qbSortedPoolIndex>(m_Keys))
{
}

qbSortedPool::~qbSortedPool()
{
    // The first-marker lookup is cleared before the markers are freed, so it never holds freed
    // markers.
    FreeMarkers();
}

void qbSortedPool::AddKey(const wxString& name, int index)
{
    wxCHECK_RET(index >= -1, "qbSortedPool::AddKey: negative index");
    // -1, or any index past the end, appends; for example index 5 with two keys appends as the
    // third key.
    if (index == -1 || static_cast<size_t>(index) > m_Keys.size())
        m_Keys.Add(name);
    else
        m_Keys.Insert(name, static_cast<size_t>(index));
    // The index drops what it read of entries under the old key list.
    m_Index->Reset();
}

bool qbSortedPool::Add(qbObjectWithProperties* object, bool sendEvent, bool continueFromLast)
{
    // Without keys the pool keeps insertion order, and continueFromLast is ignored.
    if (m_Keys.empty())
        return qbPool::Add(object, sendEvent, false);
    LookUpKeys(object);
    const bool added = AddKeyed(object, sendEvent, continueFromLast);
    m_Lookup.active = false;
    return added;
}

bool qbSortedPool::AddKeyed(qbObjectWithProperties* object, bool sendEvent, bool continueFromLast)
{
    if (qbMarker* marker = FindMarker(object))
        return InsertSorted(object, marker, continueFromLast, sendEvent);

    // No top-level marker matches the first key value: a new one at position 0 is made, and the
    // search starts from the list's beginning.
    wxString fetched;
    qbMarker* top = AppendMarker(&m_Markers, GetKeyValue(object, 0, fetched), 0, 0);
    InsertSorted(object, top, false, sendEvent);
    // The next continued insert starts just before the current end of the list.
    m_LastIndex = static_cast<int>(m_Objects.GetCount());
    return true;
}

qbMarker* qbSortedPool::FindMarker(qbObjectWithProperties* object)
{
    const qbMarkerList* markers = &m_Markers;
    qbMarker* found = nullptr;
    wxString fetched;
    for (size_t level = 0; level < m_Keys.size(); ++level)
    {
        qbMarker* first = m_FirstMarker.Find(markers, GetKeyValue(object, static_cast<int>(level), fetched));
        if (first == nullptr)
            break;
        found = first;
        // A marker without children is as deep as the tree goes for this value, so the search
        // stops there.
        if (found->m_Children->IsEmpty())
            break;
        markers = found->m_Children;
    }
    return found;
}

bool qbSortedPool::InsertSorted(qbObjectWithProperties* object, qbMarker* marker, bool continueFromLast,
                                bool sendEvent)
{
    wxCHECK_MSG(marker, false, "qbSortedPool::InsertSorted: null marker");
    const size_t count = m_Objects.GetCount();
    // A continued insert starts one before the last insert's slot; a start outside the list falls
    // back to 0.
    int start = continueFromLast ? m_LastIndex - 1 : marker->m_Position;
    if (start < 0 || static_cast<size_t>(start) >= count)
        start = 0;

    const bool looked = IsLookedUp(object);
    qbObjectWithPropertiesPool::Node* before = nullptr;
    const size_t position =
        m_Index->FindPosition(m_Objects, GetListChanges(), object, static_cast<size_t>(start), before,
                              looked ? &m_Lookup.properties : nullptr,
                              looked && m_Lookup.valuesAreTexts ? &m_Lookup.values : nullptr);
    // A continued search that did not land at the end is retried from the marker's own position.
    if (continueFromLast && position < count)
        return InsertSorted(object, marker, false, sendEvent);

    m_Index->Insert(m_Objects, object, position, before);
    m_Index->Inserted(GetListChanges());
    AddChildMarkers(marker, object, static_cast<int>(position));
    if (continueFromLast)
        m_LastIndex = static_cast<int>(position) + 1;
    if (sendEvent)
        NotifyPool(qbPOOL_SORTED_INSERT, nullptr);
    return true;
}

void qbSortedPool::AddChildMarkers(qbMarker* marker, qbObjectWithProperties* object, int position)
{
    wxCHECK_RET(marker, "qbSortedPool::AddChildMarkers: null marker");
    wxString fetched;
    // Markers go down to level keys.size() - 2: with keys "a,b,c" a level-0 marker gets a level-1
    // child and stops there, so the last key never has markers.
    while (marker->m_Level + 2 < static_cast<int>(m_Keys.size()))
    {
        const int level = marker->m_Level + 1;
        marker = AppendMarker(marker->m_Children, GetKeyValue(object, level, fetched), position, level);
    }
}

int qbSortedPool::CompareNatural(const wxString& a, const wxString& b)
{
    return qbNaturalOrder::Compare(a, b);
}

int qbSortedPool::CompareNumbers(double a, double b)
{
    if (a == b)
        return 0;
    // Larger values come first: CompareNumbers(1, 2) gives 1 and CompareNumbers(2, 1) gives -1.
    return a < b ? 1 : -1;
}

int qbSortedPool::CompareAscending(const wxString& a, const wxString& b)
{
    return qbNaturalOrder::CompareAscending(a, b);
}

void qbSortedPool::Clear(bool sendEvent, bool deleteObjects, bool deselect)
{
    FreeMarkers();
    m_Index->Reset();
    qbPool::Clear(sendEvent, deleteObjects, deselect);
}

void qbSortedPool::Resort()
{
    if (m_Objects.IsEmpty())
        return;
    // Copied first, since Clear empties the list; it is called with deleteObjects false so the
    // objects survive to be added again without events.
    const std::vector<qbObjectWithProperties*> objects(m_Objects.begin(), m_Objects.end());
    Clear(false, false, false);
    for (qbObjectWithProperties* object : objects)
        Add(object, false, false);
}

void qbSortedPool::Remove(qbObjectWithProperties* object)
{
    // The position is taken before removal, so every marker at or after it can be moved up one
    // slot.
    const int index = m_Objects.IndexOf(object);
    if (index == wxNOT_FOUND)
        return;
    qbPool::Remove(object, true, true, false);
    ShiftMarkersDown(index, &m_Markers);
}

void qbSortedPool::ShiftMarkersUp(int from, qbMarkerList* markers)
{
    ShiftMarkers(from, markers, 1);
}

void qbSortedPool::ShiftMarkersDown(int from, qbMarkerList* markers)
{
    ShiftMarkers(from, markers, -1);
}

void qbSortedPool::ShiftMarkers(int from, qbMarkerList* markers, int by)
{
    for (qbMarker* marker : *markers)
    {
        if (marker->m_Position >= from)
            marker->m_Position += by;
        ShiftMarkers(from, marker->m_Children, by);
    }
}

qbObjectWithProperties* qbSortedPool::GetPrevious(qbObjectWithProperties* object, bool wrap)
{
    if (m_Objects.IsEmpty())
        return nullptr;
    auto node = m_Objects.Find(object);
    if (node && node->GetPrevious() && node->GetPrevious()->GetData())
        return node->GetPrevious()->GetData();
    // An object not in the list also gives the last object when wrap is set.
    return wrap ? m_Objects.GetLast()->GetData() : nullptr;
}

qbObjectWithProperties* qbSortedPool::GetNext(qbObjectWithProperties* object, bool wrap)
{
    auto node = m_Objects.Find(object);
    // Unlike GetPrevious, an object not in the list gives null even with wrap.
    if (!node)
        return nullptr;
    if (node->GetNext() && node->GetNext()->GetData())
        return node->GetNext()->GetData();
    return wrap ? m_Objects.GetFirst()->GetData() : nullptr;
}

bool qbSortedPool::InsertAfter(qbObjectWithProperties* after, qbObjectWithProperties* object)
{
    auto node = m_Objects.Find(after);
    // When after is absent or last, the object goes to the end; the index and markers are left as
    // they are.
    if (node && node->GetNext())
        m_Objects.Insert(node->GetNext(), object);
    else
        m_Objects.Append(object);
    return true;
}

// A key without "." names the same property for the comparison and for the marker value.
void qbSortedPool::LookUpKeys(qbObjectWithProperties* object)
{
    m_Lookup.active = true;
    m_Lookup.object = object;
    m_Lookup.properties.resize(m_Keys.size());
    m_Lookup.values.resize(m_Keys.size());
    m_Lookup.valuesAreTexts = true;
    for (size_t k = 0; k < m_Keys.size(); ++k)
    {
        qbProperty* property = object ? object->FindProperty(m_Keys[k]) : nullptr;
        m_Lookup.properties[k] = property;
        // Keys with a "." are read through the owner, and then values are not passed to the index
        // as texts, since they are not a property's own string.
        const bool subValue = object && m_Keys[k].Find(wxUniChar('.')) != wxNOT_FOUND;
        if (subValue)
            m_Lookup.valuesAreTexts = false;
        // Swapped in: the text has no move assignment, and a key may hold megabytes.
        wxString value = subValue   ? object->GetPropertyValue(m_Keys[k])
                         : property ? property->GetValueAsString()
                                    : wxString();
        m_Lookup.values[k].swap(value);
    }
}

bool qbSortedPool::IsLookedUp(const qbObjectWithProperties* object) const
{
    return m_Lookup.active && object == m_Lookup.object;
}

// A null entry has no properties: its key values are empty.
const wxString& qbSortedPool::GetKeyValue(qbObjectWithProperties* object, int level, wxString& fetched) const
{
    if (IsLookedUp(object))
        return m_Lookup.values[static_cast<size_t>(level)];
    wxString value = object ? object->GetPropertyValue(m_Keys[static_cast<size_t>(level)]) : wxString();
    fetched.swap(value);
    return fetched;
}

qbMarker* qbSortedPool::AppendMarker(qbMarkerList* markers, const wxString& value, int position, int level)
{
    auto* marker = new qbMarker(value, position, level);
    markers->Append(marker);
    // Registered in the first-marker lookup so FindMarker can find it by list and value.
    m_FirstMarker.Add(markers, marker);
    return marker;
}

void qbSortedPool::FreeMarkers()
{
    m_FirstMarker.Clear();
    qbMarker::FreeAll(m_Markers);
}
