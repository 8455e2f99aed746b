// The text orders of the sorted pool: a text that reads whole as a number sorts by its value,
// other texts by their bytes, trailing numbers by value. Shared by the pool and its index.
#pragma once

#include <wx/string.h>

namespace qbNaturalOrder
{

// Whether the whole text reads as a floating-point number (the toolkit's conversion).
bool ParseNumber(const wxString& text, double* value);

// 1 when a sorts before b, -1 when after, 0 when equal.
int Compare(const wxString& a, const wxString& b);

// 1 when a sorts after b, -1 when before, 0 when equal; digit runs compare by value.
int CompareAscending(const wxString& a, const wxString& b);

} // namespace qbNaturalOrder
