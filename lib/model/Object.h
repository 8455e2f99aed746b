// Root of the library's objects, properties and pools.
#pragma once

#include <wx/object.h>

class qbObject : public wxObject
{
public:
    qbObject() = default;

private:
    wxDECLARE_DYNAMIC_CLASS(qbObject);
};
