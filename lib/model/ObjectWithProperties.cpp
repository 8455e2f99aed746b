#include "ObjectWithProperties.h"

#include "MultiProperty.h"
#include "PropertyGridLink.h"
#include "SortedPool.h"
#include "StringProperty.h"
#include "UndoController.h"
#include "XmlLayout.h"
#include "XmlName.h"

#include <wx/listbase.h>
#include <wx/listimpl.cpp>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

WX_DEFINE_LIST(qbPropertyList);

// Allocated in this order.
wxDEFINE_EVENT(qbEVT_OBJECT_SELECTED, wxCommandEvent);
wxDEFINE_EVENT(qbEVT_OBJECT_DESELECTED, wxCommandEvent);
wxDEFINE_EVENT(qbEVT_PROPERTY_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(qbEVT_OBJECT_RESERVED, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(qbObjectWithProperties, qbObjectWithReference);

size_t qbObjectWithProperties::ColumnSetHash::operator()(const ColumnSet& columns) const
{
    std::hash<const void*> hash;
    size_t seed = columns.labels.size();
    for (const auto* texts : {&columns.labels, &columns.names})
        for (const qbPropertyText& text : *texts)
            seed = seed * 31 + hash(text.Identity());
    return seed;
}

namespace
{
const qbPropertyText& NoText()
{
    // Never destroyed: objects in statics may go after it would.
    static const qbPropertyText* none = new qbPropertyText(wxString());
    return *none;
}
} // namespace

qbObjectWithProperties::qbObjectWithProperties(qbPropertyGridLink* grid)
    : m_PropertyGrid(grid),
      m_Prefix(NoText()),
      m_TypeName(NoText())
{
}

qbObjectWithProperties::~qbObjectWithProperties()
{
    if (m_UndoController)
        m_UndoController->RemoveObject(this);
}

void qbObjectWithProperties::Notify(wxEventType type, void* clientData, int value, const wxString& text)
{
    if (type == qbEVT_PROPERTY_CHANGED)
    {
        m_LastChanger = clientData;
        m_Modified = true;
    }
    qbObjectWithReference::Notify(type, clientData, value, text);
}

void qbObjectWithProperties::CopyValuesFrom(const qbObjectWithProperties* other)
{
    wxCHECK_RET(other, "qbObjectWithProperties::CopyValuesFrom: no object");
    for (qbProperty* own : GetPropertyArray())
    {
        const qbProperty* theirs = other->FindProperty(own->GetName());
        if (!theirs)
            continue;
        if (theirs->m_IsMulti)
        {
            if (auto* multi = dynamic_cast<qbMultiProperty*>(own))
                multi->CopyFrom(theirs);
        }
        else
        {
            own->SetValueFromVariant(wxVariant(theirs->GetValueAsString()), 0);
        }
        own->m_Flags = theirs->m_Flags;
    }
}

qbObjectWithProperties* qbObjectWithProperties::CreateNew() const
{
    return new qbObjectWithProperties(nullptr);
}

void qbObjectWithProperties::SaveToXml(wxXmlNode* parent)
{
    wxCHECK_RET(parent, "qbObjectWithProperties::SaveToXml: no parent element");
    // An element made with a parent becomes its first child, so elements are made from the
    // last to the first to stand in list order.
    auto* element =
        new wxXmlNode(parent, wxXML_ELEMENT_NODE, qbXmlName::Fit(GetTypeName()), wxString(), nullptr, nullptr, -1);
    OnSaveToXml(element);
    qbXmlLayout(*this).Write(element);
}

void qbObjectWithProperties::OnSaveToXml(wxXmlNode*)
{
}

void qbObjectWithProperties::LoadFromXml(wxXmlNode* element)
{
    wxCHECK_RET(element, "qbObjectWithProperties::LoadFromXml: no element");
    qbXmlLayout(*this).Read(element);
    OnLoadFromXml(element);
}

void qbObjectWithProperties::OnLoadFromXml(wxXmlNode*)
{
}

qbProperty* qbObjectWithProperties::FindByPath(const wxString& path) const
{
    // Views ask for a column's text once per row: a path without "." is used as it is, uncopied.
    const size_t dot = path.find('.');
    const wxString cut = dot == wxString::npos ? wxString() : path.substr(0, dot);
    const wxString& name = dot == wxString::npos ? path : cut;
    for (qbProperty* property : GetPropertyArray())
    {
        if (property->HasName(name))
            return property;
    }
    return nullptr;
}

wxString qbObjectWithProperties::GetPropertyText(const wxString& path) const
{
    const qbProperty* property = FindByPath(path);
    return property ? property->GetDisplayString() : wxString();
}

// What this buys: with every one of 100,000 entry-shaped objects asked through GetPropertyText
// instead, filtering took 33 to 42% longer (bench_FilterBench) and a typed filter from the timer
// to the drawn rows 18 to 66% longer (bench_FilterListBench TypedFilter): the fast reads that it
// lets the filter and the list make spare a walk of the properties and a copy per field.
// It rests on the C++ ABI of GCC and Clang, and answers false wherever that cannot be told:
// - every polymorphic subobject, this class's too when it is a second or a virtual base,
//   starts with a pointer to a virtual table whose slot for GetPropertyText holds the final
//   overrider (or a thunk to it), and a class that leaves the function alone has the function
//   itself there; the slot is the one a pointer to the member function names;
// - the function has one address however it is reached (the loader binds every reference to one
//   definition); were there two copies of it, plain objects would be asked, which is slower
//   only;
// - the object is whole: while a constructor or destructor runs, the slot is that of the class
//   being built, as for any virtual call.
// Tests: ObjectFilterReading.TellsAnOverrideOfGetPropertyTextFromNone (several, virtual and
// diamond bases, an inherited override, one that calls the base),
// FilterFixture.ReadsFieldsAsAnOverrideOfGetPropertyTextGivesThem,
// ObjectFilterDifferential.AgreesWithThePlainAlgorithm and the filter's fuzz target.
bool qbObjectWithProperties::HasPlainPropertyText() const
{
#if defined(__GXX_ABI_VERSION)
    // A pointer to a virtual member function holds one more than the slot's byte offset, or on
    // ARM the offset with the lowest bit of the adjustment set. One that does not read as such
    // tells nothing.
    using Reader = wxString (qbObjectWithProperties::*)(const wxString&) const;
    struct MemberPointer
    {
        std::uintptr_t pointer;
        std::ptrdiff_t adjustment;
    };
    static_assert(sizeof(Reader) == sizeof(MemberPointer), "a pointer to a member function of another form");
    static const std::optional<std::uintptr_t> slotOffset = []() -> std::optional<std::uintptr_t> {
        const Reader reader = &qbObjectWithProperties::GetPropertyText;
        MemberPointer member;
        std::memcpy(&member, &reader, sizeof member);
#if defined(__arm__) || defined(__aarch64__)
        if (member.adjustment & 1)
            return member.pointer;
#else
        if (member.pointer & 1)
            return member.pointer - 1;
#endif
        return std::nullopt;
    }();
    if (!slotOffset)
        return false;
    const auto slotOf = [](const qbObjectWithProperties* object) {
        const void* const* table;
        std::memcpy(&table, static_cast<const void*>(object), sizeof table);
        return table[*slotOffset / sizeof(void*)];
    };
    static const qbObjectWithProperties* const plainObject = new qbObjectWithProperties; // never destroyed
    static const void* const plain = slotOf(plainObject);
    return slotOf(this) == plain;
#else
    return false;
#endif
}

bool qbObjectWithProperties::GetPropertyAscii(const wxString& path, std::string_view& bytes) const
{
    if (!HasPlainPropertyText())
        return false;
    const qbProperty* property = FindByPath(path);
    if (!property)
    {
        bytes = {};
        return true;
    }
    return qbStringProperty::GetAsciiDisplay(*property, bytes);
}

void qbObjectWithProperties::FillListItem(const wxString& column, wxListItem& item) const
{
    item.SetText(GetPropertyText(column));
    item.SetMask(item.GetMask() | wxLIST_MASK_TEXT);
}

void qbObjectWithProperties::SetSelected(bool select, bool sendEvent)
{
    if (m_Selected == select)
        return;
    m_Selected = select;
    OnSelectionChanged(select);
    if (sendEvent)
        Notify(select ? qbEVT_OBJECT_SELECTED : qbEVT_OBJECT_DESELECTED, nullptr, -1, wxString());
    if (m_PropertyGrid)
    {
        if (select)
            m_PropertyGrid->AddObject(this);
        else
            m_PropertyGrid->RemoveObject(this, true);
    }
}

void qbObjectWithProperties::AppendContextMenu(wxMenu*)
{
}

void qbObjectWithProperties::OnContextMenuCommand(wxCommandEvent&, wxWindow*)
{
}

void qbObjectWithProperties::UpdateChoices(qbProperty*, wxPGChoices*)
{
}

void qbObjectWithProperties::OnPropertyChanged(const wxString&)
{
}

void qbObjectWithProperties::OnPropertyButton(wxPropertyGrid*, wxWindow*, wxEvent&)
{
}

void qbObjectWithProperties::OnCustomAction()
{
}

void qbObjectWithProperties::OnActivate()
{
}

wxString qbObjectWithProperties::GetColumnText(int column) const
{
    const ColumnSet& columns = Columns();
    if (column < 0 || static_cast<size_t>(column) >= columns.names.size())
        return wxString();
    return GetPropertyText(columns.names[column].Get());
}

int qbObjectWithProperties::GetCustomInt() const
{
    return -1;
}

wxArrayString qbObjectWithProperties::GetCustomStrings() const
{
    return wxArrayString();
}

wxString qbObjectWithProperties::GetCustomText1() const
{
    return wxString();
}

wxString qbObjectWithProperties::GetCustomText2() const
{
    return wxString();
}

wxString qbObjectWithProperties::GetCustomText3() const
{
    return wxString();
}

void qbObjectWithProperties::OnSelectionChanged(bool)
{
}

void qbObjectWithProperties::AddProperty(qbProperty* property)
{
    wxCHECK_RET(property, "qbObjectWithProperties::AddProperty: no property");
    if (property->IsCategory())
    {
        m_Prefix = qbPropertyText(ReplaceSpaces(property->GetLabel()));
        property->SetGroup(m_Prefix.Get());
    }
    else
    {
        property->SetGroupBeforeLabel(m_Prefix.Get());
    }
    RemoveProperty(property);
    InsertAt(GetPropertyArray().size(), property);
}

void qbObjectWithProperties::RemoveProperty(qbProperty* property)
{
    wxCHECK_RET(property, "qbObjectWithProperties::RemoveProperty: no property");
    const std::vector<qbProperty*>& properties = GetPropertyArray();
    for (size_t index = 0; index < properties.size(); ++index)
    {
        if (properties[index]->HasSameName(*property))
        {
            EraseAt(index);
            return;
        }
    }
}

void qbObjectWithProperties::InsertProperty(qbProperty* property, const wxString& categoryName)
{
    wxCHECK_RET(property, "qbObjectWithProperties::InsertProperty: no property");
    RemoveProperty(property);
    property->SetName(property->MakeXmlName(categoryName + property->GetLabel()));
    property->SetGroup(property->MakeXmlName(categoryName));
    property->UpdateXmlName(property->GetLabel());

    const wxString group = ReplaceSpaces(categoryName);
    bool inCategory = false;
    const std::vector<qbProperty*>& properties = GetPropertyArray();
    for (size_t index = 0; index < properties.size(); ++index)
    {
        const qbProperty* here = properties[index];
        if (!inCategory)
        {
            inCategory = here->IsCategory() && here->GetName() == categoryName;
            continue;
        }
        if (here->GetGroup() != group)
        {
            InsertAt(index, property);
            return;
        }
    }
    // Past the end of the category's run, or no such category: appended, so that the
    // property is never silently lost from its object.
    InsertAt(properties.size(), property);
}

void qbObjectWithProperties::InsertCategory(qbProperty* category, const wxString& after)
{
    wxCHECK_RET(category, "qbObjectWithProperties::InsertCategory: no category");
    const std::vector<qbProperty*>& properties = GetPropertyArray();
    for (const qbProperty* here : properties)
    {
        if (here->IsCategory() && here->GetName() == category->GetName())
            return;
    }
    category->SetGroup(ReplaceSpaces(category->GetLabel()));

    bool passed = false;
    for (size_t index = 0; index < properties.size(); ++index)
    {
        const qbProperty* here = properties[index];
        if (!here->IsCategory())
            continue;
        if (passed)
        {
            InsertAt(index, category);
            return;
        }
        passed = here->GetName() == after;
    }
    InsertAt(properties.size(), category);
}

void qbObjectWithProperties::InsertAt(size_t index, qbProperty* property)
{
    qbWatchers::Changed(m_Watcher);
    // Objects are built once and then kept, often by the hundred thousand: a small array grows
    // to fit exactly rather than to the next power of two.
    constexpr size_t ExactUpTo = 32;
    DropNullNodes();
    TakeListEdits();
    if (m_Array.size() == m_Array.capacity())
        m_Array.reserve(m_Array.size() < ExactUpTo ? m_Array.size() + 1 : m_Array.size() * 2);
    m_Array.insert(m_Array.begin() + static_cast<std::ptrdiff_t>(index), property);
    if (m_Watcher != qbWatchers::None)
        property->Watch(m_Watcher);
    if (!m_PropertyList)
        return;
    if (index < m_PropertyList->GetCount())
        m_PropertyList->Insert(m_PropertyList->Item(index), property);
    else
        m_PropertyList->Append(property);
}

void qbObjectWithProperties::EraseAt(size_t index)
{
    qbWatchers::Changed(m_Watcher);
    DropNullNodes();
    TakeListEdits();
    m_Array.erase(m_Array.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_PropertyList)
        m_PropertyList->Erase(m_PropertyList->Item(index));
}

void qbObjectWithProperties::Watch(qbWatchers::Id watcher)
{
    // Every property of the object carries its mark (InsertAt sees to the ones added later).
    if (m_Watcher == watcher || m_Watcher == qbWatchers::Several)
        return;
    m_Watcher = qbWatchers::Join(m_Watcher, watcher);
    for (qbProperty* property : GetPropertyArray())
        property->Watch(watcher);
}

qbProperty* qbObjectWithProperties::FindProperty(const wxString& name) const
{
    for (qbProperty* property : GetPropertyArray())
    {
        if (property->m_IsMulti)
        {
            auto* multi = dynamic_cast<const qbMultiProperty*>(property);
            if (multi && multi->MatchesChildName(name))
                return property;
        }
        if (property->HasName(name))
            return property;
    }
    return nullptr;
}

qbProperty* qbObjectWithProperties::FindChangedProperty(const wxString& name) const
{
    qbProperty* property = FindProperty(name);
    return property && property->m_Changed ? property : nullptr;
}

qbProperty* qbObjectWithProperties::FindPropertyByLabel(const wxString& label) const
{
    for (qbProperty* property : GetPropertyArray())
    {
        if (property->HasLabel(label))
            return property;
    }
    return nullptr;
}

qbProperty* qbObjectWithProperties::FindPropertyById(int id) const
{
    for (qbProperty* property : GetPropertyArray())
    {
        if (property->m_Id == id)
            return property;
    }
    return nullptr;
}

qbProperty* qbObjectWithProperties::GetPropertyAt(int index) const
{
    const std::vector<qbProperty*>& properties = GetPropertyArray();
    if (index < 0 || static_cast<size_t>(index) >= properties.size())
        return nullptr;
    return properties[index];
}

qbPropertyList* qbObjectWithProperties::GetProperties(qbPropertyList* list)
{
    if (!list)
    {
        if (!m_PropertyList)
        {
            // A sorted pool keeps nothing of an object whose list callers may edit (it cannot see
            // their edits), so one that watches this object must read it again.
            qbWatchers::Changed(m_Watcher);
            m_PropertyList = std::make_unique<qbPropertyList>();
            for (qbProperty* property : m_Array)
                m_PropertyList->Append(property);
        }
        return m_PropertyList.get();
    }
    // The list handed out is the object's own: cleared, the object would lose its properties.
    const std::vector<qbProperty*> properties = GetPropertyArray();
    if (list == m_PropertyList.get())
        return list;
    list->Clear();
    for (qbProperty* property : properties)
        list->Append(property);
    return list;
}

qbPropertyList* qbObjectWithProperties::GetColumnProperties(qbPropertyList* list) const
{
    wxCHECK_MSG(list, nullptr, "qbObjectWithProperties::GetColumnProperties: no list");
    // The handed-out list is the object's own: holding only the columns, it would take the other
    // properties from the object.
    wxCHECK_MSG(list != m_PropertyList.get(), nullptr,
                "qbObjectWithProperties::GetColumnProperties: the object's own list cannot hold only its columns");
    list->Clear();
    for (qbProperty* property : GetPropertyArray())
    {
        if (property->HasFlag(qbPROP_LIST_COLUMN))
            list->Append(property);
    }
    return list;
}

size_t qbObjectWithProperties::GetPropertyCount() const
{
    return GetPropertyArray().size();
}

const std::vector<qbProperty*>& qbObjectWithProperties::GetPropertyArray() const
{
    TakeListEdits();
    return m_Array;
}

void qbObjectWithProperties::ReserveProperties(size_t count)
{
    m_Array.reserve(count);
}

void qbObjectWithProperties::TakeListEdits() const
{
    // A list can be changed in many ways (nodes made, deleted or detached, data set in place,
    // sorted), so the array is compared with it: a few pointers, and only for the objects that
    // handed their list out. A null entry is no property: the array passes it over.
    if (!m_PropertyList)
        return;
    size_t matching = 0;
    bool same = true;
    for (qbProperty* property : *m_PropertyList)
    {
        if (!property)
            continue;
        if (same && matching < m_Array.size() && m_Array[matching] == property)
            ++matching;
        else
            same = false;
    }
    if (same && matching == m_Array.size())
        return;
    m_Array.clear();
    for (qbProperty* property : *m_PropertyList)
        if (property)
            m_Array.push_back(property);
}

void qbObjectWithProperties::DropNullNodes()
{
    if (!m_PropertyList)
        return;
    for (auto node = m_PropertyList->GetFirst(); node;)
    {
        const auto next = node->GetNext();
        if (!node->GetData())
            m_PropertyList->DeleteNode(node);
        node = next;
    }
}

wxString qbObjectWithProperties::GetPropertyValue(const wxString& path) const
{
    const qbProperty* property = FindByPath(path);
    return property ? property->GetValueAsString() : wxString();
}

wxString qbObjectWithProperties::GetPropertyValueByLabel(const wxString& label) const
{
    const qbProperty* property = FindPropertyByLabel(label);
    return property ? property->GetValueAsString() : wxString();
}

wxArrayString qbObjectWithProperties::GetGroupPropertyNames(const wxString& group) const
{
    wxArrayString names;
    for (const qbProperty* property : GetPropertyArray())
    {
        if (!property->IsCategory() && property->GetGroup() == group)
            names.Add(property->GetName());
    }
    return names;
}

wxString qbObjectWithProperties::ReplaceSpaces(const wxString& text)
{
    wxString replaced = text;
    replaced.Replace(wxS(" "), wxS("_"));
    return replaced;
}

void qbObjectWithProperties::SetTypeName(const wxString& typeName)
{
    m_TypeName = qbPropertyText(ReplaceSpaces(typeName));
}

void qbObjectWithProperties::SetModified(void* changer, bool modified)
{
    m_LastChanger = changer;
    m_Modified = modified;
}

const qbObjectWithProperties::ColumnSet& qbObjectWithProperties::Columns() const
{
    if (m_Columns)
        return m_Columns.Get();
    ColumnSet columns;
    for (const qbProperty* property : GetPropertyArray())
    {
        if (property->HasFlag(qbPROP_LIST_COLUMN))
        {
            columns.labels.push_back(property->GetLabelText());
            columns.names.push_back(property->GetNameText());
        }
    }
    static const ColumnSet none;
    if (columns.labels.empty())
        return none; // an empty cache is filled again at the next use
    m_Columns = qbSharedValue<ColumnSet, ColumnSetHash>(columns);
    return m_Columns.Get();
}

wxArrayString qbObjectWithProperties::GetColumnLabels() const
{
    wxArrayString labels;
    for (const qbPropertyText& label : Columns().labels)
        labels.Add(label.Get());
    return labels;
}

wxArrayString qbObjectWithProperties::GetColumnNames() const
{
    wxArrayString names;
    for (const qbPropertyText& name : Columns().names)
        names.Add(name.Get());
    return names;
}

void qbObjectWithProperties::SaveListToXml(wxXmlNode* parent, const qbObjectWithPropertiesPool* list)
{
    if (!parent || !list)
        return;
    // A null entry of a pool stands for no object and writes nothing.
    for (auto node = list->GetLast(); node; node = node->GetPrevious())
        if (qbObjectWithProperties* object = node->GetData())
            object->SaveToXml(parent);
}

void qbObjectWithProperties::SaveSortedListToXml(wxXmlNode* parent, const qbObjectWithPropertiesPool* list,
                                                 const wxString& keys, bool continueFromLast)
{
    if (!parent || !list || list->IsEmpty())
        return;
    // The pool only orders the objects: it leaves them alive when it goes.
    qbSortedPool sorted(keys, 2147483647);
    for (qbObjectWithProperties* object : *list)
        sorted.Add(object, true, continueFromLast);
    SaveListToXml(parent, sorted.GetList());
}
