#pragma once
// The base of the control-valve kinds whose eight criteria combos (2-way/3-way, type, control
// type, family, body material, connection, version, PN) are listed from the catalogue one level
// at a time: the control valves and the balancing-and-control valves. The base keeps the
// cascade of handlers that refill the levels below the changed one, the control type read from
// its combo, the caption, the texts and icons set at start, the clearing of the results when the
// user types a flow or a Dp, and the round trip of the criteria through PARAM_INDSEL; a kind adds
// its Dp input, what follows the PN level (the actuator chain, or a Kvs first), its selection
// list and run, and what it stores besides the criteria.
//
// Invariant: a change of one level refills every level below it at its first item, then the
// kind's OnCriteriaSettled; the tips follow the control frame's combos the user sees. A kind
// whose widening is not permanent accepts compatible control types again only after a change of
// the control type or above. GUI thread only.

#include "indsel/dialogs/dlgindselctrlbase.h"

class CDS_IndSelParameter;
class CDS_SSelCtrl;

class CDlgIndSelCatalogueCvBase : public CDlgIndSelCtrlBase {
    Q_OBJECT
public:
    // What differs between the two kinds besides their own controls.
    struct SCatalogueKind {
        int captionText;
        // The set option's and the Suggest, Select and Cancel buttons' texts.
        int setOptionText, suggestText, selectText, cancelText;
        // The Dp frame's icon of shared image list 3, and the command of its box.
        int dpIcon;
        int dpGroupId;
        SCvListKind lists;
        // The type is a criterion the user sees, chooses and finds again in a new document.
        bool typeShown;
        // On-off requests take modulating valves too from the start, and a change of the
        // control type leaves that as it is (else only after a widening, until that change).
        bool acceptCompatibleAlways;
        // Typing a flow counts only while the dialog is shown.
        bool flowNeedsVisible;
        // In edit mode a typed flow or Dp leaves Select enabled.
        bool editKeepsSelect;
    };
    // The criteria levels, from the top.
    enum ECriteriaLevel : int { eLevel2w3w, eLevelType, eLevelCtrlType, eLevelFamily, eLevelMaterial,
                                eLevelConnect, eLevelVersion, eLevelPN };
    enum CtrlType : int { eCvNU = -1, eCvProportional = 0, eCvOnOff = 1, eCv3point = 2 };

    ~CDlgIndSelCatalogueCvBase() override;

    QString GetDlgCaption() const override;
    // The base's, the kind's own texts, the set option's and the buttons' texts, the frames'
    // icons and the tips of the control frame's combos; true.
    bool OnInitDialog() override;
    // Only without PARAM_INDSEL nothing is loaded (-1); a kind may decline first (0).
    qint64 OnNewDocument(quintptr wParam, qintptr lParam) override;
    // Nothing without PARAM_INDSEL.
    void SaveSelectionParameters() override;
    // A flow or a Dp the user types empties the result view and Select waits for a Suggest.
    void OnEnChangeFlow() override;
    void OnEnChangeDp() override;

    // Item data of the control type: 0, 1 or 2; 0 for anything else.
    int GetSelCtrlType() const override;

    // The handlers: each refills the levels below its own.
    void OnCbnSelChange2w3w() { OnCriteriaChanged(eLevel2w3w); }
    void OnCbnSelChangeType() { OnCriteriaChanged(eLevelType); }
    void OnCbnSelChangeCtrlType() { OnCriteriaChanged(eLevelCtrlType); }
    void OnCbnSelChangeFamily() { OnCriteriaChanged(eLevelFamily); }
    void OnCbnSelChangeBodyMaterial() { OnCriteriaChanged(eLevelMaterial); }
    void OnCbnSelChangeConnect() { OnCriteriaChanged(eLevelConnect); }
    void OnCbnSelChangeVersion() { OnCriteriaChanged(eLevelVersion); }
    void OnCbnSelChangePN() { OnCriteriaChanged(eLevelPN); }

protected:
    CDlgIndSelCatalogueCvBase(int selectionKind, int dialogId, const SCatalogueKind& kind, QWidget* parent);

    // Where a kind's PARAM_INDSEL keeps the flow-or-power choice and the criteria.
    struct SStoredCriteria {
        int& flowOrPower;
        int& func;
        int& ctrlType;
        QString& typeID;
        QString& familyID;
        QString& materialID;
        QString& connectID;
        QString& versionID;
        QString& PNID;
        SStoredActuator actuator;
    };
    virtual SStoredCriteria StoredCriteria(CDS_IndSelParameter& p) const = 0;
    // A new document: false when the kind loads nothing (its own reset done).
    virtual bool PrepareNewDocument() { return true; }
    // The kind's own inputs from and into PARAM_INDSEL.
    virtual void RestoreKindInputs(const CDS_IndSelParameter& p) = 0;
    virtual void StoreKindInputs(CDS_IndSelParameter& p) const = 0;
    // The kind's texts set at start besides the set option's and the buttons'.
    virtual void SetKindTexts() {}
    // The kind's Dp frame, and the handler of its box.
    virtual CXGroupBox* KindDpFrame() const = 0;
    virtual void OnKindDpCheck() = 0;
    // After the criteria were refilled: the actuator chain here.
    virtual void OnCriteriaSettled() { RefillActuatorChain(); }

    bool OnCommand(int id) override;
    SCvListKind CvListKind() const override { return m_Kind.lists; }
    // The criteria combos to their handlers (the type's only where it is shown).
    void ConnectCatalogueCriteria();
    // The levels below the changed one, each at its first item; then OnCriteriaSettled.
    void OnCriteriaChanged(int level);
    // The criteria from the 2-way/3-way choice down to the PN, and the chosen power supply and
    // input signal, into a record.
    void WriteRecordCriteria(CDS_SSelCtrl* record) const;
    // A stored record's criteria and actuator choices back into the combos.
    void RestoreRecordCriteria(const CDS_SSelCtrl& record);

private:
    // After a typed flow or Dp: the results go and Select waits as the kind says.
    void ClearAfterTyping();

    SCatalogueKind m_Kind;
};
