#pragma once
// CWizardManager: the frame of a wizard, a resizable modal dialog that shows one of its panels
// (CDlgWizard) at a time above a band with a separator (1563) and the buttons Back (1560), Next
// (1559) and Finish (1557). The frame owns the order of the panels, the current position, the
// buttons and the layout; the panels decide through their virtual operations. Finish, Escape, the
// close box, a panel's Cancel button and EndWizard all end the dialog with IDCANCEL: callers learn
// the outcome from the data the panels changed.
//
// Layout, pixels: the band is kBandHeight high at the bottom of the client area (the frame is
// built in code, so there is no template to measure it from); the buttons' top edge is 33 above
// the client bottom, each the size of Finish, at R - W - 13, R - 2W - 24 and R - 3W - 35.
// Invariant: the current index is -1 until OnInitDialog, then a valid index whenever there are
// panels; exactly the current panel is shown. Panels are not owned. GUI thread only.

#include "ui/dialogext.h"

#include <QSize>

#include <functional>
#include <memory>
#include <vector>

class CDlgWizard;
class QFrame;
class QPushButton;
class QRect;

// One panel of the frame, created by AddPanel and freed with the frame.
struct sPanelEntry {
    qint32 value = -1;   // the number GoToPanel finds the panel by; -1 when unused
    bool created = false; // the panel's window exists
    bool sized = false;   // the frame was fitted once to this panel since it was created
    qint32 width = -1;    // pixels, as created; -1 before
    qint32 height = -1;
    CDlgWizard* panel = nullptr;
};

class CWizardManager : public CDialogExt {
    Q_OBJECT
public:
    enum : int { IDC_FINISH = 1557, IDC_NEXT = 1559, IDC_BACK = 1560, IDC_SEPARATOR = 1563 };
    enum : int { kBandHeight = 44, kButtonsFromBottom = 33 };

    // Modal; nothing is shown before it runs. The title is a text id.
    CWizardManager(int titleId, int dialogId, QWidget* parent = nullptr);
    ~CWizardManager() override;

    // Appended in the order of Next and Back; all panels are added before the frame runs.
    void AddPanel(CDlgWizard* panel, int value = -1);
    int GetPanelCount() const { return int(m_Entries.size()); }
    int GetCurrentIndex() const { return m_iCurrent; }
    // The current entry; null while the index is -1.
    sPanelEntry* GetCurrentEntry();
    // The entry of an index; null outside.
    sPanelEntry* GetEntry(int index);

    // Runs the frame modally; IDCANCEL at once without panels.
    virtual int DoModal();

    // The first entry of the value becomes current; false without panels, for a value not below
    // the count (signed: -1 passes) or when no entry has it. The current one again: true, nothing.
    bool GoToPanel(int value);
    // Next or previous panel (kept within the list), shown after navigation; nothing asked.
    void GoNext();
    void GoBack();
    // OnEnd, the current panel's OnLeave, then the end with IDCANCEL; nothing asked.
    void EndWizard();
    // Escape from a panel: CanFinish, then OnEnd, OnLeave and the end with IDCANCEL.
    void CloseOnEscape();
    // The close box: the current panel's OnCancelPanel, then OnLeave and the end with IDCANCEL.
    void OnClose();

    // Buttons by the flag bits 2 Finish, 4 Next, 8 Back.
    void EnableButtons(int flags);
    void DisableButtons(int flags);
    void ShowButtons(int flags, bool show);
    void SetButtonText(int flags, int textId);
    void SetButtonText(int flags, const QString& text);

    QPushButton* GetBackButton() const { return m_pBack; }
    QPushButton* GetNextButton() const { return m_pNext; }
    QPushButton* GetFinishButton() const { return m_pFinish; }
    QFrame* GetSeparator() const { return m_pSeparator; }
    int GetBandHeight() const { return m_iBandHeight; }

    // The placement on the screen, the first panel, its size, its OnActivated, the caption.
    bool OnInitDialog() override;

protected:
    // Shows new (created and placed the first time), hides old, sets the buttons; a refused
    // activation passes the panel forwards (never past the last). A derived frame calls the base
    // first, then sets its own band controls.
    virtual void ShowPanel(sPanelEntry* entry, sPanelEntry* old, bool afterNavigation);
    // Just before the frame ends through Finish, Escape or EndWizard.
    virtual void OnEnd() {}
    // Asked before the frame ends through Finish or Escape.
    virtual bool CanFinish() { return true; }

    void OnBnClickedBack();
    void OnBnClickedNext();
    void OnBnClickedFinish();
    // The band, then the current panel.
    void OnSize();
    void LayoutButtons();
    void FitPanel();
    // The frame's minimum (and maximum) size from the panel on show.
    void OnGetMinMaxInfo();

    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class CDlgWizard;
    // The screen's work area of the main window; the frame shrunk and moved into it.
    void FitToWorkArea();
    void ShowButtonsByFlags(int flags);
    void ForButtons(int flags, const std::function<void(QPushButton*)>& fn) const;
    void EndWithCancel();

    std::vector<std::unique_ptr<sPanelEntry>> m_Entries;
    int m_iCurrent = -1;
    int m_iTitleId;
    int m_iBandHeight = kBandHeight;
    bool m_bInitDone = false;
    // Escape came through a panel, which asked itself already; the frame's own processing of
    // the same key then asks nothing more.
    bool m_bPanelEscape = false;
    QFrame* m_pSeparator;
    QPushButton* m_pBack;
    QPushButton* m_pNext;
    QPushButton* m_pFinish;
};
