// Sub-value names for the multi-value kinds, written as a list in place.
#pragma once

#include <wx/arrstr.h>

#include <initializer_list>

namespace qbtest
{

inline wxArrayString NameList(std::initializer_list<const char*> names)
{
    wxArrayString array;
    for (const char* name : names)
        array.Add(name);
    return array;
}

} // namespace qbtest
