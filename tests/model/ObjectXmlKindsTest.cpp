// Objects whose properties are numbers and truth values, written as XML documents and read
// back, and lists written in the order of sort keys.
#include "BoolProperty.h"
#include "CategoryProperty.h"
#include "FloatProperty.h"
#include "IntProperty.h"
#include "ModelTestSupport.h"
#include "StringProperty.h"
#include "UIntProperty.h"

#include <gtest/gtest.h>

#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace
{
// Name comes before the category, so it is written as an attribute of the Lamp_Head element; the
// other fields are attributes of the Settings child.
class Lamp : public qbObjectWithProperties
{
public:
    Lamp(const wxString& name, int channel, const wxString& group = "Wash")
    {
        SetTypeName("Lamp Head");
        for (qbProperty* property : std::initializer_list<qbProperty*>{&this->name, &settings, &this->group,
                                                                       &this->channel, &address, &gain, &on})
            AddProperty(property);
        this->name.SetValue(name);
        this->group.SetValue(group);
        this->channel.SetValue(channel);
    }
    qbStringProperty name{this, "Name", wxPG_LABEL, 0};
    qbCategoryProperty settings{this, "Settings"};
    qbStringProperty group{this, "Group", wxPG_LABEL, 0};
    qbIntProperty channel{this, "Channel", wxPG_LABEL, 0};
    qbUIntProperty address{this, "DMX Address", wxPG_LABEL, 0};
    qbFloatProperty gain{this, "Gain (dB)", wxPG_LABEL, 0};
    qbBoolProperty on{this, "On", wxPG_LABEL, 0};
};

// A child without a Name attribute gives an empty string, as the element "Existing" does in the
// sort test.
std::vector<wxString> NamesOfChildren(const wxXmlNode* parent)
{
    std::vector<wxString> names;
    for (const wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext())
        names.push_back(child->GetAttribute("Name"));
    return names;
}

// Written without indentation so that the expected text can be found as one unbroken run.
wxString Written(wxXmlDocument& document)
{
    wxStringOutputStream out;
    document.Save(out, wxXML_NO_INDENTATION);
    return out.GetString();
}
} // namespace

TEST(ObjectXmlKinds, EveryKindSurvivesASavedDocument)
{
    Lamp written("Spot 1", -3);
    // 3000000000 does not fit a signed 32-bit number. It is written as -1294967296 (3000000000 -
    // 4294967296) and reads back as 3000000000.
    written.address.SetValue(3000000000u);
    // Written with six decimals, as -2.250000.
    written.gain.SetValue(-2.25f);
    written.on.SetValue(true);

    wxXmlDocument document;
    document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "Rig"));
    written.SaveToXml(document.GetRoot());
    const wxString text = Written(document);
    EXPECT_NE(text.Find("<Lamp_Head Name=\"Spot 1\"><Settings Group=\"Wash\" Channel=\"-3\" "
                        "DMX_Address=\"-1294967296\" Gain_dB=\"-2.250000\" On=\"True\"/></Lamp_Head>"),
              wxNOT_FOUND)
        << text;

    wxXmlDocument reread;
    wxStringInputStream in(text);
    ASSERT_TRUE(reread.Load(in));
    // Name and group start empty, so the values checked below can only have come from the
    // document.
    Lamp read("", 0, "");
    read.LoadFromXml(reread.GetRoot()->GetChildren());
    EXPECT_EQ(read.name.GetValue(), "Spot 1");
    EXPECT_EQ(read.group.GetValue(), "Wash");
    EXPECT_EQ(read.channel.GetValue(), -3);
    EXPECT_EQ(read.address.GetValue(), 3000000000u);
    EXPECT_EQ(read.gain.GetValue(), -2.25f);
    EXPECT_TRUE(read.on.GetValue());
}

TEST(ObjectXmlKinds, SortedListIsWrittenInKeyOrderAndLeftAsItWas)
{
    // The channels are 10, 9, 100 and 1. As numbers they sort 1, 9, 10, 100 (spot, nine, ten,
    // hundred); as texts they would sort 1, 10, 100, 9.
    Lamp ten("ten", 10), nine("nine", 9), hundred("hundred", 100), spot("spot", 1, "Spot");
    qbObjectWithPropertiesPool list;
    for (Lamp* lamp : {&ten, &nine, &hundred, &spot})
        list.Append(lamp);

    wxXmlNode byChannel(wxXML_ELEMENT_NODE, "Rig");
    // An existing child stays after the written ones; it has no Name, hence the final empty
    // string.
    new wxXmlNode(&byChannel, wxXML_ELEMENT_NODE, "Existing");
    // Numbers sort as numbers, not as texts.
    qbObjectWithProperties::SaveSortedListToXml(&byChannel, &list, "SettingsChannel", false);
    EXPECT_EQ(NamesOfChildren(&byChannel), (std::vector<wxString>{"spot", "nine", "ten", "hundred", ""}));

    wxXmlNode byGroup(wxXML_ELEMENT_NODE, "Rig");
    // Keys are separated by commas, and the spaces around them are ignored. Group sorts first,
    // which puts "Spot" before the three "Wash" lamps; those then sort by channel.
    qbObjectWithProperties::SaveSortedListToXml(&byGroup, &list, " SettingsGroup , SettingsChannel ", false);
    EXPECT_EQ(NamesOfChildren(&byGroup), (std::vector<wxString>{"spot", "nine", "ten", "hundred"}));

    // The list keeps its order and its objects.
    std::vector<qbObjectWithProperties*> after(list.begin(), list.end());
    EXPECT_EQ(after, (std::vector<qbObjectWithProperties*>{&ten, &nine, &hundred, &spot}));

    qbObjectWithPropertiesPool empty;
    wxXmlNode untouched(wxXML_ELEMENT_NODE, "Rig");
    // An empty pool adds no child at all.
    qbObjectWithProperties::SaveSortedListToXml(&untouched, &empty, "SettingsChannel", false);
    EXPECT_EQ(untouched.GetChildren(), nullptr);
}

// Pools take null entries; a list of them writes the objects it holds and nothing for the rest.
TEST(ObjectXmlKinds, NullEntriesOfAListWriteNothing)
{
    Lamp ten("ten", 10), nine("nine", 9);
    qbObjectWithPropertiesPool list;
    // The null entries sit first and third, around the two lamps.
    for (Lamp* lamp : {static_cast<Lamp*>(nullptr), &ten, static_cast<Lamp*>(nullptr), &nine})
        list.Append(lamp);
    qbObjectWithPropertiesPool onlyNull;
    onlyNull.Append(nullptr);

    // Each writer is paired by position with an entry of expected below.
    const std::pair<const char*, std::function<void(wxXmlNode*)>> writers[] = {
        {"in list order", [&](wxXmlNode* root) { qbObjectWithProperties::SaveListToXml(root, &list); }},
        {"in key order",
         [&](wxXmlNode* root) { qbObjectWithProperties::SaveSortedListToXml(root, &list, "SettingsChannel", false); }},
        {"only null", [&](wxXmlNode* root) { qbObjectWithProperties::SaveListToXml(root, &onlyNull); }},
        {"only null, in key order",
         [&](wxXmlNode* root) { qbObjectWithProperties::SaveSortedListToXml(root, &onlyNull, "SettingsChannel", true); }},
    };
    // Null entries add no element. So the lists written from onlyNull are empty, and the mixed
    // list gives the two lamps, in list order or by channel (9 before 10).
    const std::vector<wxString> expected[] = {{"ten", "nine"}, {"nine", "ten"}, {}, {}};
    for (size_t i = 0; i < std::size(writers); ++i)
    {
        SCOPED_TRACE(writers[i].first);
        wxXmlDocument document;
        document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "Rig"));
        writers[i].second(document.GetRoot());
        EXPECT_EQ(NamesOfChildren(document.GetRoot()), expected[i]);

        wxXmlDocument reread;
        // Reloading shows that the text is still a well-formed document, even when the root got no
        // children.
        wxStringInputStream in(Written(document));
        ASSERT_TRUE(reread.Load(in)) << Written(document);
        EXPECT_EQ(NamesOfChildren(reread.GetRoot()), expected[i]);
    }
}
