// A property holding one truth value, edited in the grid with a check box. It reads back its
// own texts: "yes" (as objects copy values from each other) and "True" (from XML).
#pragma once

#include "ValueProperty.h"

class qbBoolProperty : public qbValueProperty<bool>
{
public:
    qbBoolProperty();
    qbBoolProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name, int flags,
                   bool value = false);

    // Raises m_Changed when the value differs.
    void SetValue(bool value);

    wxPGProperty* AddPropertyToPropertyGrid(wxPropertyGrid* grid) override;
    // "True" or "False".
    void SaveToXml(wxXmlNode* element) override;
    bool OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous) override;
    // True for the texts "yes" and "True" and for any non-zero number, a text that is all a
    // decimal number included; false for everything else.
    void SetValueFromVariant(const wxVariant& value, int childIndex) override;
    void CheckGridValue(wxPGProperty* row) override;
    // "yes" or "no".
    wxString GetValueAsString() const override;
    // "Yes" or "No".
    wxString GetDisplayString() const override;
    // False before true.
    int Compare(const qbProperty* other) const override;
    int GetValueAsInt() const override;
    wxVariant GetVariant() const override;
    bool IsNumeric() const override;
    double GetValueAsDouble() const override;

private:
    wxDECLARE_DYNAMIC_CLASS(qbBoolProperty);
};
