// Any bytes as a notes-log file: the reader must split them without reading past them, readers
// that keep only the first fields must find the same rows, and every row of eight fields must
// come back unchanged after it is written out again as this program writes it. Written field by
// field, as older copies of this program did, a row of two or more fields comes back too, unless
// a value with line ends holds a line that may be a row on its own (the reader then keeps the
// lines apart, as it must for logs of the original program).
#include "Csv.h"
#include "CsvReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Whether a line after the row's first one has the seven "," of a whole row, or begins with a
// quote and so may begin a row of this program that spans lines: either ends a quoted field of
// a row that does not begin with a quote.
bool HoldsALineThatMayBeARow(const std::string& row)
{
    size_t begin = row.find_first_of("\r\n");
    while (begin != std::string::npos)
    {
        begin = row.find_first_not_of("\r\n", begin);
        if (begin == std::string::npos)
            return false;
        const size_t end = std::min(row.find_first_of("\r\n", begin), row.size());
        if (row[begin] == '"' || std::count(row.begin() + begin, row.begin() + end, ',') >= 7)
            return true;
        begin = end == row.size() ? std::string::npos : end;
    }
    return false;
}

// The row, without its line end, reads back as exactly those fields, with a line end after it
// and without.
void CheckReadsBack(const std::string& row, const std::vector<wxString>& fields)
{
    kvCsvReader again(row + "\n");
    if (!again.Next() || again.FieldCount() != fields.size() || again.Next())
        std::abort();
    kvCsvReader reread(row);
    reread.Next();
    for (size_t i = 0; i < fields.size(); ++i)
        if (reread.Field(i) != fields[i])
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    kvCsvReader reader(bytes);
    // Readers that keep fewer fields find the same rows, with the same first fields.
    kvCsvReader fewer(bytes, 3);
    kvCsvReader none(bytes, 0);
    while (reader.Next())
    {
        if (reader.Raw().size() > size)
            std::abort();
        if (!fewer.Next() || fewer.Raw() != reader.Raw() || !none.Next() || none.Raw() != reader.Raw() ||
            none.FieldCount() != 0 || fewer.FieldCount() != std::min<size_t>(reader.FieldCount(), 3))
            std::abort();
        std::vector<wxString> fields;
        for (size_t i = 0; i < reader.FieldCount(); ++i)
        {
            fields.push_back(reader.Field(i));
            if (i < fewer.FieldCount() && fewer.Field(i) != fields.back())
                std::abort();
        }
        if (fields.size() < 2)
            continue;
        // Each field as it is written on its own, as older copies of this program wrote rows.
        std::string row;
        for (size_t i = 0; i < fields.size(); ++i)
        {
            if (i > 0)
                row += ',';
            kvCsv::AppendField(row, fields[i]);
        }
        if (!HoldsALineThatMayBeARow(row))
            CheckReadsBack(row, fields);
        // A row of eight as this program writes it now always comes back.
        if (fields.size() == kvCsv::RowFields)
        {
            std::array<wxString, kvCsv::RowFields> values;
            std::copy(fields.begin(), fields.end(), values.begin());
            std::string ours;
            kvCsv::AppendRow(ours, values);
            ours.pop_back();
            CheckReadsBack(ours, fields);
        }
    }
    if (fewer.Next() || none.Next())
        std::abort();
    return 0;
}
