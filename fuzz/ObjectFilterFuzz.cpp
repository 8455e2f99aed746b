// Arbitrary bytes as a filter expression over a few fixed objects, some of a class that gives
// texts of its own: filtering must not fail, and filtering the list, judging the objects one by
// one and judging the last condition must agree with the plain filter, which shares no code with
// it; a field reads as the object's GetPropertyText gives it. The expression is used twice, each
// time under locales that the input picks.
#include "../tests/model/PlainObjectFilter.h"
#include "CategoryProperty.h"
#include "ObjectFilter.h"
#include "StringProperty.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace
{
class FuzzObject : public qbObjectWithProperties
{
public:
    FuzzObject(const wxString& uid, const wxString& message, const wxString& count)
    {
        AddProperty(&m_Generic);
        const wxString values[] = {uid, message, count};
        const wxString labels[] = {"UID", "Message", "Count"};
        for (size_t i = 0; i < m_Fields.size(); ++i)
        {
            m_Fields[i].Init(this, labels[i], labels[i], 0, values[i]);
            AddProperty(&m_Fields[i]);
        }
    }

private:
    qbCategoryProperty m_Generic{this, "Generic"};
    std::array<qbStringProperty, 3> m_Fields;
};

// Answers a field of its own, changes another one's text, and reads paths with a "." whole.
class ComputedObject : public FuzzObject
{
public:
    using FuzzObject::FuzzObject;
    wxString GetPropertyText(const wxString& path) const override
    {
        if (path == "Shown")
            return "computed";
        if (path == "GenericMessage")
            return FuzzObject::GetPropertyText(path).Upper();
        if (path.Contains("."))
            return path.AfterFirst('.');
        return FuzzObject::GetPropertyText(path);
    }
};

struct Setting
{
    Setting()
    {
        const char* rows[][3] = {{"0123-4567ABCD", "Lamp, hours+high", "5"},
                                 {"N/A", "", "12.5"},
                                 {"ABCD-00000001", "fan \\ noisy", "abc"},
                                 {"", "Ärger", "-3"}};
        for (const auto& row : rows)
            for (bool computed : {false, true})
            {
                const wxString uid = wxString::FromUTF8(row[0]);
                const wxString message = wxString::FromUTF8(row[1]);
                const wxString count = wxString::FromUTF8(row[2]);
                objects.push_back(computed ? std::make_unique<ComputedObject>(uid, message, count)
                                           : std::make_unique<FuzzObject>(uid, message, count));
                source.Append(objects.back().get());
            }
    }
    std::vector<std::unique_ptr<FuzzObject>> objects;
    qbObjectWithPropertiesPool source;
};
} // namespace

namespace
{
// Character and number locales that every machine has, picked by two bits of the input.
void PickLocales(unsigned bits)
{
    const char* names[] = {"C", "C.UTF-8"};
    std::setlocale(LC_CTYPE, names[bits & 1]);
    std::setlocale(LC_NUMERIC, names[(bits >> 1) & 1]);
}

void CheckAgainstPlain(qbObjectFilter& filter, const qbtest::PlainObjectFilter& plain, const Setting& setting,
                       const wxString& expression)
{
    std::vector<qbObjectWithProperties*> objects;
    for (const auto& object : setting.objects)
        objects.push_back(object.get());
    const std::vector<qbObjectWithProperties*> expected = plain.Filter(objects, expression);
    const qbObjectWithPropertiesPool* result = filter.Filter(expression);
    if (std::vector<qbObjectWithProperties*>(result->begin(), result->end()) != expected)
        std::abort();
    for (qbObjectWithProperties* object : objects)
    {
        const bool listed = std::find(expected.begin(), expected.end(), object) != expected.end();
        if (filter.Passes(object, expression) != listed)
            std::abort();
    }
    const wxString condition = expression.AfterLast(',');
    const std::vector<qbtest::PlainObjectFilter::Term> terms = qbtest::PlainObjectFilter::ParseCondition(condition);
    if (filter.ParseCondition(condition) != static_cast<int>(terms.size()))
        std::abort();
    for (qbObjectWithProperties* object : objects)
        if (filter.Evaluate(object) != plain.Evaluate(object, terms))
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setting setting;
    // Every byte is one character, so that any input is an expression.
    const wxString expression = wxString::From8BitData(reinterpret_cast<const char*>(data), size);
    unsigned bits = 0;
    for (size_t i = 0; i < size; ++i)
        bits += data[i];

    qbObjectFilter filter(&setting.source);
    qbtest::PlainObjectFilter plain;
    const std::pair<const char*, const char*> fields[] = {
        {"uid", "GenericUID"}, {"Message", "GenericMessage"}, {"n", "GenericCount"}, {"s", "Shown"}};
    for (const auto& [alias, name] : fields)
    {
        filter.AddField(alias, name);
        plain.AddField(alias, name);
    }
    PickLocales(bits);
    CheckAgainstPlain(filter, plain, setting, expression);
    PickLocales(bits >> 2);
    CheckAgainstPlain(filter, plain, setting, expression);

    // The field of the first term, as the object gives it.
    const wxString field = expression.BeforeFirst('=').Trim(true).Trim(false);
    for (const auto& object : setting.objects)
    {
        const wxString own = object->GetPropertyText(field);
        if (!own.empty() && filter.GetFieldValue(object.get(), field) != own)
            std::abort();
    }
    std::setlocale(LC_ALL, "C");
    return 0;
}
