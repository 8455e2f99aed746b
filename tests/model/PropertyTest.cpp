#include "CategoryProperty.h"
#include "ModelTestSupport.h"
#include "ObjectWithProperties.h"
#include "StringProperty.h"

#include <gtest/gtest.h>

#include <wx/xml/xml.h>

#include <malloc.h>
#include <memory>
#include <random>
#include <vector>

TEST(Property, InitNamesThePropertyAfterItsLabelOnlyForTheLabelMarker)
{
    struct Case
    {
        wxString label, name, expectedName;
    } cases[] = {
        {"Timestamp", wxPG_LABEL, "Timestamp"},
        {"Timestamp", wxPG_LABEL_STRING, "Timestamp"},
        {"Timestamp", "", ""},
        {"Timestamp", "Stamp", "Stamp"},
    };
    for (const Case& c : cases)
    {
        qbStringProperty property(nullptr, c.label, c.name, qbPROP_HIDDEN);
        EXPECT_EQ(property.GetName(), c.expectedName) << c.name;
        EXPECT_EQ(property.GetLabel(), c.label);
        EXPECT_EQ(property.m_Flags, qbPROP_HIDDEN);
    }
}

TEST(Property, StartsWithTheDocumentedFields)
{
    qbStringProperty property;
    EXPECT_EQ(property.m_Flags, 0);
    EXPECT_EQ(property.GetOwner(), nullptr);
    EXPECT_EQ(property.GetGroup(), "");
    EXPECT_FALSE(property.m_IsMulti);
    EXPECT_EQ(property.m_SelectionIndex, 0);
    EXPECT_EQ(property.m_Id, -1);
    EXPECT_EQ(property.m_SubIndex, 0);
    EXPECT_TRUE(property.m_Changed);
    EXPECT_FALSE(property.m_Expanded);
    EXPECT_EQ(property.m_Offset, 1);
    EXPECT_FALSE(property.IsColour1Set());
    EXPECT_FALSE(property.GetColour2().IsOk());
    EXPECT_TRUE(property.HasId(-1));
    EXPECT_FALSE(property.HasId(0));
}

TEST(Property, XmlNameFollowsTheLabelOnlyWhenUpdated)
{
    struct Case
    {
        wxString label, xmlName;
    } cases[] = {
        {"Fixture ID", "Fixture_ID"},
        {"Gain (dB)", "Gain_dB"},
        {"A & B's <x>", "A_&_B's_<x>"}, // only spaces and parentheses are touched
        {"", ""},
    };
    for (const Case& c : cases)
    {
        qbStringProperty property(nullptr, c.label, wxPG_LABEL, 0);
        EXPECT_EQ(property.GetXmlName(), c.xmlName) << c.label;
    }

    qbStringProperty property(nullptr, "Old label", wxPG_LABEL, 0);
    property.SetLabel("New label");
    EXPECT_EQ(property.GetXmlName(), "Old_label");
    property.UpdateXmlName(property.GetLabel());
    EXPECT_EQ(property.GetXmlName(), "New_label");
}

TEST(Property, InitDerivesTheXmlNameThroughTheVirtualOperation)
{
    // A kind that names its attributes its own way is asked whenever a label is given.
    class Prefixed : public qbStringProperty
    {
    public:
        void UpdateXmlName(const wxString& label) override
        {
            labels.push_back(label);
            qbStringProperty::UpdateXmlName(label);
        }
        std::vector<wxString> labels;
    };
    Prefixed property;
    property.Init(nullptr, "Gain (dB)", "Gain", 0, "3");
    EXPECT_EQ(property.labels, std::vector<wxString>{"Gain (dB)"});
    EXPECT_EQ(property.GetXmlName(), "Gain_dB");
}

TEST(Property, TextsAreReleasedWithTheirLastHolder)
{
    // Labels typed by users are as many as they like: once their objects are gone, what the texts
    // took is free again, round after round.
    const auto heapInUse = [] { return mallinfo2().uordblks; };
    const auto round = [](int first) {
        std::vector<std::unique_ptr<qbObjectWithProperties>> objects;
        std::vector<std::unique_ptr<qbStringProperty>> properties;
        for (int i = first; i < first + 100000; ++i)
        {
            objects.push_back(std::make_unique<qbObjectWithProperties>());
            const wxString label = wxString::Format("Channel %d (%%)", i);
            properties.push_back(std::make_unique<qbStringProperty>(objects.back().get(), label, wxPG_LABEL,
                                                                    qbPROP_LIST_COLUMN));
            qbCategoryProperty category(objects.back().get(), wxString::Format("Rack %d", i));
            objects.back()->SetTypeName(label);
            objects.back()->AddProperty(&category);
            objects.back()->AddProperty(properties.back().get());
            objects.back()->GetColumnText(0);
            objects.back()->RemoveProperty(&category);
        }
    };
    round(0); // what is made once, such as the room of the tables that find kept texts
    const size_t before = heapInUse();
    round(100000);
    EXPECT_LT(heapInUse(), before + 1000000u) << "about 60 MB when they are kept";
}

TEST(Property, TextsGoByWhatTheGivenStringsHoldNotWhereTheyStand)
{
    // One string object, its text changed between calls, as a caller's buffer may be.
    wxString text = "Level";
    qbStringProperty first, second, third, fourth;
    first.Init(nullptr, text, wxPG_LABEL, 0, wxString());
    second.Init(nullptr, text, "Volume", 0, wxString());
    third.Init(nullptr, text, "Level", 0, wxString());
    text = "Gain (dB)";
    fourth.Init(nullptr, text, wxPG_LABEL, 0, wxString());
    struct Case
    {
        const qbStringProperty& property;
        wxString label, name, xmlName;
    } cases[] = {
        {first, "Level", "Level", "Level"},
        {second, "Level", "Volume", "Level"},
        {third, "Level", "Level", "Level"},
        {fourth, "Gain (dB)", "Gain (dB)", "Gain_dB"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.property.GetLabel(), c.label);
        EXPECT_EQ(c.property.GetName(), c.name) << c.label;
        EXPECT_EQ(c.property.GetXmlName(), c.xmlName);
    }
    EXPECT_TRUE(first.HasSameName(third));

    wxString group = "Front";
    first.SetGroupBeforeLabel(group);
    group = "Back";
    third.SetGroupBeforeLabel(group);
    EXPECT_EQ(first.GetName(), "FrontLevel");
    EXPECT_EQ(first.GetGroup(), "Front");
    EXPECT_EQ(third.GetName(), "BackLevel");
    EXPECT_EQ(third.GetGroup(), "Back");
    EXPECT_EQ(third.GetXmlName(), "Level");
}

TEST(Property, RememberedTextsAreThoseWorkedOutAfresh)
{
    // Properties made and named again and again from a few caller strings whose texts change,
    // as objects of a few kinds are built: every property has the texts its calls give it.
    const wxString texts[] = {"Level", "Gain (dB)", "", "Fixture ID", "Level ", wxPG_LABEL_STRING};
    wxString strings[3];
    std::mt19937 random(15);
    std::vector<std::unique_ptr<qbStringProperty>> properties;
    for (int round = 0; round < 3000; ++round)
    {
        for (wxString& string : strings)
            if (random() % 4 == 0)
                string = texts[random() % std::size(texts)];
        const wxString& label = strings[random() % 3];
        const wxString& name = strings[random() % 3];
        const wxString& group = strings[random() % 3];
        properties.push_back(std::make_unique<qbStringProperty>(nullptr, label, name, 0));
        qbStringProperty& property = *properties.back();
        const wxString expectedName = name == wxPG_LABEL_STRING ? label : name;
        ASSERT_EQ(property.GetLabel(), label);
        ASSERT_EQ(property.GetName(), expectedName);
        wxString xmlName = label;
        xmlName.Replace(" ", "_");
        xmlName.Replace("(", "");
        xmlName.Replace(")", "");
        ASSERT_EQ(property.GetXmlName(), xmlName);
        if (random() % 2)
        {
            property.SetGroupBeforeLabel(group);
            ASSERT_EQ(property.GetName(), group + label);
            ASSERT_EQ(property.GetGroup(), group);
            ASSERT_EQ(property.GetXmlName(), xmlName);
        }
        if (properties.size() > 40)
            properties.erase(properties.begin() + random() % properties.size());
    }
}

TEST(Property, MakeXmlNameDropsWhatAnXmlNameCannotHold)
{
    qbStringProperty property(nullptr, "Fixture ID", wxPG_LABEL, 0);
    struct Case
    {
        wxString text, expected;
    } cases[] = {
        {"", "Fixture_ID"}, // empty: the property's own XML name
        {"Gain (dB)", "Gain_dB"},
        {"A & B's", "A__Bs"},
        {"say \"<hi>\"", "say_hi"},
        {"plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(property.MakeXmlName(c.text), c.expected) << c.text;
}

TEST(Property, SplitTrimsEachPartAndKeepsInnerEmptyParts)
{
    struct Case
    {
        wxString text;
        std::vector<wxString> parts;
    } cases[] = {
        {"a, b ,c", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a"}},
        {"", {}},
        {",a", {"", "a"}},
        {"  x  ", {"x"}},
        {"a , ,", {"a", ""}},
    };
    for (const Case& c : cases)
    {
        const wxArrayString parts = qbProperty::Split(c.text, ',');
        EXPECT_EQ(std::vector<wxString>(parts.begin(), parts.end()), c.parts) << c.text;
    }
}

TEST(Property, ParseValueReadsOneOrTwoWholeNumbers)
{
    struct Case
    {
        wxString text;
        bool ok;
        double value;
    } cases[] = {
        {"3/2", true, 11}, {"7", true, 7}, {" 2.5 / 1 ", true, 6.5}, {"-1/-1", true, -5},
        {"1/2/3", false, 0}, {"", false, 0}, {"x", false, 0}, {"2/x", false, 0}, {"2x", false, 0}, {"/2", false, 0},
    };
    for (const Case& c : cases)
    {
        double out = -99;
        EXPECT_EQ(qbProperty::ParseValue(c.text, 4, out), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(out, c.ok ? c.value : -99) << c.text; // untouched on failure
    }
}

TEST(Property, ColoursAndTheConfirmationTextAreKeptApart)
{
    // All three live in one record made at the first use: setting one keeps the others, and a
    // colour counts as set even when it is the invalid colour.
    qbStringProperty property(nullptr, "Gain", wxPG_LABEL, 0, "1");
    property.SetColour2(*wxRED);
    property.SetConfirmationText("Sure?");
    property.SetColour1(wxNullColour);
    EXPECT_TRUE(property.IsColour1Set());
    EXPECT_FALSE(property.GetColour1().IsOk());
    EXPECT_TRUE(property.IsColour2Set());
    EXPECT_EQ(property.GetColour2(), *wxRED);
    EXPECT_EQ(property.GetConfirmationText(nullptr), "Sure?");
    property.SetConfirmationText("");
    EXPECT_EQ(property.GetColour2(), *wxRED);
    EXPECT_EQ(property.GetConfirmationText(nullptr), "Are you sure you want to change the Gain from '1' to ''?");
}

TEST(Property, BaseOperationsThatForwardFollowTheKindsOverrides)
{
    // A kind that overrides only the operations a value comes from: the base's forwarding
    // operations answer with them, and those that stand for an index ignore the id they get.
    class Counted : public qbStringProperty
    {
    public:
        int GetValueAsInt() const override { return 42; }
        wxString GetValueAsString() const override { return "shown"; }
    };
    Counted property;
    property.m_SubIndex = 3;
    qbProperty& base = property;
    EXPECT_EQ(base.GetValueAsIntOfId(5), 42);
    EXPECT_EQ(base.GetDisplayString(), "shown");
    EXPECT_EQ(base.GetIndex(), 3);
    EXPECT_EQ(base.GetIndexOfId(77), 3);
    EXPECT_FALSE(base.HasSeveralIds());
    EXPECT_FALSE(base.HasId(3));
    property.m_Id = 3;
    EXPECT_TRUE(base.HasId(3));
    EXPECT_FALSE(base.HasId(-1));
}

// What a caller keeps of a property's texts stays what it read, whatever the property does
// next; so does the argument of the owner's change hook when the hook renames the property.
TEST(Property, TextsACallerKeepsStayAsTheyWere)
{
    qbStringProperty property(nullptr, "Level", wxPG_LABEL, 0);
    property.SetGroup("Front");
    const wxString& label = property.GetLabel();
    const wxString& name = property.GetName();
    const wxString& group = property.GetGroup();
    const wxString& xmlName = property.GetXmlName();
    property.SetLabel("Other label");
    property.SetName("Other name");
    property.SetGroup("Other group");
    property.UpdateXmlName(property.GetLabel());
    // Texts that only this property held are gone from the store; new ones may stand where
    // they stood.
    std::vector<std::unique_ptr<qbStringProperty>> others;
    for (int i = 0; i < 100; ++i)
        others.push_back(std::make_unique<qbStringProperty>(nullptr, wxString::Format("x%d", i), wxPG_LABEL, 0));
    EXPECT_EQ(label, "Level");
    EXPECT_EQ(name, "Level");
    EXPECT_EQ(group, "Front");
    EXPECT_EQ(xmlName, "Level");
}

TEST(Property, ALargeLabelGoesWithItsLastHolder)
{
    // Building properties remembers recent changes of their texts; what it remembers must not
    // keep a text that no property and no caller holds any more.
    const auto heapInUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    const auto build = [](const wxString& label) {
        qbObjectWithProperties object;
        qbCategoryProperty category(&object, "Head");
        qbStringProperty property(&object, label, wxPG_LABEL, 0);
        object.AddProperty(&category);
        object.AddProperty(&property);
        property.SetLabel(label + "!");
        property.UpdateXmlName(property.GetLabel());
    };
    build("warm up");
    const size_t before = heapInUse();
    build(wxString('x', 5000000)); // 20 MB of wide characters
    // More properties of a few kinds, which a program makes again and again.
    for (int i = 0; i < 5000; ++i)
        build(wxString::Format("Channel %d", i % 4));
    EXPECT_LT(heapInUse(), before + 2000000u) << "the large label is still kept";
}

// Reading from an object element: from the group's child element, or the element itself.
TEST(Property, LoadsItsValueFromTheGroupsElement)
{
    wxXmlNode device(wxXML_ELEMENT_NODE, "Device");
    device.AddAttribute("Top", "top value");
    auto* generic = new wxXmlNode(&device, wxXML_ELEMENT_NODE, "Generic");
    generic->AddAttribute("Fixture_ID", "101");

    qbStringProperty inGroup(nullptr, "Fixture ID", wxPG_LABEL, 0, "old");
    inGroup.SetGroup("Generic");
    EXPECT_TRUE(inGroup.LoadFromXml(&device));
    EXPECT_EQ(inGroup.GetValue(), "101");

    qbStringProperty topLevel(nullptr, "Top", wxPG_LABEL, 0);
    EXPECT_TRUE(topLevel.LoadFromXml(&device));
    EXPECT_EQ(topLevel.GetValue(), "top value");

    qbStringProperty noElement(nullptr, "Fixture ID", wxPG_LABEL, 0, "kept");
    noElement.SetGroup("Other");
    EXPECT_FALSE(noElement.LoadFromXml(&device));
    EXPECT_EQ(noElement.GetValue(), "kept");

    // A missing attribute still sets the value made from an empty text.
    qbStringProperty missing(nullptr, "Message", wxPG_LABEL, 0, "old");
    missing.SetGroup("Generic");
    EXPECT_FALSE(missing.LoadFromXml(&device));
    EXPECT_EQ(missing.GetValue(), "");
    EXPECT_FALSE(missing.LoadFromXml(nullptr));
}
