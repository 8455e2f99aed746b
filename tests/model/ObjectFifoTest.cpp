/*
 * Checks the bounded queue of object pointers. Pushes beyond capacity are refused with a message
 * on stdout, Pop returns the oldest entry and then nullptr, and Remove drops either the oldest
 * entry or every entry of one object.
 */
#include "ObjectFifo.h"

#include <gtest/gtest.h>

TEST(ObjectFifo, AcceptsUpToItsCapacityAndPopsTheOldestFirst)
{
    qbObject first, second, third;
    qbObjectFiFo queue(2);
    EXPECT_TRUE(queue.Push(&first));
    EXPECT_TRUE(queue.Push(&second));
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(queue.Push(&third));
    // The buffered message must be flushed before the capture ends, or it is missing from the
    // captured text.
    fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "FiFo is Full!\n");
    EXPECT_EQ(queue.GetCount(), 2u);
    EXPECT_EQ(queue.Pop(), &first);
    EXPECT_EQ(queue.Pop(), &second);
    EXPECT_EQ(queue.Pop(), nullptr);
}

TEST(ObjectFifo, AcceptsNothingWithoutCapacity)
{
    qbObject object;
    for (int capacity : {0, -1})
    {
        qbObjectFiFo queue(capacity);
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(queue.Push(&object));
        fflush(stdout);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(queue.Pop(), nullptr);
    }
}

TEST(ObjectFifo, RemoveTakesOutTheOldestOrEveryEntryOfAnObject)
{
    qbObject a, b;
    qbObjectFiFo queue(10);
    for (qbObject* object : {&a, &b, &a, &a})
        queue.Push(object);

    // From a, b, a, a, removing the oldest a leaves b, a, a. After a pop and a push of b the queue
    // holds a, a, b, and removing every a leaves b alone.
    queue.Remove(&a, false);
    EXPECT_EQ(queue.GetCount(), 3u);
    EXPECT_EQ(queue.Pop(), &b);
    queue.Push(&b);
    queue.Remove(&a, true);
    EXPECT_EQ(queue.GetCount(), 1u);
    EXPECT_EQ(queue.Pop(), &b);
    queue.Remove(&a, true); // empty: nothing
    EXPECT_EQ(queue.GetCount(), 0u);
}
