/*
 * Each command event is stored with its type, sender, client data, integer, string and id, and is
 * then answered as handled, so it goes no further. Count and Values filter that list by type.
 */
#include "Recorder.h"

namespace qbtest
{

bool Recorder::ProcessEvent(wxEvent& event)
{
    // Only command events carry the fields kept here. Any other event goes to the base handler
    // unrecorded, and its answer is returned.
    auto* command = dynamic_cast<wxCommandEvent*>(&event);
    if (!command)
        return wxEvtHandler::ProcessEvent(event);

    RecordedEvent record;
    record.type = command->GetEventType();
    record.sender = command->GetEventObject();
    record.clientData = command->GetClientData();
    record.value = command->GetInt();
    record.text = command->GetString();
    record.id = command->GetId();
    m_Events.push_back(record);
    if (onEvent)
        onEvent(m_Events.back());
    return true;
}

size_t Recorder::Count(wxEventType type) const
{
    size_t n = 0;
    for (const auto& e : m_Events)
        n += e.type == type;
    return n;
}

std::vector<int> Recorder::Values(wxEventType type) const
{
    std::vector<int> values;
    for (const auto& e : m_Events)
        if (e.type == type)
            values.push_back(e.value);
    return values;
}

} // namespace qbtest
