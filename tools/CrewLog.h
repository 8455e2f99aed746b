// Notes logs shaped like a crew's, the one source of the logs that the benchmarks and the
// measuring scripts read (tools/crew-log writes one to a file). Rows are mostly in time order,
// as copies append them, with some from another copy a few seconds late; about a fifth share
// the second of the row before. UIDs belong to a few makers' fixtures, some noted often, and
// end in a digit or a letter; a few are "N/A". Messages repeat, some need quotes, are not ASCII
// or span lines (one with a whole row's commas on its second line), and some users are empty.
// The same seed gives the same log.
#pragma once

#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

struct CrewLogRow
{
    long long seconds = 0;
    std::string uid;
    std::string message;
    std::string show;
    std::string fixtureId;
    std::string user;

    // The Timestamp field: milliseconds, whole seconds.
    std::string Timestamp() const { return std::to_string(seconds) + "000"; }
};

class CrewLog
{
public:
    static constexpr const char* Header =
        "EPOCH Time,ISO Date,ISO Time,UID,Note,Showname,Fixture ID,Username\n";

    explicit CrewLog(unsigned seed = 1) : m_Random(seed)
    {
        const unsigned makers[] = {0x0001, 0x02B0, 0x4C55, 0x7A70, 0x0842};
        for (int i = 0; i < 600; ++i)
        {
            char uid[16];
            std::snprintf(uid, sizeof uid, "%04X-%08X", makers[Pick(std::size(makers))],
                          static_cast<unsigned>(m_Random()));
            m_Fixtures.push_back(uid);
        }
    }

    CrewLogRow Next()
    {
        CrewLogRow row;
        const unsigned roll = Pick(100);
        if (m_Seconds == 0)
            m_Seconds = 1623837600;
        else if (roll < 20)
            ; // the same second as the row before
        else if (roll < 22)
            m_Seconds -= 1 + Pick(5); // appended by another copy a tick later
        else
            m_Seconds += 1 + Pick(20) * Pick(6);
        row.seconds = m_Seconds;
        // A few fixtures get most notes.
        const size_t fixture = Pick(10) < 6 ? Pick(40) : Pick(m_Fixtures.size());
        row.uid = Pick(100) < 3 ? "N/A" : m_Fixtures[fixture];
        row.message = Messages()[Pick(std::size(Messages()))];
        row.show = Shows()[Pick(std::size(Shows()))];
        row.fixtureId = Pick(10) == 0 ? "" : std::to_string(1 + fixture % 512);
        row.user = Users()[Pick(std::size(Users()))];
        return row;
    }

    // The row as the program writes it, with its line end.
    static std::string Line(const CrewLogRow& row)
    {
        const std::time_t seconds = static_cast<std::time_t>(row.seconds);
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        char when[32];
        std::strftime(when, sizeof when, "%Y-%m-%d,%H:%M:%S", &utc);
        // A row whose values span lines has its Timestamp quoted too, so that no later line of
        // it can be read as a row of its own.
        const bool spansLines = row.message.find_first_of("\r\n") != std::string::npos;
        std::string line = spansLines ? "\"" + row.Timestamp() + "\"" : row.Timestamp();
        line += std::string(",") + when + "," + row.uid + ",";
        for (const std::string* field : {&row.message, &row.show, &row.fixtureId, &row.user})
        {
            AppendField(line, *field);
            line += field == &row.user ? "\n" : ",";
        }
        return line;
    }

    // A whole log of that many rows, header first.
    static std::string Text(size_t rows, unsigned seed = 1)
    {
        CrewLog log(seed);
        std::string text = Header;
        for (size_t i = 0; i < rows; ++i)
            text += Line(log.Next());
        return text;
    }

private:
    static const std::vector<std::string>& Messages()
    {
        static const std::vector<std::string> messages = {
            "lamp hours 1200",
            "replace lamp",
            "gobo wheel noisy",
            "colour flag stuck",
            "dimmer curve off",
            "fan loud, check filter",
            "pan drifts at full speed",
            "tilt motor hot",
            "checked",
            "checked",
            "ok",
            "focus soft, lens dirty",
            "gobo \"star\" cracked",
            "Lampe überhitzt",
            "Fokus unscharf",
            "lentille fêlée",
            "灯泡更换",
            "DMX address set to 101",
            "firmware 2.3.1 installed",
            "Check list:\nlens, gobo, prism, iris, zoom",
            "shutter 2 sticks\r\nre-tested after the show, still sticks",
            "",
        };
        return messages;
    }
    static const std::vector<std::string>& Shows()
    {
        static const std::vector<std::string> shows = {"Gala", "Tosca, act 2", "Nuit blanche", "Rehearsal",
                                                       ""};
        return shows;
    }
    static const std::vector<std::string>& Users()
    {
        static const std::vector<std::string> users = {"Ann", "Bob", "Zoë", "", "", "Mehmet Öz", "Li"};
        return users;
    }

    // RFC 4180 quotes where the program's own writer puts them.
    static void AppendField(std::string& out, const std::string& value)
    {
        if (value.find_first_of(",\r\n") == std::string::npos && (value.empty() || value[0] != '"'))
        {
            out += value;
            return;
        }
        out += '"';
        for (char c : value)
            out += c == '"' ? std::string("\"\"") : std::string(1, c);
        out += '"';
    }

    size_t Pick(size_t count) { return static_cast<size_t>(m_Random() % count); }

    std::mt19937 m_Random;
    std::vector<std::string> m_Fixtures;
    long long m_Seconds = 0;
};
