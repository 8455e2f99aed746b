// Small objects with properties for the view tests: a category "Generic" with the string
// properties "Name", "Value" and "Note" (list columns), and on request a category "Extra" with
// a property "Level", so that objects can differ in what they have.
#pragma once

#include "CategoryProperty.h"
#include "ObjectWithProperties.h"
#include "StringProperty.h"

#include <memory>
#include <vector>

namespace qbtest
{

class Lamp : public qbObjectWithProperties
{
public:
    explicit Lamp(qbPropertyGridLink* grid = nullptr, const wxString& name = "",
                  const wxString& value = "", bool withExtra = false)
        : qbObjectWithProperties(grid),
          m_Generic(this, "Generic"),
          m_Name(this, "Name", wxPG_LABEL, qbPROP_LIST_COLUMN, name),
          m_Value(this, "Value", wxPG_LABEL, qbPROP_LIST_COLUMN, value),
          m_Note(this, "Note", wxPG_LABEL, qbPROP_LIST_COLUMN),
          m_Extra(this, "Extra"),
          m_Level(this, "Level", wxPG_LABEL, 0, "1")
    {
        SetTypeName("Lamp");
        AddProperty(&m_Generic);
        AddProperty(&m_Name);
        AddProperty(&m_Value);
        AddProperty(&m_Note);
        if (withExtra)
        {
            AddProperty(&m_Extra);
            AddProperty(&m_Level);
        }
    }

    void OnActivate() override { ++activations; }

    qbCategoryProperty m_Generic;
    qbStringProperty m_Name;
    qbStringProperty m_Value;
    qbStringProperty m_Note;
    qbCategoryProperty m_Extra;
    qbStringProperty m_Level;
    int activations = 0;
};

using Lamps = std::vector<std::unique_ptr<Lamp>>;

// Lamps named "L<i>" with the given values, in order.
inline Lamps MakeLamps(const std::vector<wxString>& values, qbPropertyGridLink* grid = nullptr)
{
    Lamps lamps;
    for (size_t i = 0; i < values.size(); ++i)
        lamps.push_back(std::make_unique<Lamp>(grid, wxString::Format("L%zu", i), values[i]));
    return lamps;
}

} // namespace qbtest
