// A property holding one of a list of choices (label and number each), shown in the grid as a
// drop-down list. A switch keeps the choice by its label instead of its number, in XML and when
// it takes a value from the grid.
#pragma once

#include "ChoiceProperty.h"

class qbEnumProperty : public qbChoiceProperty
{
public:
    qbEnumProperty();
    qbEnumProperty(qbObjectWithProperties* owner, const wxString& label, wxPGChoices& choices,
                   const wxString& name, int flags, int value);

    // The index stays as it was.
    void Init(qbObjectWithProperties* owner, const wxString& label, wxPGChoices& choices,
              const wxString& name, int flags, int value);

    // Any number is kept, also one that no choice has; the text then is "?". The index stays.
    void SetValue(int value);
    wxString GetText() const override { return m_Text.Get(); }

    wxPGProperty* AddPropertyToPropertyGrid(wxPropertyGrid* grid) override;
    // The number, or with m_StoreByLabel the label of the first choice that has it.
    void SaveToXml(wxXmlNode* element) override;
    bool OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous) override;
    // The choice with the number the variant holds (with m_StoreByLabel: the label, else the
    // number); the first choice when none matches. Nothing without an owner.
    void SetValueFromVariant(const wxVariant& value, int childIndex) override;
    void CheckGridValue(wxPGProperty* row) override;
    // The number; the label is the display text.
    wxString GetValueAsString() const override;
    wxString GetDisplayString() const override;
    wxVariant GetVariant() const override;

    // With it, XML holds the label of the current choice, and a grid edit is taken by label.
    bool m_StoreByLabel = false;

protected:
    void SetText(const wxString& text) override;

private:
    // A choice's label or "?".
    qbPropertyText m_Text;

    wxDECLARE_DYNAMIC_CLASS(qbEnumProperty);
};
