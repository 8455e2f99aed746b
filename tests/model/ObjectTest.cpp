/*
 * Checks that wxWidgets can build a qbObject from its registered class name alone.
 */
#include "Object.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Object, IsCreatedByClassName)
{
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("qbObject"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(qbObject)));
}
