#include "SorvelPacket.h"

#include "Csv.h"
#include "Entry.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// A text field: up to its first NUL byte, or the whole field when it has none. The log's decoder
// mends bad bytes; a received text must be strict UTF-8 as it stands, or it is dropped.
template <size_t N> wxString ReadText(const char (&field)[N])
{
    const size_t length = std::find(field, field + N, '\0') - field;
    const wxString text = kvCsv::DecodeUtf8(field, length);
    std::string encoded;
    kvCsv::AppendUtf8(encoded, text);
    return encoded.compare(0, std::string::npos, field, length) == 0 ? text : wxString();
}

// The millisecond text, read as strtol reads the field's bytes: a byte that is no ASCII ends the
// digits as any other character does, and the text ends there too.
template <size_t N> wxString ReadAsciiText(const char (&field)[N])
{
    const auto ends = [](char c) { return c == '\0' || static_cast<unsigned char>(c) >= 0x80; };
    return wxString::FromAscii(field, std::find_if(field, field + N, ends) - field);
}
} // namespace

SorvelPollPacket SorvelPoll()
{
    SorvelPollPacket poll{};
    std::memcpy(poll.data(), "Sorvel", 6);
    poll[7] = 1;
    poll[8] = SORVEL_OPCODE_POLL >> 8;
    poll[9] = SORVEL_OPCODE_POLL & 0xFF;
    return poll;
}

std::optional<SorvelEntryPacket> SorvelEntryFromDatagram(const uint8_t* data, size_t size)
{
    if (!data || size < SORVEL_HEADER_SIZE || data[8] != (SORVEL_OPCODE_ENTRY >> 8) ||
        data[9] != (SORVEL_OPCODE_ENTRY & 0xFF))
        return std::nullopt;
    SorvelEntryPacket record{};
    std::memcpy(&record, data, std::min(size, sizeof record));
    return record;
}

SorvelEntryPacket SorvelAcknowledgement(const SorvelEntryPacket& record)
{
    SorvelEntryPacket ack = record;
    ack.opcode[0] |= SORVEL_ACK_FLAG >> 8;
    return ack;
}

kvSorvelRecord DecodeSorvelEntry(const SorvelEntryPacket& record)
{
    kvSorvelRecord texts;
    texts.timestamp = ReadAsciiText(record.timestamp);
    // On the wire the least significant byte comes first; the text starts with the most.
    const uint8_t uid[6] = {record.uid[5], record.uid[4], record.uid[3], record.uid[2], record.uid[1], record.uid[0]};
    texts.uid = kvEntry::UIDText(uid);
    texts.fixtureId = wxString::Format("%d", record.fixtureId[0] | record.fixtureId[1] << 8);
    texts.message = ReadText(record.message);
    texts.showName = ReadText(record.showName);
    texts.userName = ReadText(record.userName);
    return texts;
}
