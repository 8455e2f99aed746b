// Arbitrary attribute texts read into the number and truth-value kinds, as a stored XML file
// may hold them: nothing may crash or overflow, and whatever a kind makes of a text it must
// write in a form that reads back to the same value.
#include "BoolProperty.h"
#include "FloatProperty.h"
#include "IntProperty.h"
#include "NumberReading.h"
#include "UIntProperty.h"

#include <wx/xml/xml.h>

#include <cstdint>
#include <cstdlib>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Reads the text as an attribute, writes the value, and reads that back into a second
// property of the kind, which must then hold the same value.
template <class Kind> void RoundTrip(const wxString& text)
{
    wxXmlNode stored(wxXML_ELEMENT_NODE, "Device");
    stored.AddAttribute("Value", text);
    Kind read(nullptr, "Value", wxPG_LABEL_STRING, 0);
    Check(read.LoadValueFromXml(&stored) == !text.empty());

    wxXmlNode written(wxXML_ELEMENT_NODE, "Device");
    read.SaveToXml(&written);
    Kind again(nullptr, "Value", wxPG_LABEL_STRING, 0);
    again.LoadValueFromXml(&written);
    const bool isNaN = read.GetValueAsDouble() != read.GetValueAsDouble();
    Check(again.Compare(&read) == 0 || isNaN);
    Check(again.GetValueAsString() == read.GetValueAsString());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString text = wxString::From8BitData(reinterpret_cast<const char*>(data), size);
    RoundTrip<qbIntProperty>(text);
    RoundTrip<qbUIntProperty>(text);
    RoundTrip<qbBoolProperty>(text);

    // The float keeps six decimals in XML: after one trip the text must be stable.
    wxXmlNode first(wxXML_ELEMENT_NODE, "Device");
    qbFloatProperty number(nullptr, "Value", wxPG_LABEL_STRING, 0);
    number.SetValueFromVariant(wxVariant(text), 0);
    number.SaveToXml(&first);
    RoundTrip<qbFloatProperty>(first.GetAttribute("Value"));
    number.GetValueAsInt();

    // Texts that are numbers too large for a long, read through a double.
    double asDouble = 0.0;
    long asLong = 0;
    if (text.ToCDouble(&asDouble))
        qbReadLong(wxVariant(asDouble), asLong);
    qbLeadingInteger(text);
    return 0;
}
