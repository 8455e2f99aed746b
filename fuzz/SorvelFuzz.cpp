// Fuzz target for the receive path of the Sorvel socket: the decision whether a datagram is an
// entry record, the zero-filled record, its acknowledgement, its decoded texts and its entry.
#include "Entry.h"
#include "SorvelEntry.h"
#include "SorvelPacket.h"

#include <wx/init.h>

#include <cstdlib>
#include <cstring>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A decoded text came from its field alone and survives a round trip through UTF-8.
void CheckText(const wxString& text, size_t fieldSize)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    Check(utf8.length() <= fieldSize);
    Check(wxString::FromUTF8(utf8.data(), utf8.length()) == text);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer initializer;

    const auto record = SorvelEntryFromDatagram(data, size);
    Check(record.has_value() == (size >= SORVEL_HEADER_SIZE && data[8] == 0x00 && data[9] == 0x31));
    if (!record)
        return 0;

    const auto* bytes = reinterpret_cast<const uint8_t*>(&*record);
    for (size_t i = 0; i < SORVEL_ENTRY_SIZE; ++i)
        Check(bytes[i] == (i < size ? data[i] : 0));

    const SorvelEntryPacket ack = SorvelAcknowledgement(*record);
    const auto* ackBytes = reinterpret_cast<const uint8_t*>(&ack);
    Check(ackBytes[8] == 0x80 && std::memcmp(ackBytes + 9, bytes + 9, SORVEL_ENTRY_SIZE - 9) == 0);

    const kvSorvelRecord texts = DecodeSorvelEntry(*record);
    Check(texts.uid == "N/A" || texts.uid.length() == 13);
    Check(texts.fixtureId.length() >= 1 && texts.fixtureId.length() <= 5);
    CheckText(texts.timestamp, sizeof record->timestamp);
    CheckText(texts.message, sizeof record->message);
    CheckText(texts.showName, sizeof record->showName);
    CheckText(texts.userName, sizeof record->userName);

    const std::unique_ptr<kvEntry> entry = NewSorvelEntry(*record);
    Check(entry->m_UID.GetValue() == texts.uid && entry->m_Message.GetValue() == texts.message);
    const wxString timestamp = entry->m_Timestamp.GetValue();
    Check(timestamp == "0" || timestamp.EndsWith("000"));
    std::string row;
    entry->AppendCSVRow(row);
    Check(!row.empty() && row.back() == '\n');
    return 0;
}
