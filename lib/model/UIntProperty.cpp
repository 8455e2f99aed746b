/*
 * Builds the unsigned-integer property on the shared integer base: both constructors hand the
 * value to Init, assignment defers wholly to the base, and the grid row is a wxUIntProperty whose
 * editor and number base follow m_Base.
 */
#include "UIntProperty.h"

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbUIntProperty, qbObject);

qbUIntProperty::qbUIntProperty() : qbIntegerProperty(nullptr)
{
    Init(nullptr, wxString(), wxPG_LABEL_STRING, 0, 0);
}

qbUIntProperty::qbUIntProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name,
                               int flags, std::uint32_t value)
    : qbIntegerProperty(owner)
{
    Init(owner, label, name, flags, value);
}

qbUIntProperty& qbUIntProperty::operator=(const qbUIntProperty& other)
{
    qbIntegerProperty::operator=(other);
    return *this;
}

wxString qbUIntProperty::GetValueAsHexString() const
{
    // Pads to two upper-case digits: 5 gives "05", 255 gives "FF", and 4096 gives "1000".
    return wxString::Format("%02X", GetValue());
}

wxPGProperty* qbUIntProperty::AddPropertyToPropertyGrid(wxPropertyGrid* grid)
{
    auto* row = new wxUIntProperty(GetLabel(), GetName(), static_cast<unsigned long>(GetValue()));
    // Any other base keeps the row's default editor.
    if (m_Base == 10)
        row->SetEditor(SpinEditor());
    // The attribute is passed as a long variant; with 16 the row shows and reads the value in
    // hexadecimal.
    row->SetAttribute(wxPG_UINT_BASE, wxVariant(static_cast<long>(m_Base)));
    return AppendToGrid(grid, row);
}
