// The questions the notes log asks the user. The main window answers them with the toolkit's
// dialogs (kvStandardNotesLogDialogs); tests answer them directly.
#pragma once

#include <wx/string.h>

class kvNotesLogDialogs
{
public:
    virtual ~kvNotesLogDialogs() = default;

    // The folder for a new log; false when the user does not confirm one.
    virtual bool SelectLogFolder(wxString& folder) = 0;
    // The path to save the log under; false when the user does not confirm one.
    virtual bool SelectSavePath(wxString& path) = 0;
    // An existing .csv file to open or import; false when the user does not confirm one.
    virtual bool SelectOpenPath(wxString& path) = 0;
    // "Save Changes?" before Open empties the pool: wxYES, wxNO or wxCANCEL.
    virtual int AskSaveChanges() = 0;
    // Tells the user that the log cannot be written (or read for a removal), without keeping
    // the window waiting. The notes log tells once, and again only after a write succeeded.
    virtual void ShowWriteProblem(const wxString& message) = 0;
};
