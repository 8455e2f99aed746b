#include "NaturalOrder.h"

#include <climits>
#include <cwchar>

namespace qbNaturalOrder
{
namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The rest of the text from `from` read whole as a decimal 64-bit integer.
bool ParseRest(const wxString& text, size_t from, wxLongLong_t* value)
{
    return text.Mid(from).ToLongLong(value, 10);
}

// Where the character walk goes on after two equal trailing numbers: one position per digit
// the number has beyond the first, counted from 10 rather than 9 up.
size_t SkipPosition(wxLongLong_t value, size_t at)
{
    size_t position = at + 1;
    while (value > 10)
    {
        value /= 10;
        ++position;
    }
    return position;
}

// The one-byte form of a character used by the comparisons: itself below 128, else its single
// byte in the current locale's character set, else '?'.
char Narrow(wchar_t c)
{
    if (static_cast<unsigned long>(c) < 128)
        return static_cast<char>(c);
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, c, &state) == 1 ? bytes[0] : '?';
}

int CompareBytes(char a, char b)
{
    const signed char sa = static_cast<signed char>(a);
    const signed char sb = static_cast<signed char>(b);
    return sa < sb ? 1 : (sa > sb ? -1 : 0);
}

} // namespace

bool ParseNumber(const wxString& text, double* value)
{
    return !text.empty() && text.ToDouble(value);
}

int Compare(const wxString& a, const wxString& b)
{
    if (a == b)
        return 0;
    double na = 0, nb = 0;
    const bool aIsNumber = ParseNumber(a, &na);
    const bool bIsNumber = ParseNumber(b, &nb);
    if (aIsNumber != bIsNumber)
        return aIsNumber ? 1 : -1;
    if (aIsNumber)
        return na == nb ? 0 : (na < nb ? 1 : -1);

    const size_t shorter = std::min(a.length(), b.length());
    for (size_t i = 0; i < shorter; ++i)
    {
        const char ca = Narrow(a[i]);
        const char cb = Narrow(b[i]);
        wxLongLong_t va = 0, vb = 0;
        if (IsDigit(ca) && IsDigit(cb) && ParseRest(a, i, &va) && ParseRest(b, i, &vb))
        {
            if (va != vb)
                return va < vb ? 1 : -1;
            i = SkipPosition(va, i);
        }
        if (int result = CompareBytes(ca, cb))
            return result;
    }
    return a.length() <= b.length() ? 1 : -1;
}

int CompareAscending(const wxString& a, const wxString& b)
{
    if (a == b)
        return 0;
    if (a.empty())
        return -1;
    if (b.empty())
        return 1;
    double na = 0, nb = 0;
    const bool aIsNumber = ParseNumber(a, &na);
    const bool bIsNumber = ParseNumber(b, &nb);
    if (aIsNumber != bIsNumber)
        return aIsNumber ? -1 : 1;
    if (aIsNumber)
        return na > nb ? 1 : (na < nb ? -1 : 0);

    // A plain natural walk: runs of digits compare by value (a longer run without leading zeros
    // is the larger number), every other character by its byte.
    size_t i = 0, j = 0;
    while (i < a.length() && j < b.length())
    {
        const char ca = Narrow(a[i]);
        const char cb = Narrow(b[j]);
        if (IsDigit(ca) && IsDigit(cb))
        {
            size_t ei = i, ej = j;
            while (ei < a.length() && IsDigit(Narrow(a[ei])))
                ++ei;
            while (ej < b.length() && IsDigit(Narrow(b[ej])))
                ++ej;
            size_t si = i, sj = j;
            while (si + 1 < ei && a[si] == '0')
                ++si;
            while (sj + 1 < ej && b[sj] == '0')
                ++sj;
            if (ei - si != ej - sj)
                return ei - si > ej - sj ? 1 : -1;
            if (int order = a.compare(si, ei - si, b.Mid(sj, ej - sj)))
                return order > 0 ? 1 : -1;
            i = ei;
            j = ej;
            continue;
        }
        if (int result = CompareBytes(ca, cb))
            return -result;
        ++i;
        ++j;
    }
    if (i < a.length() || j < b.length())
        return i < a.length() ? 1 : -1;
    // Only leading zeros differ: settle by the texts themselves, so the order stays total.
    return a.compare(b) > 0 ? 1 : -1;
}

} // namespace qbNaturalOrder
