#pragma once
// The base of the pages that walk their matches through the "Replace" window (pipes,
// temperatures): the window's four messages and the dialog's check-change message are turned
// into calls of the page, and the window runs modally inside Apply. A window that ends without
// its Close button (Escape, the close box) is closed as if Close had been pressed, so the
// network is never left uncomputed after a replacement. GUI thread only.

#include "dialogs/proppages/dlgctrlproppage.h"

#include <functional>

class CDS_HydroMod;
class QLabel;
class QTextEdit;
class QTreeWidgetItem;

class CDlgSRPopupPage : public CDlgCtrlPropPage {
    Q_OBJECT
public:
    enum : int { IDC_STATIC_FIND = 1126, IDC_STATIC_REPLACE = 1127, IDC_STATIC_LOG = 1129, IDC_LOG = 1130 };

    // The page with its "Find what :", "Replace with :" and "Performed replacements" labels and
    // its log, which the derived page lays out.
    explicit CDlgSRPopupPage(int templateId, QWidget* parent = nullptr);
    // The three labels' texts.
    bool OnInitDialog() override;

    // The log of the replacements of the last Start, one line each.
    QString GetLog() const;

    // Calls fn, depth first and parents before children, for the module of every item below the
    // start item (the tree's root when null) whose check image is exactly 2 (available and
    // checked); the children of every item are visited.
    static void ForEachCountingModule(CHMTreeListCtrl* tree, QTreeWidgetItem* start,
                                      const std::function<void(CDS_HydroMod*)>& fn);

protected:
    bool event(QEvent* e) override;
    void ClearLog();
    void AppendLogLine(const QString& line);
    // Creates the window with the two frame captions (string ids), runs it and destroys it.
    void RunReplacePopup(int firstCaptionId, int secondCaptionId);

    virtual void OnSelChange() = 0;
    virtual void OnFindNext() = 0;
    virtual void OnReplace() = 0;
    virtual void OnReplaceAll() = 0;
    // The window closed: the page computes and forgets it (SetReplacePopup(nullptr)).
    virtual void OnReplaceClosed() = 0;

    QLabel* m_pFindLabel;
    QLabel* m_pReplaceLabel;
    QLabel* m_pLogLabel;
    QTextEdit* m_pEditLog;
};
