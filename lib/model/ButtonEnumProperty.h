// A grid choice row with a button beside it, for code that builds its own rows; the click goes
// to the owning object's OnPropertyButton. Choices are given afterwards through the row class.
// The grid owns the row; the owner outlives it.
#pragma once

#include "ButtonRow.h"

#include <wx/propgrid/props.h>

class qbButtonEnumProperty : public qbButtonRow<wxEnumProperty>
{
public:
    // No owner and no button.
    qbButtonEnumProperty();
    // The text-and-button editor, also without an owner (a click then reaches nobody).
    qbButtonEnumProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name);

private:
    wxDECLARE_DYNAMIC_CLASS(qbButtonEnumProperty);
};
