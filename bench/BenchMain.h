// The mains of the benchmarks: wx must be up before the first case runs and torn down after the
// last, with a display for cases that create windows and without one for the others.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <wx/app.h>
#include <wx/init.h>

inline int RunWindowBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    benchmark::RunSpecifiedBenchmarks();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}

inline int RunBenchmarks(int argc, char** argv)
{
    wxInitializer initializer;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
