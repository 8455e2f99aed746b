/*
 * Constructs integer multi-value properties and lets their sub-value names be replaced later while
 * the values keep their places.
 */
#include "MultiIntProperty.h"

wxIMPLEMENT_DYNAMIC_CLASS(qbMultiIntProperty, qbObject);

qbMultiIntProperty::qbMultiIntProperty() : qbMultiNumberProperty(nullptr)
{
    Init(nullptr, wxString(), wxArrayString(), 0);
}

qbMultiIntProperty::qbMultiIntProperty(qbObjectWithProperties* owner, const wxString& name,
                                       const wxArrayString& childNames, int flags)
    : qbMultiNumberProperty(owner)
{
    Init(owner, name, childNames, flags);
}

void qbMultiIntProperty::SetNames(const wxArrayString& childNames)
{
    // Copied first: the names may be this property's own.
    const wxArrayString names(childNames);
    m_ChildNames = names;
    // Three values under four names keep all three and gain a 0; under two names the third is
    // dropped.
    m_Values.resize(names.GetCount(), 0);
}
