// The root page "General", the device-size page and the radiator-valve page.

#include "dialogs/techparam/tppagegeneral.h"

#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "platform/settings.h"
#include "project/persistdata.h"
#include "project/prjparams.h"
#include "ui/extedit.h"
#include "ui/xgroupbox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cstdlib>

namespace {
// Shared by Init, which reads the value, and Save, which writes it; both must use the same name.
const QString kGenValveImageTypeKey = QStringLiteral("Valve image type");
// What the application starts with when the profile has no image type.
constexpr int kGenProductImages = 1;
// These numbers are what the profile stores, so renumbering them would change the meaning of
// settings already saved.
constexpr int kGenHvacSymbols = 0;
constexpr int kGenLocalizedHvacSymbols = 2;

// Starts in column 1 and spans two columns; column 0 stays free as the indent inside the group
// box.
QRadioButton* AddGenRadio(QWidget* page, QGridLayout* grid, int row, int id)
{
    auto* radio = new QRadioButton(page);
    SetDlgCtrlID(radio, id);
    grid->addWidget(radio, row, 1, 1, 2);
    return radio;
}

QLabel* AddDevSizeLabel(QWidget* page, QGridLayout* grid, int row, int column, int id)
{
    auto* label = new QLabel(page);
    SetDlgCtrlID(label, id);
    grid->addWidget(label, row, column);
    return label;
}

// The range is not set here but in Init, because the highest count comes from the record.
QSpinBox* AddDevSizeSpin(QWidget* page, QGridLayout* grid, int row, int id)
{
    auto* spin = new QSpinBox(page);
    SetDlgCtrlID(spin, id);
    grid->addWidget(spin, row, 1);
    return spin;
}
} // namespace

// ---- General -------------------------------------------------------------------------------

CDlgTPPageGen::CDlgTPPageGen() : CDlgTPPage(1889)
{
    auto* grid = new QGridLayout(this);
    m_pOldValves = AddCheckRow(grid, 0, IDC_CHECK_OLDVALVES);
    // The radios lie inside the box's rectangle as its siblings; the box stays below them.
    m_pGroup = new CXGroupBox(this, IDC_GROUP);
    grid->addWidget(m_pGroup, 1, 0, 4, 3);
    // Row 1 belongs to the box but holds no radio, which leaves its 24 pixels for the title.
    // Column 0 does the same for the left indent.
    grid->setRowMinimumHeight(1, 24);
    grid->setColumnMinimumWidth(0, 16);
    // The radios share the page as parent, and Qt makes sibling radio buttons exclusive by
    // default: checking one unchecks the others, without a button group.
    m_pImages = AddGenRadio(this, grid, 2, IDC_RADIO_IMAGES);
    m_pHvac = AddGenRadio(this, grid, 3, IDC_RADIO_HVAC);
    m_pLocHvac = AddGenRadio(this, grid, 4, IDC_RADIO_LOCHVAC);
    m_pGroup->lower();
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(5, 1);
}

// Gives null when the id belongs to none of the three radios.
QRadioButton* CDlgTPPageGen::GetRadio(int id) const
{
    for (QRadioButton* r : {m_pImages, m_pHvac, m_pLocHvac})
        if (GetDlgCtrlID(r) == id)
            return r;
    return nullptr;
}

bool CDlgTPPageGen::OnInitDialog()
{
    const CAppServices& app = AppServices();
    m_pOldValves->setText(app.LoadLocalizedString(23278));
    m_pGroup->SetText(23300, false);
    m_pImages->setText(app.LoadLocalizedString(23301));
    m_pHvac->setText(app.LoadLocalizedString(23302));
    m_pLocHvac->setText(app.LoadLocalizedString(23303));
    m_pGroup->SetBackgroundColor(PageColor());
    // Has to run before Init, which looks up PERSIST_DATA in the database set here.
    CDlgTPPage::OnInitDialog();
    Init(false);
    return true;
}

void CDlgTPPageGen::Init(bool fromCatalogue)
{
    if (fromCatalogue)
        return;
    // A missing database or record, or one of another type, ends as null in the cast; the check
    // box then keeps its state.
    if (const auto* persist = dynamic_cast<const CDS_PersistData*>(m_pTADB ? m_pTADB->Get(QStringLiteral("PERSIST_DATA")).MP : nullptr))
        m_pOldValves->setChecked(persist->IsShowOldValves());
    const bool localized = AppServices().IsLocalizedPictureLibraryLoaded();
    m_pLocHvac->setEnabled(localized);
    // Type 2 counts only while the localized library is loaded. Otherwise its radio is disabled
    // and the product images are selected, as for an unknown number, and a Save of the opened page
    // then stores 1.
    const int type = settings::GetProfileInt(CPrjParams::ProfileSection(), kGenValveImageTypeKey, kGenProductImages);
    if (type == kGenHvacSymbols)
        m_pHvac->setChecked(true);
    else if (type == kGenLocalizedHvacSymbols && localized)
        m_pLocHvac->setChecked(true);
    else
        m_pImages->setChecked(true);
}

void CDlgTPPageGen::Save(const QString& section)
{
    CAppServices& app = AppServices();
    if (IsWindowCreated()) {
        // Set only when it changes: a record never set would count as modified.
        auto* persist = dynamic_cast<CDS_PersistData*>(m_pTADB ? m_pTADB->Get(QStringLiteral("PERSIST_DATA")).MP : nullptr);
        if (persist && persist->IsShowOldValves() != m_pOldValves->isChecked())
            persist->SetShowOldValves(m_pOldValves->isChecked() ? 1 : 0);
        // If no radio is checked, the application keeps the type it has.
        if (m_pImages->isChecked())
            app.SetValveImageType(kGenProductImages);
        else if (m_pHvac->isChecked())
            app.SetValveImageType(kGenHvacSymbols);
        else if (m_pLocHvac->isChecked())
            app.SetValveImageType(kGenLocalizedHvacSymbols);
    }
    // Written also for a page that was not opened, then with the application's current type. For
    // an opened page it must follow the SetValveImageType calls to write the new choice.
    settings::WriteProfileInt(section, kGenValveImageTypeKey, app.GetValveImageType());
}

// ---- Device sizes --------------------------------------------------------------------------

CDlgTPPageDevSize::CDlgTPPageDevSize() : CDlgTPPage(348)
{
    auto* grid = new QGridLayout(this);
    AddDevSizeLabel(this, grid, 0, 0, 1470);
    m_pSame = new QRadioButton(this);
    SetDlgCtrlID(m_pSame, IDC_RADIO_SAME);
    grid->addWidget(m_pSame, 1, 0, 1, 3);
    m_pUpto = new QRadioButton(this);
    SetDlgCtrlID(m_pUpto, IDC_RADIO_UPTO);
    grid->addWidget(m_pUpto, 2, 0);
    m_pAbove = AddDevSizeSpin(this, grid, 2, IDC_EDIT_ABOVE);
    AddDevSizeLabel(this, grid, 2, 2, 1269);
    m_pBelow = AddDevSizeSpin(this, grid, 3, IDC_EDIT_BELOW);
    AddDevSizeLabel(this, grid, 3, 2, 1268);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);
    // Clears the shifts but not the numbers in the spin boxes, which are only disabled. Choosing
    // the other radio reads them again, so the user's counts come back.
    connect(m_pSame, &QRadioButton::clicked, this, [this] {
        EnableCounts(false);
        m_iSizeShiftAbove = 0;
        m_iSizeShift = 0;
    });
    connect(m_pUpto, &QRadioButton::clicked, this, [this] {
        EnableCounts(true);
        ReadCounts();
    });
    // Follows typing as well as the arrows. The test on the radio keeps the counts from replacing
    // the zeros of the same-size choice.
    connect(m_pAbove, &QSpinBox::textChanged, this, [this] {
        if (m_pUpto->isChecked())
            ReadCounts();
    });
    connect(m_pBelow, &QSpinBox::textChanged, this, [this] {
        if (m_pUpto->isChecked())
            ReadCounts();
    });
}

bool CDlgTPPageDevSize::OnInitDialog()
{
    SetText(1470, 21913);
    m_pSame->setText(AppServices().LoadLocalizedString(21914));
    m_pUpto->setText(AppServices().LoadLocalizedString(21915));
    SetText(1269, 21918);
    SetText(1268, 21917);
    // Sets the database before Init(false) reads the record from it.
    CDlgTPPage::OnInitDialog();
    Init(false);
    return true;
}

void CDlgTPPageDevSize::Init(bool fromCatalogue)
{
    const TP* tech = SourceTech(fromCatalogue);
    if (!tech)
        return;
    m_iSizeShiftAbove = tech->GetInt(TP::eSizeShiftAbove);
    m_iSizeShift = tech->GetInt(TP::eSizeShift);
    // One shift other than 0 is enough to select the second radio; 0 and 0 means same size only.
    const bool upto = m_iSizeShiftAbove != 0 || m_iSizeShift != 0;
    // Showing the counts reads nothing back: a shift beyond the range stays as the record has it.
    for (QSpinBox* spin : {m_pAbove, m_pBelow}) {
        // setRange can clamp the current value and so signal a change, which would run ReadCounts
        // and overwrite the shifts just loaded.
        const QSignalBlocker quiet(spin);
        spin->setRange(0, tech->GetInt(TP::eMaxSizeShift));
    }
    const QSignalBlocker quietAbove(m_pAbove);
    const QSignalBlocker quietBelow(m_pBelow);
    // Example: a shift above of 5 with a maximum of 3 shows 3 while the member stays 5, because
    // the blockers keep ReadCounts from running. A shift below of -2 shows as 2.
    m_pAbove->setValue(std::abs(m_iSizeShiftAbove));
    m_pBelow->setValue(std::abs(m_iSizeShift));
    (upto ? m_pUpto : m_pSame)->setChecked(true);
    // Needed here because setChecked does not emit clicked, so the radios' handlers do not run.
    EnableCounts(upto);
}

void CDlgTPPageDevSize::EnableCounts(bool on)
{
    m_pAbove->setEnabled(on);
    m_pBelow->setEnabled(on);
}

void CDlgTPPageDevSize::ReadCounts()
{
    // Sizes below the pipe are a negative shift in the record.
    m_iSizeShiftAbove = m_pAbove->text().toInt();
    // A count of 2 becomes -2. toInt gives 0 for a text that is not a number, so an emptied spin
    // box counts as 0.
    m_iSizeShift = -m_pBelow->text().toInt();
}

void CDlgTPPageDevSize::Save(const QString& section)
{
    TP* tech = ProjectTech();
    // The members are already current through the handlers, so nothing is read from the controls
    // here. For an unopened page they would still be 0 and 0 and would erase the project's shifts.
    if (IsWindowCreated() && tech) {
        tech->SetValue(TP::eSizeShiftAbove, m_iSizeShiftAbove);
        tech->SetValue(TP::eSizeShift, m_iSizeShift);
    }
    WriteKeys(section, {{TP::eSizeShift, "SizeShift"}, {TP::eSizeShiftAbove, "SizeShiftAbove"}});
}

// ---- Radiator valves -----------------------------------------------------------------------

CDlgTPPageRad::CDlgTPPageRad() : CDlgTPPage(367)
{
    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);
    m_pDp = AddEditRow(grid, 0, 1550, IDC_EDIT_DP, 1555, PHYS_DIFFPRESS);
    m_pRoomT = AddEditRow(grid, 1, 1553, IDC_EDIT_ROOMT, 1460, PHYS_TEMP);
    m_pSupplyT = AddEditRow(grid, 2, 1556, IDC_EDIT_SUPPLYT, 1462, PHYS_TEMP);
}

// Gives null for an id that is none of the three edits.
CExtEdit* CDlgTPPageRad::GetEdit(int id) const
{
    for (CExtEdit* e : {m_pDp, m_pRoomT, m_pSupplyT})
        if (GetDlgCtrlID(e) == id)
            return e;
    return nullptr;
}

bool CDlgTPPageRad::OnInitDialog()
{
    CDlgTPPage::OnInitDialog();
    SetText(1550, 22040);
    SetText(1553, 22041);
    SetText(1556, 22042);
    Init(false);
    return true;
}

void CDlgTPPageRad::Init(bool fromCatalogue)
{
    // Without a record neither the units nor the values change.
    const TP* tech = SourceTech(fromCatalogue);
    if (!tech)
        return;
    ShowUnit(1555, PHYS_DIFFPRESS);
    ShowUnit(1460, PHYS_TEMP);
    ShowUnit(1462, PHYS_TEMP);
    m_dTrvDefDpTot = tech->GetValue(TP::eTrvDefDpTot);
    m_dTrvDefRoomT = tech->GetValue(TP::eTrvDefRoomT);
    m_dTrvDefSupplyT = tech->GetValue(TP::eTrvDefSupplyT);
    // ShowValue converts from SI to the user's unit, so the units shown above and these numbers
    // belong together.
    ShowValue(m_pDp, m_dTrvDefDpTot);
    ShowValue(m_pRoomT, m_dTrvDefRoomT);
    ShowValue(m_pSupplyT, m_dTrvDefSupplyT);
}

void CDlgTPPageRad::Save(const QString& section)
{
    TP* tech = ProjectTech();
    // An unopened page still has the initial zeros in its copy; they must not reach the record.
    if (IsWindowCreated() && tech) {
        tech->SetValue(TP::eTrvDefDpTot, m_dTrvDefDpTot);
        tech->SetValue(TP::eTrvDefRoomT, m_dTrvDefRoomT);
        tech->SetValue(TP::eTrvDefSupplyT, m_dTrvDefSupplyT);
    }
    // Takes the values from the record, so it has to come after the SetValue calls.
    WriteKeys(section, {{TP::eTrvDefDpTot, "TrvDefDpTot"},
                        {TP::eTrvDefRoomT, "TrvDefRoomT"},
                        {TP::eTrvDefSupplyT, "TrvDefSupplyT"}});
}

bool CDlgTPPageRad::Verify()
{
    // Locals instead of one && chain, so that a refusal does not skip the later edits. With the Dp
    // and the supply temperature empty, two messages appear, a valid room temperature is still
    // stored, and the result is false.
    const bool dp = VerifyEntry(m_pDp, m_dTrvDefDpTot);
    const bool room = VerifyEntry(m_pRoomT, m_dTrvDefRoomT);
    const bool supply = VerifyEntry(m_pSupplyT, m_dTrvDefSupplyT);
    return dp && room && supply;
}
