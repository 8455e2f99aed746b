#include "AssertCounter.h"
#include "KeyedObjects.h"
#include "OwnListPool.h"
#include "PlainSortedPool.h"
#include "Recorder.h"
#include "SortedPool.h"
#include "TestSupport.h"
#include "../../tools/CrewLog.h"

#include <gtest/gtest.h>

#include <wx/xml/xml.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>

using qbtest::EntryObject;
using qbtest::KeyObject;
using qbtest::PlainSortedPool;

namespace
{

wxArrayString Keys(std::initializer_list<const char*> names)
{
    wxArrayString keys;
    for (const char* name : names)
        keys.Add(name);
    return keys;
}

std::vector<qbObjectWithProperties*> Objects(qbPool& pool)
{
    return {pool.GetList()->begin(), pool.GetList()->end()};
}

// The values of one key along the pool's list.
std::vector<wxString> Column(qbPool& pool, const wxString& key)
{
    std::vector<wxString> values;
    for (qbObjectWithProperties* object : *pool.GetList())
        values.push_back(object->GetPropertyValue(key));
    return values;
}

std::vector<int> PoolCodes(const qbtest::Recorder& recorder)
{
    return recorder.Values(qbEVT_POOL);
}

// The marker tree as text: value@position/level, children in brackets, in creation order.
wxString Describe(const qbMarkerList& markers)
{
    wxString text;
    for (const qbMarker* marker : markers)
    {
        text << marker->m_Value << "@" << marker->m_Position << "/" << marker->m_Level;
        if (!marker->m_Children->IsEmpty())
            text << "[" << Describe(*marker->m_Children) << "]";
        text << " ";
    }
    return text;
}

wxString Describe(const std::vector<std::unique_ptr<PlainSortedPool::Marker>>& markers)
{
    wxString text;
    for (const auto& marker : markers)
    {
        text << marker->value << "@" << marker->position << "/" << marker->level;
        if (!marker->children.empty())
            text << "[" << Describe(marker->children) << "]";
        text << " ";
    }
    return text;
}

} // namespace

TEST(SortedPoolCompare, NaturalOrderTable)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"abc", "abd", 1},  {"ab", "abc", 1},     {"B", "a", 1},       {"5", "x", 1},
        {"item9", "item10", 1},                   {"abc", "ab", -1},   {"x", "5", -1},
        {"10", "9", -1},    {"a", "a", 0},        {"1.0", "1", 0},     {"300", "1000", 1},
        // The number rule decides only when both rests are digits to the end, so the order is not
        // transitive: item9 < item10 < item10a, yet item10a < item9.
        {"item10", "item10a", 1},                 {"item9", "item10a", -1},
        {"9", "12", 1},     {"12", "12a", 1},     {"9", "12a", 1},     {"x9", "x12a", -1},
        // Equal trailing numbers: the walk goes on after the skip position.
        {"x007", "x7", 1},  {"x0010", "x010", -1}, {"p0011", "p011", -1}, {"a12", "a012", -1},
        // Not-a-number is neither smaller nor equal; infinities are numbers.
        {"nan", "5", -1},   {"5", "nan", -1},     {"nan", "nan", 0},   {"NaN", "nan", -1},
        {"inf", "5", -1},   {"-inf", "5", 1},     {"inf", "x", 1},
        // Characters without a single-byte form compare as "?" (63).
        {"\xe2\x82\xac", "@", 1}, {"\xe2\x82\xac", ">", -1}, {"\xe2\x82\xac", "?", 1}, {"?", "\xe2\x82\xac", 1},
        {"", "a", 1},       {"a", "", -1},        {"", "5", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qbSortedPool::CompareNatural(wxString::FromUTF8(c.a), wxString::FromUTF8(c.b)), c.expected)
            << c.a << " vs " << c.b;
}

TEST(SortedPoolCompare, NumbersAndAscending)
{
    EXPECT_EQ(qbSortedPool::CompareNumbers(1, 2), 1);
    EXPECT_EQ(qbSortedPool::CompareNumbers(2, 1), -1);
    EXPECT_EQ(qbSortedPool::CompareNumbers(2, 2), 0);
    EXPECT_EQ(qbSortedPool::CompareNumbers(std::nan(""), 1), -1);
    EXPECT_EQ(qbSortedPool::CompareNumbers(1, std::nan("")), -1);

    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"a", "a", 0},   {"", "a", -1},        {"a", "", 1},          {"5", "x", -1},        {"x", "5", 1},
        {"10", "9", 1},  {"9", "10", -1},      {"1.0", "1", 0},       {"item9", "item10", -1},
        {"item10a", "item9", 1},               {"abc", "abd", -1},    {"ab", "abc", -1},     {"B", "a", -1},
        {"a007b", "a7c", -1},                  {"a007", "a7", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qbSortedPool::CompareAscending(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(SortedPoolKeys, FromTextAndAddKey)
{
    EXPECT_EQ(qbSortedPool(" GenericDescription , GenericTimestamp,GenericUID ", 10).GetKeys(),
              Keys({"GenericDescription", "GenericTimestamp", "GenericUID"}));
    EXPECT_EQ(qbSortedPool("a,", 10).GetKeys(), Keys({"a"}));
    EXPECT_EQ(qbSortedPool("a,,b", 10).GetKeys(), Keys({"a", "", "b"}));
    EXPECT_TRUE(qbSortedPool("", 10).GetKeys().empty());

    qbSortedPool pool(10);
    pool.AddKey("x", -1);
    pool.AddKey("y", 0);
    pool.AddKey("z", 7);
    EXPECT_EQ(pool.GetKeys(), Keys({"y", "x", "z"}));
    {
        qbtest::AssertCounter asserts;
        pool.AddKey("w", -2);
        EXPECT_EQ(asserts.Asserts(), 1);
    }
    EXPECT_EQ(pool.GetKeys(), Keys({"y", "x", "z"}));
}

TEST(SortedPool, OrdersByNumberThenTextAndKeepsArrivalOfEquals)
{
    qbSortedPool pool("GenericDescription,GenericTimestamp,GenericUID", INT_MAX);
    std::vector<std::unique_ptr<EntryObject>> entries;
    for (auto [timestamp, uid] : {std::pair{"300", "B"}, {"1000", "A"}, {"20", "A"}, {"300", "A"}, {"300", "B"}})
    {
        entries.push_back(std::make_unique<EntryObject>(timestamp, uid));
        EXPECT_TRUE(pool.Add(entries.back().get()));
    }
    EXPECT_EQ(Column(pool, "GenericTimestamp"), (std::vector<wxString>{"20", "300", "300", "300", "1000"}));
    EXPECT_EQ(Column(pool, "GenericUID"), (std::vector<wxString>{"A", "A", "B", "B", "A"}));
    // The two equal objects keep their order of arrival, the later one last.
    EXPECT_EQ(pool.GetList()->Item(2)->GetData(), entries[0].get());
    EXPECT_EQ(pool.GetList()->Item(3)->GetData(), entries[4].get());
    // One top-level group for the absent description, one child per timestamp, none deeper.
    EXPECT_EQ(Describe(pool.GetMarkers()), "@0/0[300@0/1 1000@1/1 20@0/1 ] ");
}

TEST(SortedPool, ObjectLackingEveryKeyGoesToTheEndOfTheScan)
{
    qbSortedPool pool("A,B", INT_MAX);
    KeyObject one, two, bare;
    one.Text("A", "2");
    two.Text("A", "1");
    pool.Add(&one);
    pool.Add(&two);
    pool.Add(&bare);
    EXPECT_EQ(Objects(pool), (std::vector<qbObjectWithProperties*>{&two, &one, &bare}));
}

TEST(SortedPool, NotificationsAndTheMaximum)
{
    qbtest::Recorder recorder;
    KeyObject a, b, c;
    a.Text("A", "1");
    b.Text("A", "2");
    c.Text("A", "0");

    qbSortedPool unkeyed(2);
    unkeyed.AddReference(&recorder);
    EXPECT_TRUE(unkeyed.Add(&a));
    EXPECT_TRUE(unkeyed.Add(&b));
    EXPECT_FALSE(unkeyed.Add(&c));
    EXPECT_EQ(PoolCodes(recorder), (std::vector<int>{qbPOOL_OBJECT_ADDED, qbPOOL_OBJECT_ADDED}));
    EXPECT_EQ(recorder[0].clientData, &a);
    unkeyed.RemoveReference(&recorder);
    recorder.Clear();

    qbSortedPool keyed("A", 2);
    keyed.AddReference(&recorder);
    EXPECT_TRUE(keyed.Add(&a, true, false));
    EXPECT_TRUE(keyed.Add(&b, true, false));
    EXPECT_TRUE(keyed.Add(&c, true, false));
    EXPECT_TRUE(keyed.Add(&c, false, false));
    EXPECT_EQ(Objects(keyed), (std::vector<qbObjectWithProperties*>{&c, &c, &a, &b}));
    EXPECT_EQ(PoolCodes(recorder), (std::vector<int>(3, qbPOOL_SORTED_INSERT)));
    EXPECT_EQ(recorder.Last().clientData, nullptr);
    EXPECT_EQ(recorder.Last().sender, &keyed);
    keyed.RemoveReference(&recorder);
}

TEST(SortedPool, ClearFreesMarkersButKeepsTheLastIndex)
{
    qbSortedPool pool("A,B,C", INT_MAX);
    KeyObject x, y;
    x.Text("A", "p").Text("B", "1").Text("C", "z");
    y.Text("A", "q").Text("B", "2").Text("C", "z");
    pool.Add(&x);
    pool.Add(&y);
    EXPECT_EQ(Describe(pool.GetMarkers()), "p@0/0[1@0/1 ] q@0/0[2@1/1 ] ");
    EXPECT_EQ(pool.GetLastIndex(), 2);
    pool.Clear(false, false, false);
    EXPECT_TRUE(pool.GetMarkers().IsEmpty());
    EXPECT_EQ(pool.GetLastIndex(), 2);
    pool.Add(&y);
    EXPECT_EQ(Describe(pool.GetMarkers()), "q@0/0[2@0/1 ] ");
}

TEST(SortedPool, RemoveShiftsMarkersAtEveryLevel)
{
    qbSortedPool pool("A,B,C", INT_MAX);
    std::vector<std::unique_ptr<KeyObject>> objects;
    for (const char* a : {"1", "2", "3", "4", "5"})
    {
        objects.push_back(std::make_unique<KeyObject>());
        objects.back()->Text("A", "g").Text("B", a).Text("C", "c");
        pool.Add(objects.back().get());
    }
    EXPECT_EQ(Describe(pool.GetMarkers()), "g@0/0[1@0/1 2@1/1 3@2/1 4@3/1 5@4/1 ] ");

    qbtest::Recorder recorder;
    pool.AddReference(&recorder);
    pool.Remove(objects[2].get());
    EXPECT_EQ(PoolCodes(recorder), (std::vector<int>{qbPOOL_OBJECT_REMOVED}));
    EXPECT_EQ(recorder[0].clientData, objects[2].get());
    EXPECT_EQ(Describe(pool.GetMarkers()), "g@0/0[1@0/1 2@1/1 3@1/1 4@2/1 5@3/1 ] ");
    EXPECT_FALSE(pool.Contains(objects[2].get()));

    pool.Remove(objects[2].get());
    EXPECT_EQ(recorder.Count(), 1u);
    pool.ShiftMarkersUp(2, const_cast<qbMarkerList*>(&pool.GetMarkers()));
    EXPECT_EQ(Describe(pool.GetMarkers()), "g@0/0[1@0/1 2@1/1 3@1/1 4@3/1 5@4/1 ] ");
    pool.RemoveReference(&recorder);
}

TEST(SortedPool, NeighboursWithAndWithoutWrap)
{
    qbSortedPool pool(10);
    KeyObject a, b, c, stranger;
    EXPECT_EQ(pool.GetPrevious(&a, true), nullptr);
    pool.Add(&a);
    pool.Add(&b);
    pool.Add(&c);
    EXPECT_EQ(pool.GetNext(&a, false), &b);
    EXPECT_EQ(pool.GetNext(&c, false), nullptr);
    EXPECT_EQ(pool.GetNext(&c, true), &a);
    EXPECT_EQ(pool.GetPrevious(&b, false), &a);
    EXPECT_EQ(pool.GetPrevious(&a, false), nullptr);
    EXPECT_EQ(pool.GetPrevious(&a, true), &c);
    EXPECT_EQ(pool.GetNext(&stranger, true), nullptr);
    EXPECT_EQ(pool.GetPrevious(&stranger, true), &c);
    EXPECT_EQ(pool.GetPrevious(&stranger, false), nullptr);

    EXPECT_TRUE(pool.InsertAfter(&a, &stranger));
    EXPECT_TRUE(pool.InsertAfter(&c, &stranger));
    EXPECT_EQ(Objects(pool), (std::vector<qbObjectWithProperties*>{&a, &stranger, &b, &c, &stranger}));
}

TEST(SortedPool, ResortPutsBaseAddedObjectsInOrderSilently)
{
    qbSortedPool pool("A", INT_MAX);
    KeyObject one, two, three;
    one.Text("A", "1");
    two.Text("A", "2");
    three.Text("A", "3");
    pool.qbPool::Add(&three, false, false);
    pool.qbPool::Add(&one, false, false);
    pool.Add(&two);
    EXPECT_EQ(Objects(pool), (std::vector<qbObjectWithProperties*>{&two, &three, &one}));
    qbtest::Recorder recorder;
    pool.AddReference(&recorder);
    pool.Resort();
    EXPECT_EQ(Objects(pool), (std::vector<qbObjectWithProperties*>{&one, &two, &three}));
    EXPECT_EQ(recorder.Count(), 0u);
    pool.RemoveReference(&recorder);
}

// The base pool frees nodes and makes new ones behind the sorted pool's back, while the count and
// both ends come out as before: a new node at the address of a freed one, holding the same
// object, must not pass for the old one, nor must the middle of the list be taken for unchanged.
// (Without the allocator's per-thread cache, as in the second run registered for this test, a
// node appended right after two were freed takes the last one's address and its old contents.)
TEST(SortedPool, NoticesBaseChangesThatKeepBothEnds)
{
    KeyObject a, x, y, z, w;
    a.Text("A", "1");
    x.Text("A", "2");
    z.Text("A", "3");
    y.Text("A", "9");
    w.Text("A", "2.5");
    const struct
    {
        const char* name;
        std::function<void(qbSortedPool&)> change;
        std::vector<qbObjectWithProperties*> expected;
    } cases[] = {
        {"new first nodes",
         [&](qbSortedPool& pool)
         {
             pool.RemoveFirst();
             pool.qbPool::Remove(&x, false, true, false);
             pool.InsertFront(&y, false, false);
             pool.InsertFront(&a, false, false);
         },
         {&a, &w, &y, &z}},
        {"new middle and last nodes",
         [&](qbSortedPool& pool)
         {
             pool.RemoveLast();
             pool.qbPool::Remove(&x, false, true, false);
             pool.qbPool::Add(&y, false, false);
             pool.qbPool::Add(&z, false, false);
         },
         {&a, &w, &y, &z}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        qbSortedPool pool("A", INT_MAX);
        pool.Add(&a);
        pool.Add(&x);
        pool.Add(&z);
        c.change(pool);
        pool.Add(&w);
        EXPECT_EQ(Objects(pool), c.expected);
    }
}

namespace
{

using OwnListPool = qbtest::OwnListPool<qbSortedPool>;

// Drives a qbSortedPool and the plain reference through the same random steps and checks after
// every step that list, marker tree, last index and notifications agree. Between steps, values
// and names of pooled objects change, null entries come and go, and a subclass edits the list
// itself.
class Differential
{
public:
    Differential(unsigned seed, bool awkward) : m_Random(seed), m_Awkward(awkward)
    {
        const size_t keyCount = m_Random() % 5;
        wxArrayString keys;
        for (size_t k = 0; k < keyCount; ++k)
            keys.Add(kNames[m_Random() % 4]);
        m_Pool = std::make_unique<OwnListPool>(wxJoin(keys, ','), INT_MAX);
        m_Plain = std::make_unique<PlainSortedPool>(keys);
        m_Pool->AddReference(&m_Recorder);
        for (int i = 0; i < 40; ++i)
            m_Objects.push_back(MakeObject());
    }

    // Returns false (after reporting) at the first disagreement.
    bool Step(int step)
    {
        const unsigned choice = m_Random() % 100;
        KeyObject* keyObject = m_Objects[m_Random() % m_Objects.size()].get();
        qbObjectWithProperties* object = m_Random() % 16 == 0 ? nullptr : keyObject;
        const bool flag = m_Random() % 2;
        const bool other = m_Random() % 2;
        wxString what;
        if (choice < 12)
        {
            what = "value change";
            Change(*keyObject);
        }
        else if (choice < 14)
        {
            what = "rename";
            if (qbProperty* property = keyObject->GetPropertyAt(static_cast<int>(m_Random() % 4)))
                property->SetName(kNames[m_Random() % 4]);
        }
        else if (choice < 16)
        {
            what = "edit through the handed-out list";
            qbtest::EditHandedOutList(*keyObject, m_Random());
        }
        else if (choice < 55)
        {
            what = "keyed Add";
            EXPECT_EQ(m_Pool->Add(object, flag, other), m_Plain->Add(object, flag, other));
        }
        else if (choice < 63)
        {
            what = "base Add";
            m_Pool->qbPool::Add(object, flag, other);
            m_Plain->BaseAdd(object, flag, other, false);
        }
        else if (choice < 68)
        {
            what = "InsertFront";
            m_Pool->InsertFront(object, flag, other);
            m_Plain->BaseAdd(object, flag, other, true);
        }
        else if (choice < 78)
        {
            what = "base Remove";
            m_Pool->qbPool::Remove(object, flag, other, false);
            m_Plain->BaseRemove(object, flag, other);
        }
        else if (choice < 84)
        {
            what = "sorted Remove";
            m_Pool->Remove(object);
            m_Plain->Remove(object);
        }
        else if (choice < 90 && !m_Plain->objects.empty())
        {
            what = flag ? "RemoveFirst" : "RemoveLast";
            if (flag)
            {
                m_Pool->RemoveFirst();
                m_Plain->objects.erase(m_Plain->objects.begin());
            }
            else
            {
                m_Pool->RemoveLast();
                m_Plain->objects.pop_back();
            }
        }
        else if (choice < 93 && !m_Plain->objects.empty())
        {
            what = "list edit by a subclass";
            std::vector<qbObjectWithProperties*>& plain = m_Plain->objects;
            const size_t at = m_Random() % plain.size();
            switch (m_Random() % 4)
            {
            case 0:
                m_Pool->Own().Insert(object);
                plain.insert(plain.begin(), object);
                break;
            case 1:
                m_Pool->Own().DeleteNode(m_Pool->Own().Item(at));
                plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case 2:
                m_Pool->GetList()->Item(at)->SetData(object);
                plain[at] = object;
                break;
            default:
                m_Pool->Own().Sort(qbtest::ByAddress);
                std::sort(plain.begin(), plain.end(), std::less<qbObjectWithProperties*>());
                break;
            }
        }
        else if (choice < 95)
        {
            what = "InsertAfter";
            qbObjectWithProperties* after = m_Objects[m_Random() % m_Objects.size()].get();
            m_Pool->InsertAfter(after, object);
            auto found = std::find(m_Plain->objects.begin(), m_Plain->objects.end(), after);
            m_Plain->objects.insert(found == m_Plain->objects.end() ? found : found + 1, object);
        }
        else if (choice < 96)
        {
            what = "Clear";
            m_Pool->Clear(flag, false, false);
            m_Plain->Clear(flag);
        }
        else if (choice < 97)
        {
            // A key added while objects stand in the pool changes later comparisons only.
            what = "AddKey";
            const wxString name = kNames[m_Random() % 4];
            const int index = static_cast<int>(m_Random() % (m_Plain->keys.size() + 2)) - 1;
            m_Pool->AddKey(name, index);
            if (index == -1 || static_cast<size_t>(index) >= m_Plain->keys.size())
                m_Plain->keys.Add(name);
            else
                m_Plain->keys.Insert(name, static_cast<size_t>(index));
        }
        else
        {
            what = "Resort";
            m_Pool->Resort();
            m_Plain->Resort();
        }
        return Agree(step, what);
    }

    bool Agree(int step, const wxString& what)
    {
        const bool same = m_Plain->Matches(*m_Pool) && PoolCodes(m_Recorder) == m_Plain->codes;
        if (!same)
            ADD_FAILURE() << "step " << step << " (" << what << "): markers " << Describe(m_Pool->GetMarkers())
                          << " vs " << Describe(m_Plain->markers) << ", last index " << m_Pool->GetLastIndex()
                          << " vs " << m_Plain->lastIndex << "\nkeys " << wxJoin(m_Plain->keys, ',') << "\n"
                          << Dump();
        return same;
    }

private:
    static constexpr const char* kNames[] = {"A", "B", "C", "D"};

    // Both lists, one object a line: each property's name and value, "#" marking a number.
    wxString Dump() const
    {
        wxString text;
        const auto line = [&text](const qbObjectWithProperties* object)
        {
            if (object)
                for (const qbProperty* property : object->GetPropertyArray())
                    text << property->GetName() << "=" << property->GetValueAsString()
                         << (property->IsNumeric() ? "# " : " ");
            text << (object ? "\n" : "null\n");
        };
        text << "pool:\n";
        for (const qbObjectWithProperties* object : *m_Pool->GetList())
            line(object);
        text << "plain:\n";
        for (const qbObjectWithProperties* object : m_Plain->objects)
            line(object);
        return text;
    }

    std::unique_ptr<KeyObject> MakeObject()
    {
        auto object = std::make_unique<KeyObject>();
        for (const char* name : kNames)
        {
            const unsigned pick = m_Random() % 10;
            if (pick == 0)
                continue;
            if (pick == 1)
                object->Number(name, NewNumber());
            else
                object->Text(name, NewText());
        }
        // Some objects have handed out their list before they are pooled: later edits through
        // it are not told to anybody.
        if (m_Random() % 4 == 0)
            object->GetProperties(nullptr);
        return object;
    }

    // A new value for one of the object's properties, of the property's own kind.
    void Change(KeyObject& object)
    {
        qbProperty* property = object.GetPropertyAt(static_cast<int>(m_Random() % 4));
        if (auto* text = dynamic_cast<qbStringProperty*>(property))
            text->SetValue(NewText());
        else if (auto* number = dynamic_cast<qbtest::NumberProperty*>(property))
            number->Set(NewNumber());
    }

    double NewNumber()
    {
        const double numbers[] = {
            1, 2, -1, 2.5, std::numeric_limits<double>::infinity(), m_Awkward ? std::nan("") : 3.0};
        return numbers[m_Random() % std::size(numbers)];
    }

    // Awkward: numbers and texts that the natural order cannot rank consistently. Regular:
    // numbers, same-length codes and texts that do not end in digits.
    wxString NewText()
    {
        static const char* awkward[] = {"5",     "12",   "007",    "1.5",     "-3", "1e3",  "nan", "inf",
                                        "-inf",  "item9", "item10", "item10a", "9",  "12a", "",    " 5",
                                        "abc",   "ab",   "B",      "a",       "\xc3\xa9", "\xe2\x82\xac", "?",
                                        "x0010", "x010", "N/A",    "0102-03040506"};
        static const char* regular[] = {"5",   "12",  "007", "1.5", "-3",  "1e3", "inf", "-inf",
                                        "",    "abc", "ab",  "B",   "a",   "N/A", "AB-12", "AB-07",
                                        "CD-99", "AB-1x", "0102-03040506", "0102-0304050A"};
        if (m_Awkward)
            return wxString::FromUTF8(awkward[m_Random() % std::size(awkward)]);
        return wxString::FromUTF8(regular[m_Random() % std::size(regular)]);
    }

    std::mt19937 m_Random;
    bool m_Awkward;
    qbtest::Recorder m_Recorder;
    std::unique_ptr<OwnListPool> m_Pool;
    std::unique_ptr<PlainSortedPool> m_Plain;
    std::vector<std::unique_ptr<KeyObject>> m_Objects;
};

} // namespace

TEST(SortedPoolDifferential, RandomStepsAgreeWithThePlainScan)
{
    for (unsigned seed = 1; seed <= 400; ++seed)
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Differential run(seed, seed % 2 == 0);
        for (int step = 0; step < 150; ++step)
            if (!run.Step(step))
                return;
    }
}

// Long lists, so that the index spans many chunks; a few base changes in between. Seed 1 loads
// in order; seed 2 in no order; seeds 3 and 4 mix in UIDs whose natural order is not a strict one
// (texts ending in digits of several lengths, "nan", other characters) and odd timestamps; seed 5
// reads a crew's log.
TEST(SortedPoolDifferential, LongLoadsAgreeWithThePlainScan)
{
    const wxString odd[] = {"AB7", "AB12", "AB012", "nan", wxString::FromUTF8("\xc3\xa9"), "N/A", "AB7x", "", "1e3"};
    for (unsigned seed = 1; seed <= 5; ++seed)
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        CrewLog crew(seed);
        qbSortedPool pool("GenericDescription,GenericTimestamp,GenericUID", INT_MAX);
        PlainSortedPool plain(pool.GetKeys());
        std::vector<std::unique_ptr<EntryObject>> entries;
        for (int i = 0; i < 2500; ++i)
        {
            const bool ascending = seed == 1;
            const long timestamp = ascending ? 1700000000000L + i / 3 * 1000 : 1700000000000L + random() % 900 * 1000;
            wxString uid = wxString::Format("%04X-%08X", unsigned(random() % 4), unsigned(random() % 40));
            wxString time = wxString::Format("%ld", timestamp);
            if (seed == 5)
            {
                const CrewLogRow row = crew.Next();
                uid = wxString::FromUTF8(row.uid);
                time = row.Timestamp();
            }
            if (seed >= 3 && random() % 3 == 0)
                uid = odd[random() % std::size(odd)];
            if (seed == 4 && random() % 50 == 0)
                time = odd[random() % std::size(odd)];
            entries.push_back(std::make_unique<EntryObject>(time, uid));
            qbObjectWithProperties* entry = entries.back().get();
            if (i % 500 == 499)
            {
                pool.qbPool::Add(entry, false, false);
                plain.BaseAdd(entry, false, false, false);
            }
            else if (i % 700 == 699)
            {
                qbObjectWithProperties* gone = entries[random() % entries.size()].get();
                pool.qbPool::Remove(gone, false, true, false);
                plain.BaseRemove(gone, false, true);
            }
            else
            {
                const bool continueFromLast = random() % 4 == 0;
                pool.Add(entry, false, continueFromLast);
                plain.Add(entry, false, continueFromLast);
            }
            if (i % 50 == 0 || i == 2499)
            {
                ASSERT_TRUE(plain.Matches(pool)) << "after " << i;
            }
        }
        pool.Clear(false, false, false);
    }
}

// Key texts from a few characters to beyond what the index packs together with other keys, more
// of them than one of its key blocks holds; the longest differ only near their ends.
// Objects that handed out their property lists are edited through them between keyed inserts:
// nobody tells the pool, yet it places each object as the plain scan does. The values are plain
// letters, of the kind the index keeps, so that a kept value gone stale would show.
TEST(SortedPoolDifferential, EditsThroughHandedOutListsAgreeWithThePlainScan)
{
    for (unsigned seed = 1; seed <= 50; ++seed)
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        const auto letter = [&random](unsigned count) { return wxString(wxUniChar('a' + random() % count)); };
        std::vector<std::unique_ptr<KeyObject>> objects;
        for (int i = 0; i < 20; ++i)
        {
            objects.push_back(std::make_unique<KeyObject>());
            objects.back()->Text("A", letter(5)).Text("B", letter(2)).GetProperties(nullptr);
        }
        qbSortedPool pool("A,B", INT_MAX);
        PlainSortedPool plain(pool.GetKeys());
        for (int step = 0; step < 100; ++step)
        {
            KeyObject& object = *objects[random() % objects.size()];
            if (random() % 3 == 0)
                qbtest::EditHandedOutList(object, random());
            else
            {
                pool.Add(&object);
                plain.Add(&object, true, false);
            }
            ASSERT_TRUE(plain.Matches(pool)) << "step " << step;
        }
    }
}

TEST(SortedPoolDifferential, LongKeyTextsAgreeWithThePlainScan)
{
    std::mt19937 random(5);
    qbSortedPool pool("A,B", INT_MAX);
    PlainSortedPool plain(pool.GetKeys());
    std::vector<std::unique_ptr<KeyObject>> objects;
    for (int i = 0; i < 300; ++i)
    {
        const size_t lengths[] = {3, 200, 3000, 9000, 20000};
        wxString text(wxUniChar('k'), lengths[random() % std::size(lengths)]);
        for (int tail = 0; tail < 3; ++tail)
            text += wxUniChar('a' + random() % 4);
        objects.push_back(std::make_unique<KeyObject>());
        objects.back()->Text("A", text).Text("B", wxString::Format("%u", unsigned(random() % 50)));
        pool.Add(objects.back().get(), false, false);
        plain.Add(objects.back().get(), false, false);
        if (i % 25 == 0)
        {
            ASSERT_TRUE(plain.Matches(pool)) << "after " << i;
        }
    }
    EXPECT_TRUE(plain.Matches(pool));
    pool.Clear(false, false, false);
}

// More keys than the index gives a shape to: every comparison is the plain one.
TEST(SortedPoolDifferential, ManyKeysAgreeWithThePlainScan)
{
    std::mt19937 random(9);
    wxArrayString keys;
    for (int k = 0; k < 34; ++k)
        keys.Add(wxString::Format("K%d", k));
    qbSortedPool pool(wxJoin(keys, ','), INT_MAX);
    PlainSortedPool plain(pool.GetKeys());
    std::vector<std::unique_ptr<KeyObject>> objects;
    for (int i = 0; i < 200; ++i)
    {
        objects.push_back(std::make_unique<KeyObject>());
        for (const wxString& key : {keys[0], keys[31], keys[32], keys[33]})
            if (random() % 3 != 0)
                objects.back()->Text(key, wxString::Format("v%u", unsigned(random() % 3)));
        pool.Add(objects.back().get(), false, false);
        plain.Add(objects.back().get(), false, false);
    }
    EXPECT_TRUE(plain.Matches(pool));
    pool.Clear(false, false, false);
}

// A null marker is a broken precondition: reported, and nothing changes.
TEST(SortedPool, RefusesNullMarkers)
{
    qbSortedPool pool("A", INT_MAX);
    KeyObject one;
    one.Text("A", "1");
    pool.Add(&one);
    qbtest::AssertCounter asserts;
    EXPECT_FALSE(pool.InsertSorted(&one, nullptr, false, false));
    pool.AddChildMarkers(nullptr, &one, 0);
    EXPECT_EQ(asserts.Asserts(), 2);
    EXPECT_EQ(Objects(pool), (std::vector<qbObjectWithProperties*>{&one}));
}

// The base pool takes null entries. A keyed Add meets one as an object without any property:
// it compares equal to every object, and its key values are empty texts.
TEST(SortedPool, NullEntriesAreObjectsWithoutProperties)
{
    qbSortedPool pool("A,B,C", INT_MAX);
    PlainSortedPool plain(pool.GetKeys());
    KeyObject one, two, three;
    one.Text("A", "1").Text("B", "x");
    two.Text("A", "0");
    three.Text("B", "y");
    enum How
    {
        Front,
        Base,
        Keyed,
        KeyedFromLast,
        Resort
    };
    const std::pair<How, qbObjectWithProperties*> steps[] = {
        {Front, nullptr},        {Keyed, &one},     {Keyed, &two}, {Base, nullptr}, {Keyed, nullptr},
        {KeyedFromLast, &three}, {Resort, nullptr}, {Keyed, &two},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        const auto [how, object] = steps[i];
        if (how == Front)
        {
            pool.InsertFront(object, false, true);
            plain.BaseAdd(object, false, true, true);
        }
        else if (how == Base)
        {
            pool.qbPool::Add(object, false, true);
            plain.BaseAdd(object, false, true, false);
        }
        else if (how == Resort)
        {
            pool.Resort();
            plain.Resort();
        }
        else
        {
            pool.Add(object, true, how == KeyedFromLast);
            plain.Add(object, true, how == KeyedFromLast);
        }
        EXPECT_TRUE(plain.Matches(pool)) << "step " << i << ": markers " << Describe(pool.GetMarkers())
                                         << " vs " << Describe(plain.markers);
    }
    EXPECT_EQ(Objects(pool),
              (std::vector<qbObjectWithProperties*>{nullptr, &two, &two, &one, nullptr, nullptr, &three}));
}

// Whatever a caller changes in pooled entries between two inserts (values of any kind, names,
// the property list, also through the list the object hands out), the next insert reads the
// entries as they are now, as the plain scan does.
TEST(SortedPool, InsertsReadPooledEntriesAsTheyAreNow)
{
    auto text = [](KeyObject& object) -> qbStringProperty&
    { return *static_cast<qbStringProperty*>(object.FindProperty("A")); };
    auto handedOut = [](KeyObject& object) { object.Text("A", "3").GetProperties(nullptr); };
    const struct
    {
        const char* name;
        std::function<void(KeyObject&)> make;
        std::function<void(KeyObject&)> change;
    } cases[] = {
        {"SetValue", [](KeyObject& o) { o.Text("A", "1"); }, [&](KeyObject& o) { text(o).SetValue("3"); }},
        {"SetValueFromVariant", [](KeyObject& o) { o.Text("A", "1"); },
         [&](KeyObject& o) { text(o).SetValueFromVariant(wxVariant("3"), 0); }},
        {"RestoreUndoValue", [](KeyObject& o) { o.Text("A", "3"); },
         [&](KeyObject& o)
         {
             qbStringProperty earlier(nullptr, "A", wxPG_LABEL, 0, "1");
             void* copy = earlier.CreateUndoValue();
             text(o).RestoreUndoValue(copy);
             earlier.DeleteUndoValue(copy);
         }},
        {"assignment", [](KeyObject& o) { o.Text("A", "3"); },
         [&](KeyObject& o) { text(o) = qbStringProperty(nullptr, "A", wxPG_LABEL, 0, "1"); }},
        {"SetMaxLength", [](KeyObject& o) { o.Text("A", "10"); },
         [&](KeyObject& o) { text(o).SetMaxLength(1); }},
        {"a kind that stores its own way", [](KeyObject& o) { o.Number("A", 1); },
         [](KeyObject& o) { static_cast<qbtest::NumberProperty*>(o.FindProperty("A"))->Set(3); }},
        {"SetName", [](KeyObject& o) { o.Text("A", "3"); }, [&](KeyObject& o) { text(o).SetName("Z"); }},
        {"another property given a new value, then the key's name",
         [](KeyObject& o) { o.Text("A", "1").Text("Z", "1"); },
         [&](KeyObject& o)
         {
             auto* other = static_cast<qbStringProperty*>(o.FindProperty("Z"));
             other->SetValue("3");
             text(o).SetName("Y");
             other->SetName("A");
         }},
        {"RemoveProperty", [](KeyObject& o) { o.Text("A", "3"); },
         [&](KeyObject& o) { o.RemoveProperty(&text(o)); }},
        {"AddProperty of the same name", [](KeyObject& o) { o.Text("A", "3"); },
         [](KeyObject& o) { o.Text("A", "1"); }},
        {"SetGroupBeforeLabel", [](KeyObject& o) { o.Text("A", "3"); },
         [&](KeyObject& o) { text(o).SetGroupBeforeLabel("Z"); }},
        {"InsertProperty into a category", [](KeyObject& o) { o.Text("A", "3"); },
         [&](KeyObject& o) { o.InsertProperty(&text(o), "Z"); }},
        {"LoadFromXml", [](KeyObject& o) { o.Text("A", "3"); },
         [](KeyObject& o)
         {
             KeyObject saved;
             saved.Text("A", "1");
             wxXmlNode parent(wxXML_ELEMENT_NODE, "parent");
             saved.SaveToXml(&parent);
             o.LoadFromXml(parent.GetChildren());
         }},
        {"deleting through the list handed out while pooled", [](KeyObject& o) { o.Text("A", "3"); },
         [&](KeyObject& o) { o.GetProperties(nullptr)->DeleteObject(&text(o)); }},
        {"deleting through the list handed out before", handedOut,
         [&](KeyObject& o) { o.GetProperties(nullptr)->DeleteObject(&text(o)); }},
        {"emptying a node of the list handed out before", handedOut,
         [](KeyObject& o) { o.GetProperties(nullptr)->GetFirst()->SetData(nullptr); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        qbSortedPool pool("A", INT_MAX);
        PlainSortedPool plain(pool.GetKeys());
        KeyObject first, second, third;
        c.make(first);
        if (first.FindProperty("A")->IsNumeric())
        {
            second.Number("A", 2);
            third.Number("A", 2.5);
        }
        else
        {
            second.Text("A", "2");
            third.Text("A", "2.5");
        }
        pool.Add(&first);
        plain.Add(&first, true, false);
        c.change(first);
        for (KeyObject* next : {&second, &third})
        {
            pool.Add(next);
            plain.Add(next, true, false);
        }
        EXPECT_TRUE(plain.Matches(pool));
        pool.Clear(false, false, false);
    }
}

// An index hears of a new name of any property of an entry it read, but of a new value only of
// a property whose value it read: edits of the entries' other properties (a note's message)
// leave its search as fast as it was.
TEST(SortedPoolIndex, HearsOfNewValuesOnlyOfPropertiesItRead)
{
    bool changed = false;
    const qbWatchers::Id id = qbWatchers::Register(&changed);
    KeyObject object;
    object.Text("A", "1").Text("B", "2");
    auto& key = *static_cast<qbStringProperty*>(object.FindProperty("A"));
    auto& other = *static_cast<qbStringProperty*>(object.FindProperty("B"));
    object.Watch(id);
    key.WatchValue(id);
    other.SetValue("3");
    EXPECT_FALSE(changed);
    key.SetValue("4");
    EXPECT_TRUE(changed);
    changed = false;
    other.SetName("C");
    EXPECT_TRUE(changed);
    changed = false;
    other.SetValue("5");
    EXPECT_FALSE(changed);
    qbWatchers::Unregister(id, &changed);
}

// Texts are read as numbers with the C library's decimal point of the moment: after a change of
// the numeric locale, an insert reads the pooled texts as the plain scan then does.
// Which characters a number may begin with as blanks depends on the character class of the
// moment: an ideographic space is one under C.UTF-8, not under C.
TEST(SortedPool, ReadsNumbersWithTheBlanksOfTheMoment)
{
    const std::string earlier = std::setlocale(LC_CTYPE, nullptr);
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale";
    qbSortedPool pool("A", INT_MAX);
    PlainSortedPool plain(pool.GetKeys());
    KeyObject spaced, seven, six;
    spaced.Text("A", wxString(L"\u30005"));
    seven.Text("A", "7");
    six.Text("A", "6");
    for (KeyObject* object : {&spaced, &seven})
    {
        pool.Add(object);
        plain.Add(object, true, false);
    }
    std::setlocale(LC_CTYPE, "C");
    pool.Add(&six);
    plain.Add(&six, true, false);
    std::setlocale(LC_CTYPE, earlier.c_str());
    EXPECT_TRUE(plain.Matches(pool));
}

TEST(SortedPool, ReadsNumbersWithTheDecimalPointOfTheMoment)
{
    qbtest::TempDir folder;
    const std::string make = "localedef -i de_DE -f UTF-8 '" + folder.File("de_DE.UTF-8") + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "localedef could not make de_DE.UTF-8";
    const char* before = std::getenv("LOCPATH");
    const std::string earlierPath = before ? before : "";
    setenv("LOCPATH", folder.Path().c_str(), 1);

    qbSortedPool pool("A", INT_MAX);
    PlainSortedPool plain(pool.GetKeys());
    KeyObject decimalComma, two;
    // Ends in no digit, so that the index keeps it as it reads it.
    decimalComma.Text("A", "1,");
    two.Text("A", "2");
    pool.Add(&decimalComma);
    plain.Add(&decimalComma, true, false);
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    pool.Add(&two);
    plain.Add(&two, true, false);
    std::setlocale(LC_NUMERIC, "C");
    if (before)
        setenv("LOCPATH", earlierPath.c_str(), 1);
    else
        unsetenv("LOCPATH");

    ASSERT_TRUE(german);
    EXPECT_TRUE(plain.Matches(pool));
    // Read with a decimal comma, "1," is the number 1, which goes before 2.
    EXPECT_EQ(Objects(pool), (std::vector<qbObjectWithProperties*>{&decimalComma, &two}));
}
