// A heading that starts a group of properties: its label prefixes the names of the properties
// added after it, it shows as a category row and becomes a child element in XML.
#pragma once

#include "Property.h"

class qbCategoryProperty : public qbProperty
{
public:
    qbCategoryProperty();
    qbCategoryProperty(qbObjectWithProperties* owner, const wxString& label);

    void Init(qbObjectWithProperties* owner, const wxString& label);
    bool IsExpanded() const { return m_IsExpanded; }

    wxPGProperty* AddPropertyToPropertyGrid(wxPropertyGrid* grid) override;
    void SaveToXml(wxXmlNode* element) override;
    bool OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous) override;
    void SetValueFromVariant(const wxVariant& value, int childIndex) override;
    void CheckGridValue(wxPGProperty* row) override;
    wxString GetValueAsString() const override;
    bool IsCategory() const override;
    int Compare(const qbProperty* other) const override;
    wxVariant GetVariant() const override;
    void SetExpanded(bool expanded, const wxString& childName) override;

    bool m_IsExpanded = true;

private:
    wxDECLARE_DYNAMIC_CLASS(qbCategoryProperty);
};
