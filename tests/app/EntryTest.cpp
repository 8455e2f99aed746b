/*
 * Checks kvEntry on its own: its property list and column labels, and how a timestamp text becomes
 * whole seconds with a date and time in UTC. It also checks how rows written by older copies are
 * read, how values with commas, quotes and line ends are written and read back, and how UID bytes
 * become text.
 */
#include "Entry.h"

#include "PropertyGridLink.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// The eight values in the order a CSV row holds them: timestamp, date, time, UID, message, show,
// fixture, user.
struct Fields
{
    wxString timestamp, date, time, uid, message, show, fixture, user;
};

Fields Of(const kvEntry& e)
{
    return {e.m_Timestamp.GetValue(), e.m_Date.GetValue(), e.m_Time.GetValue(),      e.m_UID.GetValue(),
            e.m_Message.GetValue(),   e.m_Show.GetValue(), e.m_FixtureID.GetValue(), e.m_User.GetValue()};
}

// Compares value by value so that a failure names the one that differs; context tells which case
// failed.
void ExpectFields(const kvEntry& e, const Fields& expected, const std::string& context)
{
    const Fields got = Of(e);
    EXPECT_EQ(got.timestamp, expected.timestamp) << context;
    EXPECT_EQ(got.date, expected.date) << context;
    EXPECT_EQ(got.time, expected.time) << context;
    EXPECT_EQ(got.uid, expected.uid) << context;
    EXPECT_EQ(got.message, expected.message) << context;
    EXPECT_EQ(got.show, expected.show) << context;
    EXPECT_EQ(got.fixture, expected.fixture) << context;
    EXPECT_EQ(got.user, expected.user) << context;
}

// A property grid link that does nothing; only its address is checked.
struct NullGrid : qbPropertyGridLink
{
    void AddObject(qbObjectWithProperties*) override {}
    bool RemoveObject(qbObjectWithProperties*, bool) override { return false; }
};
} // namespace

TEST(Entry, HasTheGenericCategoryAndEightEmptyColumnsInListOrder)
{
    kvEntry entry;
    EXPECT_EQ(entry.GetTypeName(), "Device");
    const std::vector<wxString> names = {"Generic",     "GenericTimestamp", "GenericUID",
                                         "GenericDate", "GenericTime",      "GenericMessage",
                                         "GenericUser", "GenericShow",      "GenericFixture ID"};
    // Nine properties: the "Generic" category first, then the eight columns.
    ASSERT_EQ(entry.GetPropertyCount(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        const qbProperty* property = entry.GetPropertyAt(static_cast<int>(i));
        EXPECT_EQ(property->GetName(), names[i]);
        EXPECT_EQ(property->GetValueAsString(), "");
        // Index 0 is the category, whose flags are not checked.
        if (i > 0)
        {
            EXPECT_EQ(property->GetFlags(), qbPROP_DISABLED | qbPROP_LIST_COLUMN) << names[i];
        }
    }
    const wxArrayString labels = entry.GetColumnLabels();
    // The labels follow list order, which puts UID before Date, unlike the CSV order.
    const std::vector<wxString> expected = {"Timestamp", "UID",  "Date", "Time",
                                            "Message",   "User", "Show", "Fixture ID"};
    EXPECT_EQ(std::vector<wxString>(labels.begin(), labels.end()), expected);
    // Eight empty values give seven commas and the line end.
    EXPECT_EQ(entry.ToCSVLine(), ",,,,,,,\n");
}

TEST(Entry, IsShownInTheGridThatExistsWhenItIsMade)
{
    NullGrid grid;
    // The global is cleared right after construction, so the link the entry returns must have been
    // taken while it was made. Clearing it also keeps later tests from seeing a grid that no
    // longer exists.
    g_PropertyGrid = &grid;
    kvEntry entry;
    g_PropertyGrid = nullptr;
    EXPECT_EQ(entry.GetPropertyGrid(), &grid);
}

TEST(Entry, KeepsWholeSecondsOfATimestampText)
{
    // Tests run with TZ=UTC.
    struct Case
    {
        wxString text, timestamp, date, time;
    };
    // The digits up to the first non-digit are read as milliseconds after the epoch and cut toward
    // zero to whole seconds. So 1623837600999 gives 1623837600000 (2021-06-16 10:00:00), and -2500
    // gives -2000 (23:59:58 the day before). Leading blanks and a plus sign are allowed; text
    // without digits, or a number too big, reads as 0.
    const Case cases[] = {
        {"1623837600999", "1623837600000", "2021-06-16", "10:00:00"},
        {"1623837600000", "1623837600000", "2021-06-16", "10:00:00"},
        {"", "0", "1970-01-01", "00:00:00"},
        {"abc", "0", "1970-01-01", "00:00:00"},
        {"5123abc", "5000", "1970-01-01", "00:00:05"},
        {"  +7000", "7000", "1970-01-01", "00:00:07"},
        {"-2500", "-2000", "1969-12-31", "23:59:58"},
        // The second -1, which the toolkit's date type takes as "invalid", is a real moment.
        {"-1999", "-1000", "1969-12-31", "23:59:59"},
        {"-1000", "-1000", "1969-12-31", "23:59:59"},
        {"-999", "0", "1970-01-01", "00:00:00"},
        {"99999999999999999999", "0", "1970-01-01", "00:00:00"},
    };
    for (const Case& c : cases)
    {
        kvEntry entry;
        entry.SetTimestamp(c.text);
        const std::string context = c.text.ToStdString();
        EXPECT_EQ(entry.m_Timestamp.GetValue(), c.timestamp) << context;
        EXPECT_EQ(entry.m_Date.GetValue(), c.date) << context;
        EXPECT_EQ(entry.m_Time.GetValue(), c.time) << context;
    }
}

TEST(Entry, TimestampNowIsAWholeSecondMatchingItsDateAndTime)
{
    kvEntry now;
    now.SetTimestampNow();
    const wxString timestamp = now.m_Timestamp.GetValue();
    // A trailing 000 shows the milliseconds were cut to a whole second.
    EXPECT_TRUE(timestamp.EndsWith("000")) << timestamp;
    kvEntry again;
    // Reading the stored text back must give the same date and time, so all three came from one
    // moment.
    again.SetTimestamp(timestamp);
    EXPECT_EQ(again.m_Date.GetValue(), now.m_Date.GetValue());
    EXPECT_EQ(again.m_Time.GetValue(), now.m_Time.GetValue());
}

TEST(Entry, ReadsRowsAsOlderCopiesWroteThem)
{
    struct Case
    {
        wxString line;
        Fields fields;
    };
    // Missing values read as empty and a ninth or later value is dropped. Blanks around values are
    // kept, and a quote inside an unquoted value stays as text.
    const Case cases[] = {
        {"1,2021-06-16,10:00:00,0123-456789AB,lamp off,Show A,12,Ann",
         {"1", "2021-06-16", "10:00:00", "0123-456789AB", "lamp off", "Show A", "12", "Ann"}},
        {"a,b", {"a", "b", "", "", "", "", "", ""}},
        {"abc", {"abc", "", "", "", "", "", "", ""}},
        {"a,b,c,d,e,f,g,h,i", {"a", "b", "c", "d", "e", "f", "g", "h"}},
        // An unquoted "," inside the message moves every later value one place to the right.
        {"1,d,t,u,red, blue,Show A,12,Ann", {"1", "d", "t", "u", "red", " blue", "Show A", "12"}},
        {" 1 , d ,,,,,,", {" 1 ", " d ", "", "", "", "", "", ""}},
        {"1,d,t,u,12\" par,s,f,u", {"1", "d", "t", "u", "12\" par", "s", "f", "u"}},
    };
    for (const Case& c : cases)
    {
        kvEntry entry;
        entry.FromCSVLine(c.line);
        ExpectFields(entry, c.fields, c.line.ToStdString());
    }
}

TEST(Entry, WritesAndReadsBackValuesWithSeparatorsQuotesAndLineEnds)
{
    kvEntry entry;
    entry.FromCSVLine("1,2021-06-16,10:00:00,0123-456789AB,lamp off,Show A,12,Ann");
    EXPECT_EQ(entry.ToCSVLine(), "1,2021-06-16,10:00:00,0123-456789AB,lamp off,Show A,12,Ann\n");

    entry.m_Message.SetValue("red, blue \"gel\"\nsecond line");
    entry.m_User.SetValue(wxString::FromUTF8("J\xC3\xBCrgen"));
    const wxString line = entry.ToCSVLine();
    // A row over several lines starts with a quote, as no row of the original does.
    EXPECT_EQ(line,
              wxString::FromUTF8("\"1\",2021-06-16,10:00:00,0123-456789AB,\"red, blue \"\"gel\"\"\nsecond "
                                 "line\",Show A,12,J\xC3\xBCrgen\n"));
    kvEntry back;
    // BeforeLast drops the line end that ToCSVLine adds, leaving only the row.
    back.FromCSVLine(line.BeforeLast('\n'));
    ExpectFields(back, Of(entry), "round trip");
}

TEST(Entry, WritesUidBytesAsText)
{
    const uint8_t uid[6] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
    const uint8_t zero[6] = {0, 0, 0, 0, 0, 0};
    const uint8_t high[6] = {0xFF, 0xFF, 0, 0, 0, 1};
    // The first two bytes give four upper-case hex digits, then a dash, then the last four bytes
    // give eight; a UID of all zero bytes reads N/A.
    EXPECT_EQ(kvEntry::UIDText(uid), "0123-456789AB");
    EXPECT_EQ(kvEntry::UIDText(zero), "N/A");
    EXPECT_EQ(kvEntry::UIDText(high), "FFFF-00000001");
}
