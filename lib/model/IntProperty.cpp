/*
 * Adds the signed 32-bit kind's grid row to the shared integer family. The row is a wxIntProperty
 * holding the value widened to long, edited with the spin control.
 */
#include "IntProperty.h"

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbIntProperty, qbObject);

qbIntProperty::qbIntProperty() : qbIntegerProperty(nullptr)
{
    Init(nullptr, wxString(), wxPG_LABEL_STRING, 0, 0);
}

qbIntProperty::qbIntProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name,
                             int flags, std::int32_t value)
    : qbIntegerProperty(owner)
{
    Init(owner, label, name, flags, value);
}

wxPGProperty* qbIntProperty::AddPropertyToPropertyGrid(wxPropertyGrid* grid)
{
    auto* row = new wxIntProperty(GetLabel(), GetName(), static_cast<long>(GetValue()));
    // SpinEditor registers the additional editors before handing out the spin control, so this
    // works on first use.
    row->SetEditor(SpinEditor());
    return AppendToGrid(grid, row);
}
