#include "ObjectWithReference.h"

#include <wx/listimpl.cpp>

#include <vector>

WX_DEFINE_LIST(qbEventHandlerList);

wxDEFINE_EVENT(qbEVT_OBJECT_DELETED, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(qbObjectWithReference, qbObject);

qbObjectWithReference::~qbObjectWithReference()
{
    // Derived parts are gone by now, so this is always this class's own Notify: an override
    // cannot swallow the destruction notice.
    Notify(qbEVT_OBJECT_DELETED, nullptr, -1, wxString());
}

void qbObjectWithReference::AddReference(wxEvtHandler* handler)
{
    wxCHECK_RET(handler, "qbObjectWithReference::AddReference: null handler");
    if (!m_Handlers.Find(handler))
        m_Handlers.Append(handler);
}

bool qbObjectWithReference::RemoveReference(wxEvtHandler* handler)
{
    if (!handler)
        return false;
    auto node = m_Handlers.Find(handler);
    if (!node)
        return false;
    m_Handlers.Erase(node);
    return true;
}

void qbObjectWithReference::RemoveAllReferences()
{
    m_Handlers.Clear();
}

wxCommandEvent qbObjectWithReference::MakeEvent(wxEventType type, void* clientData, int value,
                                                const wxString& text)
{
    wxCommandEvent event(type, wxID_ANY);
    event.SetEventObject(this);
    event.SetClientData(clientData);
    event.SetInt(value);
    event.SetString(text);
    event.SetExtraLong(0);
    return event;
}

void qbObjectWithReference::Notify(wxEventType type, void* clientData, int value, const wxString& text)
{
    wxCommandEvent event = MakeEvent(type, clientData, value, text);
    // Walk a copy: handlers may register or unregister handlers, themselves included, meanwhile.
    const std::vector<wxEvtHandler*> handlers(m_Handlers.begin(), m_Handlers.end());
    for (wxEvtHandler* handler : handlers)
    {
        // Each handler gets the event as it was built, untouched by the previous one's
        // processing (skip state, processed marks).
        wxCommandEvent copy(event);
        handler->ProcessEvent(copy);
    }
}

void qbObjectWithReference::PostNotify(wxEventType type, void* clientData, int value,
                                       const wxString& text)
{
    wxCommandEvent event = MakeEvent(type, clientData, value, text);
    for (wxEvtHandler* handler : m_Handlers)
        handler->AddPendingEvent(event);
}

void qbObjectWithReference::Update()
{
}
