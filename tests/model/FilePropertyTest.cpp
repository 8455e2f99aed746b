// The file kind: paths written relative to a base directory and read back absolute, and what
// it keeps of the string kind.
#include "FileProperty.h"

#include "AttributeXml.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdlib.h>
#include <unistd.h>
#include <wx/filefn.h>

using qbtest::ReadAttribute;
using qbtest::WrittenAttribute;

TEST(FileProperty, PathsAreWrittenRelativeToTheBaseAndReadBackAbsolute)
{
    // The base is a file. Paths are taken relative to its folder /shows/a, not to show.xml itself.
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
    // Each case writes the path relative to the base's folder, then reads that text into a fresh
    // property with the same base. For example, /shows/b/x.png seen from /shows/a goes up one
    // level and is written as "../b/x.png".
    for (const Case& c : cases)
    {
        qbFileProperty property(nullptr, "Gobo", wxPG_LABEL, 0, c.path);
        // m_BasePath points at the caller's string, so show has to live as long as the property
        // reads from it.
        property.m_BasePath = &show;
        EXPECT_EQ(WrittenAttribute(property), c.written) << c.path;

        // Made without a path, so the whole value comes from the attribute.
        qbFileProperty read(nullptr, "Gobo", wxPG_LABEL, 0);
        read.m_BasePath = &show;
        ReadAttribute(read, c.written);
        EXPECT_EQ(read.GetPath(), c.path);
    }
}

TEST(FileProperty, ABaseEndingInASeparatorIsTheDirectoryItself)
{
    // With a trailing separator, the base itself is the folder that paths are relative to.
    const wxString folder = "/shows/a/";
    qbFileProperty property(nullptr, "Gobo", wxPG_LABEL, 0, "/shows/a/g.png");
    property.m_BasePath = &folder;
    EXPECT_EQ(WrittenAttribute(property), "g.png");
    // The "." and ".." parts are resolved against /shows/a/, which gives /shows/b/c.png.
    ReadAttribute(property, "../b/./c.png");
    EXPECT_EQ(property.GetPath(), "/shows/b/c.png");
}

TEST(FileProperty, WithoutABasePathsPassUnchanged)
{
    // Without m_BasePath, the path is written as stored, and a relative text that is read stays
    // relative.
    qbFileProperty property(nullptr, "Gobo", wxPG_LABEL, 0, "/shows/a/g.png");
    EXPECT_EQ(WrittenAttribute(property), "/shows/a/g.png");
    ReadAttribute(property, "gobos/g2.png");
    EXPECT_EQ(property.GetPath(), "gobos/g2.png");
    EXPECT_EQ(property.GetMaxLength(), -1);
}

TEST(FileProperty, EmptyPathIsWrittenEmptyAndReadWithoutAChange)
{
    const wxString show = "/shows/a/show.xml";
    qbFileProperty property(nullptr, "Gobo", wxPG_LABEL, 0);
    property.m_BasePath = &show;
    // An empty path is written as an empty text, not as the base's folder.
    EXPECT_EQ(WrittenAttribute(property), "");

    property.SetValue("/shows/a/g.png");
    property.m_Changed = false;
    // Reading an empty attribute clears the stored path, yet does not raise m_Changed even though
    // the value differed.
    ReadAttribute(property, "");
    EXPECT_EQ(property.GetPath(), "");
    EXPECT_FALSE(property.m_Changed);

    // "g.png" resolves to /shows/a/g.png, which differs from the empty path, so this read is a
    // change. Reading the same text again gives the same path and no change.
    ReadAttribute(property, "g.png");
    EXPECT_TRUE(property.m_Changed);
    property.m_Changed = false;
    ReadAttribute(property, "g.png");
    EXPECT_FALSE(property.m_Changed);
}

TEST(FileProperty, KeepsTheStringKindsUndoAndClassInformation)
{
    qbFileProperty property(nullptr, "Gobo", wxPG_LABEL, 0, "/a/b.png");
    // The undo value is an opaque pointer that the caller holds until DeleteUndoValue releases it.
    void* saved = property.CreateUndoValue();
    property.SetValue("/c.png");
    property.m_Changed = false;
    property.RestoreUndoValue(saved);
    EXPECT_EQ(property.GetPath(), "/a/b.png");
    EXPECT_FALSE(property.m_Changed);
    property.DeleteUndoValue(saved);

    // wxCreateDynamicObject builds the object by class name through the toolkit's class
    // information; unique_ptr owns the result.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("qbFileProperty"));
    auto* created = dynamic_cast<qbFileProperty*>(made.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetPath(), "");
    EXPECT_EQ(created->m_BasePath, nullptr);
    // A default-made property holds no file, so its file name is not valid.
    EXPECT_FALSE(created->GetFileName().IsOk());
    // The file kind is registered with the string kind as its base class.
    EXPECT_EQ(wxString(wxClassInfo::FindClass("qbFileProperty")->GetBaseClassName1()), "qbStringProperty");
}

TEST(FileProperty, ARelativePathReadsBackAsTheFileItNamedWhenWritten)
{
    // A relative path names a file in the working folder. Written against the base and read back
    // elsewhere, it must still name that file, not one beside the show.
    const wxString show = "/shows/a/show.xml";
    // Saved so that the working folder can be put back at the end.
    const wxString before = wxGetCwd();
    // mkdtemp replaces the XXXXXX in place with a unique suffix and creates that folder.
    char folder[] = "/tmp/qbFilePropertyXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    ASSERT_TRUE(wxSetWorkingDirectory(folder));
    // Built from wxGetCwd after the change, not from folder, so it has the same form in which the
    // working folder is reported.
    const wxString expected = wxGetCwd() + "/gobos/g1.png";
    qbFileProperty property(nullptr, "Gobo", wxPG_LABEL, 0, "gobos/g1.png");
    property.m_BasePath = &show;
    // Written while the temporary folder is the working folder, so the relative path is taken from
    // there.
    const wxString written = WrittenAttribute(property);

    // The working folder moves to "/" and the empty folder is removed before reading, so the read
    // cannot depend on the old working folder.
    ASSERT_TRUE(wxSetWorkingDirectory("/"));
    rmdir(folder);
    qbFileProperty read(nullptr, "Gobo", wxPG_LABEL, 0);
    read.m_BasePath = &show;
    ReadAttribute(read, written);
    EXPECT_EQ(read.GetPath(), expected) << written;
    wxSetWorkingDirectory(before);
}
