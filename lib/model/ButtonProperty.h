// A grid text row with a button beside it, for code that builds its own rows; the click goes to
// the owning object's OnPropertyButton. The grid owns the row; the owner outlives it.
#pragma once

#include "ButtonRow.h"

#include <wx/propgrid/props.h>

class qbButtonProperty : public qbButtonRow<wxStringProperty>
{
public:
    // No owner and no button.
    qbButtonProperty();
    // The text-and-button editor, also without an owner (a click then reaches nobody).
    qbButtonProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name);

private:
    wxDECLARE_DYNAMIC_CLASS(qbButtonProperty);
};
