/*
 * Implements the single-precision property. Values come in as float. The grid row edits a double.
 * XML and copies between objects go through fixed decimal text. A grid edit is read as a double
 * and narrowed into m_Value, and it is reported back as a change when narrowing altered it.
 * CheckGridValue blanks a double row that no longer matches the stored float.
 */
#include "FloatProperty.h"

#include "NumberReading.h"

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/xml/xml.h>


wxIMPLEMENT_DYNAMIC_CLASS(qbFloatProperty, qbObject);

qbFloatProperty::qbFloatProperty() : qbValueProperty(nullptr)
{
    Init(nullptr, wxString(), wxPG_LABEL_STRING, 0, 0.0f);
}

qbFloatProperty::qbFloatProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name,
                                 int flags, float value)
    : qbValueProperty(owner)
{
    Init(owner, label, name, flags, value);
}

qbFloatProperty& qbFloatProperty::operator=(const qbFloatProperty& other)
{
    qbValueProperty::operator=(other);
    return *this;
}

void qbFloatProperty::SetValue(float value)
{
    StoreChanged(value);
}

wxPGProperty* qbFloatProperty::AddPropertyToPropertyGrid(wxPropertyGrid* grid)
{
    // The row starts from the value widened to double. The precision attribute is set once the row
    // is in the grid.
    auto* row = new wxFloatProperty(GetLabel(), GetName(), static_cast<double>(GetValue()));
    AppendToGrid(grid, row);
    row->SetAttribute(wxPG_FLOAT_PRECISION, wxVariant(static_cast<long>(m_Precision)));
    return row;
}

void qbFloatProperty::SaveToXml(wxXmlNode* element)
{
    wxCHECK_RET(element, "no element to write into");
    element->AddAttribute(GetXmlAttributeName(), qbFixedText(GetValue(), 6));
}

bool qbFloatProperty::OnGridPropertyChanged(wxPGProperty* row, qbProperty*)
{
    wxCHECK_MSG(row, false, "no grid row");
    double shown = 0.0;
    // A row value that reads as no number leaves m_Value as it is and reports nothing to redraw.
    if (!qbReadDouble(row->GetValue(), shown))
        return false;
    // Written straight into m_Value, so m_Changed is not raised here. Example: an entry of 0.1 is
    // narrowed to 0.100000001490116…, which differs from 0.1, so true is returned and the grid
    // shows the narrowed value.
    m_Value = qbNarrowedFloat(shown);
    return shown != static_cast<double>(m_Value);
}

void qbFloatProperty::SetValueFromVariant(const wxVariant& value, int)
{
    double number = 0.0;
    qbReadDouble(value, number);
    SetValue(qbNarrowedFloat(number));
}

void qbFloatProperty::CheckGridValue(wxPGProperty* row)
{
    // Only a row holding a double is compared; a row of any other type is left untouched.
    if (row && row->GetValue().GetType() == "double" && row->GetValue().GetDouble() != GetValueAsDouble())
        row->SetValueToUnspecified();
}

wxString qbFloatProperty::GetValueAsString() const
{
    return qbFixedText(GetValue(), 2);
}

int qbFloatProperty::Compare(const qbProperty* other) const
{
    wxCHECK_MSG(other, 0, "no property to compare with");
    const double own = GetValueAsDouble();
    const double theirs = other->GetValueAsDouble();
    return own < theirs ? -1 : (own == theirs ? 0 : 1);
}

int qbFloatProperty::GetValueAsInt() const
{
    return qbSaturatedInt(GetValue());
}

wxVariant qbFloatProperty::GetVariant() const
{
    return wxVariant(GetValueAsDouble());
}

bool qbFloatProperty::IsNumeric() const
{
    return true;
}

double qbFloatProperty::GetValueAsDouble() const
{
    return static_cast<double>(GetValue());
}
