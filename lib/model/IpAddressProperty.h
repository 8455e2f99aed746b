// A property holding an IPv4 address twice: as the dotted text that was entered and as a packed
// number, the first part in the most significant byte, with a flag that says whether the text
// was an address. Like every property it is a member of its owner.
#pragma once

#include "CompactText.h"
#include "Property.h"

#include <cstdint>

class qbIpAddressProperty : public qbProperty
{
public:
    qbIpAddressProperty();
    qbIpAddressProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name, int flags,
                        const wxString& text = wxString());
    ~qbIpAddressProperty() override;

    // Copies text, label, name and flags, and parses the text; the length limit stays.
    qbIpAddressProperty& operator=(const qbIpAddressProperty& other);

    // The text is kept uncut; the length limit stays.
    void Init(qbObjectWithProperties* owner, const wxString& label, const wxString& name, int flags,
              const wxString& text);

    // Cuts the text to the length limit, then parses it.
    void SetValue(const wxString& text);
    // Makes the dotted text of the number; the valid flag stays.
    void SetValue(std::uint32_t value);
    std::uint32_t GetValue() const { return m_Value; }
    wxString GetText() const { return m_Text.Get(); }
    bool IsValid() const { return m_Valid; }
    // Cuts a longer text without parsing it again. A negative limit means none.
    void SetMaxLength(int maxLength);
    int GetMaxLength() const { return m_MaxLength; }

    // Reads the four parts from the right, each by its leading number. 0 and not valid for an
    // empty text, fewer than four parts or a part above 255; parts that are no numbers read 0.
    std::uint32_t ParseAddress(const wxString& text);
    static wxString FormatAddress(std::uint32_t value);

    wxPGProperty* AddPropertyToPropertyGrid(wxPropertyGrid* grid) override;
    void SaveToXml(wxXmlNode* element) override;
    bool OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous) override;
    void* CreateUndoValue() override;
    void RestoreUndoValue(void* value) override;
    void DeleteUndoValue(void* value) override;
    // A text is parsed whole and then cut; a number is taken as the packed address.
    void SetValueFromVariant(const wxVariant& value, int childIndex) override;
    void CheckGridValue(wxPGProperty* row) override;
    wxString GetValueAsString() const override;
    // By the packed numbers, unsigned.
    int Compare(const qbProperty* other) const override;
    // The same 32 bits: addresses from 128.0.0.0 up are negative.
    int GetValueAsInt() const override;
    wxVariant GetVariant() const override;

private:
    // Stores the text and the value and validity parsed from it.
    void TakeText(const wxString& text);
    wxString Cut(const wxString& text) const;

    qbCompactText m_Text;
    std::uint32_t m_Value = 0;
    int m_MaxLength = 15;
    bool m_Valid = false;

    wxDECLARE_DYNAMIC_CLASS(qbIpAddressProperty);
};
