// Root of the library's objects, properties and pools, and the typed list of plain object
// pointers that the object queue uses.
#pragma once

#include <wx/list.h>
#include <wx/object.h>

class qbObject : public wxObject
{
public:
    qbObject() = default;

private:
    wxDECLARE_DYNAMIC_CLASS(qbObject);
};

// Holds plain pointers: never deletes its elements.
WX_DECLARE_LIST(qbObject, qbObjectList);
