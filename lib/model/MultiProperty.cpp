#include "MultiProperty.h"

qbMultiProperty::qbMultiProperty(qbObjectWithProperties* owner) : qbProperty(owner)
{
    m_IsMulti = true;
}

void qbMultiProperty::SetChildName(const wxString& name, int index)
{
    if (index >= 0 && index < GetChildrenCount())
        m_ChildNames[index] = name;
}

bool qbMultiProperty::MatchesChildName(const wxString& text) const
{
    const wxString& name = GetName();
    if (text.length() <= name.length() + 1 || !text.StartsWith(name) || text[name.length()] != '.')
        return false;
    return m_ChildNames.Index(text.Mid(name.length() + 1), true) != wxNOT_FOUND;
}

wxString qbMultiProperty::GetMultiValueString() const
{
    return GetValueAsString();
}

void qbMultiProperty::CopyFrom(const qbProperty*)
{
}

wxArrayString qbMultiProperty::GetChildNames() const
{
    return m_ChildNames;
}
