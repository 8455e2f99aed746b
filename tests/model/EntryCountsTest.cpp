// The pool's entry counts against a plain map: random adds and removals over enough addresses
// that the table grows, fills to its limit, runs long probe chains and empties again. The node
// the table gives for an object is always one that holds an entry of it.
#include "EntryCounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{
using Node = qbEntryCounts::Node;

// Only addresses are looked at: heap-like ones, 16 bytes apart, and the null object.
template <class T> std::vector<T*> Addresses(size_t count, std::uintptr_t base)
{
    std::vector<T*> addresses{nullptr};
    for (size_t i = 1; i < count; ++i)
        addresses.push_back(reinterpret_cast<T*>(base + 16 * i));
    return addresses;
}
} // namespace

TEST(EntryCounts, AgreeWithAPlainMapThroughGrowthAndDraining)
{
    const auto objects = Addresses<const qbObjectWithProperties>(3000, 0x55d0c0de0000);
    std::mt19937 random(11);
    qbEntryCounts counts;
    // The nodes holding each object's entries.
    std::unordered_map<const qbObjectWithProperties*, std::vector<Node*>> plain;
    std::uintptr_t nextNode = 0x7f0000000010;
    const auto remove = [&](const qbObjectWithProperties* object, size_t which)
    {
        std::vector<Node*>& nodes = plain[object];
        Node* node = nodes[which % nodes.size()];
        counts.Remove(object, node);
        nodes.erase(std::find(nodes.begin(), nodes.end(), node));
        if (nodes.empty())
            plain.erase(object);
    };
    const auto check = [&](int round, int step)
    {
        for (const auto* any : objects)
        {
            const auto at = plain.find(any);
            ASSERT_EQ(counts.Count(any), at == plain.end() ? 0 : at->second.size())
                << "round " << round << ", step " << step;
            Node* node = counts.NodeOf(any);
            if (node)
                ASSERT_NE(at, plain.end());
            if (node)
                ASSERT_NE(std::find(at->second.begin(), at->second.end(), node), at->second.end());
        }
    };
    for (int round = 0; round < 3; ++round)
    {
        // Mostly adds first, so the table grows; then mostly removals, down to empty.
        for (int filling = 1; filling >= 0; --filling)
        {
            for (int step = 0; step < 60000; ++step)
            {
                const auto* object = objects[random() % objects.size()];
                if (random() % 10 < (filling ? 7u : 3u))
                {
                    auto* node = reinterpret_cast<Node*>(nextNode += 64);
                    counts.Add(object, node);
                    plain[object].push_back(node);
                }
                else if (random() % 500 == 0)
                    counts.ForgetNodes();
                else if (plain.count(object))
                    remove(object, random());
                else
                    counts.Remove(object, nullptr);
                if (step % 5000 == 0)
                    check(round, step);
            }
        }
        while (!plain.empty())
            remove(plain.begin()->first, 0);
        check(round, -1);
    }
}
