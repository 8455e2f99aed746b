#include "EntryWizardPageTextCtrl.h"

#include "Entry.h"

namespace
{
const wxString SCANNER_PREFIX = UID_SCAN_PREFIX;
constexpr size_t UID_LENGTH = UID_TEXT_LENGTH;
} // namespace

void kvWizardPageTextCtrl::OnTextChanged(wxCommandEvent& event)
{
    if (event.GetId() != ID_TEXT)
        return;

    const wxString text = m_TextCtrl->GetValue();
    const size_t prefix = text.find(SCANNER_PREFIX);
    if (prefix != wxString::npos)
    {
        const wxString rest = text.substr(prefix + SCANNER_PREFIX.length());
        // Shorter: the scanner is still typing, so the raw text is stored as it stands.
        if (rest.length() >= UID_LENGTH)
        {
            // Without an event of its own: the base below stores the cut text once. What the
            // scanner types after it is appended, as ordinary typing would be.
            m_TextCtrl->ChangeValue(rest.Left(UID_LENGTH));
            m_TextCtrl->SetInsertionPointEnd();
        }
    }
    qbWizardPageTextCtrl::OnTextChanged(event);
}
