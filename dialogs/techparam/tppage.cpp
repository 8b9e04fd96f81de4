#include "dialogs/techparam/tppage.h"

#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/settings.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "ui/extedit.h"
#include "ui/numedit.h"

#include <QCheckBox>
#include <QEvent>
#include <cfloat>
#include <QGridLayout>
#include <QLabel>

CDlgTPPage::CDlgTPPage(int templateId) : CDlgCtrlPropPage(templateId) {}

CDlgTPPage::~CDlgTPPage() = default;

bool CDlgTPPage::OnInitDialog()
{
    CDlgCtrlPropPage::OnInitDialog();
    m_pTADB = GetProjectDatabase();
    return true;
}

CDS_TechnicalParameter* CDlgTPPage::SourceTech(bool fromCatalogue) const
{
    return CKelDatastruct::GetpTechParams(fromCatalogue ? GetCatalogueDatabase() : m_pTADB);
}

CDS_TechnicalParameter* CDlgTPPage::ProjectTech() const
{
    return CKelDatastruct::GetpTechParams(m_pTADB ? m_pTADB : GetProjectDatabase());
}

void CDlgTPPage::WriteKeys(const QString& section, std::initializer_list<SKey> keys) const
{
    const TP* tech = ProjectTech();
    if (!tech)
        return;
    for (const SKey& k : keys) {
        const QString key = QString::fromLatin1(k.key);
        if (TP::Describe(k.field).type == TP::Type::F64)
            settings::WriteProfileString(section, key, FormatDouble(tech->GetValue(k.field), 14, 0, false));
        else
            settings::WriteProfileInt(section, key, tech->GetInt(k.field));
    }
}

CExtEdit* CDlgTPPage::AddEditRow(QGridLayout* grid, int row, int labelId, int editId, int unitLabelId, int quantity)
{
    auto* label = new QLabel(this);
    SetDlgCtrlID(label, labelId);
    auto* edit = new CExtEdit(this);
    SetDlgCtrlID(edit, editId);
    ConfigureEdit(edit, quantity, -DBL_MAX, DBL_MAX);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    if (unitLabelId) {
        auto* unit = new QLabel(this);
        SetDlgCtrlID(unit, unitLabelId);
        grid->addWidget(unit, row, 2);
    }
    return edit;
}

QCheckBox* CDlgTPPage::AddCheckRow(QGridLayout* grid, int row, int checkId)
{
    auto* check = new QCheckBox(this);
    SetDlgCtrlID(check, checkId);
    grid->addWidget(check, row, 0, 1, 3);
    return check;
}

QLabel* CDlgTPPage::Label(int controlId) const
{
    for (QLabel* label : findChildren<QLabel*>())
        if (GetDlgCtrlID(label) == controlId)
            return label;
    return nullptr;
}

void CDlgTPPage::SetText(int controlId, int textId) const
{
    if (QLabel* label = Label(controlId))
        label->setText(AppServices().LoadLocalizedString(textId));
}

void CDlgTPPage::ConfigureEdit(CExtEdit* edit, int quantity, double minimum, double maximum)
{
    edit->m_iKind = CNumString::KIND_REAL;
    edit->m_iSignRule = CNumString::SIGN_POSITIVE;
    edit->m_iPhysType = quantity;
    edit->m_dMin = minimum;
    edit->m_dMax = maximum;
}

void CDlgTPPage::ShowUnit(int unitLabelId, int quantity) const
{
    if (QLabel* label = Label(unitLabelId))
        label->setText(CreateUnitDB().GetDefaultUnitName(quantity));
}

void CDlgTPPage::ShowValue(CExtEdit* edit, double si)
{
    edit->m_dValue = si;
    edit->RefreshText();
}

int CDlgTPPage::ReadEntry(const CExtEdit* edit, double& displayed) { return ReadDoubleWnd(edit, displayed); }

void CDlgTPPage::RewriteEntry(CExtEdit* edit, double displayed)
{
    edit->SetText(FormatDouble(displayed, 3, 1, true));
    edit->m_dValue = ConvertUserToSI(edit->m_iPhysType, displayed);
}

int CDlgTPPage::ReadOrKept(const CExtEdit* edit, double keptSI, double& displayed)
{
    const int r = ReadEntry(edit, displayed);
    if (r != PARSE_VALID)
        displayed = ConvertSIToUser(edit->m_iPhysType, keptSI);
    return r;
}

bool CDlgTPPage::VerifyEntry(CExtEdit* edit, double& si)
{
    double v = 0;
    const int r = ReadEntry(edit, v);
    if (r == PARSE_EMPTY) {
        ShowMessage(kIdsInvalidValue);
        return false;
    }
    if (r == PARSE_VALID) {
        RewriteEntry(edit, v);
        si = ConvertUserToSI(edit->m_iPhysType, v);
    }
    return true;
}

bool CDlgTPPage::VerifyMinMax(CExtEdit* minEdit, CExtEdit* maxEdit, bool maxFirst, double& minSI, double& maxSI,
                              int aboveId)
{
    CExtEdit* first = maxFirst ? maxEdit : minEdit;
    CExtEdit* second = maxFirst ? minEdit : maxEdit;
    double& firstSI = maxFirst ? maxSI : minSI;
    double& secondSI = maxFirst ? minSI : maxSI;
    double lo = 0;
    double hi = 0;
    double v = 0;

    bool valid = true;
    ReadOrKept(minEdit, minSI, lo);
    ReadOrKept(maxEdit, maxSI, hi);
    const int r1 = ReadEntry(first, v);
    if (r1 == PARSE_EMPTY) {
        ShowMessage(kIdsInvalidValue);
        valid = false;
    } else if (r1 == PARSE_VALID) {
        if (lo > hi) {
            ShowMessage(aboveId);
            valid = false;
        } else {
            RewriteEntry(first, v);
            firstSI = ConvertUserToSI(first->m_iPhysType, v);
        }
    }

    // The second edit is judged against what the first holds now; a pair already refused is not
    // reported twice.
    ReadOrKept(minEdit, minSI, lo);
    ReadOrKept(maxEdit, maxSI, hi);
    const int r2 = ReadEntry(second, v);
    if (r2 == PARSE_EMPTY) {
        ShowMessage(kIdsInvalidValue);
        return false;
    }
    if (r2 == PARSE_VALID) {
        if (lo > hi)
            return false;
        RewriteEntry(second, v);
        secondSI = ConvertUserToSI(second->m_iPhysType, v);
    }
    return valid;
}

void CDlgTPPage::ShowMessage(int textId) { AppServices().MessageBoxById(textId, MB_OK | MB_ICONWARNING); }

void CDlgTPPage::WatchMinMaxFocus(QObject* watched, QEvent* e, CExtEdit* minEdit, CExtEdit* maxEdit)
{
    if (watched != minEdit && watched != maxEdit)
        return;
    if (e->type() == QEvent::FocusIn)
        CheckMinMaxEdits(minEdit, maxEdit, true);
    else if (e->type() == QEvent::FocusOut)
        CheckMinMaxEdits(minEdit, maxEdit, false);
}

void CDlgTPPage::ShowFlag(QCheckBox* check, int flag) { check->setChecked(flag == 1); }
