// Splits the bytes of a notes-log file into rows and fields. Owned by whoever reads a log.
// A row ends at "\n", "\r\n" or a lone "\r". A field that starts with a double quote and is
// closed by one before a ",", a line end or the end of the data is an RFC 4180 quoted field,
// which may hold line ends; any other field runs to the next "," or line end, as older copies
// wrote them, so rows without quotes split exactly at every ",".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>
#include <wx/string.h>

class kvCsvReader
{
public:
    kvCsvReader() = default;
    explicit kvCsvReader(std::string bytes);

    // Reads the whole file; false (and no rows) when it cannot be read.
    bool Open(const wxString& path);

    // Moves to the next row; false at the end of the data.
    bool Next();

    // The row's bytes as they stand in the file, without its line end.
    std::string_view Raw() const
    {
        return std::string_view(m_Data).substr(m_RowBegin, m_RowEnd - m_RowBegin);
    }
    size_t FieldCount() const { return m_Fields.size(); }
    // The field's text, unquoted and decoded; "" past the last field.
    wxString Field(size_t index) const;

private:
    struct Span
    {
        size_t begin;
        size_t end;
        bool quoted;
    };

    // Returns the end of a well-formed quoted field starting at pos (just after its closing
    // quote), or npos when the field is not one.
    size_t QuotedFieldEnd(size_t pos) const;

    std::string m_Data;
    size_t m_Pos = 0;
    size_t m_RowBegin = 0;
    size_t m_RowEnd = 0;
    std::vector<Span> m_Fields;
};
