// The string property's comparison against its order worked out from its definition
// (PlainStringCompare.h), for many random and awkward texts: read in place (all ASCII), through
// the wide path (other characters), of a derived kind that shows its value otherwise, and from
// the whole numbers that a sort takes in advance. Where the order is left to the implementer it
// must still be one a sort can use: the same either way round, and transitive.
#include "PlainStringCompare.h"
#include "StringProperty.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>
#include <vector>

namespace
{

// A derived kind that stores one text and shows another: it is compared by what it shows.
class Shown : public qbStringProperty
{
public:
    explicit Shown(const wxString& shown) : qbStringProperty(nullptr, "S", wxPG_LABEL, 0, "~stored " + shown), m_Shown(shown) {}
    wxString GetValueAsString() const override { return m_Shown; }

private:
    wxString m_Shown;
};

wxString Wide(std::initializer_list<wxUint32> codes)
{
    wxString text;
    for (wxUint32 code : codes)
        text += wxUniChar(code);
    return text;
}

// Pieces that texts are made of: numbers of every form the conversions know, digit runs at
// and beyond the range of long, signs, blanks, nuls, decimal commas, and characters beyond
// ASCII (Latin-1 ones, which a single-byte locale narrows, and others).
std::vector<wxString> Pieces()
{
    return {"0", "1", "7", "9", "10", "11", "99", "100", "109", "110", "1099", "1100", "007",
            "1700000000000", "1700000001000", "123456789012345678", "1234567890123456789",
            "9223372036854775807", "9223372036854775808", "99999999999999999999", "-", "+", ".", ",",
            "e", "E", "e5", "e-400", "e400", "0x", "0X1p3", "x", "nan", "NaN", "nan(1)", "inf",
            "Infinity", "-inf", " ", "  ", "\t", "\n", "a", "b", "Z", "?", "~", "Fixture ", "lamp", "Lamp ",
            ":", "-12-", "1234-", "ABCDEF01", "1.5", "1,5", ".5", "5.", "1e3", "1e", "1e+", "2026-12-12",
            "14:00:00", wxString(wxUniChar(0)), wxString(wxUniChar(0xE9)), wxString(wxUniChar(0xFC)),
            wxString(wxUniChar(0xB2)), wxString(wxUniChar(0xFF)), wxString(wxUniChar(0x20AC)),
            wxString(wxUniChar(0x3000)), wxString(wxUniChar(0x0663)), wxString(wxUniChar(0xFF11)),
            Wide({0x7FFFFFFF}), Wide({0x80000000}), Wide({0xFFFFFFFF})};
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

int Compare(const wxString& own, const wxString& other)
{
    const qbStringProperty a(nullptr, "A", wxPG_LABEL, 0, own);
    const qbStringProperty b(nullptr, "B", wxPG_LABEL, 0, other);
    return a.Compare(&b);
}

// The properties are used again for every pair, so that what one value leaves behind is
// tested against the next one stored over it.
class Pair
{
public:
    void ExpectOrder(const wxString& own, const wxString& other)
    {
        m_Own.SetValue(own);
        m_Other.SetValue(other);
        const Shown shown(other);
        const int order = m_Own.Compare(&m_Other);
        ASSERT_EQ(m_Other.Compare(&m_Own), -order) << "\"" << own << "\" vs \"" << other << "\" either way round";
        ASSERT_EQ(m_Own.Compare(&shown), order) << "\"" << own << "\" vs shown \"" << other << "\"";
        ASSERT_EQ(shown.Compare(&m_Own), -order) << "shown \"" << other << "\" vs \"" << own << "\"";
        if (const std::optional<int> expected = qbtest::PlainStringCompare(own, other))
        {
            ASSERT_EQ(order, *expected) << "\"" << own << "\" vs \"" << other << "\"";
        }

        // Whole numbers a sort takes in advance order as the comparison does; a derived kind
        // gives none, since its text may be shown otherwise.
        double ownNumber = 0;
        double otherNumber = 0;
        ASSERT_FALSE(qbStringProperty::GetWholeNumber(shown, otherNumber));
        if (qbStringProperty::GetWholeNumber(m_Own, ownNumber) && qbStringProperty::GetWholeNumber(m_Other, otherNumber))
        {
            ASSERT_EQ(qbStringProperty::CompareNumbers(ownNumber, otherNumber), order)
                << "\"" << own << "\" vs \"" << other << "\" as numbers";
        }
    }

private:
    qbStringProperty m_Own{nullptr, "A", wxPG_LABEL, 0};
    qbStringProperty m_Other{nullptr, "B", wxPG_LABEL, 0};
};

// Sorting needs a total preorder: a <= b and b <= c give a <= c, and equal to equal stays equal.
void ExpectTransitive(const wxString& a, const wxString& b, const wxString& c)
{
    const int ab = Compare(a, b);
    const int bc = Compare(b, c);
    const int ac = Compare(a, c);
    const auto names = [&] { return "\"" + a + "\", \"" + b + "\", \"" + c + "\""; };
    if (ab <= 0 && bc <= 0)
    {
        ASSERT_LE(ac, 0) << names();
    }
    if (ab == 0 && bc == 0)
    {
        ASSERT_EQ(ac, 0) << names();
    }
    if (ab >= 0 && bc >= 0)
    {
        ASSERT_GE(ac, 0) << names();
    }
}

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

TEST_P(StringCompareDifferential, FollowsTheDefinedOrderAndSortsConsistently)
{
    if (m_Missing)
        GTEST_SKIP() << "no locale " << GetParam();
    Texts texts(11);
    Pair pair;
    const std::vector<wxString> pieces = Pieces();
    for (const wxString& own : pieces)
        for (const wxString& other : pieces)
            pair.ExpectOrder(own, other);
    for (int i = 0; i < 100000 && !HasFatalFailure(); ++i)
    {
        const wxString own = texts.Any();
        pair.ExpectOrder(own, i % 2 ? texts.Any() : texts.Near(own));
    }
    for (int i = 0; i < 20000 && !HasFatalFailure(); ++i)
    {
        const wxString a = texts.Any();
        const wxString b = texts.Near(a);
        ExpectTransitive(a, b, i % 2 ? texts.Near(b) : texts.Any());
    }
}

// The single-byte locales come from the run under tests/harness/comma-locale.sh, which makes
// them; elsewhere they are skipped.
INSTANTIATE_TEST_SUITE_P(Locales, StringCompareDifferential,
                         ::testing::Values("C", "C.UTF-8", "de_DE.UTF-8", "de_DE.ISO-8859-1"));

} // namespace
