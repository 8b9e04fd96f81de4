#include "indsel/dialogs/criteriacascade.h"

#include "indsel/dialogs/criteriacombobox.h"
#include "platform/ui/winmessage.h"
#include "project/sselctrl.h"

#include <algorithm>

using Helper = CDlgSelComboHelperBase;

namespace {

// The item of the text, whole, letter case ignored, as the dialogs find an alternative's texts.
int FindText(const CCriteriaComboBox* combo, const QString& text) { return combo->findText(text, Qt::MatchFixedString); }

} // namespace

void CCriteriaCascade::Create(QWidget* ctrlFrame, QWidget* valveFrame, const int (&ids)[kLevels])
{
    for (int level = 0; level < kLevels; ++level) {
        m_Combos[level] = new CCriteriaComboBox(level <= Helper::eCtrlType ? ctrlFrame : valveFrame);
        SetDlgCtrlID(m_Combos[level], ids[level]);
    }
}

QString CCriteriaCascade::ID(int level) const { return m_Helper.GetSelID(m_Combos[level]); }

IDPTR CCriteriaCascade::IDPtr(int level) const { return m_Helper.GetSelIDPtr(m_Combos[level]); }

int CCriteriaCascade::CtrlType() const
{
    const int v = m_Helper.GetSelItemData(m_Combos[Helper::eCtrlType]);
    return v >= 0 && v <= 2 ? v : 0;
}

void CCriteriaCascade::Texts(QString (&out)[kLevels]) const
{
    for (int level = 0; level < kLevels; ++level)
        out[level] = m_Combos[level]->currentText();
}

void CCriteriaCascade::FillLevel(int level, const QString& ID) const
{
    CCriteriaComboBox* combo = m_Combos[level];
    switch (level) {
    case Helper::eType: m_Helper.FillComboType(combo, 0, ID); break;
    case Helper::eCtrlType: m_Helper.FillComboCtrlType(combo, 0, Helper::kNoCtrlType); break;
    case Helper::eFamily: m_Helper.FillComboFamily(combo, 0, ID); break;
    case Helper::eBodyMaterial: m_Helper.FillComboBodyMaterial(combo, 0, ID); break;
    case Helper::eConnect: m_Helper.FillComboConnect(combo, 0, ID); break;
    case Helper::eVersion: m_Helper.FillComboVersion(combo, 0, ID); break;
    default: m_Helper.FillComboPN(combo, 0, ID); break;
    }
}

void CCriteriaCascade::RefillBelow(int level) const
{
    // The cascade's level order of individual mode is the combos' order; each fill records its
    // first item, which the level below then follows.
    m_Helper.SaveSelection(m_Combos[level]);
    for (int below = level + 1; below < kLevels; ++below)
        FillLevel(below);
}

void CCriteriaCascade::SelectByPrefix(CCriteriaComboBox* combo, const QString& ID) const
{
    const int filled = combo->currentIndex();
    for (int i = 0; i < combo->count(); ++i) {
        combo->setCurrentIndex(i);
        if (m_Helper.GetSelID(combo).startsWith(ID)) {
            m_Helper.SaveSelection(combo);
            return;
        }
    }
    combo->setCurrentIndex(filled);
}

void CCriteriaCascade::Restore(const QString (&IDs)[kLevels], int ctrlType, int cutLength) const
{
    m_Helper.PrepareProducts();
    for (int level = 0; level < kLevels; ++level) {
        if (level == Helper::eCtrlType) {
            m_Helper.FillComboCtrlType(m_Combos[level], 0, ctrlType);
            continue;
        }
        FillLevel(level, IDs[level]);
        const QString& ID = IDs[level];
        if (cutLength > 0 && ID.size() == cutLength && m_Helper.GetSelID(m_Combos[level]) != ID)
            SelectByPrefix(m_Combos[level], ID);
    }
}

void CCriteriaCascade::RestoreFrom(const CDS_SSelCtrl& record, int cutLength) const
{
    const QString IDs[kLevels] = {record.GetTypeIDPtr().ID,    QString(),
                                  record.GetFamilyIDPtr().ID,  record.GetMaterialIDPtr().ID,
                                  record.GetConnectIDPtr().ID, record.GetVersionIDPtr().ID,
                                  record.GetPNIDPtr().ID};
    Restore(IDs, record.GetCtrlType(), cutLength);
}

void CCriteriaCascade::ApplyTexts(const QString (&texts)[kLevels], bool missToFirst) const
{
    CCriteriaComboBox* typeCombo = m_Combos[Helper::eType];
    typeCombo->setCurrentIndex(FindText(typeCombo, texts[Helper::eType]));
    for (int level = 1; level < kLevels; ++level) {
        // The cascade lists the children of what it recorded last: each choice is recorded
        // before the level below is filled.
        m_Helper.SaveSelection(m_Combos[level - 1]);
        FillLevel(level);
        CCriteriaComboBox* combo = m_Combos[level];
        const QString& text = texts[level];
        int at = FindText(combo, text);
        if (missToFirst)
            at = std::max(at, 0);
        else if (text.isEmpty() && level >= Helper::eVersion)
            // Version and PN come back empty for their all-values item: the first item.
            at = 0;
        combo->setCurrentIndex(combo->count() > 0 ? at : -1);
    }
    m_Helper.SaveSelection(m_Combos[kLevels - 1]);
}

void CCriteriaCascade::StoreIDs(QString* (&fields)[kLevels - 1], int cutLength) const
{
    const int levels[kLevels - 1] = {Helper::eType,    Helper::eFamily,  Helper::eBodyMaterial,
                                     Helper::eConnect, Helper::eVersion, Helper::ePN};
    for (int i = 0; i < kLevels - 1; ++i)
        *fields[i] = ID(levels[i]).left(cutLength);
}

void CCriteriaCascade::WriteTo(CDS_SSelCtrl& record) const
{
    record.SetTypeIDPtr(IDPtr(Helper::eType));
    record.SetCtrlType(CtrlType());
    record.SetFamilyIDPtr(IDPtr(Helper::eFamily));
    record.SetMaterialIDPtr(IDPtr(Helper::eBodyMaterial));
    record.SetConnectIDPtr(IDPtr(Helper::eConnect));
    record.SetVersionIDPtr(IDPtr(Helper::eVersion));
    record.SetPNIDPtr(IDPtr(Helper::ePN));
}
