#pragma once
// The base of the replacement windows of "Search and Replace" that work through circuits of the
// network or stored control-valve selections one match at a time (the actuator window and the set
// window): the walk over the matches, the working copies that picture each match as it was when
// the window opened, the controls every such window has (two titled product lists, a message in
// the right list's place, the history, Apply, Apply all, Previous, Next and Close), the saved
// window position, and Close, Escape and the close box alike. Each window keeps its lists, its
// checks and its change; this base calls them through the virtual operations below.
//
// Invariant: the current match stays inside the match vector of the scope (or -1 before the walk
// starts); the copies are found by their match, never by position, so a match without copy is
// reported by GetCopy as null and is never changed; the copies and their table leave the project
// when the window goes. Nothing applied is undone. GUI thread only.

#include "ui/dialogext.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class CData;
class CDB_Actuator;
class CDB_ControlValve;
class CDB_Set;
class CDS_HydroMod;
class CDS_SSelCtrl;
class CDlgCtrlPropPage;
class CExtListCtrl;
class CSRWorkingCopies;
class QGridLayout;
class QLabel;
class QPushButton;

class CDlgSRMatchWalk : public CDialogExt {
    Q_OBJECT
public:
    enum : int {
        IDC_STATIC_LEFT = 1266,
        IDC_STATIC_RIGHT = 1267,
        IDC_LIST_LEFT = 1268,
        IDC_LIST_RIGHT = 1269,
        IDC_LIST_HISTORY = 1271,
        IDC_STATIC_MESSAGE = 1281,
        IDC_APPLY = 1158,
        IDC_APPLYALL = 1157,
        IDC_PREVIOUS = 1660,
        IDC_NEXT = 1161,
        IDC_CLOSE = 1167,
    };

    // The page receives 2845 with each circuit shown; section: the profile section of the
    // position; the two ids: the list columns' titles.
    CDlgSRMatchWalk(int templateId, CDlgCtrlPropPage* page, const QString& section, int articleTitleId,
                    int descriptionTitleId);
    ~CDlgSRMatchWalk() override;

    // Lists, history, button texts and the saved position; then the first match, or every
    // walking button disabled when there is none. Runs once, when the window is first shown.
    bool OnInitDialog() override;

    int GetScope() const { return m_iScope; }
    int GetMatchCount() const;
    int GetCurrentMatch() const { return m_iCurrentMatch; }
    bool IsApplied(int match) const;
    // Changes applied since the window opened, single Applies and Apply all together.
    int GetAppliedCount() const { return m_iAppliedCount; }
    // The working copy of the match at the index; null when it has none.
    CData* GetCopy(int match) const;
    CDS_HydroMod* GetHMCopy(int match) const;
    CDS_SSelCtrl* GetSelCopy(int match) const;
    CExtListCtrl* GetLeftList() const { return m_pLeftList; }
    CExtListCtrl* GetRightList() const { return m_pRightList; }
    CExtListCtrl* GetHistory() const { return m_pHistory; }
    QLabel* GetLeftTitle() const { return m_pLeftTitle; }
    QLabel* GetRightTitle() const { return m_pRightTitle; }
    QLabel* GetMessage() const { return m_pMessage; }

protected:
    // ---- What each window does for itself ----
    // Both lists of the current match, with the window's checks and proposals.
    virtual void ShowCurrentMatch() = 0;
    // The change of the current match into the caller's object; nothing when it cannot be made.
    virtual void ApplyCurrent() = 0;
    // Apply all on a match not applied: prepares it (shown: it is the one on show, prepared
    // already) and tells whether it can be applied.
    virtual bool PrepareForApplyAll(bool shown) = 0;
    // The question before Apply all goes back to the first match, and the count told at its end
    // ("%1" the count).
    virtual int WrapQuestionId() const = 0;
    virtual int AppliedCountId() const = 0;

    // Scope and matches from items 0 and 1 of the parameter vector (the caller has checked the
    // count) and one copy per match in the table of the scope: a circuit's copy, or a
    // selection's of the three control-valve kinds. False, nothing made, when item 1 is missing
    // or the copy table cannot be made.
    bool InitMatches(const std::vector<quintptr>& params, const char* hmTable, const char* selTable);

    CDS_HydroMod* MatchHM(int index) const;
    CDS_SSelCtrl* MatchSel(int index) const;
    CDS_HydroMod* CurrentHM() const { return MatchHM(m_iCurrentMatch); }
    CDS_SSelCtrl* CurrentSel() const { return MatchSel(m_iCurrentMatch); }
    // Whether the caller's object in hand is taken as a valve-actuator set; its valve (or null).
    bool CurrentIsSet(CDB_ControlValve*& valve) const;
    // A stored selection's products as the left list shows them: taken as a set, its set and the
    // set's actuator (false without set); else no set and its own actuator.
    static bool SelectionSetAndActuator(const CDS_SSelCtrl* sel, bool asSet, CDB_Set*& set, CDB_Actuator*& actuator);
    // The checks common to both windows, after the left list is written: no copy, a product not
    // available or a greyed set (noActionId, red), a set never sold apart when sets are broken
    // (notSeparableId, black). False with the message shown.
    bool CheckCurrentMatch(bool breaksSets, int noActionId, int notSeparableId);

    // ---- The walk ----
    bool StartWalk();
    bool MoveNext();
    bool HasNext() const;
    // Apply all from the match in hand: each match not applied is prepared and applied; started
    // later than the first, the walk asks before going back to the earlier ones when one is left.
    // Ends by showing the match in hand and the count.
    void ApplyAll();
    void MarkApplied();
    int Ask(int textId, const QString& arg, int type);

    // ---- What the lists show ----
    void ClearLists();
    // The left title with the counter "n/count" (%1, or %2 after the circuit's name).
    void SetLeftTitle(const QString& circuitName);
    // Next and Previous by position; Apply all only with two matches or more.
    void UpdateWalkButtons();
    // Scope 0: 2845 to the page with the caller's circuit in hand, which the tree shows orange.
    void ShowCircuitInTree();
    // Both lists wide enough for their texts.
    void FitLists();
    // The message over the right list; Apply and Apply all disabled.
    virtual void ShowMessage(int textId, bool red);
    void AppendHistory(const QString& line);
    // A widget beside the right list (the actuator window's scroll bar).
    void AddBesideRightList(QWidget* widget);

    int m_iLeftTitleId = 0;
    int m_iRightTitleId = 0;
    int m_iCurrentMatch = -1;
    // The set written into the left list is not available or deleted.
    bool m_bSetGreyed = false;

    QLabel* m_pLeftTitle;
    QLabel* m_pRightTitle;
    CExtListCtrl* m_pLeftList;
    CExtListCtrl* m_pRightList;
    CExtListCtrl* m_pHistory;
    QLabel* m_pMessage;
    QPushButton* m_pBtnApply;
    QPushButton* m_pBtnApplyAll;
    QPushButton* m_pBtnPrevious;
    QPushButton* m_pBtnNext;
    QPushButton* m_pBtnClose;

    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    // Escape and the close box act as Close.
    void reject() override;

private:
    void BuildControls();
    void RestorePosition();
    // Before Previous and Next: empty lists, Apply and Apply all enabled again, no message.
    void ResetForMove();
    void OnPrevious();
    void OnNext();
    void OnApply();
    void OnApplyAll();
    void OnClose();

    CDlgCtrlPropPage* m_pPage;
    QString m_strPositionSection;
    int m_iArticleTitleId;
    int m_iDescriptionTitleId;
    bool m_bInitDone = false;
    int m_iScope = 0;
    const std::vector<CDS_HydroMod*>* m_pvecHM = nullptr;
    const std::vector<CDS_SSelCtrl*>* m_pvecSSel = nullptr;
    std::unique_ptr<CSRWorkingCopies> m_pCopies;
    std::map<int, bool> m_mapApplied;
    int m_iAppliedCount = 0;
    QGridLayout* m_pGrid = nullptr;
};
