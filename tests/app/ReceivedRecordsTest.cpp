// When a received record is acknowledged: only once its entry's row is in the log (or the user
// removed the entry), never for a row that could not be written, and a record that arrives again
// while it waits is kept once. The socket's sends are recorded instead of sent.
#include "ReceivedRecords.h"

#include "../../tools/HeadlessCopy.h"
#include "SorvelSocket.h"
#include "TestSupport.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace
{
const uint32_t PeerA = 0xC6120002; // 198.18.0.2
const uint32_t PeerB = 0xC6120003;

SorvelEntryPacket Record(const char* timestamp, const char* message)
{
    SorvelEntryPacket record{};
    record.opcode[1] = 0x31;
    record.uid[0] = 0x0A;
    std::strcpy(record.timestamp, timestamp);
    std::strcpy(record.message, message);
    return record;
}

std::string Row(const char* timestamp, const char* message)
{
    const long seconds = std::atol(timestamp) / 1000;
    return wxString::Format("%ld000,1970-01-01,00:00:%02ld,0000-0000000A,%s,,0,", seconds, seconds, message)
        .ToStdString();
}

// Keeps what the socket would send.
class SendRecorder : public kvSorvelSocket
{
public:
    SendRecorder() : kvSorvelSocket(nullptr, 0) {}
    struct Sent
    {
        SorvelEntryPacket packet;
        wxString address;
    };
    std::vector<Sent> sent;
    int failing = 0; // sends that fail next, as on a full send buffer or without a route
    int attempts = 0;
    bool SendTo(const void* data, int length, const wxString& address) override
    {
        ++attempts;
        if (failing > 0)
        {
            --failing;
            return false;
        }
        Sent one{};
        std::memcpy(&one.packet, data, std::min<size_t>(length, sizeof one.packet));
        one.address = address;
        sent.push_back(one);
        return true;
    }
};

// Makes the log unwritable in a way root, too, cannot get past, and writable again.
struct Blocker
{
    const char* name;
    std::function<void(const std::string& log)> block;
    std::function<void(const std::string& log)> unblock;
};

struct FullDisk
{
    static void Set(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
};

class ReceivedRecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("HOME", home.Path().c_str(), 1);
        logPath = logDir.File("FixtureNotesLog.csv");
        copy = std::make_unique<HeadlessCopy>(logPath);
        copy->log.OpenLastFile();
        received = std::make_unique<kvReceivedRecords>(copy->log, socket);
    }
    void TearDown() override
    {
        received.reset();
        copy.reset();
    }

    // What the window's timer does before it polls.
    size_t Tick()
    {
        copy->log.FlushPendingEntries();
        return received->AcknowledgeWritten();
    }
    size_t Entries() const { return copy->pool.GetList()->GetCount(); }
    std::string Log() const { return qbtest::ReadFile(logPath); }

    qbtest::TempDir home, logDir;
    std::string logPath;
    SendRecorder socket;
    std::unique_ptr<HeadlessCopy> copy;
    std::unique_ptr<kvReceivedRecords> received;
};
} // namespace

// The log cannot be written (another copy holds the lock, a folder in its place, a full disk):
// nothing is acknowledged, and a record the peer sends again meanwhile is kept once. Once the log
// can be written, the row is written once and the record acknowledged once, to its sender.
TEST_F(ReceivedRecordsTest, AcknowledgedOnlyOnceItsRowIsInTheLog)
{
    const std::string lock = logDir.File("FixtureNotesLog.lck");
    const std::vector<Blocker> blockers = {
        {"another copy's lock",
         [&](const std::string&) { qbtest::WriteFile(lock, "In use by:\nKelvra Zib\n"); },
         [&](const std::string&) { std::filesystem::remove(lock); }},
        {"a folder in place of the log",
         [](const std::string& log) { std::filesystem::create_directory(log); },
         [](const std::string& log) { std::filesystem::remove(log); }},
        {"a full disk", [](const std::string&) { FullDisk::Set(0); },
         [](const std::string&) { FullDisk::Set(RLIM_INFINITY); }},
    };
    const SorvelEntryPacket record = Record("5000", "lamp 5 dead");
    for (const Blocker& blocker : blockers)
    {
        SCOPED_TRACE(blocker.name);
        std::filesystem::remove(logPath);
        socket.sent.clear();
        blocker.block(logPath);

        received->AddReceivedEntry(record, PeerA);
        EXPECT_EQ(0u, Tick());
        received->AddReceivedEntry(record, PeerA); // the peer's next answer to a poll
        EXPECT_EQ(0u, Tick());
        EXPECT_TRUE(socket.sent.empty());
        EXPECT_EQ(1u, received->WaitingCount());

        blocker.unblock(logPath);
        EXPECT_EQ(1u, Tick());
        EXPECT_EQ(Row("5000", "lamp 5 dead") + "\n", Log());
        ASSERT_EQ(1u, socket.sent.size());
        EXPECT_EQ("198.18.0.2", socket.sent[0].address);
        EXPECT_EQ(0x80, socket.sent[0].packet.opcode[0]);
        EXPECT_EQ(0, std::memcmp(&record.uid, &socket.sent[0].packet.uid, sizeof record - 10));
        EXPECT_EQ(0u, Tick());
        EXPECT_EQ(1u, socket.sent.size());
        copy->pool.Clear(false, true, false);
        received = std::make_unique<kvReceivedRecords>(copy->log, socket); // a fresh start
    }
}

// The acknowledgement was lost, so the peer sends the record again: it is acknowledged again at
// once and not kept again. A record that differs in any byte, or comes from another peer, is
// another note.
TEST_F(ReceivedRecordsTest, SentAgainAfterItsAcknowledgementIsAcknowledgedAgainNotKeptAgain)
{
    SorvelEntryPacket record = Record("5000", "lamp 5 dead");
    std::strcpy(record.userName, "Ann");
    received->AddReceivedEntry(record, PeerA);
    EXPECT_EQ(1u, Tick());
    for (int again = 0; again < 3; ++again)
    {
        received->AddReceivedEntry(record, PeerA);
        ASSERT_EQ(2u + again, socket.sent.size()) << "acknowledged again on arrival";
        EXPECT_EQ("198.18.0.2", socket.sent.back().address);
        EXPECT_EQ(0, std::memcmp(&record.uid, &socket.sent.back().packet.uid, sizeof record - 10));
        EXPECT_EQ(0u, Tick());
    }
    EXPECT_EQ(1u, Entries());
    const std::string row = "5000,1970-01-01,00:00:05,0000-0000000A,lamp 5 dead,,0,Ann\n";
    EXPECT_EQ(row, Log());

    // One byte in each field, a byte after a text's end included.
    const size_t offsets[] = {0, 7, 10, 15, 16, 17, 18, 31, 32, 33, 200, 288, 289, 352, 353, 392};
    for (size_t offset : offsets)
    {
        SCOPED_TRACE(offset);
        SorvelEntryPacket other = record;
        reinterpret_cast<uint8_t*>(&other)[offset] ^= 0x01;
        const size_t before = Entries();
        received->AddReceivedEntry(other, PeerA);
        EXPECT_EQ(before + 1, Entries());
        EXPECT_EQ(1u, Tick());
    }
    received->AddReceivedEntry(record, PeerB);
    EXPECT_EQ(1u + std::size(offsets) + 1, Entries());
}

// Memory stays bounded under a flood: of the written records, those whose last copy came longest
// ago are forgotten first, and a forgotten one sent again is a new note.
TEST_F(ReceivedRecordsTest, RemembersTheRecordsLastSeenUpToItsCount)
{
    received = std::make_unique<kvReceivedRecords>(copy->log, socket, 3);
    const SorvelEntryPacket r1 = Record("1000", "one"), r2 = Record("2000", "two"),
                            r3 = Record("3000", "three"), r4 = Record("4000", "four");
    for (const SorvelEntryPacket* record : {&r1, &r2, &r3, &r1, &r4})
    {
        received->AddReceivedEntry(*record, PeerA);
        Tick();
    }
    EXPECT_EQ(4u, Entries());
    for (const SorvelEntryPacket* record : {&r1, &r3, &r4})
        received->AddReceivedEntry(*record, PeerA);
    EXPECT_EQ(4u, Entries());
    received->AddReceivedEntry(r2, PeerA);
    EXPECT_EQ(5u, Entries());
}

// An acknowledgement that cannot be sent (no route to the sender) is tried again 1, 2, 4, 8 and
// 16 ticks after the attempt before, and then no more; the row stays. A copy the peer sends
// meanwhile is answered at once.
TEST_F(ReceivedRecordsTest, AnAcknowledgementThatCannotBeSentIsTriedLessOftenThenNoMore)
{
    socket.failing = 1000;
    received->AddReceivedEntry(Record("5500", "no route"), PeerA);
    std::vector<int> attemptedOn;
    for (int tick = 1; tick <= 60; ++tick)
    {
        const int before = socket.attempts;
        Tick();
        if (socket.attempts != before)
            attemptedOn.push_back(tick);
    }
    EXPECT_EQ((std::vector<int>{1, 2, 4, 8, 16, 32}), attemptedOn);
    EXPECT_EQ(Row("5500", "no route") + "\n", Log());
    EXPECT_EQ(0u, received->WaitingCount());

    received->AddReceivedEntry(Record("5600", "route back"), PeerA);
    Tick();
    Tick();
    socket.failing = 0;
    received->AddReceivedEntry(Record("5600", "route back"), PeerA);
    ASSERT_EQ(1u, socket.sent.size());
    EXPECT_STREQ("route back", socket.sent[0].packet.message);
    EXPECT_EQ(0u, received->WaitingCount());
    for (int tick = 0; tick < 20; ++tick)
        Tick();
    EXPECT_EQ(1u, socket.sent.size());
    EXPECT_EQ(2u, Entries());
}

// An acknowledgement that could not be sent (a slow link whose send buffer a burst filled) is
// sent again on the next tick.
TEST_F(ReceivedRecordsTest, AnAcknowledgementThatCouldNotBeSentIsSentAgain)
{
    const SorvelEntryPacket record = Record("5500", "iris stuck");
    received->AddReceivedEntry(record, PeerA);
    socket.failing = 1;
    EXPECT_EQ(0u, Tick());
    EXPECT_EQ(Row("5500", "iris stuck") + "\n", Log());
    EXPECT_EQ(1u, received->WaitingCount());

    EXPECT_EQ(1u, Tick());
    ASSERT_EQ(1u, socket.sent.size());
    EXPECT_EQ("198.18.0.2", socket.sent[0].address);
    EXPECT_EQ(0u, received->WaitingCount());
    EXPECT_EQ(Row("5500", "iris stuck") + "\n", Log());

    // The same when the pool is cleared after the row was written, before the tick's
    // acknowledgements.
    received->AddReceivedEntry(Record("5600", "cleared"), PeerA);
    copy->log.FlushPendingEntries();
    socket.failing = 1;
    for (auto* entry : *copy->pool.GetList())
        entry->RemoveAllReferences();
    copy->pool.Clear(false, true, false);
    received->PoolCleared();
    EXPECT_EQ(1u, received->WaitingCount());
    EXPECT_EQ(1u, Tick());
    EXPECT_STREQ("cleared", socket.sent.back().packet.message);
    EXPECT_EQ(0u, received->WaitingCount());
}

// A source that is no single host (forged: the unspecified address, a multicast group, the
// broadcast address) is not answered, so an acknowledgement cannot be made to reach a crowd; the
// record is kept all the same, once.
TEST_F(ReceivedRecordsTest, RecordsFromNoSingleHostAreKeptNotAnswered)
{
    const uint32_t sources[] = {0x00000000, 0x00010203, 0xE00000FB, 0xEFFFFFFA, 0xFFFFFFFF};
    for (const uint32_t source : sources)
    {
        SCOPED_TRACE(source);
        const SorvelEntryPacket record = Record(std::to_string(1000 + source % 1000).c_str(), "forged");
        const size_t before = Entries();
        testing::internal::CaptureStdout();
        received->AddReceivedEntry(record, source);
        Tick();
        received->AddReceivedEntry(record, source);
        Tick();
        EXPECT_EQ("", testing::internal::GetCapturedStdout());
        EXPECT_EQ(0, socket.attempts);
        EXPECT_EQ(before + 1, Entries());
        EXPECT_EQ(0u, received->WaitingCount());
    }
    const std::string log = Log();
    EXPECT_EQ(std::size(sources), static_cast<size_t>(std::count(log.begin(), log.end(), '\n')));
}

TEST_F(ReceivedRecordsTest, SameBytesFromTwoPeersAreTwoNotes)
{
    const SorvelEntryPacket record = Record("6000", "gobo");
    received->AddReceivedEntry(record, PeerA);
    received->AddReceivedEntry(record, PeerB);
    received->AddReceivedEntry(record, PeerA);
    EXPECT_EQ(2u, Entries());
    EXPECT_EQ(2u, Tick());
    ASSERT_EQ(2u, socket.sent.size());
    EXPECT_EQ("198.18.0.2", socket.sent[0].address);
    EXPECT_EQ("198.18.0.3", socket.sent[1].address);
}

// The user removes an entry before its row was written: the record is acknowledged all the same
// (sent again, it would bring back what the user removed), and it is not written.
TEST_F(ReceivedRecordsTest, RemovedBeforeItWasWrittenIsAcknowledgedNotWritten)
{
    std::filesystem::create_directory(logPath); // nothing can be written meanwhile
    const SorvelEntryPacket kept = Record("7000", "kept"), removed = Record("8000", "removed");
    received->AddReceivedEntry(kept, PeerA);
    received->AddReceivedEntry(removed, PeerA);
    qbObjectWithProperties* entry = copy->pool.GetList()->GetLast()->GetData();
    copy->pool.Remove(entry, true, true, true);
    received->AddReceivedEntry(removed, PeerA); // still waiting: not kept again
    EXPECT_EQ(1u, Entries());

    EXPECT_EQ(1u, Tick());
    ASSERT_EQ(1u, socket.sent.size());
    EXPECT_STREQ("removed", socket.sent[0].packet.message);

    std::filesystem::remove(logPath);
    EXPECT_EQ(1u, Tick());
    EXPECT_EQ(Row("7000", "kept") + "\n", Log());
}

// Entries destroyed while pending by a clear (their views unregistered first, as a clear does)
// were never written: their records stay unacknowledged. Closing forgets what still waits.
TEST_F(ReceivedRecordsTest, ClearedOrClosedUnwrittenStaysUnacknowledged)
{
    std::filesystem::create_directory(logPath);
    received->AddReceivedEntry(Record("9000", "cleared"), PeerA);
    for (auto* entry : *copy->pool.GetList())
        entry->RemoveAllReferences();
    copy->pool.Clear(false, true, false);
    received->PoolCleared();
    EXPECT_EQ(0u, received->WaitingCount());

    received->AddReceivedEntry(Record("9000", "closing"), PeerA);
    qbObjectWithProperties* entry = copy->pool.GetList()->GetFirst()->GetData();
    received->Forget();
    EXPECT_EQ(nullptr, entry->GetHandlers().Find(received.get()));
    EXPECT_EQ(0u, Tick());
    EXPECT_TRUE(socket.sent.empty());
}
