// Selects objects with properties from a list by a short text expression over their property
// texts. Owned by a pool or a filter box; it reads the objects and never changes them.
#pragma once

#include "ObjectWithProperties.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// How a term compares a field's text with its value.
enum
{
    qbFILTER_CONTAINS = 0,  // "=" or a bare value: contains, ignoring case
    qbFILTER_EQUAL = 1,     // "=="
    qbFILTER_NOT_EQUAL = 2, // "!="
    qbFILTER_LESS = 3,      // "<", both texts numbers
    qbFILTER_GREATER = 4    // ">", both texts numbers
};

// One parsed term: a field (a property name, an alias, or empty for all registered fields), an
// operator and the value compared with the field's text.
struct qbFilterTerm
{
    wxString m_Value;
    wxString m_Field;
    int m_Operator = qbFILTER_CONTAINS;
};

class qbObjectFilter
{
public:
    static constexpr int MaxTerms = 10;

    explicit qbObjectFilter(const qbObjectWithPropertiesPool* source);
    qbObjectFilter(const qbObjectFilter&) = delete;
    qbObjectFilter& operator=(const qbObjectFilter&) = delete;

    // The result list is the filter's own; the next Apply, Filter or FirstMatch replaces it.
    void Apply(const wxString& expression);
    qbObjectWithPropertiesPool* Filter(const wxString& expression);
    qbObjectWithProperties* FirstMatch(const wxString& expression);
    // Appends the passing source objects to the list; entries already in it are filtered too.
    void FilterInto(qbObjectWithPropertiesPool* list, const wxString& expression);
    // Hands each passing source object to take, in source order, as soon as it is judged: what
    // take reads of it is then still in the cache. Take must leave the source and this filter
    // alone.
    void FilterEach(const wxString& expression, const std::function<void(qbObjectWithProperties*)>& take);

    // Whether one object satisfies the whole expression, as FilterInto would judge it, without
    // walking the source. The parsed expression is kept, so asking for many objects in a row
    // with the same expression costs one parse.
    bool Passes(qbObjectWithProperties* object, const wxString& expression);

    // Registers an alias under which a property name may be named in expressions.
    void AddField(const wxString& alias, const wxString& name);
    void RemoveField(const wxString& alias, const wxString& name);
    void ClearFields();

    // Replaces the current terms by those of one condition; returns their number.
    int ParseCondition(const wxString& condition);
    // True when the object satisfies at least one term of the condition parsed last.
    bool Evaluate(qbObjectWithProperties* object);
    // A field's text is the object's GetPropertyText of the field, else that of the first aliased
    // name that has a non-empty text.
    wxString GetFieldValue(qbObjectWithProperties* object, const wxString& field);

    // Splits at the separator; a separator right after a backslash belongs to the text.
    static wxArrayString SplitEscaped(const wxString& text, wxChar separator);

    int GetTermCount() const { return m_TermCount; }
    const qbFilterTerm& GetTerm(int index) const;
    const wxArrayString& GetFieldNames() const { return m_FieldNames; }
    const wxArrayString& GetFieldAliases() const { return m_FieldAliases; }

    const qbObjectWithPropertiesPool* m_Source;

private:
    // Indices into Program::names: the names a field stands for, tried in order until one gives
    // a text (the field itself, then every name whose alias matches it ignoring case).
    using NameChain = std::vector<int>;

    // The names of the character and number locales in force for this thread: lower-casing,
    // matching aliases and reading numbers give the same answers under the same names.
    struct LocaleKey
    {
        std::string ctype;
        std::string numeric;

        static LocaleKey Current();
        bool IsCurrent() const;
    };

    // A parsed condition with what its evaluation needs worked out once per locale.
    struct Condition
    {
        std::array<qbFilterTerm, MaxTerms> terms;
        int count = 0;
        std::array<std::wstring, MaxTerms> loweredValues;
        std::array<double, MaxTerms> numbers{};
        std::array<bool, MaxTerms> isNumber{};
        // Per term: one chain for a named field, one per registered name for an empty field.
        std::array<std::vector<NameChain>, MaxTerms> chains;
    };

    // Conditions that are judged together, with the names they read. An object's properties
    // are looked up for all names in one walk, and each text is fetched once.
    struct Program
    {
        std::vector<Condition> conditions;
        // As the expression and the registrations give them, for objects that answer themselves.
        std::vector<wxString> names;
        // Each name up to its first ".": the name of the property that gives its text.
        std::vector<qbPropertyText> keys;
        // The lower case of each ASCII character.
        std::array<wchar_t, 128> asciiLower{};
        // What the chains, the lowered values and numbers and the table were worked out for.
        unsigned fieldsVersion = 0;
        LocaleKey locale;
    };

    static Condition Parse(const wxString& condition);
    // Works out what judging needs, unless it was worked out for the registrations and the
    // locale in force now.
    void Resolve(Program& program) const;
    NameChain ChainFor(Program& program, const wxString& field) const;
    std::vector<wxString> AliasedNames(const wxString& field) const;
    void Compile(const wxString& expression);
    bool JudgeOne(Program& program, qbObjectWithProperties* object);
    // Judges the source objects with the compiled expression.
    void JudgeSource(const std::function<void(qbObjectWithProperties*)>& take);
    // Makes the object the one whose texts are read: finds its properties for the program's
    // names, unless its class gives its texts itself.
    void Load(const Program& program, qbObjectWithProperties* object);
    bool Satisfies(const Condition& condition);
    bool Holds(const Condition& condition, int term);
    // Reading the stored text of plain string properties in place spares a wxString per field
    // (asking every object's GetPropertyText made filtering 100,000 entries take a quarter to a
    // half longer); numbers are still read from a wxString, so their conversion stays the
    // toolkit's. This rests on the object's class leaving GetPropertyText alone
    // (HasPlainPropertyText) and on the property being exactly a qbStringProperty, whose display
    // text is its value. Checked by the tests ObjectFilterDifferential.AgreesWithThePlainAlgorithm,
    // ObjectFilterReading.TellsAnOverrideOfGetPropertyTextFromNone and the fuzz target.
    static bool HoldsWithoutNumbers(int op);
    // The chain's text as stored bytes, when every property read until the first non-empty text
    // is a plain string property holding ASCII; false when the text must be fetched instead.
    bool AsciiTextOf(const NameChain& chain, std::string_view& bytes) const;
    bool HoldsForAscii(const Condition& condition, int term, std::string_view text);
    // The contains test of a term without a field, over the texts of all registered fields.
    bool JoinedContains(const Condition& condition, int term);
    // The text of the object being judged for one chain: its first non-empty text.
    const wxString& TextOf(const NameChain& chain);
    const wxString& Fetch(size_t index);

    qbObjectWithPropertiesPool m_Result;
    int m_TermCount = 0;
    wxArrayString m_FieldNames;
    wxArrayString m_FieldAliases;
    std::array<qbFilterTerm, MaxTerms> m_Terms;

    Program m_Current;  // the condition of ParseCondition, for Evaluate
    Program m_Compiled; // the expression of FilterInto and Passes
    // What the compiled expression was parsed from, and under which locale: parsing lower-cases
    // the values of "=".
    std::optional<wxString> m_CompiledExpression;
    LocaleKey m_CompiledLocale;
    unsigned m_FieldsVersion = 1; // bumped by every change of the field registrations

    // The loaded object, whether it is asked for its texts (its class overrides GetPropertyText),
    // else its properties for the program's names; and the texts as fetched.
    const Program* m_Loaded = nullptr;
    qbObjectWithProperties* m_Object = nullptr;
    bool m_Asks = false;
    std::vector<qbProperty*> m_Found;
    std::vector<wxString> m_Texts;
    std::vector<bool> m_Fetched;
    std::wstring m_Lowered; // scratch buffer of the contains test
};
