// A model object made of plain string properties named by their labels, so that filters and
// pools can be tested with exactly the fields a case needs.
#pragma once

#include "ObjectWithProperties.h"
#include "StringProperty.h"

#include <deque>
#include <map>

namespace qbtest
{

class TextObject : public qbObjectWithProperties
{
public:
    explicit TextObject(const std::map<wxString, wxString>& texts = {})
    {
        for (const auto& [name, text] : texts)
        {
            m_Fields.emplace_back(this, name, wxPG_LABEL, 0, text);
            AddProperty(&m_Fields.back());
        }
    }

private:
    std::deque<qbStringProperty> m_Fields;
};

} // namespace qbtest
