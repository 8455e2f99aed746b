// One arbitrary text as it would come from an XML attribute, read by the address, colour,
// enumeration and file kinds: nothing may crash, and what a kind writes it must read back alike.
#include "ColorProperty.h"
#include "EnumProperty.h"
#include "FileProperty.h"
#include "IpAddressProperty.h"
#include "ObjectWithProperties.h"

#include <cstdint>
#include <cstdlib>
#include <wx/xml/xml.h>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckAddress(const wxString& text)
{
    qbIpAddressProperty address(nullptr, "A", wxPG_LABEL_STRING, 0);
    address.SetValueFromVariant(wxVariant(text), 0);
    Check(address.GetText().length() <= 15);
    if (address.IsValid())
    {
        // A valid value, formatted and given to a fresh property, must come back valid and equal.
        // SetValue below then takes the raw text by the other path.
        qbIpAddressProperty again(nullptr, "A", wxPG_LABEL_STRING, 0,
                                  qbIpAddressProperty::FormatAddress(address.GetValue()));
        Check(again.IsValid() && again.GetValue() == address.GetValue());
    }
    address.SetValue(text);
}

void CheckColour(const wxString& text)
{
    qbColorProperty colour(nullptr, "C", wxPG_LABEL_STRING, 0);
    colour.SetValueFromVariant(wxVariant(text), 0);
    // The second property starts from black, not from the first one's colour, so the check turns
    // on what the written text reads as.
    qbColorProperty again(nullptr, "C", wxPG_LABEL_STRING, 0, *wxBLACK);
    again.SetValueFromVariant(wxVariant(colour.GetValueAsString()), 0);
    Check(again.GetColour() == colour.GetColour());
}

void CheckEnum(const wxString& text)
{
    qbObjectWithProperties owner;
    wxPGChoices choices;
    choices.Add("Low", 10);
    choices.Add("High", 20);
    for (bool byLabel : {false, true})
    {
        // The last argument, 15, is neither choice's value, yet after any text, and whether stored
        // by label or by value, the property must sit on one of the two choices with that choice's
        // value.
        qbEnumProperty level(&owner, "L", choices, wxPG_LABEL_STRING, 0, 15);
        level.m_StoreByLabel = byLabel;
        level.SetValueFromVariant(wxVariant(text), 0);
        Check(level.GetChoiceIndex() >= 0 && level.GetChoiceIndex() < 2);
        Check(level.GetValue() == choices.GetValue(level.GetChoiceIndex()));
    }
}

void CheckFile(const wxString& text)
{
    const wxString base = "/shows/a/show.xml";
    qbFileProperty file(nullptr, "F", wxPG_LABEL_STRING, 0);
    // m_BasePath is a pointer, so base is declared before file and outlives it. The save below
    // only has to finish without crashing.
    file.m_BasePath = &base;
    file.SetValueFromVariant(wxVariant(text), 0);
    wxXmlNode element(wxXML_ELEMENT_NODE, "E");
    file.SaveToXml(&element);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    CheckAddress(text);
    CheckColour(text);
    CheckEnum(text);
    CheckFile(text);
    return 0;
}
