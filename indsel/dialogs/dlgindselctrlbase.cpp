/*
 * Builds and runs the controls shared by the selection dialogs that pair a valve with an actuator.
 * The valve criteria combos are filled from the product database, and each query reads the choices
 * in the combos at that moment, so they have to be filled from the top level down. The set option,
 * power supply, input signal and fail-safe form a second chain that starts from the valves the
 * criteria admit. A refill of that chain ends with the results cleared and Select disabled, so
 * that no suggestion outlives the choices it was made with. When a search finds nothing suitable,
 * a ladder of steps loosens the request bit by bit.
 */
#include "indsel/dialogs/dlgindselctrlbase.h"

#include "app/selectiontab.h"
#include "core/appservices.h"
#include "core/sortedlist.h"
#include "indsel/dialogs/checkeddpframe.h"
#include "indsel/dialogs/criteriacascade.h"
#include "platform/ui/winmessage.h"
#include "project/sselctrl.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"
#include "ui/imagelist.h"
#include "ui/xgroupbox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <climits>
#include <cstdint>

namespace {

constexpr int kCtrlIdsAllPowerSupplies = 23670;
constexpr int kCtrlIdsAllInputSignals = 23671;
constexpr int kCtrlIdsAllFailSafes = 23672;
// The "all" items of the control-valve criteria, by ECvCriterion.
constexpr int kCtrlIdsAllCriteria[] = {22780, 22781, 21464, 21465, 21466};
// Criteria queries of the control valves: any control-property type.
constexpr int kCtrlAnyCtrlProp = 4;
// The actuator lists of the selection dialogs' context.
constexpr int kCtrlContext = 1;

// The search of alternatives of the kinds with a type criterion: its texts and steps.
constexpr int kCtrlIdsNoValve = 22030;
constexpr int kCtrlIdsSizeMismatch = 23034;
constexpr int kCtrlIdsInvertedSet = 24851;
constexpr int kCtrlTypeLadderSteps = 7;
constexpr int kCtrlTypeLadderStepsModulating = 3;
constexpr int kCtrlOnOff = 1;

// 23710: giving up a set-only valve is to be confirmed.
constexpr int kCtrlIdsGiveUpSet = 23710;
// The part-of-a-set value of valves sold as sets by preference.
constexpr int kCtrlPartOfSetPreferred = 3;

} // namespace

CDlgIndSelCtrlBase::CDlgIndSelCtrlBase(int selectionKind, int dialogId, QWidget* parent)
    : CDlgIndSelBase(selectionKind, dialogId, parent)
{
}

CDlgIndSelCtrlBase::~CDlgIndSelCtrlBase() = default;

// A combo that was not created gives an empty ID instead of a crash, so a caller may ask for any
// criterion.
QString CDlgIndSelCtrlBase::CurrentID(const CExtComboBox* combo)
{
    return combo ? combo->GetCBCurSelIDPtr().ID : QString();
}

// Unlike CurrentID this has no null test: the combo must have been created.
IDPTR CDlgIndSelCtrlBase::ActuatorIDPtr(const CExtComboBox* combo) { return combo->GetCBCurSelIDPtr(); }

// False as long as the box does not exist, so queries made before CreateActuatorCombos run without
// the set restriction.
bool CDlgIndSelCtrlBase::IsSelectAsPackageChecked() { return m_pCheckSet && m_pCheckSet->isChecked(); }

// ---- The controls ---------------------------------------------------------------------------

void CDlgIndSelCtrlBase::CreateActuatorCombos(int checkSetId)
{
    // The table holds the addresses of the member pointers, so the loop below sets the members
    // themselves. The actuator frame becomes the parent of these controls, so CreateCriteriaFrames
    // must have run before.
    const std::pair<CExtComboBox**, int> actuator[] = {{&m_pComboPowerSupply, IDC_COMBOPOWERSUPPLY},
                                                       {&m_pComboInputSignal, IDC_COMBOINPUTSIGNAL},
                                                       {&m_pComboFailSafe, IDC_COMBOFAILSAFE}};
    for (auto [combo, id] : actuator) {
        *combo = new CExtComboBox(m_pGroupActr);
        SetDlgCtrlID(*combo, id);
    }
    auto* set = new QCheckBox(m_pGroupActr);
    SetDlgCtrlID(set, checkSetId);
    m_pCheckSet = set;
}

// The order is fixed: layout and connections use the control pointers that BuildControls sets, and
// OnInitDialog fills controls that are already connected. OnInitDialog is virtual, so when this
// runs inside a constructor, only overrides of the class under construction or its bases are
// reached.
void CDlgIndSelCtrlBase::BuildDialog()
{
    BuildControls();
    LayoutControls();
    ConnectInputBlock();
    ConnectControls();
    OnInitDialog();
}

void CDlgIndSelCtrlBase::AddCriteriaFramesAndButtons(QVBoxLayout* layout)
{
    for (CXGroupBox* group : {m_pGroupCtrl, m_pGroupValve, m_pGroupActr})
        layout->addWidget(group);
    layout->addLayout(LayoutButtonRow());
    // The stretch takes the spare height, so the frames keep together at the top when the dialog
    // grows.
    layout->addStretch(1);
}

// Swaps the base's plain Dp frame for one with a check box; the caller owns the result. Deleting
// the old frame deletes its child widgets too, so pointers to them taken earlier must not be used
// afterwards.
std::unique_ptr<CCheckedDpFrame> CDlgIndSelCtrlBase::ReplaceDpGroup(int groupId, int editId, int unitId, double& value)
{
    delete GetpGroupDp();
    return std::make_unique<CCheckedDpFrame>(this, groupId, editId, unitId, value, m_bRefreshing);
}

void CDlgIndSelCtrlBase::CreateCriteriaFrames()
{
    m_pGroupCtrl = new CXGroupBox(this, IDC_GROUPCTRL);
    m_pGroupValve = new CXGroupBox(this, IDC_GROUPVALVE);
    m_pGroupActr = new CXGroupBox(this, IDC_GROUPACTR);
}

void CDlgIndSelCtrlBase::CreateCatalogueCriteria(bool typeFirst)
{
    CreateCriteriaFrames();
    const std::pair<CExtComboBox**, int> type {&m_pComboType, IDC_COMBOTYPE};
    const std::pair<CExtComboBox**, int> ctrlType {&m_pComboCtrlType, IDC_COMBOCTRLTYPE};
    // The order of this table is the order of creation, which Qt takes as the default tab order.
    // With typeFirst the focus goes from 2-way/3-way to the type and then to the control type,
    // otherwise the last two change places.
    const std::pair<CExtComboBox**, int> ctrl[] = {
        {&m_pCombo2w3w, IDC_COMBO2W3W}, typeFirst ? type : ctrlType, typeFirst ? ctrlType : type};
    // The valve frame's ids, alike in both kinds' dialogs.
    const std::pair<CExtComboBox**, int> valve[] = {
        {&m_pComboFamily, 1185}, {&m_pComboMaterial, 1778}, {&m_pComboConnect, 1045}, {&m_pComboVersion, 1050}, {&m_pComboPN, 1108}};
    // The assignment inside the call stores the new combo in its member and passes it on to get
    // its id.
    for (auto [combo, id] : ctrl)
        SetDlgCtrlID(*combo = new CExtComboBox(m_pGroupCtrl), id);
    for (auto [combo, id] : valve)
        SetDlgCtrlID(*combo = new CExtComboBox(m_pGroupValve), id);
}

void CDlgIndSelCtrlBase::SetFrameIcons(CXGroupBox* dpFrame, int dpIcon)
{
    const CImageList* images = SharedImageList(3);
    const std::pair<CXGroupBox*, int> icons[] = {
        {GetpGroupQ(), 2}, {dpFrame, dpIcon}, {m_pGroupCtrl, 0}, {m_pGroupValve, 0}, {m_pGroupActr, 21}};
    // A kind may have no such frame and pass null for it; the others still get their icons.
    for (auto [box, index] : icons)
        if (box)
            box->SetImageListIcon(images, index, 0);
}

void CDlgIndSelCtrlBase::SetButtonTexts(int setOptionText, int suggestText, int selectText, int cancelText)
{
    SetWndTextById(m_pCheckSet, setOptionText);
    SetButtonRowTexts(suggestText, selectText, cancelText);
}

void CDlgIndSelCtrlBase::ConnectActuatorControls()
{
    ConnectCriteria<CDlgIndSelCtrlBase>(this, {{m_pComboPowerSupply, &CDlgIndSelCtrlBase::OnCbnSelChangePowerSupply},
                                               {m_pComboInputSignal, &CDlgIndSelCtrlBase::OnCbnSelChangeInputSignal},
                                               {m_pComboFailSafe, &CDlgIndSelCtrlBase::OnCbnSelChangeFailSafe}});
    // Connected to clicked, which Qt emits for the user's click but not for setChecked.
    // ShowSetOption and TakeSetOptionClick can therefore set the box from code without entering
    // this handler again.
    connect(m_pCheckSet, &QAbstractButton::clicked, this, [this] { OnBnClickedSetOption(); });
}

// Puts one label and one control in each grid row, counted from 0, and returns the grid so that
// the caller can append rows of its own below.
QGridLayout* CDlgIndSelCtrlBase::AddLabelledRows(CXGroupBox* group, std::initializer_list<SLabelledRow> rows)
{
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 20, 8, 8);
    int r = 0;
    for (const SLabelledRow& row : rows) {
        auto* label = new QLabel(group);
        SetDlgCtrlID(label, row.labelId);
        SetWndTextById(label, row.textId);
        grid->addWidget(label, r, 0);
        grid->addWidget(row.widget, r++, 1);
    }
    return grid;
}

void CDlgIndSelCtrlBase::AddActuatorRows(int powerSupplyText, int inputSignalText, int failSafeText)
{
    QGridLayout* grid = AddLabelledRows(m_pGroupActr, {{1236, powerSupplyText, m_pComboPowerSupply},
                                                       {1237, inputSignalText, m_pComboInputSignal},
                                                       {1240, failSafeText, m_pComboFailSafe}});
    // The three labelled rows take the grid rows 0 to 2, so the box goes into row 3 and spans both
    // columns. Another labelled row would have to move it down.
    grid->addWidget(m_pCheckSet, 3, 0, 1, 2);
}

// ---- The actuator chain ---------------------------------------------------------------------

int CDlgIndSelCtrlBase::GetSelFailSafe() const
{
    // Gives -1 when nothing is selected, when the item data is no number, or when it lies outside
    // 0 to kFailSafeAll. The "all" item counts as a valid choice and returns kFailSafeAll.
    bool ok = false;
    const int v = m_pComboFailSafe->currentData().toInt(&ok);
    return ok && m_pComboFailSafe->currentIndex() >= 0 && v >= 0 && v <= kFailSafeAll ? v : -1;
}

// Like GetSelFailSafe, but without the range check: whatever number the item carries is returned,
// and -1 stands for no selection or no number.
int CDlgIndSelCtrlBase::SelectedFailSafeData() const
{
    bool ok = false;
    const int failSafe = m_pComboFailSafe->currentData().toInt(&ok);
    return ok && m_pComboFailSafe->currentIndex() >= 0 ? failSafe : -1;
}

bool CDlgIndSelCtrlBase::SuggestionInputsRead()
{
    // The order matters: the flow is checked only when the dialog's own tab is current and a
    // result view is linked.
    return IsOwnTabCurrent() && GetLinkedRView() && CheckFlowGiven();
}

// The old results go even when the inputs turn out not to be ready; the return value tells the
// caller whether to go on. In edit mode Select keeps its state.
bool CDlgIndSelCtrlBase::ClearForSuggestion()
{
    ClearResultView();
    if (!m_bEditMode)
        EnableSelectButton(false);
    return m_bInputsReady;
}

void CDlgIndSelCtrlBase::FillCriteriaCombo(CExtComboBox* combo, const CSortedList& list, const QString& ID,
                                           int allTextId)
{
    combo->clear();
    combo->FillInCombo(list, ID, allTextId);
}

void CDlgIndSelCtrlBase::FillCvCriterionCombo(ECvCriterion which, CExtComboBox* combo, const SCvCriteria& a,
                                              const QString& ID)
{
    const SChoiceRequest request{.kind = EProductKind::ControlValve,
                                 .type = a.type,
                                 .family = a.family,
                                 .bodyMaterial = a.material,
                                 .connect = a.connect,
                                 .version = a.version,
                                 .context = kCtrlContext,
                                 .cvKind = a.productKind,
                                 .valveFunction = a.func,
                                 .ctrlPropType = kCtrlAnyCtrlProp,
                                 .ctrlType = a.ctrlType};
    CSortedList list;
    // Choice levels are numbered one above ECvCriterion: criterion 0 asks for level 1 and takes
    // its "all" text from index 0, 22780. A new criterion needs its place in both numberings.
    // Without a database the list stays empty, and the combo is still refilled so that no old
    // items remain.
    if (m_pProductDB)
        m_pProductDB->GetChoiceList(&list, EChoiceLevel(which + 1), request);
    FillCriteriaCombo(combo, list, ID, kCtrlIdsAllCriteria[which]);
}

CDlgIndSelCtrlBase::SCvCriteria CDlgIndSelCtrlBase::Criteria() const
{
    // Takes a snapshot of the combos at the moment of the call, so a level filled afterwards is
    // not in it; that is why each Fill method calls this anew. A kind whose type does not narrow
    // the lists gets an empty type here, even if its type combo has a selection.
    const SCvListKind kind = CvListKind();
    return {kind.productKind, Get2w3w(), kind.typeNarrows ? TypeID() : QString(), FamilyID(), MaterialID(),
            ConnectID(),      VersionID(), GetSelCtrlType()};
}

void CDlgIndSelCtrlBase::FillCombo2w3w(int wanted)
{
    Fill2w3wCombo(QString::fromLatin1(CvListKind().table), wanted);
    UpdateTip(m_pCombo2w3w);
}

void CDlgIndSelCtrlBase::FillComboCtrlType(int wanted)
{
    FillCtrlTypeCombo(CvListKind().productKind, wanted);
    UpdateTip(m_pComboCtrlType);
}

void CDlgIndSelCtrlBase::FillTypeCombo(const QString& typeID)
{
    // Of the user's choices only the 2-way/3-way one enters this query. The types can therefore be
    // listed before the control type is filled, as RestoreCriteria does.
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetCvTypeList(&list, CvListKind().productKind, false, Get2w3w(), kCtrlAnyCtrlProp, -1, kCtrlContext,
                                    0, INT_MAX);
    FillCriteriaCombo(m_pComboType, list, typeID, 0);
    UpdateTip(m_pComboType);
}

void CDlgIndSelCtrlBase::FillFamilyCombo(const QString& ID)
{
    FillCvCriterionCombo(eCvFamily, m_pComboFamily, Criteria(), ID);
}

void CDlgIndSelCtrlBase::FillBodyMaterialCombo(const QString& ID)
{
    FillCvCriterionCombo(eCvMaterial, m_pComboMaterial, Criteria(), ID);
}

void CDlgIndSelCtrlBase::FillConnectCombo(const QString& ID)
{
    FillCvCriterionCombo(eCvConnect, m_pComboConnect, Criteria(), ID);
}

void CDlgIndSelCtrlBase::FillVersionCombo(const QString& ID)
{
    FillCvCriterionCombo(eCvVersion, m_pComboVersion, Criteria(), ID);
}

void CDlgIndSelCtrlBase::FillPNCombo(const QString& ID) { FillCvCriterionCombo(eCvPN, m_pComboPN, Criteria(), ID); }

// Top level first: each list is queried with the choices already restored above it. In another
// order a stored ID would be looked up in a list narrowed by the previous document's choices and
// could be missing there. The actuator combos are not touched; RestoreActuatorChain brings them
// back afterwards.
void CDlgIndSelCtrlBase::RestoreCriteria(int func, const QString& typeID, int ctrlType, const QString& familyID,
                                         const QString& materialID, const QString& connectID,
                                         const QString& versionID, const QString& PNID)
{
    FillCombo2w3w(func);
    FillTypeCombo(typeID);
    FillComboCtrlType(ctrlType);
    FillFamilyCombo(familyID);
    FillBodyMaterialCombo(materialID);
    FillConnectCombo(connectID);
    FillVersionCombo(versionID);
    FillPNCombo(PNID);
}
void CDlgIndSelCtrlBase::FillActuatorCombo(CExtComboBox* combo, const CSortedList& list, const QString& ID,
                                           int allTextId)
{
    FillCriteriaCombo(combo, list, ID, allTextId);
}

void CDlgIndSelCtrlBase::FillPowerSupplyCombo(const QString& ID)
{
    // The power supplies offered are those for the valves that ActuatorValves collects, under the
    // current set option. Both must be settled before this runs.
    CSortedList valves, list;
    ActuatorValves(valves);
    if (m_pProductDB)
        m_pProductDB->GetCvActPowerSupplyList(&list, &valves, IsSelectAsPackageChecked(), kCtrlContext);
    FillActuatorCombo(m_pComboPowerSupply, list, ID, kCtrlIdsAllPowerSupplies);
}

void CDlgIndSelCtrlBase::FillInputSignalCombo(const QString& ID)
{
    // Without a power supply there is nothing to combine a signal with. The combo is left empty,
    // and its count of 0 makes FillFailSafeCombo close the last level in the same way.
    if (m_pComboPowerSupply->count() == 0) {
        m_pComboInputSignal->clear();
        m_pComboInputSignal->setEnabled(false);
        return;
    }
    CSortedList valves, list;
    ActuatorValves(valves);
    // Narrower than the power supply query: the control type and the power supply just chosen
    // count as well, so this list must be refilled whenever either of them changes.
    if (m_pProductDB)
        m_pProductDB->GetCvActInputSignalList(&list, &valves, GetSelCtrlType(), IsSelectAsPackageChecked(),
                                              CurrentID(m_pComboPowerSupply), kCtrlContext);
    FillActuatorCombo(m_pComboInputSignal, list, ID, kCtrlIdsAllInputSignals);
}

void CDlgIndSelCtrlBase::FillFailSafeCombo(int wanted)
{
    // Cleared before the test, so an early return leaves no items of the previous input signal
    // behind.
    m_pComboFailSafe->clear();
    if (m_pComboInputSignal->count() == 0) {
        m_pComboFailSafe->setEnabled(false);
        return;
    }
    CSortedList valves, list;
    ActuatorValves(valves);
    if (m_pProductDB)
        m_pProductDB->GetCvActFailSafeList(&list, &valves, IsSelectAsPackageChecked(), CurrentID(m_pComboPowerSupply),
                                           CurrentID(m_pComboInputSignal), kCtrlContext);
    QString text;
    void* data = nullptr;
    // The list's data pointer carries the fail-safe number itself and not an address, hence the
    // cast through an integer; it must not be dereferenced.
    for (bool more = list.GetFirst(text, data); more; more = list.GetNext(text, data))
        m_pComboFailSafe->addItem(text, int(reinterpret_cast<std::intptr_t>(data)));
    // With two fail-safes of data 1 and 2, the "all" item goes in front and a wanted 2 selects
    // index 2, while a wanted -1 or a value not listed leaves index 0, the "all" item. A single
    // fail-safe gets no "all" item and is selected itself.
    int at = 0;
    if (m_pComboFailSafe->count() > 1) {
        m_pComboFailSafe->insertItem(0, AppServices().LoadLocalizedString(kCtrlIdsAllFailSafes), kFailSafeAll);
        if (wanted >= 0 && wanted <= kFailSafeAll) {
            // From the second item on: the all item is the fallback.
            for (int i = 1; i < m_pComboFailSafe->count(); ++i)
                if (m_pComboFailSafe->itemData(i).toInt() == wanted) {
                    at = i;
                    break;
                }
        }
    }
    // Needed after the insertion too: Qt made the first added item current, and putting the "all"
    // item before it moved the selection to index 1. An empty combo gets -1.
    m_pComboFailSafe->setCurrentIndex(m_pComboFailSafe->count() > 0 ? at : -1);
    // With one item there is nothing to choose, so the combo only displays it.
    m_pComboFailSafe->setEnabled(m_pComboFailSafe->count() > 1);
}

// Each handler refills the next level and then calls that level's handler, so a change anywhere in
// the chain runs down to OnCbnSelChangeFailSafe, where the results are cleared once.
void CDlgIndSelCtrlBase::OnCbnSelChangePowerSupply()
{
    FillInputSignalCombo(QString());
    OnCbnSelChangeInputSignal();
}

void CDlgIndSelCtrlBase::OnCbnSelChangeInputSignal()
{
    FillFailSafeCombo(-1);
    OnCbnSelChangeFailSafe();
}

void CDlgIndSelCtrlBase::OnCbnSelChangeFailSafe()
{
    // Select is disabled in edit mode too, unlike in ClearForSuggestion: the shown valve no longer
    // matches the chosen actuator until a new Suggest.
    ClearResults();
    EnableSelectButton(false);
}

void CDlgIndSelCtrlBase::QueryCascadeStep(CSortedList& out, int productKind, const CCriteriaCascade& cascade,
                                          const STypeLadderStep& step) const
{
    if (!m_pProductDB)
        return;
    using Level = CDlgSelComboHelperBase;
    const QString none;
    // This flag covers family, body material, connection, version and PN together. The type is
    // dropped separately by anyType, so a step can give up the five criteria and still hold on to
    // the type. A dropped criterion is passed as an empty ID.
    const bool c = step.withCriteria;
    // These kinds have no 2-way/3-way choice: Get2w3w gives any function.
    m_pProductDB->GetCvList(&out, productKind, step.acceptCompatible, false, Get2w3w(),
                            step.anyType ? none : cascade.ID(Level::eType), c ? cascade.ID(Level::eFamily) : none,
                            c ? cascade.ID(Level::eBodyMaterial) : none, c ? cascade.ID(Level::eConnect) : none,
                            c ? cascade.ID(Level::eVersion) : none, c ? cascade.ID(Level::ePN) : none,
                            kCtrlAnyCtrlProp, step.ctrlType, kCtrlContext, 0, INT_MAX, 0, 0, step.setOnly);
}

bool CDlgIndSelCtrlBase::SearchTypeLadder(
    int productKind, bool sizeMismatch, const QString (&texts)[7],
    const std::function<int(const STypeLadderStep&, CSortedList&, bool&)>& queryAndRun,
    const std::function<void(const QString (&texts)[7], bool setOption)>& apply)
{
    // The user's choices are read once, before the first step, so all steps loosen the same
    // request even if the search changes the controls.
    const bool setOption = IsSelectAsPackageChecked();
    const int ctrlType = GetSelCtrlType();
    const bool flag = m_bAcceptCompatibleCtrlTypes;
    // From the closest alternative to the loosest: first the criteria stay and only the set option
    // is reversed, then the criteria go, first with the set option as chosen and then reversed.
    // The next pair accepts compatible control types, the last pair any valve type as well. With
    // the set option checked, setOnly thus runs false, true, false, true, false, true, false.
    const STypeLadderStep steps[kCtrlTypeLadderSteps] = {{flag, false, true, ctrlType, !setOption},
                                                         {flag, false, false, ctrlType, setOption},
                                                         {flag, false, false, ctrlType, !setOption},
                                                         {true, false, false, kCtrlOnOff, setOption},
                                                         {true, false, false, kCtrlOnOff, !setOption},
                                                         {true, true, false, kCtrlOnOff, setOption},
                                                         {true, true, false, kCtrlOnOff, !setOption}};
    // The steps from the fourth on ask for on-off control, so they suit only an on-off request:
    // control type 1 runs all seven, 0 or 2 stops after three.
    const int stepCount = ctrlType == kCtrlOnOff ? kCtrlTypeLadderSteps : kCtrlTypeLadderStepsModulating;
    // The step number indexes the table above, so it counts from 0 and stays below stepCount. The
    // table and both callbacks are captured by reference, so the search has to be finished when
    // this method returns.
    return SearchAlternativeSteps(
        productKind, stepCount, {kCtrlIdsSizeMismatch, kCtrlIdsInvertedSet, kCtrlIdsNoValve}, sizeMismatch, texts,
        setOption,
        [&](int step, CSortedList& valves, bool& mismatch) { return queryAndRun(steps[step], valves, mismatch); },
        apply);
}

void CDlgIndSelCtrlBase::ShowSetOption()
{
    m_pCheckSet->setChecked(m_iPackageCheck != 0);
    m_pCheckSet->setEnabled(m_bPackageCheckEnabled != 0);
}

void CDlgIndSelCtrlBase::ApplySetOption(const CSortedList& valves)
{
    // The valves are evaluated first, because ShowSetOption merely copies the two package fields
    // into the box.
    UpdatePackageCheck(valves);
    ShowSetOption();
}

// Returns true when the click stands and the caller should refill what depends on the set option,
// false when the user took it back and nothing may be refilled.
bool CDlgIndSelCtrlBase::TakeSetOptionClick()
{
    // Qt has already toggled the box when clicked arrives, so unchecked means the user has just
    // cleared it. The question appears only when m_abPartOfSet marks valves preferably sold as
    // sets, and any answer but Yes keeps the set.
    if (!m_pCheckSet->isChecked() && m_abPartOfSet[kCtrlPartOfSetPreferred]
        && AppServices().MessageBoxById(kCtrlIdsGiveUpSet, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        // The set stays, and so do the criteria and the suggestions made with it: refilling
        // them would clear what the user just chose to keep.
        m_pCheckSet->setChecked(true);
        // Kept equal to the box, since the next ShowSetOption would otherwise uncheck it again.
        // m_bPackageWanted needs no change, as the user's wish is the same as before.
        m_iPackageCheck = 1;
        return false;
    }
    // The user's wish outlasts refills that admit other valves (UpdatePackageCheck).
    m_bPackageWanted = m_pCheckSet->isChecked();
    m_iPackageCheck = m_bPackageWanted ? 1 : 0;
    ClearResults();
    return true;
}

void CDlgIndSelCtrlBase::RestoreActuatorChain(const QString& powerSupply, const QString& inputSignal, int failSafe)
{
    // The set option comes first because all three lists below are queried with it. Then each
    // combo needs the one before it: the signal list uses the chosen power supply, and the
    // fail-safe list uses both.
    UpdateSetOption();
    FillPowerSupplyCombo(powerSupply);
    FillInputSignalCombo(inputSignal);
    FillFailSafeCombo(failSafe);
    ClearResults();
    EnableSelectButton(false);
}

// The target is const, but its members are references, so the assignments land in the stored
// parameters. IDs are cut to idLength characters, shorter ones stay whole. With no fail-safe
// selected -1 is stored.
void CDlgIndSelCtrlBase::StoreActuatorChoice(const SStoredActuator& to, int idLength) const
{
    to.powerSupply = CurrentID(m_pComboPowerSupply).left(idLength);
    to.inputSignal = CurrentID(m_pComboInputSignal).left(idLength);
    to.failSafe = GetSelFailSafe();
    to.packageChecked = m_pCheckSet && m_pCheckSet->isChecked() ? 1 : 0;
}

// True only for typing: refreshes from code are excluded by m_bRefreshing, and the edit must have
// the focus. Once m_bFlowChanged is set, further keystrokes give false, so only the first one
// counts until the flag is reset.
bool CDlgIndSelCtrlBase::IsUserFlowEdit() const
{
    if (m_bRefreshing)
        return false;
    const CExtEdit* flow = GetpEditFlow();
    return flow && flow->hasFocus() && !m_bFlowChanged;
}

// The counterpart of RestoreActuatorChain after a criteria change, in the same order but with
// nothing to find again: the empty IDs and -1 drop the earlier actuator choices.
void CDlgIndSelCtrlBase::RefillActuatorChain()
{
    UpdateSetOption();
    FillPowerSupplyCombo(QString());
    FillInputSignalCombo(QString());
    FillFailSafeCombo(-1);
    ClearResults();
    EnableSelectButton(false);
}

// ---- The record -----------------------------------------------------------------------------

void CDlgIndSelCtrlBase::WriteDesignFlow(CDS_SSel* record)
{
    // Power and temperature difference count only when the user works from power; with a given
    // flow both go on as 0. A failed read is also set to 0, whatever it left in the variable.
    double P = 0, DT = 0;
    const bool fromPower = m_iFlowOrPower != 0;
    if (fromPower) {
        if (!ReadPower(P))
            P = 0;
        if (!ReadDT(DT))
            DT = 0;
    }
    StoreFlowOrPower(record, fromPower, P, DT);
}

void CDlgIndSelCtrlBase::WriteRecordPipes(CDS_SSel* record)
{
    // Series and size are compared by ID and written only when they differ, so an unchanged pipe
    // leaves the record as it is.
    if (const IDPTR series = GetPipeSeriesIDPtr(); series.ID != record->GetPipeSeriesIDPtr().ID)
        record->SetPipeSeriesIDPtr(series);
    if (const IDPTR size = GetPipeSizeIDPtr(); size.ID != record->GetPipeSizeIDPtr().ID)
        record->SetPipeSizeIDPtr(size);
}

// Writes the power supply and the input signal only; a caller that needs the fail-safe or the set
// option in the record must store them itself.
void CDlgIndSelCtrlBase::WriteActuatorChoice(CDS_SSelCtrl* record) const
{
    record->SetActrPowerSupplyIDPtr(m_pComboPowerSupply->GetCBCurSelIDPtr());
    record->SetActrInputSignalIDPtr(m_pComboInputSignal->GetCBCurSelIDPtr());
}

// ---- Changes that make the result view stale ------------------------------------------------

qint64 CDlgIndSelCtrlBase::OnPipeChange(quintptr wParam, qintptr lParam)
{
    // The fixed true means own pipes only: a change with wParam other than 0 concerns another
    // selection and leaves the results alone.
    return PipeChangeClearsView(wParam, lParam, true);
}

qint64 CDlgIndSelCtrlBase::OnTechParamChange(quintptr wParam, qintptr lParam)
{
    return TechParamChangeClearsView(wParam, lParam);
}

qint64 CDlgIndSelCtrlBase::OnUnitChange(quintptr wParam, qintptr lParam)
{
    // The base handles the change first, then the inputs are rewritten in the new units and the
    // outdated results go. There is no filter on wParam here as there is for pipes, so every unit
    // change empties the view.
    CDlgIndSelBase::OnUnitChange(wParam, lParam);
    ShowValuesInNewUnits();
    ClearResultView();
    return 0;
}

qint64 CDlgIndSelCtrlBase::OnWaterChange(quintptr wParam, qintptr lParam)
{
    return WaterChangeClearsView(wParam, lParam);
}
