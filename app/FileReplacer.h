// Replaces a file as a whole: the new contents go to a temporary file in the same folder,
// which is flushed to disk and then renamed over the file. Readers, and a crash at any
// moment, see either the old file or the new one, never a cut one.
// A replacer that is not committed removes its temporary file when it goes.
#pragma once

#include <string>
#include <wx/string.h>

class kvFileReplacer
{
public:
    kvFileReplacer() = default;
    ~kvFileReplacer();
    kvFileReplacer(const kvFileReplacer&) = delete;
    kvFileReplacer& operator=(const kvFileReplacer&) = delete;

    // Creates the temporary file beside path; false when the folder does not take one.
    bool Begin(const wxString& path);
    bool Write(const std::string& bytes);
    // Flushes, keeps the old file's permissions, and renames over the file.
    bool Commit();
    void Discard();

    // Writes every byte to the descriptor, going on after an interrupted write; false when a
    // write fails or writes nothing.
    static bool WriteAll(int fd, const std::string& bytes);

private:
    int m_Fd = -1;
    bool m_Failed = false;
    wxString m_Path;
    wxString m_TempPath;
};
