#include "TestSupport.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qbtest
{

namespace
{
void RunPendingOnce()
{
    if (wxAppConsole* app = wxAppConsole::GetInstance())
    {
        app->ProcessPendingEvents();
        app->Yield(true);
    }
}
} // namespace

bool WaitFor(const std::function<bool()>& predicate, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        RunPendingOnce();
        if (predicate())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return predicate();
        wxMilliSleep(5);
    }
}

void Pump(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do
    {
        RunPendingOnce();
        if (ms > 0)
            wxMilliSleep(5);
    } while (std::chrono::steady_clock::now() < end);
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qbtest-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data()))
        m_Path = made;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    if (!m_Path.empty())
        std::filesystem::remove_all(m_Path, ignored);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace qbtest
