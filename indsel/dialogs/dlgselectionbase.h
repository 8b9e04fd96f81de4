#pragma once
// The base of every dialog the Selection tab hosts: the selection kind (0 to 10 individual,
// kind + 11 the batch dialog of a kind), the database pointers, the operations the tab, the
// result views and the frame call without knowing the kind, the reaction to the program-wide
// change notifications (2816 to 2820, shown or hidden), the link to the kind's result view and
// the keyboard path between the dialog and that view (CDlgSelectionTabHelper).
//
// The dialog is a page of the tab: Enter and Escape close nothing. Edits of a stored selection
// arrive as 2850 to 2860 carrying the record's ID (never its address): ResolveEditedRecord finds
// the record on receipt, null when it has gone. Invariant: the result view is reset at most once
// per suggestion (m_bRViewEmpty). GUI thread only.

#include "app/selectiontab.h"
#include "core/data.h"
#include "indsel/views/rviewssel.h"
#include "ui/dialogext.h"
#include "ui/xgroupbox.h"

#include <QPointer>

#include <memory>
#include <utility>

class CKelDatabase;
class CKelDatastruct;
class CSelectedProductList;
class CWindowMessage;

// Edits of a stored selection, one message per kind; the payload is the record's ID.
constexpr quint32 WM_USER_EDITSSELBCV = 2850;
constexpr quint32 WM_USER_EDITSSELBV = 2851;
constexpr quint32 WM_USER_EDITSSELCV = 2852;
constexpr quint32 WM_USER_EDITSSELDPC = 2853;
constexpr quint32 WM_USER_EDITSSELHUB = 2854;
constexpr quint32 WM_USER_EDITSSELPICV = 2855;
constexpr quint32 WM_USER_EDITSSELTRV = 2856;
constexpr quint32 WM_USER_EDITSSELSEPARATOR = 2857;
constexpr quint32 WM_USER_EDITSSELPM = 2858;
constexpr quint32 WM_USER_EDITSSELDPCBCV = 2859;
constexpr quint32 WM_USER_EDITSSELSV = 2860;

// Posts the edit message with the record's ID to the window and all its descendants.
void PostEditSelection(QWidget* top, quint32 message, const QString& recordID);
// The project record an edit message names; null when the message carries no ID or the record is
// gone or deleted.
CData* ResolveEditedRecord(const CWindowMessage& message);

// Focus moves of a selection dialog's keyboard navigation.
class CDlgSelectionTabHelper {
public:
    // FocusControl flags: the low nibble the direction, the high nibble the kind of control.
    enum : int { FocusForward = 0x00, FocusBackward = 0x01, FocusEdits = 0x10, FocusCombos = 0x20 };

    explicit CDlgSelectionTabHelper(QWidget* owner) : m_pOwner(owner) {}
    virtual ~CDlgSelectionTabHelper() = default;

    // The first tab stop (forward from the first child, or backward from the last) that is
    // visible, enabled and of the kind gets the focus; the owner itself when none.
    virtual void FocusControl(int flags);
    // Enters the result view; false when it cannot (nothing here).
    virtual bool FocusResultView(bool forward);
    // TAB (backward with SHIFT) on the owner's boundary tab stop of a visible owner enters the
    // result view; true when it did, and TAB needs nothing more.
    bool OnPreTranslateTab(bool backward);

protected:
    // The owner's tab stops in order: focusable by TAB, visible and enabled.
    QList<QWidget*> TabStops(int kindFilter) const;

    QWidget* m_pOwner;
};

class QComboBox;

// What a kind's dialog hands its result view: the kinds derive their inputs.
struct SSelectionInputs {
    virtual ~SSelectionInputs() = default;
};

// The inputs of a kind whose result view takes the lower criteria by combo index (-1 none) and
// the pipe series.
struct SLowerCriteriaInputs : SSelectionInputs {
    int iMaterialIndex = -1;
    int iConnectIndex = -1;
    int iVersionIndex = -1;
    int iPNIndex = -1;
    IDPTR PipeSeriesIDPtr;
};

class CDlgSelectionBase : public CDialogExt,
                          public CDlgSelectionTabHelper,
                          public CRViewSSelSS::INotificationHandler,
                          public CXGroupBox::INotificationHandler,
                          public ISelectionDialog {
    Q_OBJECT
public:
    // Control ids of the commands Enter and Escape would give.
    enum : int { IDOK = 1, IDCANCEL = 2 };

    CDlgSelectionBase(int selectionKind = 0, int dialogId = 0, QWidget* parent = nullptr);
    ~CDlgSelectionBase() override;

    int GetSelectionKind() const { return m_eSelectionKind; }
    bool IsInputsReady() const { return m_bInputsReady; }
    bool IsRViewEmpty() const { return m_bRViewEmpty; }
    bool IsEditMode() const { return m_bEditMode; }

    // 1. The left pane's title while shown: "Control panel" (23118) here.
    QString GetDlgCaption() const override;
    // 2-3. The ribbon's individual-selection pipe series and size; empty when none.
    virtual IDPTR GetPipeSeriesIDPtr() const;
    virtual IDPTR GetPipeSizeIDPtr() const;
    // 4. The dialog's inputs into the kind's structure; nothing here.
    virtual void GetInputs(SSelectionInputs* inputs) { (void)inputs; }
    // The lower criteria combos' current indices and the pipe series into the inputs.
    void WriteLowerCriteria(SLowerCriteriaInputs* inputs, const QComboBox* material, const QComboBox* connect,
                            const QComboBox* version, const QComboBox* pn) const;
    // 5. The dialog's selection list; null here.
    virtual CSelectedProductList* GetSelectList() { return nullptr; }
    // 8. Focus on the first edit, the caption (shown literally) in the left pane.
    void UpdateLeftPaneCaption() override;
    // 12. An input changed: the shown suggestions are void.
    virtual void ClearResults();
    // 13. Resets the linked view when it shows suggestions, then registers with it; false
    // without view.
    virtual bool ClearResultView();
    // 14. The window goes.
    virtual void OnDestroy() {}
    // 15-19. The change notifications; 0. A new document: inputs not loaded, view emptied,
    // databases taken again, no edit mode.
    virtual qint64 OnNewDocument(quintptr wParam, qintptr lParam);
    virtual qint64 OnPipeChange(quintptr wParam, qintptr lParam);
    virtual qint64 OnTechParamChange(quintptr wParam, qintptr lParam);
    virtual qint64 OnUnitChange(quintptr wParam, qintptr lParam);
    virtual qint64 OnWaterChange(quintptr wParam, qintptr lParam);
    // 20. Batch dialogs clear their output; nothing here.
    virtual void ResetOutput() {}
    // 21. The kind's result view; null here.
    virtual CRViewSSelSS* GetLinkedRView() const { return nullptr; }

    // The result view's notifications; the base answers only the focus coming back.
    void OnRViewSSelSelectProduct() override {}
    void OnRViewSSelSelectionChanged(bool selected) override { (void)selected; }
    void OnRViewSSelLostFocusWithTabKey(bool backward) override;
    void OnRViewSSelKeyboardEvent(int key) override { (void)key; }
    void OnExpandCollapse(CXGroupBox* box) override { (void)box; }

    // The view takes the focus when it is shown and holds suggestions.
    bool FocusResultView(bool forward) override;

    // The frame selects the series and size in its ribbon combos.
    void SelectPipeInRibbon(const IDPTR& series, const IDPTR& size);
    // A deferred click: WM_COMMAND for the control, queued to the dialog; nothing without it.
    void PostCommand(QWidget* control);
    // The class library's set-up; the placement is not remembered (the dialog is a page). True.
    bool OnInitDialog() override;
    // IDOK and IDCANCEL only from the dialog's own focused control of that id; other commands
    // click the control of the id. True when handled.
    virtual bool OnCommand(int id);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;

    int m_eSelectionKind;
    CKelDatabase* m_pProductDB = nullptr;
    CKelDatastruct* m_pProjectDB = nullptr;
    bool m_bInputsReady = false;
    bool m_bRViewEmpty = true;
    bool m_bEditMode = false;

    // Frees the dialog's selection list (null after). A view that still shows it is emptied
    // first, so that no view reads a freed list.
    template <class List>
    void ReleaseSelectList(std::unique_ptr<List>& list)
    {
        CRViewSSelSS* view = list ? GetLinkedRView() : nullptr;
        if (view && view->HoldsList(list.get())) {
            view->Reset();
            m_bRViewEmpty = true;
        }
        list.reset();
    }
    // The end of OnNewDocument once the stored inputs are in the controls: the dialog answers
    // their changes again and its view takes the stored column widths. 0, OnNewDocument's answer.
    qint64 InputsLoaded(CDS_SelParameterBase* parameters);
    // A new selection list in place of the dialog's own, released as above.
    template <class List, class... Args>
    List& RenewSelectList(std::unique_ptr<List>& list, Args&&... args)
    {
        ReleaseSelectList(list);
        list = std::make_unique<List>(std::forward<Args>(args)...);
        return *list;
    }

private:
    void TakeDatabases();
    // The view the dialog is registered with, unregistered when the dialog goes.
    QPointer<CRViewSSelSS> m_pRegisteredView;
};
