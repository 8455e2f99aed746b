// Filter expressions done the plain way, step by step as they were first designed, sharing no code
// with qbObjectFilter: every condition is parsed anew and thins the whole list, every term reads
// its field through the object's GetPropertyText, and lower-casing, aliases and numbers follow
// the locale in force at that moment. Tests and the fuzz target compare qbObjectFilter with it;
// the filter benchmark times it beside it. A null entry is an object without properties.
#pragma once

#include "ObjectWithProperties.h"

#include <wx/string.h>

#include <algorithm>
#include <vector>

namespace qbtest
{

class PlainObjectFilter
{
public:
    struct Term
    {
        wxString value;
        wxString field;
        int op = 0; // 0 contains, 1 "==", 2 "!=", 3 "<", 4 ">"
    };

    void AddField(const wxString& alias, const wxString& name)
    {
        if (std::find(names.begin(), names.end(), name) != names.end())
            return;
        names.push_back(name);
        aliases.push_back(alias);
    }

    // ASCII white space (space, tab, line feed, vertical tab, form feed, carriage return) cut from
    // both ends.
    static wxString Trim(const wxString& text)
    {
        const auto blank = [](wxUniChar c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
        size_t begin = 0;
        size_t end = text.length();
        while (begin < end && blank(text[begin]))
            ++begin;
        while (end > begin && blank(text[end - 1]))
            --end;
        return text.substr(begin, end - begin);
    }

    static std::vector<wxString> SplitEscaped(wxString text, wxChar separator)
    {
        std::vector<wxString> result;
        wxString pending;
        bool unfinished = false;
        while (!text.empty())
        {
            const size_t at = text.find(separator);
            wxString token = at == wxString::npos ? text : text.substr(0, at);
            if (token.EndsWith("\\"))
            {
                token.RemoveLast();
                pending += token + separator;
                unfinished = at == wxString::npos;
            }
            else
            {
                result.push_back(Trim(pending + token));
                pending.clear();
            }
            text = at == wxString::npos ? wxString() : text.substr(at + 1);
        }
        // The choice left open: an escape that ends the text keeps what was pending, without the
        // separator that the last token had no more of, unless nothing but blanks is left.
        if (unfinished)
            pending.RemoveLast();
        if (!Trim(pending).empty())
            result.push_back(Trim(pending));
        return result;
    }

    static std::vector<Term> ParseCondition(const wxString& condition)
    {
        std::vector<Term> terms;
        for (const wxString& part : SplitEscaped(condition, '+'))
        {
            if (terms.size() == 10)
                break;
            Term term;
            if (part.Contains("=="))
                term = {part.AfterLast('='), part.BeforeFirst('='), 1};
            else if (part.Contains("!="))
                term = {part.AfterFirst('='), part.BeforeFirst('!'), 2};
            else if (part.Contains("="))
                term = {Trim(part.AfterFirst('=')).Lower(), part.BeforeFirst('='), 0};
            else if (part.Contains("<"))
                term = {part.AfterFirst('<'), part.BeforeFirst('<'), 3};
            else if (part.Contains(">"))
                term = {part.AfterFirst('>'), part.BeforeFirst('>'), 4};
            else
                term = {part, wxString(), 0};
            term.field = Trim(term.field);
            term.value = Trim(term.value);
            terms.push_back(term);
        }
        return terms;
    }

    wxString FieldValue(const qbObjectWithProperties* object, const wxString& field) const
    {
        if (!object)
            return wxString();
        wxString text = object->GetPropertyText(field);
        for (size_t i = 0; text.empty() && i < aliases.size(); ++i)
            if (aliases[i].Lower() == field.Lower())
                text = object->GetPropertyText(names[i]);
        return text;
    }

    bool Evaluate(const qbObjectWithProperties* object, const std::vector<Term>& terms) const
    {
        bool result = false;
        for (const Term& term : terms)
        {
            wxString text;
            if (term.field.empty())
                for (const wxString& name : names)
                    text += FieldValue(object, name);
            else
                text = FieldValue(object, term.field);
            double a = 0;
            double b = 0;
            const bool numbers =
                !text.empty() && text.ToDouble(&a) && !term.value.empty() && term.value.ToDouble(&b);
            switch (term.op)
            {
            case 0:
                result |= text.Lower().Contains(term.value.Lower());
                break;
            case 1:
                result |= text == term.value;
                break;
            case 2:
                result |= text != term.value;
                break;
            case 3:
                result |= numbers && a < b;
                break;
            case 4:
                result |= numbers && a > b;
                break;
            }
        }
        return result;
    }

    std::vector<qbObjectWithProperties*> Filter(const std::vector<qbObjectWithProperties*>& source,
                                                const wxString& expression) const
    {
        std::vector<qbObjectWithProperties*> list = source;
        for (const wxString& condition : SplitEscaped(expression, ','))
        {
            const std::vector<Term> terms = ParseCondition(condition);
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](qbObjectWithProperties* object) { return !Evaluate(object, terms); }),
                       list.end());
        }
        return list;
    }

    std::vector<wxString> names;
    std::vector<wxString> aliases;
};

} // namespace qbtest
