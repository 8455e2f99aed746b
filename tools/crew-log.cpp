// Writes a notes log shaped like a crew's (tools/CrewLog.h) for the measuring scripts.
// usage: crew-log ROWS FILE [SEED]
#include "CrewLog.h"

#include <cstdlib>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: crew-log ROWS FILE [SEED]\n");
        return 2;
    }
    const size_t rows = std::strtoull(argv[1], nullptr, 10);
    const unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1;
    std::ofstream out(argv[2], std::ios::binary);
    out << CrewLog::Text(rows, seed);
    return out.good() ? 0 : 1;
}
