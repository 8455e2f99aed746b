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
    m_ChildNames = childNames;
    m_Values.resize(childNames.GetCount(), 0);
}
