// Object sizes reported as counters of a benchmark that does nothing else, so that they appear
// in the same table as the timings they explain; and the process's resident memory, for
// counters of memory per entry.
#pragma once

#include <benchmark/benchmark.h>
#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <utility>

inline void ReportSizes(benchmark::State& state,
                        std::initializer_list<std::pair<const char*, std::size_t>> sizes)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
    for (const auto& [name, size] : sizes)
        state.counters[name] = static_cast<double>(size);
}

// Resident memory of the whole process in bytes; 0 when it cannot be read.
inline long ResidentBytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// The peak of resident memory since the last reset (or the start); 0 when it cannot be read.
inline long PeakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    long kilobytes = 0;
    while (status >> word)
        if (word == "VmHWM:" && status >> kilobytes)
            break;
    return kilobytes * 1024;
}

// Makes the peak start again from what is resident now.
inline void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
