// A pool whose subclass reaches the list itself, as the protected member allows, for tests of
// what a pool answers after such edits.
#pragma once

#include "ObjectWithPropertiesPool.h"

#include <functional>

namespace qbtest
{

template <class Pool> class OwnListPool : public Pool
{
public:
    using Pool::Pool;
    qbObjectWithPropertiesPool& Own() { return this->m_Objects; }
};

// A sort of the list by the objects' addresses, for qbObjectWithPropertiesPool::Sort.
inline int ByAddress(const qbObjectWithProperties** a, const qbObjectWithProperties** b)
{
    return std::less<const qbObjectWithProperties*>()(*a, *b) ? -1 : (*a == *b ? 0 : 1);
}

} // namespace qbtest
