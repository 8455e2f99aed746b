/*
 * Shows the computer's offered IPv4 interfaces as radio buttons, or a notice when there are none,
 * and stores the chosen one's host-order address and broadcast address. UpdateInterfaces fills
 * parallel arrays from GetNetworkInterfaces. CreateContent builds the panel from them once. On
 * every Show call, RebuildChoices replaces the radio box with a fresh one, or with the notice, and
 * keeps the chosen interface by its button text. StoreSelection maps the chosen text back to an
 * index into those arrays. OnClose stores the choice and then tells the parent.
 */
#include "NICSelectionDialog.h"

#include "NetworkInterfaces.h"

#include <arpa/inet.h>
#include <cstdio>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxDEFINE_EVENT(qbEVT_NIC_SETTINGS_CHANGED, wxCommandEvent);

namespace
{
constexpr size_t kMaxInterfaces = 10;
constexpr int kRadioBoxId = 1;
constexpr int kBorder = 5;

// Loopback (127.x) and multicast or reserved (224 and above) addresses are no interface to send on.
bool IsOffered(wxUint32 hostOrderAddress)
{
    const wxUint32 firstOctet = hostOrderAddress >> 24;
    return firstOctet != 127 && firstOctet < 224;
}
} // namespace

qbNICSelectionDialog::qbNICSelectionDialog() = default;

qbNICSelectionDialog::qbNICSelectionDialog(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxSize(600, 450))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(CreateContent(this), 1, wxEXPAND | wxALL, kBorder);
    SetSizer(sizer);
    // The sizer's hints set the smallest size the content needs. The dialog then opens at 600 by
    // 500 rather than the 600 by 450 given to wxDialog.
    sizer->SetSizeHints(this);
    SetSize(600, 500);
    CentreOnScreen(wxBOTH);
}

bool qbNICSelectionDialog::Show(bool show)
{
    // Runs before the toolkit shows or hides the window. A dialog made with the default
    // constructor has no panel, so nothing is rebuilt.
    RebuildChoices();
    return wxDialog::Show(show);
}

wxPanel* qbNICSelectionDialog::CreateContent(wxWindow* parent)
{
    UpdateInterfaces();
    m_ContentPanel =
        new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    m_ContentSizer = new wxBoxSizer(wxVERTICAL);
    // The notice is created even when buttons are shown, so that RebuildChoices can later swap it
    // in without making a window.
    m_NoAdaptersText = new wxStaticText(m_ContentPanel, wxID_ANY, "No network adapters connected.");
    m_NoAdaptersText->Hide();
    if (!m_Items.empty())
    {
        m_RadioBox = NewRadioBox();
        m_ContentSizer->Add(m_RadioBox, 0, wxEXPAND | wxALL, kBorder);
    }
    else
    {
        m_NoAdaptersText->Show();
        m_ContentSizer->Add(m_NoAdaptersText, 0, wxEXPAND | wxALL, kBorder);
    }
    m_ContentPanel->SetSizer(m_ContentSizer);
    // The selection is stored right away, so the addresses hold a value from construction on.
    StoreSelection();
    return m_ContentPanel;
}

wxRadioBox* qbNICSelectionDialog::NewRadioBox()
{
    // Interface names may hold "&", which the buttons would otherwise take for a mnemonic and hide.
    wxArrayString labels;
    for (const wxString& item : m_Items)
        labels.Add(wxControl::EscapeMnemonics(item));
    return new wxRadioBox(m_ContentPanel, kRadioBoxId, _("Network Interface Options"), wxDefaultPosition,
                          wxDefaultSize, labels, 1, wxRA_SPECIFY_COLS);
}

void qbNICSelectionDialog::UpdateInterfaces()
{
    std::fputs("Update Network Interfaces\n", stdout);
    m_Items.clear();
    m_BroadcastTexts.clear();
    m_Netmasks.clear();
    m_Addresses.clear();
    m_Broadcasts.clear();

    // At most kMaxInterfaces entries are listed; any further qualifying interfaces are not
    // offered.
    wxUint32 addresses[kMaxInterfaces];
    wxUint32 netmasks[kMaxInterfaces];
    m_InterfaceNames = GetNetworkInterfaces(addresses, kMaxInterfaces, netmasks);
    for (size_t i = 0; i < m_InterfaceNames.size(); ++i)
    {
        // The buffers come in network order. In host order, the shifts in IsOffered and
        // IPv4ToString read the first dotted part as the top byte.
        const wxUint32 address = ntohl(addresses[i]);
        if (!IsOffered(address))
            continue;
        const wxUint32 netmask = ntohl(netmasks[i]);
        const wxUint32 broadcast = address | ~netmask;
        const wxString broadcastText = IPv4ToString(broadcast);
        m_BroadcastTexts.Add(broadcastText);
        m_Broadcasts.push_back(broadcast);
        m_Netmasks.push_back(netmask);
        m_Addresses.push_back(address);
        // This text is also the key that StoreSelection and RebuildChoices use to find an
        // interface again, so two identical lines would resolve to the first.
        m_Items.Add(m_InterfaceNames[i] + " (IP: " + IPv4ToString(address) +
                    ", Broadcast Addr.: " + broadcastText + ")");
    }
}

void qbNICSelectionDialog::RebuildChoices()
{
    if (!m_ContentPanel || !m_ContentSizer)
        return;
    UpdateInterfaces();
    // An existing box is replaced in its own sizer slot. The old box is destroyed only after its
    // selected text has been read.
    if (wxRadioBox* old = m_RadioBox)
    {
        if (m_Items.empty())
        {
            m_NoAdaptersText->Show();
            m_ContentSizer->Replace(old, m_NoAdaptersText);
            m_RadioBox = nullptr;
        }
        else
        {
            m_RadioBox = NewRadioBox();
            m_NoAdaptersText->Hide();
            m_ContentSizer->Replace(old, m_RadioBox);
            // Keeps the same interface when it is still listed; otherwise the first button is
            // chosen.
            const int kept = m_RadioBox->FindString(old->GetStringSelection());
            m_RadioBox->SetSelection(kept != wxNOT_FOUND ? kept : 0);
        }
        old->Destroy();
        m_ContentPanel->Layout();
    }
    else if (!m_Items.empty())
    {
        m_RadioBox = NewRadioBox();
        m_NoAdaptersText->Hide();
        // Without a box the sizer holds only the notice. Clear(false) detaches it without deleting
        // it, so the hidden notice stays a child of the panel for later use.
        m_ContentSizer->Clear(false);
        m_ContentSizer->Insert(0, m_RadioBox, 0, wxEXPAND | wxALL, kBorder);
        m_RadioBox->SetSelection(0);
        m_ContentPanel->Layout();
    }
}

void qbNICSelectionDialog::StoreSelection()
{
    if (!m_RadioBox || m_RadioBox->GetCount() == 0)
        return;
    const int selection = m_RadioBox->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    // Found by its text, not its index: after RefreshInterfaces the items may no longer be the
    // buttons', and the stored address must be the one the chosen button shows.
    const int item = m_Items.Index(m_RadioBox->GetString(selection));
    if (item == wxNOT_FOUND)
        return;
    m_SelectedAddress = m_Addresses[item];
    m_SelectedBroadcast = m_Broadcasts[item];
}

void qbNICSelectionDialog::StoreSettings()
{
    StoreSelection();
}

void qbNICSelectionDialog::RefreshInterfaces()
{
    UpdateInterfaces();
    StoreSelection();
}

void qbNICSelectionDialog::SetContentBackgroundColour(const wxColour& colour)
{
    SetBackgroundColour(colour);
    if (m_ContentPanel)
        m_ContentPanel->SetBackgroundColour(colour);
}

void qbNICSelectionDialog::SetContentForegroundColour(const wxColour& colour)
{
    SetForegroundColour(colour);
    if (m_ContentPanel)
        m_ContentPanel->SetForegroundColour(colour);
}

void qbNICSelectionDialog::OnClose(wxCloseEvent& event)
{
    StoreSelection();
    // m_InterfaceNames also counts skipped entries, so a non-empty list alone does not mean an
    // interface is offered; the box check covers that.
    if (m_RadioBox && !m_InterfaceNames.empty() && GetParent())
    {
        wxCommandEvent changed(qbEVT_NIC_SETTINGS_CHANGED, wxID_ANY);
        changed.SetEventObject(this);
        // ProcessEvent runs the parent's handlers before this returns, so they read the addresses
        // just stored.
        GetParent()->GetEventHandler()->ProcessEvent(changed);
    }
    // The toolkit's own close handling follows: the dialog is hidden, not destroyed.
    event.Skip();
}

void qbNICSelectionDialog::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        Close();
    else
        event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbNICSelectionDialog, wxDialog)
    EVT_CLOSE(qbNICSelectionDialog::OnClose)
    EVT_CHAR_HOOK(qbNICSelectionDialog::OnCharHook)
wxEND_EVENT_TABLE()
