// Base of the properties made of several named sub-values. An object finds such a property also
// under "name.child" and copies it with CopyFrom; the concrete kinds hold the values.
#pragma once

#include "Property.h"

#include <wx/dynarray.h>

class qbMultiProperty : public qbProperty
{
public:
    explicit qbMultiProperty(qbObjectWithProperties* owner = nullptr);

    int GetChildrenCount() const { return static_cast<int>(m_ChildNames.GetCount()); }
    // Nothing for an index outside the names.
    void SetChildName(const wxString& name, int index);

    // Slots added after those of qbProperty.
    // True for the property's name, ".", and one of its sub-value names (exact, case-sensitive).
    virtual bool MatchesChildName(const wxString& text) const;
    virtual wxString GetMultiValueString() const;
    virtual void CopyFrom(const qbProperty* other);
    virtual wxArrayString GetChildNames() const;

    wxArrayInt m_Indexes;
    wxArrayInt m_Ids;
    wxArrayString m_ChildNames;
};
