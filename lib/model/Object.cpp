/*
 * Gives qbObject its runtime class information and generates the method bodies of the qbObjectList
 * type that the header declares.
 */
#include "Object.h"

#include <wx/listimpl.cpp>

wxIMPLEMENT_DYNAMIC_CLASS(qbObject, wxObject);

// This needs wx/listimpl.cpp included above it, since that header supplies the bodies this macro
// expands into.
WX_DEFINE_LIST(qbObjectList);
