// A property holding one colour with red, green, blue and alpha, shown in the grid as a colour
// row with an alpha channel and written as "(r,g,b)" with "Alpha: a" after it when the colour
// is not opaque. Like every property it is a member of its owner.
#pragma once

#include "Property.h"

class qbColorProperty : public qbProperty
{
public:
    qbColorProperty();
    qbColorProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name, int flags,
                    const wxColour& colour = *wxWHITE);
    ~qbColorProperty() override;

    void Init(qbObjectWithProperties* owner, const wxString& label, const wxString& name, int flags,
              const wxColour& colour);

    // Raises m_Changed when the colour differs. An invalid colour is refused.
    void SetColour(const wxColour& colour);
    wxColour GetColour() const;

    wxPGProperty* AddPropertyToPropertyGrid(wxPropertyGrid* grid) override;
    void SaveToXml(wxXmlNode* element) override;
    bool OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous) override;
    void* CreateUndoValue() override;
    void RestoreUndoValue(void* value) override;
    void DeleteUndoValue(void* value) override;
    // Reads "(r,g,b)", "(r,g,b)Alpha: a" and "(r,g,b,a)"; a text with fewer than three
    // components in brackets changes nothing.
    void SetValueFromVariant(const wxVariant& value, int childIndex) override;
    // Compares the row's colour with this one.
    void CheckGridValue(wxPGProperty* row) override;
    wxString GetValueAsString() const override;
    // Colours do not order: always 0.
    int Compare(const qbProperty* other) const override;
    // 0xRRGGBB, without the alpha.
    int GetValueAsInt() const override;
    // Null: the grid never sets the colour row from the property.
    wxVariant GetVariant() const override;

private:
    // The colour a grid row holds; false when it holds none.
    static bool ReadRow(wxPGProperty* row, wxColour& colour);
    // Stores the colour without touching m_Changed.
    void StoreColour(const wxColour& colour);
    unsigned Red() const { return m_Colour & 0xFF; }
    unsigned Green() const { return m_Colour >> 8 & 0xFF; }
    unsigned Blue() const { return m_Colour >> 16 & 0xFF; }
    unsigned Alpha() const { return m_Colour >> 24; }

    // Red, green, blue and alpha packed as wxColour::GetRGBA packs them: four bytes instead of a
    // shared colour record per property.
    wxUint32 m_Colour = 0xFFFFFFFF;

    wxDECLARE_DYNAMIC_CLASS(qbColorProperty);
};
