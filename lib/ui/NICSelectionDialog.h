// Lets the user choose one of the computer's IPv4 network interfaces and tells the parent window
// with qbEVT_NIC_SETTINGS_CHANGED when it is closed. The parent owns it as a child top-level window
// for the whole run, shows it modelessly and reads m_SelectedAddress and m_SelectedBroadcast.
#pragma once

#include <vector>
#include <wx/dialog.h>

class wxBoxSizer;
class wxPanel;
class wxRadioBox;
class wxStaticText;

// Sent, processed at once, to the parent's event handler when the dialog is closed with an
// interface offered; id -1, the dialog as event object.
wxDECLARE_EVENT(qbEVT_NIC_SETTINGS_CHANGED, wxCommandEvent);

class qbNICSelectionDialog : public wxDialog
{
public:
    // Makes no window; RebuildChoices then does nothing.
    qbNICSelectionDialog();
    qbNICSelectionDialog(wxWindow* parent, const wxString& title);

    // Every show and every hide enumerates the interfaces again, keeping the chosen button by its text.
    bool Show(bool show = true) override;

    wxPanel* CreateContent(wxWindow* parent);
    void UpdateInterfaces();
    void RebuildChoices();
    void StoreSelection();
    void StoreSettings();
    // Enumerates again and stores the selection without rebuilding the buttons.
    void RefreshInterfaces();
    void SetContentBackgroundColour(const wxColour& colour);
    void SetContentForegroundColour(const wxColour& colour);

    // Host-order address and broadcast address of the chosen interface, 0 until one is stored;
    // they change only at construction and when the user closes the dialog.
    wxUint32 m_SelectedAddress = 0;
    wxUint32 m_SelectedBroadcast = 0;

protected:
    void OnClose(wxCloseEvent& event);
    // Escape is Cancel, which for this dialog is its close box: with no Cancel button to press,
    // the toolkit would do nothing.
    void OnCharHook(wxKeyEvent& event);

    wxPanel* m_ContentPanel = nullptr;
    wxBoxSizer* m_ContentSizer = nullptr;
    // Null while no interface is offered.
    wxRadioBox* m_RadioBox = nullptr;
    wxStaticText* m_NoAdaptersText = nullptr;
    // Parallel to m_Items: index i describes radio button i (values in host order).
    wxArrayString m_BroadcastTexts;
    std::vector<wxUint32> m_Netmasks;
    std::vector<wxUint32> m_Addresses;
    std::vector<wxUint32> m_Broadcasts;
    // Everything enumerated, also what the dialog skips; may be longer than m_Items.
    wxArrayString m_InterfaceNames;
    wxArrayString m_Items;

private:
    wxRadioBox* NewRadioBox();

    wxDECLARE_EVENT_TABLE();
};
