// Writes a notes log of crew-shaped rows (see CrewRows.h) to standard output, for measuring
// the program on a log such as a crew's.
// usage: crew-log ROWS [SEED]
#include "CrewRows.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: crew-log ROWS [SEED]\n");
        return 2;
    }
    const long rows = std::atol(argv[1]);
    CrewRows crew(argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 7);
    std::fputs("EPOCH Time,ISO Date,ISO Time,UID,Note,Showname,Fixture ID,Username\n", stdout);
    for (long i = 0; i < rows; ++i)
    {
        const std::string row = crew.Next();
        std::fwrite(row.data(), 1, row.size(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
