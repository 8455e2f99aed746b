// The file kind: paths written relative to a base directory and read back absolute, and what
// it keeps of the string kind.
#include "FileProperty.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <wx/xml/xml.h>

#include <memory>

namespace
{
wxString Written(qbFileProperty& property)
{
    wxXmlNode element(wxXML_ELEMENT_NODE, "Device");
    property.SaveToXml(&element);
    return element.GetAttribute(property.GetXmlName(), "<none>");
}

void Reread(qbFileProperty& property, const wxString& text)
{
    wxXmlNode element(wxXML_ELEMENT_NODE, "Device");
    element.AddAttribute(property.GetXmlName(), text);
    property.LoadValueFromXml(&element);
}
} // namespace

TEST(FileProperty, PathsAreWrittenRelativeToTheBaseAndReadBackAbsolute)
{
    const wxString show = "/shows/a/show.xml";
    struct Case
    {
        const char* path;
        const char* written;
    } cases[] = {
        {"/shows/a/gobos/g1.png", "gobos/g1.png"},
        {"/shows/b/x.png", "../b/x.png"},
        {"/shows/a/show.xml", "show.xml"},
        {"/shows/a/$HOME/x.png", "$HOME/x.png"}, // nothing in a path is expanded
    };
    for (const Case& c : cases)
    {
        qbFileProperty property(nullptr, "Gobo", wxPG_LABEL, 0, c.path);
        property.m_BasePath = &show;
        EXPECT_EQ(Written(property), c.written) << c.path;

        qbFileProperty read(nullptr, "Gobo", wxPG_LABEL, 0);
        read.m_BasePath = &show;
        Reread(read, c.written);
        EXPECT_EQ(read.GetPath(), c.path);
    }
}

TEST(FileProperty, ABaseEndingInASeparatorIsTheDirectoryItself)
{
    const wxString folder = "/shows/a/";
    qbFileProperty property(nullptr, "Gobo", wxPG_LABEL, 0, "/shows/a/g.png");
    property.m_BasePath = &folder;
    EXPECT_EQ(Written(property), "g.png");
    Reread(property, "../b/./c.png");
    EXPECT_EQ(property.GetPath(), "/shows/b/c.png");
}

TEST(FileProperty, WithoutABasePathsPassUnchanged)
{
    qbFileProperty property(nullptr, "Gobo", wxPG_LABEL, 0, "/shows/a/g.png");
    EXPECT_EQ(Written(property), "/shows/a/g.png");
    Reread(property, "gobos/g2.png");
    EXPECT_EQ(property.GetPath(), "gobos/g2.png");
    EXPECT_EQ(property.GetMaxLength(), -1);
}

TEST(FileProperty, EmptyPathIsWrittenEmptyAndReadWithoutAChange)
{
    const wxString show = "/shows/a/show.xml";
    qbFileProperty property(nullptr, "Gobo", wxPG_LABEL, 0);
    property.m_BasePath = &show;
    EXPECT_EQ(Written(property), "");

    property.SetValue("/shows/a/g.png");
    property.m_Changed = false;
    Reread(property, "");
    EXPECT_EQ(property.GetPath(), "");
    EXPECT_FALSE(property.m_Changed);

    Reread(property, "g.png");
    EXPECT_TRUE(property.m_Changed);
    property.m_Changed = false;
    Reread(property, "g.png");
    EXPECT_FALSE(property.m_Changed);
}

TEST(FileProperty, KeepsTheStringKindsUndoAndClassInformation)
{
    qbFileProperty property(nullptr, "Gobo", wxPG_LABEL, 0, "/a/b.png");
    void* saved = property.CreateUndoValue();
    property.SetValue("/c.png");
    property.m_Changed = false;
    property.RestoreUndoValue(saved);
    EXPECT_EQ(property.GetPath(), "/a/b.png");
    EXPECT_FALSE(property.m_Changed);
    property.DeleteUndoValue(saved);

    std::unique_ptr<wxObject> made(wxCreateDynamicObject("qbFileProperty"));
    auto* created = dynamic_cast<qbFileProperty*>(made.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetPath(), "");
    EXPECT_EQ(created->m_BasePath, nullptr);
    EXPECT_FALSE(created->GetFileName().IsOk());
    EXPECT_EQ(wxString(wxClassInfo::FindClass("qbFileProperty")->GetBaseClassName1()), "qbStringProperty");
}

TEST(FileProperty, ARelativePathIsWrittenAsItIs)
{
    // Made relative against the working folder, it would depend on where the program runs.
    const wxString show = "/shows/a/show.xml";
    qbFileProperty property(nullptr, "Gobo", wxPG_LABEL, 0, "gobos/g1.png");
    property.m_BasePath = &show;
    EXPECT_EQ(Written(property), "gobos/g1.png");
}
