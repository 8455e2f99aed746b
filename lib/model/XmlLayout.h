// Where the properties of one object stand in its XML element tree, worked out alike when the tree
// is written and when it is read: the child element of the object element that holds each group,
// and the names under which each property's attributes and child elements stand. Labels that
// differ can give one XML name ("a(" and "a_x0028_", "Mix A" and "Mix (A)"); in one element every
// claim of a name after the first is given a name of its own (qbXmlName::Distinct), so that each
// group and each property reads back its own values and no element holds an attribute twice. A
// name that nothing else claims stays as it is, so trees stored before read as they did. Made for
// one writing or reading of one object, whose property list must not change meanwhile.
#pragma once

#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class qbObjectWithProperties;
class qbProperty;
class wxXmlNode;

class qbXmlLayout
{
public:
    explicit qbXmlLayout(const qbObjectWithProperties& object);
    ~qbXmlLayout();
    qbXmlLayout(const qbXmlLayout&) = delete;
    qbXmlLayout& operator=(const qbXmlLayout&) = delete;

    // Makes the elements of the categories and of the groups without one under the object
    // element, so that they stand in list order, and writes every property into its group's.
    void Write(wxXmlNode* objectElement);
    // Reads every property back from where Write puts it.
    void Read(wxXmlNode* objectElement);

private:
    // A property that XML holds, with what it writes into an element of its own: the names it
    // gives its attributes and child elements, and the names they stand under in the tree.
    struct Placement
    {
        qbProperty* property = nullptr;
        std::unique_ptr<wxXmlNode> own;
        std::vector<wxString> attributes;
        std::vector<wxString> elements;
        std::vector<wxString> writtenAttributes;
        std::vector<wxString> writtenElements;

        bool IsRenamed() const { return writtenAttributes != attributes || writtenElements != elements; }
    };

    // The element that holds the group's properties: the object element for no group.
    wxXmlNode* GroupElement(wxXmlNode* objectElement, const wxString& group) const;
    // The property takes what its names stand for in the element, under its own names.
    void ReadRenamed(const Placement& placement, wxXmlNode* element) const;
    static void WriteRenamed(Placement& placement, wxXmlNode* element);

    std::vector<qbProperty*> m_Properties;
    // By position in the list: the placement of a property, or none (-1).
    std::vector<int> m_PlacementAt;
    std::vector<Placement> m_Placements;
    // By position in the list: the name of a category's element, empty for other properties.
    std::vector<wxString> m_CategoryElements;
    // The name of the element that holds each group: its first category's, or one of its own.
    std::map<wxString, wxString> m_GroupElements;
    // Groups without a category, which get an element of their own.
    std::vector<wxString> m_GroupsWithoutCategory;
};
