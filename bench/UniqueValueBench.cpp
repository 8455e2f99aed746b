// Cost of keeping an integer property unique in a pool: a free value (one walk over the pool)
// and the worst case, where every value up to the pool's size is taken and the search steps
// past each of them. Also the size of the number kinds, as objects hold them by the thousand.
#include "BoolProperty.h"
#include "FloatProperty.h"
#include "IntProperty.h"
#include "Pool.h"
#include "SizeCounters.h"
#include "UIntProperty.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{
class Channelled : public qbObjectWithProperties
{
public:
    explicit Channelled(int value) : channel(this, "Channel", wxPG_LABEL_STRING, 0, value)
    {
        AddProperty(&channel);
    }
    qbIntProperty channel;
};

struct Rig
{
    explicit Rig(int count) : pool(count + 1), own(-1)
    {
        for (int i = 0; i < count; ++i)
        {
            objects.push_back(std::make_unique<Channelled>(i));
            pool.Add(objects.back().get(), false, false);
        }
        own.channel.SetPool(&pool);
    }
    qbPool pool;
    std::vector<std::unique_ptr<Channelled>> objects;
    Channelled own;
};

void BM_UniqueCheckFreeValue(benchmark::State& state)
{
    Rig rig(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.own.channel.UniqueCheck(-5, true));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UniqueCheckFreeValue)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

void BM_UniqueCheckPastEveryTakenValue(benchmark::State& state)
{
    Rig rig(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.own.channel.UniqueCheck(0, true));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UniqueCheckPastEveryTakenValue)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

void BM_SizeOfNumberKinds(benchmark::State& state)
{
    ReportSizes(state, {{"int", sizeof(qbIntProperty)},
                        {"uint", sizeof(qbUIntProperty)},
                        {"float", sizeof(qbFloatProperty)},
                        {"bool", sizeof(qbBoolProperty)},
                        {"base", sizeof(qbProperty)}});
}
BENCHMARK(BM_SizeOfNumberKinds)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
