/*
 * Turns the user's choices into the filter for a grid of circuit schemes and lets the wizard go on
 * once a scheme is selected. The signals of the controls run through Handle into select
 * operations, which set radios and project parameters together, and from there to RefreshSchemes,
 * directly or by way of UpdateCvTypeControls. OnFirstActivate loads texts, databases and stored
 * choices and hands over to OnActivate, which reads the frame's circuit; OnActivated then sets
 * Next and fits the frame. RefreshSchemes does nothing while m_bInitializing is set, so the
 * changes made during an activation end in a single refill.
 */
#include "wizards/circuit/panelcirc1.h"

#include "wizards/circuit/sheetpanelcirc1.h"
#include "wizards/circuit/sheetrows.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/controlprops.h"
#include "catalogue/dpcontroller.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/units.h"
#include "dialogs/project/dlgwizcircuitframe.h"
#include "network/components/cv.h"
#include "network/module/hydromod.h"
#include "platform/ui/waitcursor.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "selection/keldatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <climits>

namespace {

// Balancing types of the list's items.
constexpr int kManualBalancing = 1;
// Both values are item data that OnActivate looks up with a scheme's m_iCodeA[0], so they must
// keep the numbering of that code.
constexpr int kDpControl = 2;
// The catalogue queries of the panel: every kind of control valve, any number of ways, the
// network's availability mode.
constexpr int kPc1AllCvKinds = 1;
constexpr int kPc1AnyWays = 3;
constexpr int kPc1NetworkMode = 3;
// Space between the choices and line 1705, pixels.
constexpr int kPc1LineGap = 7;

template <class W>
W* Pc1Control(W* w, int id)
{
    w->setProperty("controlId", id);
    w->setObjectName(QString::number(id));
    return w;
}

// A radio without auto-exclusion can be unchecked by code, which Qt refuses for the checked one of
// an exclusive group. In return, a click on a radio that is already checked unchecks it before
// clicked is emitted, so each select operation must check its own radio again as well as clear the
// partners.
QRadioButton* Pc1Radio(QWidget* parent, int id)
{
    auto* radio = Pc1Control(new QRadioButton(parent), id);
    // Partners are cleared by the select operations, as their choice may be "none".
    radio->setAutoExclusive(false);
    return radio;
}

// The circuits among a table's children, and the first of them by position.
std::vector<CDS_HydroMod*> Pc1Circuits(CTable* table)
{
    std::vector<CDS_HydroMod*> out;
    if (!table)
        return out;
    const CDataIndex& index = table->GetChildren();
    for (int i = 0; i < index.GetCount(); ++i)
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(index.At(i)))
            out.push_back(hm);
    return out;
}

CDS_HydroMod* Pc1FirstCircuit(CTable* table)
{
    const std::vector<CDS_HydroMod*> circuits = Pc1Circuits(table);
    auto it = std::min_element(circuits.begin(), circuits.end(), [](auto* a, auto* b) { return a->GetPos() < b->GetPos(); });
    return it == circuits.end() ? nullptr : *it;
}

bool Pc1IsNetworkRoot(const CTable* table) { return table && table->GetClassName() == QLatin1String("CTableHM"); }

} // namespace

CPanelCirc1::CPanelCirc1(QWidget* parent) : CDlgWizard(IDD, parent)
{
    setObjectName(QStringLiteral("CPanelCirc1"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    setFont(font);
}

CPanelCirc1::~CPanelCirc1() = default;

// May be called before the sheet exists: the pointer is kept and OnInitDialog passes it on.
void CPanelCirc1::SetPictureLibrary(CSchemePictureLibrary* library)
{
    m_pLibrary = library;
    if (m_pSheet)
        m_pSheet->SetPictureLibrary(library);
}

CDlgWizCircuitFrame* CPanelCirc1::Frame() const { return dynamic_cast<CDlgWizCircuitFrame*>(GetWizardManager()); }

// Null until OnFirstActivate has set m_pTADS, and without a project; the select operations then
// change the radios and store nothing.
CPrjParams* CPanelCirc1::Params() const
{
    const CDS_ProjectParams* params = m_pTADS ? m_pTADS->GetpPrjParams() : nullptr;
    return params ? params->GetpPrjParams() : nullptr;
}

void CPanelCirc1::BuildControls()
{
    m_pBalTypeLabel = Pc1Control(new QLabel(this), IDC_BALTYPELABEL);
    m_pBalType = Pc1Control(new QComboBox(this), IDC_BALTYPE);
    m_pBalType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pTermUnit = Pc1Control(new QCheckBox(this), IDC_TERMUNIT);
    m_pPending = Pc1Control(new QCheckBox(this), IDC_PENDING);
    m_pPending->hide();
    m_pReturnGroup = Pc1Control(new QGroupBox(this), IDC_RETURNGROUP);
    m_pDirect = Pc1Radio(m_pReturnGroup, IDC_DIRECT);
    m_pReverse = Pc1Radio(m_pReturnGroup, IDC_REVERSE);
    m_pWorkGroup = Pc1Control(new QGroupBox(this), IDC_WORKGROUP);
    m_pKvs = Pc1Radio(m_pWorkGroup, IDC_KVS);
    m_pKelValves = Pc1Radio(m_pWorkGroup, IDC_KELVALVES);
    m_pCtrlGroup = Pc1Control(new QGroupBox(this), IDC_CTRLGROUP);
    m_pProportional = Pc1Radio(m_pCtrlGroup, IDC_PROPORTIONAL);
    m_pOnOff = Pc1Radio(m_pCtrlGroup, IDC_ONOFF);
    m_pCvTypeGroup = Pc1Control(new QGroupBox(this), IDC_CVTYPEGROUP);
    m_pCvStandard = Pc1Radio(m_pCvTypeGroup, IDC_CVSTANDARD);
    m_pCvPreset = Pc1Radio(m_pCvTypeGroup, IDC_CVPRESET);
    m_pCvCombined = Pc1Radio(m_pCvTypeGroup, IDC_CVCOMBINED);
    m_pLine = Pc1Control(new QFrame(this), IDC_LINE);
    m_pLine->setFrameShape(QFrame::HLine);
    m_pLine->setFrameShadow(QFrame::Sunken);

    auto stack = [](QGroupBox* group, std::initializer_list<QWidget*> items) {
        auto* layout = new QVBoxLayout(group);
        for (QWidget* w : items)
            layout->addWidget(w);
        layout->addStretch(1);
    };
    stack(m_pReturnGroup, {m_pDirect, m_pReverse});
    stack(m_pWorkGroup, {m_pKvs, m_pKelValves});
    stack(m_pCtrlGroup, {m_pProportional, m_pOnOff});
    stack(m_pCvTypeGroup, {m_pCvStandard, m_pCvPreset, m_pCvCombined});
    auto* choices = new QGridLayout(this);
    choices->setContentsMargins(7, 7, 7, 0);
    auto* balancing = new QVBoxLayout;
    balancing->addWidget(m_pBalTypeLabel);
    balancing->addWidget(m_pBalType);
    balancing->addWidget(m_pTermUnit);
    balancing->addWidget(m_pPending);
    balancing->addStretch(1);
    choices->addLayout(balancing, 0, 0);
    choices->addWidget(m_pReturnGroup, 0, 1);
    choices->addWidget(m_pWorkGroup, 0, 2);
    choices->addWidget(m_pCtrlGroup, 0, 3);
    choices->addWidget(m_pCvTypeGroup, 0, 4);
    choices->setColumnStretch(5, 1);
    // The grid area below the line is placed by hand (Resize).
    choices->setRowMinimumHeight(1, 0);
    // Row 1 takes the spare height, so row 0 keeps the height its controls ask for; Resize reads
    // the bottom of row 0 to place the line.
    choices->setRowStretch(1, 1);
}

bool CPanelCirc1::OnInitDialog()
{
    CDlgWizard::OnInitDialog();
    BuildControls();
    m_pSheet = new CSSheetPanelCirc1(this, this);
    m_pSheet->SetPictureLibrary(m_pLibrary);
    if (!m_pSheet->Create(SS_WS_VISIBLE, QRect(50, 50, 100, 100), this, IDC_GRID))
        return false;
    m_pSheet->setFrameShape(QFrame::StyledPanel);
    m_pSheet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_FontScaler.Attach(this, IDD, 96);

    // The signals activated and clicked come from user actions, not from setCurrentIndex or
    // setChecked. That is why the code can set the controls during an activation without starting
    // these handlers.
    connect(m_pBalType, &QComboBox::activated, this, [this] { Handle([this] { UpdateCvTypeControls(); }); });
    connect(m_pTermUnit, &QCheckBox::clicked, this, [this] { Handle([this] { InitReturnType(); RefreshSchemes(); }); });
    connect(m_pDirect, &QRadioButton::clicked, this, [this] { Handle([this] { SetReturn(true); }); });
    connect(m_pReverse, &QRadioButton::clicked, this, [this] { Handle([this] { SetReturn(false); }); });
    connect(m_pKvs, &QRadioButton::clicked, this, [this] { Handle([this] { SelectKvsValues(); UpdateCvTypeControls(); }); });
    connect(m_pKelValves, &QRadioButton::clicked, this, [this] { Handle([this] { SelectKelValves(); UpdateCvTypeControls(); }); });
    connect(m_pProportional, &QRadioButton::clicked, this, [this] { Handle([this] { SelectProportional(); UpdateCvTypeControls(); }); });
    connect(m_pOnOff, &QRadioButton::clicked, this, [this] { Handle([this] { SelectOnOff(); UpdateCvTypeControls(); }); });
    for (const int function : {1, 2, 3})
        connect(CvRadio(function), &QRadioButton::clicked, this,
                [this, function] { Handle([this, function] { SelectCvFunction(function); RefreshSchemes(); }); });

    // The grid takes the focus once the frame has settled, unless a module is being edited or
    // the user has moved on to the next panel (the keyboard stays where the user works).
    m_pFocusTimer = new QTimer(this);
    m_pFocusTimer->setSingleShot(true);
    m_pFocusTimer->setInterval(kFocusTimerMs);
    connect(m_pFocusTimer, &QTimer::timeout, this, [this] {
        if ((!Frame() || !Frame()->IsEditMode()) && isVisible())
            m_pSheet->setFocus();
    });
    m_pFocusTimer->start();
    return true;
}

// The panel repaints once, after fn has made all its changes. fn must not call Handle again: the
// inner call would turn redrawing on too early.
void CPanelCirc1::Handle(const std::function<void()>& fn)
{
    CWaitCursor wait;
    setUpdatesEnabled(false);
    fn();
    setUpdatesEnabled(true);
    update();
}

void CPanelCirc1::LoadTexts()
{
    SetWndTextById(m_pBalTypeLabel, 22400);
    SetWndTextById(m_pTermUnit, 22403);
    SetWndTextById(m_pPending, 22474);
    m_pReturnGroup->setTitle(AppServices().LoadLocalizedString(23616));
    SetWndTextById(m_pDirect, 23614);
    SetWndTextById(m_pReverse, 23615);
    m_pWorkGroup->setTitle(AppServices().LoadLocalizedString(22398));
    // Coefficients follow the user's unit: Kv for the first unit of the quantity, else Cv.
    SetWndTextById(m_pKvs, CreateUnitDB().GetDefaultUnitIndex(PHYS_VALVCOEFF) == 0 ? 22394 : 22562);
    SetWndTextById(m_pKelValves, 22395);
    m_pCtrlGroup->setTitle(AppServices().LoadLocalizedString(22399));
    SetWndTextById(m_pProportional, 22397);
    SetWndTextById(m_pOnOff, 22396);
    m_pCvTypeGroup->setTitle(AppServices().LoadLocalizedString(22404));
    SetWndTextById(m_pCvStandard, 22405);
    SetWndTextById(m_pCvPreset, 22406);
    SetWndTextById(m_pCvCombined, 22407);
}

// Sets the initialising flag, which OnActivate clears at the end. The databases must be fetched
// before the stored choices are read, since Params goes through m_pTADS.
bool CPanelCirc1::OnFirstActivate()
{
    m_bInitializing = true;
    Resize(rect());
    LoadTexts();
    CDlgWizCircuitFrame* frame = Frame();
    m_pTable = frame ? frame->GetTable() : nullptr;
    m_pTADB = GetpKELDB();
    m_pTADS = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());

    // The radios show the stored choices; nothing is written back by merely opening the wizard.
    if (const CPrjParams* params = Params()) {
        const bool kel = params->GetUseKelValves() == 1;
        const bool onOff = params->GetOnOffControl() == 1;
        m_pKelValves->setChecked(kel);
        m_pKvs->setChecked(!kel);
        m_pOnOff->setChecked(onOff);
        m_pProportional->setChecked(!onOff);
    }

    m_pBalType->clear();
    m_pBalType->addItem(AppServices().LoadLocalizedString(22401), kManualBalancing);
    // The second balancing type is offered only when the catalogue query finds at least one
    // controller. With the manual type alone the combo is disabled, as there is nothing to choose.
    CSortedList dpcs;
    if (m_pTADB && m_pTADB->GetDpCList(&dpcs, CDB_DpController::eDpCLoc_None, QString(), QString(), QString(), QString(), QString(),
                                       QString(), kPc1NetworkMode, 0, INT_MAX, 0) > 0)
        m_pBalType->addItem(AppServices().LoadLocalizedString(22402), kDpControl);
    m_pBalType->setCurrentIndex(0);
    m_pBalType->setEnabled(m_pBalType->count() > 1);

    if (frame) {
        frame->DisableButtons(WIZ_NEXT);
        // Must be read before OnActivate, whose select operations can already write project
        // parameters.
        frame->SetUnsavedAtStart(m_pTADS && m_pTADS->IsUnsaved());
        // OnActivated uses this to pass straight on to the next panel, provided the grid has a
        // selected scheme.
        m_bMoveOn = frame->IsEditMode();
    }
    return OnActivate();
}

// Runs on each showing, also on the way back from the second panel, which may have made or
// replaced the circuit meanwhile; the table and the module are therefore read from the frame
// again. With a circuit the controls take over its values, without one they go to the defaults of
// a new circuit.
bool CPanelCirc1::OnActivate()
{
    CWaitCursor wait;
    setUpdatesEnabled(false);
    m_bInitializing = true;
    CDlgWizCircuitFrame* frame = Frame();
    m_pTable = frame ? frame->GetTable() : nullptr;
    m_pModule = frame ? dynamic_cast<CDS_HydroMod*>(frame->GetModule()) : nullptr;
    if (m_pModule) {
        InitTermUnit();
        InitReturnType();
        if (const CDB_CircuitScheme* scheme = m_pModule->GetCircuitScheme()) {
            // findData gives -1 for a type that is not in the list, for example 2 when no
            // controller was found; the combo then keeps its current item.
            const int found = m_pBalType->findData(scheme->m_iCodeA[0]);
            if (found >= 0)
                m_pBalType->setCurrentIndex(found);
        }
        if (m_pModule->HasCv()) {
            const CDS_HydroMod::CCv* cv = m_pModule->GetpCV();
            if (cv->IsKelCv())
                SelectKelValves();
            else
                SelectKvsValues();
            // This must follow the choice of valves: SelectKelValves resets the control type to
            // proportional, so the other order would lose the setting of an on-off valve.
            if (cv->GetCtrlType() == eCtrlTypeOnOff)
                SelectOnOff();
            else
                SelectProportional();
        }
        if (const CDB_CircuitScheme* scheme = m_pModule->GetCircuitScheme(); scheme && CvRadio(scheme->m_iCodeA[3]))
            SelectCvFunction(scheme->m_iCodeA[3]);
    } else {
        m_pBalType->setCurrentIndex(0);
        InitTermUnit();
        InitReturnType();
        // Only the radios are set here. The stored control type keeps its value until a select
        // operation or OnNext writes it.
        m_pProportional->setChecked(true);
        m_pOnOff->setChecked(false);
    }
    // Cleared before UpdateCvTypeControls, as the RefreshSchemes at its end would otherwise leave
    // the grid unfilled.
    m_bInitializing = false;
    UpdateCvTypeControls();
    m_pSheet->setFocus();
    setUpdatesEnabled(true);
    update();
    return true;
}

// An existing circuit shows what it is: checked for a terminal unit, cleared for a module. A
// module can be switched only below level 0 and while it holds no circuits, so one at level 1 with
// two children is cleared and disabled. For a new circuit the table decides: at the network's root
// it is a module and fixed, elsewhere the terminal unit is preset and can be changed.
void CPanelCirc1::InitTermUnit()
{
    if (m_pModule) {
        const bool module = m_pModule->IsaModule();
        m_pTermUnit->setChecked(!module);
        m_pTermUnit->setEnabled(!module || (Pc1Circuits(m_pModule).empty() && m_pModule->GetLevel() != 0));
        return;
    }
    const bool root = Pc1IsNetworkRoot(m_pTable);
    m_pTermUnit->setChecked(!root);
    m_pTermUnit->setEnabled(!root);
}

// The radios are open only where no other circuit settles the type: for an only child, or for a
// new circuit in a circuit that has no children yet. Otherwise the first circuit by position
// decides (0 direct, 1 reverse) and both are disabled. A module at level 0, or a new circuit
// outside any other circuit, is fixed to direct.
void CPanelCirc1::InitReturnType()
{
    // All circuits under one parent share a return type.
    auto show = [this](bool direct, bool enabled) {
        m_pDirect->setChecked(direct);
        m_pReverse->setChecked(!direct);
        m_pDirect->setEnabled(enabled);
        m_pReverse->setEnabled(enabled);
    };
    if (m_pModule) {
        if (m_pModule->GetLevel() == 0 && m_pModule->IsaModule()) {
            show(true, false);
            return;
        }
        CTable* parent = m_pModule->GetOwnerTable();
        const std::vector<CDS_HydroMod*> siblings = Pc1Circuits(parent);
        if (siblings.size() == 1 && siblings.front() == m_pModule) {
            show(true, true);
            return;
        }
        const CDS_HydroMod* first = Pc1FirstCircuit(parent);
        show(!first || first->GetReturnType() == 0, false);
        return;
    }
    if (!dynamic_cast<CDS_HydroMod*>(m_pTable)) {
        show(true, false);
        return;
    }
    if (const CDS_HydroMod* first = Pc1FirstCircuit(m_pTable)) {
        show(first->GetReturnType() == 0, false);
        return;
    }
    show(true, true);
}

// An existing circuit takes the type at once. With none yet, the second panel asks IsDirectReturn
// when it makes the circuit.
void CPanelCirc1::SetReturn(bool direct)
{
    m_pDirect->setChecked(direct);
    m_pReverse->setChecked(!direct);
    if (m_pModule)
        m_pModule->SetReturnType(direct ? 0 : 1);
    RefreshSchemes();
}

QRadioButton* CPanelCirc1::CvRadio(int function) const
{
    switch (function) {
    case 1:
        return m_pCvStandard;
    case 2:
        return m_pCvPreset;
    case 3:
        return m_pCvCombined;
    default:
        return nullptr;
    }
}

int CPanelCirc1::CheckedCvFunction() const
{
    for (const int function : {1, 2, 3})
        if (CvRadio(function)->isChecked())
            return function;
    return 0;
}

// With valves given by Kvs the type is fixed to standard (1), in the project parameters too, and
// the group is hidden. Otherwise each type is enabled only if the catalogue has a valve of it for
// the chosen control type; control type 3, neither radio checked, is queried as any type. Without
// a catalogue all three are disabled.
void CPanelCirc1::UpdateCvTypeControls()
{
    if (m_pKvs->isChecked()) {
        SelectCvFunction(1);
        m_pCvTypeGroup->hide();
        RefreshSchemes();
        return;
    }
    m_pCvTypeGroup->show();
    const int ctrlType = GetCtrlType();
    for (const int function : {1, 2, 3}) {
        CSortedList valves;
        const bool found = m_pTADB
                           && m_pTADB->GetCvList(&valves, kPc1AllCvKinds, false, true, kPc1AnyWays, QString(), QString(), QString(),
                                                 QString(), QString(), QString(), function, ctrlType == 3 ? int(eCtrlTypeAny) : ctrlType,
                                                 kPc1NetworkMode, 0, INT_MAX, 0, 0, false)
                                  > 0;
        CvRadio(function)->setEnabled(found);
    }
    // The choice stays when it can; else the first that can, nearest kinds first.
    const int current = CheckedCvFunction();
    int chosen = current != 0 && CvRadio(current)->isEnabled() ? current : 0;
    if (chosen == 0) {
        static constexpr std::array<int, 3> kFromStandard{1, 2, 3}, kFromPreset{2, 1, 3}, kFromCombined{3, 1, 2};
        // If the presettable type (2) is checked but no longer available, the order 2, 1, 3 gives
        // standard when that is enabled, else combined. With nothing checked the search runs 1, 2,
        // 3. If no type is available chosen stays 0 and the radios keep their state.
        const std::array<int, 3>& order = current == 2 ? kFromPreset : current == 3 ? kFromCombined : kFromStandard;
        for (const int function : order)
            if (CvRadio(function)->isEnabled()) {
                chosen = function;
                break;
            }
    }
    if (chosen != 0)
        SelectCvFunction(chosen);
    RefreshSchemes();
}

void CPanelCirc1::RefreshSchemes()
{
    if (m_bInitializing)
        return;
    int function = CheckedCvFunction();
    if (function == 0)
        function = 1;
    // Off before the refill, as the former selection no longer counts; EnableNext or OnActivated
    // turns it on again.
    if (CDlgWizCircuitFrame* frame = Frame())
        frame->DisableButtons(WIZ_NEXT);
    // An existing circuit lies inside a module when its level is above 0. A new one does when its
    // table is not the network's root; a null table counts as inside.
    const bool inside = m_pModule ? m_pModule->GetLevel() > 0 : !Pc1IsNetworkRoot(m_pTable);
    m_pSheet->Init(m_pTable, m_pTermUnit->isChecked(), inside, !m_pDirect->isChecked(), m_pBalType->currentData().toInt(), function,
                   GetCtrlType(), m_pModule);
    // Before the panel shows, its layout has not placed the sheet yet: OnActivated fits it.
    if (isVisible())
        FitFrameToSheet();
    m_pSheet->setFocus();
}

// Asks for the height that is missing: rows that need 420 pixels in a sheet 300 high ask the frame
// for 120 more. The width is left alone.
void CPanelCirc1::FitFrameToSheet()
{
    if (CWizardManager* frame = GetWizardManager())
        GrowWithinScreen(frame, 0, HeightShowingRows(m_pSheet, LastRowWithText(m_pSheet)) - m_pSheet->height());
}

void CPanelCirc1::SelectKvsValues()
{
    m_pKvs->setChecked(true);
    m_pKelValves->setChecked(false);
    if (CPrjParams* params = Params())
        params->SetUseKelValves(0);
}

// Also resets the control type to proportional, in the radios and in the stored parameters;
// SelectKvsValues leaves it as it is.
void CPanelCirc1::SelectKelValves()
{
    SelectProportional();
    m_pKelValves->setChecked(true);
    m_pKvs->setChecked(false);
    if (CPrjParams* params = Params())
        params->SetUseKelValves(1);
}

void CPanelCirc1::SelectProportional()
{
    m_pProportional->setChecked(true);
    m_pOnOff->setChecked(false);
    if (CPrjParams* params = Params())
        params->SetOnOffControl(0);
}

void CPanelCirc1::SelectOnOff()
{
    m_pOnOff->setChecked(true);
    m_pProportional->setChecked(false);
    if (CPrjParams* params = Params())
        params->SetOnOffControl(1);
}

// function must be 1, 2 or 3: another value would clear all three radios and still be stored.
void CPanelCirc1::SelectCvFunction(int function)
{
    for (const int f : {1, 2, 3})
        CvRadio(f)->setChecked(f == function);
    // The project's further switch holds the wizard's control-valve function.
    if (CPrjParams* params = Params())
        params->SetFurtherSwitch(function);
}

// RefreshSchemes has switched Next off during OnActivate, so it is set here from the grid's
// selection. The frame is fitted only now because the sheet has its real size once the panel
// shows.
bool CPanelCirc1::OnActivated()
{
    CDlgWizard::OnActivated();
    CDlgWizCircuitFrame* frame = Frame();
    if (frame && m_pSheet->GetSelectedScheme()) {
        frame->EnableButtons(WIZ_NEXT);
        if (m_bMoveOn) {
            // Cleared before GoNext, so that coming back from the next panel stays here instead of
            // jumping forward again.
            m_bMoveOn = false;
            frame->GoNext();
            return true;
        }
    } else if (frame) {
        frame->DisableButtons(WIZ_NEXT);
    }
    FitFrameToSheet();
    m_pSheet->setFocus();
    return true;
}

// Stores all three choices once more, because OnActivate can set radios without writing the
// parameters. With no type checked 1 is stored, the same value RefreshSchemes filters by.
int CPanelCirc1::OnNext()
{
    if (CPrjParams* params = Params()) {
        params->SetUseKelValves(m_pKvs->isChecked() ? 0 : 1);
        params->SetOnOffControl(m_pOnOff->isChecked() ? 1 : 0);
        const int function = CheckedCvFunction();
        params->SetFurtherSwitch(function == 0 ? 1 : function);
    }
    return 1;
}

int CPanelCirc1::OnFinish()
{
    // "Cancel": a circuit the second panel made is taken out again.
    CDlgWizCircuitFrame* frame = Frame();
    if (frame && !frame->IsEditMode())
        frame->DeleteCreatedCircuit();
    m_bActive = false;
    return 1;
}

bool CPanelCirc1::OnEscape() { return OnFinish() == 1; }

void CPanelCirc1::Resize(const QRect& client)
{
    if (!m_pLine || !m_pSheet)
        return;
    // The line lies below the row of choices, which the panel's layout places.
    auto* choices = static_cast<QGridLayout*>(layout());
    choices->activate();
    // With the row's bottom at 90 the line starts at 97 and, being 2 high, ends at 98; the sheet
    // starts at 99 and gets 400 - 2 - 99 = 299 pixels in a panel 400 high. A panel too short for
    // it gives height 0, not a negative one.
    const int lineTop = choices->cellRect(0, 0).bottom() + kPc1LineGap;
    m_pLine->setGeometry(client.left(), lineTop, client.width(), 2);
    const int top = m_pLine->geometry().bottom() + 1;
    m_pSheet->setGeometry(client.left(), top, client.width(), std::max(0, height() - 2 - top));
    m_pSheet->update();
}

// The least frame width is the panel's offset in the frame plus the layout's hint and a border: 12
// + 600 + 1 gives 613. It can be asked before the controls exist and then sets nothing.
void CPanelCirc1::GetMinMaxInfo(QSize& minimum, QSize&)
{
    CWizardManager* frame = GetWizardManager();
    if (!m_pCtrlGroup || !frame)
        return;
    if (!layout())
        return;
    // The whole row of choices, each as wide as its texts ask (a combo's least is a few letters).
    layout()->activate();
    const int left = mapTo(frame, QPoint(0, 0)).x();
    minimum.setWidth(left + layout()->sizeHint().width() + style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
}

bool CPanelCirc1::IsDirectReturn() const { return m_pDirect && m_pDirect->isChecked(); }

bool CPanelCirc1::IsOnOff() const { return m_pOnOff && m_pOnOff->isChecked(); }

// Valid only once BuildControls has run.
int CPanelCirc1::GetCtrlType() const
{
    if (m_pOnOff->isChecked())
        return 1;
    return m_pProportional->isChecked() ? 0 : 3;
}

// Whatever is not Kvs counts as catalogue valves, which agrees with what OnNext stores.
bool CPanelCirc1::IsKelCv() const { return m_pKvs && !m_pKvs->isChecked(); }

bool CPanelCirc1::HasTermUnit() const { return m_pTermUnit && m_pTermUnit->isChecked(); }

void CPanelCirc1::EnableNext()
{
    if (CWizardManager* frame = GetWizardManager())
        frame->EnableButtons(WIZ_NEXT);
}
