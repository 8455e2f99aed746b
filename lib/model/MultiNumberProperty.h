// The multi-value kinds whose sub-values are plain numbers (qbMultiIntProperty, 32-bit integers;
// qbMultiFloatProperty, single-precision) as one family: one composite grid row with a child row
// per sub-value, and a child element of their own in XML. The kinds differ only in their formats.
#pragma once

#include "MultiProperty.h"

#include <cstdint>
#include <vector>

template <class T> class qbMultiNumberProperty : public qbMultiProperty
{
public:
    // Label and name become the given name, which also names the XML element; the sub-values
    // start at 0. Drops whatever names and values the property had.
    void Init(qbObjectWithProperties* owner, const wxString& name, const wxArrayString& childNames, int flags);

    // Raises m_Changed when the value differs (a NaN differs from everything). An index beyond
    // the sub-values fails the toolkit assertion and changes nothing.
    void SetValue(T value, unsigned index);
    // 0, after the toolkit assertion, for an index beyond the sub-values.
    T GetValue(unsigned index) const;
    const wxString& GetElementName() const { return m_ElementName; }

    // The sub-values as "name: value " pieces, as the composite row shows them.
    wxString GetCompositeText() const;

    wxPGProperty* AddPropertyToPropertyGrid(wxPropertyGrid* grid) override;
    void SaveToXml(wxXmlNode* element) override;
    bool LoadValueFromXml(wxXmlNode* element) override;
    // The composite row takes "a, b, *, c/d" (a "*" or an unreadable part leaves its value);
    // a child row its own number. Leaves m_Changed alone; always false.
    bool OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous) override;
    void* CreateUndoValue() override;
    void RestoreUndoValue(void* copy) override;
    void DeleteUndoValue(void* copy) override;
    // Numbers and truth values as they are, a text by its leading decimal number (0 without one).
    void SetValueFromVariant(const wxVariant& value, int childIndex) override;
    // Makes a differing child row unspecified together with its composite row; for the composite
    // row, checks each of its child rows.
    void CheckGridValue(wxPGProperty* row) override;
    // "name=value," per sub-value.
    wxString GetValueAsString() const override;
    // Sub-value by sub-value, the first that differs decides; 0 against another kind.
    int Compare(const qbProperty* other) const override;
    wxVariant GetVariant() const override;
    // Takes over the values of the same-named sub-values of another property of this kind.
    void CopyFrom(const qbProperty* other) override;

protected:
    explicit qbMultiNumberProperty(qbObjectWithProperties* owner);
    // Here, not in the base: only while this part exists can the records' copies be freed.
    ~qbMultiNumberProperty() override;
    qbMultiNumberProperty(const qbMultiNumberProperty&) = delete;

    // Value i belongs to sub-value name i; Init and SetNames keep both the same length.
    std::vector<T> m_Values;
    wxString m_ElementName;

private:
    // Whole numbers saturate at the ends of the integer range (a NaN gives 0), floats at the
    // ends of theirs.
    static T FromNumber(double number);
    // The XML element's name, made fit for XML; a fit name stays as it is.
    wxString XmlElementName() const;
    // One per sub-value, made fit and distinct.
    std::vector<wxString> ChildAttributeNames() const;
    void StoreChanged(T value, size_t index);
    void TakeFromCompositeRow(wxPGProperty* row);
    void TakeFromChildRow(wxPGProperty* row);
    void CheckChildRow(wxPGProperty* row, wxPGProperty* composite) const;
};

extern template class qbMultiNumberProperty<std::int32_t>;
extern template class qbMultiNumberProperty<float>;
