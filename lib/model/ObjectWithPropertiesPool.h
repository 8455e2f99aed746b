// The list of objects with properties that pools, filters and views hand each other: the toolkit's
// typed list, as WX_DECLARE_LIST makes it, with one addition. Whoever keeps something beside a list
// (a pool its counts and its sorted index) may watch it and is told of every change: nodes made
// and freed, detached, given other data through SetData, and the list reordered, whether the
// change comes from its holder, a subclass of the holder or a node handed out. Holds pointers
// only; deletes the objects only when asked to with DeleteContents, as any toolkit list.
#pragma once

#include <cstddef>
#include <iterator>
#include <wx/list.h>

class qbObjectWithProperties;

class qbObjectWithPropertiesPool : public wxListBase
{
public:
    class Node;

    // Told after each change; may read the list, and must not change it.
    class Watcher
    {
    public:
        // The node is made for the data and about to be linked in.
        virtual void OnNodeAdded(Node* node) = 0;
        // The node leaves the list, still holding its data.
        virtual void OnNodeRemoved(Node* node) = 0;
        virtual void OnDataChanged(Node* node, qbObjectWithProperties* previous) = 0;
        // The same data stand in another order.
        virtual void OnReordered() = 0;

    protected:
        ~Watcher() = default;
    };

    class Node : public wxNodeBase
    {
    public:
        Node(qbObjectWithPropertiesPool* list, Node* previous, Node* next, qbObjectWithProperties* data,
             const wxListKey& key);
        // A node freed while in its list leaves it: its watcher is told.
        ~Node() override;

        Node* GetNext() const { return static_cast<Node*>(wxNodeBase::GetNext()); }
        Node* GetPrevious() const { return static_cast<Node*>(wxNodeBase::GetPrevious()); }
        qbObjectWithProperties* GetData() const
        {
            return static_cast<qbObjectWithProperties*>(wxNodeBase::GetData());
        }
        void SetData(qbObjectWithProperties* data);

    protected:
        // The toolkit calls it for lists that delete their contents.
        void DeleteData() override;

    private:
        friend class qbObjectWithPropertiesPool;
        // The list the node stands in; null once it was detached.
        qbObjectWithPropertiesPool* m_List;

        wxDECLARE_NO_COPY_CLASS(Node);
    };

    // A node pointer that starts out null, as the toolkit's lists have it.
    class compatibility_iterator
    {
    public:
        compatibility_iterator(Node* node = nullptr) : m_Node(node) {}
        Node* operator->() const { return m_Node; }
        operator Node*() const { return m_Node; }

    private:
        Node* m_Node;
    };

    // Walks the objects; an object is read, never written, through it (SetData of the node
    // writes one).
    template <bool Reverse> class Iterator
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = qbObjectWithProperties*;
        using pointer = qbObjectWithProperties* const*;
        using reference = qbObjectWithProperties* const&;

        Iterator(Node* node = nullptr, Node* init = nullptr) : m_Node(node), m_Init(init) {}
        reference operator*() const { return *reinterpret_cast<pointer>(m_Node->GetDataPtr()); }
        Iterator& operator++()
        {
            m_Node = Reverse ? m_Node->GetPrevious() : m_Node->GetNext();
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        Iterator& operator--()
        {
            m_Node = m_Node ? (Reverse ? m_Node->GetNext() : m_Node->GetPrevious()) : m_Init;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator before = *this;
            --*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_Node == other.m_Node; }
        bool operator!=(const Iterator& other) const { return m_Node != other.m_Node; }
        Node* GetNode() const { return m_Node; }

    private:
        Node* m_Node;
        // Where stepping back from the end leads.
        Node* m_Init;
    };
    using iterator = Iterator<false>;
    using const_iterator = iterator;
    using reverse_iterator = Iterator<true>;
    using const_reverse_iterator = reverse_iterator;
    using value_type = qbObjectWithProperties*;
    using size_type = size_t;

    using SortFunction = int (*)(const qbObjectWithProperties**, const qbObjectWithProperties**);

    qbObjectWithPropertiesPool() = default;
    // A copy holds the same objects and has no watcher.
    qbObjectWithPropertiesPool(const qbObjectWithPropertiesPool& other);
    qbObjectWithPropertiesPool& operator=(const qbObjectWithPropertiesPool& other);
    // Frees the nodes while the list is whole; no watcher is told.
    ~qbObjectWithPropertiesPool() override;

    // One watcher at most; null for none.
    void SetWatcher(Watcher* watcher) { m_Watcher = watcher; }

    Node* GetFirst() const { return static_cast<Node*>(wxListBase::GetFirst()); }
    Node* GetLast() const { return static_cast<Node*>(wxListBase::GetLast()); }
    Node* Item(size_t index) const { return static_cast<Node*>(wxListBase::Item(index)); }
    qbObjectWithProperties* operator[](size_t index) const;

    Node* Append(qbObjectWithProperties* object) { return static_cast<Node*>(wxListBase::Append(object)); }
    Node* Insert(qbObjectWithProperties* object) { return Insert(static_cast<Node*>(nullptr), object); }
    Node* Insert(size_t position, qbObjectWithProperties* object)
    {
        return static_cast<Node*>(wxListBase::Insert(position, object));
    }
    // Before the node, or at the head for null.
    Node* Insert(Node* before, qbObjectWithProperties* object)
    {
        return static_cast<Node*>(wxListBase::Insert(before, object));
    }
    Node* DetachNode(Node* node);
    bool DeleteNode(Node* node) { return wxListBase::DeleteNode(node); }
    bool DeleteObject(qbObjectWithProperties* object) { return wxListBase::DeleteObject(object); }
    void Erase(Node* node) { DeleteNode(node); }
    Node* Find(const qbObjectWithProperties* object) const
    {
        return static_cast<Node*>(wxListBase::Find(object));
    }
    bool Member(const qbObjectWithProperties* object) const { return Find(object) != nullptr; }
    int IndexOf(qbObjectWithProperties* object) const { return wxListBase::IndexOf(object); }
    void Sort(wxSortCompareFunction compare);
    void Sort(SortFunction compare) { Sort(reinterpret_cast<wxSortCompareFunction>(compare)); }
    void Reverse();

    iterator begin() const { return iterator(GetFirst(), GetLast()); }
    iterator end() const { return iterator(nullptr, GetLast()); }
    reverse_iterator rbegin() const { return reverse_iterator(GetLast(), GetFirst()); }
    reverse_iterator rend() const { return reverse_iterator(nullptr, GetFirst()); }
    size_t size() const { return GetCount(); }
    bool empty() const { return IsEmpty(); }
    qbObjectWithProperties* front() const { return GetFirst()->GetData(); }
    qbObjectWithProperties* back() const { return GetLast()->GetData(); }
    void push_back(qbObjectWithProperties* object) { Append(object); }
    void push_front(qbObjectWithProperties* object) { Insert(object); }
    void pop_front() { DeleteNode(GetFirst()); }
    void pop_back() { DeleteNode(GetLast()); }
    void clear() { Clear(); }
    iterator erase(const iterator& at);

protected:
    wxNodeBase* CreateNode(wxNodeBase* previous, wxNodeBase* next, void* data,
                           const wxListKey& key = wxDefaultListKey) override;

private:
    Watcher* m_Watcher = nullptr;
};
