// Start-up of the main window on a notes log of N rows: construction (which reads the log), Show,
// and the event loop run until every row is listed and nothing is left to do. Memory is not
// counted here: a second run in one process starts with what the first left behind, so
// tools/measure-main-window.sh measures it, each start in a process of its own.
// Needs a display and a network namespace of its own (the window opens its socket):
//   unshare -n sh -c 'ip link set lo up && xvfb-run -a bench_MainFrameStartBench'
#include "../tools/CrewLog.h"
#include "BenchMain.h"
#include "FilterList.h"
#include "MainFrame.h"
#include "SortedPool.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <wx/app.h>

namespace
{
std::string MakeHome(int rows)
{
    char folder[] = "/tmp/kz-start-XXXXXX";
    const std::string home = mkdtemp(folder);
    const std::string log = home + "/FixtureNotesLog.csv";
    std::ofstream(log, std::ios::binary) << CrewLog::Text(static_cast<size_t>(rows));
    std::ofstream(home + "/.KelvraZib") << "LastFile=" << log << "\n";
    return home;
}

void RunUntilIdle()
{
    while (wxTheApp->Pending() || wxTheApp->ProcessIdle())
        if (wxTheApp->Pending())
            wxTheApp->Dispatch();
}

void BM_StartMainWindow(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string home = MakeHome(rows);
    setenv("HOME", home.c_str(), 1);
    for (auto _ : state)
    {
        auto* frame = new kvMainFrame;
        frame->Show();
        RunUntilIdle();
        if (frame->GetList()->GetList()->GetItemCount() != rows)
            state.SkipWithError("not every row is listed");
        state.PauseTiming();
        frame->Destroy();
        RunUntilIdle();
        state.ResumeTiming();
    }
    std::system(("rm -rf " + home).c_str());
}
BENCHMARK(BM_StartMainWindow)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
