// Arbitrary texts read into the multi-value and universe kinds, as a stored XML file or a typed
// universe number may hold them: nothing may crash or overflow, a universe's encoded value must
// follow its type and number, and whatever is written must read back the same.
#include "MultiFloatProperty.h"
#include "MultiIntProperty.h"
#include "UniverseProperty.h"

#include <wx/xml/xml.h>

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

template <class Kind> void RoundTrip(const wxString& text)
{
    wxXmlNode category(wxXML_ELEMENT_NODE, "Look");
    auto* element = new wxXmlNode(&category, wxXML_ELEMENT_NODE, "Mix");
    element->AddAttribute("R", text);
    element->AddAttribute("G", text + text);
    Kind read(nullptr, "Mix", wxSplit("R,G,B", ','), 0);
    Check(read.LoadValueFromXml(&category) == !text.empty());

    wxXmlNode written(wxXML_ELEMENT_NODE, "Look");
    read.SaveToXml(&written);
    Kind again(nullptr, "Mix", wxSplit("R,G,B", ','), 0);
    Check(again.LoadValueFromXml(&written));
    wxXmlNode rewritten(wxXML_ELEMENT_NODE, "Look");
    again.SaveToXml(&rewritten);
    Kind third(nullptr, "Mix", wxSplit("R,G,B", ','), 0);
    third.LoadValueFromXml(&rewritten);
    // Six decimals may round once; from then on the text is stable.
    Check(third.GetValueAsString() == again.GetValueAsString());
}

void CheckUniverse(const qbUniverseProperty& universe)
{
    Check(universe.GetValue() == universe.EncodeValue());
    Check(universe.GetUniverse() <= INT_MAX - 0x300);
    universe.GetValueAsString();
    universe.GetUniverseText();
}

void CheckUniverse(const wxString& text)
{
    const int encoded[] = {0, 523, 773, 259};
    for (int value : encoded)
    {
        qbUniverseProperty universe(nullptr, "Port", 0);
        universe.SetValue(value);
        wxString typed = text;
        universe.SetUniverseFromText(typed);
        Check(typed == text.Lower());
        universe.SetValue(universe.EncodeValue());
        CheckUniverse(universe);

        wxXmlNode category(wxXML_ELEMENT_NODE, "Output");
        auto* element = new wxXmlNode(&category, wxXML_ELEMENT_NODE, "Port");
        element->AddAttribute("Type", text);
        element->AddAttribute("ID", text);
        Check(universe.LoadValueFromXml(&category));
        CheckUniverse(universe);
        wxXmlNode written(wxXML_ELEMENT_NODE, "Output");
        universe.SaveToXml(&written);
        qbUniverseProperty again(nullptr, "Port", 0);
        Check(again.LoadValueFromXml(&written));
        Check(again.Compare(&universe) == 0 && again.GetValue() == universe.GetValue());

        universe.SetValueFromVariant(wxVariant(text), 0);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString text = wxString::From8BitData(reinterpret_cast<const char*>(data), size);
    RoundTrip<qbMultiIntProperty>(text);
    RoundTrip<qbMultiFloatProperty>(text);
    CheckUniverse(text);
    return 0;
}
