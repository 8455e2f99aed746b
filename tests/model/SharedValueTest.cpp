// Soft holds of shared values: a value held only softly is abandoned, its handler is told once
// when that happens and once when a hard hold or the end of the last soft one restores it, and
// the copy stays kept exactly as long as anything holds it.
#include "SharedValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Shared = qbSharedValue<std::string>;

std::vector<std::string> g_Told;

void Abandoned(const std::string& value, const void*)
{
    g_Told.push_back("abandoned " + value);
}

void Restored(const std::string& value, const void*)
{
    g_Told.push_back("restored " + value);
}

class SharedValue : public ::testing::Test
{
protected:
    SharedValue()
    {
        g_Told.clear();
        Shared::SetHandlers(Abandoned, Restored);
    }
    ~SharedValue() override { Shared::SetHandlers(nullptr, nullptr); }

    // What was told since the last call.
    static std::vector<std::string> Told() { return std::exchange(g_Told, {}); }
};
} // namespace

TEST_F(SharedValue, AValueHeldOnlySoftlyIsAbandonedUntilAHardHoldReturns)
{
    auto hard = std::make_unique<Shared>(std::string("lamp"));
    const void* identity = hard->Identity();
    Shared::Soft first;
    Shared::Soft second;
    first.Hold(*hard);
    second.Hold(*hard);
    EXPECT_TRUE(Told().empty());

    hard.reset();
    EXPECT_EQ(Told(), std::vector<std::string>{"abandoned lamp"});
    EXPECT_EQ(first.Get(), "lamp");

    // A new hard hold of the same value finds the kept copy and restores it.
    Shared again(std::string("lamp"));
    EXPECT_EQ(again.Identity(), identity);
    EXPECT_EQ(Told(), std::vector<std::string>{"restored lamp"});
    Shared fromSoft = second.Harden();
    EXPECT_TRUE(Told().empty());

    again = Shared();
    fromSoft = Shared();
    EXPECT_EQ(Told(), std::vector<std::string>{"abandoned lamp"});
    first.Reset();
    EXPECT_TRUE(Told().empty()) << "still abandoned while one soft hold is left";
    second.Reset();
    EXPECT_EQ(Told(), std::vector<std::string>{"restored lamp"}) << "told before the copy goes";
}

TEST_F(SharedValue, TurningTheLastHardHoldSoftAbandonsTheValue)
{
    Shared texts[] = {Shared(std::string("a")), Shared(std::string("a"))};
    texts[0].MakeSoft();
    EXPECT_TRUE(Told().empty());
    texts[1].MakeSoft();
    EXPECT_EQ(Told(), std::vector<std::string>{"abandoned a"});
    texts[0].MakeHard();
    EXPECT_EQ(Told(), std::vector<std::string>{"restored a"});
    texts[1].MakeHard();
    EXPECT_TRUE(Told().empty());
}
