#include "ListRows.h"
#include "ViewTestObjects.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using qbtest::Lamp;

namespace
{
std::vector<wxString> Names(const qbListRows& rows)
{
    std::vector<wxString> names;
    for (auto* object : rows.Objects())
        names.push_back(object->GetPropertyValue("GenericName"));
    return names;
}
} // namespace

// Erasing rows in the middle shifts the rest: every object must still be found at its new row,
// duplicates included, after any mix of appends and erases.
TEST(ListRows, FindsObjectsAfterErasesAndDuplicates)
{
    auto lamps = qbtest::MakeLamps({"a", "b", "c", "d"});
    qbListRows rows;
    for (auto& lamp : lamps)
        rows.Append(lamp.get());
    rows.Append(lamps[1].get()); // rows: 0 1 2 3 1

    EXPECT_EQ(rows.Find(lamps[2].get()), 2);
    EXPECT_EQ(rows.FindAll(lamps[1].get()), (std::vector<long>{1, 4}));

    rows.Erase(0); // rows: 1 2 3 1
    EXPECT_EQ(rows.Find(lamps[0].get()), -1);
    EXPECT_EQ(rows.Find(lamps[3].get()), 2);
    EXPECT_EQ(rows.FindAll(lamps[1].get()), (std::vector<long>{0, 3}));

    rows.Erase(0); // rows: 2 3 1
    EXPECT_EQ(rows.Find(lamps[1].get()), 2);
    EXPECT_EQ(rows.CountOf(lamps[1].get()), 1u);

    rows.Erase(2); // the last row: rows: 2 3
    rows.Append(lamps[0].get());
    EXPECT_EQ(rows.Find(lamps[0].get()), 2);
    EXPECT_EQ(rows.Find(lamps[1].get()), -1);
    EXPECT_EQ(rows.Size(), 3u);

    rows.Erase(-1);
    rows.Erase(3);
    EXPECT_EQ(rows.Size(), 3u);
    EXPECT_EQ(rows.At(3), nullptr);
    EXPECT_EQ(rows.At(-1), nullptr);

    rows.Clear();
    EXPECT_EQ(rows.Find(lamps[2].get()), -1);
}

// The index against a plain walk of the rows, over a long random run of appends (duplicates and
// null rows among them), erases anywhere, sorts and clears: enough objects that they collide
// in the index and it grows, and enough erases that objects leave it while others stay.
TEST(ListRows, IndexAgreesWithAWalkOfTheRows)
{
    std::vector<wxString> values;
    for (int i = 0; i < 300; ++i)
        values.push_back(wxString::Format("%d", (i * 37) % 101));
    auto lamps = qbtest::MakeLamps(values);
    std::mt19937 random(7);
    qbListRows rows;
    const auto checkOne = [&](int step, size_t i)
    {
        const auto& objects = rows.Objects();
        const qbObjectWithProperties* object = i < lamps.size() ? lamps[i].get() : nullptr;
        const auto first = std::find(objects.begin(), objects.end(), object);
        const long expected = first == objects.end() ? -1 : static_cast<long>(first - objects.begin());
        ASSERT_EQ(rows.Find(object), expected) << "step " << step << " object " << i;
        ASSERT_EQ(rows.CountOf(object), static_cast<size_t>(std::count(objects.begin(), objects.end(), object)))
            << "step " << step << " object " << i;
    };
    const auto check = [&](int step)
    {
        for (size_t i = 0; i <= lamps.size(); ++i)
            checkOne(step, i);
    };
    for (int step = 0; step < 3000; ++step)
    {
        const unsigned action = random() % 100;
        if (action < 55)
        {
            const size_t pick = random() % (lamps.size() + 1);
            rows.Append(pick < lamps.size() ? lamps[pick].get() : nullptr);
        }
        else if (action < 93 && !rows.Empty())
            rows.Erase(static_cast<long>(random() % rows.Size()));
        else if (action < 95)
        {
            // A selection removed from its last row to its first, each row found by its object.
            for (long row = static_cast<long>(rows.Size()) - 1 - static_cast<long>(random() % 3); row >= 0;
                 row -= 1 + static_cast<long>(random() % 9))
            {
                const auto& objects = rows.Objects();
                const auto first = std::find(objects.begin(), objects.end(), objects[row]) - objects.begin();
                ASSERT_EQ(rows.Find(objects[row]), static_cast<long>(first)) << "step " << step;
                rows.Erase(row);
            }
        }
        else if (action < 98)
            rows.SortByLabel("Value", random() % 2 == 0);
        else
            rows.Clear();
        // One object at a time, so that the index is not read afresh for all of them.
        checkOne(step, random() % (lamps.size() + 1));
        if (step % 10 == 0)
            check(step);
    }
    check(-1);
}

TEST(ListRows, SortsByLabelWithTheKindsCompare)
{
    struct Case
    {
        const char* label;
        bool ascending;
        std::vector<wxString> names;
    };
    // Values: L0 "10", L1 "9", L2 "abc", L3 "Fixture 10", L4 "Fixture 9": numbers first, in
    // numeric order, and texts with trailing numbers in numeric order.
    const Case cases[] = {
        {"Value", true, {"L1", "L0", "L4", "L3", "L2"}},
        {"Value", false, {"L2", "L3", "L4", "L0", "L1"}},
        {"Name", false, {"L4", "L3", "L2", "L1", "L0"}},
        {"No such label", true, {"L0", "L1", "L2", "L3", "L4"}},
    };
    for (const Case& c : cases)
    {
        auto lamps = qbtest::MakeLamps({"10", "9", "abc", "Fixture 10", "Fixture 9"});
        qbListRows rows;
        for (auto& lamp : lamps)
            rows.Append(lamp.get());
        rows.SortByLabel(c.label, c.ascending);
        EXPECT_EQ(Names(rows), c.names) << c.label << " " << c.ascending;
        for (size_t i = 0; i < rows.Size(); ++i)
            EXPECT_EQ(rows.Find(rows.At(i)), static_cast<long>(i));
    }
}

// Rows whose object lacks the key property keep their order and go last in both directions,
// so the order never depends on how the sort happens to pair the rows.
TEST(ListRows, RowsWithoutTheKeyGoLast)
{
    auto lamps = qbtest::MakeLamps({"3", "1", "2", "0"});
    auto extraA = std::make_unique<Lamp>(nullptr, "XA", "x", true);
    auto extraB = std::make_unique<Lamp>(nullptr, "XB", "x", true);
    extraA->m_Level.SetValue("5");
    extraB->m_Level.SetValue("4");

    for (bool ascending : {true, false})
    {
        qbListRows rows;
        rows.Append(lamps[0].get());
        rows.Append(extraA.get());
        rows.Append(lamps[1].get());
        rows.Append(extraB.get());
        rows.Append(nullptr);
        rows.Append(lamps[2].get());
        rows.SortByLabel("Level", ascending);
        const std::vector<wxString> keyed =
            ascending ? std::vector<wxString>{"XB", "XA"} : std::vector<wxString>{"XA", "XB"};
        EXPECT_EQ(rows.At(0)->GetPropertyValue("GenericName"), keyed[0]);
        EXPECT_EQ(rows.At(1)->GetPropertyValue("GenericName"), keyed[1]);
        EXPECT_EQ(rows.At(2), lamps[0].get());
        EXPECT_EQ(rows.At(3), lamps[1].get());
        EXPECT_EQ(rows.At(4), nullptr);
        EXPECT_EQ(rows.At(5), lamps[2].get());
    }
}

// Sorting rows that are already in order, or in the reverse order, takes a short cut; equal
// values must still keep their order (a plain reversal would swap them).
TEST(ListRows, ResortingKeepsEqualValuesInTheirOrder)
{
    auto lamps = qbtest::MakeLamps({"2", "1", "3", "2"});
    qbListRows rows;
    for (auto& lamp : lamps)
        rows.Append(lamp.get());
    rows.SortByLabel("Value", true);
    EXPECT_EQ(Names(rows), (std::vector<wxString>{"L1", "L0", "L3", "L2"}));
    rows.SortByLabel("Value", true);
    EXPECT_EQ(Names(rows), (std::vector<wxString>{"L1", "L0", "L3", "L2"}));
    rows.SortByLabel("Value", false);
    EXPECT_EQ(Names(rows), (std::vector<wxString>{"L2", "L0", "L3", "L1"}));

    auto distinct = qbtest::MakeLamps({"1", "2", "3"});
    qbListRows reversed;
    for (auto& lamp : distinct)
        reversed.Append(lamp.get());
    reversed.SortByLabel("Value", false);
    EXPECT_EQ(Names(reversed), (std::vector<wxString>{"L2", "L1", "L0"}));
    EXPECT_EQ(reversed.Find(distinct[0].get()), 2);
}

// Rows in order at the front (a log read in key order) merged with later arrivals: equal values
// keep their order across the two parts.
TEST(ListRows, MergesLaterArrivalsIntoAnOrderedLog)
{
    auto lamps = qbtest::MakeLamps({"1", "3", "5", "7", "4", "2", "5"});
    qbListRows rows;
    for (auto& lamp : lamps)
        rows.Append(lamp.get());
    rows.SortByLabel("Value", true);
    EXPECT_EQ(Names(rows), (std::vector<wxString>{"L0", "L5", "L1", "L4", "L2", "L6", "L3"}));
}
