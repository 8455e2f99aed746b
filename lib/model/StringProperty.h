// A property holding a text, optionally limited in length and optionally multi-line (line
// breaks kept as the two characters backslash and n). The notes entry keeps all its fields here.
#pragma once

#include "CompactText.h"
#include "Property.h"

class qbStringProperty : public qbProperty
{
public:
    qbStringProperty();
    qbStringProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name,
                     int flags, const wxString& value = wxString());
    ~qbStringProperty() override;

    // Copies value, label, name and flags; not the owner, group, XML name or limit.
    qbStringProperty& operator=(const qbStringProperty& other);

    // Stores the value uncut and leaves m_Changed alone.
    void Init(qbObjectWithProperties* owner, const wxString& label, const wxString& name, int flags,
              const wxString& value);

    // Raises m_Changed when the text differs, then cuts it to the length limit.
    void SetValue(const wxString& value);
    wxString GetValue() const;
    // The display text of the property as stored bytes, when it is a plain string property (a
    // derived kind may show its value otherwise) holding only ASCII; false when the text must be
    // asked for. Spares readers of many texts a wxString per text.
    static bool GetAsciiDisplay(const qbProperty& property, std::string_view& bytes);
    // The whole number that a plain string property holds, as Compare reads it; false for any
    // other property or value. Compare orders two properties that both give one as
    // CompareNumbers orders the two numbers, so a sort may take them in advance.
    static bool GetWholeNumber(const qbProperty& property, double& number);
    // A NaN orders against no number: it sorts after all of them, and equal to any other NaN,
    // so that sorts keep a consistent order.
    static int CompareNumbers(double own, double other)
    {
        if (own != own || other != other)
            return (own != own) - (other != other);
        return own < other ? -1 : (own > other ? 1 : 0);
    }
    // A negative limit means none; a shorter limit cuts the value without raising m_Changed.
    void SetMaxLength(int maxLength);
    int GetMaxLength() const { return m_MaxLength; }
    void SetMultiLine(bool multiLine) { m_MultiLine = multiLine; }
    bool IsMultiLine() const { return m_MultiLine; }
    wxArrayString GetLines() const;

    wxPGProperty* AddPropertyToPropertyGrid(wxPropertyGrid* grid) override;
    void SaveToXml(wxXmlNode* element) override;
    bool OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous) override;
    void* CreateUndoValue() override;
    void RestoreUndoValue(void* value) override;
    void DeleteUndoValue(void* value) override;
    void SetValueFromVariant(const wxVariant& value, int childIndex) override;
    void CheckGridValue(wxPGProperty* row) override;
    wxString GetValueAsString() const override;
    // Numbers before texts and in numeric order; trailing integers of texts compared as numbers.
    int Compare(const qbProperty* other) const override;
    wxVariant GetVariant() const override;

protected:
    // Stores the text as it is: no cut, m_Changed untouched.
    void StoreValue(const wxString& value);

private:
    // Whether the text is longer than the length limit.
    bool IsTooLong(const wxString& value) const;
    // The text cut to the length limit.
    wxString Cut(const wxString& value) const;
    // Decides the order from the hints of both values alone, when they suffice.
    bool CompareHints(const qbStringProperty& other, int& order) const;

    qbCompactText m_Value;
    int m_MaxLength = -1;
    bool m_MultiLine = false;

    // What Compare knows of the value without reading it, worked out whenever it is stored: a
    // list sorts a long log with a million comparisons, and the stored texts lie all over the
    // heap. The shape says whether the value is a whole number (kept in m_Integer) or surely no
    // number; for texts, m_Prefix holds the first characters that are plain ASCII, and no rest
    // that starts before m_NoIntegerBefore reads as a trailing integer.
    unsigned char m_Shape = 0;
    unsigned char m_PrefixLength = 0;
    unsigned char m_NoIntegerBefore = 0;
    union
    {
        double m_Integer = 0;
        char m_Prefix[24];
    };

    wxDECLARE_DYNAMIC_CLASS(qbStringProperty);
};
