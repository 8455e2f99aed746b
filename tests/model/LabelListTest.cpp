#include "LabelList.h"

#include "CategoryProperty.h"
#include "ObjectWithProperties.h"
#include "StringProperty.h"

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

TEST(LabelList, AnswersWithTheFirstEqualTextWhereverItCameFrom)
{
    qbLabelList labels;
    wxString* known = labels.FindOrAddLabel("Message");
    auto* direct = new wxString("Show");
    labels.Append(direct);
    EXPECT_EQ(labels.FindOrAddLabel("Show"), direct);

    auto* front = new wxString("Message");
    labels.Insert(front);
    EXPECT_EQ(labels.FindOrAddLabel("Message"), front);
    labels.DeleteObject(front); // the list owns it: deleted
    EXPECT_EQ(labels.FindOrAddLabel("Message"), known);

    // A text changed in place through the answer is what the list holds from then on.
    *known = "Note";
    EXPECT_EQ(labels.FindOrAddLabel("Note"), known);
    EXPECT_NE(labels.FindOrAddLabel("Message"), known);
    EXPECT_EQ(labels.GetCount(), 3u);
}

// The program's label list belongs to its callers: the model keeps its texts elsewhere, so
// nothing a caller does to the list reaches a property.
TEST(LabelList, WhatCallersDoToTheGlobalListLeavesPropertiesAlone)
{
    const size_t count = g_LabelList.GetCount();
    qbObjectWithProperties object;
    qbCategoryProperty category(&object, "Label List Test");
    qbStringProperty level(&object, "Level", wxPG_LABEL, 0, "5");
    object.AddProperty(&category);
    object.AddProperty(&level);
    EXPECT_EQ(g_LabelList.GetCount(), count) << "properties add nothing to the list";

    // Renaming through the list's answer renames nothing else.
    wxString* text = g_LabelList.FindOrAddLabel("Level");
    *text = "Renamed";
    EXPECT_EQ(level.GetLabel(), "Level");
    EXPECT_EQ(level.GetName(), "Label_List_TestLevel");

    // Equal texts put in front of the list, or the list emptied, do not split one name in two.
    g_LabelList.Insert(new wxString("Label_List_TestLevel"));
    qbStringProperty second(&object, "Level", wxPG_LABEL, 0, "6");
    object.AddProperty(&second);
    g_LabelList.Clear();
    qbStringProperty third(&object, "Level", wxPG_LABEL, 0, "7");
    object.AddProperty(&third);
    ASSERT_EQ(object.GetPropertyCount(), 2u) << "one property per name";
    EXPECT_EQ(object.FindProperty("Label_List_TestLevel"), &third);
    EXPECT_EQ(level.GetName(), "Label_List_TestLevel");
    EXPECT_EQ(category.GetLabel(), "Label List Test");
    EXPECT_EQ(level.GetXmlName(), "Level");
}
