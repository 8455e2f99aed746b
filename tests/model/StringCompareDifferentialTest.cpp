// The string property's comparison against the plain form it replaced: the same result for
// every pair of many random and awkward texts, read in place (all ASCII) or through the wide
// path (other characters, or a derived kind whose text is asked for), or from the whole numbers
// that a sort takes in advance.
#include "PlainStringCompare.h"
#include "StringProperty.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>
#include <vector>

namespace
{

// Has the type of a kind derived from the string property, so its text is asked for.
class DerivedString : public qbStringProperty
{
public:
    explicit DerivedString(const wxString& value) : qbStringProperty(nullptr, "D", wxPG_LABEL, 0, value) {}
};

wxString Wide(std::initializer_list<wxUint32> codes)
{
    wxString text;
    for (wxUint32 code : codes)
        text += wxUniChar(code);
    return text;
}

// Pieces that texts are made of: numbers of every form the conversions know, digit runs at
// and beyond the range of long, signs, blanks, nuls, and characters beyond ASCII.
std::vector<wxString> Pieces()
{
    std::vector<wxString> pieces = {
        "0", "1", "7", "9", "10", "11", "99", "100", "109", "110", "1099", "1100", "007",
        "1700000000000", "1700000001000", "123456789012345678", "1234567890123456789",
        "9223372036854775807", "9223372036854775808", "99999999999999999999", "-", "+", ".", ",",
        "e", "E", "e5", "e-400", "e400", "0x", "0X1p3", "x", "nan", "NaN", "inf", "Infinity", "-inf",
        " ", "  ", "\t", "\n", "a", "b", "Z", "?", "~", "Fixture ", "lamp", "Lamp ", ":", "-12-",
        "1234-", "ABCDEF01", "1.5", ".5", "5.", "1e3", "1e", "1e+", "2026-12-12", "14:00:00",
        wxString(wxUniChar(0)), wxString(wxUniChar(0xE9)), wxString(wxUniChar(0xFC)),
        wxString(wxUniChar(0x20AC)), wxString(wxUniChar(0x3000)), wxString(wxUniChar(0x0663)),
        wxString(wxUniChar(0xFF11)), Wide({0x7FFFFFFF}), Wide({0x80000000}), Wide({0xFFFFFFFF})};
    return pieces;
}

class Texts
{
public:
    explicit Texts(unsigned seed) : m_Random(seed) {}

    wxString Any()
    {
        wxString text;
        for (size_t n = m_Random() % 6; n > 0; --n)
            text += m_Pieces[m_Random() % m_Pieces.size()];
        return text;
    }

    // A text near the given one: a piece changed, added or taken away at its end, or a
    // character replaced, so that comparisons go deep into shared beginnings.
    wxString Near(const wxString& text)
    {
        wxString near = text;
        switch (m_Random() % 4)
        {
        case 0:
            near += m_Pieces[m_Random() % m_Pieces.size()];
            break;
        case 1:
            if (!near.empty())
                near.RemoveLast(1 + m_Random() % near.length());
            break;
        case 2:
            if (!near.empty())
                near[m_Random() % near.length()] = m_Pieces[m_Random() % m_Pieces.size()][0];
            break;
        default:
            near = m_Pieces[m_Random() % m_Pieces.size()] + near;
            break;
        }
        return near;
    }

private:
    std::minstd_rand m_Random;
    std::vector<wxString> m_Pieces = Pieces();
};

// The properties are used again for every pair, so that what one value leaves behind is
// tested against the next one stored over it.
class Pair
{
public:
    void ExpectSameOrder(const wxString& own, const wxString& other)
    {
        const int expected = qbtest::PlainStringCompare(own, other);
        m_Own.SetValue(own);
        m_Other = qbStringProperty(nullptr, "B", wxPG_LABEL, 0, other);
        const DerivedString derived(other);
        ASSERT_EQ(m_Own.Compare(&m_Other), expected) << "\"" << own << "\" vs \"" << other << "\"";
        ASSERT_EQ(m_Own.Compare(&derived), expected) << "\"" << own << "\" vs derived \"" << other << "\"";
        // Whole numbers a sort takes in advance order as the comparison does; a derived kind
        // gives none, since its text may be shown otherwise.
        double ownNumber = 0;
        double otherNumber = 0;
        double derivedNumber = 0;
        ASSERT_FALSE(qbStringProperty::GetWholeNumber(derived, derivedNumber));
        if (qbStringProperty::GetWholeNumber(m_Own, ownNumber) &&
            qbStringProperty::GetWholeNumber(m_Other, otherNumber))
        {
            ASSERT_EQ(qbStringProperty::CompareNumbers(ownNumber, otherNumber), expected)
                << "\"" << own << "\" vs \"" << other << "\" as numbers";
        }
    }

private:
    qbStringProperty m_Own{nullptr, "A", wxPG_LABEL, 0};
    qbStringProperty m_Other{nullptr, "B", wxPG_LABEL, 0};
};

class StringCompareDifferential : public ::testing::TestWithParam<const char*>
{
protected:
    StringCompareDifferential() : m_Saved(std::setlocale(LC_ALL, nullptr))
    {
        if (!std::setlocale(LC_ALL, GetParam()))
            m_Missing = true;
    }
    ~StringCompareDifferential() override { std::setlocale(LC_ALL, m_Saved.c_str()); }

    std::string m_Saved;
    bool m_Missing = false;
};

TEST_P(StringCompareDifferential, SameResultForEveryPair)
{
    if (m_Missing)
        GTEST_SKIP() << "no locale " << GetParam();
    Texts texts(11);
    Pair pair;
    const std::vector<wxString> pieces = Pieces();
    for (const wxString& own : pieces)
        for (const wxString& other : pieces)
            pair.ExpectSameOrder(own, other);
    for (int i = 0; i < 100000 && !HasFatalFailure(); ++i)
    {
        const wxString own = texts.Any();
        pair.ExpectSameOrder(own, i % 2 ? texts.Any() : texts.Near(own));
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, StringCompareDifferential, ::testing::Values("C", "C.UTF-8"));

} // namespace
