#include "SorvelPacket.h"

#include "Entry.h"

#include <algorithm>
#include <cstring>

namespace
{
// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above U+10FFFF. The
// toolkit's own decoder lets surrogates and values past U+10FFFF through, and such a text could
// not be written back to the log as UTF-8.
bool IsStrictUTF8(const uint8_t* text, size_t size)
{
    size_t i = 0;
    while (i < size)
    {
        const uint8_t lead = text[i];
        size_t length = 0;
        uint8_t low = 0x80, high = 0xBF; // allowed range of the second byte
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        else
            return false;
        if (length > size - i)
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const uint8_t byte = text[i + k];
            if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}

// A text field: up to its first NUL byte, or the whole field when it has none.
template <size_t N> wxString ReadText(const char (&field)[N])
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(field);
    const size_t length = std::find(bytes, bytes + N, 0) - bytes;
    if (!IsStrictUTF8(bytes, length))
        return wxString();
    return wxString::FromUTF8(field, length);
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
    texts.timestamp = ReadText(record.timestamp);
    // On the wire the least significant byte comes first; the text starts with the most.
    const uint8_t uid[6] = {record.uid[5], record.uid[4], record.uid[3], record.uid[2], record.uid[1], record.uid[0]};
    texts.uid = kvEntry::UIDText(uid);
    texts.fixtureId = wxString::Format("%d", record.fixtureId[0] | record.fixtureId[1] << 8);
    texts.message = ReadText(record.message);
    texts.showName = ReadText(record.showName);
    texts.userName = ReadText(record.userName);
    return texts;
}
