/*
 * Builds the manual-entry wizard, whose pages are made on demand: the UID page, then the message
 * page, each editing a field of the entry directly.
 */
#include "EntryWizard.h"

#include "CommonLook.h"
#include "Entry.h"
#include "EntryWizardPageTextCtrl.h"

#include <wx/bitmap.h>
#include <wx/intl.h>

kvEntryWizard::kvEntryWizard(wxWindow* parent, kvEntry* entry)
    : qbWizard(parent, _("Match RDM Devices"), wxBitmap(GetWizardLogoXpm())), m_entry(entry)
{
    SetTitle(_("Create new entry"));
    SetPageSize(wxSize(400, -1));
}

qbWizardPage* kvEntryWizard::CreatePage(int id, qbWizardPage* previous)
{
    wxCHECK_MSG(m_entry, nullptr, "kvEntryWizard::CreatePage: no entry to fill in");
    // Asked with ID_FIRST_PAGE, it makes the scanner-aware UID page; with ID_PAGE_UID, the message
    // page; with any other id, nullptr.
    switch (id)
    {
    case ID_FIRST_PAGE:
        return new kvWizardPageTextCtrl(this, ID_PAGE_UID, previous, "RDM Device UID",
                                        m_entry->m_UID.GetValue(), &m_entry->m_UID,
                                        "Fill in the RDM UID or use a QR code scanner");
    case ID_PAGE_UID:
        return new qbWizardPageTextCtrl(this, ID_PAGE_MESSAGE, previous, "Message",
                                        m_entry->m_Message.GetValue(), &m_entry->m_Message,
                                        "Fill in the message for this entry");
    default:
        return nullptr;
    }
}
