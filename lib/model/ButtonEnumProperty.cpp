/*
 * Builds the choice row with a button over wxEnumProperty, passing null label and value arrays
 * with a count of zero, so the row starts with no choices.
 */
#include "ButtonEnumProperty.h"

wxIMPLEMENT_DYNAMIC_CLASS(qbButtonEnumProperty, wxPGProperty);

namespace
{
const wxChar* const* const NoLabels = nullptr;
const long* const NoValues = nullptr;
} // namespace

qbButtonEnumProperty::qbButtonEnumProperty()
    : qbButtonRow(nullptr, wxString(), wxString(), NoLabels, NoValues, 0)
{
}

qbButtonEnumProperty::qbButtonEnumProperty(qbObjectWithProperties* owner, const wxString& label,
                                           const wxString& name)
    : qbButtonRow(owner, label, name, NoLabels, NoValues, 0)
{
    ShowButton();
}
