#include "Csv.h"

#include "CsvReader.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
std::string Utf8(const wxString& text)
{
    std::string out;
    kvCsv::AppendUtf8(out, text);
    return out;
}

std::wstring Decoded(const std::string& bytes)
{
    return kvCsv::DecodeUtf8(bytes.data(), bytes.size()).ToStdWstring();
}

// Every row of the bytes as its list of fields, as a reader that keeps that many reads them.
std::vector<std::vector<std::wstring>> Rows(const std::string& bytes, size_t kept = kvCsvReader::AllFields)
{
    std::vector<std::vector<std::wstring>> rows;
    kvCsvReader reader(bytes, kept);
    while (reader.Next())
    {
        rows.emplace_back();
        for (size_t i = 0; i < reader.FieldCount(); ++i)
            rows.back().push_back(reader.Field(i).ToStdWstring());
    }
    return rows;
}

// Every row of the bytes as it stands.
std::vector<std::string> Raws(const std::string& bytes, size_t kept)
{
    std::vector<std::string> raws;
    kvCsvReader reader(bytes, kept);
    while (reader.Next())
        raws.emplace_back(reader.Raw());
    return raws;
}
} // namespace

TEST(Csv, DecodesUtf8AndReplacesEachBadPartOnce)
{
    struct Case
    {
        std::string bytes;
        std::wstring text;
    };
    const Case cases[] = {
        {"plain", L"plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x92\xA1", L"caf\u00E9 \u20AC \U0001F4A1"},
        {"a\xFF"
         "b",
         L"a\uFFFDb"},         // byte that is never UTF-8
        {"a\xC3", L"a\uFFFD"}, // sequence cut by the end
        {"a\xE2\x82"
         "b",
         L"a\uFFFDb"},                                     // cut sequence: one replacement
        {"\xC0\xAF", L"\uFFFD\uFFFD"},                     // overlong lead
        {"\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},           // overlong three-byte form
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},           // surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\x80x", L"\uFFFDx"},                             // lone continuation byte
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decoded(c.bytes), c.text) << c.bytes;
}

TEST(Csv, EncodesWhatItDecodes)
{
    const wxString text = wxString::FromUTF8("Lampe \xC3\xBC\xE2\x82\xAC\xF0\x9F\x92\xA1");
    EXPECT_EQ(Decoded(Utf8(text)), text.ToStdWstring());
}

TEST(Csv, QuotesOnlyFieldsThatNeedIt)
{
    struct Case
    {
        wxString value;
        std::string field;
    };
    const Case cases[] = {
        {"lamp off", "lamp off"},
        {"", ""},
        {"red, blue", "\"red, blue\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        // A quote inside a plain text stays as it is, as copies of the original show it.
        {"12\" par", "12\" par"},
        {"say \"hi\" there", "say \"hi\" there"},
        {"end\"", "end\""},
        // A text that begins with a quote would otherwise read back as a quoted field.
        {"\"quoted\"", "\"\"\"quoted\"\"\""},
        {"\"start", "\"\"\"start\""},
        {"a, \"b\"", "\"a, \"\"b\"\"\""},
    };
    for (const Case& c : cases)
    {
        std::string out;
        kvCsv::AppendField(out, c.value);
        EXPECT_EQ(out, c.field) << c.value;
    }
}

// A row whose values span lines starts with a quote, which the original's rows do not.
TEST(Csv, QuotesTheFirstFieldOfARowThatSpansLines)
{
    using Values = std::array<wxString, kvCsv::RowFields>;
    const struct
    {
        Values values;
        std::string row;
    } cases[] = {
        {{"1", "d", "t", "u", "lamp off", "S", "12", "Ann"}, "1,d,t,u,lamp off,S,12,Ann\n"},
        {{"1", "d", "t", "u", "red, blue", "S", "12", "Ann"}, "1,d,t,u,\"red, blue\",S,12,Ann\n"},
        {{"1", "d", "t", "u", "two\nlines", "S", "12", "Ann"}, "\"1\",d,t,u,\"two\nlines\",S,12,Ann\n"},
        {{"", "d", "t", "u", "m", "S", "12", "A\rnn"}, "\"\",d,t,u,m,S,12,\"A\rnn\"\n"},
        {{"1 \"x\"", "d", "t", "u", "m", "S", "12", "\r\n"}, "\"1 \"\"x\"\"\",d,t,u,m,S,12,\"\r\n\"\n"},
        {{"a\nb", "", "", "", "", "", "", ""}, "\"a\nb\",,,,,,,\n"},
    };
    for (const auto& c : cases)
    {
        std::string row;
        kvCsv::AppendRow(row, c.values);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(Rows(row), (std::vector<std::vector<std::wstring>>{
                                 std::vector<std::wstring>(c.values.begin(), c.values.end())}))
            << row;
    }
}

TEST(CsvReader, EndsRowsAtEveryLineEnd)
{
    using R = std::vector<std::vector<std::wstring>>;
    EXPECT_EQ(Rows("a,b\nc,d\n"), (R{{L"a", L"b"}, {L"c", L"d"}}));
    EXPECT_EQ(Rows("a,b\r\nc,d\r\n"), (R{{L"a", L"b"}, {L"c", L"d"}}));
    EXPECT_EQ(Rows("a,b\rc,d\r"), (R{{L"a", L"b"}, {L"c", L"d"}}));
    EXPECT_EQ(Rows("a,b\n\r\nc"), (R{{L"a", L"b"}, {L""}, {L"c"}}));
    EXPECT_EQ(Rows("a,b"), (R{{L"a", L"b"}}));
    EXPECT_EQ(Rows("a,\n"), (R{{L"a", L""}}));
    EXPECT_EQ(Rows(""), R{});
}

TEST(CsvReader, ReadsQuotedFieldsAndKeepsOtherQuotesAsText)
{
    using R = std::vector<std::vector<std::wstring>>;
    const struct
    {
        std::string bytes;
        R rows;
    } cases[] = {
        {"1,\"red, blue\",x\n", {{L"1", L"red, blue", L"x"}}},
        {"1,\"two\r\nlines\",x\r\n2,y\n", {{L"1", L"two\r\nlines", L"x"}, {L"2", L"y"}}},
        {"1,\"say \"\"hi\"\"\"\n", {{L"1", L"say \"hi\""}}},
        {"1,\"\"\"quoted\"\"\",x", {{L"1", L"\"quoted\"", L"x"}}},
        {"1,\"end,\"", {{L"1", L"end,"}}},
        // Quotes that do not form a quoted field are text, as the original wrote them.
        {"1,12\" par,x\n", {{L"1", L"12\" par", L"x"}}},
        {"1,\"big\" lamp,x\n", {{L"1", L"\"big\" lamp", L"x"}}},
        {"1,\"open,x\n2,y\n", {{L"1", L"\"open", L"x"}, {L"2", L"y"}}},
        // Nor do quotes around a text that needs none: this program never writes those.
        {"1,\"quoted\",x\n", {{L"1", L"\"quoted\"", L"x"}}},
        {"1,\"\",x", {{L"1", L"\"\"", L"x"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(c.bytes), c.rows) << c.bytes;
}

// The original quotes nothing: a text that begins with a quote on one row and one that ends
// with a quote on a later row must not join the rows between into one.
TEST(CsvReader, ReadsEveryLineOfAnOldLogAsOneRow)
{
    const std::string first = "1,d,t,U1,\"start,S,1,Ann";
    const std::string middle = "2,d,t,U2,middle,S,2,Bob";
    const std::string last = "3,d,t,U3,end\",S,3,Cy";
    const std::string single = "4,d,t,U4,\"lamp, \"\"old\"\" gel\",S,4,Dee";
    for (const std::string& bytes : {first + "\n" + middle + "\n" + last + "\n", first + "\n" + last + "\n",
                                     first + "\r\n" + middle + "\r\n" + last, single + "\n" + last + "\n"})
    {
        std::vector<std::string> raws;
        kvCsvReader reader(bytes);
        while (reader.Next())
        {
            raws.emplace_back(reader.Raw());
            EXPECT_GE(reader.FieldCount(), 8u) << raws.back();
        }
        std::vector<std::string> lines;
        for (size_t begin = 0; begin < bytes.size();)
        {
            size_t end = bytes.find_first_of("\r\n", begin);
            end = end == std::string::npos ? bytes.size() : end;
            lines.push_back(bytes.substr(begin, end - begin));
            begin = bytes.find_first_not_of("\r\n", end);
            begin = begin == std::string::npos ? bytes.size() : begin;
        }
        EXPECT_EQ(raws, lines);
    }
    // Read as the original wrote them, quotes and all.
    EXPECT_EQ(Rows(first + "\n" + last + "\n")[0][4], L"\"start");
    EXPECT_EQ(Rows(first + "\n" + last + "\n")[1][4], L"end\"");
}

// This program's rows that span lines begin with a quote and read back whole, however many
// commas their lines hold; the same bytes after a timestamp that is no quoted field read as
// before, a row for each line that holds a whole row's commas.
TEST(CsvReader, ReadsARowOfThisProgramWholeAndTheOriginalsLinesApart)
{
    const struct
    {
        std::string old; // without the leading quote: read line by line
        size_t lines;
    } cases[] = {
        {"1,d,t,U1,\"Check list:\nlens, gobo, prism, iris, zoom\",Gala,12,Ann", 2},
        {"1,d,t,U1,\"Line one\nline two\",\"Gala, Act 1, Scene 2, Cue 3, 4\",12,Ann", 2},
        {"1,d,t,U1,\"start,S,1,Ann\n2,d,t,U2,middle,S,2,Bob\n3,d,t,U3,end\",S,3,Cy", 3},
        {"1,d,t,U1,\"a,b,c\r\n\"\"4\"\",d,t,U4,m,S,4,Dee\rnext, and, more, and, more, and, more\",S,1,x", 3},
    };
    for (const auto& c : cases)
    {
        const std::string ours = "\"1\"" + c.old.substr(1);
        const auto rows = Rows(ours + "\n" + c.old + "\n");
        ASSERT_EQ(rows.size(), 1 + c.lines) << c.old;
        ASSERT_EQ(rows[0].size(), 8u) << ours;
        EXPECT_EQ(rows[0][0], L"1");
        std::array<wxString, kvCsv::RowFields> values;
        std::copy(rows[0].begin(), rows[0].end(), values.begin());
        std::string row;
        kvCsv::AppendRow(row, values);
        EXPECT_EQ(row, ours + "\n");
    }
}

// An old row's quote that is never closed on its line does not swallow a row of this program
// that follows, even one whose first value begins with a ",".
TEST(CsvReader, AnOpenQuoteOfAnOldRowStopsAtARowOfThisProgram)
{
    const std::string old = "1,d,t,U1,\"open,S,1,Ann";
    const std::string ours = "\",2\",d,t,U2,\"m\n2\",S,2,Bob";
    const auto rows = Rows(old + "\n" + ours + "\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][4], L"\"open");
    EXPECT_EQ(rows[1][0], L",2");
    EXPECT_EQ(rows[1][4], L"m\n2");
}

// Rows of older copies of this program, which quoted only values that needed it: a value with
// line ends spans lines and reads back whole, as long as no line inside it would be a whole
// row by itself.
TEST(CsvReader, ReadsAQuotedValueOverSeveralLines)
{
    const std::string row = "1,d,t,U1,\"first line\nsecond, with a comma\n\"\"third\"\"\",S,1,Ann";
    const auto rows = Rows(row + "\n2,d,t,U2,next,S,2,Bob\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][4], L"first line\nsecond, with a comma\n\"third\"");
    EXPECT_EQ(rows[0].size(), 8u);
    EXPECT_EQ(rows[1][4], L"next");
}

TEST(CsvReader, GivesTheRawRowWithoutItsLineEnd)
{
    kvCsvReader reader(std::string("a,\"b\nc\"\r\nd\xFF,e"));
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Raw(), "a,\"b\nc\"");
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Raw(), "d\xFF,e");
    EXPECT_EQ(reader.Field(0).ToStdWstring(), L"d\uFFFD");
    EXPECT_EQ(reader.Field(7), "");
    EXPECT_FALSE(reader.Next());
}

// A reader of entries keeps eight fields: a damaged line of a million "," must not make a
// million of them. Rows end where they end with every field kept, also where a quoted field
// after the kept ones spans lines.
TEST(CsvReader, KeepsAtMostTheFieldsAskedForAndEndsRowsAlike)
{
    const std::string bytes =
        "a,b\n" + std::string(100000, ',') + "\n" + "1,d,t,U,m,S,f,u,\"x\ny\",z,\"p, q\"\r\n" +
        "2,d,t,U,m,S,f,u,ab\"c\nnext,row\n" + "3,d,t,U,m,S,f,u,\"open\n4,d,t,U,m,S,f,u\n" +
        "\"1,2\",\"3\n4\",5,6,7,8,9,\"10\n\"\"11\"\"\",12\r" + "5,\"end\"\"";
    const auto all = Rows(bytes);
    ASSERT_EQ(all.size(), 9u);
    for (size_t kept : {size_t(0), size_t(1), size_t(2), size_t(8), size_t(9)})
    {
        EXPECT_EQ(Raws(bytes, kept), Raws(bytes, kvCsvReader::AllFields)) << kept;
        auto expected = all;
        for (auto& row : expected)
            row.resize(std::min(row.size(), kept));
        EXPECT_EQ(Rows(bytes, kept), expected) << kept;
    }
    EXPECT_EQ(Rows(bytes, 8)[1].size(), 8u);
    EXPECT_EQ(all[2][8], L"x\ny");
}
