#include "Csv.h"

#include <algorithm>
#include <iterator>

namespace
{
const wchar_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The allowed range of the second byte after a lead byte; it rules out overlong forms,
// surrogates and values above U+10FFFF.
void SecondByteRange(unsigned char lead, unsigned char& low, unsigned char& high)
{
    low = 0x80;
    high = 0xBF;
    if (lead == 0xE0)
        low = 0xA0;
    else if (lead == 0xED)
        high = 0x9F;
    else if (lead == 0xF0)
        low = 0x90;
    else if (lead == 0xF4)
        high = 0x8F;
}

int SequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Copies of the original program read a log by splitting every line at every ",", and show a
// quote as it stands; so only what would change the rows or read back as a quoted field is
// quoted, and a quote inside an otherwise plain text stays as it is.
bool NeedsQuotes(const wxString& value)
{
    if (!value.empty() && *value.begin() == '"')
        return true;
    for (wxString::const_iterator it = value.begin(); it != value.end(); ++it)
    {
        const wxUniChar c = *it;
        if (c == ',' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

bool HoldsLineEnd(const wxString& value)
{
    for (wxString::const_iterator it = value.begin(); it != value.end(); ++it)
        if (*it == '\r' || *it == '\n')
            return true;
    return false;
}

void AppendQuoted(std::string& out, const wxString& value)
{
    wxString doubled(value);
    doubled.Replace("\"", "\"\"");
    out += '"';
    kvCsv::AppendUtf8(out, doubled);
    out += '"';
}
} // namespace

void kvCsv::AppendUtf8(std::string& out, const wxString& text)
{
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        unsigned long code = static_cast<unsigned long>(static_cast<wxUniChar>(*it).GetValue());
        if (code < 0x80)
        {
            out += static_cast<char>(code);
            continue;
        }
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            code = kReplacement;
        if (code < 0x800)
        {
            out += static_cast<char>(0xC0 | (code >> 6));
        }
        else if (code < 0x10000)
        {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

wxString kvCsv::DecodeUtf8(const char* bytes, size_t length)
{
    // Decoded in pieces straight into the text: a text built whole first would be copied once
    // more, which a field of millions of characters feels.
    wxString text;
    text.reserve(length);
    wchar_t piece[4096];
    size_t used = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + length;
    while (p < end)
    {
        if (used == std::size(piece))
        {
            text.append(piece, used);
            used = 0;
        }
        const unsigned char lead = *p;
        if (lead < 0x80)
        {
            piece[used++] = static_cast<wchar_t>(lead);
            ++p;
            continue;
        }
        const int need = SequenceLength(lead);
        unsigned long code = need == 2 ? (lead & 0x1F) : need == 3 ? (lead & 0x0F) : (lead & 0x07);
        int have = 1;
        for (; need > 0 && have < need && p + have < end; ++have)
        {
            const unsigned char byte = p[have];
            unsigned char low = 0x80, high = 0xBF;
            if (have == 1)
                SecondByteRange(lead, low, high);
            if (byte < low || byte > high || !IsContinuation(byte))
                break;
            code = (code << 6) | (byte & 0x3F);
        }
        if (need > 0 && have == need)
        {
            piece[used++] = static_cast<wchar_t>(code);
            p += need;
        }
        else
        {
            // The lead and the continuation bytes that fitted it form one bad part.
            piece[used++] = kReplacement;
            p += have;
        }
    }
    text.append(piece, used);
    return text;
}

void kvCsv::AppendField(std::string& out, const wxString& value)
{
    if (NeedsQuotes(value))
        AppendQuoted(out, value);
    else
        AppendUtf8(out, value);
}

void kvCsv::AppendRow(std::string& out, const std::array<wxString, RowFields>& values)
{
    const bool spansLines = std::any_of(values.begin(), values.end(), HoldsLineEnd);
    for (size_t i = 0; i < RowFields; ++i)
    {
        if (i > 0)
            out += ',';
        if (i == 0 && spansLines)
            AppendQuoted(out, values[i]);
        else
            AppendField(out, values[i]);
    }
    out += '\n';
}
