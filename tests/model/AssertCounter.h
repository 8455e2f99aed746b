// Counts toolkit assertions instead of failing the test, while a precondition is broken on purpose.
#pragma once

#include <wx/debug.h>

namespace qbtest
{

class AssertCounter
{
public:
    AssertCounter() : m_Previous(wxSetAssertHandler(Count)) { s_Count = 0; }
    ~AssertCounter() { wxSetAssertHandler(m_Previous); }
    AssertCounter(const AssertCounter&) = delete;
    AssertCounter& operator=(const AssertCounter&) = delete;

    int Asserts() const { return s_Count; }

private:
    static void Count(const wxString&, int, const wxString&, const wxString&, const wxString&) { ++s_Count; }
    static inline int s_Count = 0;
    wxAssertHandler_t m_Previous;
};

} // namespace qbtest
