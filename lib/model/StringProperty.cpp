#include "StringProperty.h"

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <langinfo.h>
#include <string>
#include <string_view>
#include <typeinfo>

wxIMPLEMENT_DYNAMIC_CLASS(qbStringProperty, qbObject);

namespace
{
const wxString LineBreak = "\\n";

// The character's 8-bit form: ASCII as it is, others through the current locale; a character
// the locale cannot narrow becomes '?', so such texts still sort in a fixed order.
signed char Narrow(wxUint32 code)
{
    if (code < 128)
        return static_cast<signed char>(code);
    const int narrowed = std::wctob(static_cast<wint_t>(code));
    return static_cast<signed char>(narrowed == EOF ? '?' : narrowed);
}

bool IsAsciiDigit(wxUint32 c)
{
    return c >= '0' && c <= '9';
}

bool IsAsciiSpace(wxUint32 c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Where the comparison of a trailing integer v that starts at the position resumes (minus one).
size_t SkipPosition(size_t position, long value)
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

// A whole-text number, by the toolkit's conversion ("nan" among them: a number, which sorts
// before texts).
bool ToNumber(const wxString& text, double& number)
{
    return text.ToDouble(&number);
}

// The C library reads numbers with the locale's decimal separator; what a text can be without
// the conversion is judged for the point only.
bool PointSeparatesDecimals()
{
    const char* separator = nl_langinfo(RADIXCHAR);
    return separator && separator[0] == '.' && separator[1] == '\0';
}

// What a text is to ToNumber, as far as it can be told without the conversion.
enum Shape : unsigned char
{
    ShapeUnknown,   // the conversion must be asked
    ShapeInteger,   // a whole number of up to 18 digits: read here, as exactly as the conversion
    ShapeNotNumber, // surely no number while the point separates decimals
};

// A text as the codes of its characters, read in place: the bytes of an all-ASCII compact value,
// or the wide characters of a wxString. Sorting calls the comparison a million times for a long
// log, so it copies nothing unless a text is out of the ordinary.
template <class Char>
class Codes
{
public:
    Codes(const Char* text, size_t length) : m_Text(text), m_Length(length) {}

    size_t Length() const { return m_Length; }
    wxUint32 operator[](size_t at) const { return static_cast<wxUint32>(m_Text[at]); }
    bool operator==(const Codes& other) const
    {
        return m_Length == other.m_Length && std::equal(m_Text, m_Text + m_Length, other.m_Text);
    }
    wxString ToString() const { return wxString(std::wstring(m_Text, m_Text + m_Length)); }

    // Numbers with a fraction, an exponent, in hexadecimal, inf and nan, and texts with other
    // characters where a number would start, are left to the conversion.
    Shape GetShape(double& integer) const
    {
        size_t at = 0;
        while (at < m_Length && IsAsciiSpace((*this)[at]))
            ++at;
        const bool negative = at < m_Length && (*this)[at] == '-';
        if (at < m_Length && ((*this)[at] == '+' || negative))
            ++at;
        if (at == m_Length)
            return ShapeNotNumber;
        const wxUint32 first = (*this)[at];
        if (first >= 128)
            return ShapeUnknown;
        if (first == 'i' || first == 'I' || first == 'n' || first == 'N')
            return CouldBeInfinityOrNan(at) ? ShapeUnknown : ShapeNotNumber;
        if (!IsAsciiDigit(first) && first != '.')
            return ShapeNotNumber;

        const size_t digitsFrom = at;
        while (at < m_Length && IsAsciiDigit((*this)[at]))
            ++at;
        if (at == m_Length && at - digitsFrom <= 18)
        {
            unsigned long long whole = 0;
            for (size_t i = digitsFrom; i < at; ++i)
                whole = whole * 10 + ((*this)[i] - '0');
            integer = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
            return ShapeInteger;
        }
        return CouldBeDecimal(digitsFrom) ? ShapeUnknown : ShapeNotNumber;
    }

    // As ToNumber does.
    bool IsNumber(double& number) const
    {
        switch (GetShape(number))
        {
        case ShapeInteger:
            return true;
        case ShapeNotNumber:
            if (PointSeparatesDecimals())
                return false;
            [[fallthrough]];
        default:
            return ToNumber(ToString(), number);
        }
    }

    // Whether the rest from the position, which holds a digit, reads as a whole decimal integer
    // as the toolkit's conversion reads it: digits up to the end (or to a nul, where the
    // conversion stops), within the range of long.
    bool IsInteger(size_t at, long& value)
    {
        if (at < m_NotIntegerBefore)
            return false;
        if ((*this)[at] >= 128)
            return ToString().Mid(at).ToLong(&value);
        long integer = 0;
        bool inRange = true;
        size_t end = at;
        for (; end < m_Length && IsAsciiDigit((*this)[end]); ++end)
        {
            const long digit = static_cast<long>((*this)[end] - '0');
            inRange = inRange && integer <= (LONG_MAX - digit) / 10;
            if (inRange)
                integer = integer * 10 + digit;
        }
        if (end < m_Length && (*this)[end] != 0)
        {
            // The later digits of this run end at the same character.
            m_NotIntegerBefore = end;
            return false;
        }
        value = integer;
        return inRange;
    }

    // The first position from which every rest reads as a trailing integer, as far as digits go;
    // 0 when the text holds a nul or characters beyond ASCII, for which it is not worked out.
    size_t TrailingDigitsFrom() const
    {
        for (size_t at = 0; at < m_Length; ++at)
            if ((*this)[at] == 0 || (*this)[at] >= 128)
                return 0;
        size_t from = m_Length;
        while (from > 0 && IsAsciiDigit((*this)[from - 1]))
            --from;
        return from;
    }

    // How many characters from the start are ASCII and not nul, up to the limit.
    size_t PlainPrefixLength(size_t limit) const
    {
        size_t length = 0;
        while (length < m_Length && length < limit && (*this)[length] != 0 && (*this)[length] < 128)
            ++length;
        return length;
    }

private:
    // The conversion takes "inf", "infinity" and "nan" in any case (and "nan(...)").
    bool CouldBeInfinityOrNan(size_t at) const
    {
        if (m_Length - at < 3)
            return false;
        char word[3];
        for (size_t i = 0; i < 3; ++i)
        {
            const wxUint32 c = (*this)[at + i];
            if (c >= 128)
                return true;
            word[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        }
        return std::equal(word, word + 3, "inf") || std::equal(word, word + 3, "nan");
    }

    // Whether the text from the position can be a decimal number in the C library's form, with
    // the point: digits, a point, more digits, an exponent, and nothing after it (or a nul, where
    // the conversion stops). A text that is not cannot be one for the conversion either.
    bool CouldBeDecimal(size_t at) const
    {
        if (at + 1 < m_Length && (*this)[at] == '0' && ((*this)[at + 1] == 'x' || (*this)[at + 1] == 'X'))
            return true;
        size_t digits = 0;
        const auto skipDigits = [&] {
            for (; at < m_Length && IsAsciiDigit((*this)[at]); ++at)
                ++digits;
        };
        skipDigits();
        if (at < m_Length && (*this)[at] == '.')
        {
            ++at;
            skipDigits();
        }
        if (digits == 0)
            return false;
        if (at < m_Length && ((*this)[at] == 'e' || (*this)[at] == 'E'))
        {
            size_t exponent = at + 1;
            if (exponent < m_Length && ((*this)[exponent] == '+' || (*this)[exponent] == '-'))
                ++exponent;
            if (exponent < m_Length && IsAsciiDigit((*this)[exponent]))
            {
                at = exponent;
                skipDigits();
            }
        }
        return at == m_Length || (*this)[at] == 0;
    }

    const Char* m_Text;
    size_t m_Length;
    size_t m_NotIntegerBefore = 0;
};

template <class Char>
int CompareCodes(Codes<Char> own, Codes<Char> other)
{
    if (own == other)
        return 0;
    double ownNumber = 0.0;
    double otherNumber = 0.0;
    const bool ownIsNumber = own.IsNumber(ownNumber);
    const bool otherIsNumber = other.IsNumber(otherNumber);
    if (ownIsNumber && otherIsNumber)
        return qbStringProperty::CompareNumbers(ownNumber, otherNumber);
    if (ownIsNumber != otherIsNumber)
        return ownIsNumber ? -1 : 1;

    const size_t common = std::min(own.Length(), other.Length());
    for (size_t at = 0; at < common; ++at)
    {
        const signed char a = Narrow(own[at]);
        const signed char b = Narrow(other[at]);
        long ownInteger = 0;
        long otherInteger = 0;
        if (IsAsciiDigit(a) && IsAsciiDigit(b) && own.IsInteger(at, ownInteger) &&
            other.IsInteger(at, otherInteger))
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
    if (own.Length() != other.Length())
        return own.Length() < other.Length() ? -1 : 1;
    // Different texts that narrow to the same bytes ("é" and "ü" both become '?'): their
    // characters decide, so that the order does not depend on which text is asked first.
    return own.ToString().compare(other.ToString()) < 0 ? -1 : 1;
}

Codes<wchar_t> CodesOf(const wxString& text)
{
    return Codes<wchar_t>(text.wc_str(), text.length());
}

int CompareTexts(const wxString& own, const wxString& other)
{
    return CompareCodes(CodesOf(own), CodesOf(other));
}
} // namespace

qbStringProperty::qbStringProperty()
{
    Init(nullptr, wxString(), wxPG_LABEL_STRING, 0, wxString());
}

qbStringProperty::qbStringProperty(qbObjectWithProperties* owner, const wxString& label,
                                   const wxString& name, int flags, const wxString& value)
    : qbProperty(owner)
{
    Init(owner, label, name, flags, value);
}

qbStringProperty::~qbStringProperty()
{
    DropUndoRecords();
}

qbStringProperty& qbStringProperty::operator=(const qbStringProperty& other)
{
    if (this != &other)
    {
        StoreValue(other.GetValue());
        CopyLabelNameAndFlags(other);
    }
    return *this;
}

void qbStringProperty::Init(qbObjectWithProperties* owner, const wxString& label, const wxString& name,
                            int flags, const wxString& value)
{
    qbProperty::Init(owner, label, name, flags);
    StoreValue(value);
}

void qbStringProperty::SetValue(const wxString& value)
{
    // Compared uncut: a text longer than the limit counts as a change every time.
    if (m_Value != value)
        m_Changed = true;
    if (IsTooLong(value))
        StoreValue(Cut(value));
    else
        StoreValue(value); // no copy for the common case
}

wxString qbStringProperty::GetValue() const
{
    return m_Value.Get();
}

void qbStringProperty::SetMaxLength(int maxLength)
{
    m_MaxLength = maxLength;
    const wxString value = GetValue();
    const wxString cut = Cut(value);
    if (cut.length() != value.length())
        StoreValue(cut);
}

bool qbStringProperty::IsTooLong(const wxString& value) const
{
    return m_MaxLength >= 0 && static_cast<size_t>(m_MaxLength) < value.length();
}

wxString qbStringProperty::Cut(const wxString& value) const
{
    return IsTooLong(value) ? value.Left(m_MaxLength) : value;
}

void qbStringProperty::StoreValue(const wxString& value)
{
    NoteChange();
    m_Value.Assign(value);
    const Codes<wchar_t> codes = CodesOf(value);
    double integer = 0;
    m_Shape = codes.GetShape(integer);
    if (m_Shape == ShapeInteger)
    {
        m_Integer = integer;
        return;
    }
    m_PrefixLength = static_cast<unsigned char>(codes.PlainPrefixLength(sizeof m_Prefix));
    std::copy(value.wc_str(), value.wc_str() + m_PrefixLength, m_Prefix);
    m_NoIntegerBefore = static_cast<unsigned char>(std::min<size_t>(codes.TrailingDigitsFrom(), UCHAR_MAX));
}

wxArrayString qbStringProperty::GetLines() const
{
    const wxString value = GetValue();
    wxArrayString lines;
    if (!m_MultiLine)
    {
        lines.Add(value);
        return lines;
    }
    size_t start = 0;
    for (size_t at = value.find(LineBreak); at != wxString::npos; at = value.find(LineBreak, start))
    {
        lines.Add(value.substr(start, at - start));
        start = at + LineBreak.length();
    }
    if (start < value.length())
        lines.Add(value.substr(start));
    return lines;
}

wxPGProperty* qbStringProperty::AddPropertyToPropertyGrid(wxPropertyGrid* grid)
{
    wxPGProperty* row = m_MultiLine
        ? static_cast<wxPGProperty*>(new wxLongStringProperty(GetLabel(), GetName(), GetValue()))
        : new wxStringProperty(GetLabel(), GetName(), GetValue());
    return AppendToGrid(grid, row);
}

void qbStringProperty::SaveToXml(wxXmlNode* element)
{
    wxCHECK_RET(element, "qbStringProperty::SaveToXml: no element");
    element->AddAttribute(GetXmlAttributeName(), GetValue());
}

bool qbStringProperty::OnGridPropertyChanged(wxPGProperty* row, qbProperty*)
{
    wxCHECK_MSG(row, false, "qbStringProperty::OnGridPropertyChanged: no row");
    StoreValue(Cut(row->GetValueAsString(0)));
    return false;
}

void* qbStringProperty::CreateUndoValue()
{
    return new wxString(GetValue());
}

void qbStringProperty::RestoreUndoValue(void* value)
{
    if (value)
        StoreValue(*static_cast<const wxString*>(value));
}

void qbStringProperty::DeleteUndoValue(void* value)
{
    delete static_cast<wxString*>(value);
}

void qbStringProperty::SetValueFromVariant(const wxVariant& value, int)
{
    SetValue(value.IsNull() ? wxString() : value.MakeString());
}

void qbStringProperty::CheckGridValue(wxPGProperty* row)
{
    if (row && m_Value != row->GetValueAsString(0))
        row->SetValueToUnspecified();
}

bool qbStringProperty::GetAsciiDisplay(const qbProperty& property, std::string_view& bytes)
{
    return typeid(property) == typeid(qbStringProperty) &&
           static_cast<const qbStringProperty&>(property).m_Value.GetAscii(bytes);
}

bool qbStringProperty::GetWholeNumber(const qbProperty& property, double& number)
{
    if (typeid(property) != typeid(qbStringProperty))
        return false;
    const auto& string = static_cast<const qbStringProperty&>(property);
    if (string.m_Shape != ShapeInteger)
        return false;
    number = string.m_Integer;
    return true;
}

wxString qbStringProperty::GetValueAsString() const
{
    return GetValue();
}

int qbStringProperty::Compare(const qbProperty* other) const
{
    wxCHECK_MSG(other, 0, "qbStringProperty::Compare: no property");
    // A kind derived from this one may give its value otherwise: only this kind is read in place,
    // and both sides are read alike, or the order would depend on which side is asked.
    if (typeid(*this) != typeid(qbStringProperty) || typeid(*other) != typeid(qbStringProperty))
        return CompareTexts(GetValueAsString(), other->GetValueAsString());
    const auto& that = static_cast<const qbStringProperty&>(*other);
    int order = 0;
    if (CompareHints(that, order))
        return order;
    std::string_view own;
    std::string_view others;
    if (m_Value.GetAscii(own) && that.m_Value.GetAscii(others))
        return CompareCodes(Codes<unsigned char>(reinterpret_cast<const unsigned char*>(own.data()), own.size()),
                            Codes<unsigned char>(reinterpret_cast<const unsigned char*>(others.data()), others.size()));
    return CompareTexts(GetValue(), that.GetValue());
}

// The steps of the full comparison that the hints can take: numbers against numbers and texts,
// and texts whose first plain characters differ before a trailing integer could start.
bool qbStringProperty::CompareHints(const qbStringProperty& other, int& order) const
{
    if (m_Shape == ShapeInteger && other.m_Shape == ShapeInteger)
    {
        order = CompareNumbers(m_Integer, other.m_Integer);
        return true;
    }
    if (m_Shape == ShapeUnknown || other.m_Shape == ShapeUnknown || !PointSeparatesDecimals())
        return false;
    if (m_Shape != other.m_Shape)
    {
        order = m_Shape == ShapeInteger ? -1 : 1;
        return true;
    }
    const size_t known = std::min(m_PrefixLength, other.m_PrefixLength);
    for (size_t at = 0; at < known; ++at)
    {
        const char a = m_Prefix[at];
        const char b = other.m_Prefix[at];
        if (IsAsciiDigit(a) && IsAsciiDigit(b) && at >= m_NoIntegerBefore && at >= other.m_NoIntegerBefore)
            return false;
        if (a != b)
        {
            order = a < b ? -1 : 1;
            return true;
        }
    }
    return false;
}

wxVariant qbStringProperty::GetVariant() const
{
    return wxVariant(GetValueAsString());
}
