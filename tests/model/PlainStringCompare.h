// The string property's comparison done the plain way, as it was first written: both texts as
// wxStrings, numbers read by the toolkit's conversions, trailing integers read from a copy of
// each rest. Tests and the fuzz target hold qbStringProperty::Compare to it for every pair.
#pragma once

#include <wx/string.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace qbtest
{
namespace plain
{
inline signed char Narrow(wxUniChar c)
{
    const wxUint32 code = c.GetValue();
    if (code < 128)
        return static_cast<signed char>(code);
    const int narrowed = std::wctob(static_cast<wint_t>(code));
    return static_cast<signed char>(narrowed == EOF ? '?' : narrowed);
}

inline bool IsAsciiDigit(signed char c)
{
    return c >= '0' && c <= '9';
}

inline size_t SkipPosition(size_t position, long value)
{
    if (value <= 10)
        return position + 1;
    size_t skip = position + 2;
    while (value > 109)
    {
        value /= 10;
        ++skip;
    }
    return skip;
}

inline bool ToNumber(const wxString& text, double& number)
{
    return text.ToDouble(&number) && number == number;
}
} // namespace plain

inline int PlainStringCompare(const wxString& own, const wxString& other)
{
    using namespace plain;
    if (own == other)
        return 0;
    double ownNumber = 0.0;
    double otherNumber = 0.0;
    const bool ownIsNumber = ToNumber(own, ownNumber);
    const bool otherIsNumber = ToNumber(other, otherNumber);
    if (ownIsNumber && otherIsNumber)
        return ownNumber < otherNumber ? -1 : (ownNumber > otherNumber ? 1 : 0);
    if (ownIsNumber != otherIsNumber)
        return ownIsNumber ? -1 : 1;

    const size_t common = std::min(own.length(), other.length());
    for (size_t at = 0; at < common; ++at)
    {
        const signed char a = Narrow(own[at]);
        const signed char b = Narrow(other[at]);
        long ownInteger = 0;
        long otherInteger = 0;
        if (IsAsciiDigit(a) && IsAsciiDigit(b) && own.Mid(at).ToLong(&ownInteger)
            && other.Mid(at).ToLong(&otherInteger))
        {
            if (ownInteger != otherInteger)
                return ownInteger < otherInteger ? -1 : 1;
            if (a != b)
                return a < b ? -1 : 1;
            at = SkipPosition(at, ownInteger);
            continue;
        }
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (own.length() != other.length())
        return own.length() < other.length() ? -1 : 1;
    return own.compare(other) < 0 ? -1 : 1;
}
} // namespace qbtest
