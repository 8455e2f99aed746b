// One running copy of the program without its window, for the developer tools and benchmarks:
// the entry pool with its keys, and the notes log registered with it, its "LastFile" naming the
// given log. No dialog is ever shown: every question is answered "no", and a problem with the
// log goes to standard output.
#pragma once

#include "NotesLog.h"
#include "NotesLogDialogs.h"
#include "SortedPool.h"

#include <cstdio>
#include <string>
#include <wx/fileconf.h>

struct NoDialogs : kvNotesLogDialogs
{
    bool SelectLogFolder(wxString&) override { return false; }
    bool SelectSavePath(wxString&) override { return false; }
    bool SelectOpenPath(wxString&) override { return false; }
    int AskSaveChanges() override { return wxNO; }
    void ShowWriteProblem(const wxString& message) override
    {
        std::printf("%s\n", static_cast<const char*>(message.utf8_str()));
    }
};

struct HeadlessCopy
{
    explicit HeadlessCopy(const std::string& logPath)
    {
        pool.AddKey("GenericDescription");
        pool.AddKey("GenericTimestamp");
        pool.AddKey("GenericUID");
        pool.AddReference(&log);
        log.GetConfig()->Write("LastFile", wxString::FromUTF8(logPath));
    }
    // The pool deletes its entries, as the main window has it do when it closes.
    ~HeadlessCopy()
    {
        pool.RemoveAllReferences();
        pool.Clear(false, true, false);
    }

    qbSortedPool pool{2147483647};
    NoDialogs dialogs;
    kvNotesLog log{pool, dialogs};
};
