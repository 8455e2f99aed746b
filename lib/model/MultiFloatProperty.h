// A property made of several named single-precision numbers, such as a position; edited in the
// grid as one composite row with two decimals, written to XML as an element of its own.
#pragma once

#include "MultiNumberProperty.h"

class qbMultiFloatProperty : public qbMultiNumberProperty<float>
{
public:
    qbMultiFloatProperty();
    qbMultiFloatProperty(qbObjectWithProperties* owner, const wxString& name, const wxArrayString& childNames,
                         int flags);

private:
    wxDECLARE_DYNAMIC_CLASS(qbMultiFloatProperty);
};
