#pragma once
// The base of the input panels of the pressure-maintenance selection dialog: the "Vacuum
// degassing" group (degasser connection temperature) and the "Water make-up" group (network
// static pressure, make-up water temperature), the error marks of the edits (tooltip and red
// frame), the one message box that lists every error, the fluid temperature check, the hiding
// of the two groups with the panel's resizing, the arrow and Enter keys of the edits, and the
// operations through which the owner dialog drives every panel.
//
// Invariant: the error map is ordered by the error keys below and holds at most one message
// per key (a later message replaces an earlier one); it is emptied at the start of every
// verification. Without callbacks every call to the owner is silent and the checks that depend
// on the owner's choices (degassing, make-up) pass. Values are SI. GUI thread only.

#include "indsel/dialogs/dlgselectionbase.h"
#include "pressure/model/pminputuser.h"
#include "ui/dialogext.h"
#include "ui/extedit.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <map>
#include <vector>

class CDS_TechnicalParameter;
class CDlgIndSelPMPanelBase;
class CKelDatastruct;
class CMyToolTipCtrl;
class CRViewSSelSS;
class CWaterChar;
class CXGroupBox;
class QLabel;

// What the owner dialog offers its panels; it hands the same record to all of them.
class PMPanelCallbacks {
public:
    virtual ~PMPanelCallbacks() = default;
    // The owner window: it takes the focus when TAB leaves a panel without a result view.
    virtual QWidget* GetOwnerWindow() = 0;
    // The result view is emptied once until new results are shown.
    virtual void ClearResults() = 0;
    virtual void Suggest() = 0;
    // Null when the owner has none.
    virtual CRViewSSelSS* GetLinkedRView() = 0;
    // Each calls the matching setter on every panel of the owner but the source.
    virtual void PropagatePressurisationOn(CDlgIndSelPMPanelBase* source, int value) = 0;
    virtual void PropagatePumpHead(CDlgIndSelPMPanelBase* source, double value) = 0;
    virtual void PropagateNPSH(CDlgIndSelPMPanelBase* source, double value) = 0;
    virtual void PropagateMaxWidth(CDlgIndSelPMPanelBase* source, double value) = 0;
    virtual void PropagateMaxHeight(CDlgIndSelPMPanelBase* source, double value) = 0;
    virtual void FocusSuggestButton() = 0;
    virtual void EnableSelectButton(bool enable) = 0;
    // The owner's "Vacuum degassing" box is ticked.
    virtual bool IsDegassingChecked() = 0;
    // The owner's make-up choice is not "no make-up".
    virtual bool IsWaterMakeUpSelected() = 0;
};

class CDlgIndSelPMPanelBase : public CDialogExt,
                              public CDlgSelectionTabHelper,
                              public CExtEdit::INotificationHandler {
    Q_OBJECT
public:
    // Error keys: the message box lists the errors in this order.
    enum EErrorKey : int {
        eKeyWaterContent = 1,
        eKeySolarContent,
        eKeyInstalledPower,
        eKeySafetyValve,
        eKeySafetyTempLimiter,
        eKeyMaxTemperature,
        eKeySupplyTemperature,
        eKeyReturnTemperature,
        eKeyMinTemperature,
        eKeyFillTemperature,
        eKeyPumpHead,
        eKeyDegasserTemp,
        eKeyNetworkPressure,
        eKeyMakeUpTemp,
        // The fields no check of the input reports, only an unreadable text.
        eKeyStaticHeight,
        eKeyNPSH,
        eKeyMaxWidth,
        eKeyMaxHeight,
    };
    // Control ids of this base.
    enum : int {
        IDC_EDITWATERNETWORKPRESSURE = 321,
        IDC_EDITMAKEUPTEMP = 322,
        IDC_UNITDEGASSERTEMP = 1374,
        IDC_EDITDEGASSERTEMP = 1375,
        IDC_UNITNETWORKPRESSURE = 1377,
        IDC_STATICNETWORKPRESSURE = 1378,
        IDC_UNITMAKEUPTEMP = 1379,
        IDC_STATICMAKEUPTEMP = 1380,
        IDC_STATICDEGASSERTEMP = 1381,
        IDC_GROUPDEGASSING = 1384,
        IDC_GROUPWATERMAKEUP = 1385,
    };
    static const QColor kErrorFrameColour; // RGB(255, 0, 0)

    CDlgIndSelPMPanelBase(int dialogId, QWidget* parent = nullptr);
    ~CDlgIndSelPMPanelBase() override;

    // Texts, groups, handlers, tooltip control, the stored rectangles; true.
    bool OnInitDialog() override;
    // Not owned; null silences every call to the owner.
    void SetCallbacks(PMPanelCallbacks* callbacks) { m_pCallbacks = callbacks; }
    PMPanelCallbacks* GetCallbacks() const { return m_pCallbacks; }

    // ---- The owner's operations, in this order.
    virtual void SetPressurisationOn(int value) { (void)value; }
    virtual void SetPumpHead(double value) { (void)value; }
    virtual void SetNPSH(double value) { (void)value; }
    virtual void SetMaxWidth(double value) { (void)value; }
    virtual void SetMaxHeight(double value) { (void)value; }
    // 1 heating, 2 cooling, 4 solar, 5 no pressure maintenance; 6 here.
    virtual int GetApplicationType() const { return 6; }
    virtual QString GetNormID() const { return QStringLiteral("PM_NONE"); }
    virtual void SetNormID(const QString& normID) { (void)normID; }
    virtual void SaveSelectionParameters() {}
    // The panel's fields into the input (status 2); false, nothing written, for null.
    virtual bool FillInputUser(CPMInputUser* input);
    // The input's fields into the panel; false, nothing changed, for null.
    virtual bool LoadFromInputUser(CPMInputUser* input);
    // Marks every wrong field and shows one box of all errors; false when there was one or for
    // a null input (then nothing is checked).
    virtual bool VerifyInputs(CPMInputUser* input);
    // Make-up temperature and network pressure from the technical parameters; nothing without.
    virtual void ResetToDefaults();
    // The project's databases taken again, marks and tips renewed, units; 0.
    virtual qint64 OnNewDocument();
    virtual qint64 OnPipeChange() { return 0; }
    // Results cleared, Select disabled, then as a fluid temperature change; 0.
    virtual qint64 OnTechParamChange();
    // Unit labels, quantities and limits, texts in the new units; 0.
    virtual qint64 OnUnitChange();
    virtual qint64 OnWaterChange(quintptr flags) { (void)flags; return 0; }
    // Any edit of any panel changed: the shown suggestions are void.
    virtual void OnEditChange();
    virtual void OnEnSetFocusDegasserTemp();
    virtual void OnEnSetFocusStaticPressure();
    virtual void OnEnSetFocusMakeUpTemp();
    virtual void OnEnKillFocusDegasserTemp();
    virtual void OnEnKillFocusStaticPressure();
    virtual void OnEnKillFocusMakeUpTemp();
    // The edit's (null: every checked edit's) tip and red frame removed as asked.
    virtual void ClearErrorMark(CExtEdit* edit, bool removeTip = true, bool resetFrame = true);
    virtual void SetHelpToolTips(CExtEdit* edit) { (void)edit; }

    // ---- Used by the owner and the derived panels.
    // The owner's degassing box changed: the group greyed (no-PM panel) or hidden with the make-
    // up group moved into its place and the panel shortened.
    void ShowDegassingGroup(bool show, bool makeUpShown);
    // The owner's make-up choice changed; the mirror of ShowDegassingGroup.
    void ShowWaterMakeUpGroup(bool show, bool degassingShown);
    // True when the edit's value is a temperature the project fluid takes (or without edit);
    // else the edit marked and, collecting, the message under the key.
    bool CheckFluidTemperature(CExtEdit* edit, const QString& label, bool collect, int key);
    bool CheckDegasserTemp(bool collect);
    bool CheckMakeUpWaterTemp(bool collect);
    void OnSpecialKey(CExtEdit* edit, int key) override;
    // TAB left the panel's last tab stop (forward) or its first: into the result view when it
    // holds suggestions, else to the owner's first or last tab stop. False without callbacks.
    bool OnTabOut(bool forward);
    bool FocusResultView(bool forward) override { return OnTabOut(forward); }

    // The messages collected by the last verification, by key.
    const std::map<int, QString>& GetErrorMap() const { return m_mapErrors; }
    CMyToolTipCtrl* GetToolTipCtrl() const { return m_pToolTip; }
    QString GetTipText(const CExtEdit* edit) const;
    CXGroupBox* GetDegassingGroup() const { return m_pGroupDegassing; }
    CXGroupBox* GetWaterMakeUpGroup() const { return m_pGroupWaterMakeUp; }
    CExtEdit* GetEditDegasserTemp() const { return m_pEditDegasserTemp; }
    CExtEdit* GetEditNetworkPressure() const { return m_pEditNetworkPressure; }
    CExtEdit* GetEditMakeUpTemp() const { return m_pEditMakeUpTemp; }
    bool IsDegassingShown() const { return m_bDegassingShown; }
    bool IsWaterMakeUpShown() const { return m_bWaterMakeUpShown; }

    // Geometry of the rows the panels build: label, edit, unit label, pixels.
    static constexpr int kRowHeight = 24;
    static constexpr int kEditHeight = 21;
    static constexpr int kLabelLeft = 8;
    static constexpr int kLabelWidth = 232;
    static constexpr int kEditLeft = 244;
    static constexpr int kEditWidth = 88;
    static constexpr int kUnitLeft = 338;
    static constexpr int kUnitWidth = 54;
    static constexpr int kPanelWidth = 400;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    // An edit of the panel got (in) or lost the focus: its set-focus or kill-focus handler.
    virtual void OnEditFocus(CExtEdit* edit, bool in);

    // A row of label, value edit and unit label at the top (pixels), the edit checked by the
    // panel under the error key (0: none) with the label's text id for its messages.
    CExtEdit* AddEditRow(int top, int labelId, int editId, int unitId, int key);
    QLabel* AddLabel(int id, const QRect& r);
    // The quantity and the limits of the input's plausible range; the text is refreshed.
    void SetQuantity(CExtEdit* edit, int quantity, EPMInput input);
    void SetEditValue(CExtEdit* edit, double si);
    // The value an edit shows: its text taken first when it reads within the limits.
    static double EditValue(CExtEdit* edit);
    // Tooltip and red frame; the message under the key when collecting.
    void MarkError(CExtEdit* edit, const QString& message, bool collect, int key);
    void AddError(int key, const QString& message);
    // Empties the problem list and the error map: the derived panels' first step of VerifyInputs.
    void ResetVerification();
    // The project fluid ("PARAM_WC"), null without.
    const CWaterChar* GetProjectWC() const;
    // A value as the messages show it: the user's unit, its name, 2 decimals.
    static QString FormatTemp(double si);
    static QString FormatPressure(double si);
    static QString Text(int id);
    // Tab stops of the panel: visible, enabled edits and combos in creation order.
    QList<QWidget*> PanelTabStops() const { return TabStops(0); }

    CKelDatastruct* m_pProjectDB = nullptr;
    CDS_TechnicalParameter* m_pTechParams = nullptr;
    PMPanelCallbacks* m_pCallbacks = nullptr;
    CMyToolTipCtrl* m_pToolTip = nullptr;
    CPMInputUser::CheckList m_vecProblems;
    std::map<int, QString> m_mapErrors;
    // The top of the degassing group; the derived panels set it before OnInitDialog.
    int m_iGroupsTop = 8;

    struct SCheckedEdit {
        CExtEdit* edit;
        int key;
        int labelId;
    };
    // The edits the panel checks, in the order the marks are cleared.
    std::vector<SCheckedEdit> m_vecCheckedEdits;

private:
    void TakeDatabases();
    void CreateGroups();
    // Every enabled checked edit whose text does not read as a value in its limits: marked,
    // its message under its key.
    void CheckUnreadableTexts();
    // The panel's new bottom from the stored rectangles; resized, repainted.
    void ResizePanel(int bottom);
    void FocusNeighbour(CExtEdit* edit, bool down);

    CXGroupBox* m_pGroupDegassing = nullptr;
    CXGroupBox* m_pGroupWaterMakeUp = nullptr;
    CExtEdit* m_pEditDegasserTemp = nullptr;
    CExtEdit* m_pEditNetworkPressure = nullptr;
    CExtEdit* m_pEditMakeUpTemp = nullptr;
    QRect m_rectClient;
    QRect m_rectDegassing;
    QRect m_rectWaterMakeUp;
    bool m_bDegassingShown = true;
    bool m_bWaterMakeUpShown = true;
    double m_dMakeUpTempAtFocus = 0;
};
