// Locales compiled for one test into a folder of its own and found through LOCPATH, so that the
// test does not depend on which locales the machine has generated. The C library's locale and
// LOCPATH are put back when the object goes.
#pragma once

#include "TestSupport.h"

#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <locale.h>
#include <string>

namespace qbtest
{

class CompiledLocales
{
public:
    // Each name as "tr_TR": compiled with UTF-8 as "tr_TR.UTF-8".
    CompiledLocales(std::initializer_list<const char*> names) : m_Saved(std::setlocale(LC_ALL, nullptr))
    {
        const char* path = std::getenv("LOCPATH");
        m_HadPath = path != nullptr;
        m_SavedPath = path ? path : "";
        for (const char* name : names)
        {
            const std::string make = std::string("localedef -i ") + name + " -f UTF-8 '" +
                                     m_Folder.File(std::string(name) + ".UTF-8") + "' >/dev/null 2>&1";
            m_Made = m_Made && std::system(make.c_str()) == 0;
        }
        setenv("LOCPATH", m_Folder.Path().c_str(), 1);
    }
    ~CompiledLocales()
    {
        std::setlocale(LC_ALL, m_Saved.c_str());
        if (m_HadPath)
            setenv("LOCPATH", m_SavedPath.c_str(), 1);
        else
            unsetenv("LOCPATH");
    }
    CompiledLocales(const CompiledLocales&) = delete;
    CompiledLocales& operator=(const CompiledLocales&) = delete;

    bool Made() const { return m_Made; }

    // A locale of the two categories for a thread of its own (uselocale), to be freed with
    // freelocale. Copied from the program's locale, which is then put back: newlocale reads
    // LOCPATH and leaks memory doing so.
    static locale_t ForThread(const char* ctype, const char* numeric)
    {
        const std::string savedType = std::setlocale(LC_CTYPE, nullptr);
        const std::string savedNumeric = std::setlocale(LC_NUMERIC, nullptr);
        locale_t copy = nullptr;
        if (std::setlocale(LC_CTYPE, ctype) && std::setlocale(LC_NUMERIC, numeric))
            copy = duplocale(LC_GLOBAL_LOCALE);
        std::setlocale(LC_CTYPE, savedType.c_str());
        std::setlocale(LC_NUMERIC, savedNumeric.c_str());
        return copy;
    }

private:
    TempDir m_Folder;
    std::string m_Saved;
    std::string m_SavedPath;
    bool m_HadPath = false;
    bool m_Made = true;
};

} // namespace qbtest
