// A property's XML attribute written on its own, and a text read back as that attribute.
#pragma once

#include "Property.h"

#include <wx/xml/xml.h>

namespace qbtest
{

// The attribute's text, or "<none>" when the property wrote none.
inline wxString WrittenAttribute(qbProperty& property)
{
    wxXmlNode element(wxXML_ELEMENT_NODE, "Device");
    property.SaveToXml(&element);
    return element.GetAttribute(property.GetXmlAttributeName(), "<none>");
}

// LoadValueFromXml's answer for an element that holds the text as the property's attribute.
inline bool ReadAttribute(qbProperty& property, const wxString& text)
{
    wxXmlNode element(wxXML_ELEMENT_NODE, "Device");
    element.AddAttribute(property.GetXmlAttributeName(), text);
    return property.LoadValueFromXml(&element);
}

} // namespace qbtest
