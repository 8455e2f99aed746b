#include "StringProperty.h"

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/xml/xml.h>

#include <cwchar>

wxIMPLEMENT_DYNAMIC_CLASS(qbStringProperty, qbObject);

namespace
{
const wxString LineBreak = "\\n";

// The character's 8-bit form: ASCII as it is, others through the current locale; a character
// the locale cannot narrow becomes '?', so such texts still sort in a fixed order.
signed char Narrow(wxUniChar c)
{
    const wxUint32 code = c.GetValue();
    if (code < 128)
        return static_cast<signed char>(code);
    const int narrowed = std::wctob(static_cast<wint_t>(code));
    return static_cast<signed char>(narrowed == EOF ? '?' : narrowed);
}

bool IsAsciiDigit(signed char c)
{
    return c >= '0' && c <= '9';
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

// A whole-text number. NaN is not taken as one: it orders against nothing, and sorting with it
// would break the ordering that sorts rely on.
bool ToNumber(const wxString& text, double& number)
{
    return text.ToDouble(&number) && number == number;
}

int CompareTexts(const wxString& own, const wxString& other)
{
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
    // Different texts that narrow to the same bytes ("é" and "ü" both become '?'): their
    // characters decide, so that the order does not depend on which text is asked first.
    return own.compare(other) < 0 ? -1 : 1;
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
        m_Value = other.m_Value;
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
    StoreValue(Cut(value));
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

wxString qbStringProperty::Cut(const wxString& value) const
{
    if (m_MaxLength >= 0 && static_cast<size_t>(m_MaxLength) < value.length())
        return value.Left(m_MaxLength);
    return value;
}

void qbStringProperty::StoreValue(const wxString& value)
{
    m_Value.Assign(value);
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
    if (grid)
        grid->Append(row);
    return row;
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

wxString qbStringProperty::GetValueAsString() const
{
    return GetValue();
}

int qbStringProperty::Compare(const qbProperty* other) const
{
    wxCHECK_MSG(other, 0, "qbStringProperty::Compare: no property");
    return CompareTexts(GetValue(), other->GetValueAsString());
}

wxVariant qbStringProperty::GetVariant() const
{
    return wxVariant(GetValueAsString());
}
