// Replaces a file as a whole: the new contents go to a temporary file beside it, which is
// flushed to disk and then renamed over the file. Readers, and a crash at any moment, see
// either the old file or the new one, never a cut one. A symbolic link is followed: the file it
// names is replaced and the link stays. A file this process may not write is never replaced,
// and the new file keeps the old one's permissions, and its owner where the process may set it.
// A replacer that is not committed removes its temporary file when it goes.
#pragma once

#include <string>
#include <sys/types.h>
#include <wx/string.h>

class kvFileReplacer
{
public:
    kvFileReplacer() = default;
    ~kvFileReplacer();
    kvFileReplacer(const kvFileReplacer&) = delete;
    kvFileReplacer& operator=(const kvFileReplacer&) = delete;

    // Creates the temporary file beside the file that path names; false, with errno telling
    // why, when the file may not be written or the folder takes no temporary file.
    bool Begin(const wxString& path);
    bool Write(const std::string& bytes);
    // Gives the temporary file the old file's permissions and owner and flushes it to disk.
    bool Finish();
    // Finishes, then renames over the file.
    bool Commit();
    void Discard();

    // Writes every byte to the descriptor, going on after an interrupted write; false when a
    // write fails or writes nothing.
    static bool WriteAll(int fd, const std::string& bytes);
    // The file that path names once every symbolic link is followed; the path itself when it
    // is none (or names nothing yet).
    static wxString ResolveLinks(const wxString& path);

private:
    int m_Fd = -1;
    bool m_Failed = false;
    bool m_Finished = false;
    wxString m_Path;
    wxString m_TempPath;
    // The file's permissions and owner when Begin found it.
    bool m_HadFile = false;
    mode_t m_Mode = 0;
    uid_t m_Owner = 0;
    gid_t m_Group = 0;
};
