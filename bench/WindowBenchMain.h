// The main of a benchmark whose cases create windows: the wx application must be up, with its
// display, before the first case runs, and torn down after the last.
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
