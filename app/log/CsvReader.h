// Splits the bytes of a notes-log file into rows and fields. Owned by whoever reads a log.
// A row ends at "\n", "\r\n" or a lone "\r". Any field runs to the next "," or line end, as the
// original program wrote every value, except an RFC 4180 quoted field as this program writes
// one: it starts with a double quote, is closed by one before a ",", a line end or the end of
// the data, and holds what made it need the quotes (",", a doubled quote, CR or LF).
// A row of this program with a line end in a value also has its first field quoted, so it
// starts with a quote, as a row of the original does only where its timestamp text begins with
// one; such a row of eight fields is read whole. Elsewhere a quoted field spans lines only where no line
// it would swallow is a whole row on its own (eight or more fields when split at every ",") or
// starts such a row of this program, so a text of an old log that begins or ends with a quote
// never joins rows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>
#include <wx/string.h>

class kvCsvReader
{
public:
    static constexpr size_t AllFields = static_cast<size_t>(-1);

    // A reader keeps the place of at most keptFields fields per row: a row of a damaged log may
    // have millions of them, and a reader of entries needs eight. Rows end where they would
    // end with every field kept.
    explicit kvCsvReader(size_t keptFields = AllFields) : m_KeptFields(keptFields) {}
    explicit kvCsvReader(std::string bytes, size_t keptFields = AllFields);

    // Reads the whole file; false (and no rows) when it cannot be read, and Error tells why.
    // Only a regular file is read (kvRegularFile), so a FIFO or a device never makes it wait.
    bool Open(const wxString& path);
    int Error() const { return m_Error; }

    // Moves to the next row; false at the end of the data.
    bool Next();

    // The row's bytes as they stand in the file, without its line end.
    std::string_view Raw() const
    {
        return std::string_view(m_Data).substr(m_RowBegin, m_RowEnd - m_RowBegin);
    }
    // All the bytes read, and where the current row starts and where the next one starts (past
    // the current row's line end).
    const std::string& Data() const { return m_Data; }
    size_t RowBegin() const { return m_RowBegin; }
    size_t NextRowBegin() const { return m_Pos; }
    // The row's fields, at most the kept number.
    size_t FieldCount() const { return m_Fields.size(); }
    // The field's text, unquoted and decoded; "" past the last kept field.
    wxString Field(size_t index) const;

private:
    struct Span
    {
        size_t begin;
        size_t end;
        bool quoted;
    };

    struct Quoted
    {
        size_t end; // just after the closing quote; npos when nothing closes the field
        bool needsQuotes;
        bool spansLines;
    };

    // The quoted field starting at pos. With wholeRowsStop, a line that is a whole row or starts
    // a spanning row of this program ends the search, and the field is not closed.
    Quoted ScanQuoted(size_t pos, bool wholeRowsStop) const;
    // Returns the end of a quoted field starting at pos (just after its closing quote), or npos
    // when the field is not one.
    size_t QuotedFieldEnd(size_t pos) const;
    // Whether the line starting at pos holds at least as many "," as a whole row.
    bool IsWholeRow(size_t pos) const;
    // The end of the row of this program starting at pos whose values span lines, its fields
    // added to fields (at most the kept number) when given; npos when no such row starts there.
    size_t SpanningRowEnd(size_t pos, std::vector<Span>* fields) const;
    // The end of the row starting at pos, read field by field, its fields kept.
    size_t LineRowEnd(size_t pos);
    // The end of the row whose field starts at pos, the fields passed over without being kept.
    size_t RowEnd(size_t pos) const;

    size_t m_KeptFields;
    std::string m_Data;
    int m_Error = 0;
    size_t m_Pos = 0;
    size_t m_RowBegin = 0;
    size_t m_RowEnd = 0;
    std::vector<Span> m_Fields;
};
