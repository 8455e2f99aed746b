// An object that observers (as a rule windows) register with; it tells them about its changes
// with command events, at once or queued, and announces its own destruction. It owns nothing
// it points to: registered handlers stay owned by whoever made them.
#pragma once

#include "Object.h"

#include <wx/event.h>

// Registered handlers in registration order; never deletes them.
WX_DECLARE_LIST(wxEvtHandler, qbEventHandlerList);

// Sent synchronously while a qbObjectWithReference is destroyed: client data null, integer -1,
// text "". The event object is usable only as an identity (and for RemoveReference).
wxDECLARE_EVENT(qbEVT_OBJECT_DELETED, wxCommandEvent);

class qbObjectWithReference : public qbObject
{
public:
    qbObjectWithReference() = default;
    ~qbObjectWithReference() override;

    qbObjectWithReference(const qbObjectWithReference&) = delete;
    qbObjectWithReference& operator=(const qbObjectWithReference&) = delete;

    // Registers the handler once; a second registration of the same handler changes nothing.
    void AddReference(wxEvtHandler* handler);
    // False when the handler was not registered (or is null).
    bool RemoveReference(wxEvtHandler* handler);
    void RemoveAllReferences();

    // Sends the event synchronously to every handler registered when the call starts.
    virtual void Notify(wxEventType type, void* clientData, int value, const wxString& text);
    // Queues the event at every registered handler and returns at once.
    virtual void PostNotify(wxEventType type, void* clientData, int value, const wxString& text);
    virtual void Update();

    const qbEventHandlerList& GetHandlers() const { return m_Handlers; }

protected:
    qbEventHandlerList m_Handlers;

private:
    wxCommandEvent MakeEvent(wxEventType type, void* clientData, int value, const wxString& text);

    wxDECLARE_DYNAMIC_CLASS(qbObjectWithReference);
};
