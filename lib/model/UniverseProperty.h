// A property holding one DMX universe: a network type (none, Art-Net, sACN, Shownet) and a
// universe number, kept together as one encoded integer. Edited in the grid as a composite row
// with a type choice and a number row; written to XML as an element of its own.
#pragma once

#include "MultiProperty.h"

// Which types the grid offers besides "Disabled".
enum
{
    qbUNIVERSE_ALLOW_ARTNET = 0x02,
    qbUNIVERSE_ALLOW_SACN = 0x04,
    qbUNIVERSE_ALLOW_SHOWNET = 0x08
};

class qbUniverseProperty : public qbMultiProperty
{
public:
    enum Type
    {
        TYPE_DISABLED = 0,
        TYPE_ARTNET = 1,
        TYPE_SACN = 2,
        TYPE_SHOWNET = 3
    };

    qbUniverseProperty();
    qbUniverseProperty(qbObjectWithProperties* owner, const wxString& label, int flags);
    ~qbUniverseProperty() override;

    // Back to Disabled, universe 0, every type offered.
    void Init(qbObjectWithProperties* owner, const wxString& label, int flags);
    void InitChildNames();

    // Stores the encoded value and decodes type and universe from it; a value that no type's
    // range holds (1 to 256, 768, negative) keeps type and universe. Raises m_Changed when the
    // value differs.
    void SetValue(int encoded);
    int GetValue() const { return m_Value; }
    int GetType() const { return m_Type; }
    int GetUniverse() const { return m_Universe; }
    void SetTypeMask(int mask) { m_TypeMask = mask; }
    int GetTypeMask() const { return m_TypeMask; }
    // The type's base plus the universe; 0 when disabled. Stores nothing.
    int EncodeValue() const;
    // Art-Net counts from 1 for people: universe 11 gives "12 (0xB)". Others give the number.
    wxString GetUniverseText() const;
    // Lower-cases the text, the caller's own included. Art-Net takes "x" and hexadecimal digits,
    // or 1 to 256 in decimal (anything else gives 0); the other types a decimal number. Text that
    // is no number, and a number that could not be encoded within int, changes nothing; m_Value
    // is the caller's to update.
    void SetUniverseFromText(wxString& text);

    wxPGProperty* AddPropertyToPropertyGrid(wxPropertyGrid* grid) override;
    void SaveToXml(wxXmlNode* element) override;
    bool LoadValueFromXml(wxXmlNode* element) override;
    // Always false. Several objects edited together all read the text that was typed, although
    // the first one already shows its own number in the "Universe ID" row.
    bool OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous) override;
    void* CreateUndoValue() override;
    void RestoreUndoValue(void* copy) override;
    void DeleteUndoValue(void* copy) override;
    void SetValueFromVariant(const wxVariant& value, int childIndex) override;
    // Makes a row unspecified when it shows another type or number than this property holds.
    void CheckGridValue(wxPGProperty* row) override;
    wxString GetValueAsString() const override;
    // By type, then by universe; the lower one gives 1. 0 against another kind.
    int Compare(const qbProperty* other) const override;
    int GetIndexOfId(int id) const override;
    int GetValueAsInt() const override;
    wxVariant GetVariant() const override;
    // Type, universe, encoded value and type mask of another universe property; raises
    // m_Changed when the value differs.
    void CopyFrom(const qbProperty* other) override;

    // The sub-value names, which also name the two child rows.
    static constexpr const char* TypeChildName = "Universe Type";
    static constexpr const char* IdChildName = "Universe ID";

private:
    struct Snapshot
    {
        int value;
        int type;
        int universe;
    };

    // Whether the number can be a universe: the encoded value must stay within int.
    static bool IsStorableUniverse(long long number);
    void TakeFromCompositeText(const wxString& text);
    void SetEncoded(int encoded);
    void MarkUnspecified(wxPGProperty* row) const;

    int m_Value = 0;
    int m_Type = TYPE_DISABLED;
    int m_Universe = 0;
    int m_TypeMask = 255;
    // The text last typed into the "Universe ID" row, for the next object of the same edit.
    wxString m_TypedUniverse;

    wxDECLARE_DYNAMIC_CLASS(qbUniverseProperty);
};
