// A property holding one of a list of choices or a free value: a whole number within a range,
// or in text mode any text. The grid shows it as an editable drop-down list.
#pragma once

#include "ChoiceProperty.h"
#include "CompactText.h"

class qbEditEnumProperty : public qbChoiceProperty
{
public:
    qbEditEnumProperty();
    // The index is that of a choice, or -1 for a free value.
    qbEditEnumProperty(qbObjectWithProperties* owner, const wxString& label, wxPGChoices& choices,
                       const wxString& name, int flags, int index);

    // As the constructor; text mode and range stay.
    void Init(qbObjectWithProperties* owner, const wxString& label, wxPGChoices& choices,
              const wxString& name, int flags, int index);

    // The first choice with the value, else a free number. A free number outside the range is
    // refused with a message and changes nothing.
    void SetValue(int value);
    // Numeric mode: the text's leading number as SetValue(int). Text mode: the text as it is,
    // with the index of the choice so labelled (-1 for none); value and m_Changed stay.
    void SetValue(const wxString& text);
    wxString GetText() const override { return m_Text.Get(); }
    int FindIndexByValue(int value) const;
    void SetRange(int min, int max);
    int GetMin() const { return m_Min; }
    int GetMax() const { return m_Max; }

    wxPGProperty* AddPropertyToPropertyGrid(wxPropertyGrid* grid) override;
    // A choice as its number, a free value as its text.
    void SaveToXml(wxXmlNode* element) override;
    bool OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous) override;
    // The choice with the number the variant holds, else a whole number within the range (one
    // outside is refused with a message). A text that is no number picks the choice so labelled,
    // else the choice numbered 0; without one it is ignored.
    void SetValueFromVariant(const wxVariant& value, int childIndex) override;
    void CheckGridValue(wxPGProperty* row) override;
    wxString GetValueAsString() const override;
    wxVariant GetVariant() const override;

    // True: SetValue(text) reads a number; false (text mode): it keeps the text.
    bool m_Numeric = true;

protected:
    void SetText(const wxString& text) override { m_Text.Assign(text); }

private:
    // Whether m_Index is -1 or a choice's index.
    bool IsIndexValid() const;
    // m_Index when it is a choice's, else -1: a broken index leaves the property to its text.
    int ChosenIndex() const;
    // Takes the choice's index, number and label.
    void Choose(int index);
    // A number outside the range is refused with the message, formatted with the range.
    void SetNumber(long long value);
    bool IsInRange(long long value, const wxString& message) const;

    qbCompactText m_Text;
    int m_Min = -2147483647 - 1;
    int m_Max = 2147483647;

    wxDECLARE_DYNAMIC_CLASS(qbEditEnumProperty);
};
