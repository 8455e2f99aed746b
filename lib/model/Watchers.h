// Tells the sorted pools' indexes which of the objects and properties they keep something of
// have changed. An index takes an id here and marks what it reads with it (Watch of an object or
// property); a change of something marked then raises the flag of that index alone, or of every
// index when several have read the same thing. A change of an object that no index holds costs
// one test. There are 126 ids, so that a mark fits in seven bits (a property keeps another
// bit beside it); further indexes share the mark that raises every flag.
// GUI thread only, as the whole model.
#pragma once

#include <cstdint>

class qbWatchers
{
public:
    using Id = std::uint8_t;
    static constexpr Id None = 0;
    static constexpr Id Several = 127;

    // An id whose marked changes raise the flag; Several when every id is taken.
    static Id Register(bool* flag);
    static void Unregister(Id id, bool* flag);
    // The mark of something read under the mark it has and under the id.
    static Id Join(Id mark, Id id) { return mark == None || mark == id ? id : Several; }
    // Something with this mark changed.
    static void Changed(Id mark)
    {
        if (mark != None)
            Raise(mark);
    }

private:
    static void Raise(Id mark);
};
