// Object sizes reported as counters of a benchmark that does nothing else, so that they appear
// in the same table as the timings they explain.
#pragma once

#include <benchmark/benchmark.h>
#include <cstddef>
#include <initializer_list>
#include <utility>

inline void ReportSizes(benchmark::State& state,
                        std::initializer_list<std::pair<const char*, std::size_t>> sizes)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
    for (const auto& [name, size] : sizes)
        state.counters[name] = static_cast<double>(size);
}
