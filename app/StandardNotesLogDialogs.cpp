/*
 * Each selection shows a modal dialog parented to m_Parent and writes the chosen path into its
 * argument only when the user confirms with OK. Otherwise it returns false and leaves the argument
 * unchanged.
 */
#include "StandardNotesLogDialogs.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

bool kvStandardNotesLogDialogs::SelectLogFolder(wxString& folder)
{
    wxDirDialog dialog(m_Parent, _("Select the location for the Fixture Note Log file"), wxString(),
                       wxDD_DEFAULT_STYLE, wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
    // Any result other than wxID_OK, including closing the dialog, counts as cancelling.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    folder = dialog.GetPath();
    return true;
}

bool kvStandardNotesLogDialogs::SelectSavePath(wxString& path)
{
    // wxFD_OVERWRITE_PROMPT makes the dialog ask before an existing file is replaced.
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
    wxFileDialog dialog(m_Parent, _("Select a .csv file"), wxString(), wxString(), "* (*.csv)|*.csv",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath();
    return true;
}

int kvStandardNotesLogDialogs::AskSaveChanges()
{
    // The caller receives wxMessageBox's answer: wxYES, wxNO or wxCANCEL.
    return wxMessageBox(_("Save Changes?"), _("Exit"), wxYES_NO | wxCANCEL | wxICON_QUESTION, m_Parent);
}
