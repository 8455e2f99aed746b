// Annotated hex vectors of Sorvel datagrams, shared by the peer tool and the tests. One datagram
// per file: "#" starts a comment; bytes are written as hex pairs, "XX*N" for N copies of a byte,
// or a "quoted text" for its bytes; a line "= row TEXT" gives the notes-log row the datagram
// must become, and "= ignored" marks a datagram that must not be taken as an entry record.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct SorvelVector
{
    std::string name;
    std::vector<uint8_t> bytes;
    bool ignored = false;
    std::string row; // without its line end
    std::string error; // why the file could not be read; empty when it could
};

inline bool ParseSorvelVectorLine(const std::string& line, SorvelVector& vector)
{
    if (line.rfind("= row ", 0) == 0)
    {
        vector.row = line.substr(6);
        return true;
    }
    if (line == "= ignored")
    {
        vector.ignored = true;
        return true;
    }
    size_t i = 0;
    while (i < line.size() && line[i] != '#')
    {
        if (std::isspace(static_cast<unsigned char>(line[i])))
        {
            ++i;
            continue;
        }
        if (line[i] == '"')
        {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                return false;
            vector.bytes.insert(vector.bytes.end(), line.begin() + i + 1, line.begin() + end);
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) && line[end] != '#')
            ++end;
        const std::string token = line.substr(i, end - i);
        char* rest = nullptr;
        const unsigned long byte = std::strtoul(token.c_str(), &rest, 16);
        if (rest != token.c_str() + 2 || byte > 0xFF)
            return false;
        unsigned long copies = 1;
        if (*rest == '*')
        {
            copies = std::strtoul(rest + 1, &rest, 10);
            if (copies == 0 || copies > 65536)
                return false;
        }
        if (*rest != '\0')
            return false;
        vector.bytes.insert(vector.bytes.end(), copies, static_cast<uint8_t>(byte));
        i = end;
    }
    return true;
}

inline SorvelVector ReadSorvelVector(const std::string& path)
{
    SorvelVector vector;
    vector.name = path.substr(path.find_last_of('/') + 1);
    std::ifstream in(path);
    if (!in)
        vector.error = "cannot read " + path;
    std::string line;
    for (int number = 1; vector.error.empty() && std::getline(in, line); ++number)
        if (!ParseSorvelVectorLine(line, vector))
            vector.error = path + ":" + std::to_string(number) + ": bad byte text";
    if (vector.error.empty() && vector.ignored == !vector.row.empty())
        vector.error = path + ": needs exactly one of \"= row\" and \"= ignored\"";
    return vector;
}
