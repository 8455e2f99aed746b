// The order of two string properties' texts, worked out step by step as the string kind defines
// it, with the toolkit's own conversions and the C library's narrowing of the
// current locale. No result where the order is left to the implementer: two numbers of which one
// is not a number (NaN) are neither smaller, larger nor equal, and a character that has no 8-bit
// form in the locale compares as the implementer chose. Tests and the fuzz target hold
// qbStringProperty::Compare to it wherever it gives a result.
#pragma once

#include <wx/string.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <optional>

namespace qbtest
{
namespace plain
{
// Characters below 128 as they are, others as the locale narrows them; false when it cannot.
inline bool Narrow(wxUniChar c, signed char& narrowed)
{
    const wxUint32 code = c.GetValue();
    if (code < 128)
    {
        narrowed = static_cast<signed char>(code);
        return true;
    }
    const int byte = std::wctob(static_cast<wint_t>(code));
    if (byte == EOF)
        return false;
    narrowed = static_cast<signed char>(byte);
    return true;
}

inline bool IsAsciiDigit(signed char c)
{
    return c >= '0' && c <= '9';
}

// p + 1 up to 10; otherwise p + 2, and one more for each division by 10 before the value is at
// most 109.
inline size_t SkipPosition(size_t position, long value)
{
    if (value <= 10)
        return position + 1;
    size_t skip = position + 2;
    for (; value > 109; value /= 10)
        ++skip;
    return skip;
}

inline int Order(signed char own, signed char other)
{
    return own < other ? -1 : 1;
}
} // namespace plain

inline std::optional<int> PlainStringCompare(const wxString& own, const wxString& other)
{
    using namespace plain;
    if (own == other)
        return 0;
    double ownNumber = 0.0;
    double otherNumber = 0.0;
    const bool ownIsNumber = own.ToDouble(&ownNumber);
    const bool otherIsNumber = other.ToDouble(&otherNumber);
    if (ownIsNumber && otherIsNumber)
    {
        if (ownNumber < otherNumber)
            return -1;
        if (ownNumber > otherNumber)
            return 1;
        if (ownNumber == otherNumber)
            return 0;
        return std::nullopt;
    }
    if (ownIsNumber != otherIsNumber)
        return ownIsNumber ? -1 : 1;

    const size_t common = std::min(own.length(), other.length());
    for (size_t at = 0; at < common; ++at)
    {
        signed char a = 0;
        signed char b = 0;
        if (!Narrow(own[at], a) || !Narrow(other[at], b))
            return std::nullopt;
        long ownInteger = 0;
        long otherInteger = 0;
        if (IsAsciiDigit(a) && IsAsciiDigit(b) && own.Mid(at).ToLong(&ownInteger, 10)
            && other.Mid(at).ToLong(&otherInteger, 10))
        {
            if (ownInteger != otherInteger)
                return ownInteger < otherInteger ? -1 : 1;
            at = SkipPosition(at, ownInteger);
        }
        if (a != b)
            return Order(a, b);
    }
    // The shorter text first; of two as long, the own text.
    return own.length() <= other.length() ? -1 : 1;
}
} // namespace qbtest
