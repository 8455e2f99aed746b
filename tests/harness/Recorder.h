// A recorder of notifications: an event handler that keeps every event it is given, so tests
// can check what an object, pool or view sent, in which order and with which arguments.
#pragma once

#include <wx/event.h>

#include <functional>
#include <vector>

namespace qbtest
{

struct RecordedEvent
{
    wxEventType type = wxEVT_NULL;
    wxObject* sender = nullptr;
    void* clientData = nullptr;
    int value = 0;
    wxString text;
    int id = 0;
};

class Recorder : public wxEvtHandler
{
public:
    // Records command events of every type; other events are passed on unrecorded.
    bool ProcessEvent(wxEvent& event) override;

    const std::vector<RecordedEvent>& Events() const { return m_Events; }
    size_t Count() const { return m_Events.size(); }
    size_t Count(wxEventType type) const;
    const RecordedEvent& Last() const { return m_Events.back(); }
    const RecordedEvent& operator[](size_t i) const { return m_Events.at(i); }
    // The integers of the recorded events of one type, in order (pool codes, property ids).
    std::vector<int> Values(wxEventType type) const;
    void Clear() { m_Events.clear(); }

    // Called for each recorded event after it is stored; lets a test act while handling.
    std::function<void(const RecordedEvent&)> onEvent;

private:
    std::vector<RecordedEvent> m_Events;
};

} // namespace qbtest
