#include "CsvReader.h"

#include "Csv.h"
#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

kvCsvReader::kvCsvReader(std::string bytes, size_t keptFields)
    : m_KeptFields(keptFields), m_Data(std::move(bytes))
{
}

bool kvCsvReader::Open(const wxString& path)
{
    m_Data.clear();
    m_Error = 0;
    m_Pos = m_RowBegin = m_RowEnd = 0;
    m_Fields.clear();
    const int fd = kvRegularFile::Open(path, O_RDONLY);
    std::unique_ptr<FILE, int (*)(FILE*)> file(fd < 0 ? nullptr : ::fdopen(fd, "rb"), std::fclose);
    if (!file)
    {
        m_Error = errno;
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // Read in one piece where the size is known, so the bytes are not moved as they grow.
    struct stat info;
    if (::fstat(::fileno(file.get()), &info) == 0 && info.st_size > 0)
        m_Data.reserve(static_cast<size_t>(info.st_size));
    char buffer[1 << 16];
    size_t got;
    errno = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        m_Data.append(buffer, got);
    // Files saved by spreadsheet programs may start with a byte-order mark; it is no text.
    if (m_Data.compare(0, 3, "\xEF\xBB\xBF") == 0)
        m_Pos = 3;
    // What was read stays readable; the caller decides whether a part is any use.
    if (std::ferror(file.get()))
        m_Error = errno ? errno : EIO;
    return m_Error == 0;
}

namespace
{
// The original program writes eight fields, and one more for every "," inside a value.
const size_t kWholeRowSeparators = kvCsv::RowFields - 1;

// A few bytes looked for at once, one look-up per byte of the data: the string's own
// find_first_of searches the set once for every byte, which a line of millions feels.
class ByteSet
{
public:
    explicit ByteSet(std::string_view bytes)
    {
        for (const char c : bytes)
            m_In[static_cast<unsigned char>(c)] = true;
    }

    // Where the first of the bytes stands at or after from; npos when nowhere.
    size_t FindIn(const std::string& data, size_t from) const
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
        for (size_t i = from; i < data.size(); ++i)
            if (m_In[bytes[i]])
                return i;
        return std::string::npos;
    }

private:
    bool m_In[256] = {};
};

const ByteSet kFieldEnd(",\r\n");
const ByteSet kQuotedFieldStop("\",\r\n");
const ByteSet kQuoteOrLineEnd("\"\r\n");
} // namespace

bool kvCsvReader::IsWholeRow(size_t pos) const
{
    size_t separators = 0;
    for (; pos < m_Data.size() && separators < kWholeRowSeparators; ++pos)
    {
        const char c = m_Data[pos];
        if (c == '\r' || c == '\n')
            break;
        separators += c == ',';
    }
    return separators >= kWholeRowSeparators;
}

kvCsvReader::Quoted kvCsvReader::ScanQuoted(size_t pos, bool wholeRowsStop) const
{
    const size_t size = m_Data.size();
    Quoted field{std::string::npos, false, false};
    for (size_t q = pos + 1;;)
    {
        // Once a "," has made the quotes needed, the others need not be looked at one by one.
        const size_t hit = (field.needsQuotes ? kQuoteOrLineEnd : kQuotedFieldStop).FindIn(m_Data, q);
        if (hit == std::string::npos)
            return field;
        const char c = m_Data[hit];
        if (c == ',')
        {
            field.needsQuotes = true;
            q = hit + 1;
        }
        else if (c == '\r' || c == '\n')
        {
            field.needsQuotes = field.spansLines = true;
            q = hit + 1;
            if (c == '\r' && q < size && m_Data[q] == '\n')
                ++q;
            if (wholeRowsStop && (IsWholeRow(q) || SpanningRowEnd(q, nullptr) != std::string::npos))
                return field;
        }
        else if (hit + 1 < size && m_Data[hit + 1] == '"')
        {
            field.needsQuotes = true;
            q = hit + 2;
        }
        else
        {
            const size_t after = hit + 1;
            if (after == size || m_Data[after] == ',' || m_Data[after] == '\r' || m_Data[after] == '\n')
                field.end = after;
            return field;
        }
    }
}

size_t kvCsvReader::QuotedFieldEnd(size_t pos) const
{
    // A quoted field that holds none of what needs quotes was not written by this program: it is
    // the original's text with quotes around it, and the quotes are part of it.
    const Quoted field = ScanQuoted(pos, true);
    return field.needsQuotes ? field.end : std::string::npos;
}

size_t kvCsvReader::SpanningRowEnd(size_t pos, std::vector<Span>* fields) const
{
    const size_t size = m_Data.size();
    if (pos >= size || m_Data[pos] != '"')
        return std::string::npos;
    bool spansLines = false;
    size_t count = 0;
    for (size_t p = pos;; ++p)
    {
        Span span{p, 0, false};
        if (p < size && m_Data[p] == '"')
        {
            const Quoted field = ScanQuoted(p, false);
            // The first field is quoted whatever it holds; the others only where they need it.
            if (field.end == std::string::npos || (count > 0 && !field.needsQuotes))
                return std::string::npos;
            span = {p + 1, field.end - 1, true};
            spansLines = spansLines || field.spansLines;
            p = field.end;
        }
        else
        {
            p = std::min(kFieldEnd.FindIn(m_Data, p), size);
            span.end = p;
        }
        if (fields && fields->size() < m_KeptFields)
            fields->push_back(span);
        ++count;
        const bool separator = p < size && m_Data[p] == ',';
        if (!separator || count == kvCsv::RowFields)
            return !separator && count == kvCsv::RowFields && spansLines ? p : std::string::npos;
    }
}

size_t kvCsvReader::RowEnd(size_t pos) const
{
    // Only a quote at the start of a field may begin a field that spans lines.
    for (size_t p = pos;;)
    {
        const size_t hit = kQuoteOrLineEnd.FindIn(m_Data, p);
        if (hit == std::string::npos)
            return m_Data.size();
        if (m_Data[hit] != '"')
            return hit;
        const bool fieldStart = hit == pos || m_Data[hit - 1] == ',';
        const size_t quotedEnd = fieldStart ? QuotedFieldEnd(hit) : std::string::npos;
        p = quotedEnd != std::string::npos ? quotedEnd : hit + 1;
    }
}

size_t kvCsvReader::LineRowEnd(size_t pos)
{
    const size_t size = m_Data.size();
    for (size_t p = pos;; ++p)
    {
        if (m_Fields.size() == m_KeptFields)
            return RowEnd(p);
        const size_t quotedEnd = p < size && m_Data[p] == '"' ? QuotedFieldEnd(p) : std::string::npos;
        if (quotedEnd != std::string::npos)
        {
            m_Fields.push_back({p + 1, quotedEnd - 1, true});
            p = quotedEnd;
        }
        else
        {
            const size_t end = std::min(kFieldEnd.FindIn(m_Data, p), size);
            m_Fields.push_back({p, end, false});
            p = end;
        }
        if (p >= size || m_Data[p] != ',')
            return p;
    }
}

bool kvCsvReader::Next()
{
    m_Fields.clear();
    const size_t size = m_Data.size();
    if (m_Pos >= size)
        return false;
    m_RowBegin = m_Pos;
    size_t p = SpanningRowEnd(m_Pos, &m_Fields);
    if (p == std::string::npos)
    {
        m_Fields.clear();
        p = LineRowEnd(m_Pos);
    }
    m_RowEnd = p;
    if (p < size && m_Data[p] == '\r')
        ++p;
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
    for (size_t i = span.begin; i < span.end; ++i)
    {
        unquoted += m_Data[i];
        if (m_Data[i] == '"')
            ++i; // the second quote of a doubled pair
    }
    return kvCsv::DecodeUtf8(unquoted.data(), unquoted.size());
}
