#include "LabelList.h"

#include <wx/listimpl.cpp>

#include <array>
#include <string_view>
#include <unordered_set>

WX_DEFINE_LIST(qbLabelListBase);

// A hash index over the stored texts, so interning costs one lookup however many labels the
// program has. It is rebuilt when the list was changed behind FindOrAddLabel's back.
//
// In front of it, the recent answers by a slot that costs no hashing of the whole text: the
// few labels of the objects being built come back again and again. An answer is used only when
// its text equals the label, and all are dropped with the index.
struct qbLabelList::Index
{
    struct Hash
    {
        size_t operator()(const wxString* text) const
        {
            return std::hash<std::wstring_view>{}(std::wstring_view(text->wc_str(), text->length()));
        }
    };
    struct Equal
    {
        bool operator()(const wxString* a, const wxString* b) const { return *a == *b; }
    };

    std::unordered_set<const wxString*, Hash, Equal> texts;
    size_t indexedCount = 0;
    // A node was made that the index does not hold.
    bool added = false;
    unsigned changeCount = 0;
    std::array<wxString*, 64> recent{};

    static size_t RecentSlot(const wxString& label)
    {
        const size_t length = label.length();
        if (length == 0)
            return 0;
        const wchar_t* chars = label.wc_str();
        return (length * 131 + size_t(chars[0]) * 31 + size_t(chars[length / 2]) * 7 + size_t(chars[length - 1]))
             % std::tuple_size<decltype(recent)>::value;
    }
};

qbLabelList::qbLabelList() : m_Index(std::make_unique<Index>())
{
    DeleteContents(true);
}

qbLabelList::~qbLabelList() = default;

wxNodeBase* qbLabelList::CreateNode(wxNodeBase* previous, wxNodeBase* next, void* data, const wxListKey& key)
{
    m_Index->added = true;
    return qbLabelListBase::CreateNode(previous, next, data, key);
}

void qbLabelList::Refresh()
{
    if (!m_Index->added && m_Index->indexedCount == GetCount())
        return;
    m_Index->texts.clear();
    for (wxString* text : *this)
        m_Index->texts.insert(text); // keeps the first of equal texts
    m_Index->indexedCount = GetCount();
    m_Index->added = false;
    m_Index->recent.fill(nullptr);
    ++m_Index->changeCount;
}

unsigned qbLabelList::GetChangeCount()
{
    Refresh();
    return m_Index->changeCount;
}

wxString* qbLabelList::FindOrAddLabel(const wxString& label)
{
    Refresh();
    wxString*& recent = m_Index->recent[Index::RecentSlot(label)];
    if (recent && *recent == label)
        return recent;

    auto found = m_Index->texts.find(&label);
    if (found != m_Index->texts.end())
        return recent = const_cast<wxString*>(*found);

    auto* copy = new wxString(label);
    Append(copy);
    m_Index->texts.insert(copy);
    m_Index->indexedCount = GetCount();
    m_Index->added = false;
    return recent = copy;
}

qbLabelList& qbLabelList::Global()
{
    static qbLabelList list;
    return list;
}

qbLabelList& g_LabelList = qbLabelList::Global();
