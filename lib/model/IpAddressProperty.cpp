/*
 * Implements the IPv4 property, which keeps the text as entered in m_Text and the parsed number
 * with its validity in m_Value and m_Valid. TakeText stores a text and parses it, while SetValue
 * with a number goes the other way and formats the text. The length limit cuts texts coming in
 * through SetValue, grid edits and variants. Init and undo restore take the text as given. An undo
 * record is a heap copy of the text, made, restored and deleted by the three undo methods.
 */
#include "IpAddressProperty.h"

#include "NumberReading.h"

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/xml/xml.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbIpAddressProperty, qbObject);

qbIpAddressProperty::qbIpAddressProperty()
{
    // Only the base is initialised: the text stays empty, the value 0 and the flag not valid.
    qbProperty::Init(nullptr, wxString(), wxPG_LABEL_STRING, 0);
}

qbIpAddressProperty::qbIpAddressProperty(qbObjectWithProperties* owner, const wxString& label,
                                         const wxString& name, int flags, const wxString& text)
    : qbProperty(owner)
{
    Init(owner, label, name, flags, text);
}

qbIpAddressProperty::~qbIpAddressProperty()
{
    DropUndoRecords();
}

qbIpAddressProperty& qbIpAddressProperty::operator=(const qbIpAddressProperty& other)
{
    if (this != &other)
    {
        // The text is parsed again rather than copying the other's value and flag; m_Changed is
        // not raised.
        TakeText(other.GetText());
        CopyLabelNameAndFlags(other);
    }
    return *this;
}

void qbIpAddressProperty::Init(qbObjectWithProperties* owner, const wxString& label, const wxString& name,
                               int flags, const wxString& text)
{
    qbProperty::Init(owner, label, name, flags);
    TakeText(text);
}

void qbIpAddressProperty::TakeText(const wxString& text)
{
    m_Text.Assign(text);
    m_Value = ParseAddress(text);
}

wxString qbIpAddressProperty::Cut(const wxString& text) const
{
    // Example with the default limit of 15: a 16-character text keeps its first 15. A negative
    // limit keeps everything.
    if (m_MaxLength >= 0 && static_cast<size_t>(m_MaxLength) < text.length())
        return text.Left(m_MaxLength);
    return text;
}

void qbIpAddressProperty::SetValue(const wxString& text)
{
    // Compared before cutting, so a text that differs from the stored one only beyond the limit
    // still raises m_Changed.
    if (m_Text != text)
        m_Changed = true;
    TakeText(Cut(text));
}

void qbIpAddressProperty::SetValue(std::uint32_t value)
{
    if (value != m_Value)
        m_Changed = true;
    m_Value = value;
    m_Text.Assign(FormatAddress(value));
}

void qbIpAddressProperty::SetMaxLength(int maxLength)
{
    m_MaxLength = maxLength;
    const wxString text = GetText();
    const wxString cut = Cut(text);
    // The value and validity parsed from the longer text stay as they were.
    if (cut.length() != text.length())
        m_Text.Assign(cut);
}

std::uint32_t qbIpAddressProperty::ParseAddress(const wxString& text)
{
    m_Valid = false;
    std::uint32_t value = 0;
    wxString rest = text;
    // The last three parts from the right; whatever stands before them is the first part.
    for (int shift = 0; shift < 24; shift += 8)
    {
        if (rest.empty())
            return 0;
        const long long part = qbLeadingInteger(rest.AfterLast('.'));
        if (part > 255)
            return 0;
        // Only the low byte of the part is kept before shifting it into place.
        value |= static_cast<std::uint32_t>(part & 0xFF) << shift;
        rest = rest.BeforeLast('.'); // empty when there is no "."
    }
    if (rest.empty())
        return 0;
    const long long first = qbLeadingInteger(rest);
    if (first > 255)
        return 0;
    m_Valid = true;
    return value | static_cast<std::uint32_t>(first & 0xFF) << 24;
}

wxString qbIpAddressProperty::FormatAddress(std::uint32_t value)
{
    // Each field is at most 255 after shifting and masking.
    return wxString::Format("%d.%d.%d.%d", value >> 24, (value >> 16) & 0xFF, (value >> 8) & 0xFF,
                            value & 0xFF);
}

wxPGProperty* qbIpAddressProperty::AddPropertyToPropertyGrid(wxPropertyGrid* grid)
{
    // A plain text row: the grid checks nothing about the address.
    auto* row = new wxStringProperty(GetLabel(), GetName(), GetText());
    return AppendToGrid(grid, row);
}

void qbIpAddressProperty::SaveToXml(wxXmlNode* element)
{
    wxCHECK_RET(element, "no element to write into");
    // The text is saved, so an entry that is not an address is written back exactly as typed.
    element->AddAttribute(GetXmlAttributeName(), GetText());
}

bool qbIpAddressProperty::OnGridPropertyChanged(wxPGProperty* row, qbProperty*)
{
    wxCHECK_MSG(row, false, "no grid row");
    // Returns false, so the grid keeps showing what was typed; m_Changed is not raised.
    TakeText(Cut(row->GetValueAsString(0)));
    return false;
}

void* qbIpAddressProperty::CreateUndoValue()
{
    // The caller holds the copy until DeleteUndoValue frees it.
    return new wxString(GetText());
}

void qbIpAddressProperty::RestoreUndoValue(void* value)
{
    // A null record changes nothing; the restored text is not cut.
    if (value)
        TakeText(*static_cast<const wxString*>(value));
}

void qbIpAddressProperty::DeleteUndoValue(void* value)
{
    delete static_cast<wxString*>(value);
}

void qbIpAddressProperty::SetValueFromVariant(const wxVariant& value, int)
{
    if (value.GetType() == "string")
    {
        const wxString text = value.GetString();
        if (m_Text != text)
            m_Changed = true;
        // Parsed whole, kept cut.
        m_Value = ParseAddress(text);
        m_Text.Assign(Cut(text));
        return;
    }
    long number = 0;
    // The number is converted to 32 bits, so -1 becomes 255.255.255.255. A variant that reads as
    // no number changes nothing.
    if (qbReadLong(value, number))
        SetValue(static_cast<std::uint32_t>(number));
}

void qbIpAddressProperty::CheckGridValue(wxPGProperty* row)
{
    // Compared by text, not by the parsed number.
    if (row && m_Text != row->GetValueAsString(0))
        row->SetValueToUnspecified();
}

wxString qbIpAddressProperty::GetValueAsString() const
{
    return GetText();
}

int qbIpAddressProperty::Compare(const qbProperty* other) const
{
    wxCHECK_MSG(other, 0, "no property to compare with");
    const auto theirs = static_cast<std::uint32_t>(other->GetValueAsInt());
    return m_Value < theirs ? -1 : (m_Value > theirs ? 1 : 0);
}

int qbIpAddressProperty::GetValueAsInt() const
{
    return static_cast<int>(m_Value);
}

wxVariant qbIpAddressProperty::GetVariant() const
{
    return wxVariant(GetText());
}
