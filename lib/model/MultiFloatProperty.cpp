/*
 * Constructs float multi-value properties; the default constructor, which the toolkit's dynamic
 * class creation calls, leaves the property unowned, unnamed and without sub-values.
 */
#include "MultiFloatProperty.h"

wxIMPLEMENT_DYNAMIC_CLASS(qbMultiFloatProperty, qbObject);

qbMultiFloatProperty::qbMultiFloatProperty() : qbMultiNumberProperty(nullptr)
{
    Init(nullptr, wxString(), wxArrayString(), 0);
}

qbMultiFloatProperty::qbMultiFloatProperty(qbObjectWithProperties* owner, const wxString& name,
                                           const wxArrayString& childNames, int flags)
    : qbMultiNumberProperty(owner)
{
    Init(owner, name, childNames, flags);
}
