#include "ObjectFifo.h"

#include <cstdio>

qbObjectFiFo::qbObjectFiFo(int capacity) : m_Capacity(capacity)
{
}

qbObjectFiFo::~qbObjectFiFo()
{
    m_Entries.Clear();
}

bool qbObjectFiFo::Push(qbObject* object)
{
    if (m_Capacity <= 0 || m_Entries.GetCount() >= static_cast<size_t>(m_Capacity))
    {
        // Plain bytes: wxPrintf writes wide characters, which a C stream that already carries
        // bytes (as stdout does once anything used printf) silently drops.
        std::fputs("FiFo is Full!\n", stdout);
        return false;
    }
    m_Entries.Append(object);
    return true;
}

qbObject* qbObjectFiFo::Pop()
{
    auto oldest = m_Entries.GetFirst();
    if (!oldest)
        return nullptr;
    qbObject* object = oldest->GetData();
    m_Entries.Erase(oldest);
    return object;
}

void qbObjectFiFo::Remove(qbObject* object, bool all)
{
    for (auto node = m_Entries.GetFirst(); node;)
    {
        auto next = node->GetNext();
        if (node->GetData() == object)
        {
            m_Entries.Erase(node);
            if (!all)
                return;
        }
        node = next;
    }
}
