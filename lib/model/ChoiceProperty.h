// Base of the two enumeration kinds: the number and index of the current choice and the list of
// choices, which the owner may fill or change through its UpdateChoices hook. The kinds keep the
// text they show. Like every property it is a member of its owner; it shares the caller's
// choice list until either of them changes it.
#pragma once

#include "Property.h"

#include <wx/propgrid/property.h>

// The index of the first choice whose number equals the number truncated toward zero; -1 when
// none has it (also for numbers that no int holds).
int qbFindChoiceByNumber(const wxPGChoices& choices, double number);

class qbChoiceProperty : public qbProperty
{
public:
    int GetValue() const { return m_Value; }
    int GetChoiceIndex() const { return m_Index; }
    wxPGChoices& GetChoices() { return m_Choices; }
    // The label of the current choice, or what stands for a value without one.
    virtual wxString GetText() const = 0;

    // One record of number, index and text: the three parts of the value come back together.
    void* CreateUndoValue() override;
    void RestoreUndoValue(void* value) override;
    void DeleteUndoValue(void* value) override;
    // By the numbers of both sides.
    int Compare(const qbProperty* other) const override;
    int GetValueAsInt() const override;
    bool IsNumeric() const override;
    double GetValueAsDouble() const override;

protected:
    explicit qbChoiceProperty(qbObjectWithProperties* owner);
    // Here, not in the base: only while this part exists can the records be freed.
    ~qbChoiceProperty() override;

    // Lets the owner fill or change the choices before they are used.
    void UpdateOwnerChoices();
    // Stores the text without looking at the choices.
    virtual void SetText(const wxString& text) = 0;

    int m_Value = 0;
    int m_Index = 0;
    wxPGChoices m_Choices;
};
