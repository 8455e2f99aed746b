// Selects objects with properties from a list by a short text expression over their property
// texts. Owned by a pool or a filter box; it reads the objects and never changes them.
#pragma once

#include "ObjectWithProperties.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <array>
#include <string>
#include <vector>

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

    explicit qbObjectFilter(qbObjectWithPropertiesPool* source);
    qbObjectFilter(const qbObjectFilter&) = delete;
    qbObjectFilter& operator=(const qbObjectFilter&) = delete;

    // The result list is the filter's own; the next Apply, Filter or FirstMatch replaces it.
    void Apply(const wxString& expression);
    qbObjectWithPropertiesPool* Filter(const wxString& expression);
    qbObjectWithProperties* FirstMatch(const wxString& expression);
    // Appends the passing source objects to the list; entries already in it are filtered too.
    void FilterInto(qbObjectWithPropertiesPool* list, const wxString& expression);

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
    wxString GetFieldValue(qbObjectWithProperties* object, const wxString& field);

    // Splits at the separator; a separator right after a backslash belongs to the text.
    static wxArrayString SplitEscaped(const wxString& text, wxChar separator);

    int GetTermCount() const { return m_TermCount; }
    const qbFilterTerm& GetTerm(int index) const { return m_Terms.at(index); }
    const wxArrayString& GetFieldNames() const { return m_FieldNames; }
    const wxArrayString& GetFieldAliases() const { return m_FieldAliases; }

    qbObjectWithPropertiesPool* m_Source;

private:
    // The property names a field stands for, tried in order until one gives a text: the field
    // itself, then every name whose alias matches it ignoring case.
    using NameChain = std::vector<wxString>;

    // A parsed condition with what its evaluation needs worked out once: lower-cased values,
    // parsed numbers and the name chains of the current field registrations.
    struct Condition
    {
        std::array<qbFilterTerm, MaxTerms> terms;
        int count = 0;
        std::array<std::wstring, MaxTerms> loweredValues;
        std::array<double, MaxTerms> numbers{};
        std::array<bool, MaxTerms> isNumber{};
        // Per term: one chain for a named field, one per registered name for an empty field.
        std::array<std::vector<NameChain>, MaxTerms> chains;
        unsigned fieldsVersion = 0;
    };

    static Condition Parse(const wxString& condition);
    void Resolve(Condition& condition) const;
    NameChain ChainFor(const wxString& field) const;
    bool Holds(const Condition& condition, int term, qbObjectWithProperties* object);
    bool Satisfies(Condition& condition, qbObjectWithProperties* object);
    bool PassesAll(qbObjectWithProperties* object);
    void Compile(const wxString& expression);
    static wxString TextOf(qbObjectWithProperties* object, const NameChain& chain);

    qbObjectWithPropertiesPool m_Result;
    int m_TermCount = 0;
    wxArrayString m_FieldNames;
    wxArrayString m_FieldAliases;
    std::array<qbFilterTerm, MaxTerms> m_Terms;

    Condition m_Current;                 // the condition of ParseCondition, for Evaluate
    wxString m_CompiledExpression;       // the expression m_Compiled stands for
    bool m_HasCompiled = false;
    std::vector<Condition> m_Compiled;   // its conditions, for FilterInto and Passes
    unsigned m_FieldsVersion = 1;        // bumped by every change of the field registrations
    std::wstring m_Lowered;              // scratch buffer of the contains test
};
