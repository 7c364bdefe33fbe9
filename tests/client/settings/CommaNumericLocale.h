#pragma once
// Test helper: switches the C library's number format to one that writes
// "1234,5", as Qt does on start-up from the user's regional settings, and
// restores it when it goes out of scope. active() is false when no such
// locale can be found; the test then has nothing to show and skips.

#include <clocale>
#include <cstdlib>
#include <string>

class CommaNumericLocale
{
public:
    CommaNumericLocale()
    {
#ifdef KORVANE_TEST_LOCPATH
        // A locale compiled by the build, for systems that install none.
        if (!std::getenv("LOCPATH"))
            setenv("LOCPATH", KORVANE_TEST_LOCPATH, 0);
#endif
        m_saved = std::setlocale(LC_NUMERIC, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                m_active = true;
                return;
            }
        }
    }
    ~CommaNumericLocale() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }
    CommaNumericLocale(const CommaNumericLocale&) = delete;
    CommaNumericLocale& operator=(const CommaNumericLocale&) = delete;

    bool active() const { return m_active; }

private:
    std::string m_saved;
    bool m_active = false;
};
