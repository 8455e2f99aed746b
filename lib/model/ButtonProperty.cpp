/*
 * Builds the text-and-button row over wxStringProperty with an empty value; only the owner
 * constructor shows the button.
 */
#include "ButtonProperty.h"

wxIMPLEMENT_DYNAMIC_CLASS(qbButtonProperty, wxPGProperty);

qbButtonProperty::qbButtonProperty() : qbButtonRow(nullptr, wxString(), wxString(), wxString())
{
}

qbButtonProperty::qbButtonProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name)
    : qbButtonRow(owner, label, name, wxString())
{
    ShowButton();
}
