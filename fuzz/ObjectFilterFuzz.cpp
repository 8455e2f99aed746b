// Arbitrary bytes as a filter expression over a few fixed objects, some of a class that gives
// texts of its own: filtering must not fail, judging the objects one by one must agree with
// filtering the list, and a field reads as the object's GetPropertyText gives it.
#include "CategoryProperty.h"
#include "ObjectFilter.h"
#include "StringProperty.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setting setting;
    // Every byte is one character, so that any input is an expression.
    const wxString expression = wxString::From8BitData(reinterpret_cast<const char*>(data), size);

    qbObjectFilter filter(&setting.source);
    filter.AddField("uid", "GenericUID");
    filter.AddField("Message", "GenericMessage");
    filter.AddField("n", "GenericCount");
    filter.AddField("s", "Shown");
    qbObjectWithPropertiesPool* result = filter.Filter(expression);

    auto* node = result->GetFirst();
    for (const auto& object : setting.objects)
    {
        const bool listed = node && node->GetData() == object.get();
        if (filter.Passes(object.get(), expression) != listed)
            std::abort();
        if (listed)
            node = node->GetNext();
    }
    if (node)
        std::abort();

    // The field of the first term, as the object gives it.
    const wxString field = expression.BeforeFirst('=').Trim(true).Trim(false);
    for (const auto& object : setting.objects)
    {
        const wxString own = object->GetPropertyText(field);
        if (!own.empty() && filter.GetFieldValue(object.get(), field) != own)
            std::abort();
    }
    return 0;
}
