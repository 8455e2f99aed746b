// A property holding one unsigned 32-bit integer. With qbPROP_AUTO_OFFSET a grid edit of several
// objects numbers them on: each takes the value of the object edited before it plus the offset.
#pragma once

#include "IntegerProperty.h"

class qbUIntProperty : public qbIntegerProperty<std::uint32_t>
{
public:
    qbUIntProperty();
    // The value is stored as given, without range or uniqueness.
    qbUIntProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name, int flags,
                   std::uint32_t value = 0);

    // Copies value, label, name and flags; range, pool and base stay.
    qbUIntProperty& operator=(const qbUIntProperty& other);

    // Upper-case hexadecimal, at least two digits.
    wxString GetValueAsHexString() const;

    wxPGProperty* AddPropertyToPropertyGrid(wxPropertyGrid* grid) override;

    // Number base of the grid row (16 gives a hexadecimal row); the user of the class sets it.
    // Only base 10 gets the spin control. Assignment leaves it.
    int m_Base = 10;

private:
    wxDECLARE_DYNAMIC_CLASS(qbUIntProperty);
};
