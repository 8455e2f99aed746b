/*
 * Keeps a colour as one packed RGBA number and carries it between the grid's colour row, an XML
 * attribute and the text "(r,g,b)" with an optional alpha suffix. StoreColour rejects invalid
 * colours and writes without marking a change, while SetColour raises m_Changed when the packed
 * value differs. Undo records are heap wxColour copies. It gives no order: Compare returns 0 and
 * the variant is empty.
 */
#include "ColorProperty.h"

#include "NumberReading.h"

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/xml/xml.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbColorProperty, qbObject);

namespace
{
// The lowest eight bits of a component's leading number.
unsigned char LowByte(long long number)
{
    return static_cast<unsigned char>(number & 0xFF);
}
} // namespace

qbColorProperty::qbColorProperty()
{
    // Only the base Init runs here, so no colour passes through StoreColour.
    qbProperty::Init(nullptr, wxString(), wxPG_LABEL_STRING, 0);
}

qbColorProperty::qbColorProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name,
                                 int flags, const wxColour& colour)
    : qbProperty(owner)
{
    Init(owner, label, name, flags, colour);
}

qbColorProperty::~qbColorProperty()
{
    DropUndoRecords();
}

void qbColorProperty::Init(qbObjectWithProperties* owner, const wxString& label, const wxString& name,
                           int flags, const wxColour& colour)
{
    qbProperty::Init(owner, label, name, flags);
    StoreColour(colour);
}

void qbColorProperty::StoreColour(const wxColour& colour)
{
    // An invalid colour returns early and leaves m_Colour as it was, so SetColour then sees no
    // difference and marks no change.
    wxCHECK_RET(colour.IsOk(), "an invalid colour is no value");
    m_Colour = colour.GetRGBA();
}

void qbColorProperty::SetColour(const wxColour& colour)
{
    const wxUint32 old = m_Colour;
    StoreColour(colour);
    if (m_Colour != old)
        m_Changed = true;
}

wxColour qbColorProperty::GetColour() const
{
    wxColour colour;
    colour.SetRGBA(m_Colour);
    return colour;
}

wxPGProperty* qbColorProperty::AddPropertyToPropertyGrid(wxPropertyGrid* grid)
{
    auto* row = new wxColourProperty(GetLabel(), GetName(), GetColour());
    row->SetAttribute("HasAlpha", wxVariant(true));
    return AppendToGrid(grid, row);
}

void qbColorProperty::SaveToXml(wxXmlNode* element)
{
    wxCHECK_RET(element, "no element to write into");
    element->AddAttribute(GetXmlAttributeName(), GetValueAsString());
}

bool qbColorProperty::OnGridPropertyChanged(wxPGProperty* row, qbProperty*)
{
    wxCHECK_MSG(row, false, "no grid row");
    wxColour colour;
    if (ReadRow(row, colour))
        StoreColour(colour);
    return false;
}

bool qbColorProperty::ReadRow(wxPGProperty* row, wxColour& colour)
{
    const wxVariant value = row->GetValue();
    // The row holds either a plain colour or the colour row's own value type, which wraps it in
    // m_colour; any other type leaves colour invalid and the result false.
    if (value.GetType() == "wxColour")
        colour << value;
    else if (value.GetType() == "wxColourPropertyValue")
    {
        wxColourPropertyValue chosen;
        chosen << value;
        colour = chosen.m_colour;
    }
    return colour.IsOk();
}

void* qbColorProperty::CreateUndoValue()
{
    // Each record is a separate heap wxColour, freed by DeleteUndoValue.
    return new wxColour(GetColour());
}

void qbColorProperty::RestoreUndoValue(void* value)
{
    if (value)
        StoreColour(*static_cast<const wxColour*>(value));
}

void qbColorProperty::DeleteUndoValue(void* value)
{
    delete static_cast<wxColour*>(value);
}

void qbColorProperty::SetValueFromVariant(const wxVariant& value, int)
{
    const wxString text = value.IsNull() ? wxString() : value.MakeString();
    // Both give an empty text when their character is missing.
    const wxString inner = text.AfterFirst('(').BeforeLast(')');

    long long alpha = 255;
    if (text.Find("Alpha: ") != wxNOT_FOUND)
        alpha = qbLeadingInteger(text.AfterLast(' '));

    const wxArrayString parts = Split(inner, ',');
    if (parts.GetCount() < 3)
        return;
    const long long red = qbLeadingInteger(parts[0]);
    const long long green = qbLeadingInteger(parts[1]);
    const long long blue = qbLeadingInteger(parts[2]);
    // A fourth component, as in "(10,20,30,128)", overrides the suffix. Example: red 300 or -5
    // gives 0, green -1 keeps its low byte 255, blue 256 gives 0, and alpha 300 keeps 44.
    if (parts.GetCount() == 4)
        alpha = qbLeadingInteger(parts[3]);
    // Only red is tested at both ends; green and blue wrap below 0, as stored files have them.
    SetColour(wxColour(red < 0 || red > 255 ? 0 : LowByte(red), green > 255 ? 0 : LowByte(green),
                       blue > 255 ? 0 : LowByte(blue), LowByte(alpha)));
}

void qbColorProperty::CheckGridValue(wxPGProperty* row)
{
    // The row's colour, not its text: the row names the colours it knows ("Red") and writes the
    // alpha as a fourth component, so its text rarely equals this property's.
    wxColour shown;
    // A row already unspecified is left alone; a row whose value cannot be read as a colour is
    // blanked as well.
    if (row && !row->IsValueUnspecified() && (!ReadRow(row, shown) || shown.GetRGBA() != m_Colour))
        row->SetValueToUnspecified();
}

wxString qbColorProperty::GetValueAsString() const
{
    wxString text = wxString::Format("(%u,%u,%u)", Red(), Green(), Blue());
    // Appended right after the parenthesis only when alpha is not opaque, e.g. "(10,20,30)Alpha:
    // 128", the form SetValueFromVariant reads back.
    if (Alpha() != wxALPHA_OPAQUE)
        text += wxString::Format("Alpha: %u", Alpha());
    return text;
}

int qbColorProperty::Compare(const qbProperty*) const
{
    return 0;
}

int qbColorProperty::GetValueAsInt() const
{
    // Packs the components as 0xRRGGBB without alpha; e.g. (1,2,3) gives 66051.
    return static_cast<int>(Red() << 16 | Green() << 8 | Blue());
}

wxVariant qbColorProperty::GetVariant() const
{
    return wxVariant();
}
