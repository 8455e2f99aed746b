// The pool's entry counts against a plain map: random adds, removals and erasures over enough
// addresses that the table grows, fills to its limit, runs long probe chains and empties again.
#include "EntryCounts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{
// Only addresses are looked at: heap-like ones, 16 bytes apart, and the null object.
std::vector<const qbObjectWithProperties*> Addresses(size_t count)
{
    std::vector<const qbObjectWithProperties*> addresses{nullptr};
    for (size_t i = 1; i < count; ++i)
        addresses.push_back(reinterpret_cast<const qbObjectWithProperties*>(std::uintptr_t(0x55d0c0de0000) + 16 * i));
    return addresses;
}
} // namespace

TEST(EntryCounts, AgreeWithAPlainMapThroughGrowthAndDraining)
{
    const auto addresses = Addresses(3000);
    std::mt19937 random(11);
    qbEntryCounts counts;
    std::unordered_map<const qbObjectWithProperties*, size_t> plain;
    for (int round = 0; round < 3; ++round)
    {
        // Mostly adds first, so the table grows; then mostly removals, down to empty.
        for (int filling = 1; filling >= 0; --filling)
        {
            for (int step = 0; step < 60000; ++step)
            {
                const auto* object = addresses[random() % addresses.size()];
                const unsigned choice = random() % 10;
                if (choice < (filling ? 7u : 2u))
                {
                    counts.Add(object);
                    ++plain[object];
                }
                else if (choice < 9)
                {
                    counts.Remove(object);
                    auto at = plain.find(object);
                    if (at != plain.end() && --at->second == 0)
                        plain.erase(at);
                }
                else
                {
                    counts.Erase(object);
                    plain.erase(object);
                }
                if (step % 5000 == 0)
                {
                    for (const auto* any : addresses)
                        ASSERT_EQ(counts.Count(any), plain.count(any) ? plain[any] : 0)
                            << "round " << round << ", step " << step;
                }
            }
        }
        for (const auto* object : addresses)
            counts.Erase(object);
        plain.clear();
        for (const auto* object : addresses)
            ASSERT_EQ(counts.Count(object), 0u);
    }
}
