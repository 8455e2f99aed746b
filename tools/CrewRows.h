// Notes-log rows shaped as a crew's log: a fifth of the notes share the previous note's second;
// UIDs of a few makers end in digits or letters, some are "N/A"; messages repeat, some are
// quoted (they hold a comma), some are not ASCII; users may be empty. The same seed gives the
// same rows, for figures that can be compared.
#pragma once

#include <cstdio>
#include <ctime>
#include <random>
#include <string>

class CrewRows
{
public:
    explicit CrewRows(unsigned seed = 7) : m_Random(seed) {}

    // The next row, UTF-8, without its line end.
    std::string Next()
    {
        static const char* const makers[] = {"0001", "02A0", "4C54", "6574", "1A2B"};
        static const char* const messages[] = {
            "Lamp hours high", "Fan noisy", "Replaced gobo", "Colour wheel stuck", "Firmware updated",
            "Lens cleaned", "\"Pan drifts, check belt\"", "\"DMX lost, re-patched\"", "Farbrad klemmt",
            "L\xC3\xA1mpara fundida", "Fokus driftet \xC3\xBC" "ber Zeit", "Shutter slow", "OK",
            "Zoom motor grinds", "Prism stuck", "Checked", "\"Hot, fan at 100%\"", "Iris sticks at 30%"};
        static const char* const shows[] = {"Gala", "Matinee", "Rehearsal", "Main show"};
        static const char* const users[] = {"Ann", "", "J\xC3\xBCrgen", "Marta", "", "Ben"};

        if (Pick(5) != 0)
            m_Second += 1 + Pick(90);
        const std::time_t when = static_cast<std::time_t>(m_Second);
        std::tm parts{};
        gmtime_r(&when, &parts);
        char date[16], time[16], uid[16];
        std::strftime(date, sizeof date, "%Y-%m-%d", &parts);
        std::strftime(time, sizeof time, "%H:%M:%S", &parts);
        const char* maker = makers[Pick(5)];
        std::snprintf(uid, sizeof uid, "%s-%08X", maker, static_cast<unsigned>(m_Random()));
        const bool unknown = Pick(33) == 0;
        return std::to_string(m_Second) + "000," + date + "," + time + "," + (unknown ? "N/A" : uid) + "," +
               messages[Pick(18)] + "," + shows[Pick(4)] + "," + std::to_string(1 + Pick(600)) + "," +
               users[Pick(6)];
    }

private:
    unsigned Pick(unsigned count) { return static_cast<unsigned>(m_Random() % count); }

    std::mt19937 m_Random;
    long long m_Second = 1700000000;
};
