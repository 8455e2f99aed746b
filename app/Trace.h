// The program's trace lines on standard output, flushed at once so that whoever watches the
// output sees each line as it happens.
#pragma once

#include <cstdio>

inline void PrintTrace(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}
