// A property holding one signed 32-bit integer, edited in the grid with a spin control.
#pragma once

#include "IntegerProperty.h"

class qbIntProperty : public qbIntegerProperty<std::int32_t>
{
public:
    qbIntProperty();
    // The value is stored as given, without range or uniqueness.
    qbIntProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name, int flags,
                  std::int32_t value = 0);

    wxPGProperty* AddPropertyToPropertyGrid(wxPropertyGrid* grid) override;

private:
    wxDECLARE_DYNAMIC_CLASS(qbIntProperty);
};
