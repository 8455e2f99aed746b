#include "Object.h"

wxIMPLEMENT_DYNAMIC_CLASS(qbObject, wxObject);
