// The Sorvel datagrams as bytes: the poll, which datagrams count as entry records, how a record
// decodes into texts and into an entry, and the annotated vectors that the peer tool and the fuzz corpus share.
#include "Entry.h"
#include "SorvelEntry.h"
#include "SorvelPacket.h"

#include "../../tools/SorvelVector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Both paths are built by pasting string literals together, so QB_TEST_SOURCE_DIR must be defined
// as a string literal when the tests are compiled. The vectors and their corpus copies are read
// from the source tree.
const std::string kVectorDir = QB_TEST_SOURCE_DIR "/tests/data/sorvel";
const std::string kCorpusDir = QB_TEST_SOURCE_DIR "/fuzz/corpus/SorvelFuzz";

// A record whose every field is known, used as the base that each test alters in one place.
SorvelEntryPacket ExampleRecord()
{
    SorvelEntryPacket record;
    // Zeroing the whole struct first leaves every unset field and every text tail zero, so
    // byte-for-byte comparisons against it come out the same on every run.
    std::memset(&record, 0, sizeof record);
    // The six magic bytes are copied without a terminating NUL.
    std::memcpy(record.magic, "Sorvel", 6);
    record.version[1] = 1;
    // Bytes 8 and 9 are the opcode. A record carries 0x31 in the low byte, where the poll carries
    // 0x30.
    record.opcode[1] = 0x31;
    const uint8_t uid[6] = {0xAB, 0x89, 0x67, 0x45, 0x23, 0x01};
    std::memcpy(record.uid, uid, 6);
    record.fixtureId[0] = 0x0C;
    std::strcpy(record.timestamp, "1623837600123");
    std::strcpy(record.message, "lamp 3 flickers");
    std::strcpy(record.showName, "Gala");
    std::strcpy(record.userName, "Ann");
    return record;
}

std::vector<SorvelVector> Vectors()
{
    std::vector<SorvelVector> vectors;
    // directory_iterator gives no set order, so nothing below may depend on the order of the
    // vectors.
    for (const auto& file : std::filesystem::directory_iterator(kVectorDir))
        vectors.push_back(ReadSorvelVector(file.path().string()));
    return vectors;
}
} // namespace

TEST(SorvelPacket, PollIsTheSixteenDocumentedBytes)
{
    const SorvelPollPacket poll = SorvelPoll();
    // Bytes 6 and 7 carry version 1, bytes 8 and 9 carry opcode 0x30, and the last six bytes are
    // zero.
    const uint8_t expected[16] = {'S', 'o', 'r', 'v', 'e', 'l', 0x00, 0x01, 0x00, 0x30, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(poll.data(), expected, sizeof expected));
}

TEST(SorvelPacket, ExampleRecordDecodes)
{
    const kvSorvelRecord texts = DecodeSorvelEntry(ExampleRecord());
    EXPECT_EQ("1623837600123", texts.timestamp);
    // The uid's six bytes are read least significant first and printed as the top two bytes, a
    // dash, then the low four: AB 89 67 45 23 01 gives 0123-456789AB.
    EXPECT_EQ("0123-456789AB", texts.uid);
    // The fixture id bytes 0x0C, 0x00 read as 12.
    EXPECT_EQ("12", texts.fixtureId);
    EXPECT_EQ("lamp 3 flickers", texts.message);
    EXPECT_EQ("Gala", texts.showName);
    EXPECT_EQ("Ann", texts.userName);
}

TEST(SorvelPacket, UidAndFixtureIdByteOrder)
{
    struct Case
    {
        uint8_t uid[6];
        uint8_t fixture[2];
        const char* uidText;
        const char* fixtureText;
    };
    // The fixture id is little-endian too: 0x01, 0x02 gives 0x0201, which is 513, and 0x00, 0x80
    // gives 32768.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, {0, 0}, "N/A", "0"},
        {{1, 0, 0, 0, 0, 0}, {0x01, 0x02}, "0000-00000001", "513"},
        {{0, 0, 0, 0, 0, 0x80}, {0xFF, 0xFF}, "8000-00000000", "65535"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0x00, 0x80}, "FFFF-FFFFFFFF", "32768"},
    };
    for (const Case& c : cases)
    {
        SorvelEntryPacket record = ExampleRecord();
        std::memcpy(record.uid, c.uid, 6);
        std::memcpy(record.fixtureId, c.fixture, 2);
        const kvSorvelRecord texts = DecodeSorvelEntry(record);
        EXPECT_EQ(c.uidText, texts.uid);
        EXPECT_EQ(c.fixtureText, texts.fixtureId);
    }
}

TEST(SorvelPacket, TextsEndAtTheirFieldAndMustBeStrictUtf8)
{
    struct Case
    {
        std::string bytes; // written at the start of the message field
        const char* message;
    };
    // Any malformed sequence empties the whole message rather than dropping only the bad bytes, as
    // the "ok " case cut by the NUL shows.
    const Case cases[] = {
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xF0\x9F\x92\xA1 bulb", "\xF0\x9F\x92\xA1 bulb"},
        {"\xC0\xAF", ""},             // overlong "/"
        {"\xE0\x80\xAF", ""},         // overlong, three bytes
        {"\xED\xA0\x80", ""},         // surrogate U+D800
        {"\xF4\x90\x80\x80", ""},     // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", ""}, // five-byte form
        {"ok \xE2\x82", ""},          // sequence cut by the NUL
        {"\x80", ""},                 // lone continuation byte
        {"\xFF", ""},
    };
    for (const Case& c : cases)
    {
        SorvelEntryPacket record = ExampleRecord();
        // Clearing the field first makes each text end at the first NUL after the bytes written.
        std::memset(record.message, 0, sizeof record.message);
        std::memcpy(record.message, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(wxString::FromUTF8(c.message), DecodeSorvelEntry(record).message) << c.bytes;
    }

    // Every field full to its end: no text runs into the next field.
    SorvelEntryPacket full = ExampleRecord();
    // No field here holds a NUL, so the decoded lengths checked below show that decoding stops at
    // each field's end and does not run into the next field.
    std::memset(full.timestamp, '7', sizeof full.timestamp);
    std::memset(full.message, 'm', sizeof full.message);
    std::memset(full.showName, 's', sizeof full.showName);
    std::memset(full.userName, 'u', sizeof full.userName);
    const kvSorvelRecord texts = DecodeSorvelEntry(full);
    EXPECT_EQ(std::string(15, '7'), texts.timestamp);
    EXPECT_EQ(std::string(256, 'm'), texts.message);
    EXPECT_EQ(std::string(64, 's'), texts.showName);
    EXPECT_EQ(std::string(40, 'u'), texts.userName);
}

// The millisecond text is read as strtol reads it: its digits, up to the first other byte,
// whatever that byte is. Tests run with TZ=UTC.
TEST(SorvelPacket, TimestampIsTheDigitsBeforeTheFirstOtherByte)
{
    struct Case
    {
        std::string bytes; // the timestamp field, NUL-filled after these
        const char* timestamp;
        const char* date;
        const char* time;
    };
    // Worked through: 16238376 ms is cut to whole seconds as 16238000, and 16238 s is 4 h 30 min
    // 38 s after the epoch. For " -2500", strtol skips the space and reads -2500, which is cut
    // toward zero to -2000, that is 23:59:58 on the day before.
    const Case cases[] = {
        {"1623837600123\xFF", "1623837600000", "2021-06-16", "10:00:00"},
        {"1623837600123\xC3\xA9", "1623837600000", "2021-06-16", "10:00:00"}, // valid UTF-8 "é"
        {std::string("16238376\xFF") + "00123", "16238000", "1970-01-01", "04:30:38"},
        {"1623837600123\x80\x80", "1623837600000", "2021-06-16", "10:00:00"},
        {std::string("\xFF") + "1623837600123", "0", "1970-01-01", "00:00:00"},
        {" -2500\xFE", "-2000", "1969-12-31", "23:59:58"},
    };
    for (const Case& c : cases)
    {
        SorvelEntryPacket record = ExampleRecord();
        std::memset(record.timestamp, 0, sizeof record.timestamp);
        std::memcpy(record.timestamp, c.bytes.data(), c.bytes.size());
        const std::unique_ptr<kvEntry> entry = NewSorvelEntry(record);
        EXPECT_EQ(c.timestamp, entry->m_Timestamp.GetValue()) << c.bytes;
        EXPECT_EQ(c.date, entry->m_Date.GetValue()) << c.bytes;
        EXPECT_EQ(c.time, entry->m_Time.GetValue()) << c.bytes;
    }
}

TEST(SorvelPacket, WhichDatagramsAreRecords)
{
    const SorvelEntryPacket example = ExampleRecord();
    std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(&example),
                               reinterpret_cast<const uint8_t*>(&example) + sizeof example);
    // Datagrams longer than the record carry 0xEE filler after the record's own bytes.
    bytes.resize(1536, 0xEE);

    struct Case
    {
        size_t size;
        uint8_t opcodeHigh;
        bool isRecord;
    };
    // Datagrams of fewer than 10 bytes, which cannot hold the whole opcode, are no record. From 10
    // bytes up to 1536 a datagram is taken, unless byte 8 is 0x80 as in an acknowledgement.
    const Case cases[] = {
        {0, 0x00, false}, {9, 0x00, false},  {10, 0x00, true},   {200, 0x00, true},  {392, 0x00, true},
        {393, 0x00, true}, {600, 0x00, true}, {1536, 0x00, true}, {393, 0x80, false}, // an acknowledgement
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> datagram(bytes.begin(), bytes.begin() + c.size);
        // Sizes of 8 or less have no byte 8 to set.
        if (c.size > 8)
            datagram[8] = c.opcodeHigh;
        const auto record = SorvelEntryFromDatagram(datagram.data(), datagram.size());
        ASSERT_EQ(c.isRecord, record.has_value()) << c.size;
        if (!record)
            continue;
        // Received bytes are kept, missing ones are zero, and nothing past 393 is taken.
        const auto* got = reinterpret_cast<const uint8_t*>(&*record);
        for (size_t i = 0; i < sizeof *record; ++i)
            ASSERT_EQ(i < c.size ? datagram[i] : 0, got[i]) << "size " << c.size << " byte " << i;
    }
    // The poll is 16 bytes long with byte 8 zero, yet it is refused, so acceptance depends on more
    // than the length and byte 8.
    EXPECT_FALSE(SorvelEntryFromDatagram(SorvelPoll().data(), SORVEL_POLL_SIZE));
    // A null pointer is refused even when the length given is a full record's.
    EXPECT_FALSE(SorvelEntryFromDatagram(nullptr, 393));
}

TEST(SorvelPacket, AcknowledgementSetsOnlyTheOpcodesTopBit)
{
    const SorvelEntryPacket record = ExampleRecord();
    const SorvelEntryPacket ack = SorvelAcknowledgement(record);
    const auto* a = reinterpret_cast<const uint8_t*>(&ack);
    const auto* r = reinterpret_cast<const uint8_t*>(&record);
    // The acknowledgement is the record echoed back with 0x80 in byte 8, the opcode's high byte,
    // and with the low byte 0x31 left unchanged.
    EXPECT_EQ(0x80, a[8]);
    EXPECT_EQ(0x31, a[9]);
    for (size_t i = 0; i < sizeof ack; ++i)
    {
        // Byte 8 is the only byte allowed to differ.
        if (i != 8)
        {
            ASSERT_EQ(r[i], a[i]) << i;
        }
    }
}

// Each annotated vector is taken or ignored as marked, becomes an entry with its row, and has
// a byte-for-byte copy in the fuzz corpus, so the replay runs it too.
TEST(SorvelPacket, AnnotatedVectors)
{
    const std::vector<SorvelVector> vectors = Vectors();
    // Requiring at least ten vectors keeps an empty or misplaced directory from passing with
    // nothing checked.
    ASSERT_GE(vectors.size(), 10u);
    for (const SorvelVector& vector : vectors)
    {
        SCOPED_TRACE(vector.name);
        ASSERT_EQ("", vector.error);
        const auto record = SorvelEntryFromDatagram(vector.bytes.data(), vector.bytes.size());
        // A vector marked ignored must be refused, and every other vector must be taken.
        ASSERT_EQ(!vector.ignored, record.has_value());
        if (record)
        {
            // ToCSVLine ends its row with a newline, which the vector's row text lacks.
            EXPECT_EQ(wxString::FromUTF8(vector.row + "\n"), NewSorvelEntry(*record)->ToCSVLine());
        }
        // The corpus file is named "vector-" followed by the vector's name with its last four
        // characters removed.
        std::ifstream corpus(kCorpusDir + "/vector-" + vector.name.substr(0, vector.name.size() - 4),
                             std::ios::binary);
        // Reading through istreambuf_iterator takes the file's bytes unchanged. A missing file
        // reads as empty and so fails the comparison.
        const std::vector<uint8_t> saved((std::istreambuf_iterator<char>(corpus)), std::istreambuf_iterator<char>());
        EXPECT_EQ(vector.bytes, saved) << "the fuzz corpus copy differs";
    }
}
