#include "LabelList.h"

#include <gtest/gtest.h>

TEST(LabelList, KeepsOneCopyOfEachText)
{
    qbLabelList labels;
    wxString* first = labels.FindOrAddLabel("Timestamp");
    wxString* again = labels.FindOrAddLabel(wxString("Time") + "stamp");
    wxString* other = labels.FindOrAddLabel("UID");
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(*first, "Timestamp");
    EXPECT_EQ(labels.GetCount(), 2u);
    EXPECT_EQ(labels.FindOrAddLabel(""), labels.FindOrAddLabel(wxString()));
}

TEST(LabelList, FindsTextsAppendedDirectly)
{
    qbLabelList labels;
    labels.FindOrAddLabel("a");
    auto* direct = new wxString("b");
    labels.Append(direct);
    EXPECT_EQ(labels.FindOrAddLabel("b"), direct);
    EXPECT_EQ(labels.GetCount(), 2u);
}

TEST(LabelList, GlobalListIsShared)
{
    EXPECT_EQ(&g_LabelList, &qbLabelList::Global());
    EXPECT_EQ(g_LabelList.FindOrAddLabel("Generic"), qbLabelList::Intern("Generic"));
}

TEST(LabelList, NoticesTextsPutInFrontBehindItsBack)
{
    qbLabelList labels;
    wxString* known = labels.FindOrAddLabel("Message");
    const unsigned changes = labels.GetChangeCount();
    labels.FindOrAddLabel("Show"); // its own additions keep earlier answers valid
    EXPECT_EQ(labels.GetChangeCount(), changes);

    // An equal text now stands first: it is the answer from here on, however recently the
    // other one was given.
    auto* front = new wxString("Message");
    labels.Insert(front);
    EXPECT_NE(labels.GetChangeCount(), changes);
    EXPECT_EQ(labels.FindOrAddLabel("Message"), front);
    labels.DeleteObject(front); // deletes it
    EXPECT_EQ(labels.FindOrAddLabel("Message"), known);
}

TEST(LabelList, NoticesATextReplacedBehindItsBackAtTheSameCount)
{
    qbLabelList labels;
    wxString* gone = labels.FindOrAddLabel("Gone");
    const unsigned changes = labels.GetChangeCount();
    labels.DeleteObject(gone); // deletes it
    auto* direct = new wxString("Direct");
    labels.Append(direct);
    ASSERT_EQ(labels.GetCount(), 1u);

    EXPECT_NE(labels.GetChangeCount(), changes);
    EXPECT_EQ(labels.FindOrAddLabel("Direct"), direct);
    EXPECT_EQ(*labels.FindOrAddLabel("Gone"), "Gone"); // a new copy, not the deleted one
    EXPECT_EQ(labels.GetCount(), 2u);
}

TEST(LabelList, EqualTextsInOneRecentSlotGiveTheirOwnCopies)
{
    // Same length, first, middle and last characters: the texts must still be told apart.
    qbLabelList labels;
    wxString* first = labels.FindOrAddLabel("abxcd");
    wxString* second = labels.FindOrAddLabel("aqxzd");
    EXPECT_NE(first, second);
    EXPECT_EQ(labels.FindOrAddLabel("abxcd"), first);
    EXPECT_EQ(labels.FindOrAddLabel("aqxzd"), second);
    EXPECT_EQ(*second, "aqxzd");
}
