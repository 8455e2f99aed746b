// The entry records taken from peers whose acknowledgement waits for their entry's row in the
// log. A peer forgets a record once it is acknowledged, so a record is acknowledged only after
// the append or rewrite that wrote its row returned; until then the peer keeps sending it, and
// a record that arrives again while its first arrival still waits is not kept twice.
// Owned by whoever owns the notes log and the socket (the main window), which must outlive it.
#pragma once

#include "SorvelReceiver.h"

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <wx/event.h>

class kvNotesLog;
class kvSorvelSocket;
class qbObjectWithProperties;

class kvReceivedRecords : public wxEvtHandler, public kvSorvelReceiver
{
public:
    kvReceivedRecords(kvNotesLog& log, kvSorvelSocket& socket);
    // Forgets the waiting records unacknowledged.
    ~kvReceivedRecords() override;
    kvReceivedRecords(const kvReceivedRecords&) = delete;
    kvReceivedRecords& operator=(const kvReceivedRecords&) = delete;

    // Keeps a new entry for the record (appended to the pool and the pending list), unless the
    // same record from the same sender still waits for its acknowledgement.
    void AddReceivedEntry(const SorvelEntryPacket& record, uint32_t sender) override;

    // After each append: acknowledges every waiting record whose entry is no longer pending,
    // because its row was written, or because the entry is gone (the user removed it: were the
    // record sent again, what the user removed would come back). Returns how many were sent.
    size_t AcknowledgeWritten();
    // The pool was cleared, with every entry deleted and unregistered beforehand: what was no
    // longer pending is acknowledged, what still was is forgotten unacknowledged.
    void PoolCleared();
    // Forgets every waiting record unacknowledged; the peers send them again to whoever runs.
    void Forget();

    size_t WaitingCount() const { return m_waiting.size(); }

private:
    struct Waiting
    {
        std::string key;               // the record's bytes followed by the sender's four
        qbObjectWithProperties* entry; // null once the entry is gone, or written
    };
    using WaitingList = std::list<Waiting>;

    void OnEntryDeleted(wxCommandEvent& event);
    void Settle(const qbObjectWithProperties* entry);
    void Unregister(Waiting& waiting);
    // False when the acknowledgement could not be sent: a slow link whose send buffer a burst's
    // acknowledgements filled. Such a record keeps waiting, its entry written, so that the peer's
    // next copy of it is not kept twice, and the next tick sends the acknowledgement again.
    bool Acknowledge(const Waiting& waiting);
    WaitingList::iterator Drop(WaitingList::iterator waiting);

    kvNotesLog& m_log;
    kvSorvelSocket& m_socket;
    // In arrival order, so acknowledgements go out in the order the records came.
    WaitingList m_waiting;
    // The keys are views of the list's own keys, which stay put.
    std::unordered_map<std::string_view, WaitingList::iterator> m_byKey;
    std::unordered_map<const qbObjectWithProperties*, WaitingList::iterator> m_byEntry;
};
