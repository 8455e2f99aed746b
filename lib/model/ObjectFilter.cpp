#include "ObjectFilter.h"

#include "StringProperty.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <wx/debug.h>

namespace
{
wxString Trimmed(wxString text)
{
    return text.Trim(true).Trim(false);
}

using AsciiLower = std::array<wchar_t, 128>;

// Appends the characters lower-cased one by one, as wxString::Lower does: the ASCII range through
// the table, which holds what the locale of the moment makes of it.
template <typename Char>
void AppendLowered(const AsciiLower& ascii, const Char* characters, size_t length, std::wstring& out)
{
    const size_t start = out.size();
    out.resize(start + length);
    for (size_t i = 0; i < length; ++i)
    {
        const wchar_t c = static_cast<wchar_t>(static_cast<std::make_unsigned_t<Char>>(characters[i]));
        out[start + i] = static_cast<unsigned>(c) < 128 ? ascii[c] : static_cast<wchar_t>(wxTolower(c));
    }
}

template <typename Char>
void LowerEach(const AsciiLower& ascii, const Char* characters, size_t length, std::wstring& out)
{
    out.clear();
    AppendLowered(ascii, characters, length, out);
}

void LowerInto(const AsciiLower& ascii, const wxString& text, std::wstring& out)
{
    const std::wstring& characters = text.ToStdWstring();
    LowerEach(ascii, characters.data(), characters.size(), out);
}

// The name of the locale in force for this thread in one category.
const char* LocaleName(int category)
{
#ifdef NL_LOCALE_NAME
    return nl_langinfo(NL_LOCALE_NAME(category));
#else
    return std::setlocale(category, nullptr); // the program's locale; a thread's own goes unseen
#endif
}

// Whether ASCII bytes spell exactly the wide text, as comparing them as wxStrings would tell.
bool SameText(std::string_view bytes, const wxString& text)
{
    const std::wstring& wide = text.ToStdWstring();
    return bytes.size() == wide.size() &&
           std::equal(bytes.begin(), bytes.end(), wide.begin(),
                      [](char a, wchar_t b) { return static_cast<unsigned char>(a) == static_cast<unsigned>(b); });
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
    {"==", qbFILTER_EQUAL, '=', '=', true},    {"!=", qbFILTER_NOT_EQUAL, '!', '=', false},
    {"=", qbFILTER_CONTAINS, '=', '=', false}, {"<", qbFILTER_LESS, '<', '<', false},
    {">", qbFILTER_GREATER, '>', '>', false},
};

// The toolkit's conversion: the whole text must be a number, and it must not be empty.
bool WholeNumber(const wxString& text, double& number)
{
    return !text.empty() && text.ToDouble(&number);
}
} // namespace

qbObjectFilter::LocaleKey qbObjectFilter::LocaleKey::Current()
{
    return LocaleKey{LocaleName(LC_CTYPE), LocaleName(LC_NUMERIC)};
}

bool qbObjectFilter::LocaleKey::IsCurrent() const
{
    return ctype == LocaleName(LC_CTYPE) && numeric == LocaleName(LC_NUMERIC);
}

qbObjectFilter::qbObjectFilter(const qbObjectWithPropertiesPool* source) : m_Source(source)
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
        if (!JudgeOne(m_Compiled, node->GetData()))
            list->DeleteNode(node);
        node = next;
    }
    JudgeSource([list](qbObjectWithProperties* object) { list->Append(object); });
}

void qbObjectFilter::FilterEach(const wxString& expression,
                                const std::function<void(qbObjectWithProperties*)>& take)
{
    if (!m_Source)
        return;
    Compile(expression);
    JudgeSource(take);
}

void qbObjectFilter::JudgeSource(const std::function<void(qbObjectWithProperties*)>& take)
{
    // Counted first, so that filtering a list into itself cannot run on forever.
    size_t remaining = m_Source->GetCount();
    for (auto* node = m_Source->GetFirst(); node && remaining > 0; node = node->GetNext(), --remaining)
    {
        if (JudgeOne(m_Compiled, node->GetData()))
            take(node->GetData());
    }

    // Leave the terms of the last condition in place, as parsing them one by one would.
    if (!m_Compiled.conditions.empty())
    {
        m_Current.conditions.assign(1, m_Compiled.conditions.back());
        m_Current.fieldsVersion = 0;
        m_Terms = m_Current.conditions[0].terms;
        m_TermCount = m_Current.conditions[0].count;
    }
}

bool qbObjectFilter::Passes(qbObjectWithProperties* object, const wxString& expression)
{
    Compile(expression);
    return JudgeOne(m_Compiled, object);
}

void qbObjectFilter::Compile(const wxString& expression)
{
    if (m_CompiledExpression == expression && m_CompiledLocale.IsCurrent())
        return;
    m_Compiled = Program();
    for (const wxString& condition : SplitEscaped(expression, ','))
        m_Compiled.conditions.push_back(Parse(condition));
    m_CompiledExpression = expression;
    m_CompiledLocale = LocaleKey::Current();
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

const qbFilterTerm& qbObjectFilter::GetTerm(int index) const
{
    wxCHECK_MSG(index >= 0 && index < MaxTerms, m_Terms[0], "qbObjectFilter::GetTerm: no such term");
    return m_Terms[index];
}

int qbObjectFilter::ParseCondition(const wxString& condition)
{
    m_Current = Program();
    m_Current.conditions.push_back(Parse(condition));
    m_Terms = m_Current.conditions[0].terms;
    m_TermCount = m_Current.conditions[0].count;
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
        const OperatorRule* rule =
            std::find_if(std::begin(OperatorRules), std::end(OperatorRules),
                         [&](const OperatorRule& r) { return part.Contains(r.searched); });
        if (rule != std::end(OperatorRules))
        {
            term.m_Operator = rule->op;
            term.m_Field = part.BeforeFirst(rule->fieldEnd);
            term.m_Value =
                rule->valueAfterLast ? part.AfterLast(rule->valueStart) : part.AfterFirst(rule->valueStart);
            if (rule->op == qbFILTER_CONTAINS)
                term.m_Value = Trimmed(term.m_Value).Lower();
        }
        else
        {
            term.m_Value = part;
        }
        term.m_Field = Trimmed(term.m_Field);
        term.m_Value = Trimmed(term.m_Value);

        ++condition.count;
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

std::vector<wxString> qbObjectFilter::AliasedNames(const wxString& field) const
{
    std::vector<wxString> names{field};
    const wxString lowered = field.Lower();
    for (size_t i = 0; i < m_FieldAliases.size() && i < m_FieldNames.size(); ++i)
        if (m_FieldAliases[i].Lower() == lowered)
            names.push_back(m_FieldNames[i]);
    return names;
}

qbObjectFilter::NameChain qbObjectFilter::ChainFor(Program& program, const wxString& field) const
{
    NameChain chain;
    for (const wxString& name : AliasedNames(field))
    {
        auto at = std::find(program.names.begin(), program.names.end(), name);
        chain.push_back(static_cast<int>(at - program.names.begin()));
        if (at == program.names.end())
        {
            program.names.push_back(name);
            // A property is found by the part of the path before its first ".".
            program.keys.emplace_back(name.BeforeFirst('.'));
        }
    }
    return chain;
}

void qbObjectFilter::Resolve(Program& program) const
{
    if (program.fieldsVersion == m_FieldsVersion && program.locale.IsCurrent())
        return;
    program.locale = LocaleKey::Current();
    for (wchar_t c = 0; c < 128; ++c)
        program.asciiLower[c] = static_cast<wchar_t>(wxTolower(c));
    program.names.clear();
    program.keys.clear();
    for (Condition& condition : program.conditions)
        for (int t = 0; t < condition.count; ++t)
        {
            const qbFilterTerm& term = condition.terms[t];
            LowerInto(program.asciiLower, term.m_Value, condition.loweredValues[t]);
            condition.isNumber[t] = WholeNumber(term.m_Value, condition.numbers[t]);
            auto& chains = condition.chains[t];
            chains.clear();
            if (!term.m_Field.empty())
                chains.push_back(ChainFor(program, term.m_Field));
            else
                for (const wxString& name : m_FieldNames)
                    chains.push_back(ChainFor(program, name));
        }
    program.fieldsVersion = m_FieldsVersion;
}

void qbObjectFilter::Load(const Program& program, qbObjectWithProperties* object)
{
    const size_t names = program.names.size();
    m_Loaded = &program;
    m_Object = object;
    m_Asks = object && !object->HasPlainPropertyText();
    m_Found.assign(names, nullptr);
    m_Fetched.assign(names, false);
    m_Texts.resize(names);
    if (!object || m_Asks)
        return;
    // One walk of the properties finds them for all names; the first property of each name
    // counts, as for GetPropertyText.
    size_t missing = names;
    for (qbProperty* property : object->GetPropertyArray())
    {
        for (size_t i = 0; i < names; ++i)
        {
            if (!m_Found[i] && property->HasName(program.keys[i]))
            {
                m_Found[i] = property;
                --missing;
            }
        }
        if (missing == 0)
            return;
    }
}

const wxString& qbObjectFilter::Fetch(size_t index)
{
    if (!m_Fetched[index])
    {
        if (m_Asks)
            m_Texts[index] = m_Object->GetPropertyText(m_Loaded->names[index]);
        else
            m_Texts[index] = m_Found[index] ? m_Found[index]->GetDisplayString() : wxString();
        m_Fetched[index] = true;
    }
    return m_Texts[index];
}

const wxString& qbObjectFilter::TextOf(const NameChain& chain)
{
    static const wxString none;
    for (int name : chain)
    {
        const wxString& text = Fetch(name);
        if (!text.empty())
            return text;
    }
    return none;
}

wxString qbObjectFilter::GetFieldValue(qbObjectWithProperties* object, const wxString& field)
{
    Program program;
    const NameChain chain = ChainFor(program, field);
    Load(program, object);
    return TextOf(chain);
}

bool qbObjectFilter::Evaluate(qbObjectWithProperties* object)
{
    return m_TermCount > 0 && JudgeOne(m_Current, object);
}

bool qbObjectFilter::JudgeOne(Program& program, qbObjectWithProperties* object)
{
    Resolve(program);
    Load(program, object);
    for (const Condition& condition : program.conditions)
        if (!Satisfies(condition))
            return false;
    return true;
}

bool qbObjectFilter::Satisfies(const Condition& condition)
{
    // A term that holds decides; reading the fields of the remaining terms changes nothing.
    for (int t = 0; t < condition.count; ++t)
        if (Holds(condition, t))
            return true;
    return false;
}

bool qbObjectFilter::Holds(const Condition& condition, int t)
{
    // A named field has one chain; an empty one joins the texts of all registered fields.
    const auto& chains = condition.chains[t];
    const qbFilterTerm& term = condition.terms[t];
    std::string_view bytes;
    if (chains.size() == 1 && HoldsWithoutNumbers(term.m_Operator) && AsciiTextOf(chains.front(), bytes))
        return HoldsForAscii(condition, t, bytes);
    if (chains.size() != 1 && term.m_Operator == qbFILTER_CONTAINS)
        return JoinedContains(condition, t);
    wxString joined;
    if (chains.size() != 1)
        for (const NameChain& chain : chains)
            joined += TextOf(chain);
    const wxString& text = chains.size() == 1 ? TextOf(chains.front()) : joined;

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
        LowerInto(m_Loaded->asciiLower, text, m_Lowered);
        return std::wstring_view(m_Lowered).find(condition.loweredValues[t]) != std::wstring_view::npos;
    }
}

bool qbObjectFilter::JoinedContains(const Condition& condition, int t)
{
    // The texts are joined lower-cased in one buffer, plain ASCII texts straight from where they
    // are stored: a bare word, the filter a person types most, reads every registered field.
    m_Lowered.clear();
    for (const NameChain& chain : condition.chains[t])
    {
        std::string_view bytes;
        if (AsciiTextOf(chain, bytes))
            AppendLowered(m_Loaded->asciiLower, bytes.data(), bytes.size(), m_Lowered);
        else
        {
            const std::wstring& text = TextOf(chain).ToStdWstring();
            AppendLowered(m_Loaded->asciiLower, text.data(), text.size(), m_Lowered);
        }
    }
    return std::wstring_view(m_Lowered).find(condition.loweredValues[t]) != std::wstring_view::npos;
}

bool qbObjectFilter::HoldsWithoutNumbers(int op)
{
    return op != qbFILTER_LESS && op != qbFILTER_GREATER;
}

bool qbObjectFilter::AsciiTextOf(const NameChain& chain, std::string_view& bytes) const
{
    if (m_Asks)
        return false;
    for (int name : chain)
    {
        const qbProperty* property = m_Found[name];
        if (!property)
            continue;
        if (!qbStringProperty::GetAsciiDisplay(*property, bytes))
            return false;
        if (!bytes.empty())
            return true;
    }
    bytes = {};
    return true;
}

bool qbObjectFilter::HoldsForAscii(const Condition& condition, int t, std::string_view text)
{
    const qbFilterTerm& term = condition.terms[t];
    switch (term.m_Operator)
    {
    case qbFILTER_EQUAL:
        return SameText(text, term.m_Value);
    case qbFILTER_NOT_EQUAL:
        return !SameText(text, term.m_Value);
    default:
        LowerEach(m_Loaded->asciiLower, text.data(), text.size(), m_Lowered);
        return std::wstring_view(m_Lowered).find(condition.loweredValues[t]) != std::wstring_view::npos;
    }
}
