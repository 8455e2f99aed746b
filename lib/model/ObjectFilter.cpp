#include "ObjectFilter.h"

#include <wx/debug.h>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace
{
wxString Trimmed(wxString text)
{
    return text.Trim(true).Trim(false);
}

void LowerInto(const wxString& text, std::wstring& out)
{
    out.clear();
    out.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        out.push_back(static_cast<wchar_t>(wxTolower(*it)));
}

// Where a term's field ends and its value starts, per operator. The order is the search order:
// "==" and "!=" contain "=", and "<=" is read as "=".
struct OperatorRule
{
    const char* searched;
    int op;
    wxChar fieldEnd;
    wxChar valueStart;
    bool valueAfterLast;
};
const OperatorRule OperatorRules[] = {
    {"==", qbFILTER_EQUAL, '=', '=', true},
    {"!=", qbFILTER_NOT_EQUAL, '!', '=', false},
    {"=", qbFILTER_CONTAINS, '=', '=', false},
    {"<", qbFILTER_LESS, '<', '<', false},
    {">", qbFILTER_GREATER, '>', '>', false},
};

// The toolkit's conversion: the whole text must be a number, and it must not be empty.
bool WholeNumber(const wxString& text, double& number)
{
    return !text.empty() && text.ToDouble(&number);
}
} // namespace

qbObjectFilter::qbObjectFilter(qbObjectWithPropertiesPool* source) : m_Source(source)
{
}

void qbObjectFilter::Apply(const wxString& expression)
{
    m_Result.Clear();
    FilterInto(&m_Result, expression);
}

qbObjectWithPropertiesPool* qbObjectFilter::Filter(const wxString& expression)
{
    Apply(expression);
    return &m_Result;
}

qbObjectWithProperties* qbObjectFilter::FirstMatch(const wxString& expression)
{
    Apply(expression);
    return m_Result.IsEmpty() ? nullptr : m_Result.GetFirst()->GetData();
}

void qbObjectFilter::FilterInto(qbObjectWithPropertiesPool* list, const wxString& expression)
{
    if (!m_Source || !list)
        return;
    Compile(expression);

    // Judging each object once against all conditions gives the same list as appending every
    // source object and then thinning the list condition by condition, without the appends and
    // removals of the objects that fail.
    for (auto* node = list->GetFirst(); node;)
    {
        auto* next = node->GetNext();
        if (!PassesAll(node->GetData()))
            list->DeleteNode(node);
        node = next;
    }
    // Counted first, so that filtering a list into itself cannot run on forever.
    size_t remaining = m_Source->GetCount();
    for (auto* node = m_Source->GetFirst(); node && remaining > 0; node = node->GetNext(), --remaining)
        if (PassesAll(node->GetData()))
            list->Append(node->GetData());

    // Leave the terms of the last condition in place, as parsing them one by one would.
    if (!m_Compiled.empty())
    {
        m_Terms = m_Compiled.back().terms;
        m_TermCount = m_Compiled.back().count;
        m_Current = m_Compiled.back();
    }
}

bool qbObjectFilter::Passes(qbObjectWithProperties* object, const wxString& expression)
{
    Compile(expression);
    return PassesAll(object);
}

void qbObjectFilter::Compile(const wxString& expression)
{
    if (!m_HasCompiled || m_CompiledExpression != expression)
    {
        m_Compiled.clear();
        for (const wxString& condition : SplitEscaped(expression, ','))
            m_Compiled.push_back(Parse(condition));
        m_CompiledExpression = expression;
        m_HasCompiled = true;
    }
}

bool qbObjectFilter::PassesAll(qbObjectWithProperties* object)
{
    for (Condition& condition : m_Compiled)
        if (!Satisfies(condition, object))
            return false;
    return true;
}

void qbObjectFilter::AddField(const wxString& alias, const wxString& name)
{
    if (m_FieldNames.Index(name, true) != wxNOT_FOUND)
        return;
    m_FieldNames.Add(name);
    m_FieldAliases.Add(alias);
    ++m_FieldsVersion;
}

void qbObjectFilter::RemoveField(const wxString& alias, const wxString& name)
{
    // Each array on its own: a missing alias does not keep the name from going, nor the reverse.
    const int nameIndex = m_FieldNames.Index(name, true);
    if (nameIndex != wxNOT_FOUND)
        m_FieldNames.RemoveAt(nameIndex);
    else
        wxFAIL_MSG("qbObjectFilter::RemoveField: the name is not registered");
    const int aliasIndex = m_FieldAliases.Index(alias, true);
    if (aliasIndex != wxNOT_FOUND)
        m_FieldAliases.RemoveAt(aliasIndex);
    else
        wxFAIL_MSG("qbObjectFilter::RemoveField: the alias is not registered");
    ++m_FieldsVersion;
}

void qbObjectFilter::ClearFields()
{
    m_FieldNames.Clear();
    m_FieldAliases.Clear();
    ++m_FieldsVersion;
}

int qbObjectFilter::ParseCondition(const wxString& condition)
{
    m_Current = Parse(condition);
    m_Terms = m_Current.terms;
    m_TermCount = m_Current.count;
    return m_TermCount;
}

qbObjectFilter::Condition qbObjectFilter::Parse(const wxString& text)
{
    Condition condition;
    const wxArrayString parts = SplitEscaped(text, '+');
    for (size_t i = 0; i < parts.size() && condition.count < MaxTerms; ++i)
    {
        const wxString& part = parts[i];
        qbFilterTerm& term = condition.terms[condition.count];
        const OperatorRule* rule = std::find_if(std::begin(OperatorRules), std::end(OperatorRules),
                                                [&](const OperatorRule& r) { return part.Contains(r.searched); });
        if (rule != std::end(OperatorRules))
        {
            term.m_Operator = rule->op;
            term.m_Field = part.BeforeFirst(rule->fieldEnd);
            term.m_Value = rule->valueAfterLast ? part.AfterLast(rule->valueStart) : part.AfterFirst(rule->valueStart);
            if (rule->op == qbFILTER_CONTAINS)
                term.m_Value = Trimmed(term.m_Value).Lower();
        }
        else
        {
            term.m_Value = part;
        }
        term.m_Field = Trimmed(term.m_Field);
        term.m_Value = Trimmed(term.m_Value);

        const int index = condition.count++;
        LowerInto(term.m_Value, condition.loweredValues[index]);
        condition.isNumber[index] = WholeNumber(term.m_Value, condition.numbers[index]);
    }
    return condition;
}

wxArrayString qbObjectFilter::SplitEscaped(const wxString& text, wxChar separator)
{
    wxArrayString result;
    wxString pending;
    size_t start = 0;
    while (start < text.length())
    {
        const size_t end = text.find(separator, start);
        const bool last = end == wxString::npos;
        wxString token = text.substr(start, last ? wxString::npos : end - start);
        if (token.EndsWith("\\"))
        {
            token.RemoveLast();
            pending += token;
            if (!last)
                pending += separator;
        }
        else
        {
            result.Add(Trimmed(pending + token));
            pending.clear();
        }
        start = last ? text.length() : end + 1;
    }
    // An unfinished escape at the very end keeps the text before it, so a filter typed up to a
    // backslash still filters; with nothing before it, it adds no (match-all or match-none) item.
    const wxString rest = Trimmed(pending);
    if (!rest.empty())
        result.Add(rest);
    return result;
}

qbObjectFilter::NameChain qbObjectFilter::ChainFor(const wxString& field) const
{
    NameChain chain{field};
    const wxString lowered = field.Lower();
    for (size_t i = 0; i < m_FieldAliases.size() && i < m_FieldNames.size(); ++i)
        if (m_FieldAliases[i].Lower() == lowered)
            chain.push_back(m_FieldNames[i]);
    return chain;
}

void qbObjectFilter::Resolve(Condition& condition) const
{
    if (condition.fieldsVersion == m_FieldsVersion)
        return;
    for (int t = 0; t < condition.count; ++t)
    {
        auto& chains = condition.chains[t];
        chains.clear();
        const wxString& field = condition.terms[t].m_Field;
        if (!field.empty())
            chains.push_back(ChainFor(field));
        else
            for (const wxString& name : m_FieldNames)
                chains.push_back(ChainFor(name));
    }
    condition.fieldsVersion = m_FieldsVersion;
}

wxString qbObjectFilter::TextOf(qbObjectWithProperties* object, const NameChain& chain)
{
    wxString text;
    for (const wxString& name : chain)
    {
        text = object->GetPropertyText(name);
        if (!text.empty())
            break;
    }
    return text;
}

wxString qbObjectFilter::GetFieldValue(qbObjectWithProperties* object, const wxString& field)
{
    return TextOf(object, ChainFor(field));
}

bool qbObjectFilter::Evaluate(qbObjectWithProperties* object)
{
    return Satisfies(m_Current, object);
}

bool qbObjectFilter::Satisfies(Condition& condition, qbObjectWithProperties* object)
{
    Resolve(condition);
    // A term that holds decides; reading the fields of the remaining terms changes nothing.
    for (int t = 0; t < condition.count; ++t)
        if (Holds(condition, t, object))
            return true;
    return false;
}

bool qbObjectFilter::Holds(const Condition& condition, int t, qbObjectWithProperties* object)
{
    const auto& chains = condition.chains[t];
    // A named field has one chain; an empty one joins the texts of all registered fields.
    wxString text;
    if (chains.size() == 1)
        text = TextOf(object, chains.front());
    else
        for (const NameChain& chain : chains)
            text += TextOf(object, chain);

    const qbFilterTerm& term = condition.terms[t];
    switch (term.m_Operator)
    {
    case qbFILTER_EQUAL:
        return text == term.m_Value;
    case qbFILTER_NOT_EQUAL:
        return text != term.m_Value;
    case qbFILTER_LESS:
    case qbFILTER_GREATER:
    {
        double number = 0;
        if (!condition.isNumber[t] || !WholeNumber(text, number))
            return false;
        return term.m_Operator == qbFILTER_LESS ? number < condition.numbers[t]
                                                : number > condition.numbers[t];
    }
    default:
        LowerInto(text, m_Lowered);
        return std::wstring_view(m_Lowered).find(condition.loweredValues[t]) != std::wstring_view::npos;
    }
}
