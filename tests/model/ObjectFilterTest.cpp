#include "ObjectFilter.h"

#include "AssertCounter.h"
#include "TextObject.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace
{
using qbtest::AssertCounter;
using qbtest::TextObject;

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
    template <class Object = TextObject> Object* Make(std::map<wxString, wxString> texts)
    {
        m_Owned.push_back(std::make_unique<Object>(std::move(texts)));
        m_Source.Append(m_Owned.back().get());
        return static_cast<Object*>(m_Owned.back().get());
    }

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
    EXPECT_EQ(filter.ParseCondition("t0+t1+t2+t3+t4+t5+t6+t7+t8+t9+t10"), 10);
    EXPECT_EQ(filter.GetTerm(9).m_Value, "t9");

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
        const wxArrayString conditions = qbObjectFilter::SplitEscaped(c.condition, ',');
        ASSERT_EQ(conditions.size(), 1u) << c.condition;
        m_Filter.ParseCondition(conditions[0]);
        EXPECT_EQ(m_Filter.Evaluate(object), c.holds) << c.condition;
    }
}

TEST_F(FilterFixture, OwnPropertyComesBeforeAliasAndAliasesAreTriedInOrder)
{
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
        for (size_t i = 0; i < m_Owned.size(); ++i)
        {
            const bool expected = std::count(c.passing.begin(), c.passing.end(), static_cast<int>(i)) > 0;
            EXPECT_EQ(m_Filter.Passes(m_Owned[i].get(), c.expression), expected) << c.expression << " #" << i;
        }
    }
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
    m_Filter.FilterInto(&list, "Name=keep");
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list[0], &outsider);
    EXPECT_EQ(list[1], a);
    EXPECT_EQ(list[2], a);

    // The terms left behind are those of the last condition, as for a parse of it.
    m_Filter.FilterInto(&list, "Name=keep,Name!=x+y");
    EXPECT_EQ(m_Filter.GetTermCount(), 2);
    EXPECT_EQ(m_Filter.GetTerm(1).m_Value, "y");

    const size_t count = list.GetCount();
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
    for (Case& c : cases)
        c.plain = false; // nothing can be told: every object is asked
#endif
    qbObjectFilter filter(nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const qbObjectWithProperties& object = *c.object;
        EXPECT_EQ(object.HasPlainPropertyText(), c.plain);
        for (const wxString field : {"Shown", "B", "None"})
        {
            const wxString text = object.GetPropertyText(field);
            EXPECT_EQ(filter.GetFieldValue(c.object.get(), field), text) << field;
            EXPECT_TRUE(filter.Passes(c.object.get(), field + "==" + text)) << field;
            std::string_view ascii;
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
    m_Filter.FilterInto(&m_Source, "Name=a");
    EXPECT_EQ(Indices(&m_Source), (std::vector<int>{0, 0}));
}

TEST_F(FilterFixture, ChangedRegistrationsApplyToAKeptExpression)
{
    TextObject* object = Make({{"GenericUID", "0123-4567ABCD"}});
    EXPECT_FALSE(m_Filter.Passes(object, "uid=4567"));
    m_Filter.AddField("UID", "GenericUID");
    EXPECT_TRUE(m_Filter.Passes(object, "uid=4567"));
    m_Filter.ClearFields();
    EXPECT_FALSE(m_Filter.Passes(object, "uid=4567"));
}

TEST(ObjectFilterFields, RegistersNamesOnceAndRemovesEachArrayOnItsOwn)
{
    qbObjectFilter filter(nullptr);
    filter.AddField("A", "NameA");
    filter.AddField("A", "NameB");
    filter.AddField("X", "NameA");
    EXPECT_EQ(Items(filter.GetFieldNames()), (std::vector<wxString>{"NameA", "NameB"}));
    EXPECT_EQ(Items(filter.GetFieldAliases()), (std::vector<wxString>{"A", "A"}));

    {
        AssertCounter asserts;
        filter.RemoveField("never", "NameA");
        EXPECT_EQ(asserts.Asserts(), 1);
    }
    EXPECT_EQ(Items(filter.GetFieldNames()), (std::vector<wxString>{"NameB"}));
    EXPECT_EQ(Items(filter.GetFieldAliases()), (std::vector<wxString>{"A", "A"}));

    {
        AssertCounter asserts;
        filter.RemoveField("A", "never");
        EXPECT_EQ(asserts.Asserts(), 1);
    }
    EXPECT_EQ(Items(filter.GetFieldNames()), (std::vector<wxString>{"NameB"}));
    EXPECT_EQ(Items(filter.GetFieldAliases()), (std::vector<wxString>{"A"}));

    filter.ClearFields();
    EXPECT_TRUE(filter.GetFieldNames().empty());
    EXPECT_TRUE(filter.GetFieldAliases().empty());
}

namespace
{
// The filter as plainly written: every condition thins the whole list, every term reads its
// field through the object's GetPropertyText. The filter under test must agree with it.
class ReferenceFilter
{
public:
    explicit ReferenceFilter(const qbObjectFilter& fields) : m_Fields(fields) {}

    std::vector<qbObjectWithProperties*> Filter(const std::vector<qbObjectWithProperties*>& source,
                                                const wxString& expression)
    {
        std::vector<qbObjectWithProperties*> list = source;
        for (const wxString& condition : qbObjectFilter::SplitEscaped(expression, ','))
        {
            m_Parser.ParseCondition(condition);
            std::vector<qbObjectWithProperties*> kept;
            for (qbObjectWithProperties* object : list)
                if (Evaluate(object))
                    kept.push_back(object);
            list = kept;
        }
        return list;
    }

private:
    wxString FieldValue(qbObjectWithProperties* object, const wxString& field)
    {
        wxString text = object->GetPropertyText(field);
        const wxArrayString& aliases = m_Fields.GetFieldAliases();
        for (size_t i = 0; text.empty() && i < aliases.size(); ++i)
            if (aliases[i].Lower() == field.Lower())
                text = object->GetPropertyText(m_Fields.GetFieldNames()[i]);
        return text;
    }

    bool Evaluate(qbObjectWithProperties* object)
    {
        bool result = false;
        for (int t = 0; t < m_Parser.GetTermCount(); ++t)
        {
            const qbFilterTerm& term = m_Parser.GetTerm(t);
            wxString text;
            if (term.m_Field.empty())
                for (const wxString& name : m_Fields.GetFieldNames())
                    text += FieldValue(object, name);
            else
                text = FieldValue(object, term.m_Field);
            double a = 0, b = 0;
            const bool numbers =
                !text.empty() && text.ToDouble(&a) && !term.m_Value.empty() && term.m_Value.ToDouble(&b);
            switch (term.m_Operator)
            {
            case qbFILTER_CONTAINS:
                result |= text.Lower().Contains(term.m_Value.Lower());
                break;
            case qbFILTER_EQUAL:
                result |= text == term.m_Value;
                break;
            case qbFILTER_NOT_EQUAL:
                result |= text != term.m_Value;
                break;
            case qbFILTER_LESS:
                result |= numbers && a < b;
                break;
            case qbFILTER_GREATER:
                result |= numbers && a > b;
                break;
            }
        }
        return result;
    }

    const qbObjectFilter& m_Fields;
    qbObjectFilter m_Parser{nullptr};
};
} // namespace

TEST(ObjectFilterDifferential, AgreesWithThePlainAlgorithm)
{
    const wxString names[] = {"A", "B", "x", "GenericUID", "Generic UID", "Long.Name", "Long", "Shown"};
    const wxString texts[] = {"",
                              "a",
                              "ab",
                              "AB",
                              "aB c",
                              "5",
                              "10",
                              "5.0",
                              "-2",
                              "abc",
                              "x,y",
                              "nan",
                              "inf",
                              "computed",
                              "B5",
                              wxString::FromUTF8("\xC3\x84rger"),
                              wxString::FromUTF8("\xC3\xA4RGER")};
    const wxString fields[] = {"",  "A", "a",    "b",          "uid",  "UID",         "X",
                               "x", "B", "Long", "Long.Other", "none", "Generic UID", "Shown"};
    const wxString operators[] = {"=", "==", "!=", "<", ">", "<=", ""};
    std::mt19937 random(20261212);
    auto pick = [&](const auto& items) { return items[random() % std::size(items)]; };

    for (int round = 0; round < 300; ++round)
    {
        std::vector<std::unique_ptr<TextObject>> owned;
        qbObjectWithPropertiesPool source;
        std::vector<qbObjectWithProperties*> plain;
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
        for (int f = random() % 4; f > 0; --f)
            filter.AddField(pick(fields), pick(names));

        wxString expression;
        for (int c = random() % 3 + 1; c > 0; --c)
        {
            if (!expression.empty())
                expression += random() % 8 ? "," : "\\,";
            for (int t = random() % 3 + 1; t > 0; --t)
                expression += pick(fields) + pick(operators) + pick(texts) + (t > 1 ? "+" : "");
        }

        ReferenceFilter reference(filter);
        const std::vector<qbObjectWithProperties*> expected = reference.Filter(plain, expression);
        std::vector<qbObjectWithProperties*> actual;
        for (auto* node = filter.Filter(expression)->GetFirst(); node; node = node->GetNext())
            actual.push_back(node->GetData());
        ASSERT_EQ(actual, expected) << expression;
        std::vector<qbObjectWithProperties*> handed;
        filter.FilterEach(expression, [&](qbObjectWithProperties* object) { handed.push_back(object); });
        ASSERT_EQ(handed, expected) << expression;
        for (qbObjectWithProperties* object : plain)
            ASSERT_EQ(filter.Passes(object, expression),
                      std::find(expected.begin(), expected.end(), object) != expected.end())
                << expression;
    }
}

TEST_F(FilterFixture, ANullEntryReadsAsAnObjectWithoutProperties)
{
    Make({{"Name", "a"}});
    m_Source.Append(nullptr);
    EXPECT_EQ(m_Filter.Filter("")->GetCount(), 2u);
    EXPECT_EQ(Matching("Name=a"), (std::vector<int>{0}));
    EXPECT_EQ(m_Filter.Filter("Name==")->GetCount(), 1u);
    EXPECT_EQ(m_Filter.Filter("Name==")->GetFirst()->GetData(), nullptr);
}
