/*
 * Works out which characters may stand in an XML name, escapes the names that break that rule, and
 * makes the names that share one element distinct. Fit tests the first character with IsNameStart
 * and every later one with IsNameChar. Only when a test fails does it build an escaped copy.
 * Distinct takes the fitted names of one element in claim order.
 */
#include "XmlName.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

namespace
{
// Letters of XML 1.0 (fourth edition, which the toolkit's parser follows) of the Latin, Greek,
// Cyrillic, Hebrew, Arabic, Japanese kana, CJK and Hangul scripts; all may start a name.
constexpr std::pair<unsigned, unsigned> kLetters[] = {
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x00FF}, {0x0100, 0x0131}, {0x0134, 0x013E},
    {0x0141, 0x0148}, {0x014A, 0x017E}, {0x0180, 0x01C3}, {0x01CD, 0x01F0}, {0x01F4, 0x01F5},
    {0x01FA, 0x0217}, {0x0386, 0x0386}, {0x0388, 0x038A}, {0x038C, 0x038C}, {0x038E, 0x03A1},
    {0x03A3, 0x03CE}, {0x0401, 0x040C}, {0x040E, 0x044F}, {0x0451, 0x045C}, {0x045E, 0x0481},
    {0x0490, 0x04C4}, {0x05D0, 0x05EA}, {0x0621, 0x063A}, {0x0641, 0x064A}, {0x3041, 0x3094},
    {0x30A1, 0x30FA}, {0x4E00, 0x9FA5}, {0xAC00, 0xD7A3},
};

// Middle dot and combining accents (a decomposed "é"): allowed after the first character.
constexpr std::pair<unsigned, unsigned> kMarks[] = {{0x00B7, 0x00B7}, {0x0300, 0x0345}, {0x0360, 0x0361}};

// True when code lies in one of the ranges from begin to end, with both ends counted, so a range
// whose two ends are equal matches just that code.
bool InRanges(unsigned code, const std::pair<unsigned, unsigned>* begin,
              const std::pair<unsigned, unsigned>* end)
{
    return std::any_of(begin, end,
                       [code](const auto& range) { return code >= range.first && code <= range.second; });
}
} // namespace

bool qbXmlName::IsNameStart(wxUniChar c)
{
    const unsigned code = c.GetValue();
    // ASCII letters, "_" and ":" are settled here, so ordinary names never search the table.
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || code == '_' || code == ':')
        return true;
    return InRanges(code, std::begin(kLetters), std::end(kLetters));
}

bool qbXmlName::IsNameChar(wxUniChar c)
{
    const unsigned code = c.GetValue();
    // Everything that may start a name may also continue it.
    return IsNameStart(c) || (code >= '0' && code <= '9') || code == '-' || code == '.' ||
           InRanges(code, std::begin(kMarks), std::end(kMarks));
}

wxString qbXmlName::Fit(const wxString& name)
{
    if (name.empty())
        return wxS("_");
    // The first pass only tests, and it stops at the first unfit character; a name that passes
    // comes back as it is.
    bool fit = IsNameStart(*name.begin());
    // std::next is safe here because the empty name has already returned.
    for (auto it = std::next(name.begin()); fit && it != name.end(); ++it)
        fit = IsNameChar(*it);
    if (fit)
        return name;

    wxString escaped;
    bool first = true;
    for (const wxUniChar c : name)
    {
        // The first character is held to the stricter start rule: "1st" gives "_x0031_st", while
        // "a1" is kept.
        if (first ? IsNameStart(c) : IsNameChar(c))
            escaped += c;
        else
            escaped += wxString::Format(wxS("_x%04X_"), static_cast<unsigned>(c.GetValue()));
        first = false;
    }
    return escaped;
}

std::vector<wxString> qbXmlName::Distinct(const std::vector<wxString>& names)
{
    // Every name in the list is claimed from the start, so a made name never takes a name that a
    // later claim still needs.
    const std::set<wxString> claimed(names.begin(), names.end());
    std::set<wxString> given;
    std::vector<wxString> distinct;
    distinct.reserve(names.size());
    for (const wxString& name : names)
    {
        wxString made = name;
        // A name is never blocked by its own claim, only by one already given. For example, {"a",
        // "a", "a_2"} gives "a", then "a_3" (because "a_2" is claimed), then "a_2" kept.
        for (int n = 2; given.count(made) || (made != name && claimed.count(made)); ++n)
            made = wxString::Format(wxS("%s_%d"), name, n);
        given.insert(made);
        distinct.push_back(made);
    }
    return distinct;
}
