/*
 * Tests the object filter. An expression is split at unescaped commas into conditions and each
 * condition at "+" into terms, and each term is parsed into a field, an operator and a value.
 * Fields are read from an object's own properties or through registered aliases, and an object
 * passes when every condition holds, one term of a condition being enough. A fixture owns
 * TextObjects, appends them to a source pool and names results by their index. A differential test
 * compares the filter with a plain reference over random input under changing locales, and further
 * tests fix the locale of the moment.
 */
#include "ObjectFilter.h"

#include "AssertCounter.h"
#include "CompiledLocales.h"
#include "PlainObjectFilter.h"
#include "TextObject.h"

#include <algorithm>
#include <clocale>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>
#include <wx/intl.h>

namespace
{
using qbtest::AssertCounter;
using qbtest::TextObject;

// Copies the array into a vector so that EXPECT_EQ can compare it with a braced list and print
// both sides on failure.
std::vector<wxString> Items(const wxArrayString& array)
{
    return std::vector<wxString>(array.begin(), array.end());
}

// Answers some paths itself, as a derived class may: a field of its own, another one's text
// changed, and a path whose part after the "." counts.
class ComputedText : public TextObject
{
public:
    using TextObject::TextObject;
    // A path starting with "B" reads a stored "q" as "Q5" and a stored "b" as "B5". "Shown" and
    // "Long.Other" read fixed texts whatever is stored, and every other path falls back to the
    // stored text.
    wxString GetPropertyText(const wxString& path) const override
    {
        if (path == "Shown")
            return "computed";
        if (path == "Long.Other")
            return "other";
        if (path.BeforeFirst('.') == "B")
            return TextObject::GetPropertyText(path).Upper() + "5";
        return TextObject::GetPropertyText(path);
    }
};

// Objects in a source list, with a filter over it and helpers that name results by index.
class FilterFixture : public ::testing::Test
{
protected:
    // Ownership stays in m_Owned and the source pool gets only the raw pointer. The static_cast
    // gives back the type the object was made as, and the object's index in m_Owned is its
    // creation order.
    template <class Object = TextObject> Object* Make(std::map<wxString, wxString> texts)
    {
        m_Owned.push_back(std::make_unique<Object>(std::move(texts)));
        m_Source.Append(m_Owned.back().get());
        return static_cast<Object*>(m_Owned.back().get());
    }

    // Maps each node back to its place in m_Owned by pointer. An entry that m_Owned does not hold,
    // such as nullptr or an object made outside Make, adds no index, and an object listed twice
    // adds its index twice.
    std::vector<int> Indices(qbObjectWithPropertiesPool* list)
    {
        std::vector<int> indices;
        for (auto* node = list->GetFirst(); node; node = node->GetNext())
            for (size_t i = 0; i < m_Owned.size(); ++i)
                if (m_Owned[i].get() == node->GetData())
                    indices.push_back(static_cast<int>(i));
        return indices;
    }

    std::vector<int> Matching(const wxString& expression) { return Indices(m_Filter.Filter(expression)); }

    // The filter is given this pool's address, so objects that Make appends after the filter is
    // built are still seen by Filter.
    qbObjectWithPropertiesPool m_Source;
    qbObjectFilter m_Filter{&m_Source};
    std::vector<std::unique_ptr<TextObject>> m_Owned;
};

} // namespace

TEST(ObjectFilterSplit, SplitsAtUnescapedSeparators)
{
    struct Case
    {
        const char* text;
        char separator;
        std::vector<wxString> tokens;
    };
    // A separator stays in a token only when escaped, and its backslash is dropped. Blanks around
    // tokens are trimmed. A trailing separator adds no empty token, but a leading or doubled one
    // does. Empty text gives no tokens, while blank text gives one empty token.
    const Case cases[] = {
        {"a, b", ',', {"a", "b"}},
        {"a,,b", ',', {"a", "", "b"}},
        {"a,", ',', {"a"}},
        {",a", ',', {"", "a"}},
        {"a\\,b, c", ',', {"a,b", "c"}},
        {"", ',', {}},
        {"  ", ',', {""}},
        {" x + y ", '+', {"x", "y"}},
        {"a\\+b+c", '+', {"a+b", "c"}},
        {"a\\,b\\,c", ',', {"a,b,c"}},
        // A backslash escapes only the separator being split at.
        {"a\\+b,c", ',', {"a\\+b", "c"}},
        // Unfinished escapes at the end keep the text before them and add nothing else.
        {"Message=abc\\", ',', {"Message=abc"}},
        {"a,b\\,", ',', {"a", "b,"}},
        {"a,\\", ',', {"a"}},
        {"\\", ',', {}},
        {"a+ \\", '+', {"a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Items(qbObjectFilter::SplitEscaped(c.text, c.separator)), c.tokens) << c.text;
}

TEST(ObjectFilterParse, FindsOperatorsInOrderAndCutsFieldAndValue)
{
    struct Case
    {
        const char* part;
        int op;
        const char* field;
        const char* value;
    };
    // The cases fix the order in which operators are found: "==" before "!=", "!=" before "=", "="
    // before "<", and "<" before ">". So "x<=5" is a contains test on the field "x<". The contains
    // value " ABC d " comes back trimmed and lower-cased as "abc d", and a part with no operator
    // becomes a contains test with an empty field.
    const Case cases[] = {
        {"UID==0123-4567ABCD", qbFILTER_EQUAL, "UID", "0123-4567ABCD"},
        {"a==b==c", qbFILTER_EQUAL, "a", "c"},
        {"a != B c", qbFILTER_NOT_EQUAL, "a", "B c"},
        {"a=b!=c", qbFILTER_NOT_EQUAL, "a=b", "b!=c"},
        {" Message = ABC d ", qbFILTER_CONTAINS, "Message", "abc d"},
        {"a=b=c", qbFILTER_CONTAINS, "a", "b=c"},
        {"x<=5", qbFILTER_CONTAINS, "x<", "5"},
        {"Count<5", qbFILTER_LESS, "Count", "5"},
        {"Count>5<6", qbFILTER_LESS, "Count>5", "6"},
        {"Count > 5", qbFILTER_GREATER, "Count", "5"},
        {"  AbC  ", qbFILTER_CONTAINS, "", "AbC"},
        {"=", qbFILTER_CONTAINS, "", ""},
    };
    qbObjectFilter filter(nullptr);
    for (const Case& c : cases)
    {
        // ParseCondition returns the number of terms, which is one for each part here, and term 0
        // holds what was parsed.
        ASSERT_EQ(filter.ParseCondition(c.part), 1) << c.part;
        const qbFilterTerm& term = filter.GetTerm(0);
        EXPECT_EQ(term.m_Operator, c.op) << c.part;
        EXPECT_EQ(term.m_Field, c.field) << c.part;
        EXPECT_EQ(term.m_Value, c.value) << c.part;
    }
}

TEST(ObjectFilterParse, KeepsTenTermsAndResetsTheRest)
{
    qbObjectFilter filter(nullptr);
    // Eleven terms joined by "+" give a count of 10, and t10 is dropped.
    EXPECT_EQ(filter.ParseCondition("t0+t1+t2+t3+t4+t5+t6+t7+t8+t9+t10"), 10);
    EXPECT_EQ(filter.GetTerm(9).m_Value, "t9");

    // The escaped "+" stays in the first value as "a+b". The loop then checks that slots 2 onward,
    // which the eleven-term parse had filled, are reset to an empty field and value with the
    // contains operator.
    EXPECT_EQ(filter.ParseCondition("Message=a\\+b+x==y"), 2);
    EXPECT_EQ(filter.GetTerm(0).m_Value, "a+b");
    EXPECT_EQ(filter.GetTerm(1).m_Field, "x");
    for (int i = 2; i < qbObjectFilter::MaxTerms; ++i)
    {
        EXPECT_EQ(filter.GetTerm(i).m_Value, "");
        EXPECT_EQ(filter.GetTerm(i).m_Field, "");
        EXPECT_EQ(filter.GetTerm(i).m_Operator, qbFILTER_CONTAINS);
    }
    EXPECT_EQ(filter.ParseCondition(""), 0);
}

TEST_F(FilterFixture, EvaluatesTermsAgainstFieldTexts)
{
    TextObject* object = Make(
        {{"GenericUID", "ABCdef"}, {"Count", "5.0"}, {"Big", "6"}, {"Word", "abc"}, {"Message", "a,b a+b"}});
    // The alias "UID" stands for the stored "GenericUID", so "uid=abc" reads "ABCdef"; the stored
    // name also works directly.
    m_Filter.AddField("UID", "GenericUID");
    struct Case
    {
        const char* condition;
        bool holds;
    };
    const Case cases[] = {
        {"uid=abc", true}, // alias ignoring case, contains ignoring case
        {"UID=CDE", true},
        {"uid==abc", false},
        {"uid==ABCdef", true},
        {"uid!=ABCdef", false},
        {"uid!=ABC", true},
        {"GenericUID==ABCdef", true},
        {"Count>5", false}, // 5.0 is not larger than 5
        {"Count<5.5", true},
        {"Big>5", true},
        {"Word>5", false}, // not a number
        {"Big>abc", false},
        {"Nothing==", true}, // an unknown field reads as ""
        {"Nothing=x", false},
        {"Message=a\\,b", true},
        {"Message=a\\+b", true},
        {"Message==x+Big==6", true}, // one of the terms suffices
        {"Message==x+Big==7", false},
        {"+Message==x", true},                        // an empty term holds for every object
        {"t0+t1+t2+t3+t4+t5+t6+t7+t8+t9+abc", false}, // the eleventh term is ignored
    };
    for (const Case& c : cases)
    {
        // Each case is a single condition, as the assert checks, so Evaluate judges exactly the
        // terms that ParseCondition has just stored.
        const wxArrayString conditions = qbObjectFilter::SplitEscaped(c.condition, ',');
        ASSERT_EQ(conditions.size(), 1u) << c.condition;
        m_Filter.ParseCondition(conditions[0]);
        EXPECT_EQ(m_Filter.Evaluate(object), c.holds) << c.condition;
    }
}

TEST_F(FilterFixture, OwnPropertyComesBeforeAliasAndAliasesAreTriedInOrder)
{
    // "UID" reads "second": the own property UID and the alias to A both hold "", and the alias to
    // B, registered next, gives "second". "field" finds no own property of that exact name and
    // reaches C through the alias "Field", while "Field" finds the own property.
    TextObject* object = Make({{"UID", ""}, {"A", ""}, {"B", "second"}, {"C", "third"}, {"Field", "own"}});
    m_Filter.AddField("Field", "C");
    m_Filter.AddField("uid", "A");
    m_Filter.AddField("UID", "B");
    m_Filter.AddField("uId", "C"); // not added: the name C is registered already
    EXPECT_EQ(m_Filter.GetFieldValue(object, "UID"), "second");
    EXPECT_EQ(m_Filter.GetFieldValue(object, "field"), "third");
    EXPECT_EQ(m_Filter.GetFieldValue(object, "Field"), "own");
    EXPECT_EQ(m_Filter.GetFieldValue(object, "none"), "");
    EXPECT_EQ(m_Filter.GetFieldValue(object, ""), "");
    m_Filter.ClearFields();
    m_Filter.AddField("", "B");
    EXPECT_EQ(m_Filter.GetFieldValue(object, ""), "second") << "an empty field is a name like any other here";
}

TEST_F(FilterFixture, BareValueSearchesTheRegisteredFieldsJoined)
{
    // The registered fields are joined before the search. "xxab" and "cyy" give "xxabcyy", which
    // contains "abc". "zzz" sits in an unregistered field, and once First is removed, "cyy" alone
    // lacks "abc".
    TextObject* object = Make({{"First", "xxab"}, {"Second", "cyy"}, {"Other", "zzz"}});
    m_Filter.ParseCondition("abc");
    EXPECT_FALSE(m_Filter.Evaluate(object)) << "no field registered, nothing to search";
    m_Filter.AddField("1", "First");
    m_Filter.AddField("2", "Second");
    EXPECT_TRUE(m_Filter.Evaluate(object)) << "registrations after the parse count";
    m_Filter.ParseCondition("zzz");
    EXPECT_FALSE(m_Filter.Evaluate(object));
    m_Filter.RemoveField("1", "First");
    m_Filter.ParseCondition("abc");
    EXPECT_FALSE(m_Filter.Evaluate(object));
}

// The joined text mixes texts read where they are stored (ASCII) with texts that are fetched
// (not ASCII, or given by an override of GetPropertyText), in the registered order.
TEST_F(FilterFixture, ABareValueJoinsStoredAndFetchedTextsAlike)
{
    // Each object joins A and then B in the registered order, whatever order its map stores them
    // in: object 1 gives "xab" and object 2 gives "fanQ5". "yx" lies across no joined text.
    // "=LAMP..." has an empty field and is searched like a bare value. "q5,fan" is two conditions,
    // and object 2 passes both.
    Make({{"A", "Lamp"}, {"B", wxString::FromUTF8("\xC3\x84rger")}});
    Make({{"A", "x"}, {"B", "ab"}});
    Make<ComputedText>({{"A", "fan"}, {"B", "q"}}); // reads B as "Q5"
    Make({{"B", wxString::FromUTF8("\xC3\xA4x")}, {"A", "y"}});
    m_Filter.AddField("a", "A");
    m_Filter.AddField("b", "B");
    const struct
    {
        const char* expression;
        std::vector<int> matching;
    } cases[] = {
        {"\xC3\x84rger", {0}}, {"lamp\xC3\x84", {0}}, {"=LAMP\xC3\x84R", {0}}, {"xab", {1}},
        {"fanq5", {2}},         {"yx", {}},            {"y\xC3\xA4x", {3}},      {"q5,fan", {2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Matching(wxString::FromUTF8(c.expression)), c.matching) << c.expression;
}

TEST_F(FilterFixture, ExpressionsKeepObjectsPassingEveryCondition)
{
    Make({{"Name", "alpha"}, {"Count", "1"}});
    Make({{"Name", "beta"}, {"Count", "2"}});
    Make({{"Name", "gamma"}, {"Count", "3"}});
    Make({{"Name", "alphabet"}, {"Count", "4"}});
    struct Case
    {
        const char* expression;
        std::vector<int> passing;
    };
    // The empty expression keeps every object. A blank expression is one empty condition and keeps
    // none, as does an empty condition before or between others, while a trailing "," adds no
    // condition. "Name=a" holds for all four because each name contains "a".
    const Case cases[] = {
        {"", {0, 1, 2, 3}},
        {" ", {}},
        {"Name=a,,Count>0", {}},
        {",Name=a", {}},
        {"Name=a,", {0, 1, 2, 3}},
        {"Name=alpha", {0, 3}},
        {"Name=alpha,Count>1", {3}},
        {"Name==beta+Name==gamma,Count<3", {1}},
        {"Name=ALPHA, Count != 1", {3}},
        {"Name=alpha,Count>1\\", {3}}, // the unfinished escape leaves the conditions before it
        {"Name=alpha\\", {0, 3}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Matching(c.expression), c.passing) << c.expression;
        // Passes must agree, object by object, with the list that Filter gave for the same
        // expression.
        for (size_t i = 0; i < m_Owned.size(); ++i)
        {
            const bool expected = std::count(c.passing.begin(), c.passing.end(), static_cast<int>(i)) > 0;
            EXPECT_EQ(m_Filter.Passes(m_Owned[i].get(), c.expression), expected) << c.expression << " #" << i;
        }
    }
    // FirstMatch returns the first object in source order that passes, here gamma with Count 3, or
    // nullptr when none passes.
    EXPECT_EQ(m_Filter.FirstMatch("Count>2"), m_Owned[2].get());
    EXPECT_EQ(m_Filter.FirstMatch("Count>9"), nullptr);
}

TEST_F(FilterFixture, FilterIntoKeepsAndFiltersWhatTheListHeld)
{
    TextObject* a = Make({{"Name", "keep"}});
    TextObject* b = Make({{"Name", "drop"}});
    TextObject outsider(std::map<wxString, wxString>{{"Name", "keep too"}});
    qbObjectWithPropertiesPool list;
    list.Append(&outsider);
    list.Append(b);
    list.Append(a);
    // The list keeps its own entries that pass, outsider and a, and drops b. It then gets a again
    // from the source, so a appears twice.
    m_Filter.FilterInto(&list, "Name=keep");
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list[0], &outsider);
    EXPECT_EQ(list[1], a);
    EXPECT_EQ(list[2], a);

    // The terms left behind are those of the last condition, as for a parse of it.
    m_Filter.FilterInto(&list, "Name=keep,Name!=x+y");
    // "Name!=x+y" gives two terms, the second with the bare value "y".
    EXPECT_EQ(m_Filter.GetTermCount(), 2);
    EXPECT_EQ(m_Filter.GetTerm(1).m_Value, "y");

    const size_t count = list.GetCount();
    // With no source, the list count stays as it was.
    m_Filter.m_Source = nullptr;
    m_Filter.FilterInto(&list, "Name=nothing");
    EXPECT_EQ(list.GetCount(), count) << "without a source the list is left alone";
}

TEST_F(FilterFixture, ReadsFieldsAsAnOverrideOfGetPropertyTextGivesThem)
{
    Make({{"Shown", "stored"}, {"B", "b"}});
    Make<ComputedText>({{"B", "b"}});
    Make<ComputedText>({{"Shown", "stored"}, {"Long", "long"}});
    m_Filter.AddField("alias", "B");
    struct Case
    {
        const char* expression;
        std::vector<int> passing;
    };
    // Objects 1 and 2 are ComputedText and read Shown as "computed" whatever is stored, so
    // "Shown==stored" holds only for object 0. Object 1 reads B as "B5", directly, through the
    // alias, and in the bare search for "b5".
    const Case cases[] = {
        {"Shown=computed", {1, 2}},
        {"Shown==stored", {0}},
        {"B==b", {0}},
        {"alias==B5", {1}},
        {"b5", {1}}, // a bare value searches the registered fields
        {"Long.Other==other", {1, 2}},
        {"Long==long", {2}},
        {"Long.x==long", {2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Matching(c.expression), c.passing) << c.expression;
    EXPECT_EQ(m_Filter.GetFieldValue(m_Owned[1].get(), "Shown"), "computed");
    EXPECT_EQ(m_Filter.GetFieldValue(m_Owned[1].get(), "ALIAS"), "B5");
    // "=" is a contains test, so "comp" is found in the computed "computed".
    EXPECT_TRUE(m_Filter.Passes(m_Owned[2].get(), "Shown=comp"));
}

// The filter reads the properties of an object in place only when its class leaves
// GetPropertyText alone, however the class reaches qbObjectWithProperties (a second base, a
// virtual base, a diamond). Whatever the answer, every field reads as GetPropertyText gives it.
TEST(ObjectFilterReading, TellsAnOverrideOfGetPropertyTextFromNone)
{
    using Texts = std::map<wxString, wxString>;
    struct Other
    {
        virtual ~Other() = default;
        virtual int Value() const { return 1; }
    };
    struct SecondPlain : Other, TextObject
    {
        explicit SecondPlain(const Texts& texts) : TextObject(texts) {}
    };
    struct SecondComputed : Other, ComputedText
    {
        explicit SecondComputed(const Texts& texts) : ComputedText(texts) {}
    };
    struct InheritsTheOverride : ComputedText
    {
        using ComputedText::ComputedText;
    };
    // Overrides, and gives what the base gives with a mark around it.
    struct CallsTheBase : TextObject
    {
        using TextObject::TextObject;
        wxString GetPropertyText(const wxString& path) const override
        {
            return "[" + TextObject::GetPropertyText(path) + "]";
        }
    };
    struct VirtualPlain : Other, virtual TextObject
    {
        explicit VirtualPlain(const Texts& texts) : TextObject(texts) {}
    };
    struct VirtualComputed : Other, virtual TextObject
    {
        explicit VirtualComputed(const Texts& texts) : TextObject(texts) {}
        wxString GetPropertyText(const wxString& path) const override
        {
            return path == "Shown" ? wxString("computed") : TextObject::GetPropertyText(path);
        }
    };
    struct Left : virtual TextObject
    {
        wxString GetPropertyText(const wxString& path) const override { return "left " + path; }
    };
    struct Right : Other, virtual TextObject
    {
    };
    struct Diamond : Right, Left
    {
        explicit Diamond(const Texts& texts) : TextObject(texts) {}
    };

    // The expected flag is true only where no class on the way overrides GetPropertyText. In the
    // diamond, Left's override is the final one for the shared virtual base, so the diamond is not
    // plain.
    const Texts texts{{"Shown", "stored"}, {"B", "b"}};
    struct Case
    {
        const char* name;
        std::unique_ptr<qbObjectWithProperties> object;
        bool plain;
    };
    Case cases[] = {
        {"plain", std::make_unique<TextObject>(texts), true},
        {"overrides", std::make_unique<ComputedText>(texts), false},
        {"second base", std::make_unique<SecondPlain>(texts), true},
        {"second base that overrides", std::make_unique<SecondComputed>(texts), false},
        {"inherits an override", std::make_unique<InheritsTheOverride>(texts), false},
        {"overrides and calls the base", std::make_unique<CallsTheBase>(texts), false},
        {"virtual base", std::make_unique<VirtualPlain>(texts), true},
        {"virtual base, overrides", std::make_unique<VirtualComputed>(texts), false},
        {"diamond, one side overrides", std::make_unique<Diamond>(texts), false},
    };
#if !defined(__GXX_ABI_VERSION)
    // __GXX_ABI_VERSION is defined by GCC-compatible compilers. Elsewhere HasPlainPropertyText is
    // expected to be false for every case.
    for (Case& c : cases)
        c.plain = false; // nothing can be told: every object is asked
#endif
    qbObjectFilter filter(nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const qbObjectWithProperties& object = *c.object;
        // Whatever the flag says, GetFieldValue and an "==" test through Passes must read each
        // field, including the absent "None", exactly as GetPropertyText gives it.
        EXPECT_EQ(object.HasPlainPropertyText(), c.plain);
        for (const wxString field : {"Shown", "B", "None"})
        {
            const wxString text = object.GetPropertyText(field);
            EXPECT_EQ(filter.GetFieldValue(c.object.get(), field), text) << field;
            EXPECT_TRUE(filter.Passes(c.object.get(), field + "==" + text)) << field;
            std::string_view ascii;
            // When GetPropertyAscii returns true, the ASCII text it gives in place must equal what
            // GetPropertyText gives.
            if (object.GetPropertyAscii(field, ascii))
            {
                EXPECT_EQ(wxString::FromAscii(ascii.data(), ascii.size()), text) << field;
            }
        }
    }
}

TEST_F(FilterFixture, WithoutParsedTermsEveryObjectFails)
{
    TextObject* object = Make({{"Name", "a"}});
    // A fresh filter and an empty Apply both leave no terms, and with no terms Evaluate fails.
    // After ParseCondition("Name=a") the single term holds.
    EXPECT_FALSE(m_Filter.Evaluate(object)) << "a fresh filter";
    m_Filter.Apply("");
    EXPECT_EQ(m_Filter.GetTermCount(), 0);
    EXPECT_FALSE(m_Filter.Evaluate(object)) << "after an empty expression";
    m_Filter.ParseCondition("Name=a");
    EXPECT_TRUE(m_Filter.Evaluate(object));
    EXPECT_EQ(m_Filter.ParseCondition(""), 0);
    EXPECT_FALSE(m_Filter.Evaluate(object)) << "an empty condition has no terms";
}

TEST_F(FilterFixture, FilteringTheSourceIntoItselfEnds)
{
    Make({{"Name", "a"}});
    Make({{"Name", "b"}});
    // Filtering a, b into their own pool drops b and appends a again, which gives indices 0, 0,
    // and the call ends.
    m_Filter.FilterInto(&m_Source, "Name=a");
    EXPECT_EQ(Indices(&m_Source), (std::vector<int>{0, 0}));
}

TEST_F(FilterFixture, ChangedRegistrationsApplyToAKeptExpression)
{
    TextObject* object = Make({{"GenericUID", "0123-4567ABCD"}});
    // The same expression is used each time, and only the registrations change between the calls:
    // adding "UID" makes "uid=4567" hold, and ClearFields undoes that.
    EXPECT_FALSE(m_Filter.Passes(object, "uid=4567"));
    m_Filter.AddField("UID", "GenericUID");
    EXPECT_TRUE(m_Filter.Passes(object, "uid=4567"));
    m_Filter.ClearFields();
    EXPECT_FALSE(m_Filter.Passes(object, "uid=4567"));
}

TEST(ObjectFilterFields, RegistersNamesOnceAndRemovesEachArrayOnItsOwn)
{
    qbObjectFilter filter(nullptr);
    // An alias is added only with a new name: ("X", "NameA") adds nothing, while ("A", "NameB")
    // adds a second "A".
    filter.AddField("A", "NameA");
    filter.AddField("A", "NameB");
    filter.AddField("X", "NameA");
    EXPECT_EQ(Items(filter.GetFieldNames()), (std::vector<wxString>{"NameA", "NameB"}));
    EXPECT_EQ(Items(filter.GetFieldAliases()), (std::vector<wxString>{"A", "A"}));

    {
        AssertCounter asserts;
        // An unknown alias raises one assertion, yet NameA is still removed from the names while
        // the aliases stay as they were.
        filter.RemoveField("never", "NameA");
        EXPECT_EQ(asserts.Asserts(), 1);
    }
    EXPECT_EQ(Items(filter.GetFieldNames()), (std::vector<wxString>{"NameB"}));
    EXPECT_EQ(Items(filter.GetFieldAliases()), (std::vector<wxString>{"A", "A"}));

    {
        AssertCounter asserts;
        // With an unknown name, one assertion is raised and one "A" is removed from the aliases,
        // while the names stay.
        filter.RemoveField("A", "never");
        EXPECT_EQ(asserts.Asserts(), 1);
    }
    EXPECT_EQ(Items(filter.GetFieldNames()), (std::vector<wxString>{"NameB"}));
    EXPECT_EQ(Items(filter.GetFieldAliases()), (std::vector<wxString>{"A"}));

    filter.ClearFields();
    EXPECT_TRUE(filter.GetFieldNames().empty());
    EXPECT_TRUE(filter.GetFieldAliases().empty());
}

// Written apart from the filter (PlainObjectFilter), under locales that change between uses.
TEST(ObjectFilterDifferential, AgreesWithThePlainAlgorithm)
{
    // When the Turkish and German locales cannot be built, only the two C locales are drawn.
    qbtest::CompiledLocales made({"tr_TR", "de_DE"});
    std::vector<const char*> locales{"C", "C.UTF-8"};
    if (made.Made())
        locales.insert(locales.end(), {"tr_TR.UTF-8", "de_DE.UTF-8"});
    const wxString names[] = {"A", "B", "x", "GenericUID", "Generic UID", "Long.Name", "Long", "Shown", "Id"};
    const wxString texts[] = {"",
                              "a",
                              "ab",
                              "AB",
                              "aB c",
                              "5",
                              "10",
                              "5.0",
                              "1,5",
                              "2,25",
                              "-2",
                              "abc",
                              "x,y",
                              "nan",
                              "inf",
                              "computed",
                              "B5",
                              "I",
                              "i",
                              wxString::FromUTF8("\xC4\xB1"), // dotless i
                              wxString::FromUTF8("\xC4\xB0"), // capital I with a dot
                              wxString::FromUTF8("\xC3\x84rger"),
                              wxString::FromUTF8("\xC3\xA4RGER"),
                              " \t1\x1C"};
    const wxString fields[] = {"",     "A",          "a",    "b",           "uid",   "UID", "X",  "x",
                               "B",    "Long",       "none", "Generic UID", "Shown", "ID",  "id", "Long.Other",
                               wxString::FromUTF8("\xC4\xB0" "D")};
    const wxString operators[] = {"=", "==", "!=", "<", ">", "<=", ""};
    // The fixed seed makes every run draw the same objects and expressions, so a failure can be
    // repeated.
    std::mt19937 random(20261212);
    // Each call to pick advances the one generator, so the order of the calls fixes every later
    // draw.
    auto pick = [&](const auto& items) { return items[random() % std::size(items)]; };
    // Each category on its own, of the program or of this thread alone.
    auto switchLocale = [&]() -> locale_t {
        const char* ctype = pick(locales);
        const char* numeric = pick(locales);
        if (random() % 4 == 0)
        {
            locale_t own = qbtest::CompiledLocales::ForThread(ctype, numeric);
            uselocale(own);
            return own;
        }
        std::setlocale(LC_CTYPE, ctype);
        std::setlocale(LC_NUMERIC, numeric);
        return nullptr;
    };
    // The thread must be back on the global locale before its own locale is freed, because freeing
    // a locale that a thread still uses is undefined in POSIX.
    auto leaveLocale = [](locale_t own) {
        if (own)
        {
            uselocale(LC_GLOBAL_LOCALE);
            freelocale(own);
        }
    };

    for (int round = 0; round < 400; ++round)
    {
        std::vector<std::unique_ptr<TextObject>> owned;
        qbObjectWithPropertiesPool source;
        std::vector<qbObjectWithProperties*> plain;
        // Up to 39 objects, each with up to four properties; a repeated name overwrites the
        // earlier text. One in three is a ComputedText, so overrides are read as well.
        const int count = random() % 40;
        for (int i = 0; i < count; ++i)
        {
            std::map<wxString, wxString> properties;
            for (int p = random() % 5; p > 0; --p)
                properties[pick(names)] = pick(texts);
            if (random() % 3 == 0)
                owned.push_back(std::make_unique<ComputedText>(properties));
            else
                owned.push_back(std::make_unique<TextObject>(properties));
            source.Append(owned.back().get());
            plain.push_back(owned.back().get());
        }
        qbObjectFilter filter(&source);
        qbtest::PlainObjectFilter reference;
        // Up to three registrations are made alike on both filters, and an alias or a name may
        // repeat.
        for (int f = random() % 4; f > 0; --f)
        {
            const wxString alias = pick(fields);
            const wxString name = pick(names);
            filter.AddField(alias, name);
            reference.AddField(alias, name);
        }

        wxString expression;
        // One to three conditions joined by ",", or, one time in eight, by an escaped "\\," that
        // keeps them in one condition. Each condition has one to three terms joined by "+", and
        // one round in eight ends in an unfinished "\\".
        for (int c = random() % 3 + 1; c > 0; --c)
        {
            if (!expression.empty())
                expression += random() % 8 ? "," : "\\,";
            for (int t = random() % 3 + 1; t > 0; --t)
                expression += pick(fields) + pick(operators) + pick(texts) + (t > 1 ? "+" : "");
        }
        if (random() % 8 == 0)
            expression += "\\";

        // The same expression again and again, under another locale each time.
        for (int use = 0; use < 3; ++use)
        {
            // Filter, FilterEach and Passes must all agree with the reference under each of three
            // locales, with the same expression reused.
            const locale_t own = switchLocale();
            const std::vector<qbObjectWithProperties*> expected = reference.Filter(plain, expression);
            std::vector<qbObjectWithProperties*> actual;
            for (auto* node = filter.Filter(expression)->GetFirst(); node; node = node->GetNext())
                actual.push_back(node->GetData());
            EXPECT_EQ(actual, expected) << expression;
            std::vector<qbObjectWithProperties*> handed;
            filter.FilterEach(expression, [&](qbObjectWithProperties* object) { handed.push_back(object); });
            EXPECT_EQ(handed, expected) << expression;
            for (qbObjectWithProperties* object : plain)
                EXPECT_EQ(filter.Passes(object, expression),
                          std::find(expected.begin(), expected.end(), object) != expected.end())
                    << expression;
            leaveLocale(own);
        }

        // One condition parsed under one locale and judged under another.
        const wxString condition = expression.BeforeFirst(',');
        // The condition is cut at the first comma, escaped or not. Its terms are parsed under one
        // locale and judged under another, and the two filters must agree both on the terms and on
        // each object.
        locale_t own = switchLocale();
        const std::vector<qbtest::PlainObjectFilter::Term> terms = qbtest::PlainObjectFilter::ParseCondition(condition);
        ASSERT_EQ(filter.ParseCondition(condition), static_cast<int>(terms.size())) << condition;
        for (size_t t = 0; t < terms.size(); ++t)
        {
            EXPECT_EQ(filter.GetTerm(static_cast<int>(t)).m_Value, terms[t].value) << condition;
            EXPECT_EQ(filter.GetTerm(static_cast<int>(t)).m_Field, terms[t].field) << condition;
            EXPECT_EQ(filter.GetTerm(static_cast<int>(t)).m_Operator, terms[t].op) << condition;
        }
        leaveLocale(own);
        own = switchLocale();
        for (qbObjectWithProperties* object : plain)
            EXPECT_EQ(filter.Evaluate(object), reference.Evaluate(object, terms)) << condition;
        leaveLocale(own);
        // Every round ends in the C locale, so the next round and later tests start from it.
        std::setlocale(LC_ALL, "C");
        // Stops at the first failing round instead of repeating the failure up to 400 times.
        if (HasFailure())
            break;
    }
}

TEST_F(FilterFixture, ANullEntryReadsAsAnObjectWithoutProperties)
{
    Make({{"Name", "a"}});
    m_Source.Append(nullptr);
    // The null entry counts for the empty expression and fails "Name=a". It is the one entry whose
    // Name reads "", so only it passes "Name==".
    EXPECT_EQ(m_Filter.Filter("")->GetCount(), 2u);
    EXPECT_EQ(Matching("Name=a"), (std::vector<int>{0}));
    EXPECT_EQ(m_Filter.Filter("Name==")->GetCount(), 1u);
    EXPECT_EQ(m_Filter.Filter("Name==")->GetFirst()->GetData(), nullptr);
}

// Lower-casing, the aliases and the numbers follow the locale in force when an object is judged,
// whatever the filter was used or the expression parsed under before: Turkish lower-cases "I" to a
// dotless "ı", German reads "1,2" as a number. The locale is that of the C library, or one this
// thread uses for itself.
TEST_F(FilterFixture, JudgesByTheLocaleOfTheMoment)
{
    qbtest::CompiledLocales locales({"tr_TR", "de_DE"});
    if (!locales.Made())
        GTEST_SKIP() << "localedef could not make the locales";
    Make({{"Count", "I"}});
    Make({{"Count", "1,2"}});
    Make({{"Count", "i"}});
    m_Filter.AddField("ID", "Count");

    struct Case
    {
        const char* ctype;
        const char* numeric;
        const char* expression;
        std::vector<int> matching;
    };
    const char* tr = "tr_TR.UTF-8";
    const char* de = "de_DE.UTF-8";
    // Under C, "Count=I" matches both "I" and "i"; under Turkish the value and the texts
    // lower-case to different letters, so the two part. German reads "1,2" and "1,5" as numbers,
    // so "1,2" is less, while under C neither is a number. "id" reaches the alias ID under C, but
    // under Turkish "ID" lower-cases differently, so "id" is an unknown field that reads "". The
    // repeated C cases show that nothing carries over from the locale before.
    const Case cases[] = {
        {"C", "C", "Count=I", {0, 2}},       {tr, "C", "Count=I", {0}},
        {tr, "C", "Count=i", {2}},           {"C", "C", "Count=i", {0, 2}},
        {"C", "C", "Count<1\\,5", {}},      {"C", de, "Count<1\\,5", {1}},
        {"C", "C", "Count<1\\,5", {}},      {"C", "C", "id=\\,", {1}},
        {tr, "C", "id=\\,", {}},            {"C", "C", "id=\\,", {1}},
    };
    // Each case runs once under setlocale and once under a locale used by this thread alone.
    for (const bool ownThreadLocale : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(wxString::Format("%s under %s/%s, %s", c.expression, c.ctype, c.numeric,
                                          ownThreadLocale ? "this thread's own" : "setlocale"));
            locale_t own = nullptr;
            if (ownThreadLocale)
            {
                own = qbtest::CompiledLocales::ForThread(c.ctype, c.numeric);
                ASSERT_NE(own, nullptr);
                uselocale(own);
            }
            else
            {
                ASSERT_NE(std::setlocale(LC_CTYPE, c.ctype), nullptr);
                ASSERT_NE(std::setlocale(LC_NUMERIC, c.numeric), nullptr);
            }
            EXPECT_EQ(Matching(c.expression), c.matching);
            std::vector<int> passing;
            for (size_t i = 0; i < m_Owned.size(); ++i)
                if (m_Filter.Passes(m_Owned[i].get(), c.expression))
                    passing.push_back(static_cast<int>(i));
            EXPECT_EQ(passing, c.matching);
            if (own)
            {
                uselocale(LC_GLOBAL_LOCALE);
                freelocale(own);
            }
            // Reset after each case so that the next case starts from C in every category.
            std::setlocale(LC_ALL, "C");
        }

    // A condition parsed under one locale and judged under another: the value was lower-cased
    // when parsed, and both texts are lower-cased again and read as numbers when judged.
    m_Filter.ParseCondition("Count<1,5");
    // ParseCondition takes a single condition, so the comma in "1,5" needs no escape here.
    std::setlocale(LC_NUMERIC, de);
    EXPECT_TRUE(m_Filter.Evaluate(m_Owned[1].get()));
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_FALSE(m_Filter.Evaluate(m_Owned[1].get()));
    m_Filter.ParseCondition("Count=I");
    // The value was lower-cased to "i" at parse time under C. Under Turkish, object 0's "I"
    // lower-cases to the dotless i and no longer matches, while object 2's "i" still does.
    EXPECT_EQ(m_Filter.GetTerm(0).m_Value, "i");
    std::setlocale(LC_CTYPE, tr);
    EXPECT_FALSE(m_Filter.Evaluate(m_Owned[0].get()));
    EXPECT_TRUE(m_Filter.Evaluate(m_Owned[2].get()));
    std::setlocale(LC_CTYPE, "C");
}

// The toolkit's locale is the C library's: the filter follows it while it is in force. (A locale
// of the machine's own: the toolkit's leaks memory in the C library with LOCPATH set.)
TEST_F(FilterFixture, FollowsTheToolkitsLocale)
{
    std::setlocale(LC_ALL, "C");
    Make({{"Name", wxString::FromUTF8("\xC3\x84rger")}});
    const wxString small = wxString::FromUTF8("Name=\xC3\xA4");
    const wxString capital = wxString::FromUTF8("Name=\xC3\x84");
    // C knows no lower case of the A with dots.
    EXPECT_EQ(Matching(small), std::vector<int>{});
    // Under C, the capital A with dots stays as it is in both the value and the text and matches,
    // while the small one finds nothing.
    EXPECT_EQ(Matching(capital), std::vector<int>{0});
    {
        // While this wxLocale lives, the C library's character category is C.UTF-8, so the capital
        // lower-cases to the small letter and both searches match. Its destructor brings back the
        // C locale, and the small letter fails again.
        wxLocale utf8;
        ASSERT_TRUE(utf8.Init("C.UTF-8", "C", "C.UTF-8", false));
        EXPECT_EQ(Matching(capital), std::vector<int>{0});
        EXPECT_EQ(Matching(small), std::vector<int>{0});
    }
    EXPECT_EQ(Matching(small), std::vector<int>{});
}
