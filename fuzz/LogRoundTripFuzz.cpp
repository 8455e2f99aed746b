// A shared log as the crews' copies write it, in any mix: rows this program writes for entries
// with any texts, lines the original program writes, and header lines. Each row this program
// wrote must read back as one row of the same eight values and of the very bytes written (which
// its removal looks for); each line of the original must read as one row of its own, split at
// every "," where no piece of it begins with a quote.
//
// The input is a list of rows: a kind byte, then eight texts each ended by a NUL byte (the last
// ones may be cut off by the end of the input). Kind & 3: 0 or 1 a row of this program, 2 a line
// of the original, 3 a header line. Kind & 4: the original's line ends in CR LF. The original
// writes values without line ends and its timestamp text as digits: a line of it starts with no
// quote.
#include "CsvReader.h"
#include "Entry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include <wx/init.h>

namespace
{
const std::array<wxString, 8> kHeader = {"EPOCH Time", "ISO Date", "ISO Time",   "UID",
                                         "Note",       "Showname", "Fixture ID", "Username"};

bool IsNoCharacter(wxUniChar c)
{
    return (c.GetValue() >= 0xD800 && c.GetValue() <= 0xDFFF) || c.GetValue() > 0x10FFFF;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Expected
{
    bool ours;
    std::string raw;                // the row's bytes without its line end
    std::array<wxString, 8> values; // a row of this program: what was written
    std::vector<wxString> pieces;   // a line of the original: the line split at every ","
};

// The original's row: its texts joined by ",", nothing quoted.
Expected OriginalLine(const std::array<wxString, 8>& texts)
{
    Expected line{false, {}, {}, {}};
    wxString text;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        wxString value = texts[i];
        value.Replace("\r", "");
        value.Replace("\n", "");
        if (i == 0)
            value.erase(0, value.find_first_not_of('"'));
        text += (i > 0 ? "," : "") + value;
    }
    const wxScopedCharBuffer utf8 = text.utf8_str();
    line.raw.assign(utf8.data(), utf8.length());
    wxString rest = text;
    for (;;)
    {
        line.pieces.push_back(rest.BeforeFirst(','));
        if (rest.Find(',') == wxNOT_FOUND)
            break;
        rest = rest.AfterFirst(',');
    }
    return line;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer initializer;

    std::string log;
    std::vector<Expected> rows;
    for (size_t pos = 0; pos < size;)
    {
        const uint8_t kind = data[pos++];
        std::array<wxString, 8> texts;
        for (wxString& text : texts)
        {
            size_t end = pos;
            while (end < size && data[end] != 0)
                ++end;
            // Bytes that are no UTF-8 (the toolkit lets surrogates and values past U+10FFFF pass)
            // stand for the characters of their Latin-1 reading: texts are Unicode.
            const char* bytes = reinterpret_cast<const char*>(data + pos);
            text = wxString::FromUTF8(bytes, end - pos);
            if ((text.empty() && end > pos) || std::any_of(text.begin(), text.end(), IsNoCharacter))
                text = wxString(bytes, wxConvISO8859_1, end - pos);
            pos = end < size ? end + 1 : end;
        }
        if ((kind & 3) >= 2)
        {
            rows.push_back(OriginalLine((kind & 3) == 3 ? kHeader : texts));
            log += rows.back().raw + ((kind & 4) ? "\r\n" : "\n");
        }
        else
        {
            kvEntry entry;
            entry.m_Timestamp.SetValue(texts[0]);
            entry.m_Date.SetValue(texts[1]);
            entry.m_Time.SetValue(texts[2]);
            entry.m_UID.SetValue(texts[3]);
            entry.m_Message.SetValue(texts[4]);
            entry.m_Show.SetValue(texts[5]);
            entry.m_FixtureID.SetValue(texts[6]);
            entry.m_User.SetValue(texts[7]);
            std::string row;
            entry.AppendCSVRow(row);
            Check(!row.empty() && row.back() == '\n');
            log += row;
            row.pop_back();
            rows.push_back({true, row, texts, {}});
        }
    }

    // As the log is read into the pool, and as a removal looks for the rows.
    kvCsvReader reader(log, kvEntry::RowFieldCount);
    kvCsvReader rewrite(log, 0);
    for (const Expected& expected : rows)
    {
        Check(reader.Next() && rewrite.Next());
        Check(reader.Raw() == expected.raw && rewrite.Raw() == expected.raw);
        kvEntry entry;
        entry.FromCSVRow(reader);
        const std::array<wxString, 8> read = {entry.m_Timestamp.GetValue(), entry.m_Date.GetValue(),
                                              entry.m_Time.GetValue(),      entry.m_UID.GetValue(),
                                              entry.m_Message.GetValue(),   entry.m_Show.GetValue(),
                                              entry.m_FixtureID.GetValue(), entry.m_User.GetValue()};
        if (expected.ours)
        {
            Check(read == expected.values);
            continue;
        }
        bool quoteBegins = false;
        for (const wxString& piece : expected.pieces)
            quoteBegins = quoteBegins || piece.StartsWith("\"");
        if (quoteBegins)
            continue;
        for (size_t i = 0; i < read.size(); ++i)
            Check(read[i] == (i < expected.pieces.size() ? expected.pieces[i] : wxString()));
    }
    Check(!reader.Next() && !rewrite.Next());
    return 0;
}
