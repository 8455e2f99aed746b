// A bounded first-in-first-out queue of object pointers. It does not own the objects.
#pragma once

#include "Object.h"

class qbObjectFiFo
{
public:
    explicit qbObjectFiFo(int capacity);
    virtual ~qbObjectFiFo();

    qbObjectFiFo(const qbObjectFiFo&) = delete;
    qbObjectFiFo& operator=(const qbObjectFiFo&) = delete;

    // False, printing "FiFo is Full!", when the queue holds its capacity already.
    virtual bool Push(qbObject* object);
    // The oldest entry, or null when the queue is empty.
    virtual qbObject* Pop();
    // Takes out the oldest entry of the object, or every one with all.
    virtual void Remove(qbObject* object, bool all);

    size_t GetCount() const { return m_Entries.GetCount(); }

private:
    int m_Capacity;
    qbObjectList m_Entries;
};
