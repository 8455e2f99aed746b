// A property holding one of a list of choices (label and number each), shown in the grid as a
// drop-down list. Its owner may fill or change the choices through its UpdateChoices hook.
// Like every property it is a member of its owner; it shares the caller's choice list until
// either of them changes it.
#pragma once

#include "Property.h"

#include <wx/propgrid/property.h>

// What the undo copy of either enumeration kind holds: the three parts of its value together.
struct qbChoiceState
{
    int value;
    int index;
    wxString text;
};

// The index of the first choice whose number equals the number truncated toward zero; -1 when
// none has it (also for numbers that no int holds).
int qbFindChoiceByNumber(const wxPGChoices& choices, double number);

class qbEnumProperty : public qbProperty
{
public:
    qbEnumProperty();
    qbEnumProperty(qbObjectWithProperties* owner, const wxString& label, wxPGChoices& choices,
                   const wxString& name, int flags, int value);
    ~qbEnumProperty() override;

    // The index stays as it was.
    void Init(qbObjectWithProperties* owner, const wxString& label, wxPGChoices& choices, const wxString& name,
              int flags, int value);

    // Any number is kept, also one that no choice has; the text then is "?". The index stays.
    void SetValue(int value);
    int GetValue() const { return m_Value; }
    int GetChoiceIndex() const { return m_Index; }
    const wxString& GetText() const { return *m_Text; }
    wxPGChoices& GetChoices() { return m_Choices; }

    wxPGProperty* AddPropertyToPropertyGrid(wxPropertyGrid* grid) override;
    // The number, or with m_StoreByLabel the label of the first choice that has it.
    void SaveToXml(wxXmlNode* element) override;
    bool OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous) override;
    void* CreateUndoValue() override;
    void RestoreUndoValue(void* value) override;
    void DeleteUndoValue(void* value) override;
    // The choice with the number (or, with m_StoreByLabel, the label) the variant holds; the first
    // choice when none matches. Nothing without an owner.
    void SetValueFromVariant(const wxVariant& value, int childIndex) override;
    void CheckGridValue(wxPGProperty* row) override;
    // The number; the label is the display text.
    wxString GetValueAsString() const override;
    wxString GetDisplayString() const override;
    int Compare(const qbProperty* other) const override;
    int GetValueAsInt() const override;
    wxVariant GetVariant() const override;
    bool IsNumeric() const override;
    double GetValueAsDouble() const override;

    // With it, XML holds the label of the current choice, and a grid edit is taken by label.
    bool m_StoreByLabel = false;

private:
    // The label of the first choice with the value, or the translation of "?".
    const wxString* TextOf(int value) const;
    void UpdateOwnerChoices();

    int m_Value = 0;
    int m_Index = 0;
    // A shared text: a choice's label or "?".
    const wxString* m_Text;
    wxPGChoices m_Choices;

    wxDECLARE_DYNAMIC_CLASS(qbEnumProperty);
};
