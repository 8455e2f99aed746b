// The datagrams of the Sorvel protocol: the poll this program broadcasts, the entry records that
// peers answer with and the acknowledgements it returns. Plain bytes and texts, no sockets.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

constexpr uint16_t SORVEL_LOCAL_PORT = 8225;
constexpr uint16_t SORVEL_REMOTE_PORT = 8224;
constexpr uint16_t SORVEL_OPCODE_POLL = 0x0030;
constexpr uint16_t SORVEL_OPCODE_ENTRY = 0x0031;
constexpr uint16_t SORVEL_ACK_FLAG = 0x8000;

constexpr size_t SORVEL_POLL_SIZE = 16;
// What one receive reads at most; the rest of a longer datagram is dropped by the socket.
constexpr size_t SORVEL_RECEIVE_CAPACITY = 1536;
// Magic, version and opcode: a datagram that does not hold them all is no entry record.
constexpr size_t SORVEL_HEADER_SIZE = 10;

// An entry record as it travels. Bytes only, so the struct has no padding and every byte pattern
// is a valid value; the texts end at a NUL byte or at the end of their field.
struct SorvelEntryPacket
{
    uint8_t magic[6];     // "Sorvel", not checked on receipt
    uint8_t version[2];   // big-endian, not checked on receipt
    uint8_t opcode[2];    // big-endian
    uint8_t uid[6];       // RDM UID, least significant byte first
    uint8_t fixtureId[2]; // little-endian
    char timestamp[15];   // milliseconds since 1970 as decimal digits
    char message[256];    // UTF-8
    char showName[64];    // UTF-8
    char userName[40];    // UTF-8
};
static_assert(sizeof(SorvelEntryPacket) == 393, "an entry record is 393 bytes on the wire");
static_assert(offsetof(SorvelEntryPacket, uid) == 10 && offsetof(SorvelEntryPacket, timestamp) == 18 &&
                  offsetof(SorvelEntryPacket, message) == 33 && offsetof(SorvelEntryPacket, showName) == 289 &&
                  offsetof(SorvelEntryPacket, userName) == 353,
              "field offsets of an entry record");

constexpr size_t SORVEL_ENTRY_SIZE = sizeof(SorvelEntryPacket);

// The texts of an entry record, ready to be stored in an entry.
struct kvSorvelRecord
{
    wxString timestamp; // as received, up to a byte that is no ASCII; the entry keeps whole seconds of it
    wxString uid;       // UID text, or "N/A" for the all-zero UID
    wxString fixtureId; // decimal
    wxString message;
    wxString showName;
    wxString userName;
};

using SorvelPollPacket = std::array<uint8_t, SORVEL_POLL_SIZE>;

// "Sorvel", version 1, opcode 0x0030, six reserved zero bytes.
SorvelPollPacket SorvelPoll();

// The entry record carried by a received datagram, if it is one: it must hold the whole opcode
// field, and that must be 0x0031; magic, version and length are not looked at. The record is the
// datagram's first 393 bytes, zero where the datagram is shorter, so nothing but received bytes
// and zeros ever reaches an entry or the acknowledgement.
std::optional<SorvelEntryPacket> SorvelEntryFromDatagram(const uint8_t* data, size_t size);

// The acknowledgement of a record: the record with the top bit of its opcode set.
SorvelEntryPacket SorvelAcknowledgement(const SorvelEntryPacket& record);

// The record's texts. A message, show or user text that is not valid UTF-8 becomes "".
kvSorvelRecord DecodeSorvelEntry(const SorvelEntryPacket& record);
