// Element and attribute names for the XML trees of objects. Labels and type names come from
// users and may hold characters an XML name cannot; one such name makes the whole saved
// document unreadable. The writer and the reader's lookup both pass names through here.
#pragma once

#include <wx/string.h>

#include <vector>

class qbXmlName
{
public:
    // A name that is already fit is returned unchanged, so trees stored before read as they did.
    // Otherwise every unfit character, and a first character that may not start a name (a digit,
    // "-", "."), becomes "_x" + at least four upper-case hex digits of its code point + "_"
    // ("Gain_(dB)" gives "Gain__x0028_dB_x0029_"); an empty name becomes "_".
    // Kept besides ASCII letters, digits, "_", "-", "." and ":" are the letters of the main
    // alphabets and scripts that every XML 1.0 parser takes, and after the first character the
    // middle dot and combining accents; other non-ASCII characters (symbols such as "°") are escaped.
    static wxString Fit(const wxString& name);
    // Fit names that claim places in one element (its attributes, or its child elements), in the
    // order of their claims, made distinct: the first claim of a name keeps it, each later one gets
    // the name followed by "_2", "_3"... whichever is the first that no claim has and none was
    // given. A name that nothing else claims therefore stays as it is.
    static std::vector<wxString> Distinct(const std::vector<wxString>& names);

private:
    static bool IsNameStart(wxUniChar c);
    static bool IsNameChar(wxUniChar c);
};
