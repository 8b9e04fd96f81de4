#pragma once
// CMyPreviewViewEx: the program's print preview window over Qt's preview widget. It previews a
// form view's print job (the view's hooks, which the view hands to its print notification) on
// the application's printer, with a toolbar of the preview commands and a status bar of the key
// indicators, all labelled from the program's text table.
//
// The toolbar: one bar per panel ("Print", "Zoom", "Preview") of buttons by command id (58112
// to 58118) with a label, a tooltip and a status description from each command's prompt
// (description, line break, tooltip; a prompt without line break is the tooltip alone), and an
// image of the strips IDB_PRINTPREVIEW16/32. The one/two-page button shows what a click does:
// label, image and key tip change together, and only when the pages shown change. A button's
// label with a marked letter ("Zoom &In") runs it by Alt and that letter while the window is
// active; a letter taken by a button before it in the strips stays with that one.
// Print asks the form view for a print (its notification decides what is printed); closing ends
// the preview on the form view. The window deletes itself when closed. GUI thread only.

#include "ui/printinfo.h"

#include <QMainWindow>
#include <QPointer>

#include <map>

class CFormViewEx;
class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;

class CMyPreviewViewEx : public QMainWindow {
    Q_OBJECT
public:
    // The preview commands.
    static constexpr int ID_PREVIEW_CLOSE = 58112;
    static constexpr int ID_PREVIEW_NUMPAGE = 58113;
    static constexpr int ID_PREVIEW_NEXT = 58114;
    static constexpr int ID_PREVIEW_PREV = 58115;
    static constexpr int ID_PREVIEW_PRINT = 58116;
    static constexpr int ID_PREVIEW_ZOOMIN = 58117;
    static constexpr int ID_PREVIEW_ZOOMOUT = 58118;
    // Images of the one/two-page button in the strips.
    static constexpr int kImageTwoPages = 4;
    static constexpr int kImageOnePage = 5;
    // The status bar's indicator commands, panes 1 to 3.
    static constexpr int kIndicatorCommands[3] = {59137, 59138, 59139};

    // The preview of the view's job on the printer (not owned), a window of the view's window.
    CMyPreviewViewEx(CFormViewEx* view, QPrinter* printer);
    ~CMyPreviewViewEx() override;

    // Prepares the job through the view; false when the view refuses it (nothing was shown).
    bool Prepare();
    // Shows the window over most of the screen the main window is on, centred, with a whole
    // page in view.
    void ShowPlaced();

    // The button of a command, null for another id; its image index in the strips and key tip.
    QAction* GetButton(int id) const;
    int GetButtonImage(int id) const;
    QString GetButtonKeyTip(int id) const;
    // The indicator label of status pane 1 to 3, null for another.
    QLabel* GetIndicator(int pane) const;
    QPrintPreviewWidget* GetPreviewWidget() const { return m_pPreview; }
    // The pages of the last preview pass.
    int GetPageCount() const { return m_iPages; }
    // Pages shown side by side: 1 or 2.
    int GetPagesShown() const;

    // Runs a command of the toolbar (also what a click does); false for an unknown id.
    bool OnCommand(int id);
    // The update of the one/two-page button; true when it changed the button.
    bool OnUpdateNumPageChange();

    // A command's prompt onto the action: the part before its last line break as the status
    // description, the part after it as the tooltip; without line break only the tooltip.
    static void ApplyCommandPrompt(QAction* action, int promptId);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct SButton {
        QAction* action = nullptr;
        int image = -1;
        QString keyTip;
    };
    void BuildToolbar();
    void BuildStatusBar();
    void AddButton(QToolBar* panel, int id, int textId, int promptId, int image);
    void SetButtonImage(SButton& button, int image);
    // The buttons' Alt+letter shortcuts from their labels, in the strips' order.
    void UpdateMnemonics();
    void OnPaintRequested(QPrinter* printer);
    // Next and Previous page are enabled only where there is such a page.
    void UpdatePageButtons();

    QPointer<CFormViewEx> m_pView;
    QPrinter* m_pPrinter;
    CPrintInfo m_Info;
    QPrintPreviewWidget* m_pPreview = nullptr;
    std::map<int, SButton> m_Buttons;
    QLabel* m_arIndicators[3] = {};
    int m_iPages = 0;
    bool m_bEnded = false;
};

// Opens the program's preview of the form view on the application's printer; false when the
// view refuses the job. Installed as the form views' preview starter.
bool StartFormViewPrintPreview(CFormViewEx* view);
