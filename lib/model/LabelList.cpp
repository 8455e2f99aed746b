/*
 * Defines the label list and the program's single instance. A label is found by linear search and
 * appended as a new copy on a miss.
 */
#include "LabelList.h"

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(qbLabelListBase);

qbLabelList::qbLabelList()
{
    // The list deletes each stored text when its node is removed or the list is destroyed.
    DeleteContents(true);
}

wxString* qbLabelList::FindOrAddLabel(const wxString& label)
{
    for (wxString* text : *this)
    {
        if (*text == label)
            return text;
    }
    auto* copy = new wxString(label);
    Append(copy);
    return copy;
}

qbLabelList g_LabelList;
