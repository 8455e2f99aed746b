// Objects written as XML element trees and read back.
#include "CategoryProperty.h"
#include "ModelTestSupport.h"
#include "ObjectWithProperties.h"
#include "StringProperty.h"

#include <gtest/gtest.h>

#include <wx/xml/xml.h>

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
