// The filter box above a filtered list: a one-line field for a filter expression that applies
// itself once typing pauses, completes words from the column labels and the confirmed filters,
// keeps a history of 20 under a "v" button, and cuts a code scanner's line down to the value.
// Owned by its parent window, which it tells of every apply; it owns its object filter.
#pragma once

#include "ObjectFilter.h"

#include <wx/panel.h>
#include <wx/timer.h>

class wxButton;
class wxComboCtrl;
class wxTextCtrl;
class wxListViewComboPopup;

// Both are processed at once by the parent window's handler; client data and integer are 0.
// Applied: id the box's id (pause, "Refresh") or -1 (history choice, Alt+Enter, completion
// accepted or rejected); object the box, or the text field for the keys.
wxDECLARE_EVENT(qbEVT_FILTER_APPLIED, wxCommandEvent);
// Shift+Enter: id -1, object the parent window, text the field's text left of the caret.
wxDECLARE_EVENT(qbEVT_FILTER_ENTER, wxCommandEvent);

class qbFilterComboCtrl : public wxPanel
{
public:
    enum
    {
        ID_TEXT = 6000,
        ID_HISTORY = 6001,
        ID_REFRESH = 6002,
        ID_TIMER = 6004
    };
    static constexpr size_t MaxHistory = 20;

    qbFilterComboCtrl(wxWindow* parent, wxWindowID id, const qbObjectWithPropertiesPool* source,
                      const wxString& baseFilter, bool useCompletion, bool withRefresh);
    ~qbFilterComboCtrl() override;

    // With length -1 the value runs to the first blank after the prefix.
    void SetScanPrefix(const wxString& prefix, int length);
    // The keyword completes as a word and names the property in filter expressions.
    void AddKeyword(const wxString& keyword, const wxString& fieldName);
    // Only the alias goes: the word is still offered for completion.
    void RemoveKeyword(const wxString& keyword, const wxString& fieldName);

    // Appends the source objects that pass the typed filter joined with the base filter.
    void GetFilteredObjects(qbObjectWithPropertiesPool* list);
    // Hands the objects that GetFilteredObjects would append to take, in that order, each as
    // soon as it is judged (see qbObjectFilter::FilterEach).
    void ForEachFiltered(const std::function<void(qbObjectWithProperties*)>& take);
    // Whether GetFilteredObjects would give the object now, without filtering the whole source.
    bool Passes(qbObjectWithProperties* object);
    qbObjectWithPropertiesPool* ApplyFilter();
    // The typed part, then "," and the base filter; either alone when the other is empty.
    wxString GetFilterExpression() const;
    wxString GetTypedText() const;
    virtual wxString ExtractFilterText(const wxString& text);
    // Apply the field's text again, as the "Refresh" button does.
    void Reapply();

    bool SetBackgroundColour(const wxColour& colour) override;
    void SetTextColour(const wxColour& colour);
    void MoveHistoryToFront(const wxString& text);
    void AddToHistory(const wxString& text);

    const wxArrayString& GetHistory() const { return m_History; }
    const wxArrayString& GetKeywords() const { return m_Keywords; }
    const wxString& GetCompletion() const { return m_Completion; }
    size_t GetTypedLength() const { return m_TypedLength; }
    bool IsTimerRunning() const { return m_Timer.IsRunning(); }
    wxListViewComboPopup* GetHistoryList() const { return m_Popup; }

    // Open to the owner: the main window colours the field, the filter list replaces the base
    // filter and gives the filter another source.
    wxTextCtrl* m_TextCtrl;
    wxString m_BaseFilter;
    qbObjectFilter* m_Filter;

protected:
    void OnText(wxCommandEvent& event);
    void OnHistoryButton(wxCommandEvent& event);
    void OnRefreshButton(wxCommandEvent& event);
    void OnHistorySelected(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnTextKeyDown(wxKeyEvent& event);

private:
    // Alt+Enter asked for the next result to be selected as a whole.
    void SelectIfAsked(qbObjectWithPropertiesPool* result);
    void ConfirmLine();
    void RestartTimer();
    // Applies an edit that waits for the typing pause at once, without telling the parent;
    // whether there was one.
    bool TakeEdit();
    // The field's text as the filter: the person's text, with a scanned value cut out when
    // asked, and a new suggestion after it.
    void TakeTypedText(bool extract);
    bool ShowCompletion(const wxString& typed);
    wxArrayString GetMatches(const wxString& typed) const;
    void SetTextWithCompletion(const wxString& typed, const wxString& completion, long caret);
    void RefreshHistoryPopup();
    void SendApplied(wxWindowID id, wxObject* sender);
    wxColour TypedColour() const;
    void ColourWholeText();
    bool IsInSource(const qbObjectWithProperties* object) const;

    wxString m_ScanPrefix;
    int m_ScanLength = -1;
    wxTimer m_Timer;
    wxString m_LastFilter;
    int m_Interval = 300;
    wxListViewComboPopup* m_Popup;
    wxComboCtrl* m_Combo;
    wxButton* m_HistoryButton;
    wxButton* m_RefreshButton = nullptr;
    wxWindow* m_Parent;
    qbObjectWithPropertiesPool* m_LastResult = nullptr;
    bool m_UseCompletion;
    wxArrayString m_History;
    wxArrayString m_Keywords;
    size_t m_TypedLength = 0;
    wxString m_Completion;
    int m_MatchIndex = 0;
    int m_MatchCount = 0;
    bool m_SelectAll = false;
    wxColour m_TextColour;

    wxDECLARE_EVENT_TABLE();
};
