// A property made of several named 32-bit integers, such as the levels of a colour mix; edited
// in the grid as one composite row, written to XML as an element of its own.
#pragma once

#include "MultiNumberProperty.h"

class qbMultiIntProperty : public qbMultiNumberProperty<std::int32_t>
{
public:
    qbMultiIntProperty();
    qbMultiIntProperty(qbObjectWithProperties* owner, const wxString& name, const wxArrayString& childNames,
                       int flags);

    // Replaces the sub-value names; values stay by position, new places start at 0.
    void SetNames(const wxArrayString& childNames);

private:
    wxDECLARE_DYNAMIC_CLASS(qbMultiIntProperty);
};
