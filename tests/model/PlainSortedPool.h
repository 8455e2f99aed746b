// The sorted pool's insertion done the plain way, step by step as it was first designed: a
// linear search of the marker lists and a linear scan of the list, key values fetched for every
// comparison, texts compared by the natural order written out here as its definition reads. It
// calls nothing of the sorted pool, so that tests and fuzzing can hold the pool to it; benchmarks
// time it for comparison. It keeps its own list and stands in for the base pool's operations on
// it as well. A null entry is an object without any property. Only Matches reads the pool, to
// compare what both hold.
#pragma once

#include "ObjectWithProperties.h"
#include "Pool.h"
#include "SortedPool.h"

#include <wx/string.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <memory>
#include <vector>

namespace qbtest
{

// 1 when a sorts before b, -1 when after, 0 when equal: numbers (whole texts read by the
// toolkit) before other texts and by value; other texts character by character, each narrowed
// to one byte (itself below 128, else its one byte in the locale's character set, else "?") and
// compared as a signed byte, except that where both texts go on with digits to their ends the
// two numbers decide when they differ; a proper prefix first.
inline int PlainCompareNatural(const wxString& a, const wxString& b)
{
    if (a.length() == b.length() && a == b)
        return 0;
    double na = 0, nb = 0;
    const bool aParses = !a.empty() && a.ToDouble(&na);
    const bool bParses = !b.empty() && b.ToDouble(&nb);
    if (aParses && !bParses)
        return 1;
    if (!aParses && bParses)
        return -1;
    if (aParses && bParses)
        return na == nb ? 0 : (na < nb ? 1 : -1);

    const auto narrow = [](wxUniChar c) -> signed char
    {
        const wchar_t wide = static_cast<wchar_t>(c.GetValue());
        if (c.GetValue() < 128)
            return static_cast<signed char>(c.GetValue());
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        return std::wcrtomb(bytes, wide, &state) == 1 ? static_cast<signed char>(bytes[0]) : '?';
    };
    const auto isDigit = [](signed char c) { return c >= '0' && c <= '9'; };
    const size_t n = std::min(a.length(), b.length());
    const int undecided = a.length() <= b.length() ? 1 : -1;
    for (size_t i = 0; i < n; ++i)
    {
        const signed char ca = narrow(a[i]);
        const signed char cb = narrow(b[i]);
        wxLongLong_t va = 0, vb = 0;
        if (isDigit(ca) && isDigit(cb) && a.Mid(i).ToLongLong(&va, 10) && b.Mid(i).ToLongLong(&vb, 10))
        {
            if (va < vb)
                return 1;
            if (va > vb)
                return -1;
            // The skip position: one place per digit of the number beyond the first, counted
            // from 10 up.
            size_t skip = i + 1;
            for (wxLongLong_t v = va; v > 10; v /= 10)
                ++skip;
            i = skip;
        }
        if (ca < cb)
            return 1;
        if (ca > cb)
            return -1;
    }
    return undecided;
}

class PlainSortedPool
{
public:
    struct Marker
    {
        wxString value;
        int position;
        int level;
        std::vector<std::unique_ptr<Marker>> children;
    };

    explicit PlainSortedPool(const wxArrayString& keys, int maxCount = INT_MAX)
        : keys(keys), maxCount(maxCount)
    {
    }

    wxArrayString keys;
    int maxCount;
    std::vector<qbObjectWithProperties*> objects;
    std::vector<std::unique_ptr<Marker>> markers;
    int lastIndex = 0;
    // The pool codes that the real pool would have sent, in order.
    std::vector<int> codes;

    bool Add(qbObjectWithProperties* object, bool sendEvent, bool continueFromLast)
    {
        if (keys.empty())
            return BaseAdd(object, sendEvent, false, false);
        if (Marker* marker = FindMarker(object))
            return InsertSorted(object, marker, continueFromLast, sendEvent);
        markers.push_back(std::make_unique<Marker>(Marker{KeyValue(object, 0), 0, 0, {}}));
        InsertSorted(object, markers.back().get(), false, sendEvent);
        lastIndex = static_cast<int>(objects.size());
        return true;
    }

    Marker* FindMarker(qbObjectWithProperties* object)
    {
        std::vector<std::unique_ptr<Marker>>* list = &markers;
        Marker* result = nullptr;
        for (size_t i = 0; i < keys.size(); ++i)
        {
            const wxString value = KeyValue(object, i);
            Marker* found = nullptr;
            for (auto& marker : *list)
                if (marker->value == value)
                {
                    found = marker.get();
                    break;
                }
            if (found == nullptr)
                break;
            result = found;
            if (found->children.empty())
                break;
            list = &found->children;
        }
        return result;
    }

    bool InsertSorted(qbObjectWithProperties* object, Marker* marker, bool continueFromLast, bool sendEvent)
    {
        const int count = static_cast<int>(objects.size());
        int start = continueFromLast ? lastIndex - 1 : marker->position;
        if (start < 0 || start >= count)
            start = 0;
        for (int i = start; i < count; ++i)
        {
            if (!GoesBefore(object, objects[static_cast<size_t>(i)]))
                continue;
            if (continueFromLast)
                return InsertSorted(object, marker, false, sendEvent);
            objects.insert(objects.begin() + i, object);
            AddChildMarkers(marker, object, i);
            if (sendEvent)
                codes.push_back(qbPOOL_SORTED_INSERT);
            return true;
        }
        AddChildMarkers(marker, object, count);
        objects.push_back(object);
        if (continueFromLast)
            lastIndex = count + 1;
        if (sendEvent)
            codes.push_back(qbPOOL_SORTED_INSERT);
        return true;
    }

    void AddChildMarkers(Marker* marker, qbObjectWithProperties* object, int position)
    {
        while (marker->level + 2 < static_cast<int>(keys.size()))
        {
            const int level = marker->level + 1;
            marker->children.push_back(std::make_unique<Marker>(
                Marker{KeyValue(object, static_cast<size_t>(level)), position, level, {}}));
            marker = marker->children.back().get();
        }
    }

    wxString KeyValue(qbObjectWithProperties* object, size_t key) const
    {
        return object ? object->GetPropertyValue(keys[key]) : wxString();
    }

    static qbProperty* Find(qbObjectWithProperties* object, const wxString& key)
    {
        return object ? object->FindProperty(key) : nullptr;
    }

    bool GoesBefore(qbObjectWithProperties* object, qbObjectWithProperties* other) const
    {
        for (const wxString& key : keys)
        {
            qbProperty* a = Find(object, key);
            qbProperty* b = Find(other, key);
            if (a == nullptr || b == nullptr)
                continue;
            if (a->IsNumeric() && b->IsNumeric())
            {
                if (a->GetValueAsDouble() == b->GetValueAsDouble())
                    continue;
                return b->GetValueAsDouble() > a->GetValueAsDouble();
            }
            const int order = PlainCompareNatural(a->GetValueAsString(), b->GetValueAsString());
            if (order == 1)
                return true;
            if (order == -1)
                return false;
        }
        return false;
    }

    // The base pool's operations, on this list.
    bool BaseAdd(qbObjectWithProperties* object, bool sendEvent, bool allowDuplicate, bool atFront)
    {
        if (static_cast<int>(objects.size()) >= maxCount)
            return false;
        if (!allowDuplicate)
            objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
        objects.insert(atFront ? objects.begin() : objects.end(), object);
        if (sendEvent)
            codes.push_back(qbPOOL_OBJECT_ADDED);
        return true;
    }

    void BaseRemove(qbObjectWithProperties* object, bool sendEvent, bool firstOnly)
    {
        for (size_t i = 0; i < objects.size();)
        {
            if (objects[i] != object)
            {
                ++i;
                continue;
            }
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            if (sendEvent)
                codes.push_back(qbPOOL_OBJECT_REMOVED);
            if (firstOnly)
                return;
        }
    }

    void Clear(bool sendEvent)
    {
        markers.clear();
        objects.clear();
        if (sendEvent)
            codes.push_back(qbPOOL_CLEARED);
    }

    // Every object again, in its old order, without notices.
    void Resort()
    {
        if (objects.empty())
            return;
        const auto again = objects;
        Clear(false);
        for (qbObjectWithProperties* object : again)
            Add(object, false, false);
    }

    // The sorted pool's own Remove: the first entry, then every marker at or above it moves down.
    void Remove(qbObjectWithProperties* object)
    {
        auto found = std::find(objects.begin(), objects.end(), object);
        if (found == objects.end())
            return;
        const int index = static_cast<int>(found - objects.begin());
        BaseRemove(object, true, true);
        ShiftDown(index, markers);
    }

    // Whether the pool holds the same list, marker tree and last index.
    bool Matches(qbSortedPool& pool) const
    {
        const std::vector<qbObjectWithProperties*> list(pool.GetList()->begin(), pool.GetList()->end());
        return list == objects && SameMarkers(pool.GetMarkers(), markers) && pool.GetLastIndex() == lastIndex;
    }

    static bool SameMarkers(const qbMarkerList& real, const std::vector<std::unique_ptr<Marker>>& plain)
    {
        if (real.GetCount() != plain.size())
            return false;
        size_t i = 0;
        for (const qbMarker* marker : real)
        {
            const Marker& other = *plain[i++];
            if (marker->m_Value != other.value || marker->m_Position != other.position ||
                marker->m_Level != other.level || !SameMarkers(*marker->m_Children, other.children))
                return false;
        }
        return true;
    }

    static void ShiftDown(int from, std::vector<std::unique_ptr<Marker>>& list)
    {
        for (auto& marker : list)
        {
            if (marker->position >= from)
                --marker->position;
            ShiftDown(from, marker->children);
        }
    }
};

} // namespace qbtest
