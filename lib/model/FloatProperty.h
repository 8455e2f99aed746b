// A property holding one single-precision number. The grid edits a double: a value that the
// float cannot hold exactly comes back from an edit as a change for the grid to show again.
#pragma once

#include "ValueProperty.h"

class qbPool;

class qbFloatProperty : public qbValueProperty<float>
{
public:
    qbFloatProperty();
    qbFloatProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name, int flags,
                    float value = 0.0f);

    // Copies value, label, name and flags; the pool and the precision stay.
    qbFloatProperty& operator=(const qbFloatProperty& other);

    // Raises m_Changed when the value differs; a NaN on either side always does.
    void SetValue(float value);
    // Kept for the owner; the kind itself never searches it.
    void SetPool(qbPool* pool) { m_Pool = pool; }
    qbPool* GetPool() const { return m_Pool; }

    wxPGProperty* AddPropertyToPropertyGrid(wxPropertyGrid* grid) override;
    // Six decimals, in the C notation whatever the locale.
    void SaveToXml(wxXmlNode* element) override;
    bool OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous) override;
    // Numbers as they are; a text only when all of it is a number, anything else reads 0.
    void SetValueFromVariant(const wxVariant& value, int childIndex) override;
    void CheckGridValue(wxPGProperty* row) override;
    // Two decimals, in the C notation: objects copy values through this text.
    wxString GetValueAsString() const override;
    // A NaN on either side compares as larger.
    int Compare(const qbProperty* other) const override;
    // Truncated toward zero; beyond the range of int the nearest end of it, and 0 for a NaN.
    int GetValueAsInt() const override;
    wxVariant GetVariant() const override;
    bool IsNumeric() const override;
    double GetValueAsDouble() const override;

    // Decimals the grid row shows; the user of the class sets it. Assignment leaves it.
    int m_Precision = 6;

private:
    qbPool* m_Pool = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbFloatProperty);
};
