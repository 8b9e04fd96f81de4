#pragma once
// The left pane's Selection tab (index 1, template 311): it makes each selection dialog (the
// individual kinds 0 to 10, the batch dialogs 11, 14, 12, 16, 18) once, when it is first asked
// for, so start-up pays only for what the first window shows; a dialog made after a document
// was announced hears of that document at once. It shows the one of the
// product category chosen in the ribbon's gallery, in individual or batch mode as remembered per
// category, and hides the others. The shown dialog fills the page's width and follows its
// layout (a refilled combo that needs more room widens the pane); it scrolls when the page is
// smaller. The tab keeps the tools pane in the state of the shown kind (its record: entry =
// key + 5, a batch key shares its kind's entry, key - 6).
//
// A key whose dialog no library registered gets a captioned stand-in page. Invariant: at most
// one dialog is shown, the one of m_iCurrentKey; every hosted dialog is a child of the tab and
// implements ISelectionDialog. The tab is the program's selection tab while it lives. GUI thread.

#include "app/lefttabbase.h"
#include "app/selectiontab.h"

#include <QColor>

#include "ui/focuskeeper.h"

#include <map>

class QScrollBar;

class CDlgLeftTabSelManager : public CDlgLeftTabBase, public ISelectionTab, public IScrollsToWidget {
    Q_OBJECT
public:
    static constexpr int kTabIndex = 1;
    static constexpr int kTemplateId = 311;
    static constexpr int kContainerId = 1002;
    static constexpr int kCategoryCount = 12;
    static constexpr int kHubCategory = 7;
    static constexpr int kPMKey = 8;
    static constexpr int kBatchOffset = 11;
    static constexpr int kScrollLine = 10; // px per line step

    explicit CDlgLeftTabSelManager(QWidget* parent = nullptr);
    ~CDlgLeftTabSelManager() override;

    // The category table: the individual key, the batch key (-1 none), the right view and the
    // gallery text of a category; -1 (0 for the text) outside 0..11.
    static int IndividualKeyOf(int category);
    static int BatchKeyOf(int category);
    static int RightViewOf(int category);
    static int CategoryTextId(int category);

    // Makes no dialog yet (see GetDialogByKey); none shown. True.
    bool OnInitDialog() override;

    int GetCurrentDialogKey() const override { return m_iCurrentKey; }
    QWidget* GetCurrentSelDialog() const;
    // The dialog of the category in its present mode; null for a category outside 0..11 or in a
    // mode without dialog.
    QWidget* GetSelectionDialog(int category) const;
    // The dialog of a key, made (registered one, else a stand-in) on the first ask; null for a
    // key without dialog.
    QWidget* GetDialogByKey(int key) const;
    // The dialog of a key if it was made already, else null; makes nothing.
    QWidget* FindMadeDialog(int key) const;
    // The page width (pixels) that shows the widest selection dialog whole beside a vertical
    // scroll bar: a made dialog by its size, another by the width its library registered, else
    // it is made to be measured and let go again (made anew when first shown); with
    // measureUnmade false such a dialog does not count.
    int GetWidestDialogWidth(bool measureUnmade) const;
    // Makes, measures and lets go the next dialog whose width only its made layout tells, so
    // that a later GetWidestDialogWidth need not; false when none is left to measure.
    bool MeasureNextUnmadeDialog();
    // Shows the category's dialog and sets the ribbon and the tools pane for it; the index of its
    // right view; -1 (nothing changed) for a category outside 0..11.
    int ChangeProductCategory(int category);
    // Shows the key's dialog (the shown one only updates its caption); null, nothing changed, for
    // a key without dialog.
    QWidget* ShowDialog(int key);
    // The tools pane for individual (batch false) or batch mode of the key (-1: the shown one);
    // state 2: the batch dialog has an output row, so the pane is not maximised. Batch mode
    // remembers the ribbon's pipe size and clears it; individual mode gives it back. False,
    // nothing changed, without key, pane or record.
    bool SetToolsPaneForMode(bool batch, int state, int key);
    void SetToolsPaneMaximized(bool maximized, bool apply);
    // The tools pane's entry of a dialog key: key + 5 (0..10), key - 6 (batch keys); -1 for any
    // other, before the tab is initialised or without frame.
    int GetToolsPaneEntry(int key) const;
    // The container takes the size of the rectangle, then the scroll bars are worked out anew.
    void ResizeContainer(const QRect& client);
    void RecalcScrollBars();
    void ShowPMPage(int page);
    bool IsBatchMode(int category) const;
    QScrollBar* GetHScrollBar() const { return m_pHBar; }
    QScrollBar* GetVScrollBar() const { return m_pVBar; }

    // ISelectionTab.
    int ShowProductCategory(int category) override { return ChangeProductCategory(category); }
    // The shown dialog takes the new type.
    void SetApplicationType(int type) override;
    IPMWQPrefs* GetPMPrefs() const override;
    void SaveAllSelectionParameters() override;
    void MakeDialogOf(int key) override { GetDialogByKey(key); }

    // CDlgLeftTabBase.
    void SetBackColor(const QColor& colour) override;
    void InitToolsPaneSettings() override;
    bool GetTabIndex(int& key) override;
    void OnTabActivated(int newIndex, int previousIndex) override;
    void OnTabChanging(int index) override;
    // The bars move so that the control of the shown dialog shows whole.
    void ScrollToWidget(QWidget* descendant) override;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // The wheel scrolls the page as a scroll area's would (the vertical bar, else the horizontal).
    void wheelEvent(QWheelEvent* e) override;

private:
    // 2867: batch mode on (wParam 1) or off for the shown dialog.
    void OnBatchModeChange(bool on);
    void ScrollToOrigin();
    void PlaceShownDialog();
    // The shown dialog with a layout as wide as the page (no narrower than its layout's
    // minimum) and as tall as its layout asks; a page narrower than the dialog's full width
    // widens the left pane. A dialog without layout keeps the size it gives itself.
    void FitShownDialog();
    void RestorePipeSize();
    // Makes the dialog of a dialog key, hidden at the origin, in the tab's colours, told of the
    // current document when one was announced.
    QWidget* MakeDialog(int key) const;
    // The width of the layout of a registered key's dialog (pixels), made for it and deleted; 0
    // when its factory makes none.
    int MeasureUnmadeDialog(int key) const;

    // Made on demand by the const lookups: they stay lookups to their callers.
    mutable std::map<int, QWidget*> m_mapDialogs;
    // The widths of dialogs made only to be measured, by key.
    mutable std::map<int, int> m_mapMeasuredWidths;
    std::map<int, bool> m_mapBatchMode;
    QWidget* m_pContainer = nullptr;
    QScrollBar* m_pHBar = nullptr;
    QScrollBar* m_pVBar = nullptr;
    int m_iCurrentKey = -1;
    int m_iCurrentCategory = 0;
    bool m_bHScroll = false;
    bool m_bVScroll = false;
    bool m_bRecalcScroll = false;
    // The ribbon's pipe size while batch mode is on, by ID (empty: all sizes).
    QString m_strSavedPipeSize;
    bool m_bPipeSizeSaved = false;
    // A document was announced (2818) to the tab: dialogs made later are told at once.
    bool m_bDocumentAnnounced = false;
    QColor m_BackColour;
    bool m_bBackColourSet = false;
};

// The selection tab while it lives, else null.
CDlgLeftTabSelManager* GetDlgLeftTabSelManager();
// Sets the left pane's caption to the text, shown as it stands.
void SetLeftPaneCaption(const QString& caption);
// The selection interface of a hosted dialog, null for another widget.
ISelectionDialog* AsSelectionDialog(QWidget* dialog);
