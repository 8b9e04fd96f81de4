/*
 * Drives a pop-up that picks an electric actuator for a module's control valve. Refresh collects
 * the fitting actuators and the set ones into two maps, then starts a cascade: the supply, signal,
 * fail-safe and actuator combos are filled in turn, each step querying the catalogue with the
 * selections made above it and then calling the next, down to the info text. A user's change
 * enters the cascade one step below the changed control, so the lower lists follow it. OnOK writes
 * the selection to the valve, and closing runs through ClosePopup.
 */
#include "dialogs/tools/dlgselectactuator.h"

#include "catalogue/accessory.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "network/components/cv.h"
#include "network/module/hydromod.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "project/prjparams.h"
#include "selection/keldatabase.h"
#include "ui/listfill.h"
#include "ui/xgroupbox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Labels of the four lists, in the template's order.
constexpr int kActrLabelIds[] = {23678, 23679, 23680, 23682};
// Shares its index with kActrLabelIds and with the combos array in the constructor, so the three
// must change together. Entry 0 belongs to the power supplies, entry 3 to the actuators.
constexpr int kActrLabelCtrlIds[] = {1236, 1237, 1240, 1242};

// Gives null when there is no catalogue or it is of another type; the fill methods then skip the
// query and their list stays empty.
CKelDatabase* ActrCatalogue() { return dynamic_cast<CKelDatabase*>(GetCatalogueDatabase()); }

// Compares item data by address and returns the first match, or -1. The fail-safe combo stores a
// small code cast to a pointer, so the same comparison serves it too.
int ActrComboIndex(const QComboBox* combo, const void* data)
{
    for (int i = 0; i < combo->count(); ++i)
        if (GetItemData(combo, i) == data)
            return i;
    return -1;
}

// An empty value still gives a line, ending in a dash, so the user sees that the actuator has no
// such data.
QString ActrLine(int textId, const QString& value)
{
    const QString label = AppServices().LoadLocalizedString(textId);
    return value.isEmpty() ? label + QStringLiteral(" :    -") : label + QStringLiteral(" : ") + value;
}

} // namespace

CDlgSelectActuator::CDlgSelectActuator(int context, bool popUp, CSSheet* grid)
    : CDlgSpreadCB(kTemplate, grid), m_iContext(context), m_bPopUp(popUp), m_pGroup(new CXGroupBox(this, IDC_GROUP_USE)),
      m_pSet(new QCheckBox(this)), m_pPower(new QComboBox(this)), m_pInput(new QComboBox(this)),
      m_pFailSafe(new QComboBox(this)), m_pActuator(new QComboBox(this)), m_pInfo(new QPlainTextEdit(this)),
      m_pOk(new QPushButton(this)), m_pCancel(new QPushButton(this))
{
    SetDlgCtrlID(m_pSet, IDC_CHECK_SET);
    SetDlgCtrlID(m_pPower, IDC_COMBO_POWER);
    SetDlgCtrlID(m_pInput, IDC_COMBO_INPUT);
    SetDlgCtrlID(m_pFailSafe, IDC_COMBO_FAILSAFE);
    SetDlgCtrlID(m_pActuator, IDC_COMBO_ACTUATOR);
    SetDlgCtrlID(m_pInfo, IDC_EDIT_INFO);
    SetDlgCtrlID(m_pOk, IDOK);
    SetDlgCtrlID(m_pCancel, IDCANCEL);
    m_pGroup->SetControlStyle(CXGroupBox::BS_AUTOCHECKBOX);
    m_pInfo->setReadOnly(true);
    m_pOk->setDefault(true);
    // Auto-default off keeps Cancel from taking the default role from OK when it gets the focus.
    m_pCancel->setAutoDefault(false);

    // The controls lie over the group box as its siblings; the box stays below them.
    auto* grid2 = new QGridLayout(this);
    grid2->setContentsMargins(10, 10, 10, 10);
    // The box spans rows 0 to 10 and columns 0 to 3, and the controls use cells inside it: row 0
    // is kept free for the title, columns 0 and 3 and row 10 form the border. Label i takes row 2
    // + 2i and its combo the row below, so the actuator combo ends in row 9.
    grid2->addWidget(m_pGroup, 0, 0, 11, 4);
    grid2->setRowMinimumHeight(0, 22);
    grid2->setColumnMinimumWidth(0, 10);
    grid2->addWidget(m_pSet, 1, 1);
    QComboBox* combos[] = {m_pPower, m_pInput, m_pFailSafe, m_pActuator};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(this);
        SetDlgCtrlID(label, kActrLabelCtrlIds[i]);
        grid2->addWidget(label, 2 + 2 * i, 1);
        grid2->addWidget(combos[i], 3 + 2 * i, 1);
        combos[i]->setMinimumWidth(190);
    }
    grid2->addWidget(m_pInfo, 1, 2, 9, 1);
    grid2->setColumnMinimumWidth(3, 10);
    grid2->setRowMinimumHeight(10, 8);
    m_pInfo->setMinimumWidth(215);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    grid2->addLayout(buttons, 11, 0, 1, 4);
    m_pGroup->lower();

    // The clicked and activated signals come from user actions, not from setChecked or
    // setCurrentIndex. Filling the controls in code therefore neither restarts the cascade nor
    // runs OnUseActuator, which writes to the valve.
    if (QAbstractButton* title = m_pGroup->GetTitleControl())
        connect(title, &QAbstractButton::clicked, this, [this] { OnUseActuator(); });
    connect(m_pSet, &QCheckBox::clicked, this, [this] { FillPowerSupplyCombo(); });
    connect(m_pPower, &QComboBox::activated, this, [this] { FillInputSignalCombo(); });
    connect(m_pInput, &QComboBox::activated, this, [this] { FillFailSafeCombo(); });
    connect(m_pFailSafe, &QComboBox::activated, this, [this] { FillActuatorCombo(); });
    connect(m_pActuator, &QComboBox::activated, this, [this] { ShowActuatorInfo(); });
    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { ClosePopup(); });
}

CDlgSelectActuator::~CDlgSelectActuator() = default;

// A non-null result also proves that m_pHM and its CCv exist; several callers rely on this and use
// both without another check.
CDB_ControlValve* CDlgSelectActuator::Valve() const
{
    CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    return cv ? cv->GetControlValve() : nullptr;
}

CPrjParams* CDlgSelectActuator::TechParams() const
{
    CDS_ProjectParams* params = m_pHM ? m_pHM->GetpPrjParams() : nullptr;
    return params ? params->GetpPrjParams() : nullptr;
}

bool CDlgSelectActuator::UseChecked() const { return m_pGroup->GetCheck() == CXGroupBox::BST_CHECKED; }

QPoint CDlgSelectActuator::PopupPosition(const QRect& cell, const QSize& size, const QRect& area)
{
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 for an edge. Example:
    // area 1920 x 1080 at 0,0, cell at 1800,1000 of 100 x 20, pop-up 420 x 300. 1800 + 420 passes
    // 1920, so x = 1900 - 420 = 1480; 1020 + 300 passes 1080, so y = 1000 - 300 = 700.
    int x = cell.left();
    if (x + size.width() > area.right() + 1)
        x = cell.right() + 1 - size.width();
    int y = cell.bottom() + 1;
    // Near the bottom the buttons would fall off the screen: above the cell instead.
    if (y + size.height() > area.bottom() + 1)
        y = cell.top() - size.height();
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp does
    // not allow. A pop-up larger than the area is thus pinned to its left or top edge.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    return {x, y};
}

void CDlgSelectActuator::OpenAtCell(CDS_HydroMod* module, int col, int row)
{
    m_pHM = module;
    if (m_bShown) {
        // The message comes back through event(), which knows it by kSecondOpening and calls
        // ClosePopup.
        PostWindowMessage(this, WM_SCB_CLOSE, kSecondOpening);
        return;
    }
    CSSheet* grid = GetSheet();
    if (!SetCell(grid, col, row))
        return;
    // Emptied first, so that when no cell rectangle can be had PositionAndShow leaves the window
    // where it is instead of using the previous cell.
    m_CellRect = QRect();
    QRect cell;
    if (SSGetCellRect(grid, col, row, &cell))
        m_CellRect = QRect(grid->mapToGlobal(cell.topLeft()), cell.size());
    SetResult(true);
    if (!Create())
        return;
    // Set only once Create has succeeded, because ClosePopup takes a clear flag to mean that there
    // is nothing to close.
    m_bShown = true;
    // Placed before it shows, so it never appears off the screen; placed again once shown, when
    // the window system has told its frame.
    PositionAndShow();
    show();
    PositionAndShow();
    m_pOk->setFocus();
}

// Only sizes and moves the window; OpenAtCell calls show() itself, between its two calls of this
// method.
void CDlgSelectActuator::PositionAndShow()
{
    if (!m_bPopUp || m_CellRect.isEmpty())
        return;
    // Sized as it will show: polished and laid out before the first show.
    ensurePolished();
    if (layout())
        layout()->activate();
    adjustSize();
    QScreen* screen = QGuiApplication::screenAt(m_CellRect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without any screen the area shrinks to the pop-up's own size at the cell, and the clamping
    // in PopupPosition then puts it on the cell's top left corner.
    const QRect area = screen ? screen->availableGeometry() : QRect(m_CellRect.topLeft(), size());
    move(PopupPosition(m_CellRect, frameGeometry().size(), area));
}

bool CDlgSelectActuator::OnInitDialog()
{
    CDlgSpreadCB::OnInitDialog();
    const CAppServices& app = AppServices();
    setWindowTitle(app.LoadLocalizedString(23677));
    m_pGroup->SetText(23720, false);
    m_pSet->setText(app.LoadLocalizedString(23681));
    for (int i = 0; i < 4; ++i)
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(kActrLabelCtrlIds[i])))
            label->setText(app.LoadLocalizedString(kActrLabelIds[i]));
    m_pOk->setText(app.LoadLocalizedString(21932));
    m_pCancel->setText(app.LoadLocalizedString(21933));
    CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    // Has to be set before Refresh, which reads the box to decide whether the choices are enabled.
    // A request value other than 1 shows as unticked.
    m_pGroup->SetCheck(cv && cv->GetActrRequested() == 1 ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    Refresh();
    return true;
}

// Leaves out the info edit and the buttons, so the data stay readable and OK can still confirm
// that no actuator is wanted.
void CDlgSelectActuator::EnableChoices(bool enable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_pSet, m_pPower, m_pInput, m_pFailSafe, m_pActuator})
        w->setEnabled(enable);
}

void CDlgSelectActuator::Refresh()
{
    m_bFilling = true;
    // The order matters: FillSetCheck picks the set actuators out of m_Fitting, and the cascade
    // reads the set box to choose its source.
    FillFittingActuators();
    FillSetCheck();
    FillPowerSupplyCombo();
    // Disabled after the cascade, because FillCombo enables each combo that has two or more items.
    if (!UseChecked())
        EnableChoices(false);
    m_bFilling = false;
}

void CDlgSelectActuator::FillFittingActuators()
{
    m_Fitting.clear();
    if (Valve())
        m_pHM->GetpCV()->FillActuatorList(&m_Fitting);
}

void CDlgSelectActuator::FillSetCheck()
{
    // Reset before the checks, so a valve that is not part of a set, or has no compatible
    // actuator, ends up unticked and disabled and the cascade works from m_Fitting.
    m_pSet->setChecked(false);
    m_pSet->setEnabled(false);
    m_SetActuators.clear();
    CDB_ControlValve* valve = Valve();
    if (!valve || valve->GetPartOfaSet() == 0 || valve->GetCompatibleActuators(&m_Fitting, &m_SetActuators) <= 0)
        return;
    m_pSet->setEnabled(true);
    const CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
    const CPrjParams* tech = TechParams();
    const bool byPackage = tech && tech->IsActuatorSelectedByPackage();
    // With an actuator already stored, the valve's own choice decides: 1 ticks the box, -1 follows
    // the project setting, 0 leaves it unticked. Without one the project setting decides alone.
    if (!cv->GetActrIDPtr().ID.isEmpty())
        m_pSet->setChecked(cv->GetCvActrSetChoice() == 1 || (cv->GetCvActrSetChoice() == -1 && byPackage));
    else
        m_pSet->setChecked(byPackage);
}

void CDlgSelectActuator::AddCandidates(CRankList* list) const
{
    // The set box alone selects the source map. The map's key, the close-off pressure, goes into
    // the list beside the actuator's name and pointer.
    const ActuatorMap& from = m_pSet->isChecked() ? m_SetActuators : m_Fitting;
    for (const auto& [closeOffDp, actuator] : from)
        list->Add(actuator->GetName(), closeOffDp, actuator);
}

void CDlgSelectActuator::FillCombo(QComboBox* combo, CRankList& list, const void* preferred)
{
    FillComboBox(list, combo);
    if (combo->count() < 2) {
        // count() - 1 serves both short cases: an empty list gives -1, no selection, and a single
        // item gives 0.
        combo->setCurrentIndex(combo->count() - 1);
        combo->setEnabled(false);
        return;
    }
    combo->setEnabled(true);
    const int found = ActrComboIndex(combo, preferred);
    combo->setCurrentIndex(found >= 0 ? found : 0);
}

// For combos whose item data is a CData pointer, so not for the fail-safe combo, whose data is a
// number. No selection gives an empty ID.
QString CDlgSelectActuator::SelectedID(const QComboBox* combo) const
{
    const auto* data = combo->currentIndex() >= 0 ? static_cast<const CData*>(GetItemData(combo, combo->currentIndex())) : nullptr;
    return data ? data->GetID() : QString();
}

void CDlgSelectActuator::FillPowerSupplyCombo()
{
    CRankList candidates, list;
    AddCandidates(&candidates);
    if (CKelDatabase* db = ActrCatalogue())
        db->GetActPowerSupplyListFromGroups(&list, &candidates, m_iContext);
    const CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    const void* preferred = nullptr;
    // The stored supply is preferred only while an actuator is stored and the new list still
    // offers that supply; otherwise the project default is tried, and FillCombo falls back to item
    // 0.
    if (cv && !cv->GetActrIDPtr().ID.isEmpty() && list.FindData(cv->GetActrPowerSupplyIDPtr().MP))
        preferred = cv->GetActrPowerSupplyIDPtr().MP;
    else if (const CPrjParams* tech = TechParams())
        preferred = tech->GetID(CPrjParams::ActuatorPowerSupplyID).MP;
    FillCombo(m_pPower, list, preferred);
    FillInputSignalCombo();
}

void CDlgSelectActuator::FillInputSignalCombo()
{
    CRankList candidates, list;
    AddCandidates(&candidates);
    // Filtered by the supply selected at this moment, so the power combo must have its selection
    // before this method runs.
    if (CKelDatabase* db = ActrCatalogue())
        db->GetActInputSignalListFromGroups(&list, &candidates, SelectedID(m_pPower), m_iContext);
    const CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    const void* preferred = nullptr;
    if (cv && !cv->GetActrIDPtr().ID.isEmpty() && list.FindData(cv->GetActrInputSignalIDPtr().MP))
        preferred = cv->GetActrInputSignalIDPtr().MP;
    else if (const CPrjParams* tech = TechParams())
        preferred = tech->GetID(CPrjParams::ActuatorInputSignalID).MP;
    FillCombo(m_pInput, list, preferred);
    FillFailSafeCombo();
}

void CDlgSelectActuator::FillFailSafeCombo()
{
    CDB_ControlValve* valve = Valve();
    CRankList candidates, list;
    if (valve && m_pPower->currentIndex() >= 0 && m_pInput->currentIndex() >= 0) {
        AddCandidates(&candidates);
        if (CKelDatabase* db = ActrCatalogue())
            db->GetActFailSafeListFromGroups(&list, &candidates, valve, SelectedID(m_pPower), SelectedID(m_pInput), m_iContext);
    }
    // Item data is the valve's fail-safe code.
    int preferred = -1;
    const CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    // The stored actuator's fail-safe value is translated into the valve's code, because that is
    // what the items hold. FillActuatorCombo translates the selected code back with
    // GetActrFailSafe.
    const auto* current = cv ? dynamic_cast<const CDB_ElectroActuator*>(cv->GetActrIDPtr().MP) : nullptr;
    if (current && valve) {
        const int code = valve->GetValveFailSafe(current->GetFailSafe());
        if (list.FindData(reinterpret_cast<void*>(static_cast<intptr_t>(code))))
            preferred = code;
    }
    if (preferred < 0)
        if (const CPrjParams* tech = TechParams())
            preferred = tech->GetActuatorFailSafe();
    FillCombo(m_pFailSafe, list, reinterpret_cast<void*>(static_cast<intptr_t>(preferred)));
    FillActuatorCombo();
}

void CDlgSelectActuator::FillActuatorCombo()
{
    CDB_ControlValve* valve = Valve();
    // The code is read straight from the item data; a combo without selection maps to kNoFailSafe,
    // which the condition below keeps out of the query.
    const int failSafe = m_pFailSafe->currentIndex() >= 0
        ? int(reinterpret_cast<intptr_t>(GetItemData(m_pFailSafe, m_pFailSafe->currentIndex())))
        : kNoFailSafe;
    if (valve && m_pPower->currentIndex() >= 0 && m_pInput->currentIndex() >= 0 && failSafe != kNoFailSafe) {
        CRankList candidates, list;
        AddCandidates(&candidates);
        if (CKelDatabase* db = ActrCatalogue())
            db->GetActuatorList(&list, &candidates, SelectedID(m_pPower), SelectedID(m_pInput),
                                valve->GetActrFailSafe(failSafe), m_iContext);
        const CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
        FillCombo(m_pActuator, list, cv->GetActrIDPtr().MP);
    } else if (!valve || m_pPower->currentIndex() < 0 || m_pInput->currentIndex() < 0) {
        // Nothing to choose from: no actuator of an earlier opening stays on show.
        m_pActuator->clear();
        m_pActuator->setEnabled(false);
    }
    ShowActuatorInfo();
}

void CDlgSelectActuator::ShowActuatorInfo()
{
    // Cleared first, so that the early return leaves no text of an earlier actuator behind.
    m_pInfo->clear();
    CDB_ControlValve* valve = Valve();
    const int index = m_pActuator->currentIndex();
    auto* actuator = index >= 0 ? dynamic_cast<CDB_ElectroActuator*>(static_cast<CData*>(GetItemData(m_pActuator, index))) : nullptr;
    if (!valve || !actuator)
        return;
    QStringList lines{actuator->GetName(), QString()};
    if (const QString description = actuator->GetDescription(); !description.isEmpty())
        lines << description;
    QString ip = actuator->GetIPxxAuto();
    if (!actuator->GetSecondIPxx().isEmpty())
        ip += QStringLiteral("(") + actuator->GetSecondIPxx() + QStringLiteral(")");
    lines << AppServices().LoadLocalizedString(22831) + QStringLiteral(" : ") + ip;
    lines << AppServices().LoadLocalizedString(22832) + QStringLiteral(" : ") + actuator->GetPowerSupplyStr();
    lines << AppServices().LoadLocalizedString(22833) + QStringLiteral(" : ") + actuator->GetSignalsStr(true);
    lines << ActrLine(22834, actuator->GetOutputSignalCount() > 0 ? actuator->GetSignalsStr(false) : QString());
    lines << ActrLine(23688, CDB_ElectroActuator::GetFailSafeStr(actuator->GetFailSafe(), true));
    const auto* closeOff = dynamic_cast<const CDB_CloseOffChar*>(valve->GetCloseOffCharIDPtr().MP);
    if (closeOff) {
        // Needs both halves: the valve's characteristic and the actuator's force or torque.
        // Without a characteristic or a positive result the line is left out, not shown with a
        // dash.
        const double dp = closeOff->GetCloseOffDp(actuator->GetMaxForceTorque(0));
        if (dp > 0.0)
            lines << AppServices().LoadLocalizedString(22837) + QStringLiteral(" : ") + FormatPhysValue(PHYS_DIFFPRESS, dp, true);
    }
    lines << AppServices().LoadLocalizedString(22882) + QStringLiteral(" : ")
            + actuator->GetActuatingTimesStr(valve->GetStroke(), true);
    m_pInfo->setPlainText(lines.join(QStringLiteral("\r\n")));
}

void CDlgSelectActuator::OnUseActuator()
{
    CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    // The automatic choice must come before Refresh, which preselects what the valve has stored.
    // Unticking writes nothing here; the stored actuator is cleared when OK confirms.
    if (UseChecked() && cv) {
        cv->SetActrRequested(true);
        cv->SelectActuator();
    }
    Refresh();
}

void CDlgSelectActuator::OnOK()
{
    CDS_HydroMod::CCv* cv = m_pHM ? m_pHM->GetpCV() : nullptr;
    if (!cv)
        return;
    if (UseChecked()) {
        cv->SetActrRequested(true);
        CDB_ControlValve* valve = Valve();
        const int index = m_pActuator->currentIndex();
        auto* actuator = index >= 0 ? dynamic_cast<CDB_ElectroActuator*>(static_cast<CData*>(GetItemData(m_pActuator, index))) : nullptr;
        // Checked before the first ID is written, so an incomplete choice leaves the stored
        // actuator, supply and signal as they were.
        if (!valve || !actuator || !GetItemData(m_pPower, m_pPower->currentIndex())
            || !GetItemData(m_pInput, m_pInput->currentIndex()))
            return;
        cv->SetActrIDPtr(actuator->GetIDPtr());
        cv->SetActrPowerSupplyIDPtr(static_cast<CData*>(GetItemData(m_pPower, m_pPower->currentIndex()))->GetIDPtr());
        cv->SetActrInputSignalIDPtr(static_cast<CData*>(GetItemData(m_pInput, m_pInput->currentIndex()))->GetIDPtr());
        const CDB_Accessory* adapter = valve->GetMatchingAdapter(actuator, false);
        // Written even when no adapter matches: the empty reference replaces the adapter of an
        // earlier actuator.
        cv->SetAdapterIDPtr(adapter ? adapter->GetIDPtr() : IDPTR());
        // Storing 1 or 0 replaces the undecided -1, so the next opening shows this choice and no
        // longer the project setting.
        cv->SetCvActrSetChoice(m_pSet->isChecked() ? 1 : 0);
    } else {
        cv->SetActrRequested(false);
        cv->ClearActuator();
    }
    ClosePopup();
}

bool CDlgSelectActuator::event(QEvent* e)
{
    // The closing asked by a second opening carries no opening number of the base.
    if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_SCB_CLOSE && m->WParam() == kSecondOpening) {
        ClosePopup();
        return true;
    }
    return CDlgSpreadCB::event(e);
}

int CDlgSelectActuator::CloseAndNotify()
{
    ClosePopup();
    return 1;
}

void CDlgSelectActuator::ClosePopup()
{
    if (!m_bShown)
        return;
    // Cleared before the base closes the window, so a nested call during the closing returns at
    // once.
    m_bShown = false;
    SetResult(true);
    // The qualified call reaches the base directly; a virtual one would come back to this class's
    // CloseAndNotify.
    CDlgSpreadCB::CloseAndNotify();
}
