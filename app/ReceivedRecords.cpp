/*
 * Holds records received from peers until the notes log has written their entries' rows, then
 * acknowledges them through the socket. Each waiting record lives in an arrival-ordered list,
 * indexed by its key to refuse a repeat and by its entry's address to find it when the entry is
 * deleted. Deletion events, bound at construction, and Unregister clear the entry link.
 * AcknowledgeWritten then checks the remaining records against the log's pending set, while
 * PoolCleared and Forget empty the list.
 */
#include "ReceivedRecords.h"

#include "Entry.h"
#include "NotesLog.h"
#include "SorvelEntry.h"
#include "SorvelSocket.h"

#include <cstring>
#include <memory>
#include <unordered_set>

namespace
{
// The key is the packet's raw bytes followed by the sender's four, so one record from two senders
// gives two keys; Acknowledge splits the key back at sizeof record.
std::string Key(const SorvelEntryPacket& record, uint32_t sender)
{
    std::string key(reinterpret_cast<const char*>(&record), sizeof record);
    key.append(reinterpret_cast<const char*>(&sender), sizeof sender);
    return key;
}

std::unordered_set<const qbObjectWithProperties*> PendingSet(const kvNotesLog& log)
{
    std::unordered_set<const qbObjectWithProperties*> pending;
    pending.reserve(log.GetPendingEntries().GetCount());
    for (const qbObjectWithProperties* entry : log.GetPendingEntries())
        pending.insert(entry);
    return pending;
}
} // namespace

kvReceivedRecords::kvReceivedRecords(kvNotesLog& log, kvSorvelSocket& socket) : m_log(log), m_socket(socket)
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
    // A repeat of a record that is still waiting makes no second entry and is not acknowledged
    // here.
    if (m_byKey.count(key))
        return;
    std::unique_ptr<kvEntry> entry = NewSorvelEntry(record);
    // An entry freed without a notice (a clear unregisters first) may have had this address.
    Settle(entry.get());
    // Registered before the pool hears of the entry, so that its views stay its last handlers.
    entry->AddReference(this);
    // When the log refuses the entry, the reference is dropped and the unique_ptr frees the entry,
    // so nothing waits.
    if (!m_log.KeepEntry(entry.get()))
    {
        entry->RemoveReference(this);
        return;
    }
    const auto waiting = m_waiting.insert(m_waiting.end(), Waiting{std::move(key), entry.get()});
    m_byKey.emplace(waiting->key, waiting);
    // Released last, once the log keeps the entry; m_byKey's view points at the list node's key,
    // which a std::list never moves.
    m_byEntry.emplace(entry.release(), waiting);
}

size_t kvReceivedRecords::AcknowledgeWritten()
{
    if (m_waiting.empty())
        return 0;
    const std::unordered_set<const qbObjectWithProperties*> pending = PendingSet(m_log);
    size_t acknowledged = 0;
    for (auto waiting = m_waiting.begin(); waiting != m_waiting.end();)
    {
        if (waiting->entry && pending.count(waiting->entry))
        {
            ++waiting;
            continue;
        }
        // Unregistered first, so a record whose send fails keeps waiting with a null entry and is
        // retried on the next call without asking the log. Example: A pending, B sent, C failing
        // returns 1, leaving A and C.
        Unregister(*waiting);
        if (Acknowledge(*waiting))
        {
            waiting = Drop(waiting);
            ++acknowledged;
        }
        else
            ++waiting;
    }
    return acknowledged;
}

void kvReceivedRecords::PoolCleared()
{
    const std::unordered_set<const qbObjectWithProperties*> pending = PendingSet(m_log);
    for (auto waiting = m_waiting.begin(); waiting != m_waiting.end();)
    {
        const bool written = !pending.count(waiting->entry);
        // Deleted already: nothing to unregister from.
        waiting->entry = nullptr;
        // Written and acknowledged, or still pending: dropped. Written but unsent: kept with a
        // null entry, for AcknowledgeWritten to retry.
        if (written && !Acknowledge(*waiting))
            ++waiting;
        else
            waiting = Drop(waiting);
    }
    m_byEntry.clear();
}

void kvReceivedRecords::Forget()
{
    for (auto waiting = m_waiting.begin(); waiting != m_waiting.end();)
    {
        Unregister(*waiting);
        waiting = Drop(waiting);
    }
}

void kvReceivedRecords::OnEntryDeleted(wxCommandEvent& event)
{
    // The sender is half destroyed: only its address is used.
    Settle(static_cast<const qbObjectWithProperties*>(event.GetEventObject()));
}

void kvReceivedRecords::Settle(const qbObjectWithProperties* entry)
{
    const auto found = m_byEntry.find(entry);
    if (found == m_byEntry.end())
        return;
    found->second->entry = nullptr;
    m_byEntry.erase(found);
}

void kvReceivedRecords::Unregister(Waiting& waiting)
{
    if (qbObjectWithProperties* entry = waiting.entry)
    {
        entry->RemoveReference(this);
        m_byEntry.erase(entry);
        waiting.entry = nullptr;
    }
}

bool kvReceivedRecords::Acknowledge(const Waiting& waiting)
{
    SorvelEntryPacket record;
    uint32_t sender = 0;
    std::memcpy(&record, waiting.key.data(), sizeof record);
    std::memcpy(&sender, waiting.key.data() + sizeof record, sizeof sender);
    // A sender that is no single host is never answered: that is done with, too.
    return m_socket.Acknowledge(record, sender) != kvSorvelSocket::AckResult::Failed;
}

kvReceivedRecords::WaitingList::iterator kvReceivedRecords::Drop(WaitingList::iterator waiting)
{
    // The key view is erased before the list node whose string it points into.
    m_byKey.erase(waiting->key);
    return m_waiting.erase(waiting);
}
