/*
 * Makes the circuit that the first panel describes, lets the user edit it in the component sheet,
 * and keeps the frame, the caller and the network in step with it. OnActivate creates the circuit,
 * replaces it or adjusts its return type, then computes and fills the controls; OnActivated fills
 * the sheet afterwards. Outside edit mode m_pHM is provisional: OnNext leaves it in the network
 * and goes on with a copy, and OnFinish deletes the one that is left. m_pTable is the table that
 * holds m_pHM, so the two must change together.
 */
#include "wizards/circuit/panelcirc2.h"

#include "app/dlgwizcircuit.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/circuitscheme.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "network/module/hydromod.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "ui/dialogext.h"
#include "ui/kordelrestredit.h"
#include "wizards/circuit/panelcirc1.h"
#include "wizards/circuit/sheetpanelcirc1.h"
#include "wizards/circuit/sheetrows.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

constexpr int kPc2NameTaken = 22027;
constexpr int kPc2Network = 22085;
// The line lies this far under the row of controls.
constexpr int kPc2LineGap = 6;

bool Pc2IsRoot(const CTable* table) { return table && table->GetClassName() == QLatin1String("CTableHM"); }

// The level of a circuit in the table: 0 at the network's root, else one below its module.
int Pc2LevelIn(CTable* table)
{
    auto* parent = dynamic_cast<CDS_HydroMod*>(table);
    return Pc2IsRoot(table) || !parent ? 0 : parent->GetLevel() + 1;
}

// The module children of a table in ascending position.
std::vector<CDS_HydroMod*> Pc2Children(CTable* table)
{
    std::vector<CDS_HydroMod*> out;
    if (!table)
        return out;
    const CDataIndex& index = table->GetChildren();
    for (int i = 0; i < index.GetCount(); ++i)
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(index.At(i)))
            out.push_back(hm);
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->GetPos() < b->GetPos(); });
    return out;
}

} // namespace

CPanelCirc2::CPanelCirc2(QWidget* parent) : CDlgWizard(IDD, parent)
{
    setObjectName(QStringLiteral("CPanelCirc2"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    setFont(font);
}

// The program-wide mark is cleared only while it still names this panel's circuit, so a mark set
// for another one survives. The circuit itself is not deleted here.
CPanelCirc2::~CPanelCirc2()
{
    if (m_pHM && CircuitInPreparation() == m_pHM)
        SetCircuitInPreparation(nullptr);
}

CDlgWizCircuitFrame* CPanelCirc2::Frame() const { return dynamic_cast<CDlgWizCircuitFrame*>(GetWizardManager()); }

CPanelCirc1* CPanelCirc2::FirstPanel() const { return Frame() ? dynamic_cast<CPanelCirc1*>(Frame()->GetFirstPanel()) : nullptr; }

CDB_CircuitScheme* CPanelCirc2::SelectedScheme() const
{
    CPanelCirc1* first = FirstPanel();
    return first && first->GetSheet() ? first->GetSheet()->GetSelectedScheme() : nullptr;
}

// Without project parameters the answer is frozen, so the fields stay disabled and the edit
// handlers change nothing.
bool CPanelCirc2::IsFrozen() const
{
    const CDS_ProjectParams* params = m_pTADS ? m_pTADS->GetpPrjParams() : nullptr;
    return !params || params->IsFreezeHMCalc();
}

void CPanelCirc2::BuildControls()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(7, 7, 7, 0);
    const auto label = [this](int id) {
        auto* l = new QLabel(this);
        l->setProperty("controlId", id);
        return l;
    };
    m_pNameLabel = label(IDC_NAMELABEL);
    m_pName = new CKordelRestrEdit(this);
    m_pName->setProperty("controlId", int(IDC_NAME));
    m_pDescrLabel = label(IDC_DESCRLABEL);
    m_pDescr = new QLineEdit(this);
    m_pDescr->setProperty("controlId", int(IDC_DESCR));
    m_pInsertInLabel = label(IDC_INSERTINLABEL);
    m_pInsertIn = new QComboBox(this);
    m_pInsertIn->setProperty("controlId", int(IDC_INSERTIN));
    m_pPosLabel = label(IDC_POSLABEL);
    m_pPos = new QComboBox(this);
    m_pPos->setProperty("controlId", int(IDC_POS));
    int column = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_pNameLabel, m_pName, m_pDescrLabel, m_pDescr, m_pInsertInLabel, m_pInsertIn,
                                                      m_pPosLabel, m_pPos})
        grid->addWidget(w, 0, column++, Qt::AlignTop);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(1, 1);
    m_pLine = new QFrame(this);
    m_pLine->setProperty("controlId", int(IDC_LINE));
    m_pLine->setFrameShape(QFrame::HLine);
    // editingFinished comes when typing ends, so a half-typed name is not checked. textChanged
    // also follows setText, so the field is fitted to names set by code as well. The combos'
    // activated comes from the user's choice alone, so refilling them starts no move.
    connect(m_pName, &QLineEdit::editingFinished, this, &CPanelCirc2::OnNameEdited);
    connect(m_pName, &QLineEdit::textChanged, this, &CPanelCirc2::FitNameField);
    connect(m_pDescr, &QLineEdit::editingFinished, this, &CPanelCirc2::OnDescriptionEdited);
    connect(m_pInsertIn, &QComboBox::activated, this, &CPanelCirc2::OnInsertInChanged);
    connect(m_pPos, &QComboBox::activated, this, &CPanelCirc2::OnPositionChanged);
}

void CPanelCirc2::FitNameField()
{
    QStyleOptionFrame option;
    option.initFrom(m_pName);
    option.lineWidth = m_pName->hasFrame() ? m_pName->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_pName) : 0;
    // The frame's part of the field's width, and the text's: its margins, the edit's own two
    // pixels either side and the cursor's pixel.
    const int frame = m_pName->width() - m_pName->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_pName).width();
    const QMargins margins = m_pName->textMargins();
    const int text = m_pName->fontMetrics().horizontalAdvance(m_pName->text()) + margins.left() + margins.right() + 4 + 1;
    const int natural = m_pName->sizeHint().width();
    // The field grows with its text up to half the panel, but never below its natural width. With
    // natural 130 and frame plus text 206, a panel 800 wide gives 206 and one 300 wide gives 150.
    m_pName->setMinimumWidth(std::max(natural, std::min(frame + text, width() / 2)));
}

bool CPanelCirc2::OnInitDialog()
{
    CDlgWizard::OnInitDialog();
    BuildControls();
    m_pSheet = new CSSheetPanelCirc2(this);
    if (m_pSheet->Create(SS_WS_VISIBLE, QRect(50, 50, 100, 100), this, IDC_SHEET) == 0)
        return false;
    m_FontScaler.Attach(this, IDD, 96);
    m_pName->setMaxLength(AppServices().GetMaxModuleNameLength());
    m_pFocusTimer = new QTimer(this);
    m_pFocusTimer->setSingleShot(true);
    // Not from behind the first panel when the user went back to it meanwhile.
    connect(m_pFocusTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            m_pSheet->setFocus();
    });
    m_pFocusTimer->start(kFocusTimerMs);
    return true;
}

int CPanelCirc2::OnCancelPanel()
{
    OnFinish();
    return 1;
}

// In edit mode the changes are already in the circuit and the button just closes; otherwise it
// takes the provisional circuit away.
int CPanelCirc2::GetFinishTextID()
{
    const CDlgWizCircuitFrame* frame = Frame();
    return frame && frame->IsEditMode() ? 21688 : 21933; // "Close", "Cancel"
}

bool CPanelCirc2::OnFirstActivate()
{
    Resize(rect());
    CDlgWizCircuitFrame* frame = Frame();
    m_pTADS = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    // In edit mode the circuit exists, so its owner is the table. Otherwise this is the table the
    // user chose as target, and m_pHM stays null until OnActivate makes a circuit.
    m_pTable = frame ? (frame->IsEditMode() && frame->GetModule() ? frame->GetModule()->GetOwnerTable() : frame->GetTable()) : nullptr;
    m_pHM = frame && frame->IsEditMode() ? dynamic_cast<CDS_HydroMod*>(frame->GetModule()) : nullptr;
    m_bFirstShowing = true;
    m_iAdded = 0;
    // The computations of a circuit that Cancel may throw away leave the output alone.
    if (frame && !frame->IsEditMode() && !m_pOutputHold)
        m_pOutputHold = std::make_unique<CHMOutputHold>();
    const std::pair<QLabel*, int> captions[] = {{m_pNameLabel, 22428}, {m_pDescrLabel, 22429}, {m_pInsertInLabel, 22430}, {m_pPosLabel, 22431}};
    for (const auto& [label, id] : captions)
        label->setText(AppServices().LoadLocalizedString(id));
    const bool enabled = !IsFrozen();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pName, m_pDescr, m_pInsertIn, m_pPos})
        w->setEnabled(enabled);
    return OnActivate();
}

// A new circuit is needed when the kind (terminal unit or children), the scheme or the control
// valve's nature differs from the first panel's choices.
bool CPanelCirc2::NeedsNewKind() const
{
    const CPanelCirc1* first = FirstPanel();
    const CDB_CircuitScheme* scheme = SelectedScheme();
    // The caller has checked m_pHM. Without a selected scheme the answer is true as well;
    // CreateCircuit then makes nothing and ChangeScheme puts the old circuit back.
    if (!first || !scheme || m_pHM->GetCircuitScheme() != scheme)
        return true;
    // The two calls ask opposite things: a module has no terminal unit. Equal answers therefore
    // mean that circuit and choice disagree.
    if (m_pHM->IsaModule() == first->HasTermUnit())
        return true;
    const CDS_HydroMod::CCv* cv = m_pHM->GetpCV();
    return cv && (cv->IsKelCv() != first->IsKelCv() || cv->IsOnOff() != first->IsOnOff());
}

// Reached only when NeedsNewKind has found scheme, kind and control valve unchanged, so the return
// type is what remains to be adjusted.
void CPanelCirc2::BringInLine()
{
    const CPanelCirc1* first = FirstPanel();
    const int returnType = first && !first->IsDirectReturn() ? 1 : 0;
    if (m_pHM->GetReturnType() != returnType)
        m_pHM->SetReturnType(returnType);
}

bool CPanelCirc2::OnActivate()
{
    CDlgWizCircuitFrame* frame = Frame();
    if (frame && frame->GetCountSpin())
        frame->GetCountSpin()->setValue(1);
    CPanelCirc1* first = FirstPanel();
    const bool terminal = first && first->HasTermUnit();
    // A circuit opened for editing is left as it is on the first showing: nothing is replaced or
    // computed merely by opening it. Once the user comes back from the first panel, its choices
    // are compared.
    if (!(m_pHM && m_bFirstShowing)) {
        bool replaced = false;
        if (!m_pHM) {
            CreateCircuit(terminal);
            if (m_pHM)
                HandOver(m_pHM);
        } else if (NeedsNewKind()) {
            ChangeScheme();
            replaced = true;
        } else {
            BringInLine();
        }
        if (m_pHM && replaced) {
            HandOver(m_pHM);
            if (const CTermUnit* tu = m_pHM->GetpTermUnit())
                m_pHM->SetQ(tu->GetQ());
        }
        if (m_pHM) {
            const CDB_CircuitScheme* scheme = m_pHM->GetCircuitScheme();
            if (m_pHM->GetpDpC() && scheme && scheme->m_iCodeA[3] == 3)
                m_pHM->GetpDpC()->SetMvLoc(1);
            if (frame && !frame->IsEditMode())
                m_pHM->OnComponentChanged(eceResize);
            ComputeNetwork();
        }
    }
    MarkInPreparation();
    FillControls();
    m_bFirstShowing = false;
    return true;
}

void CPanelCirc2::MarkInPreparation()
{
    const CDlgWizCircuitFrame* frame = Frame();
    if (frame && !frame->IsEditMode())
        SetCircuitInPreparation(m_pHM);
}

// On success m_pHM is the new circuit and m_pTable the table that holds it; on failure both stay
// as they were. Position and level must be set before the automatic name, which is made from them.
// Callers that want to keep the former table save and restore it themselves.
CDS_HydroMod* CPanelCirc2::CreateCircuit(bool terminalUnit)
{
    CPanelCirc1* first = FirstPanel();
    CDB_CircuitScheme* scheme = SelectedScheme();
    if (!m_pTADS || !m_pTable || !scheme || !first)
        return nullptr;
    int insertAt = 0;
    CTable* target = m_pTable;
    // A plain circuit as target: the new one goes before it, among its siblings. A module takes
    // the new circuit as its child, its first one when it has none yet.
    if (auto* plain = dynamic_cast<CDS_HydroMod*>(target); plain && !plain->IsaModule() && plain->GetOwnerTable()) {
        insertAt = plain->GetPos();
        target = plain->GetOwnerTable();
    }
    // Read before the circuit is made, so the new one does not count: with 3 as the highest
    // position it goes to 4.
    const int last = m_pTADS->GetMaxHMPos(target);
    auto* hm = dynamic_cast<CDS_HydroMod*>(m_pTADS->CreateHMForScheme(target, scheme, first->GetCtrlType(), first->IsKelCv(),
                                                                          terminalUnit, first->IsDirectReturn() ? 0 : 1));
    // Nothing made: no circuit, and no position moved.
    if (!hm)
        return nullptr;
    m_pTable = target;
    m_pHM = hm;
    // Inserting at 2 among 1, 2, 3 moves the last two to 3 and 4 and gives the new circuit 2. The
    // value 0 means there is no place to insert at, so the circuit goes to the end.
    if (insertAt > 0) {
        for (CDS_HydroMod* sibling : Pc2Children(m_pTable))
            if (sibling != hm && sibling->GetPos() >= insertAt)
                sibling->SetPos(sibling->GetPos() + 1);
        hm->SetPos(insertAt);
    } else {
        hm->SetPos(last + 1);
    }
    // A new circuit is never nameless (the tree and the output would show an empty name): it
    // takes the automatic name of its place until the user types one.
    hm->SetLevel(Pc2LevelIn(m_pTable));
    MakeAutomaticName(hm);
    m_pTADS->Modified();
    m_bCreated = true;
    return hm;
}

// CreateCircuit sets m_pHM only when it succeeds. Clearing it first thus tells the two outcomes
// apart, and after a failure the old circuit is put back and stays in use.
void CPanelCirc2::ChangeScheme()
{
    CDS_HydroMod* old = m_pHM;
    CPanelCirc1* first = FirstPanel();
    const bool terminal = first && first->HasTermUnit();
    m_pHM = nullptr;
    // The new circuit goes after the old one's siblings; CopyHMComponents gives it the old place.
    CTable* target = m_pTable;
    CreateCircuit(terminal);
    m_pTable = target;
    if (!m_pHM) {
        m_pHM = old;
        return;
    }
    m_pTADS->CopyHMComponents(old, m_pHM);
    MarkInPreparation();
    // A circuit without a terminal unit must say it is a module; otherwise NeedsNewKind would
    // report a mismatch on the next showing and replace it again.
    if (!terminal) {
        m_pHM->SetModule(true);
    }
}

void CPanelCirc2::DeleteCircuit()
{
    DeleteCircuit(nullptr);
    m_pOutputHold.reset();
}

// A null argument means m_pHM. The program-wide mark is cleared before the deletion, so that
// nobody reaches a deleted circuit through it. For the panel's own circuit the pointers in the
// panel, the frame and the caller's variable are cleared too.
void CPanelCirc2::DeleteCircuit(CDS_HydroMod* circuit)
{
    CDS_HydroMod* hm = circuit ? circuit : m_pHM;
    if (!hm || !m_pTADS)
        return;
    const bool own = hm == m_pHM;
    if (CircuitInPreparation() == hm)
        SetCircuitInPreparation(nullptr);
    m_pTADS->DeleteHydroMod(hm);
    m_pTADS->Modified();
    if (!own)
        return;
    m_pHM = nullptr;
    HandOver(nullptr);
}

// The caller data, when set, must be the address of a CTable*, as the cast cannot check it. It is
// written at each change, so after a cancelled wizard the caller finds null there.
void CPanelCirc2::HandOver(CDS_HydroMod* circuit)
{
    CDlgWizCircuitFrame* frame = Frame();
    if (!frame)
        return;
    frame->SetModule(circuit);
    if (auto* result = static_cast<CTable**>(frame->GetCallerData()))
        *result = circuit;
}

void CPanelCirc2::FillControls()
{
    FillInsertInCombo();
    if (!m_pHM) {
        m_pPos->clear();
        m_pName->clear();
        m_pDescr->clear();
        return;
    }
    const CDlgWizCircuitFrame* frame = Frame();
    if (frame && frame->IsEditMode()) {
        // An edited circuit can go to any position in its table, while a newly made one is offered
        // those up to its own.
        FillPositionCombo(m_pTADS ? m_pTADS->GetMaxHMPos(m_pTable) : m_pHM->GetPos(), m_pHM->GetPos());
    } else {
        const int level = Pc2LevelIn(m_pTable);
        if (m_pHM->GetLevel() != level) {
            m_pHM->SetLevel(level);
            if (m_pTADS)
                m_pTADS->Modified();
        }
        FillPositionCombo(m_pHM->GetPos(), m_pHM->GetPos());
    }
    m_pName->setText(m_pHM->GetHMName());
    m_pDescr->setText(m_pHM->GetDescription());
}

// Lists the modules depth first, so each is followed by those inside it. The circuit itself is
// skipped together with all below it, since it cannot be moved into itself; plain circuits are
// skipped because they hold no children.
void CPanelCirc2::AddModuleToCombo(CTable* table)
{
    for (CDS_HydroMod* hm : Pc2Children(table)) {
        if (hm == m_pHM || !hm->IsaModule())
            continue;
        // Stored as CTable* because OnInsertInChanged casts the void pointer back to that type;
        // the address of a derived class need not be the same.
        m_pInsertIn->addItem(hm->GetHMName(), QVariant::fromValue<void*>(static_cast<CTable*>(hm)));
        AddModuleToCombo(hm);
    }
}

void CPanelCirc2::FillInsertInCombo()
{
    m_pInsertIn->clear();
    CTable* piping = m_pTADS ? m_pTADS->GetTable(QStringLiteral("PIPING_TAB")) : nullptr;
    if (m_pHM && m_pHM->IsaModule())
        m_pInsertIn->addItem(AppServices().LoadLocalizedString(kPc2Network), QVariant::fromValue<void*>(piping));
    AddModuleToCombo(piping);
    // A table that is not in the list gives -1, and the first entry is shown instead.
    const int at = m_pInsertIn->findData(QVariant::fromValue<void*>(m_pTable));
    m_pInsertIn->setCurrentIndex(std::max(at, 0));
    m_pInsertIn->setEnabled(m_pInsertIn->count() >= 2 && !IsFrozen());
}

void CPanelCirc2::FillPositionCombo(int count, int position)
{
    m_pPos->clear();
    for (int i = 1; i <= count; ++i)
        m_pPos->addItem(QString::number(i), i);
    m_pPos->setCurrentIndex(std::max(m_pPos->findData(position), 0));
}

void CPanelCirc2::OnInsertInChanged()
{
    auto* parent = static_cast<CTable*>(m_pInsertIn->currentData().value<void*>());
    if (!m_pHM || !parent || parent == m_pTable || !m_pTADS || IsFrozen())
        return;
    CTable* old = m_pTable;
    // Taken before the removal, as the same reference goes into the new parent's table.
    const IDPTR ref = m_pHM->GetIDPtr();
    old->Remove(ref);
    m_pTADS->RenumberHMPos(old);
    m_pTable = parent;
    parent->Insert(ref);
    auto* module = dynamic_cast<CDS_HydroMod*>(parent);
    m_pHM->SetLevel(module ? module->GetLevel() + 1 : 0);
    const std::vector<CDS_HydroMod*> siblings = Pc2Children(parent);
    // Circuits under one parent share a return type, so the first sibling's is taken over; with no
    // siblings the circuit keeps its own.
    for (CDS_HydroMod* sibling : siblings)
        if (sibling != m_pHM) {
            m_pHM->SetReturnType(sibling->GetReturnType());
            break;
        }
    // Position 0 keeps the circuit, already in the new table, out of the maximum. With an old
    // position of 7 and siblings up to 3 the result would otherwise be 8 instead of 4.
    m_pHM->SetPos(0);
    const int position = m_pTADS->GetMaxHMPos(parent) + 1;
    m_pHM->SetPos(position);
    m_pTADS->Modified();
    FillPositionCombo(position, position);
    // Combo and circuit already agree, so this call does not count as a move: it refreshes name
    // and sheet and leaves the computation to the code below.
    OnPositionChanged();
    const CDB_CircSchemeCateg* categ = m_pHM->GetSchemeCateg();
    // A circuit of this category that has left level 0 sends the user back to the first panel. The
    // computation can be left out, as OnActivate does it on the return.
    if (categ && categ->GetIDPtr().ID == QLatin1String("SCHCATEG_PUMP") && m_pHM->GetLevel() != 0) {
        if (CDlgWizCircuitFrame* frame = Frame())
            frame->GoBack();
        return;
    }
    ComputeNetwork();
    if (m_pSheet->m_bInitialized)
        m_pSheet->RefreshAllBoxes(-1);
    Notify(m_pHM);
}

void CPanelCirc2::OnPositionChanged()
{
    if (!m_pHM || !m_pTADS)
        return;
    const int position = m_pPos->currentData().toInt();
    // Must be compared before MoveHMToPos changes the position.
    const bool moved = position != m_pHM->GetPos();
    m_pTADS->MoveHMToPos(m_pHM, position);
    m_pName->setText(m_pHM->GetHMName());
    if (moved)
        ComputeNetwork();
    if (m_pSheet->m_bInitialized)
        m_pSheet->Init(m_pHM, width(), height(), false);
    Notify(m_pHM);
}

// A name is automatic when it is empty or starts with a star; a typed name is left alone. The old
// automatic name is reset to a bare star before the new one is made. At level 0 the prefix is
// asked for with the position counted from 0, so position 3 passes 2; deeper circuits have their
// name composed by the project.
void CPanelCirc2::MakeAutomaticName(CDS_HydroMod* circuit)
{
    if (!circuit->GetHMName().isEmpty() && !circuit->GetHMName().startsWith(u'*'))
        return;
    circuit->SetHMName(QStringLiteral("*"));
    if (circuit->GetLevel() == 0) {
        QString name = QStringLiteral("*");
        m_pTADS->GetHMNamePrefix(name, circuit, circuit->GetPos() - 1);
        circuit->SetHMName(name);
    } else {
        m_pTADS->ComposeHMName(circuit, nullptr, QString());
    }
}

void CPanelCirc2::OnNameEdited()
{
    if (!m_pHM || !m_pTADS || IsFrozen())
        return;
    const QString name = m_pName->text();
    CTable* piping = m_pTADS->GetTable(QStringLiteral("PIPING_TAB"));
    const bool automatic = name.isEmpty() || name.startsWith(u'*');
    // A typed name must not occur elsewhere in the network, the circuit itself excepted. If it is
    // taken, the circuit keeps its old name and the user returns to the field. Clearing the field
    // or typing a star asks for the automatic name and needs no search.
    if (!automatic && m_pTADS->FindHydroMod(name, piping, m_pHM, 2)) {
        if (QORApp)
            QORApp->MessageBoxById(kPc2NameTaken, name, MB_OK);
        else
            AppServices().MessageBoxById(kPc2NameTaken, MB_OK);
        m_pName->setFocus();
        return;
    }
    m_pHM->SetHMName(name);
    MakeAutomaticName(m_pHM);
    m_pName->setText(m_pHM->GetHMName());
    Notify(m_pHM);
}

void CPanelCirc2::OnDescriptionEdited()
{
    if (m_pHM && !IsFrozen())
        m_pHM->SetDescription(m_pDescr->text());
}

bool CPanelCirc2::OnActivated()
{
    CDlgWizard::OnActivated();
    CDlgWizCircuitFrame* frame = Frame();
    if (frame) {
        const bool edit = frame->IsEditMode();
        frame->ShowButtons(WIZ_NEXT, !edit);
        // Without Back, the first panel cannot be reached to replace a circuit of a frozen
        // project.
        if (edit && IsFrozen())
            frame->ShowButtons(WIZ_BACK, false);
    }
    // Filled before the frame is fitted, because the fit measures the filled rows and texts.
    m_pSheet->Init(m_pHM, width(), height(), false);
    FitFrameToSheet();
    m_pSheet->setFocus();
    return true;
}

void CPanelCirc2::FitFrameToSheet()
{
    CWizardManager* frame = GetWizardManager();
    if (!frame || !m_pSheet)
        return;
    // The frame only grows: texts that need 900 pixels in a sheet 760 wide ask for 140 more, and a
    // sheet that is wide enough asks for 0.
    const int wider = std::max(0, m_pSheet->WidthForTexts() - m_pSheet->width());
    const int taller = std::max(0, m_pSheet->HeightForRows() - m_pSheet->height());
    GrowWithinScreen(frame, wider, taller);
    // Filled before its bars showed, the sheet's columns are fitted again to the window that
    // holds them now (a frame kept at its remembered size gets no resize that would).
    m_pSheet->SetColumnWidths();
    // Filled for the old height, the sheet may have scrolled to its cursor.
    SSShowCell(m_pSheet, 0, 1, SS_SHOW_TOPLEFT);
    // From the top, the sheet is scrolled again only as far as the active cell needs.
    int col = 0, row = 0;
    if (SSGetActiveCell(m_pSheet, &col, &row) && col > 0 && row > 0)
        SSShowCell(m_pSheet, col, row, SS_SHOW_NEAREST);
}

void CPanelCirc2::EnableNext(bool enable)
{
    if (CDlgWizCircuitFrame* frame = Frame())
        enable ? frame->EnableButtons(WIZ_NEXT) : frame->DisableButtons(WIZ_NEXT);
}

// Makes a circuit of the first panel's kind, copies the contents of previous into it and places it
// directly behind. On success the copy is m_pHM; on failure previous becomes m_pHM again and the
// answer is null.
CDS_HydroMod* CPanelCirc2::AddCopyAfter(CDS_HydroMod* previous)
{
    CPanelCirc1* first = FirstPanel();
    CTable* target = m_pTable;
    m_pHM = nullptr;
    CDS_HydroMod* hm = CreateCircuit(first && first->HasTermUnit());
    m_pTable = target;
    if (!hm) {
        m_pHM = previous;
        return nullptr;
    }
    if (auto* two = dynamic_cast<CDS_Hm2W*>(previous); two && dynamic_cast<CDS_Hm2W*>(hm))
        two->CopyWithShutoffValve(static_cast<CDS_Hm2W*>(hm), false, true, false);
    else if (previous->IsClass(QLatin1String("CDS_Hm3W")) || previous->IsClass(QLatin1String("CDS_Hm2WInj"))
             || previous->IsClass(QLatin1String("CDS_Hm3WInj")) || previous->IsClass(QLatin1String("CDS_HydroMod")))
        previous->CopyTo(hm, false, true, 0, false);
    hm->SetHAvail(0.0, false);
    // MakeAutomaticName below leaves typed names alone, so a name that came with the copy is
    // dropped first; otherwise two circuits could bear it.
    if (!hm->GetHMName().startsWith(u'*'))
        hm->SetHMName(QStringLiteral("*"));
    // If previous is at 2 of three circuits, the copy was made at 4; the circuit at 3 moves to 4
    // and the copy takes 3.
    const int position = previous->GetPos() + 1;
    for (CDS_HydroMod* sibling : Pc2Children(m_pTable))
        if (sibling != hm && sibling->GetPos() >= position)
            sibling->SetPos(sibling->GetPos() + 1);
    hm->SetPos(position);
    MakeAutomaticName(hm);
    hm->OnComponentChanged(eceResize);
    return hm;
}

// Adds circuits and stays on this panel, hence the answer 0. With a count of 2 and circuit A on
// show, B is copied from A and C from B: A and B are now added, and C is the provisional one that
// OnFinish deletes unless it is added in turn.
int CPanelCirc2::OnNext()
{
    CDlgWizCircuitFrame* frame = Frame();
    const int count = frame ? frame->GetCircuitCount() : 1;
    if (!m_pHM || count < 1)
        return 0;
    // What is still being typed into a cell belongs to this circuit (Add by the keyboard leaves
    // the editor open).
    SSSetEditMode(m_pSheet, false);
    // Ending the cell edit can run other handlers, so the circuit is checked again.
    if (!m_pHM)
        return 0;
    CWaitCursor wait;
    m_pHM->SetDescription(m_pDescr->text());
    for (int i = 0; i < count; ++i) {
        if (!AddCopyAfter(m_pHM))
            break;
        ++m_iAdded;
    }
    MarkInPreparation();
    FillPositionCombo(m_pTADS->GetMaxHMPos(m_pTable), m_pHM->GetPos());
    OnPositionChanged();
    FillInsertInCombo();
    HandOver(m_pHM);
    m_pHM->OnComponentChanged(eceResize);
    ComputeNetwork();
    m_pSheet->Init(m_pHM, width(), height(), false);
    if (frame && frame->GetCountSpin())
        frame->GetCountSpin()->setValue(1);
    return 0;
}

int CPanelCirc2::OnBack()
{
    // The first panel reads the frame's module when it is activated, so it must find the present
    // circuit there.
    HandOver(m_pHM);
    return 1;
}

// In edit mode, texts still standing in the fields are stored. Otherwise the provisional circuit
// is deleted and the positions of its siblings are closed up. A circuit that is in no table any
// more leaves only the output hold to release.
int CPanelCirc2::OnFinish()
{
    SSSetEditMode(m_pSheet, false);
    if (!m_pHM || !m_pHM->GetOwnerTable()) {
        m_pOutputHold.reset();
        return 1;
    }
    CWaitCursor wait;
    CTable* parent = m_pHM->GetOwnerTable();
    const CDlgWizCircuitFrame* frame = Frame();
    if (frame && frame->IsEditMode()) {
        OnDescriptionEdited();
        if (!IsFrozen() && m_pName->text() != m_pHM->GetHMName())
            OnNameEdited();
    } else {
        // Sent before the deletion and with the parent's ID; the ID is empty when the parent is
        // not a circuit.
        Notify(dynamic_cast<CDS_HydroMod*>(parent));
        DeleteCircuit(nullptr);
        if (m_pTADS)
            m_pTADS->RenumberHMPos(parent);
    }
    // Added circuits change the network: the output shows its computation. Otherwise it stays
    // as it was before the wizard.
    if (m_iAdded > 0)
        m_pOutputHold.reset();
    // The parent was read before the deletion, so it can still be computed here. For a circuit
    // directly in the network there is no parent module and nothing is computed.
    if (auto* module = dynamic_cast<CDS_HydroMod*>(parent))
        module->ComputeAll(true);
    m_pOutputHold.reset();
    return 1;
}

// The windows get the circuit's ID, not its pointer; a null circuit gives an empty ID. The edit
// mode decides whether they hear of a modified or a created circuit.
void CPanelCirc2::Notify(CDS_HydroMod* circuit)
{
    const CDlgWizCircuitFrame* frame = Frame();
    const quint32 message = frame && frame->IsEditMode() ? kMsgHMModified : kMsgHMCreated;
    auto payload = std::make_shared<QString>(circuit ? circuit->GetIDPtr().ID : QString());
    if (QWidget* top = GetMainFrame()) {
        SendMessageToDescendants(top, message, 0, 0, payload);
        return;
    }
    // Without the main window (a wizard run on its own) every window of the program hears it.
    for (QWidget* top : QApplication::topLevelWidgets())
        SendMessageToDescendants(top, message, 0, 0, payload);
}

void CPanelCirc2::ComputeNetwork()
{
    if (m_pHM)
        m_pHM->ComputeAll(true);
}

bool CPanelCirc2::PrintSheet() { return m_pSheet && m_pSheet->PrintSheet(); }

void CPanelCirc2::Resize(const QRect& client)
{
    if (!m_pLine || !m_pSheet)
        return;
    // Comes first, as it changes the name field's least width, which the layout activated below
    // then uses. The sheet's columns come last, when the sheet has its new width.
    FitNameField();
    auto* controls = static_cast<QGridLayout*>(layout());
    controls->activate();
    const int lineTop = controls->cellRect(0, 0).bottom() + kPc2LineGap;
    m_pLine->setGeometry(client.left(), lineTop, client.width(), 2);
    const int top = m_pLine->geometry().bottom() + 1;
    m_pSheet->setGeometry(client.left(), top, client.width(), std::max(0, height() - top));
    m_pSheet->update();
    m_pSheet->SetColumnWidths();
}

void CPanelCirc2::GetMinMaxInfo(QSize& minimum, QSize&)
{
    CWizardManager* frame = GetWizardManager();
    if (!m_pPosLabel || !frame)
        return;
    if (layout())
        layout()->activate();
    // The frame may not become narrower than the right edge of the position label plus a border,
    // 640 + 1 = 641 for example; the layout is activated first so that this edge is current.
    const int right = m_pPosLabel->mapTo(frame, QPoint(m_pPosLabel->width(), 0)).x();
    minimum.setWidth(right + style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
}
