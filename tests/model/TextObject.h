// A model object whose property texts are set directly, so that filters and pools can be tested
// apart from the property kinds.
#pragma once

#include "ObjectWithProperties.h"

#include <map>

namespace qbtest
{

class TextObject : public qbObjectWithProperties
{
public:
    explicit TextObject(std::map<wxString, wxString> texts = {}) : m_Texts(std::move(texts)) {}

    wxString GetPropertyText(const wxString& path) const override
    {
        auto it = m_Texts.find(path.BeforeFirst('.'));
        return it == m_Texts.end() ? wxString() : it->second;
    }

private:
    std::map<wxString, wxString> m_Texts;
};

} // namespace qbtest
