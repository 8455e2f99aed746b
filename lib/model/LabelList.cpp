#include "LabelList.h"

#include <wx/listimpl.cpp>

#include <string_view>
#include <unordered_set>

WX_DEFINE_LIST(qbLabelListBase);

// A hash index over the stored texts, so interning costs one lookup however many labels the
// program has. It is rebuilt when the list was changed behind FindOrAddLabel's back.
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
};

qbLabelList::qbLabelList() : m_Index(std::make_unique<Index>())
{
    DeleteContents(true);
}

qbLabelList::~qbLabelList() = default;

wxString* qbLabelList::FindOrAddLabel(const wxString& label)
{
    if (m_Index->indexedCount != GetCount())
    {
        m_Index->texts.clear();
        for (wxString* text : *this)
            m_Index->texts.insert(text); // keeps the first of equal texts
        m_Index->indexedCount = GetCount();
    }
    auto found = m_Index->texts.find(&label);
    if (found != m_Index->texts.end())
        return const_cast<wxString*>(*found);

    auto* copy = new wxString(label);
    Append(copy);
    m_Index->texts.insert(copy);
    m_Index->indexedCount = GetCount();
    return copy;
}

qbLabelList& qbLabelList::Global()
{
    static qbLabelList list;
    return list;
}

qbLabelList& g_LabelList = qbLabelList::Global();
