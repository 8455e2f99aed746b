// Text conversions of the notes-log file: UTF-8 with repair of bad bytes, and RFC 4180 fields.
// Static helpers shared by the entry's row and the log reader; they hold no state.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <wx/string.h>

class kvCsv
{
public:
    // The UTF-8 bytes of the text; a character that has no UTF-8 form becomes U+FFFD.
    static void AppendUtf8(std::string& out, const wxString& text);

    // The text of UTF-8 bytes. Bytes that are not valid UTF-8 become U+FFFD, one for each
    // maximal invalid part, so a damaged line still reads with everything else intact.
    static wxString DecodeUtf8(const char* bytes, size_t length);

    // Appends one field of a row. A value that holds ",", CR or LF, or begins with a double
    // quote, is quoted with its double quotes doubled; any other value stands as it is, as the
    // original program wrote every value.
    static void AppendField(std::string& out, const wxString& value);

    // The fields of a notes-log row.
    static constexpr size_t RowFields = 8;
    // Appends a row of those values and its "\n", each field as AppendField writes it. A row
    // with a line end in a value also has its first field quoted, whatever it holds: a row of the
    // original program starts with a quote only where its timestamp text does, so a reader tells
    // such a row from lines of the original.
    static void AppendRow(std::string& out, const std::array<wxString, RowFields>& values);
};
