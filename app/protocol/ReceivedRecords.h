// The entry records taken from peers, from their arrival until the peer can no longer be sending
// them. A peer sends a record in answer to every poll until it gets the record's acknowledgement,
// so a record is acknowledged only after the append or rewrite that wrote its row returned, and
// every copy that arrives after that is acknowledged again and not kept again: the first
// acknowledgement may have been lost on the way. Owned by whoever owns the notes log and the
// socket (the main window), which must outlive it.
#pragma once

#include "SorvelReceiver.h"
#include "SorvelSocket.h"

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <wx/event.h>

class kvNotesLog;
class qbObjectWithProperties;

class kvReceivedRecords : public wxEvtHandler, public kvSorvelReceiver
{
public:
    // How many written records are remembered at most, each for as long as fewer than that many
    // other records arrived after its last copy. A peer whose acknowledgement was lost sends the
    // record again in answer to the next poll it hears, about a second later; at a crew's pace
    // this remembers days of notes, and a flood of 5,000 records a second still 13 seconds of
    // them, at about 0.5 KB each.
    static constexpr size_t DefaultRememberedCount = 65536;

    kvReceivedRecords(kvNotesLog& log, kvSorvelSocket& socket,
                      size_t rememberedCount = DefaultRememberedCount);
    // Forgets every record, the waiting ones unacknowledged.
    ~kvReceivedRecords() override;
    kvReceivedRecords(const kvReceivedRecords&) = delete;
    kvReceivedRecords& operator=(const kvReceivedRecords&) = delete;

    // Keeps a new entry for a record first seen (appended to the pool and the pending list). A
    // record that still waits for its row is not kept again; one already written is not kept
    // again either, and acknowledged again at once.
    void AddReceivedEntry(const SorvelEntryPacket& record, uint32_t sender) override;

    // After each append (once a tick): acknowledges every waiting record whose entry is no
    // longer pending, because its row was written, or because the entry is gone (the user
    // removed it: were the record kept again, what the user removed would come back), and tries
    // again the acknowledgements that could not be sent before. Returns how many were sent.
    size_t AcknowledgeWritten();
    // The pool was cleared, with every entry deleted and unregistered beforehand: what was no
    // longer pending is acknowledged, what still was is forgotten unacknowledged.
    void PoolCleared();
    // Forgets every record, the waiting ones unacknowledged: their peers send them again to
    // whoever runs.
    void Forget();

    // The records not acknowledged yet: waiting for their rows, or for another attempt.
    size_t WaitingCount() const { return m_waiting.size() + m_retrying.size(); }

private:
    // An acknowledgement that could not be sent (a send buffer a burst filled, no route to the
    // sender) is tried again after 1, 2, 4, 8 and 16 ticks, then given up: the peer's own next
    // copy of the record is acknowledged as it arrives anyway.
    static constexpr int MaxRetries = 5;

    struct Known
    {
        enum class State
        {
            Waiting,   // for its row; entry is its entry until that is written or gone
            Retrying,  // written; its acknowledgement is tried again at tick due
            Remembered // written, and acknowledged or given up on
        };
        std::string key; // the record's bytes followed by the sender's four
        State state = State::Waiting;
        qbObjectWithProperties* entry = nullptr;
        int failures = 0;
        uint64_t due = 0;
    };
    using KnownList = std::list<Known>;

    void OnEntryDeleted(wxCommandEvent& event);
    // The entry is gone: its record waits for nothing but the next tick.
    void Settle(const wxObject* entry);
    void Unregister(Known& known);
    // Another copy of a record this copy has taken.
    void ArrivedAgain(KnownList::iterator known);
    kvSorvelSocket::AckResult Acknowledge(const Known& known);
    // Acknowledges a written record, then remembers it, or schedules another attempt when the
    // acknowledgement could not be sent. True when it was sent.
    bool Answered(KnownList::iterator known);
    // Forgets the records remembered longest beyond the count, and gives up the oldest retries
    // beyond it.
    void Bound();
    KnownList& ListOf(Known::State state);
    void MoveToEnd(KnownList::iterator known, Known::State state);
    void Drop(KnownList::iterator known);

    kvNotesLog& m_log;
    kvSorvelSocket& m_socket;
    const size_t m_rememberedCount;
    // Each in the order the records went in, so acknowledgements go out in the order the
    // records came, and the record whose last copy is oldest is forgotten first.
    KnownList m_waiting, m_retrying, m_remembered;
    // The keys are views of the lists' own keys, which stay put, also when moved between lists.
    std::unordered_map<std::string_view, KnownList::iterator> m_byKey;
    // Keyed on the toolkit's base, so that an entry announcing its destruction, no longer an
    // entry by then, is found without a cast.
    std::unordered_map<const wxObject*, KnownList::iterator> m_byEntry;
    uint64_t m_tick = 0;
};
