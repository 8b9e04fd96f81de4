/*
 * Drives a chain of paired find and replace lists over circuits collected from the tree, then
 * walks the matching ones through a modal replacement window. A change of selection or scope
 * rebuilds m_mapModules and refills the chain from the top; each refill ends in UpdateStart, which
 * settles the ticks and the Start button. Apply narrows the map to the matches, copies them with
 * their IDs into m_vecWalk and runs the window, whose messages come back through event() and move
 * m_iCurrent along. On closing, the recorded IDs point the tree at the new modules before the
 * lists are rebuilt.
 */
#include "searchreplace/dlgsrpagecircuit.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/controlprops.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "network/components/cv.h"
#include "network/module/hydromod.h"
#include "platform/ui/winmessage.h"
#include "searchreplace/dlgsearchreplace.h"
#include "searchreplace/srcircuitcodes.h"
#include "searchreplace/dlgsrcircuits.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QHBoxLayout>

#include <climits>
#include <set>

using namespace srcircuit;

namespace {

// The circuit type of a module: 3 without a control valve in the module or its scheme.
int CircuitTypeOf(const CDS_HydroMod& hm, const CDB_CircuitScheme& s)
{
    // The || binds tighter than the conditional, so either missing valve gives 3 and the scheme's
    // category is asked only when both are there.
    return !hm.HasCv() || CvType(s) == 0 ? 3 : CategCircuitType(s);
}

// What the page's properties take when unticked, in the window's order.
// The frame over the three scope choices; the pipe page has a text of its own.
constexpr int kIdsFindWhere = 23561;

// Indexed by Prop. Apply also uses these for a ticked property whose replace list is empty. For
// the last three properties the value lies outside what their lists hold, e.g. 2 for the work
// property, whose entries are 0 and 1.
constexpr int kUntickedValue[CDlgSRPageCircuit::ePropCount] = {3, 3, 2, 3, 4};

// The control valve with a product, or null.
const CDS_HydroMod::CCv* ProductCv(const CDS_HydroMod& hm) { return hm.HasCv(true) ? hm.GetpCV() : nullptr; }

// Chooses between two texts in ValueText. Without a unit database the answer is false, the same as
// for unit index 0.
bool UnitIsCv()
{
    const CUnitDatabase* units = GetUnitDB();
    return units && units->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
}

} // namespace

// The lists start disabled and stay so until FillList finds more than one entry to choose from.
// BuildControls comes last because it places and connects the widgets created here.
CDlgSRPageCircuit::CDlgSRPageCircuit(QWidget* parent)
    : CDlgCtrlPropPage(kTemplate, parent), m_pGroup(new QGroupBox(this)), m_pChkModules(new QCheckBox(m_pGroup)),
      m_pChkCircuits(new QCheckBox(m_pGroup)), m_pChkLocked(new QCheckBox(m_pGroup))
{
    SetTitle(SRText(23539));
    SetHeading(SRText(23539));
    for (int p = 0; p < ePropCount; ++p) {
        m_pChk[p] = new QCheckBox(this);
        for (int side : {eFind, eReplace}) {
            m_pCombo[p][side] = new CExtComboBox(this);
            m_pCombo[p][side]->setEnabled(false);
        }
    }
    BuildControls();
}

CDlgSRPageCircuit::~CDlgSRPageCircuit() = default;

void CDlgSRPageCircuit::BuildControls()
{
    static const int kChkIds[ePropCount] = {IDC_CHK_BALTYPE, IDC_CHK_CIRCUITTYPE, IDC_CHK_WORKFORCV, IDC_CHK_CTRLTYPE,
                                           IDC_CHK_CVTYPE};
    // Rows follow Prop and columns follow Side, since both are used as indexes. The control IDs
    // themselves run in another order, so they cannot be computed from the property number.
    static const int kComboIds[ePropCount][2] = {{IDC_FIND_BALTYPE, IDC_REPL_BALTYPE},
                                                 {IDC_FIND_CIRCUITTYPE, IDC_REPL_CIRCUITTYPE},
                                                 {IDC_FIND_WORKFORCV, IDC_REPL_WORKFORCV},
                                                 {IDC_FIND_CTRLTYPE, IDC_REPL_CTRLTYPE},
                                                 {IDC_FIND_CVTYPE, IDC_REPL_CVTYPE}};
    static const int kChkTexts[ePropCount] = {23540, 23544, 23541, 23542, 23543};
    SetDlgCtrlID(m_pGroup, IDC_GROUP);
    SetDlgCtrlID(m_pChkModules, IDC_MODULES);
    SetDlgCtrlID(m_pChkCircuits, IDC_CIRCUITS);
    SetDlgCtrlID(m_pChkLocked, IDC_LOCKED);
    m_pGroup->setTitle(SRText(kIdsFindWhere));
    m_pChkModules->setText(SRText(23557));
    m_pChkCircuits->setText(SRText(23558));
    m_pChkLocked->setText(SRText(23559));
    // Side by side: the page has little height for the five properties below.
    auto* group = new QHBoxLayout(m_pGroup);
    group->addWidget(m_pChkModules);
    group->addWidget(m_pChkCircuits);
    group->addWidget(m_pChkLocked);
    group->addStretch(1);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_pGroup, 0, 0, 1, 3);
    for (int p = 0; p < ePropCount; ++p) {
        SetDlgCtrlID(m_pChk[p], kChkIds[p]);
        m_pChk[p]->setText(SRText(kChkTexts[p]));
        // Each property takes two grid rows: the box in row 1 + 2p, its lists in row 2 + 2p. The
        // last one (p = 4) uses rows 9 and 10, which leaves row 11 for the stretch.
        grid->addWidget(m_pChk[p], 1 + 2 * p, 0, 1, 3);
        grid->setVerticalSpacing(4);
        grid->addWidget(m_pCombo[p][eFind], 2 + 2 * p, 0);
        grid->addWidget(new QLabel(QStringLiteral("\u2192"), this), 2 + 2 * p, 1);
        grid->addWidget(m_pCombo[p][eReplace], 2 + 2 * p, 2);
        for (int side : {eFind, eReplace}) {
            SetDlgCtrlID(m_pCombo[p][side], kComboIds[p][side]);
            // A choice refills the lists after it on the same side.
            connect(m_pCombo[p][side], qOverload<int>(&QComboBox::activated), this, [this, p, side] {
                // The last property has no list after it, so only the Start state needs
                // refreshing. activated fires on a user's choice and not on setCurrentIndex, so
                // refilling a list does not come back here.
                if (p + 1 < ePropCount)
                    FillFrom(p + 1, side);
                else
                    UpdateStart();
            });
        }
        // clicked, unlike toggled, is not emitted by setChecked. UpdatePropertyStates relies on
        // this when it changes ticks from code, and fills or clears the lists itself.
        connect(m_pChk[p], &QCheckBox::clicked, this, [this, p] { OnPropertyClicked(p); });
    }
    grid->setRowStretch(1 + 2 * ePropCount, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    // Unticking one of the two scope boxes disables the other while it is still ticked, so at
    // least one of them stays on. The locked box is independent of both.
    connect(m_pChkModules, &QCheckBox::clicked, this, [this] {
        m_pChkCircuits->setEnabled(m_pChkModules->isChecked());
        OnSelChange();
    });
    connect(m_pChkCircuits, &QCheckBox::clicked, this, [this] {
        m_pChkModules->setEnabled(m_pChkCircuits->isChecked());
        OnSelChange();
    });
    connect(m_pChkLocked, &QCheckBox::clicked, this, [this] { OnSelChange(); });
}

void CDlgSRPageCircuit::SetTree(CHMTreeListCtrl* tree) { m_pTree = tree; }

// Puts the scope and the two fixed properties back to ticked. setChecked emits no clicked, so the
// lists are filled once, by the OnSelChange at the end, and not once per box.
void CDlgSRPageCircuit::Init(bool)
{
    m_mapModules.clear();
    if (g_pDlgSearchReplace)
        g_pDlgSearchReplace->EnableStart(false);
    for (QCheckBox* box : {m_pChkModules, m_pChkCircuits, m_pChkLocked, m_pChk[ePropBalType], m_pChk[ePropCircuitType]})
        box->setChecked(true);
    m_pChkModules->setEnabled(true);
    m_pChkCircuits->setEnabled(true);
    // The balancing type and the circuit type always take part.
    m_pChk[ePropBalType]->setEnabled(false);
    m_pChk[ePropCircuitType]->setEnabled(false);
    OnSelChange();
}

// Receives the messages of the tree selection and of the replacement window. Messages not named
// here, like ordinary Qt events, go on to the base page.
bool CDlgSRPageCircuit::event(QEvent* e)
{
    const CWindowMessage* m = AsWindowMessage(e);
    if (!m)
        return CDlgCtrlPropPage::event(e);
    switch (m->Message()) {
    case WM_USER_SRSELCHANGE:
        OnSelChange();
        return true;
    case WM_USER_SRFINDNEXT:
        OnFindNext();
        return true;
    case WM_USER_SRREPLACE:
        // WParam is the index of the replacement record. The flag decides whether the next circuit
        // handed over is applied without waiting for the user.
        OnReplace(m->WParam(), false);
        return true;
    case WM_USER_SRREPLACEALL:
        OnReplace(m->WParam(), true);
        return true;
    case WM_USER_SRCLOSED:
        OnReplaceClosed();
        return true;
    default:
        return CDlgCtrlPropPage::event(e);
    }
}

// Collects the modules afresh under the present scope boxes. The map holds plain pointers, so this
// must run again after replacements, as OnReplaceClosed does.
void CDlgSRPageCircuit::OnSelChange()
{
    m_mapModules.clear();
    if (g_pDlgSearchReplace) {
        int count = 0;
        g_pDlgSearchReplace->CollectCheckedModules(m_mapModules, count, m_pChkLocked->isChecked() ? 0 : 0x7FF,
                                                   m_pChkModules->isChecked(), m_pChkCircuits->isChecked());
    }
    // The balancing type heads the chain and is kept ticked, so this one call refills all taking
    // lists on both sides.
    OnPropertyClicked(ePropBalType);
}

// Handles a tick set or removed by the user, and is also called from code to refill from a
// property downwards. The find side is filled before the replace side, and each fill ends in
// UpdateStart.
void CDlgSRPageCircuit::OnPropertyClicked(int prop)
{
    if (!m_pChk[prop]->isChecked()) {
        for (int side : {eFind, eReplace}) {
            m_pCombo[prop][side]->clear();
            m_pCombo[prop][side]->setEnabled(false);
        }
        UpdateStart();
        return;
    }
    FillFrom(prop, eFind);
    FillFrom(prop, eReplace);
}

void CDlgSRPageCircuit::FillFrom(int prop, int side)
{
    // Runs strictly downwards, because a list is filled from the choices already made above it. An
    // entry picked by default in one list thus shapes the next.
    for (int p = prop; p < ePropCount; ++p)
        FillList(p, side);
    UpdateStart();
}

// Refills one list and selects its first entry; an earlier choice is not kept. For an unticked
// property the list is only disabled here, and its entries are cleared where the tick is removed.
void CDlgSRPageCircuit::FillList(int prop, int side)
{
    CExtComboBox* combo = m_pCombo[prop][side];
    if (!m_pChk[prop]->isChecked()) {
        combo->setEnabled(false);
        return;
    }
    // clear, addItem and setCurrentIndex change the current index; the blocker keeps the combo's
    // signals for those passing states from going out.
    const QSignalBlocker block(combo);
    combo->clear();
    // A distribution circuit has no valve to describe; a valve given by its Kvs no valve type.
    const bool valveProp = prop >= ePropWorkForCv;
    // Depends on the order of Prop: everything from ePropWorkForCv on describes a valve. With 3
    // chosen as circuit type on this side, those lists stay empty and Selected gives -1 for them.
    const bool noValve = valveProp && Selected(ePropCircuitType, side) == 3;
    // Looks at the same side only, so the valve type can be empty under "find" and filled under
    // "replace".
    const bool kvsOnly = prop == ePropCvType && m_pChk[ePropWorkForCv]->isChecked() && Selected(ePropWorkForCv, side) == 0;
    if (!noValve && !kvsOnly) {
        if (side == eFind)
            FillFindList(prop);
        else
            FillReplaceList(prop);
    }
    // The first entry becomes the default, so the order in which the fill methods add values
    // matters.
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    // A single entry leaves nothing to choose, so the list is shown disabled. Selected still reads
    // it, since it does not look at the enabled state.
    combo->setEnabled(combo->count() > 1);
}

// Turns a stored value into its list text. In most cases the last text is a catch-all for values
// not tested by name, so a new value needs a branch of its own.
QString CDlgSRPageCircuit::ValueText(int prop, int value) const
{
    switch (prop) {
    case ePropBalType:
        return SRText(value == 1 ? 22401 : value == 0 ? 23565 : 22402);
    case ePropCircuitType:
        return value == 3 ? SRText(23545) : CDB_ControlProperties::GetCvFuncStr(value);
    case ePropWorkForCv:
        // The text for 0 follows the default unit of the valve coefficient, while the stored value
        // stays 0 in either case.
        return value == 1 ? SRText(22395) : SRText(UnitIsCv() ? 22562 : 22394);
    case ePropCtrlType:
        return SRText(value == 1 ? 22396 : 22397);
    default:
        // A list shows the text as it is, so the doubled ampersand of the table becomes one.
        return SRText(value == 1 ? 22405 : value == 2 ? 22406 : 22407).replace(QStringLiteral("&&"), QStringLiteral("&"));
    }
}

// Gathers the distinct values found in the modules into a set, then adds them in a fixed order.
// Modules without a circuit scheme contribute nothing.
void CDlgSRPageCircuit::FillFindList(int prop)
{
    std::set<int> present;
    for (const auto& [key, hm] : m_mapModules) {
        const CDB_CircuitScheme* s = hm ? hm->GetCircuitScheme() : nullptr;
        if (!s)
            continue;
        if (prop == ePropBalType) {
            present.insert(BalType(*s));
            continue;
        }
        if (prop == ePropCircuitType) {
            present.insert(CircuitTypeOf(*hm, *s));
            continue;
        }
        const CDS_HydroMod::CCv* cv = ProductCv(*hm);
        // Passing prop as the filling limit tests only the properties before it. For the control
        // type (index 3) these are 0, 1 and 2, so the old choice in the list being refilled cannot
        // narrow it.
        if (!cv || !Matches(hm, prop))
            continue;
        if (prop == ePropWorkForCv)
            present.insert(cv->IsKelCv() ? 1 : 0);
        else if (prop == ePropCtrlType)
            present.insert(cv->GetCtrlType() == 1 ? 1 : 0);
        else if (CvType(*s) >= 1 && CvType(*s) <= 3)
            present.insert(CvType(*s));
    }
    // The display order, which also sets the default. If circuit types 0 and 3 are present, the
    // list reads 3, 0 and FillList selects 3.
    static const std::vector<int> kOrder[ePropCount] = {{1, 0, 2}, {3, 0, 1}, {0, 1}, {1, 0}, {1, 2, 3}};
    for (int value : kOrder[prop])
        if (present.count(value))
            m_pCombo[prop][eFind]->addItem(ValueText(prop, value), value);
}

// Tells whether the catalogue lists at least one valve for the given function, control type and
// valve type. Only the count matters; the list is dropped on return. Without a catalogue database
// the answer is false, so choices that depend on it are not offered.
bool CDlgSRPageCircuit::CatalogueHasCv(int valveFunction, int ctrlType, int cvType) const
{
    const CKelDatabase* db = GetpKELDB();
    if (!db)
        return false;
    CSortedList valves;
    return db->GetCvList(&valves, 1, false, true, valveFunction, {}, {}, {}, {}, {}, {}, cvType, ctrlType, 0, 0,
                         INT_MAX, 3, 0, false) > 0;
}

// Adds what can be put in place, asking the catalogue where a choice needs a product. Unlike the
// find side, it does not look at the collected modules.
void CDlgSRPageCircuit::FillReplaceList(int prop)
{
    CExtComboBox* combo = m_pCombo[prop][eReplace];
    const auto add = [&](int value) { combo->addItem(ValueText(prop, value), value); };
    // The later lists' present choices, or any when they do not take part.
    const int ctrlType = m_pChk[ePropCtrlType]->isChecked() && Selected(ePropCtrlType, eReplace) >= 0
                             ? Selected(ePropCtrlType, eReplace)
                             : -1;
    // While the chain is filled from the top, the lists further down still hold their former
    // entries, so the circuit type is judged by the choices made before the refill. 4 stands for
    // any valve type here, as -1 does for the control type.
    const int cvType = m_pChk[ePropCvType]->isChecked() && Selected(ePropCvType, eReplace) >= 0
                           ? Selected(ePropCvType, eReplace)
                           : 4;
    switch (prop) {
    case ePropBalType: {
        // 1 is offered without condition, 2 only if the catalogue lists a matching product. 0 can
        // be found in a circuit but is not offered as a replacement.
        add(1);
        const CKelDatabase* db = GetpKELDB();
        CSortedList dpcs;
        if (db && db->GetDpCList(&dpcs, 2, {}, {}, {}, {}, {}, {}, 0, 0, INT_MAX, 0) > 0)
            add(2);
        break;
    }
    case ePropCircuitType:
        add(3);
        // The catalogue limits the circuit types only when the work property is ticked and set to
        // 1. On a first fill that list is empty, Selected gives -1, and both 0 and 1 are added.
        if (m_pChk[ePropWorkForCv]->isChecked() && Selected(ePropWorkForCv, eReplace) == 1) {
            if (CatalogueHasCv(0, ctrlType, cvType))
                add(0);
            if (CatalogueHasCv(1, ctrlType, cvType))
                add(1);
        } else {
            add(0);
            add(1);
        }
        break;
    case ePropWorkForCv:
        add(0);
        add(1);
        break;
    case ePropCtrlType:
        // Asks with 4, any valve type, instead of the chosen one: the valve type comes later in
        // the chain and is refilled to suit the control type.
        if (CatalogueHasCv(3, 1, 4))
            add(1);
        if (CatalogueHasCv(3, 0, 4))
            add(0);
        break;
    default:
        for (int type : {1, 2, 3})
            if (CatalogueHasCv(3, ctrlType, type))
                add(type);
        break;
    }
}

// Returns the item data, not the row. 0 is a real value in several lists, so callers must test for
// a negative result and not for zero.
int CDlgSRPageCircuit::Selected(int prop, int side) const
{
    const CExtComboBox* combo = m_pCombo[prop][side];
    return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
}

// Tests one module against the find side. filling is -1 for the full test used by CountMatches and
// Apply, or the index of the list being filled. A null module or one without a scheme does not
// match.
bool CDlgSRPageCircuit::Matches(const CDS_HydroMod* hm, int filling) const
{
    const CDB_CircuitScheme* s = hm ? hm->GetCircuitScheme() : nullptr;
    if (!s)
        return false;
    // A check applies when its property takes part and, while a list is filled, comes before it.
    const auto applies = [&](int prop) { return m_pChk[prop]->isChecked() && (filling < 0 || prop < filling); };
    // The three valve checks below are skipped when this is null, so a circuit without a product
    // valve is not turned away by them.
    const CDS_HydroMod::CCv* cv = ProductCv(*hm);
    // An empty valve-type list gives -1, which is raised to 0 and so compares equal to a scheme
    // that has no valve type.
    if (applies(ePropCvType) && cv && cv->IsKelCv() && CvType(*s) != std::max(0, Selected(ePropCvType, eFind)))
        return false;
    if (applies(ePropCtrlType) && cv && cv->GetCtrlType() != Selected(ePropCtrlType, eFind))
        return false;
    if (applies(ePropWorkForCv) && cv && (cv->IsKelCv() ? 1 : 0) != Selected(ePropWorkForCv, eFind))
        return false;
    if (applies(ePropCircuitType)) {
        const int wanted = Selected(ePropCircuitType, eFind);
        // A scheme with valve type 0 fits only the wanted value 3: with 0 wanted it is turned
        // away, with 3 wanted it goes on to the balancing check.
        if (CvType(*s) == 0 ? wanted != 3 : hm->HasCv() && CategCircuitType(*s) != wanted)
            return false;
    }
    return !applies(ePropBalType) || BalType(*s) == Selected(ePropBalType, eFind);
}

// Sets which valve properties can be ticked from the circuit types chosen on both sides (f to
// find, r to replace). Called through UpdateStart, whose flag stops the refill below from calling
// it again.
void CDlgSRPageCircuit::UpdatePropertyStates()
{
    const int f = Selected(ePropCircuitType, eFind), r = Selected(ePropCircuitType, eReplace);
    QCheckBox* work = m_pChk[ePropWorkForCv];
    QCheckBox* ctrl = m_pChk[ePropCtrlType];
    QCheckBox* cvType = m_pChk[ePropCvType];
    if ((r == 0 || r == 1) && f == 3) {
        // A valve comes where there was none: how it works must be said.
        if (!work->isChecked()) {
            // Both ticks are set before the call, because the refill runs down the chain and would
            // leave the control-type lists disabled if that box were still unticked.
            work->setChecked(true);
            ctrl->setChecked(true);
            OnPropertyClicked(ePropWorkForCv);
        }
        work->setEnabled(false);
        ctrl->setEnabled(false);
    } else if (r == 3 && f == 3) {
        // Neither side has a valve, so the valve properties are switched off. setChecked does not
        // trigger OnPropertyClicked, hence the lists are emptied by hand.
        for (QCheckBox* box : {work, ctrl, cvType}) {
            if (box->isChecked()) {
                box->setChecked(false);
                const int prop = box == work ? ePropWorkForCv : box == ctrl ? ePropCtrlType : ePropCvType;
                for (int side : {eFind, eReplace}) {
                    m_pCombo[prop][side]->clear();
                    m_pCombo[prop][side]->setEnabled(false);
                }
            }
            box->setEnabled(false);
        }
        // Leaves early so that the last line cannot enable the valve type again.
        return;
    } else {
        work->setEnabled(true);
        ctrl->setEnabled(true);
    }
    // A valve type can be asked for once at least one side has the work value 1.
    cvType->setEnabled(Selected(ePropWorkForCv, eFind) == 1 || Selected(ePropWorkForCv, eReplace) == 1);
}

// Compares the two sides of each ticked property; one difference is enough for Start. A property
// with an empty list on either side is passed over, except the valve type.
bool CDlgSRPageCircuit::SomethingChanges() const
{
    for (int p = 0; p < ePropCount; ++p) {
        if (!m_pChk[p]->isChecked())
            continue;
        int find = Selected(p, eFind), repl = Selected(p, eReplace);
        if (p == ePropCvType) {
            // An empty valve-type list counts as 0. Going from no type (-1, taken as 0) to type 2
            // is therefore a change, while two empty lists are none.
            find = std::max(find, 0);
            repl = std::max(repl, 0);
        } else if (find < 0 || repl < 0) {
            continue;
        }
        if (find != repl)
            return true;
    }
    return false;
}

int CDlgSRPageCircuit::CountMatches() const
{
    int count = 0;
    for (const auto& [key, hm] : m_mapModules)
        count += Matches(hm, -1) ? 1 : 0;
    return count;
}

void CDlgSRPageCircuit::UpdateStart()
{
    // Re-entered through OnPropertyClicked when the states lock a property on.
    if (m_bUpdating)
        return;
    // Nested calls return at the test above, so Start is decided once, by the outer call, after
    // ticks and lists have settled.
    m_bUpdating = true;
    UpdatePropertyStates();
    m_bUpdating = false;
    if (g_pDlgSearchReplace)
        g_pDlgSearchReplace->EnableStart(SomethingChanges() && CountMatches() > 0);
}

// Runs one replacement session and returns when its window closes. The parameters are not used;
// the criteria come from the page's own lists.
bool CDlgSRPageCircuit::Apply(const std::vector<quintptr>&)
{
    m_mapReplaced.clear();
    m_vecWalk.clear();
    // Removes the circuits that do not match from the map itself, which holds just the matches
    // until OnSelChange collects again. erase returns the next iterator, so the loop stays valid.
    for (auto it = m_mapModules.begin(); it != m_mapModules.end();)
        it = Matches(it->second, -1) ? std::next(it) : m_mapModules.erase(it);
    if (m_mapModules.empty())
        return true;
    for (const auto& [key, hm] : m_mapModules)
        m_vecWalk.push_back({hm, hm->GetID()});
    m_iCurrent = 0;
    m_bApplyAll = false;

    CDlgSearchAndReplaceCircuits dlg(this);
    // Points at a local object. It must be reset once exec returns, and the message handlers test
    // it before using the window.
    m_pCircuitsDlg = &dlg;
    dlg.SetPictureLibrary(m_pLibrary);
    dlg.SetHydroMod(m_mapModules.begin()->second);
    bool flags[ePropCount];
    int values[ePropCount];
    for (int p = 0; p < ePropCount; ++p) {
        flags[p] = m_pChk[p]->isChecked();
        // For example, an unticked control type is handed over as 3 together with a false flag,
        // while a ticked one passes its chosen 0 or 1.
        values[p] = flags[p] && Selected(p, eReplace) >= 0 ? Selected(p, eReplace) : kUntickedValue[p];
    }
    dlg.SetCriteriaFlags(flags[ePropBalType], flags[ePropCircuitType], flags[ePropWorkForCv], flags[ePropCtrlType],
                         flags[ePropCvType]);
    dlg.SetCriteriaValues(values[ePropBalType], values[ePropCircuitType], values[ePropWorkForCv],
                          values[ePropCtrlType], values[ePropCvType]);
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    dlg.SetPosition(corner.x(), corner.y());
    // exec runs its own event loop, in which the window's messages reach event() and from there
    // OnFindNext, OnReplace and OnReplaceClosed.
    dlg.exec();
    m_pCircuitsDlg = nullptr;
    return true;
}

void CDlgSRPageCircuit::OnFindNext()
{
    if (!m_pCircuitsDlg)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (g_pDlgSearchReplace)
        g_pDlgSearchReplace->OnShowItem(nullptr);
    // A circuit that a replacement took away (its ID no longer names a module) is passed over.
    CDS_HydroMod* next = nullptr;
    while (!next && m_iCurrent < m_vecWalk.size()) {
        // The index moves on before the lookup, so a circuit that is gone is not tried again and
        // m_iCurrent afterwards names the entry after the one handed over.
        const sTaken& taken = m_vecWalk[m_iCurrent++];
        next = ModuleByID(taken.ID);
        // The tree is given the address it holds itself, while the window below gets the module
        // found by ID.
        if (next && g_pDlgSearchReplace)
            g_pDlgSearchReplace->OnShowItem(taken.pOriginal);
    }
    if (!next) {
        m_pCircuitsDlg->DisableAllActions();
    } else {
        m_pCircuitsDlg->SetHydroMod(next);
        // That was the last entry of the walk. If entries remain but their circuits are gone, Next
        // stays enabled and the following call ends in DisableAllActions.
        if (m_iCurrent >= m_vecWalk.size())
            m_pCircuitsDlg->DisableNextAndApplyAll();
        if (m_bApplyAll)
            m_pCircuitsDlg->ApplyIfRemembered();
    }
    QApplication::restoreOverrideCursor();
}

void CDlgSRPageCircuit::OnReplace(quintptr record, bool all)
{
    if (!m_pCircuitsDlg)
        return;
    // Must be set before OnFindNext, which reads it to decide whether the next circuit is applied
    // at once.
    m_bApplyAll = all;
    // Equal IDs mean that no circuit was exchanged, so nothing is noted. The walk goes on in that
    // case too, and also when there is no such record.
    if (const sReplacementRecord* r = m_pCircuitsDlg->GetRecord(record); r && r->oldID != r->newID)
        m_mapReplaced[r->oldID] = r->newID;
    OnFindNext();
}

void CDlgSRPageCircuit::OnReplaceClosed()
{
    // A replacement of the automatic chain whose message is still on its way counts too.
    if (m_pCircuitsDlg)
        for (int i = 0; i < m_pCircuitsDlg->GetRecordCount(); ++i)
            if (const sReplacementRecord* r = m_pCircuitsDlg->GetRecord(quintptr(i)); r->oldID != r->newID)
                m_mapReplaced[r->oldID] = r->newID;
    // The records have been read by now; from here on, late messages find no window and are
    // ignored.
    m_pCircuitsDlg = nullptr;
    if (!g_pDlgSearchReplace)
        return;
    g_pDlgSearchReplace->OnShowItem(nullptr);
    g_pDlgSearchReplace->ResetItemColours();
    if (m_mapReplaced.empty())
        return;
    // The tree still holds the replaced circuits' addresses: each is matched to its replacement
    // through the IDs the run recorded.
    std::map<CDS_HydroMod*, CDS_HydroMod*> remap;
    // Goes from the original address through the old ID to the new ID and its module. A
    // replacement that can no longer be found by ID is left out of the map.
    for (const sTaken& taken : m_vecWalk)
        if (const auto it = m_mapReplaced.find(taken.ID); it != m_mapReplaced.end())
            if (CDS_HydroMod* replacement = ModuleByID(it->second))
                remap[taken.pOriginal] = replacement;
    // Must come before OnSelChange, which collects the modules through the tree and would
    // otherwise meet addresses of replaced circuits.
    g_pDlgSearchReplace->RemapItemData(remap);
    OnSelChange();
}
