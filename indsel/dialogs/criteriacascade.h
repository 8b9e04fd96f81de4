#pragma once
// The seven criteria combos of an actuated-valve dialog in individual mode (type, control type,
// family, body material, connection, version, PN) as the dialog drives them through its combo
// helper: made, read, refilled below a changed level, restored from stored IDs, set to the texts
// of an alternative and written into a stored selection. The pressure-independent valves and the
// combined Dp controllers share it; what differs between them is a parameter.
//
// Invariant: the cascade holds neither the combos nor the helper: both belong to the dialog and
// outlive it. The helper records a level's choice (SaveSelection) before the level below is
// filled, so that each fill lists the children of the choice above. GUI thread only.

#include "core/data.h"
#include "indsel/dialogs/dlgselcombohelper.h"

#include <QString>

class CCriteriaComboBox;
class CDS_SSelCtrl;
class QWidget;

class CCriteriaCascade {
public:
    static constexpr int kLevels = CDlgSelComboHelperBase::kLevelCount;
    using Combos = CCriteriaComboBox* [kLevels];

    CCriteriaCascade(CDlgSelComboHelperBase& helper, Combos& combos) : m_Helper(helper), m_Combos(combos) {}

    // The combos, of these ids: the type and control type in the control frame, the rest in the
    // valve frame.
    void Create(QWidget* ctrlFrame, QWidget* valveFrame, const int (&ids)[kLevels]);
    // The catalogue value of a level's current item; empty (_NULL_IDPTR) for the all item or none.
    QString ID(int level) const;
    IDPTR IDPtr(int level) const;
    // The control type chosen: 0, 1 or 2; 0 for anything else.
    int CtrlType() const;
    // The combos' current texts, whole.
    void Texts(QString (&out)[kLevels]) const;
    // A level filled again, re-selecting the ID (the control type's level: its first item).
    void FillLevel(int level, const QString& ID = QString()) const;
    // The changed level's choice recorded, then every level below it at its first item.
    void RefillBelow(int level) const;
    // The catalogue read again and every level filled re-selecting its stored ID (the control
    // type by value). cutLength above 0: a stored ID of that length that no item carries was cut
    // when stored, and the first item whose ID begins with it is taken.
    void Restore(const QString (&IDs)[kLevels], int ctrlType, int cutLength) const;
    // The criteria of a stored selection back, as Restore does.
    void RestoreFrom(const CDS_SSelCtrl& record, int cutLength) const;
    // Each level set to the item of its text, whole, the choice above recorded before a level is
    // filled. A text no item has: the first item when missToFirst, else only empty version and
    // PN texts take the first item (others leave the level without current item).
    void ApplyTexts(const QString (&texts)[kLevels], bool missToFirst) const;
    // The six IDs (type, family, material, connection, version, PN) into a kind's stored fields,
    // cut to its stored length.
    void StoreIDs(QString* (&fields)[kLevels - 1], int cutLength) const;
    // The type, control type and product criteria into the record.
    void WriteTo(CDS_SSelCtrl& record) const;

private:
    // The first item whose ID begins with the cut ID, recorded as the choice; the filled item
    // stays when none does.
    void SelectByPrefix(CCriteriaComboBox* combo, const QString& ID) const;

    CDlgSelComboHelperBase& m_Helper;
    Combos& m_Combos;
};
