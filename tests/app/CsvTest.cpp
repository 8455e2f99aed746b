#include "Csv.h"

#include "CsvReader.h"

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

// Every row of the bytes as its list of fields.
std::vector<std::vector<std::wstring>> Rows(const std::string& bytes)
{
    std::vector<std::vector<std::wstring>> rows;
    kvCsvReader reader(bytes);
    while (reader.Next())
    {
        rows.emplace_back();
        for (size_t i = 0; i < reader.FieldCount(); ++i)
            rows.back().push_back(reader.Field(i).ToStdWstring());
    }
    return rows;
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
        {"lamp off", "lamp off"},         {"", ""},
        {"red, blue", "\"red, blue\""},   {"12\" par", "\"12\"\" par\""},
        {"two\nlines", "\"two\nlines\""}, {"cr\rhere", "\"cr\rhere\""},
    };
    for (const Case& c : cases)
    {
        std::string out;
        kvCsv::AppendField(out, c.value);
        EXPECT_EQ(out, c.field) << c.value;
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
        {"1,\"\",x", {{L"1", L"", L"x"}}},
        {"1,\"end\"", {{L"1", L"end"}}},
        // Quotes that do not form a quoted field are text, as older copies wrote them.
        {"1,12\" par,x\n", {{L"1", L"12\" par", L"x"}}},
        {"1,\"big\" lamp,x\n", {{L"1", L"\"big\" lamp", L"x"}}},
        {"1,\"open,x\n2,y\n", {{L"1", L"\"open", L"x"}, {L"2", L"y"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(c.bytes), c.rows) << c.bytes;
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
