#include "Property.h"

#include "ObjectWithProperties.h"
#include "UndoController.h"
#include "XmlName.h"

#include <wx/intl.h>
#include <wx/propgrid/property.h>
#include <wx/propgrid/propgrid.h>
#include <wx/xml/xml.h>

#include <array>
#include <cstdint>
#include <utility>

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
wxString XmlNameOf(const wxString& label)
{
    wxString name = label;
    name.Replace(wxS(" "), wxS("_"));
    name.Replace(wxS("("), wxString());
    name.Replace(wxS(")"), wxString());
    return name;
}
} // namespace

size_t qbProperty::TextsHash::operator()(const Texts& texts) const
{
    std::hash<const void*> hash;
    size_t seed = hash(texts.label.Identity());
    for (const qbPropertyText* text : {&texts.name, &texts.group, &texts.xmlName})
        seed = seed * 31 + hash(text->Identity());
    return seed;
}

const qbProperty::SharedTexts& qbProperty::NoTexts()
{
    // Never destroyed, like the kept records: properties in statics may go after it would.
    static const SharedTexts* none = [] {
        const qbPropertyText empty{wxString()};
        return new SharedTexts(Texts{empty, empty, empty, empty});
    }();
    return *none;
}

void qbProperty::TakeTexts(const SharedTexts& texts)
{
    // Sorted pools find their entries' keys by name.
    if (texts.Get().name != m_Texts.Get().name)
        NoteChange();
    m_Texts = texts;
}

template <class Change> void qbProperty::ChangeTexts(Change change)
{
    Texts texts = m_Texts.Get();
    change(texts);
    TakeTexts(SharedTexts(texts));
}

// Objects of one kind are built with the same label strings, so each of their properties asks for
// the same changes of the same records. Working each change out anew (texts looked up, the XML
// name derived, records made and dropped) made opening a log of 100,000 entries take 0.79 s
// instead of 0.35 s; leaving out any one of the three changes remembered below, 18 to 54 percent
// longer. A change is remembered in a slot found by the record and the address of the caller's
// text, and taken again only when it was made from the property's record and made the texts now
// given, so it gives what working it out gives: the address only picks the slot. This rests on
// records never changing once kept (qbSharedValue), and on the slot holding the record it was
// made from, so that no other record can come to stand at that address. The slots hold their
// records: a few hundred at most stay kept after their properties went. Checked by the tests
// Property.RememberedTextsAreThoseWorkedOutAfresh and
// Property.TextsGoByWhatTheGivenStringsHoldNotWhereTheyStand.
class qbProperty::RecentChanges
{
public:
    struct Change
    {
        SharedTexts from;
        SharedTexts to;
    };

    Change& For(const SharedTexts& from, const void* text)
    {
        const auto mix = [](const void* pointer, std::uint64_t factor) {
            return static_cast<size_t>((reinterpret_cast<std::uintptr_t>(pointer) * factor) >> 40);
        };
        const size_t slot = mix(from.Identity(), 0x9E3779B97F4A7C15ull) ^ mix(text, 0xC2B2AE3D27D4EB4Full);
        return m_Slots[slot % m_Slots.size()];
    }

private:
    std::array<Change, 256> m_Slots;
};

template <class Fits, class Change>
void qbProperty::ChangeTexts(RecentChanges& recent, const void* text, Fits fits, Change change)
{
    RecentChanges::Change& known = recent.For(m_Texts, text);
    if (known.from == m_Texts && fits(known.to.Get()))
    {
        TakeTexts(known.to);
        return;
    }
    known.from = m_Texts;
    ChangeTexts(change);
    known.to = m_Texts;
}

qbProperty::qbProperty(qbObjectWithProperties* owner) : m_Owner(owner), m_Texts(NoTexts())
{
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
    static RecentChanges named;
    ChangeTexts(
        named, &label,
        [&](const Texts& made) {
            return made.label.Get() == label && (byLabel ? made.name == made.label : made.name.Get() == name);
        },
        [&](Texts& texts) {
            texts.label = qbPropertyText(label);
            texts.name = byLabel ? texts.label : qbPropertyText(name);
        });
    m_Owner = owner;
    m_Flags = flags;
    UpdateXmlName(label);
}

void qbProperty::SetNameAndGroup(const wxString& name, const wxString& group)
{
    ChangeTexts([&](Texts& texts) {
        texts.name = qbPropertyText(name);
        texts.group = qbPropertyText(group);
    });
}

void qbProperty::SetGroupBeforeLabel(const wxString& group)
{
    static RecentChanges grouped;
    ChangeTexts(
        grouped, &group, [&](const Texts& made) { return made.group.Get() == group; },
        [&](Texts& texts) {
            texts.name = qbPropertyText(group + texts.label.Get());
            texts.group = qbPropertyText(group);
        });
}

const wxString& qbProperty::GetLabel() const
{
    return m_Texts.Get().label.Get();
}

const wxString& qbProperty::GetName() const
{
    return m_Texts.Get().name.Get();
}

const wxString& qbProperty::GetGroup() const
{
    return m_Texts.Get().group.Get();
}

const wxString& qbProperty::GetXmlName() const
{
    return m_Texts.Get().xmlName.Get();
}

wxString qbProperty::GetXmlAttributeName() const
{
    return qbXmlName::Fit(GetXmlName());
}

void qbProperty::SetLabel(const wxString& label)
{
    ChangeTexts([&](Texts& texts) { texts.label = qbPropertyText(label); });
}

void qbProperty::SetName(const wxString& name)
{
    ChangeTexts([&](Texts& texts) { texts.name = qbPropertyText(name); });
}

void qbProperty::SetGroup(const wxString& group)
{
    ChangeTexts([&](Texts& texts) { texts.group = qbPropertyText(group); });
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

void qbProperty::UpdateXmlName(const wxString&)
{
    // Every caller passes the current label; the stored one is what counts. The XML name follows
    // from the record alone, so every remembered change from it fits.
    static RecentChanges derived;
    ChangeTexts(
        derived, nullptr, [](const Texts&) { return true; },
        [](Texts& texts) { texts.xmlName = qbPropertyText(XmlNameOf(texts.label.Get())); });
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
