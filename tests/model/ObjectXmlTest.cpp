// Objects written as XML element trees and read back.
#include "AssertCounter.h"
#include "CategoryProperty.h"
#include "ModelTestSupport.h"
#include "MultiIntProperty.h"
#include "ObjectWithProperties.h"
#include "StringProperty.h"
#include "UniverseProperty.h"
#include "XmlName.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace
{
// The element names of the children, in document order.
std::vector<wxString> ChildNames(const wxXmlNode* element)
{
    std::vector<wxString> names;
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext())
        names.push_back(child->GetName());
    return names;
}

// The attribute names, in the order the element holds them.
std::vector<wxString> AttributeNames(const wxXmlNode* element)
{
    std::vector<wxString> names;
    for (const wxXmlAttribute* attribute = element->GetAttributes(); attribute; attribute = attribute->GetNext())
        names.push_back(attribute->GetName());
    return names;
}

// A loose property, an empty category, then a category with two fields (one kept out of XML).
class Fixture : public qbObjectWithProperties
{
public:
    // Serial comes before any category, so it is written as an attribute of the object's element.
    // UID and Secret fall under Generic, and Empty Part has no fields.
    Fixture()
    {
        SetTypeName("Moving Head");
        for (qbProperty* property : std::initializer_list<qbProperty*>{&serial, &empty, &generic, &uid, &secret})
            AddProperty(property);
    }
    // The fifth argument is the initial value.
    qbStringProperty serial{this, "Serial No", wxPG_LABEL, 0, "S-1"};
    qbCategoryProperty empty{this, "Empty Part"};
    qbCategoryProperty generic{this, "Generic"};
    qbStringProperty uid{this, "UID", wxPG_LABEL, 0, "7A70-00000001"};
    // qbPROP_NO_XML keeps Secret out of the document: it is neither written nor read.
    qbStringProperty secret{this, "Secret", wxPG_LABEL, qbPROP_NO_XML, "hidden"};
};

// The text of a document "Rig" that holds the objects' elements in order.
wxString SavedDocument(std::initializer_list<qbObjectWithProperties*> objects)
{
    wxXmlDocument document;
    document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "Rig"));
    qbObjectWithPropertiesPool list;
    for (qbObjectWithProperties* object : objects)
        list.Append(object);
    // Each object of the list adds one element under the root, in list order.
    qbObjectWithProperties::SaveListToXml(document.GetRoot(), &list);
    wxStringOutputStream out;
    document.Save(out, wxXML_NO_INDENTATION);
    return out.GetString();
}

// Loads the text and has the objects read the root's children, one each, in order.
bool LoadDocument(const wxString& text, std::initializer_list<qbObjectWithProperties*> objects)
{
    wxXmlDocument document;
    wxStringInputStream in(text);
    if (!document.Load(in))
        return false;
    wxXmlNode* element = document.GetRoot()->GetChildren();
    for (qbObjectWithProperties* object : objects)
    {
        // Fewer elements than objects counts as a failure. Elements beyond the last object are
        // left unread, as when two copies are written and one is read.
        if (!element)
            return false;
        object->LoadFromXml(element);
        element = element->GetNext();
    }
    return true;
}

// A loose field and the category "Generic" with one field; the field "Note" and the categories
// "Extra" and "Last" are placed by each case.
class Notes : public qbObjectWithProperties
{
public:
    // Extra, Last and Note are not added here; each case adds or inserts them.
    Notes()
    {
        SetTypeName("Notes");
        for (qbProperty* property : std::initializer_list<qbProperty*>{&loose, &generic, &uid})
            AddProperty(property);
    }
    qbStringProperty loose{this, "Loose", wxPG_LABEL, 0, "L"};
    qbCategoryProperty generic{this, "Generic"};
    qbStringProperty uid{this, "UID", wxPG_LABEL, 0, "U"};
    qbCategoryProperty extra{this, "Extra"};
    qbCategoryProperty last{this, "Last"};
    qbStringProperty note{this, "Note", wxPG_LABEL, 0};
};

// An object built from a plan of categories ('c'), string fields ('s'), multi-value fields ('m', with
// the children given) and universes ('u'). Objects of one plan have the same properties; Fill
// gives their values.
class Planned : public qbObjectWithProperties
{
public:
    // One planned property; children are used only by the 'm' kind.
    struct Item
    {
        char kind;
        wxString label;
        wxArrayString children = {};
    };

    explicit Planned(const std::vector<Item>& plan)
    {
        SetTypeName("Planned");
        for (const Item& item : plan)
        {
            // Any kind other than 'c', 's' or 'm' makes a universe property.
            if (item.kind == 'c')
                m_Owned.push_back(std::make_unique<qbCategoryProperty>(this, item.label));
            else if (item.kind == 's')
                m_Owned.push_back(std::make_unique<qbStringProperty>(this, item.label, wxPG_LABEL, 0));
            else if (item.kind == 'm')
                m_Owned.push_back(std::make_unique<qbMultiIntProperty>(this, item.label, item.children, 0));
            else
                m_Owned.push_back(std::make_unique<qbUniverseProperty>(this, item.label, 0));
            // The list holds a plain pointer; m_Owned keeps each property alive as long as the
            // object.
            AddProperty(m_Owned.back().get());
        }
    }

    // Every property of the list gets a value of its own, made from the seed.
    void Fill(int seed)
    {
        // Values count up from seed * 100, so Fill(1) gives v101, v102, … and Fill(2) gives v201,
        // …. The two objects therefore differ everywhere before loading, and any property left
        // unread fails the comparison. Categories take no number.
        int n = seed * 100;
        for (qbProperty* property : GetPropertyArray())
        {
            if (auto* text = dynamic_cast<qbStringProperty*>(property))
                text->SetValue(wxString::Format("v%d", ++n));
            else if (auto* multi = dynamic_cast<qbMultiIntProperty*>(property))
                for (int i = 0; i < multi->GetChildrenCount(); ++i)
                    multi->SetValue(++n, i);
            else if (auto* universe = dynamic_cast<qbUniverseProperty*>(property))
                universe->SetValue(512 + ++n % 100); // an Art-Net universe
        }
    }

    // A string field inserted into a category, which need not exist.
    void Insert(const wxString& label, const wxString& category)
    {
        m_Owned.push_back(std::make_unique<qbStringProperty>(this, label, wxPG_LABEL, 0));
        // Used only by the last CoincidingNames case, with a category name that no category's
        // label gives.
        InsertProperty(m_Owned.back().get(), category);
    }

    // One text for each listed property, categories included, in list order.
    std::vector<wxString> Values() const
    {
        std::vector<wxString> values;
        for (const qbProperty* property : GetPropertyArray())
            values.push_back(property->GetValueAsString());
        return values;
    }

private:
    std::vector<std::unique_ptr<qbProperty>> m_Owned;
};

// Two fields of one category whose labels give the same XML name.
class Dimmer : public qbObjectWithProperties
{
public:
    // "Gain (dB)" and "Gain dB" both give Gain_dB; the later one is written as Gain_dB_2.
    Dimmer()
    {
        SetTypeName("Dimmer");
        for (qbProperty* property : std::initializer_list<qbProperty*>{&settings, &gain, &gainToo, &curve})
            AddProperty(property);
    }
    qbCategoryProperty settings{this, "Settings"};
    qbStringProperty gain{this, "Gain (dB)", wxPG_LABEL, 0, "-3"};
    qbStringProperty gainToo{this, "Gain dB", wxPG_LABEL, 0, "6"};
    qbStringProperty curve{this, "Curve", wxPG_LABEL, 0, "Square"};
};
} // namespace

TEST(ObjectXml, WritesOneElementWithAChildPerCategoryInListOrder)
{
    wxXmlNode root(wxXML_ELEMENT_NODE, "Root");
    // The object's element goes before this existing child.
    new wxXmlNode(&root, wxXML_ELEMENT_NODE, "Existing");
    Fixture fixture;
    fixture.empty.m_Flags = qbPROP_NO_XML; // a category is written all the same
    fixture.SaveToXml(&root);

    EXPECT_EQ(ChildNames(&root), (std::vector<wxString>{"Moving_Head", "Existing"}));
    const wxXmlNode* element = root.GetChildren();
    // Only the loose field is an attribute of the object's element, and Secret appears nowhere.
    EXPECT_EQ(AttributeNames(element), (std::vector<wxString>{"Serial_No"}));
    EXPECT_EQ(ChildNames(element), (std::vector<wxString>{"Empty_Part", "Generic"}));
    const wxXmlNode* generic = element->GetChildren()->GetNext();
    EXPECT_EQ(AttributeNames(generic), (std::vector<wxString>{"UID"}));
    EXPECT_EQ(generic->GetAttribute("UID"), "7A70-00000001");
    // Empty Part holds no fields and is written as an element without attributes.
    EXPECT_EQ(element->GetChildren()->GetAttributes(), nullptr);
}

TEST(ObjectXml, ReadsBackWhatItWrote)
{
    wxXmlNode root(wxXML_ELEMENT_NODE, "Root");
    Fixture written;
    written.SaveToXml(&root);

    Fixture read;
    // The values differ beforehand, so each checked value must come from the element. Secret is
    // kept out of XML, so it keeps "mine".
    read.serial.SetValue("other");
    read.uid.SetValue("other");
    read.secret.SetValue("mine");
    read.LoadFromXml(root.GetChildren());
    EXPECT_EQ(read.serial.GetValue(), "S-1");
    EXPECT_EQ(read.uid.GetValue(), "7A70-00000001");
    EXPECT_EQ(read.secret.GetValue(), "mine");

    // A missing attribute reads as an empty text.
    root.GetChildren()->GetChildren()->GetNext()->DeleteAttribute("UID");
    read.LoadFromXml(root.GetChildren());
    // The field is set to an empty text, not left as it was.
    EXPECT_EQ(read.uid.GetValue(), "");
}

TEST(ObjectXml, CategoryWithParenthesesIsFoundAgain)
{
    qbObjectWithProperties written, read;
    // Both objects have the same four properties: a category First holding A, then a category
    // "Gain (dB)" holding B.
    qbCategoryProperty first(&written, "First"), gain(&written, "Gain (dB)"), readFirst(&read, "First"),
        readGain(&read, "Gain (dB)");
    qbStringProperty a(&written, "A", wxPG_LABEL, 0, "1"), b(&written, "B", wxPG_LABEL, 0, "2");
    qbStringProperty readA(&read, "A", wxPG_LABEL, 0), readB(&read, "B", wxPG_LABEL, 0);
    for (qbProperty* property : std::initializer_list<qbProperty*>{&first, &a, &gain, &b})
        written.AddProperty(property);
    for (qbProperty* property : std::initializer_list<qbProperty*>{&readFirst, &readA, &readGain, &readB})
        read.AddProperty(property);

    wxXmlNode root(wxXML_ELEMENT_NODE, "Root");
    written.SaveToXml(&root);
    // Reading B back requires finding the element that was written for the category with
    // parentheses in its label.
    read.LoadFromXml(root.GetChildren());
    EXPECT_EQ(readA.GetValue(), "1");
    EXPECT_EQ(readB.GetValue(), "2");
}

TEST(ObjectXml, ListsAreWrittenInListOrderBeforeExistingChildren)
{
    Fixture one, two, three;
    one.SetTypeName("One");
    two.SetTypeName("Two");
    three.SetTypeName("Three");
    qbObjectWithPropertiesPool list;
    for (qbObjectWithProperties* object : {&one, &two, &three})
        list.Append(object);

    wxXmlNode root(wxXML_ELEMENT_NODE, "Root");
    new wxXmlNode(&root, wxXML_ELEMENT_NODE, "Existing");
    qbObjectWithProperties::SaveListToXml(&root, &list);
    // The three objects' elements go in list order, all ahead of the existing child.
    EXPECT_EQ(ChildNames(&root), (std::vector<wxString>{"One", "Two", "Three", "Existing"}));

    qbObjectWithPropertiesPool empty;
    // An empty pool adds nothing: the root still has four children.
    qbObjectWithProperties::SaveListToXml(&root, &empty);
    EXPECT_EQ(ChildNames(&root).size(), 4u);

    qbObjectWithProperties bare;
    bare.SetTypeName("Bare");
    wxXmlNode other(wxXML_ELEMENT_NODE, "Other");
    // An object with no properties writes only an empty element named after its type.
    bare.SaveToXml(&other);
    EXPECT_EQ(other.GetChildren()->GetName(), "Bare");
    EXPECT_EQ(other.GetChildren()->GetChildren(), nullptr);
}

TEST(ObjectXml, PropertyOfAGroupWithoutItsCategoryIsReadBack)
{
    struct Case
    {
        const char* layout;
        std::function<void(Notes&)> place;
        const char* written;
    };
    // In every case Note is written inside an Extra element. The cases differ in whether an Extra
    // category exists and whether Last follows.
    const Case cases[] = {
        {"no such category", [](Notes& notes) { notes.InsertProperty(&notes.note, "Extra"); },
         "<Notes Loose=\"L\"><Generic UID=\"U\"/><Extra Note=\"N\"/></Notes>"},
        {"another category follows",
         [](Notes& notes) {
             notes.InsertProperty(&notes.note, "Extra");
             notes.AddProperty(&notes.last);
         },
         "<Notes Loose=\"L\"><Generic UID=\"U\"/><Extra Note=\"N\"/><Last/></Notes>"},
        {"its category comes after it in the same run",
         [](Notes& notes) {
             notes.InsertProperty(&notes.note, "Extra");
             notes.InsertCategory(&notes.extra, "Generic");
         },
         "<Notes Loose=\"L\"><Generic UID=\"U\"/><Extra Note=\"N\"/></Notes>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layout);
        Notes written, read;
        // Both objects get the same placement, so they have the same properties in the same order.
        c.place(written);
        c.place(read);
        written.note.SetValue("N");

        const wxString text = SavedDocument({&written});
        EXPECT_NE(text.Find(c.written), wxNOT_FOUND) << text;
        ASSERT_TRUE(LoadDocument(text, {&read}));
        EXPECT_EQ(read.note.GetValue(), "N");
        EXPECT_EQ(read.loose.GetValue(), "L");
        EXPECT_EQ(read.uid.GetValue(), "U");
    }
}

// Labels that differ but give one name in one element: each claimant after the first is written
// under a name of its own and reads back its own values; names that nothing else claims stay.
TEST(ObjectXml, CoincidingNamesEachReadTheirOwnValues)
{
    using Plan = std::vector<Planned::Item>;
    const wxArrayString rgb = wxSplit("R,G,B", ',');
    // Worked examples. "a(" and "a_x0028_" both give a_x0028_, so the second category is written
    // as a_x0028__2. "Mix A" and "Mix (A)" both give Mix_A, and the later one takes Mix_A_2. A
    // nameless multi-value field is written as _. Of the children "R (x)", "R x" and "R_x_2", the
    // second cannot take R_x_2, which the third claims, so it gets R_x_3.
    const struct
    {
        const char* layout;
        Plan plan;
        const char* written;
    } cases[] = {
        {"categories", {{'c', "a("}, {'s', "V"}, {'c', "a_x0028_"}, {'s', "V"}},
         "<Planned><a_x0028_ V=\"v101\"/><a_x0028__2 V=\"v102\"/></Planned>"},
        {"multi-value elements of one category",
         {{'c', "Look"}, {'m', "Mix A", rgb}, {'m', "Mix (A)", rgb}},
         "<Planned><Look><Mix_A_2 R=\"104\" G=\"105\" B=\"106\"/><Mix_A R=\"101\" G=\"102\" B=\"103\"/></Look>"
         "</Planned>"},
        {"a multi-value element without a name", {{'c', "Look"}, {'m', "", rgb}},
         "<Planned><Look><_ R=\"101\" G=\"102\" B=\"103\"/></Look></Planned>"},
        {"sub-values", {{'c', "Look"}, {'m', "Mix", wxSplit("R (x),R x,R_x_2", ',')}},
         "<Planned><Look><Mix R_x=\"101\" R_x_3=\"102\" R_x_2=\"103\"/></Look></Planned>"},
        {"a loose element and a category", {{'u', "(Out)"}, {'c', "Out"}, {'s', "V"}},
         "<Planned><Out_2 Type=\"Art-Net\" ID=\"1\"/><Out V=\"v102\"/></Planned>"},
        {"a category and a group without its category",
         {{'c', "Extra("}, {'s', "V"}, {'c', "Last"}, {'s', "W"}},
         "<Planned><Extra_x0028_ V=\"v101\"/><Last W=\"v102\"/><Extra_x0028__2 N=\"v103\"/></Planned>"},
    };
    // In the last two cases the category keeps its name and the other claimant moves. The universe
    // "(Out)" becomes Out_2 beside the category Out, and the group N becomes Extra_x0028__2 after
    // Last.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.layout);
        Planned written(c.plan), read(c.plan);
        // A property inserted into a category that is not there keeps a group of its own.
        if (std::string(c.layout) == "a category and a group without its category")
            for (Planned* object : {&written, &read})
                object->Insert("N", "Extra_x0028_");
        // Different seeds, so read starts with values unlike the written ones.
        written.Fill(1);
        read.Fill(2);
        qbtest::AssertCounter asserts;
        const wxString text = SavedDocument({&written});
        EXPECT_NE(text.Find(c.written), wxNOT_FOUND) << text;
        ASSERT_TRUE(LoadDocument(text, {&read})) << text;
        // Every property, the renamed ones included, must have replaced its seed-2 value with the
        // written one.
        EXPECT_EQ(read.Values(), written.Values()) << text;
        EXPECT_EQ(asserts.Asserts(), 0);
    }
}

// Objects made of labels that give coinciding names in every way: every document loads, and
// every property reads back its own value.
TEST(ObjectXml, EveryDocumentLoadsAndGivesBackEveryValue)
{
    // The labels are chosen so that several give one XML name, such as "a(" and "a_x0028_", "a a"
    // and "a_a", or "(Out)" and "Out". Others, like "a_2" and "a_2_2", look like renamed forms.
    const wxString labels[] = {"a(", "a_x0028_", "a (", "a",  "a a", "a_a", "Mix A", "Mix (A)", "",
                               " ",  "(",        "_",   "a_2", "Out", "(Out)", "1",  "&",     "a_2_2"};
    const wxString children[] = {"R (x)", "R x", "R_x", "", "R", "a", "R_x_2"};
    // A fixed seed makes the 500 rounds the same on every run.
    std::mt19937 random(1104);
    auto pick = [&](const auto& items) { return items[random() % std::size(items)]; };
    for (int round = 0; round < 500; ++round)
    {
        std::vector<Planned::Item> plan;
        // Zero to seven properties, so a plan may be empty.
        for (int i = random() % 8; i > 0; --i)
        {
            // "cssmu" lists 's' twice, so two picks in five are string fields. Children are added
            // for every kind, but only 'm' uses them.
            Planned::Item item{"cssmu"[random() % 5], pick(labels), {}};
            for (int k = random() % 4; k > 0; --k)
                item.children.Add(pick(children));
            plan.push_back(item);
        }
        Planned written(plan), read(plan);
        written.Fill(1);
        read.Fill(2);
        // The document holds the written object twice. LoadDocument reads only the first element,
        // but the whole text, second copy included, must parse.
        const wxString text = SavedDocument({&written, &written});
        ASSERT_TRUE(LoadDocument(text, {&read})) << text;
        ASSERT_EQ(read.Values(), written.Values()) << text;
    }
}

TEST(ObjectXml, CoincidingXmlNamesKeepTheDocumentLoadable)
{
    Notes before, after;
    Dimmer dimmer;
    before.uid.SetValue("first");
    after.uid.SetValue("third");
    wxString text;
    {
        qbtest::AssertCounter asserts;
        text = SavedDocument({&before, &dimmer, &after});
        EXPECT_EQ(asserts.Asserts(), 0) << "no operation reports an error";
    }
    // The second label that gives Gain_dB is written as Gain_dB_2, and Curve, written after it,
    // keeps its own name.
    EXPECT_NE(text.Find("<Dimmer><Settings Gain_dB=\"-3\" Gain_dB_2=\"6\" Curve=\"Square\"/></Dimmer>"), wxNOT_FOUND)
        << text;

    Notes readBefore, readAfter;
    Dimmer readDimmer;
    // Values are set beforehand so that each must be read. gainToo holds "kept" and passes only if
    // it takes "6" from Gain_dB_2.
    readDimmer.gain.SetValue("");
    readDimmer.gainToo.SetValue("kept");
    readDimmer.curve.SetValue("");
    ASSERT_TRUE(LoadDocument(text, {&readBefore, &readDimmer, &readAfter}));
    // The Notes objects on both sides of the Dimmer read their own UID values.
    EXPECT_EQ(readBefore.uid.GetValue(), "first");
    EXPECT_EQ(readAfter.uid.GetValue(), "third");
    EXPECT_EQ(readDimmer.gain.GetValue(), "-3");
    EXPECT_EQ(readDimmer.curve.GetValue(), "Square");
    EXPECT_EQ(readDimmer.gainToo.GetValue(), "6");
}

// A multi-value or universe property writes an element of its own, which no attribute of the
// same name can take from it; of two such elements of one name, the later gets a name of its own.
TEST(ObjectXml, ElementsAndAttributesOfOneNameAreBothWritten)
{
    // The labels differ, so the properties do, but each pair writes one XML name.
    class Desk : public qbObjectWithProperties
    {
    public:
        Desk()
        {
            SetTypeName("Desk");
            for (qbProperty* property :
                 std::initializer_list<qbProperty*>{&settings, &level, &mix, &port, &output, &outputToo})
                AddProperty(property);
        }
        qbCategoryProperty settings{this, "Settings"};
        // "Level dB" is an attribute, while "Level (dB)" is a multi-value field written as an
        // element; both are named Level_dB.
        qbStringProperty level{this, "Level dB", wxPG_LABEL, 0, "7"};
        qbMultiIntProperty mix{this, "Level (dB)",
                               wxArrayString(2, std::array<wxString, 2>{"Red", "Green"}.data()), 0};
        // Likewise the attribute Output sits beside two universes whose labels both give Output;
        // the second universe becomes Output_2.
        qbStringProperty port{this, "Output", wxPG_LABEL, 0, "A"};
        qbUniverseProperty output{this, "(Output)", 0};
        qbUniverseProperty outputToo{this, "Output()", 0};
    };
    Desk written;
    written.mix.SetValueFromVariant(wxVariant("1"), 0);
    written.mix.SetValueFromVariant(wxVariant("2"), 1);
    written.output.SetValue(512 + 11);    // Art-Net universe 11
    written.outputToo.SetValue(256 + 44); // Shownet
    wxString text;
    {
        qbtest::AssertCounter asserts;
        text = SavedDocument({&written});
        EXPECT_EQ(asserts.Asserts(), 0);
    }
    // In the expected text the attributes come first, then the elements Output_2, Output and
    // Level_dB.
    EXPECT_NE(text.Find("<Desk><Settings Level_dB=\"7\" Output=\"A\"><Output_2 Type=\"Shownet\" ID=\"44\"/>"
                        "<Output Type=\"Art-Net\" ID=\"11\"/><Level_dB Red=\"1\" Green=\"2\"/></Settings></Desk>"),
              wxNOT_FOUND)
        << text;

    Desk read;
    read.level.SetValue("");
    read.port.SetValue("");
    // A value unlike the written one, so the check below passes only if Output_2 is read.
    read.outputToo.SetValue(768 + 5);
    ASSERT_TRUE(LoadDocument(text, {&read}));
    EXPECT_EQ(read.level.GetValue(), "7");
    EXPECT_EQ(read.mix.GetValueAsString(), written.mix.GetValueAsString());
    EXPECT_EQ(read.port.GetValue(), "A");
    EXPECT_EQ(read.output.GetValue(), 512 + 11);
    EXPECT_EQ(read.outputToo.GetValue(), 256 + 44) << "not given the first one's element";
}

TEST(ObjectXml, NamesAreMadeFitOnlyWhereXmlForbidsThem)
{
    // The cases show the rules. A fit name comes back unchanged, non-ASCII letters and marks
    // included. An unfit character becomes _x, four upper-case hex digits of its code, and _. A
    // digit, '-' or '.' is unfit only at the start. The empty name becomes _.
    const std::pair<wxString, wxString> cases[] = {
        // Already fit: written exactly as before.
        {"Moving_Head", "Moving_Head"},
        {"Gain_dB", "Gain_dB"},
        {"_1st", "_1st"},
        {"a-b.c:d", "a-b.c:d"},
        {wxString::FromUTF8("Größe_Ära"), wxString::FromUTF8("Größe_Ära")},
        {wxString::FromUTF8("Яркость_Ωmega"), wxString::FromUTF8("Яркость_Ωmega")},
        {wxString::FromUTF8("照明_ライト_조명"), wxString::FromUTF8("照明_ライト_조명")},
        {wxString::FromUTF8("Cafe\u0301"), wxString::FromUTF8("Cafe\u0301")},
        // Unfit characters and unfit first characters.
        {"Gain_(dB)", "Gain__x0028_dB_x0029_"},
        {"A_&_B's", "A__x0026__B_x0027_s"},
        {"\"<x>\"", "_x0022__x003C_x_x003E__x0022_"},
        {"2nd_Dimmer", "_x0032_nd_Dimmer"},
        {"-1", "_x002D_1"},
        {".hidden", "_x002E_hidden"},
        {"In/Out", "In_x002F_Out"},
        {"50%", "_x0035_0_x0025_"},
        {wxString::FromUTF8("Temp_°C"), "Temp__x00B0_C"},
        {wxString::FromUTF8("Rig_★"), "Rig__x2605_"},
        {"", "_"},
    };
    for (const auto& [name, fit] : cases)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(qbXmlName::Fit(name), fit);
    }
}

TEST(ObjectXml, EveryCharacterGivesANameTheParserTakes)
{
    // The parser is the judge: a name it takes must be kept as it is (ASCII), and whatever the
    // fitting keeps must be taken (everything).
    const auto parses = [](const wxString& name) {
        // Silences the parser's error messages for the names it rejects.
        wxLogNull quiet;
        wxXmlDocument document;
        // The name serves as both element and attribute name, so it must be taken in both places.
        wxStringInputStream in("<" + name + " " + name + "=\"v\"/>");
        return document.Load(in);
    };
    // Each code from 0x21 to 0xFFFD outside the surrogate range is tried both first and last in a
    // two-character name.
    for (unsigned code = 0x21; code < 0xFFFE; ++code)
    {
        if (code >= 0xD800 && code < 0xE000)
            continue; // surrogate halves are no characters of their own
        const wxString c(static_cast<wxChar>(code));
        for (const wxString& name : {c + "a", "a" + c})
        {
            SCOPED_TRACE(wxString::Format("U+%04X in %s", code, name));
            const wxString fit = qbXmlName::Fit(name);
            // Whatever Fit returns must parse, for every character tried.
            EXPECT_TRUE(parses(fit)) << fit;
            if (code < 0x80)
            {
                // For ASCII the two must agree exactly: a name is kept unchanged if and only if
                // the parser takes it.
                EXPECT_EQ(fit == name, parses(name)) << fit;
            }
        }
    }
}

TEST(ObjectXml, AwkwardLabelsAndTypeNamesSurviveASavedDocument)
{
    // A loose field, then one category holding one field; all three labels and the type name
    // are given by each case.
    struct Awkward : qbObjectWithProperties
    {
        // The loose field, the category and the field take their labels from the case; the type
        // name is set in the body.
        Awkward(const wxString& typeName, const wxString& looseLabel, const wxString& categoryLabel,
                const wxString& fieldLabel)
            : loose(this, looseLabel, wxPG_LABEL, 0), category(this, categoryLabel),
              field(this, fieldLabel, wxPG_LABEL, 0)
        {
            SetTypeName(typeName);
            for (qbProperty* property : std::initializer_list<qbProperty*>{&loose, &category, &field})
                AddProperty(property);
        }
        qbStringProperty loose;
        qbCategoryProperty category;
        qbStringProperty field;
    };
    struct Case
    {
        const char* typeName;
        const char* loose;
        const char* category;
        const char* field;
        const char* written;
    };
    // In the expected texts, field labels drop their parentheses ("Curve (x)" gives Curve_x) while
    // category labels escape them ("Gain (dB)" gives Gain__x0028_dB_x0029_). An empty type name or
    // label becomes _.
    const Case cases[] = {
        {"Moving Head", "Serial No", "Gain Stage", "Fixture ID",
         "<Moving_Head Serial_No=\"L\"><Gain_Stage Fixture_ID=\"F\"/></Moving_Head>"},
        {"Dimmer", "Level (%)", "Gain (dB)", "Curve (x)",
         "<Dimmer Level__x0025_=\"L\"><Gain__x0028_dB_x0029_ Curve_x=\"F\"/></Dimmer>"},
        {"2 Way / Fan", "A & B's \"x\"", "R&D <test>", "<in>",
         "<_x0032__Way__x002F__Fan A__x0026__B_x0027_s__x0022_x_x0022_=\"L\">"
         "<R_x0026_D__x003C_test_x003E_ _x003C_in_x003E_=\"F\"/></_x0032__Way__x002F__Fan>"},
        {"", "1st", "2nd", "50%", "<_ _x0031_st=\"L\"><_x0032_nd _x0035_0_x0025_=\"F\"/></_>"},
        {"Par", "Temp. °C", "Max °C", "Ø mm", "<Par Temp.__x00B0_C=\"L\"><Max__x00B0_C Ø_mm=\"F\"/></Par>"},
        {"-", "=", "/", "", "<_x002D_ _x003D_=\"L\"><_x002F_ _=\"F\"/></_x002D_>"},
    };
    for (const Case& c : cases)
    {
        // The labels are UTF-8 literals, decoded explicitly so that ° and Ø come out the same
        // whatever the locale.
        const auto text = [](const char* utf8) { return wxString::FromUTF8(utf8); };
        SCOPED_TRACE(text(c.written));
        Awkward written(text(c.typeName), text(c.loose), text(c.category), text(c.field));
        Awkward read(text(c.typeName), text(c.loose), text(c.category), text(c.field));
        written.loose.SetValue("L");
        written.field.SetValue("F");

        const wxString document = SavedDocument({&written, &written});
        // The two copies of one object give identical, adjacent elements. Names are made distinct
        // within an element, not across sibling objects.
        EXPECT_NE(document.Find(text(c.written) + text(c.written)), wxNOT_FOUND) << document;
        ASSERT_TRUE(LoadDocument(document, {&read}));
        EXPECT_EQ(read.loose.GetValue(), "L");
        EXPECT_EQ(read.field.GetValue(), "F");
    }
}
