// An object whose properties are choices, a file, an address and a colour, written as an XML
// document and read back into a fresh object of its kind.
#include "CategoryProperty.h"
#include "ColorProperty.h"
#include "EditEnumProperty.h"
#include "EnumProperty.h"
#include "FileProperty.h"
#include "IpAddressProperty.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

namespace
{
const wxString ShowFile = "/shows/a/show.xml";

// Two choices: "Spot" with the value 1 and "Wash" with the value 2.
const wxString ModeLabels[] = {"Spot", "Wash"};
const long ModeValues[] = {1, 2};

class MovingHead : public qbObjectWithProperties
{
public:
    MovingHead()
    {
        SetTypeName("Moving Head");
        for (qbProperty* property :
             std::initializer_list<qbProperty*>{&setup, &mode, &dimmer, &gobo, &node, &beam})
            AddProperty(property);
        // Mode is written by its label, so the document holds Mode="Wash" rather than 2.
        mode.m_StoreByLabel = true;
        // Gobo paths are written relative to the folder of ShowFile: /shows/a/gobos/star.png
        // becomes gobos/star.png and reads back in full. The property keeps a pointer, which is
        // why ShowFile lives at namespace scope.
        gobo.m_BasePath = &ShowFile;
    }
    // Declared before the properties that take it, so it is built before them.
    wxPGChoices modes{2, ModeLabels, ModeValues};
    qbCategoryProperty setup{this, "Setup"};
    qbEnumProperty mode{this, "Mode", modes, wxPG_LABEL, 0, 1};
    // Dimmer takes values that are not among its choices: 75 is written as a number and reads back
    // with choice index -1.
    qbEditEnumProperty dimmer{this, "Dimmer (DMX)", modes, wxPG_LABEL, 0, 0};
    qbFileProperty gobo{this, "Gobo", wxPG_LABEL, 0};
    qbIpAddressProperty node{this, "Node IP", wxPG_LABEL, 0};
    qbColorProperty beam{this, "Beam", wxPG_LABEL, 0};
};
} // namespace

TEST(ObjectXmlChoiceFileColour, EveryKindSurvivesASavedDocument)
{
    MovingHead written;
    written.mode.SetValueFromVariant(wxVariant("Wash"), 0);
    written.dimmer.SetValue(75);
    written.gobo.SetValue("/shows/a/gobos/star.png");
    written.node.SetValue("10.0.0.7");
    written.beam.SetColour(wxColour(255, 128, 0, 200));

    wxXmlDocument document;
    document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "Rig"));
    written.SaveToXml(document.GetRoot());
    wxStringOutputStream out;
    document.Save(out, wxXML_NO_INDENTATION);
    const wxString text = out.GetString();
    // Labels lose their spaces and parentheses: "Dimmer (DMX)" is written as Dimmer_DMX. The
    // fields after the Setup category become attributes of its element.
    EXPECT_NE(text.Find("<Moving_Head><Setup Mode=\"Wash\" Dimmer_DMX=\"75\" Gobo=\"gobos/star.png\" "
                        "Node_IP=\"10.0.0.7\" Beam=\"(255,128,0)Alpha: 200\"/></Moving_Head>"),
              wxNOT_FOUND)
        << text;

    wxXmlDocument reread;
    wxStringInputStream in(text);
    ASSERT_TRUE(reread.Load(in));
    MovingHead read;
    // LoadFromXml is handed the Moving_Head element, which is the root's first child.
    read.LoadFromXml(reread.GetRoot()->GetChildren());
    EXPECT_EQ(read.mode.GetValue(), 2);
    EXPECT_EQ(read.dimmer.GetValue(), 75);
    EXPECT_EQ(read.dimmer.GetChoiceIndex(), -1);
    EXPECT_EQ(read.gobo.GetPath(), "/shows/a/gobos/star.png");
    EXPECT_EQ(read.node.GetValue(), 0x0A000007u);
    EXPECT_EQ(read.beam.GetColour(), wxColour(255, 128, 0, 200));

    // Values are copied between objects through their texts, choices of the editable kind too.
    MovingHead copy;
    copy.CopyValuesFrom(&read);
    EXPECT_EQ(copy.dimmer.GetValue(), 75);
    // 2 is the value of "Wash", so after the next copy the dimmer's text is that choice's label.
    read.dimmer.SetValue(2);
    copy.CopyValuesFrom(&read);
    EXPECT_EQ(copy.mode.GetValue(), 2);
    EXPECT_EQ(copy.dimmer.GetText(), "Wash");
    EXPECT_EQ(copy.gobo.GetPath(), "/shows/a/gobos/star.png");
    EXPECT_EQ(copy.node.GetText(), "10.0.0.7");
    EXPECT_EQ(copy.beam.GetColour(), wxColour(255, 128, 0, 200));
}
