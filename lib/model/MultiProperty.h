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
    // Read access without a copy.
    virtual const wxArrayString* GetChildNamesPtr() const;
    virtual void SetIds(const wxArrayInt& ids, const wxArrayInt& indexes);
    virtual void AddId(int id, int index);

    // Id 0 gives m_SubIndex. Any other id: the place of the first index that equals the id's
    // position in m_Ids, -1 when no index does; 0 for an id that is not registered.
    int GetIndexOfId(int id) const override;
    bool HasSeveralIds() const override;
    bool HasId(int id) const override;

    // Parallel lists: index i belongs to id i.
    wxArrayInt m_Indexes;
    wxArrayInt m_Ids;
    wxArrayString m_ChildNames;

protected:
    // The first child element of the parent with that name; null when there is none.
    static wxXmlNode* FindChildElement(wxXmlNode* parent, const wxString& name);
    // Appends the text row that holds the sub-value rows, showing the text; the kind adds them.
    wxPGProperty* AppendCompositeRow(wxPropertyGrid* grid, const wxString& text) const;
    // A child row sits under a composite row; a row right under a category or the grid's root
    // is a composite row of its own, even one without sub-values.
    static bool IsChildRow(const wxPGProperty* row);
};
