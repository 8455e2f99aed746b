// Any bytes as a notes-log file: the reader must split them without reading past them, and
// every row of two or more fields must come back unchanged after it is written out again.
#include "Csv.h"
#include "CsvReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kvCsvReader reader(std::string(reinterpret_cast<const char*>(data), size));
    while (reader.Next())
    {
        if (reader.Raw().size() > size)
            std::abort();
        std::vector<wxString> fields;
        for (size_t i = 0; i < reader.FieldCount(); ++i)
            fields.push_back(reader.Field(i));
        if (fields.size() < 2)
            continue;
        std::string row;
        for (size_t i = 0; i < fields.size(); ++i)
        {
            if (i > 0)
                row += ',';
            kvCsv::AppendField(row, fields[i]);
        }
        kvCsvReader again(row + "\n");
        if (!again.Next() || again.FieldCount() != fields.size() || again.Next())
            std::abort();
        kvCsvReader reread(row);
        reread.Next();
        for (size_t i = 0; i < fields.size(); ++i)
            if (reread.Field(i) != fields[i])
                std::abort();
    }
    return 0;
}
