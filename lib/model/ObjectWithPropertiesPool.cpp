/*
 * Carries out the watched pool. Each node made by CreateNode remembers its list, and freeing a
 * node, SetData, DetachNode, Sort and Reverse report to the list's watcher after the toolkit has
 * done its own work. A detached node loses its list pointer, so freeing it later tells nobody. The
 * destructor drops the watcher before Clear, so tearing the list down reports nothing.
 */
#include "ObjectWithPropertiesPool.h"

#include "ObjectWithProperties.h"

qbObjectWithPropertiesPool::Node::Node(qbObjectWithPropertiesPool* list, Node* previous, Node* next,
                                       qbObjectWithProperties* data, const wxListKey& key)
    : wxNodeBase(list, previous, next, data, key), m_List(list)
{
}

qbObjectWithPropertiesPool::Node::~Node()
{
    // Nodes the toolkit frees while they still point at their list report their removal here.
    if (m_List && m_List->m_Watcher)
        m_List->m_Watcher->OnNodeRemoved(this);
}

void qbObjectWithPropertiesPool::Node::SetData(qbObjectWithProperties* data)
{
    // Read before the base overwrites it, so the watcher gets the old data as well as the new.
    qbObjectWithProperties* previous = GetData();
    wxNodeBase::SetData(data);
    if (m_List && m_List->m_Watcher)
        m_List->m_Watcher->OnDataChanged(this, previous);
}

void qbObjectWithPropertiesPool::Node::DeleteData()
{
    delete GetData();
}

qbObjectWithPropertiesPool::qbObjectWithPropertiesPool(const qbObjectWithPropertiesPool& other)
    : wxListBase(other.GetKeyType())
{
    // Assign makes each node through CreateNode, but m_Watcher is still null here, so nothing is
    // reported.
    Assign(other);
}

qbObjectWithPropertiesPool& qbObjectWithPropertiesPool::operator=(const qbObjectWithPropertiesPool& other)
{
    if (&other != this)
        Assign(other);
    return *this;
}

qbObjectWithPropertiesPool::~qbObjectWithPropertiesPool()
{
    // Cleared first, so the nodes Clear frees tell no watcher.
    m_Watcher = nullptr;
    Clear();
}

qbObjectWithProperties* qbObjectWithPropertiesPool::operator[](size_t index) const
{
    Node* node = Item(index);
    return node ? node->GetData() : nullptr;
}

qbObjectWithPropertiesPool::Node* qbObjectWithPropertiesPool::DetachNode(Node* node)
{
    Node* detached = static_cast<Node*>(wxListBase::DetachNode(node));
    if (!detached)
        return nullptr;
    if (m_Watcher)
        m_Watcher->OnNodeRemoved(detached);
    // Cleared after the report, so freeing the detached node later does not report it a second
    // time.
    detached->m_List = nullptr;
    return detached;
}

void qbObjectWithPropertiesPool::Sort(wxSortCompareFunction compare)
{
    wxListBase::Sort(compare);
    if (m_Watcher)
        m_Watcher->OnReordered();
}

void qbObjectWithPropertiesPool::Reverse()
{
    wxListBase::Reverse();
    if (m_Watcher)
        m_Watcher->OnReordered();
}

qbObjectWithPropertiesPool::iterator qbObjectWithPropertiesPool::erase(const iterator& at)
{
    // Taken before DeleteNode frees the node.
    Node* next = at.GetNode()->GetNext();
    DeleteNode(at.GetNode());
    return iterator(next, GetLast());
}

wxNodeBase* qbObjectWithPropertiesPool::CreateNode(wxNodeBase* previous, wxNodeBase* next, void* data,
                                                   const wxListKey& key)
{
    auto* node = new Node(this, static_cast<Node*>(previous), static_cast<Node*>(next),
                          static_cast<qbObjectWithProperties*>(data), key);
    // The node is not yet linked in when the watcher hears of it.
    if (m_Watcher)
        m_Watcher->OnNodeAdded(node);
    return node;
}
