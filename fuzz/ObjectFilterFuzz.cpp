// Arbitrary bytes as a filter expression over a few fixed objects: filtering must not fail,
// and judging the objects one by one must agree with filtering the list.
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

struct Setting
{
    Setting()
    {
        const char* rows[][3] = {{"0123-4567ABCD", "Lamp, hours+high", "5"},
                                 {"N/A", "", "12.5"},
                                 {"ABCD-00000001", "fan \\ noisy", "abc"},
                                 {"", "Ärger", "-3"}};
        for (const auto& row : rows)
        {
            objects.push_back(std::make_unique<FuzzObject>(
                wxString::FromUTF8(row[0]), wxString::FromUTF8(row[1]), wxString::FromUTF8(row[2])));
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
    return 0;
}
