/*
 * Helpers that drive whichever application instance exists, wait with a deadline, run code in a
 * forked child and handle temporary files. WaitFor and Pump both call RunPendingOnce, which
 * processes queued events and then yields once. WaitFor repeats this every 5 ms until its
 * predicate holds, while Pump repeats it until the time runs out. RunInChild counts GoogleTest
 * failures before and after the body inside the child and turns the difference into its exit
 * status, which the parent polls.
 */
#include "TestSupport.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace qbtest
{

namespace
{
void RunPendingOnce()
{
    if (wxAppConsole* app = wxAppConsole::GetInstance())
    {
        app->ProcessPendingEvents();
        // With true, a call made while a yield is already running returns at once instead of
        // asserting, so handlers that wait stay usable.
        app->Yield(true);
    }
}

int FailuresSoFar()
{
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        failures += result->GetTestPartResult(i).failed();
    return failures;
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
        // With ms 0 the end is already reached, so the loop runs exactly once and never sleeps.
        if (ms > 0)
            wxMilliSleep(5);
    } while (std::chrono::steady_clock::now() < end);
}

int RunInChild(const std::function<void()>& body, int timeoutMs)
{
    // Flushing before fork keeps text still buffered from being written twice, once by each
    // process.
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0)
    {
        const int before = FailuresSoFar();
        body();
        // The child's failures are printed by it; the parent learns only whether there were any.
        std::fflush(stdout);
        ::_exit(FailuresSoFar() > before ? 1 : 0);
    }
    if (child < 0)
        return 1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    // WNOHANG returns 0 while the child still runs, so the parent can keep checking its own
    // deadline.
    while (::waitpid(child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() >= end)
        {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            // The killed child has been reaped before Hung is returned, so no zombie is left.
            return Hung;
        }
        wxMilliSleep(5);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qbtest-XXXXXX").string();
    // If mkdtemp fails, m_Path stays empty and the destructor then removes nothing.
    if (char* made = mkdtemp(pattern.data()))
        m_Path = made;
}

TempDir::~TempDir()
{
    // The error_code overload keeps remove_all from throwing out of a destructor.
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
