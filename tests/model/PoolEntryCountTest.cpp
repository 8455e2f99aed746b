// The pool's count of entries per object must follow every change of its list, whichever pool or
// sorted-pool operation makes it, also when receivers add objects back while being notified.
#include "Recorder.h"
#include "SortedPool.h"
#include "TextObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <vector>

namespace
{

// Leaves the set of live objects when the pool deletes it.
class Tracked : public qbtest::TextObject
{
public:
    Tracked(std::set<qbObjectWithProperties*>& alive, const wxString& a, const wxString& b)
        : TextObject({{"A", a}, {"B", b}}), m_Alive(alive)
    {
        m_Alive.insert(this);
    }
    ~Tracked() override { m_Alive.erase(this); }

private:
    std::set<qbObjectWithProperties*>& m_Alive;
};

class PoolEntryCountTest : public ::testing::TestWithParam<unsigned>
{
protected:
    ~PoolEntryCountTest() override
    {
        m_Recorder.onEvent = nullptr;
        m_Pool.Clear(false, true, false);
        for (qbObjectWithProperties* object : m_Objects)
            if (m_Alive.count(object))
                delete object;
    }

    void SetUp() override
    {
        for (auto*& object : m_Objects)
            object = Make();
        m_Pool.AddReference(&m_Recorder);
        // Now and then a receiver puts the object it is told about back, so that the list also
        // changes under the pool's own walks.
        m_Recorder.onEvent = [this](const qbtest::RecordedEvent& e)
        {
            auto* object = static_cast<qbObjectWithProperties*>(e.clientData);
            if (e.type == qbEVT_POOL && e.value == qbPOOL_OBJECT_REMOVED && m_Alive.count(object) &&
                m_Random() % 8 == 0)
                m_Pool.qbPool::Add(object, false, true);
        };
    }

    qbObjectWithProperties* Make()
    {
        const char* values[] = {"", "1", "2", "x", "10"};
        return new Tracked(m_Alive, values[m_Random() % 5], values[m_Random() % 5]);
    }

    // Objects deleted by the pool are replaced, so every slot holds a live object.
    // (A new object may take the address of a dead one, so the dead are all found first.)
    void Replace()
    {
        std::vector<qbObjectWithProperties**> dead;
        for (auto*& object : m_Objects)
            if (!m_Alive.count(object))
                dead.push_back(&object);
        for (auto** slot : dead)
            *slot = Make();
    }

    qbObjectWithProperties* Any() { return m_Objects[m_Random() % m_Objects.size()]; }
    bool Flag() { return m_Random() % 2 == 0; }

    void Step()
    {
        qbObjectWithProperties* object = Any();
        switch (m_Random() % 13)
        {
        case 0:
            m_Pool.qbPool::Add(object, Flag(), Flag());
            break;
        case 1:
            m_Pool.InsertFront(object, Flag(), Flag());
            break;
        case 2:
            m_Pool.qbPool::Remove(object, Flag(), Flag(), m_Random() % 4 == 0);
            break;
        case 3:
            m_Pool.RemoveFirst();
            break;
        case 4:
            if (m_Pool.GetList()->GetCount() > 0)
                m_Pool.RemoveLast();
            break;
        case 5:
            if (m_Random() % 8 == 0)
                m_Pool.Clear(Flag(), Flag(), Flag());
            break;
        case 6:
        case 7:
            m_Pool.Add(object, Flag(), Flag());
            break;
        case 8:
            m_Pool.Remove(object);
            break;
        case 9:
            m_Pool.InsertAfter(Any(), object);
            break;
        case 10:
            m_Pool.Resort();
            break;
        case 11:
            object->SetSelected(true, false);
            break;
        default:
            m_Pool.SelectAll(false);
            break;
        }
        Replace();
    }

    void ExpectCountsMatchTheList(int step)
    {
        const qbObjectWithPropertiesPool& list = *m_Pool.GetList();
        size_t counted = 0;
        for (qbObjectWithProperties* object : m_Objects)
        {
            const auto inList = static_cast<size_t>(std::count(list.begin(), list.end(), object));
            ASSERT_EQ(m_Pool.GetEntryCount(object), inList) << "step " << step;
            ASSERT_EQ(m_Pool.Contains(object), inList > 0) << "step " << step;
            counted += inList;
        }
        ASSERT_EQ(counted, list.GetCount()) << "step " << step << ": the list holds only live objects";
    }

    std::minstd_rand m_Random{GetParam()};
    std::set<qbObjectWithProperties*> m_Alive;
    std::array<qbObjectWithProperties*, 6> m_Objects{};
    qbtest::Recorder m_Recorder;
    qbSortedPool m_Pool{"A,B", 2147483647};
};

TEST_P(PoolEntryCountTest, FollowsEveryOperation)
{
    for (int step = 0; step < 3000; ++step)
    {
        Step();
        ExpectCountsMatchTheList(step);
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PoolEntryCountTest, ::testing::Values(1u, 2u, 3u, 4u));

TEST(PoolEntryCount, AMaximumCountStillRefusesAndCountsNothing)
{
    std::set<qbObjectWithProperties*> alive;
    Tracked a(alive, "1", "1"), b(alive, "2", "2");
    qbPool pool(1);
    EXPECT_TRUE(pool.Add(&a, false, false));
    EXPECT_FALSE(pool.Add(&b, false, false));
    EXPECT_EQ(pool.GetEntryCount(&a), 1u);
    EXPECT_EQ(pool.GetEntryCount(&b), 0u);
    pool.Clear(false, false, false);
    EXPECT_FALSE(pool.Contains(&a));
}

} // namespace
