/*
 * Decodes the record's texts with DecodeSorvelEntry and copies each one into a field of a new
 * entry, which it hands to the caller.
 */
#include "SorvelEntry.h"

#include "Entry.h"

std::unique_ptr<kvEntry> NewSorvelEntry(const SorvelEntryPacket& record)
{
    const kvSorvelRecord texts = DecodeSorvelEntry(record);
    auto entry = std::make_unique<kvEntry>();
    entry->SetTimestamp(texts.timestamp);
    entry->m_User.SetValue(texts.userName);
    entry->m_Message.SetValue(texts.message);
    entry->m_Show.SetValue(texts.showName);
    entry->m_FixtureID.SetValue(texts.fixtureId);
    entry->m_UID.SetValue(texts.uid);
    return entry;
}
