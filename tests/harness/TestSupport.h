// Small helpers shared by the tests: driving the event loop, temporary folders.
#pragma once

#include <wx/string.h>

#include <functional>
#include <string>

namespace qbtest
{

// Runs pending events (timers, queued events, socket input) until the predicate holds or the
// timeout passes; returns the predicate's last answer.
bool WaitFor(const std::function<bool()>& predicate, int timeoutMs = 3000);

// Runs pending events for about the given time.
void Pump(int ms = 0);

// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_Path; }
    wxString WxPath() const { return wxString::FromUTF8(m_Path); }
    std::string File(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

// Runs the body in a child process, for what may block for ever or must not touch this one: 0
// when it finished without a test failure, 1 with one (reported by the child), Hung when it
// did not finish in time (it is killed then).
constexpr int Hung = -1;
int RunInChild(const std::function<void()>& body, int timeoutMs = 5000);

// Reads a whole file as bytes ("" when it cannot be read); writes bytes to a file.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

} // namespace qbtest
