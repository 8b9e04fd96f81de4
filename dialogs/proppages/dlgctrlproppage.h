#pragma once
// One page of a dialog that shows many small pages in one window (CDlgCtrlPropPageMng): a child
// dialog with a title (its tree text), a heading (the band text above it) and a number that the
// owning dialog searches by. A page never closes on Enter or Escape; it decides through Verify
// whether the user may leave it, and shows its own message when not.
//
// Invariant: the page's window "exists" (IsWindowCreated) only after Create; before that the
// controls are built but the page is nobody's child and was never initialised. GUI thread only.

#include "ui/dialogext.h"

#include <QString>

#include <vector>

class CDlgReplacePopup;
class CHMTreeListCtrl;
class CExtEdit;
class CMyToolTipCtrl;

class CDlgCtrlPropPage : public CDialogExt {
    Q_OBJECT
public:
    // The empty placeholder page of 320 x 201 dialog units.
    static constexpr int kPlaceholderTemplate = 340;
    // Every page paints its background in this colour.
    static QColor PageColor() { return QColor(252, 252, 254); }

    explicit CDlgCtrlPropPage(int templateId = kPlaceholderTemplate, QWidget* parent = nullptr);
    ~CDlgCtrlPropPage() override;

    // Makes the page a hidden child of the owner and runs OnInitDialog once; false (the page
    // stays uncreated) when that fails.
    bool Create(QWidget* owner);
    bool IsWindowCreated() const { return m_bWindowCreated; }

    void SetTitle(const QString& title) { m_strTitle = title; }
    void SetHeading(const QString& heading) { m_strHeading = heading; }
    QString GetHeading() const { return m_strHeading; }
    void SetPageNumber(int number) { m_iPageNumber = number; }
    int GetPageNumber() const { return m_iPageNumber; }
    // The pop-up a page shows during Apply, null otherwise; not owned.
    void SetReplacePopup(CDlgReplacePopup* popup) { m_pReplacePopup = popup; }
    CDlgReplacePopup* GetReplacePopup() const { return m_pReplacePopup; }

    // Calls the dialog base's; true.
    bool OnInitDialog() override;

    // The operations a page adds, in this order.
    virtual QString GetHelpText() const { return m_strHeading; }
    virtual QString GetTitle() const { return m_strTitle; }
    // Fills the controls: from the project with false, from the catalogue's defaults with true.
    virtual void Init(bool fromCatalogue) { (void)fromCatalogue; }
    // Stores the values into the project and writes them as named values of the profile section.
    virtual void Save(const QString& section) { (void)section; }
    // True when the entries are acceptable; a page that finds a fault has shown its message.
    virtual bool Verify() { return true; }
    // The page's action (the search-and-replace pages); true on success.
    virtual bool Apply() { return true; }
    // The same with the search-and-replace dialog's parameters (valid during the call).
    virtual bool Apply(const std::vector<quintptr>& params)
    {
        (void)params;
        return Apply();
    }
    // The search-and-replace dialog's tree the page works from; not owned.
    virtual void SetTree(CHMTreeListCtrl* tree) { (void)tree; }
    virtual void SetMode(int mode) { (void)mode; }

    // The tooltip control available to the page's controls (a child of the page).
    CMyToolTipCtrl* GetToolTip() const { return m_pToolTip; }

protected:
    // Enter and Escape end here unless the focus is on the page's own OK or Cancel control,
    // which is then pressed.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString m_strTitle;
    QString m_strHeading;
    int m_iPageNumber = 0;
    bool m_bWindowCreated = false;
    CDlgReplacePopup* m_pReplacePopup = nullptr;
    CMyToolTipCtrl* m_pToolTip = nullptr;
};

// The focus handler of a minimum/maximum pair: on a focus gain both edits first take the window
// colour; then, when the first value (as displayed) is greater than the second, both turn red.
void CheckMinMaxEdits(CExtEdit* first, CExtEdit* second, bool focusGained);
