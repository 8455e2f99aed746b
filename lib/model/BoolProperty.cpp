/*
 * Stores one truth value and moves it between the grid's check-box row, an XML attribute of "True"
 * or "False", the text "yes" or "no", and 1 or 0 as a number. SetValue and SetValueFromVariant go
 * through StoreChanged, while a grid edit writes m_Value directly.
 */
#include "BoolProperty.h"

#include "NumberReading.h"

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/xml/xml.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbBoolProperty, qbObject);

qbBoolProperty::qbBoolProperty() : qbValueProperty(nullptr)
{
    Init(nullptr, wxString(), wxPG_LABEL_STRING, 0, false);
}

qbBoolProperty::qbBoolProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name,
                               int flags, bool value)
    : qbValueProperty(owner)
{
    Init(owner, label, name, flags, value);
}

void qbBoolProperty::SetValue(bool value)
{
    StoreChanged(value);
}

wxPGProperty* qbBoolProperty::AddPropertyToPropertyGrid(wxPropertyGrid* grid)
{
    auto* row = new wxBoolProperty(GetLabel(), GetName(), GetValue());
    // The check box is one of the editors that exist only once registered, which no grid may
    // have done yet.
    wxPropertyGrid::RegisterAdditionalEditors();
    row->SetEditor(wxPGEditor_CheckBox);
    return AppendToGrid(grid, row);
}

void qbBoolProperty::SaveToXml(wxXmlNode* element)
{
    wxCHECK_RET(element, "no element to write into");
    element->AddAttribute(GetXmlAttributeName(), GetValue() ? "True" : "False");
}

bool qbBoolProperty::OnGridPropertyChanged(wxPGProperty* row, qbProperty*)
{
    wxCHECK_MSG(row, false, "no grid row");
    // Only the row's text "True" counts as true; the value goes straight into m_Value without
    // StoreChanged, so m_Changed is not raised here.
    m_Value = row->GetValueAsString(0) == "True";
    return false;
}

void qbBoolProperty::SetValueFromVariant(const wxVariant& value, int)
{
    const wxString text = value.MakeString();
    long number = 0;
    // Example: a variant with the text "True" or "yes" gives true, one holding 5 gives true
    // through qbReadLong, and "no", "False" or 0 give false.
    SetValue(text == "yes" || text == "True" || (qbReadLong(value, number) && number != 0));
}

void qbBoolProperty::CheckGridValue(wxPGProperty* row)
{
    // A boolean variant's text is "1" or "0"; an unspecified row's is empty and stays so.
    if (!row)
        return;
    const wxString shown = row->GetValue().MakeString();
    // A row showing "0" while the value is true, or "1" while it is false, disagrees and is
    // blanked; matching text and empty text leave the row alone.
    if (shown == (GetValue() ? "0" : "1"))
        row->SetValueToUnspecified();
}

wxString qbBoolProperty::GetValueAsString() const
{
    return GetValue() ? "yes" : "no";
}

wxString qbBoolProperty::GetDisplayString() const
{
    return GetValue() ? "Yes" : "No";
}

int qbBoolProperty::Compare(const qbProperty* other) const
{
    wxCHECK_MSG(other, 0, "no property to compare with");
    // The other side is true for any non-zero GetValueAsInt, so numeric kinds compare too; e.g.
    // this false against a choice with number 3 gives -1.
    const bool theirs = other->GetValueAsInt() != 0;
    return GetValue() == theirs ? 0 : (GetValue() ? 1 : -1);
}

int qbBoolProperty::GetValueAsInt() const
{
    return GetValue() ? 1 : 0;
}

wxVariant qbBoolProperty::GetVariant() const
{
    return wxVariant(GetValue());
}

bool qbBoolProperty::IsNumeric() const
{
    return true;
}

double qbBoolProperty::GetValueAsDouble() const
{
    return GetValue() ? 1.0 : 0.0;
}
