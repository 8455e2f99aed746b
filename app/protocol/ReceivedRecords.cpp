/*
 * Tracks each peer record, keyed on its bytes and sender, through three lists. A record is waiting
 * while its entry is pending in the notes log, retrying after a failed acknowledgement, and
 * remembered once it is acknowledged or given up. AcknowledgeWritten, run once per tick, answers
 * written records and due retries, then Bound trims the lists. Both maps hold iterators into the
 * lists, and every move is a splice, so those iterators stay valid.
 */
#include "ReceivedRecords.h"

#include "Entry.h"
#include "NotesLog.h"
#include "SorvelEntry.h"
#include "SorvelSocket.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <unordered_set>

namespace
{
// The key is 397 bytes: the 393 record bytes, then the four sender bytes, so Acknowledge can split
// them back.
std::string Key(const SorvelEntryPacket& record, uint32_t sender)
{
    std::string key;
    // Exactly: remembered keys would otherwise keep the room of a doubled string.
    key.reserve(sizeof record + sizeof sender);
    key.append(reinterpret_cast<const char*>(&record), sizeof record);
    key.append(reinterpret_cast<const char*>(&sender), sizeof sender);
    return key;
}

// Built once per pass, so each waiting record costs a hash lookup instead of a scan of the log's
// list.
std::unordered_set<const qbObjectWithProperties*> PendingSet(const kvNotesLog& log)
{
    std::unordered_set<const qbObjectWithProperties*> pending;
    pending.reserve(log.GetPendingEntries().GetCount());
    for (const qbObjectWithProperties* entry : log.GetPendingEntries())
        pending.insert(entry);
    return pending;
}
} // namespace

kvReceivedRecords::kvReceivedRecords(kvNotesLog& log, kvSorvelSocket& socket, size_t rememberedCount)
    : m_log(log), m_socket(socket), m_rememberedCount(rememberedCount)
{
    Bind(qbEVT_OBJECT_DELETED, &kvReceivedRecords::OnEntryDeleted, this);
}

kvReceivedRecords::~kvReceivedRecords()
{
    Forget();
}

void kvReceivedRecords::AddReceivedEntry(const SorvelEntryPacket& record, uint32_t sender)
{
    std::string key = Key(record, sender);
    const auto known = m_byKey.find(key);
    if (known != m_byKey.end())
    {
        ArrivedAgain(known->second);
        return;
    }
    std::unique_ptr<kvEntry> entry = NewSorvelEntry(record);
    // An entry freed without a notice (a clear unregisters first) may have had this address.
    Settle(entry.get());
    // Registered before the pool hears of the entry, so that its views stay its last handlers.
    entry->AddReference(this);
    // When the log refuses the entry, the reference is taken back and the unique_ptr deletes it;
    // no key is stored, so the next copy of the record is tried afresh.
    if (!m_log.KeepEntry(entry.get()))
    {
        entry->RemoveReference(this);
        return;
    }
    const auto waiting = m_waiting.insert(m_waiting.end(), Known{std::move(key)});
    waiting->entry = entry.get();
    // The view comes from the node's key, because the local key was moved from.
    m_byKey.emplace(waiting->key, waiting);
    m_byEntry.emplace(entry.release(), waiting);
}

void kvReceivedRecords::ArrivedAgain(KnownList::iterator known)
{
    switch (known->state)
    {
    case Known::State::Waiting: // acknowledged once its row is written
        return;
    case Known::State::Retrying:
        // Acknowledged at once, not at its due tick.
        Answered(known);
        return;
    case Known::State::Remembered:
        // Its peer still sends it: remembered as long as the newest. A failed send is not tried
        // again; the peer's next copy is.
        MoveToEnd(known, Known::State::Remembered);
        Acknowledge(*known);
        return;
    }
}

size_t kvReceivedRecords::AcknowledgeWritten()
{
    ++m_tick;
    size_t acknowledged = 0;
    // next is saved because Answered splices the node away; a node re-queued at this list's end
    // has due of at least m_tick + 1, so it is skipped this pass.
    for (auto known = m_retrying.begin(); known != m_retrying.end();)
    {
        const auto next = std::next(known);
        if (known->due <= m_tick)
            acknowledged += Answered(known);
        known = next;
    }
    if (!m_waiting.empty())
    {
        const std::unordered_set<const qbObjectWithProperties*> pending = PendingSet(m_log);
        for (auto known = m_waiting.begin(); known != m_waiting.end();)
        {
            const auto next = std::next(known);
            // A null entry was deleted, so no row will come for it; the record is acknowledged
            // now.
            if (!known->entry || !pending.count(known->entry))
            {
                Unregister(*known);
                acknowledged += Answered(known);
            }
            known = next;
        }
    }
    Bound();
    return acknowledged;
}

void kvReceivedRecords::PoolCleared()
{
    const std::unordered_set<const qbObjectWithProperties*> pending = PendingSet(m_log);
    for (auto known = m_waiting.begin(); known != m_waiting.end();)
    {
        const auto next = std::next(known);
        // An entry that was still pending was never written, so its record is dropped, key and
        // all, and its next copy is kept anew.
        const bool written = !pending.count(known->entry);
        // Deleted already: nothing to unregister from.
        known->entry = nullptr;
        if (written)
            Answered(known);
        else
            Drop(known);
        known = next;
    }
    m_byEntry.clear();
    Bound();
}

void kvReceivedRecords::Forget()
{
    // Only waiting records still hold registered entries.
    for (Known& known : m_waiting)
        Unregister(known);
    m_byKey.clear();
    m_waiting.clear();
    m_retrying.clear();
    m_remembered.clear();
}

void kvReceivedRecords::OnEntryDeleted(wxCommandEvent& event)
{
    Settle(event.GetEventObject());
}

void kvReceivedRecords::Settle(const wxObject* entry)
{
    const auto found = m_byEntry.find(entry);
    if (found == m_byEntry.end())
        return;
    // With a null entry, the record is acknowledged on the next AcknowledgeWritten.
    found->second->entry = nullptr;
    m_byEntry.erase(found);
}

void kvReceivedRecords::Unregister(Known& known)
{
    if (qbObjectWithProperties* entry = known.entry)
    {
        entry->RemoveReference(this);
        m_byEntry.erase(entry);
        known.entry = nullptr;
    }
}

kvSorvelSocket::AckResult kvReceivedRecords::Acknowledge(const Known& known)
{
    SorvelEntryPacket record;
    uint32_t sender = 0;
    std::memcpy(&record, known.key.data(), sizeof record);
    std::memcpy(&sender, known.key.data() + sizeof record, sizeof sender);
    return m_socket.Acknowledge(record, sender);
}

bool kvReceivedRecords::Answered(KnownList::iterator known)
{
    const kvSorvelSocket::AckResult result = Acknowledge(*known);
    // Example: failures 1 to 5 set due to m_tick plus 1, 2, 4, 8 and 16; the sixth failure exceeds
    // MaxRetries, so the record is remembered and false is returned.
    if (result == kvSorvelSocket::AckResult::Failed && ++known->failures <= MaxRetries)
    {
        known->due = m_tick + (uint64_t{1} << (known->failures - 1));
        MoveToEnd(known, Known::State::Retrying);
        return false;
    }
    MoveToEnd(known, Known::State::Remembered);
    return result == kvSorvelSocket::AckResult::Sent;
}

void kvReceivedRecords::Bound()
{
    // Retries beyond the count are given up into m_remembered, which the second loop then trims
    // from its oldest end.
    while (m_retrying.size() > m_rememberedCount)
        MoveToEnd(m_retrying.begin(), Known::State::Remembered);
    while (m_remembered.size() > m_rememberedCount)
        Drop(m_remembered.begin());
}

kvReceivedRecords::KnownList& kvReceivedRecords::ListOf(Known::State state)
{
    switch (state)
    {
    case Known::State::Waiting:
        return m_waiting;
    case Known::State::Retrying:
        return m_retrying;
    case Known::State::Remembered:
        break;
    }
    return m_remembered;
}

void kvReceivedRecords::MoveToEnd(KnownList::iterator known, Known::State state)
{
    KnownList& to = ListOf(state);
    // Splicing relinks the node, so map iterators and key views stay valid.
    to.splice(to.end(), ListOf(known->state), known);
    known->state = state;
}

void kvReceivedRecords::Drop(KnownList::iterator known)
{
    // The key view goes before the string it points into.
    m_byKey.erase(known->key);
    ListOf(known->state).erase(known);
}
