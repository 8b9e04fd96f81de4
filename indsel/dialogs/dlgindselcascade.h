#pragma once
// The base of the control-valve kinds whose seven criteria combos (type, control type, family,
// body material, connection, version, PN) a criteria cascade drives, reading the catalogue once:
// the pressure-independent valves and the combined Dp controller valves. The base keeps the
// combos with their cascade and its helper, the valve queries of the kind's product kind, the
// seven handlers that refill the levels below the changed one, the run of Suggest and the search
// of alternatives; a kind adds its Dp frame, its selection list and run, what it stores and
// what its set option asks.
//
// Invariant: m_bAcceptCompatibleCtrlTypes is true from the constructor on; the combos' items are
// the cascade's, read through it; every catalogue query uses the kind's product kind. Values SI
// (m3/s, Pa). GUI thread only.

#include "indsel/dialogs/criteriacascade.h"
#include "indsel/dialogs/dlgindselctrlbase.h"

#include <memory>

class CCheckedDpFrame;
class CCriteriaComboBox;
class CDlgSelComboHelperBase;
class CSelectedProductList;
class CSortedList;

class CDlgIndSelCascadeBase : public CDlgIndSelCtrlBase {
    Q_OBJECT
public:
    // What differs between the cascade kinds: the caption's and the Dp frame's title text ids;
    // the catalogue's product kind of every query; whether an alternative's text no item has
    // takes the level's first item; whether taking an alternative's set option also becomes the
    // user's set wish.
    struct SCascadeKind {
        int captionText;
        int dpTitleText;
        int productKind;
        bool missToFirst;
        bool alternativeSetsWish;
    };

    enum CtrlType : int { eCvProportional = 0, eCvOnOff = 1, eCv3point = 2 };

    ~CDlgIndSelCascadeBase() override;

    QString GetDlgCaption() const override;
    // The base's, then the DT label, the set option's and the buttons' texts, the frames' icons
    // and the Dp frame's title; true.
    bool OnInitDialog() override;
    // A flow the user types empties the result view.
    void OnEnChangeFlow() override;

    // The cascade's control type: 0, 1 or 2; 0 for anything else.
    int GetSelCtrlType() const override;
    // The set option from the part-of-a-set values of the valves the criteria admit.
    void UpdateSetOption() override;

    // The cascade's handlers.
    void OnCbnSelChangeType();
    void OnCbnSelChangeCtrlType();
    void OnCbnSelChangeFamily();
    void OnCbnSelChangeBodyMaterial();
    void OnCbnSelChangeConnect();
    void OnCbnSelChangeVersion();
    void OnCbnSelChangePN();

    // Nothing fitted: asks about the size criterion when the valves' sizes missed it, else tries
    // the steps (3 to 6 only for on-off) and offers the first that finds valves (the no-device
    // dialog at 1, 3 and 5, the inverted set option at 0, 2, 4 and 6); a step whose valves miss
    // the size criterion ends the search with that question; 22030 when none finds any. True
    // when the user wants the technical parameters.
    bool SearchAlternatives(bool sizeMismatch);
    // Selects the items of these texts, whole, telling the cascade each choice before the level
    // below is filled; takes the set option and posts Suggest.
    void ApplyAlternative(const QString& type, const QString& ctrlType, const QString& family, const QString& material,
                          const QString& connect, const QString& version, const QString& PN, bool setOption);

    CCriteriaComboBox* GetpComboType() const { return m_pCombo[0]; }
    CCriteriaComboBox* GetpComboCtrlType() const { return m_pCombo[1]; }
    CCriteriaComboBox* GetpComboFamily() const { return m_pCombo[2]; }
    CCriteriaComboBox* GetpComboMaterial() const { return m_pCombo[3]; }
    CCriteriaComboBox* GetpComboConnect() const { return m_pCombo[4]; }
    CCriteriaComboBox* GetpComboVersion() const { return m_pCombo[5]; }
    CCriteriaComboBox* GetpComboPN() const { return m_pCombo[6]; }

protected:
    CDlgIndSelCascadeBase(int selectionKind, int dialogId, const SCascadeKind& kind,
                          std::unique_ptr<CDlgSelComboHelperBase> helper, QWidget* parent);

    // The kind's Dp frame (Dp max, Dp to stabilise) and the handler of its box.
    virtual CCheckedDpFrame& KindDpFrame() const = 0;
    virtual void OnKindDpCheck() = 0;
    // A new selection list of the kind, for Suggest.
    virtual CSelectedProductList& RenewKindList() = 0;
    // The selection on the list; the number of suggestions. An empty list mismatches nothing.
    virtual int RunSelection(CSortedList& candidates, bool& sizeMismatch) = 0;

    // Suggest: the inputs read, the kind's Dp (one that is no Dp above 0 counts as none), the
    // valves of the criteria (of compatible control types when none), the pipes for the flow and
    // the selection; its suggestions shown, or the alternatives searched. True when the view
    // shows suggestions.
    bool SuggestValves(int techParamPage);
    // The seven combos to their handlers.
    void ConnectCascade();
    // GetCvList with the type and the five product criteria.
    void QueryValves(CSortedList& out, bool acceptCompatible, bool setOnly) const;
    void QueryStep(CSortedList& out, const STypeLadderStep& step) const;
    // GetCvList of the actuator part and the set option: any type, the five product criteria.
    void QueryActuatorValves(CSortedList& out, bool setOnly) const;
    void ActuatorValves(CSortedList& valves) override;
    // The levels below the changed one, each at its first item; then the actuator chain.
    void RefillBelow(int level);

    std::unique_ptr<CDlgSelComboHelperBase> m_pHelper;
    CCriteriaComboBox* m_pCombo[7] = {};
    CCriteriaCascade m_Cascade;

private:
    SCascadeKind m_Kind;
};
