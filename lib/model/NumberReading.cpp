/*
 * Reads numbers out of toolkit variants and texts and narrows doubles to int and float, keeping
 * out casts whose result is undefined; fractions are written through the standard fixed-point
 * formatter, which ignores the locale. The number properties use qbSaturatedInt, qbNarrowedFloat
 * and qbFixedText to turn parsed doubles into stored values and back into text.
 */
#include "NumberReading.h"

#include <wx/longlong.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <charconv>
#include <climits>
#include <algorithm>
#include <cmath>
#include <limits>

bool qbReadLong(const wxVariant& value, long& out)
{
    if (value.IsNull())
        return false;
    const wxString type = value.GetType();
    if (type == "string")
    {
        // A failed conversion may still have written its target.
        long number = 0;
        if (!value.GetString().ToLong(&number))
            return false;
        out = number;
        return true;
    }
    if (type == "double")
    {
        // A cast of a value that a long cannot hold is undefined, so such values are refused.
        const double number = std::trunc(value.GetDouble());
        // LONG_MIN is a power of two, so it and its negation are exact doubles; with a 64-bit long
        // the upper bound is 2^63, exclusive since LONG_MAX has no exact double. A NaN fails both
        // comparisons and is refused too.
        if (!(number >= static_cast<double>(LONG_MIN) && number < -static_cast<double>(LONG_MIN)))
            return false;
        out = static_cast<long>(number);
        return true;
    }
    if (type == "longlong")
    {
        out = static_cast<long>(value.GetLongLong().GetValue());
        return true;
    }
    return value.Convert(&out);
}

bool qbReadDouble(const wxVariant& value, double& out)
{
    if (value.IsNull())
        return false;
    if (value.GetType() == "string")
    {
        double number = 0.0;
        if (!value.GetString().ToCDouble(&number))
            return false;
        out = number;
        return true;
    }
    if (value.GetType() == "longlong")
    {
        out = static_cast<double>(value.GetLongLong().GetValue());
        return true;
    }
    return value.Convert(&out);
}

wxString qbFixedText(double number, int decimals)
{
    // Room for the largest double's 309 digits before the point and the decimals after it.
    char text[400];
    // Fixed notation with the given precision: 2.5 with 2 decimals gives "2.50"; the buffer is not
    // terminated, so the length comes from ptr.
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof(text), number, std::chars_format::fixed, decimals);
    wxCHECK_MSG(written.ec == std::errc(), wxString(), "too many decimals");
    return wxString::FromAscii(text, written.ptr - text);
}

long long qbLeadingInteger(const wxString& text)
{
    auto at = text.begin();
    while (at != text.end() && (*at == ' ' || (*at >= '\t' && *at <= '\r')))
        ++at;
    bool negative = false;
    if (at != text.end() && (*at == '+' || *at == '-'))
    {
        negative = *at == '-';
        ++at;
    }
    long long number = 0;
    for (; at != text.end() && *at >= '0' && *at <= '9'; ++at)
    {
        const int digit = static_cast<int>((*at).GetValue() - '0');
        // number * 10 + digit stays within LLONG_MAX exactly while number is at most (LLONG_MAX -
        // digit) / 10; the digit past that returns the saturated end.
        if (number > (LLONG_MAX - digit) / 10)
            return negative ? LLONG_MIN : LLONG_MAX;
        number = number * 10 + digit;
    }
    return negative ? -number : number;
}

int qbSaturatedInt(double number)
{
    if (number != number)
        return 0;
    if (number <= static_cast<double>(INT_MIN))
        return INT_MIN;
    // INT_MIN and INT_MAX are exact doubles, so 3e9 gives INT_MAX while -2.7, beyond neither,
    // truncates to -2.
    if (number >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(number);
}

float qbNarrowedFloat(double number)
{
    constexpr double largest = std::numeric_limits<float>::max();
    if (std::isfinite(number))
        number = std::clamp(number, -largest, largest);
    return static_cast<float>(number);
}
