/*
 * Splits a byte buffer, read whole from a file or handed to the constructor, into rows and fields
 * without copying it. Next scans one row from m_Pos and records each field as a byte span with a
 * quoted flag, along with the row's bounds. Field turns a span into text only when asked.
 * QuotedFieldEnd decides whether a field that opens with a quote is a well-formed quoted field;
 * when it is not, the field is read as plain bytes up to the next comma or line end. Open resets
 * all state, so Next and Field only ever describe the data loaded last.
 */
#include "CsvReader.h"

#include "Csv.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

kvCsvReader::kvCsvReader(std::string bytes) : m_Data(std::move(bytes))
{
}

bool kvCsvReader::Open(const wxString& path)
{
    m_Data.clear();
    // After this reset, a failed Open leaves m_Data empty, so Next returns false at once.
    m_Pos = m_RowBegin = m_RowEnd = 0;
    m_Fields.clear();
    // The deleter closes the file on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.utf8_str(), "rb"), std::fclose);
    if (!file)
        return false;
    // Read in one piece where the size is known, so the bytes are not moved as they grow.
    struct stat info;
    if (::fstat(::fileno(file.get()), &info) == 0 && info.st_size > 0)
        m_Data.reserve(static_cast<size_t>(info.st_size));
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        m_Data.append(buffer, got);
    // Files saved by spreadsheet programs may start with a byte-order mark; it is no text.
    if (m_Data.compare(0, 3, "\xEF\xBB\xBF") == 0)
        m_Pos = 3;
    // The read loop stops on both end of file and error; ferror tells the two apart.
    return !std::ferror(file.get());
}

size_t kvCsvReader::QuotedFieldEnd(size_t pos) const
{
    const size_t size = m_Data.size();
    size_t q = pos + 1;
    for (;;)
    {
        // Worked example: for `"a""b",x` with pos 0, the search starts at 1 and finds the quote at
        // 2. It is doubled, so q becomes 4. The next quote is at 5, and the byte after it is ',',
        // so 6 is returned.
        const void* found = std::memchr(m_Data.data() + q, '"', size - q);
        if (!found)
            return std::string::npos;
        q = static_cast<const char*>(found) - m_Data.data();
        if (q + 1 < size && m_Data[q + 1] == '"')
        {
            q += 2;
            continue;
        }
        const size_t after = q + 1;
        // Any other byte after the closing quote, as in `"a"b,`, means the field is not a quoted
        // field at all.
        if (after == size || m_Data[after] == ',' || m_Data[after] == '\r' || m_Data[after] == '\n')
            return after;
        return std::string::npos;
    }
}

bool kvCsvReader::Next()
{
    m_Fields.clear();
    const size_t size = m_Data.size();
    if (m_Pos >= size)
        return false;
    m_RowBegin = m_Pos;
    size_t p = m_Pos;
    for (;;)
    {
        // A malformed quoted field also gives npos here and is then taken as a plain field, quotes
        // included.
        const size_t quotedEnd = p < size && m_Data[p] == '"' ? QuotedFieldEnd(p) : std::string::npos;
        if (quotedEnd != std::string::npos)
        {
            // The span leaves out both quotes: quotedEnd - 1 is the closing quote.
            m_Fields.push_back({p + 1, quotedEnd - 1, true});
            p = quotedEnd;
        }
        else
        {
            size_t end = m_Data.find_first_of(",\r\n", p);
            if (end == std::string::npos)
                end = size;
            m_Fields.push_back({p, end, false});
            p = end;
        }
        // A comma always opens another field, so "a," gives two fields, the second one empty.
        if (p < size && m_Data[p] == ',')
        {
            ++p;
            continue;
        }
        break;
    }
    m_RowEnd = p;
    if (p < size && m_Data[p] == '\r')
        ++p;
    // "\r\n" counts as one line end. A "\n" is consumed only right after the row or right after
    // the "\r" just skipped, so "\n\n" still ends two rows.
    if (p < size && m_Data[p] == '\n' && (p == m_RowEnd || m_Data[p - 1] == '\r'))
        ++p;
    m_Pos = p;
    return true;
}

wxString kvCsvReader::Field(size_t index) const
{
    if (index >= m_Fields.size())
        return wxString();
    const Span& span = m_Fields[index];
    if (!span.quoted)
        return kvCsv::DecodeUtf8(m_Data.data() + span.begin, span.end - span.begin);
    std::string unquoted;
    unquoted.reserve(span.end - span.begin);
    // QuotedFieldEnd guaranteed that each quote inside the span is followed by a second one;
    // skipping that second quote turns `a""b` into `a"b`.
    for (size_t i = span.begin; i < span.end; ++i)
    {
        unquoted += m_Data[i];
        if (m_Data[i] == '"')
            ++i; // the second quote of a doubled pair
    }
    return kvCsv::DecodeUtf8(unquoted.data(), unquoted.size());
}
