#include "CategoryProperty.h"
#include "ObjectWithProperties.h"
#include "StringProperty.h"

#include <gtest/gtest.h>

TEST(ObjectWithProperties, NamesPropertiesAfterTheirCategory)
{
    qbObjectWithProperties object;
    qbCategoryProperty generic(&object, "Generic");
    qbStringProperty uid(&object, "UID", wxPG_LABEL, 0);
    object.AddProperty(&generic);
    object.AddProperty(&uid);
    EXPECT_EQ(uid.GetName(), "GenericUID");
    EXPECT_EQ(object.FindProperty("GenericUID"), &uid);
}
