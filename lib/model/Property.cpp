#include "Property.h"

#include "LabelList.h"
#include "ObjectWithProperties.h"
#include "UndoController.h"
#include "XmlName.h"

#include <wx/intl.h>
#include <wx/propgrid/property.h>
#include <wx/propgrid/propgrid.h>
#include <wx/xml/xml.h>

#include <array>
#include <cstdint>
#include <unordered_set>
#include <utility>

// The four texts that every property of one kind and category has in common. Each distinct
// combination is kept once; the texts themselves are label-list copies, so equal texts are the
// same pointer and a combination is compared and hashed by its pointers.
struct qbProperty::Texts
{
    const wxString* label;
    const wxString* name;
    const wxString* group;
    const wxString* xmlName;

    bool operator==(const Texts& other) const
    {
        return label == other.label && name == other.name && group == other.group && xmlName == other.xmlName;
    }
};

struct qbProperty::Extras
{
    wxString confirmationText;
    wxColour colour1;
    wxColour colour2;
    bool colour1Set = false;
    bool colour2Set = false;
};

namespace
{
struct TextsHash
{
    template <class Texts> size_t operator()(const Texts& texts) const
    {
        std::hash<const void*> hash;
        size_t seed = hash(texts.label);
        for (const void* text : {texts.name, texts.group, texts.xmlName})
            seed = seed * 31 + hash(text);
        return seed;
    }
};

size_t Mix(const void* pointer)
{
    return static_cast<size_t>((reinterpret_cast<std::uintptr_t>(pointer) * 0x9E3779B97F4A7C15ull) >> 40);
}

template <class First, class Second> size_t Mix(const std::pair<First, Second>& pair)
{
    return Mix(pair.first) * 31 + Mix(pair.second);
}

// A map that may forget: each key shares its slot with others and only the last one is kept,
// so a forgotten answer is worked out again. For the few keys that come back all the time it
// costs a multiplication where a hash table costs a division and a node walk.
template <class Key, class Value> class RecentAnswers
{
public:
    Value& operator[](const Key& key)
    {
        Slot& slot = m_Slots[Mix(key) % m_Slots.size()];
        if (slot.key != key)
            slot = Slot{key, Value()};
        return slot.value;
    }

private:
    struct Slot
    {
        Key key{};
        Value value{};
    };
    std::array<Slot, 256> m_Slots{};
};

// Answers worked out from label-list texts, kept while the label list gives its texts the same
// answers (see qbLabelList::GetChangeCount) and dropped when it may not.
template <class Answers> class LabelMemo
{
public:
    Answers& Current()
    {
        const unsigned changes = qbLabelList::Global().GetChangeCount();
        if (changes != m_Changes)
        {
            m_Answers = Answers();
            m_Changes = changes;
        }
        return m_Answers;
    }

private:
    Answers m_Answers{};
    unsigned m_Changes = 0;
};

// Records worked out for a record and a text given by the caller.
template <class Record>
using RecordAnswers = LabelMemo<RecentAnswers<std::pair<const Record*, const wxString*>, const Record*>>;
} // namespace

const qbProperty::Texts* qbProperty::Share(const Texts& texts)
{
    static std::unordered_set<Texts, TextsHash> shared;
    return &*shared.insert(texts).first;
}

void qbProperty::ShareTexts(const Texts& texts)
{
    m_Texts = Share(texts);
}

qbProperty::qbProperty(qbObjectWithProperties* owner) : m_Owner(owner)
{
    // Every property starts with this record, so it is looked up once.
    static LabelMemo<const Texts*> emptyTexts;
    const Texts*& empty = emptyTexts.Current();
    if (!empty)
    {
        const wxString* text = qbLabelList::Intern(wxString());
        empty = Share(Texts{text, text, text, text});
    }
    m_Texts = empty;
}

qbProperty::~qbProperty()
{
    DropUndoRecords();
}

void qbProperty::CopyLabelNameAndFlags(const qbProperty& other)
{
    SetLabel(other.GetLabel());
    SetName(other.GetName());
    m_Flags = other.m_Flags;
}

void qbProperty::DropUndoRecords()
{
    if (m_Owner && m_Owner->GetUndoController())
        m_Owner->GetUndoController()->RemoveProperty(this);
}

void qbProperty::Init(qbObjectWithProperties* owner, const wxString& label, const wxString& name, int flags)
{
    static const wxString labelMarker = wxPG_LABEL_STRING;
    const bool byLabel = name == labelMarker;
    // Properties of one kind are made with the same texts again and again. The record found for
    // a record and a label stands for every label of the same text, with the same name.
    static RecordAnswers<Texts> made;
    const Texts*& known = made.Current()[{m_Texts, &label}];
    if (!known || *known->label != label || (byLabel ? known->name != known->label : *known->name != name))
    {
        Texts texts = *m_Texts;
        texts.label = qbLabelList::Intern(label);
        texts.name = byLabel ? texts.label : qbLabelList::Intern(name);
        texts.xmlName = XmlNameOfLabel(texts.label);
        known = Share(texts);
    }
    m_Texts = known;
    m_Owner = owner;
    m_Flags = flags;
}

void qbProperty::SetNameAndGroup(const wxString& name, const wxString& group)
{
    Texts texts = *m_Texts;
    texts.name = qbLabelList::Intern(name);
    texts.group = qbLabelList::Intern(group);
    ShareTexts(texts);
}

void qbProperty::SetGroupBeforeLabel(const wxString& group)
{
    // Objects of one kind ask this for the same records and groups, each time building the
    // same name. The record found for a group stands for every group of the same text.
    static RecordAnswers<Texts> named;
    const Texts*& known = named.Current()[{m_Texts, &group}];
    if (!known || *known->group != group)
    {
        Texts texts = *m_Texts;
        texts.name = qbLabelList::Intern(group + GetLabel());
        texts.group = qbLabelList::Intern(group);
        known = Share(texts);
    }
    m_Texts = known;
}

const wxString& qbProperty::GetLabel() const
{
    return *m_Texts->label;
}

const wxString& qbProperty::GetName() const
{
    return *m_Texts->name;
}

const wxString& qbProperty::GetGroup() const
{
    return *m_Texts->group;
}

const wxString& qbProperty::GetXmlName() const
{
    return *m_Texts->xmlName;
}

wxString qbProperty::GetXmlAttributeName() const
{
    return qbXmlName::Fit(GetXmlName());
}

void qbProperty::SetLabel(const wxString& label)
{
    Texts texts = *m_Texts;
    texts.label = qbLabelList::Intern(label);
    ShareTexts(texts);
}

void qbProperty::SetName(const wxString& name)
{
    Texts texts = *m_Texts;
    texts.name = qbLabelList::Intern(name);
    ShareTexts(texts);
}

void qbProperty::SetGroup(const wxString& group)
{
    Texts texts = *m_Texts;
    texts.group = qbLabelList::Intern(group);
    ShareTexts(texts);
}

void qbProperty::SetConfirmationText(const wxString& text)
{
    MakeExtras().confirmationText = text;
}

wxString qbProperty::MakeXmlName(const wxString& text) const
{
    if (text.empty())
        return GetXmlName();
    wxString name = text;
    name.Replace(wxS(" "), wxS("_"));
    for (const wxChar* unfit : {wxS("&"), wxS("'"), wxS("\""), wxS("<"), wxS(">"), wxS("("), wxS(")")})
        name.Replace(unfit, wxString());
    return name;
}

wxArrayString qbProperty::Split(const wxString& text, wxChar separator)
{
    wxArrayString parts;
    wxString rest = text;
    while (!rest.empty())
    {
        const int at = rest.Find(separator);
        wxString part = at == wxNOT_FOUND ? rest : rest.Left(at);
        parts.Add(part.Trim(true).Trim(false));
        rest = at == wxNOT_FOUND ? wxString() : rest.Mid(at + 1);
        rest.Trim(true).Trim(false);
    }
    return parts;
}

bool qbProperty::ParseValue(const wxString& text, int multiplier, double& out)
{
    const wxArrayString parts = Split(text, '/');
    if (parts.GetCount() != 1 && parts.GetCount() != 2)
        return false;
    double first = 0.0;
    double second = 0.0;
    // The C notation, as the multi-value rows show their numbers whatever the locale.
    if (!parts[0].ToCDouble(&first))
        return false;
    if (parts.GetCount() == 2 && !parts[1].ToCDouble(&second))
        return false;
    out = first + multiplier * second;
    return true;
}

qbProperty::Extras& qbProperty::MakeExtras()
{
    if (!m_Extras)
        m_Extras = std::make_unique<Extras>();
    return *m_Extras;
}

void qbProperty::SetColour1(const wxColour& colour)
{
    MakeExtras().colour1 = colour;
    m_Extras->colour1Set = true;
}

void qbProperty::SetColour2(const wxColour& colour)
{
    MakeExtras().colour2 = colour;
    m_Extras->colour2Set = true;
}

wxColour qbProperty::GetColour1() const
{
    return m_Extras ? m_Extras->colour1 : wxColour();
}

wxColour qbProperty::GetColour2() const
{
    return m_Extras ? m_Extras->colour2 : wxColour();
}

bool qbProperty::IsColour1Set() const
{
    return m_Extras && m_Extras->colour1Set;
}

bool qbProperty::IsColour2Set() const
{
    return m_Extras && m_Extras->colour2Set;
}

wxPGProperty* qbProperty::AddPropertyToPropertyGrid(wxPropertyGrid*)
{
    return nullptr;
}

bool qbProperty::LoadFromXml(wxXmlNode* objectElement)
{
    if (!objectElement)
        return false;
    if (GetGroup().empty())
        return LoadValueFromXml(objectElement);
    const wxString elementName = qbXmlName::Fit(GetGroup());
    for (wxXmlNode* child = objectElement->GetChildren(); child; child = child->GetNext())
    {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == elementName)
            return LoadValueFromXml(child);
    }
    return false;
}

bool qbProperty::LoadValueFromXml(wxXmlNode* element)
{
    if (!element)
        return false;
    // A missing attribute still sets the value the kind makes of an empty text.
    const wxString text = element->GetAttribute(GetXmlAttributeName(), wxString());
    SetValueFromVariant(wxVariant(text), 0);
    return !text.empty();
}

void* qbProperty::CreateUndoValue()
{
    return nullptr;
}

void qbProperty::RestoreUndoValue(void*)
{
}

void qbProperty::DeleteUndoValue(void*)
{
}

wxString qbProperty::GetDisplayString() const
{
    return GetValueAsString();
}

bool qbProperty::IsCategory() const
{
    return false;
}

wxString qbProperty::GetConfirmationText(wxPGProperty* newValue) const
{
    if (m_Extras && !m_Extras->confirmationText.empty())
        return m_Extras->confirmationText;
    return _("Are you sure you want to change the ") + GetLabel() + _(" from '") + GetValueAsString()
        + _("' to '") + (newValue ? newValue->GetValueAsString(0) : wxString()) + _("'?");
}

wxString qbProperty::XmlNameOf(const wxString& label)
{
    wxString name = label;
    name.Replace(wxS(" "), wxS("_"));
    name.Replace(wxS("("), wxString());
    name.Replace(wxS(")"), wxString());
    return name;
}

const wxString* qbProperty::XmlNameOfLabel(const wxString* label)
{
    static LabelMemo<RecentAnswers<const wxString*, const wxString*>> xmlNames;
    const wxString*& xmlName = xmlNames.Current()[label];
    if (!xmlName)
        xmlName = qbLabelList::Intern(XmlNameOf(*label));
    return xmlName;
}

void qbProperty::UpdateXmlName(const wxString&)
{
    // Every caller passes the current label; the stored one is what counts.
    Texts texts = *m_Texts;
    texts.xmlName = XmlNameOfLabel(&GetLabel());
    ShareTexts(texts);
}

bool qbProperty::IsAvailable() const
{
    return true;
}

int qbProperty::GetIndex() const
{
    return m_SubIndex;
}

int qbProperty::GetIndexOfId(int) const
{
    return m_SubIndex;
}

int qbProperty::GetValueAsInt() const
{
    return 0;
}

int qbProperty::GetValueAsIntOfId(int) const
{
    return GetValueAsInt();
}

void qbProperty::SetExpanded(bool expanded, const wxString&)
{
    m_Expanded = expanded;
}

bool qbProperty::IsNumeric() const
{
    return false;
}

double qbProperty::GetValueAsDouble() const
{
    return 0.0;
}

bool qbProperty::HasSeveralIds() const
{
    return false;
}

bool qbProperty::HasId(int id) const
{
    return id == m_Id;
}

int qbProperty::GetAuxValue() const
{
    return 0;
}

void qbProperty::OnGridRightClick(qbPropertyGrid*, const wxString&)
{
}

wxPGProperty* qbProperty::AppendToGrid(wxPropertyGrid* grid, wxPGProperty* row)
{
    if (grid)
        grid->Append(row);
    return row;
}
