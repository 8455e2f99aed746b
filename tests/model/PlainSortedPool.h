// The sorted pool's insertion done the plain way, step by step as it was first designed: a
// linear search of the marker lists and a linear scan of the list, key values fetched for every
// comparison. Tests compare qbSortedPool with it; benchmarks time it for comparison. It keeps
// its own list and stands in for the base pool's operations on it as well. A null entry is an
// object without any property.
#pragma once

#include "ObjectWithProperties.h"
#include "SortedPool.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace qbtest
{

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
            const int order = qbSortedPool::CompareNatural(a->GetValueAsString(), b->GetValueAsString());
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
