// Stand-ins shared by the model's tests: a property grid that records what the objects ask of
// it, and readable output of wx texts in failure messages.
#pragma once

#include "ObjectWithProperties.h"
#include "PropertyGridLink.h"

#include <ostream>
#include <utility>
#include <vector>

// Lets GoogleTest print texts as texts.
inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}

namespace qbtest
{

class RecordingGrid : public qbPropertyGridLink
{
public:
    struct Call
    {
        bool add;
        qbObjectWithProperties* object;
        bool dropReference;
        bool operator==(const Call& other) const
        {
            return add == other.add && object == other.object && dropReference == other.dropReference;
        }
    };

    void AddObject(qbObjectWithProperties* object) override { calls.push_back({true, object, false}); }
    bool RemoveObject(qbObjectWithProperties* object, bool dropReference) override
    {
        calls.push_back({false, object, dropReference});
        return true;
    }

    std::vector<Call> calls;
};

} // namespace qbtest
