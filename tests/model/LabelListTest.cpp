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
