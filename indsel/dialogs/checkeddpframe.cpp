#include "indsel/dialogs/checkeddpframe.h"

#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "ui/extedit.h"
#include "ui/numedit.h"
#include "ui/xgroupbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CCheckedDpFrame::CCheckedDpFrame(QWidget* parent, int groupId, int editId, int unitId, double& value,
                                 bool& refreshing)
    : m_dValue(value), m_bRefreshing(refreshing)
{
    m_pGroup = new CXGroupBox(parent, groupId);
    m_pGroup->SetControlStyle(CXGroupBox::BS_AUTOCHECKBOX);
    m_pEdit = new CExtEdit(m_pGroup);
    SetDlgCtrlID(m_pEdit, editId);
    m_pEdit->m_iKind = CNumString::KIND_REAL;
    m_pEdit->m_iSignRule = CNumString::SIGN_POSITIVE;
    m_pEdit->m_iPhysType = PHYS_DIFFPRESS;
    m_pEdit->m_dMin = 0.0;
    // ShowInUnit rewrites the edit from the SI value.
    m_pEdit->m_bFollowUnitChanges = false;
    m_pUnit = new QLabel(m_pGroup);
    SetDlgCtrlID(m_pUnit, unitId);
}

void CCheckedDpFrame::AddTo(QVBoxLayout* layout) const
{
    auto* grid = new QGridLayout(m_pGroup);
    grid->setContentsMargins(8, 20, 8, 8);
    grid->addWidget(m_pEdit, 0, 0);
    grid->addWidget(m_pUnit, 0, 1);
    layout->addWidget(m_pGroup);
}

void CCheckedDpFrame::Init(const QString& title) const
{
    m_pGroup->SetText(title);
    m_pGroup->SetCheck(CXGroupBox::BST_UNCHECKED);
}

bool CCheckedDpFrame::IsChecked() const { return m_pGroup->GetCheck() == CXGroupBox::BST_CHECKED; }

void CCheckedDpFrame::ApplyCheck(const QString& unknownText) const
{
    const bool checked = IsChecked();
    const bool was = m_bRefreshing;
    m_bRefreshing = true;
    if (checked) {
        m_pEdit->setReadOnly(false);
        m_pEdit->setEnabled(true);
        m_pEdit->setFocus();
        m_pEdit->SetText(QString());
    } else {
        m_dValue = 0;
        m_pEdit->setReadOnly(true);
        m_pEdit->setEnabled(false);
        m_pEdit->SetText(unknownText);
    }
    m_bRefreshing = was;
    m_pUnit->setEnabled(checked);
}

bool CCheckedDpFrame::Read() const
{
    double v = 0;
    const int result = ReadPhysValueWnd(m_pEdit, PHYS_DIFFPRESS, v);
    m_dValue = result == PARSE_VALID && v > 0.0 ? v : 0.0;
    return m_dValue > 0.0;
}

void CCheckedDpFrame::Show() const
{
    const bool was = m_bRefreshing;
    m_bRefreshing = true;
    m_pEdit->m_dValue = m_dValue;
    m_pEdit->SetText(m_dValue > 0.0 ? QString(FormatPhysValue(PHYS_DIFFPRESS, m_dValue, false)) : QString());
    m_bRefreshing = was;
}

void CCheckedDpFrame::ShowInUnit(const CUnitDatabase* unitDB) const
{
    if (unitDB)
        m_pUnit->setText(unitDB->GetDefaultUnit(PHYS_DIFFPRESS).GetName());
    if (m_dValue > 0.0)
        Show();
}

bool CCheckedDpFrame::IsUserEdit() const { return !m_bRefreshing && m_pEdit->hasFocus(); }
