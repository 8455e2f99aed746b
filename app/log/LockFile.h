// The lock file that orders the writes of several running copies to the logs of one folder.
// Owned by the notes log; one object stands for this copy's hold on one lock path at a time.
//
// Taking the lock is one atomic create, so two copies never both hold it. The file names its
// holder (host, process id and the process's start time) after the two lines every copy
// writes. A copy on the same host takes a lock over only once its holder no longer runs,
// however old the lock is. A lock of another host, or one that names no holder (as the
// original program writes it), is taken over once it has stayed present and unchanged for the
// abandon period while this copy kept trying, measured on this copy's monotonic clock. Since
// a copy that was only paused may come back after that, a holder asks StillHeld just before
// each write. Only a regular file is a lock: whatever else stands at the path is never waited
// on, opened in a way that waits, or taken over.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <wx/string.h>

struct stat;

class kvLockFile
{
public:
    using Clock = std::chrono::steady_clock;

    // What kept the last attempt from taking the lock.
    enum class Obstacle
    {
        None,
        Held,         // another copy's lock, which it releases or which turns out abandoned
        NotALock,     // what stands at the path is no file that any copy makes (a folder, a link...)
        Unreadable,   // a lock this copy may not read, so it cannot tell whether its holder runs
        Irremovable,  // an abandoned lock this copy may not remove (LastError tells why)
        CannotCreate, // no lock can be made there (LastError tells why)
    };

    static const char* const Contents;

    explicit kvLockFile(Clock::duration abandonAfter = std::chrono::seconds(60));
    ~kvLockFile();
    kvLockFile(const kvLockFile&) = delete;
    kvLockFile& operator=(const kvLockFile&) = delete;

    // One attempt to create the lock file at path; false when another copy holds it, when it
    // cannot be created, or when this object already holds a lock.
    bool Acquire(const wxString& path);

    // Tries until it holds the lock or the time has passed; gives up at once on what will not
    // go away by itself.
    bool AcquireWithin(const wxString& path, Clock::duration wait);

    // Removes the lock file when it is still the one this object made; false otherwise
    // (never removes a lock that another copy has taken over meanwhile).
    bool Release();

    // Whether this object holds the lock and the lock file is still the one it made.
    bool StillHeld() const;

    bool IsHeld() const { return m_Held; }
    Obstacle LastObstacle() const { return m_LastObstacle; }
    // The system's error number behind Unreadable, Irremovable and CannotCreate.
    int LastError() const { return m_LastError; }
    void SetAbandonAfter(Clock::duration abandonAfter) { m_AbandonAfter = abandonAfter; }
    Clock::duration GetAbandonAfter() const { return m_AbandonAfter; }

    // The holder line this process writes into its lock files.
    static wxString HolderLine();

private:
    struct Identity
    {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedNs = 0;
        long long changedNs = 0;
        // The same file with the same contents; renaming it changes only its status time.
        bool SameFile(const Identity& other) const;
        bool operator==(const Identity& other) const;
        static Identity Of(const struct stat& st);
    };

    static bool IdentityOf(const wxString& path, Identity& identity);
    // Identity and contents of the lock file at path; false, with the obstacle noted, when it is
    // gone, no lock or unreadable.
    bool ReadLock(const wxString& path, Identity& identity, std::string& contents);
    bool Create(const wxString& path);
    bool Fails(Obstacle obstacle, int error = 0);
    // For a lock file found at path: whether it may be taken over now.
    bool MayTakeOver(const wxString& path);
    bool IsAbandoned(const wxString& path, const Identity& seen, const std::string& contents);
    bool TakeOver(const wxString& path);

    Clock::duration m_AbandonAfter;
    bool m_Held = false;
    Obstacle m_LastObstacle = Obstacle::None;
    int m_LastError = 0;
    wxString m_Path;
    Identity m_Own;

    // The foreign lock this copy is waiting on (or judged stale), and since when it has looked
    // the same.
    wxString m_WaitPath;
    Identity m_WaitIdentity;
    std::string m_WaitContents;
    Clock::time_point m_WaitSince;
    Clock::time_point m_LastAttempt;
};
