// Objects written as XML element trees and read back.
#include "AssertCounter.h"
#include "CategoryProperty.h"
#include "ModelTestSupport.h"
#include "ObjectWithProperties.h"
#include "StringProperty.h"

#include <gtest/gtest.h>

#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <functional>

namespace
{
std::vector<wxString> ChildNames(const wxXmlNode* element)
{
    std::vector<wxString> names;
    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext())
        names.push_back(child->GetName());
    return names;
}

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
    Fixture()
    {
        SetTypeName("Moving Head");
        for (qbProperty* property : std::initializer_list<qbProperty*>{&serial, &empty, &generic, &uid, &secret})
            AddProperty(property);
    }
    qbStringProperty serial{this, "Serial No", wxPG_LABEL, 0, "S-1"};
    qbCategoryProperty empty{this, "Empty Part"};
    qbCategoryProperty generic{this, "Generic"};
    qbStringProperty uid{this, "UID", wxPG_LABEL, 0, "7A70-00000001"};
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

// Two fields of one category whose labels give the same XML name.
class Dimmer : public qbObjectWithProperties
{
public:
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
    new wxXmlNode(&root, wxXML_ELEMENT_NODE, "Existing");
    Fixture fixture;
    fixture.empty.m_Flags = qbPROP_NO_XML; // a category is written all the same
    fixture.SaveToXml(&root);

    EXPECT_EQ(ChildNames(&root), (std::vector<wxString>{"Moving_Head", "Existing"}));
    const wxXmlNode* element = root.GetChildren();
    EXPECT_EQ(AttributeNames(element), (std::vector<wxString>{"Serial_No"}));
    EXPECT_EQ(ChildNames(element), (std::vector<wxString>{"Empty_Part", "Generic"}));
    const wxXmlNode* generic = element->GetChildren()->GetNext();
    EXPECT_EQ(AttributeNames(generic), (std::vector<wxString>{"UID"}));
    EXPECT_EQ(generic->GetAttribute("UID"), "7A70-00000001");
    EXPECT_EQ(element->GetChildren()->GetAttributes(), nullptr);
}

TEST(ObjectXml, ReadsBackWhatItWrote)
{
    wxXmlNode root(wxXML_ELEMENT_NODE, "Root");
    Fixture written;
    written.SaveToXml(&root);

    Fixture read;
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
    EXPECT_EQ(read.uid.GetValue(), "");
}

TEST(ObjectXml, CategoryWithParenthesesIsFoundAgain)
{
    qbObjectWithProperties written, read;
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
    EXPECT_EQ(ChildNames(&root), (std::vector<wxString>{"One", "Two", "Three", "Existing"}));

    qbObjectWithPropertiesPool empty;
    qbObjectWithProperties::SaveListToXml(&root, &empty);
    EXPECT_EQ(ChildNames(&root).size(), 4u);

    qbObjectWithProperties bare;
    bare.SetTypeName("Bare");
    wxXmlNode other(wxXML_ELEMENT_NODE, "Other");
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
        EXPECT_EQ(asserts.Asserts(), 1);
    }
    EXPECT_NE(text.Find("<Dimmer><Settings Gain_dB=\"-3\" Curve=\"Square\"/></Dimmer>"), wxNOT_FOUND) << text;

    Notes readBefore, readAfter;
    Dimmer readDimmer;
    readDimmer.gain.SetValue("");
    readDimmer.gainToo.SetValue("kept");
    readDimmer.curve.SetValue("");
    ASSERT_TRUE(LoadDocument(text, {&readBefore, &readDimmer, &readAfter}));
    EXPECT_EQ(readBefore.uid.GetValue(), "first");
    EXPECT_EQ(readAfter.uid.GetValue(), "third");
    EXPECT_EQ(readDimmer.gain.GetValue(), "-3");
    EXPECT_EQ(readDimmer.curve.GetValue(), "Square");
    // The later field has no attribute of its own, so it is not given the earlier one's value.
    EXPECT_EQ(readDimmer.gainToo.GetValue(), "kept");
}
