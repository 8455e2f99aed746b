#include "XmlLayout.h"

#include "ObjectWithProperties.h"
#include "XmlName.h"

#include <wx/xml/xml.h>

#include <algorithm>

namespace
{
// Claims on the names of one element, in order, each answered with the name it is given.
class Claims
{
public:
    void Add(const wxString& name, wxString* answer)
    {
        m_Names.push_back(name);
        m_Answers.push_back(answer);
    }

    void Settle()
    {
        const std::vector<wxString> given = qbXmlName::Distinct(m_Names);
        for (size_t i = 0; i < given.size(); ++i)
            *m_Answers[i] = given[i];
    }

private:
    std::vector<wxString> m_Names;
    std::vector<wxString*> m_Answers;
};

wxXmlNode* FirstChildElement(wxXmlNode* parent, const wxString& name)
{
    for (wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name)
            return child;
    return nullptr;
}
} // namespace

qbXmlLayout::qbXmlLayout(const qbObjectWithProperties& object)
    : m_Properties(object.GetPropertyArray()),
      m_PlacementAt(m_Properties.size(), -1),
      m_CategoryElements(m_Properties.size())
{
    // What each property writes, found by having it write into an element of its own, so that
    // every kind counts with the form it has.
    for (size_t i = 0; i < m_Properties.size(); ++i)
    {
        qbProperty* property = m_Properties[i];
        if (property->IsCategory() || property->HasFlag(qbPROP_NO_XML))
            continue;
        m_PlacementAt[i] = static_cast<int>(m_Placements.size());
        Placement& placement = m_Placements.emplace_back();
        placement.property = property;
        placement.own = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, wxS("own"));
        property->SaveToXml(placement.own.get());
        for (const wxXmlAttribute* a = placement.own->GetAttributes(); a; a = a->GetNext())
            placement.attributes.push_back(a->GetName());
        for (const wxXmlNode* child = placement.own->GetChildren(); child; child = child->GetNext())
            if (child->GetType() == wxXML_ELEMENT_NODE)
                placement.elements.push_back(child->GetName());
        placement.writtenAttributes.resize(placement.attributes.size());
        placement.writtenElements.resize(placement.elements.size());
    }

    // Attributes and child elements are claimed apart, element by element (by group; the object
    // element's under ""). The object element's children: the categories' elements come first, as
    // the reader looks for them by their group text; then those of the groups without a category;
    // then what the properties without a group write.
    std::map<wxString, Claims> attributes;
    std::map<wxString, Claims> elements;
    Claims& children = elements[wxString()];
    std::map<wxString, wxString*> firstCategoryOf;
    for (size_t i = 0; i < m_Properties.size(); ++i)
        if (m_Properties[i]->IsCategory())
        {
            const wxString group = qbObjectWithProperties::ReplaceSpaces(m_Properties[i]->GetLabel());
            children.Add(qbXmlName::Fit(group), &m_CategoryElements[i]);
            firstCategoryOf.emplace(group, &m_CategoryElements[i]);
        }
    for (const Placement& placement : m_Placements)
    {
        const wxString& group = placement.property->GetGroup();
        if (!group.empty() && !firstCategoryOf.count(group) && !m_GroupElements.count(group))
        {
            m_GroupsWithoutCategory.push_back(group);
            children.Add(qbXmlName::Fit(group), &m_GroupElements[group]);
        }
    }
    for (Placement& placement : m_Placements)
    {
        const wxString& group = placement.property->GetGroup();
        for (size_t a = 0; a < placement.attributes.size(); ++a)
            attributes[group].Add(placement.attributes[a], &placement.writtenAttributes[a]);
        for (size_t e = 0; e < placement.elements.size(); ++e)
            elements[group].Add(placement.elements[e], &placement.writtenElements[e]);
    }
    for (auto* claims : {&attributes, &elements})
        for (auto& [group, element] : *claims)
            element.Settle();
    for (const auto& [group, name] : firstCategoryOf)
        m_GroupElements[group] = *name;
}

qbXmlLayout::~qbXmlLayout() = default;

wxXmlNode* qbXmlLayout::GroupElement(wxXmlNode* objectElement, const wxString& group) const
{
    return group.empty() ? objectElement : FirstChildElement(objectElement, m_GroupElements.at(group));
}

void qbXmlLayout::Write(wxXmlNode* objectElement)
{
    // Runs: stretches of properties with equal groups, handled from the last run to the first, as
    // an element made with a parent becomes its first child. A group without a category gets its
    // element at the place of its last run.
    std::vector<size_t> runStarts;
    for (size_t i = 0; i < m_Properties.size(); ++i)
        if (i == 0 || m_Properties[i]->GetGroup() != m_Properties[i - 1]->GetGroup())
            runStarts.push_back(i);
    runStarts.push_back(m_Properties.size());
    std::vector<wxString> made;
    for (size_t run = runStarts.size() - 1; run-- > 0;)
        for (size_t i = runStarts[run]; i < runStarts[run + 1]; ++i)
        {
            wxString name = m_CategoryElements[i];
            const wxString& group = m_Properties[i]->GetGroup();
            if (name.empty() && m_PlacementAt[i] >= 0 &&
                std::count(m_GroupsWithoutCategory.begin(), m_GroupsWithoutCategory.end(), group))
                name = m_GroupElements.at(group);
            if (!name.empty() && std::find(made.begin(), made.end(), name) == made.end())
            {
                new wxXmlNode(objectElement, wxXML_ELEMENT_NODE, name);
                made.push_back(name);
            }
        }

    for (Placement& placement : m_Placements)
    {
        wxXmlNode* element = GroupElement(objectElement, placement.property->GetGroup());
        if (placement.IsRenamed())
            WriteRenamed(placement, element);
        else
            placement.property->SaveToXml(element);
    }
}

void qbXmlLayout::WriteRenamed(Placement& placement, wxXmlNode* element)
{
    size_t a = 0;
    for (const wxXmlAttribute* attribute = placement.own->GetAttributes(); attribute;
         attribute = attribute->GetNext())
        element->AddAttribute(placement.writtenAttributes[a++], attribute->GetValue());
    // In front of what the element holds, in their own order, as the kinds place their elements.
    wxXmlNode* first = element->GetChildren();
    size_t e = 0;
    while (wxXmlNode* child = placement.own->GetChildren())
    {
        placement.own->RemoveChild(child);
        if (child->GetType() == wxXML_ELEMENT_NODE)
            child->SetName(placement.writtenElements[e++]);
        if (first)
            element->InsertChild(child, first);
        else
            element->AddChild(child);
    }
}

void qbXmlLayout::Read(wxXmlNode* objectElement)
{
    for (const Placement& placement : m_Placements)
    {
        const wxString& group = placement.property->GetGroup();
        // Where the property finds its values by itself, it reads them as it always did.
        if (!placement.IsRenamed() && (group.empty() || m_GroupElements.at(group) == qbXmlName::Fit(group)))
            placement.property->LoadFromXml(objectElement);
        else if (wxXmlNode* element = GroupElement(objectElement, group))
            ReadRenamed(placement, element);
    }
}

void qbXmlLayout::ReadRenamed(const Placement& placement, wxXmlNode* element) const
{
    wxXmlNode own(wxXML_ELEMENT_NODE, element->GetName());
    for (size_t a = 0; a < placement.attributes.size(); ++a)
    {
        wxString value;
        if (element->GetAttribute(placement.writtenAttributes[a], &value))
            own.AddAttribute(placement.attributes[a], value);
    }
    for (size_t e = 0; e < placement.elements.size(); ++e)
        if (const wxXmlNode* child = FirstChildElement(element, placement.writtenElements[e]))
        {
            auto* copy = new wxXmlNode(*child);
            copy->SetName(placement.elements[e]);
            own.AddChild(copy);
        }
    placement.property->LoadValueFromXml(&own);
}
