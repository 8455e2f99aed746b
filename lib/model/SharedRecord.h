// One kept copy of each distinct record of a small settings type, so that the many properties
// that agree on their settings (range, pool) hold one pointer instead. The copies stay until
// the program ends; a record type needs only operator<.
#pragma once

#include <set>

template <class Record> class qbSharedRecord
{
public:
    static const Record* Share(const Record& record)
    {
        static std::set<Record> kept;
        return &*kept.insert(record).first;
    }
};
