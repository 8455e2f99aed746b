/*
 * Shows the notes log's questions as the toolkit's dialogs, parented to m_Parent. Each of the
 * three path pickers returns false on anything but OK and then leaves its argument as it was. The
 * save question returns the message box's answer. A write problem goes to one modeless notice,
 * made at its first use and reused afterwards.
 */
#include "StandardNotesLogDialogs.h"

#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

bool kvStandardNotesLogDialogs::SelectLogFolder(wxString& folder)
{
    wxDirDialog dialog(m_Parent, _("Select the location for the Fixture Note Log file"), wxString(),
                       wxDD_DEFAULT_STYLE, wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    folder = dialog.GetPath();
    return true;
}

bool kvStandardNotesLogDialogs::SelectSavePath(wxString& path)
{
    // Proposes FixtureNotesLog.csv and asks before replacing an existing file.
    wxFileDialog dialog(m_Parent, "Save file", wxString(), "FixtureNotesLog.csv",
                        "Kelvra Zib settings(*.csv)|*.csv", wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath();
    return true;
}

bool kvStandardNotesLogDialogs::SelectOpenPath(wxString& path)
{
    // Only an existing file can be picked, so the caller never gets a path that is not there.
    wxFileDialog dialog(m_Parent, _("Select a .csv file"), wxString(), wxString(), "* (*.csv)|*.csv",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath();
    return true;
}

int kvStandardNotesLogDialogs::AskSaveChanges()
{
    // With these styles the result is wxYES, wxNO or wxCANCEL, passed on unchanged.
    return wxMessageBox(_("Save Changes?"), _("Exit"), wxYES_NO | wxCANCEL | wxICON_QUESTION, m_Parent);
}

void kvStandardNotesLogDialogs::ShowWriteProblem(const wxString& message)
{
    // Modeless: the timer, the socket and the person's work go on while it is shown.
    if (!m_Notice)
    {
        m_Notice = new wxDialog(m_Parent, wxID_ANY, _("Notes log"), wxDefaultPosition, wxDefaultSize,
                                wxDEFAULT_DIALOG_STYLE, "notesLogProblem");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_NoticeText = new wxStaticText(m_Notice, wxID_ANY, wxString());
        sizer->Add(m_NoticeText, 1, wxEXPAND | wxALL, 12);
        sizer->Add(m_Notice->CreateSeparatedButtonSizer(wxOK), 0, wxEXPAND | wxALL, 8);
        m_Notice->SetSizer(sizer);
    }
    // Each call replaces the last message; Wrap must follow SetLabel because it reflows the
    // current label, and Fit then sizes the notice to it.
    m_NoticeText->SetLabel(message);
    m_NoticeText->Wrap(480);
    m_Notice->GetSizer()->Fit(m_Notice);
    m_Notice->CentreOnParent();
    // Raise brings a notice that is already showing to the front.
    m_Notice->Show();
    m_Notice->Raise();
}
