/*
 * Runs the batch selection of differential pressure controllers: a table row gets a controller
 * and, when its choice comes down to one, a measuring valve taken from a second list inside the
 * same select list. The three options and Dp max are held in the dialog, copied into the criteria
 * and later written into the row's record. The controls must be built before OnInitDialog, which
 * makes the two criteria pages; OnNewDocument then loads the stored choices. Suggest reads Dp max
 * and the base goes on to the rows. An edited row is shown through ShowRowSuggestions, and the
 * view's choice returns through ApplyResultViewSelection.
 */
#include "batch/selection/dlgbatchseldpc.h"

#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "batch/selection/dlgbatchseldpc_tabs.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/thing.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "indsel/dialogs/dlgindseldpc.h"
#include "indsel/views/rviewsseldpc.h"
#include "platform/ui/winmessage.h"
#include "project/batchselparameter.h"
#include "project/datastruct.h"
#include "project/selectpipe.h"
#include "project/sseldpc.h"
#include "selection/batchselectbv.h"
#include "selection/batchselectdpc.h"
#include "selection/keldatabase.h"
#include "selection/selectdpclist.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"
#include "ui/imagelist.h"
#include "ui/numedit.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>

namespace {

constexpr int kIdsDpCCaption = 23997;
// This text and the next share one check box: it asks for the branch Dp or, with the control valve
// stabilised, for that valve's Kvs. OnNewDocument and OnCbnSelChangeDpStab swap them.
constexpr int kIdsDpBranch = 24614;
constexpr int kIdsKvsControlValve = 24615;
constexpr int kIdsDpMax = 24616;
constexpr int kIdsDpStabLabel = 24617;
constexpr int kIdsDpCLocLabel = 24618;
constexpr int kIdsMvLocLabel = 24619;
constexpr int kIdsTabDpC = 24629;
constexpr int kIdsTabBv = 24630;
// Stands in the Dp max edit in place of a number while the box is not ticked.
constexpr int kIdsDpMaxUnknown = 21497;
constexpr int kIdcDpCLine = 1290;
constexpr int kIdcTabCtrl = 1;
constexpr int kDpCImageList = 3;
constexpr int kDpCGroupIcon = 1;
// The individual lists of an edited row: the catalogue's ordinary products (availability 0; 1
// would take only the special ones), of the selection context 1, with the Dpl minimum checked.
constexpr int kDpCEditAvailability = 0;
constexpr int kDpCEditContext = 1;

} // namespace

// The pages are fixed: the user can neither move nor close them, so page 0 stays the controller's
// and page 1 the measuring valve's.
CDlgBatchSelDpC_DpcBvCtrlTab::CDlgBatchSelDpC_DpcBvCtrlTab(QWidget* parent) : QTabWidget(parent)
{
    setMovable(false);
    setTabsClosable(false);
    setTabPosition(QTabWidget::North);
    setAcceptDrops(false);
}

void CDlgBatchSelDpC_DpcBvCtrlTab::dragEnterEvent(QDragEnterEvent* e) { e->ignore(); }

// SetUpKind is called in this body and not by the base's constructor, because virtual calls reach
// this class's overrides only once the base part is complete.
CDlgBatchSelDpC::CDlgBatchSelDpC(QWidget* parent) : CDlgBatchSelBase(kKind, IDD, parent)
{
    SetUpKind(kLayoutWindow, kLayoutSheet, QStringLiteral("DPCONTR_TAB"));
}

// The pages were made with a pointer to this dialog, so they go here, while it is still whole.
// Left to Qt's deletion of children they would be destroyed after this class's members.
CDlgBatchSelDpC::~CDlgBatchSelDpC()
{
    DestroyTabs();
    m_DpCList.PurgeAll();
}

// Makes the controls and their layout without texts; OnInitDialog sets those of the check boxes
// and the option labels. The two radios and the three buttons are put in no member here and are
// known by their control IDs alone.
void CDlgBatchSelDpC::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* flowPower = new CXGroupBox(this, IDC_GROUPFLOWPOWER);
    auto* fp = new QGridLayout(flowPower);
    fp->setContentsMargins(8, 20, 8, 8);
    auto* radioFlow = new QRadioButton(flowPower);
    SetDlgCtrlID(radioFlow, IDC_RADIOFLOW);
    auto* radioPower = new QRadioButton(flowPower);
    SetDlgCtrlID(radioPower, IDC_RADIOPOWERDT);
    auto* line = new QFrame(flowPower);
    line->setFrameShape(QFrame::HLine);
    SetDlgCtrlID(line, kIdcDpCLine);
    m_pCheckDpBranch = new QCheckBox(flowPower);
    SetDlgCtrlID(m_pCheckDpBranch, IDC_CHECKDPBRANCH);
    m_pCheckDpMax = new QCheckBox(flowPower);
    SetDlgCtrlID(m_pCheckDpMax, IDC_CHECKDPMAX);
    m_pEditDpMax = new CExtEdit(flowPower);
    SetDlgCtrlID(m_pEditDpMax, IDC_EDITDPMAX);
    m_pStaticDpMaxUnit = new QLabel(flowPower);
    SetDlgCtrlID(m_pStaticDpMaxUnit, IDC_STATICDPMAXUNIT);
    fp->addWidget(radioFlow, 0, 0);
    fp->addWidget(radioPower, 0, 1, 1, 2);
    fp->addWidget(line, 1, 0, 1, 3);
    fp->addWidget(m_pCheckDpBranch, 2, 0, 1, 3);
    fp->addWidget(m_pCheckDpMax, 3, 0);
    fp->addWidget(m_pEditDpMax, 3, 1);
    fp->addWidget(m_pStaticDpMaxUnit, 3, 2);
    layout->addWidget(flowPower);

    auto* buttons = new QHBoxLayout;
    for (int id : {IDC_BUTTONSUGGEST, IDC_BUTTONVALIDATE, IDC_BUTTONCANCEL}) {
        auto* button = new QPushButton(this);
        SetDlgCtrlID(button, id);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    m_pGroupDpC = new CXGroupBox(this, IDC_GROUPDPC);
    auto* options = new QGridLayout(m_pGroupDpC);
    options->setContentsMargins(8, 20, 8, 8);
    // The index ties ids, combos and m_pLabels together: 0 is what is stabilised, 1 the
    // controller's location, 2 the measuring valve's location. OnInitDialog gives the label texts
    // in the same order, so a change here has to be made there too.
    const std::pair<int, int> ids[] = {
        {IDC_LABELDPSTAB, IDC_COMBODPSTAB}, {IDC_LABELDPCLOC, IDC_COMBODPCLOC}, {IDC_LABELMVLOC, IDC_COMBOMVLOC}};
    CExtComboBox** combos[] = {&m_pComboDpStab, &m_pComboDpCLoc, &m_pComboMvLoc};
    for (int i = 0; i < 3; ++i) {
        m_pLabels[i] = new QLabel(m_pGroupDpC);
        SetDlgCtrlID(m_pLabels[i], ids[i].first);
        *combos[i] = new CExtComboBox(m_pGroupDpC);
        SetDlgCtrlID(*combos[i], ids[i].second);
        options->addWidget(m_pLabels[i], i, 0);
        options->addWidget(*combos[i], i, 1);
    }
    layout->addWidget(m_pGroupDpC);

    // The frame of the tab control, without caption.
    m_pGroupTabs = new CXGroupBox(this, IDC_GROUPTABS);
    auto* tabs = new QVBoxLayout(m_pGroupTabs);
    tabs->setContentsMargins(1, 7, 1, 1);
    m_pTabCtrl = new CDlgBatchSelDpC_DpcBvCtrlTab(m_pGroupTabs);
    SetDlgCtrlID(m_pTabCtrl, kIdcTabCtrl);
    m_pTabCtrl->setDocumentMode(true);
    tabs->addWidget(m_pTabCtrl);
    layout->addWidget(m_pGroupTabs, 1);

    // Qt sends clicked and activated for the user's actions, not for setChecked or
    // setCurrentIndex. Code that sets a control itself therefore starts no question and no new
    // suggestion, but must call the handler where its effects are wanted, as OnNewDocument and
    // Suggest do.
    connect(m_pCheckDpBranch, &QCheckBox::clicked, this, [this] { OnBnClickedDpBranch(); });
    connect(m_pCheckDpMax, &QCheckBox::clicked, this, [this] { OnBnClickedDpMax(); });
    connect(m_pComboDpStab, &QComboBox::activated, this, [this] { OnCbnSelChangeDpStab(); });
    connect(m_pComboDpCLoc, &QComboBox::activated, this, [this] { OnCbnSelChangeDpCLoc(); });
    connect(m_pComboMvLoc, &QComboBox::activated, this, [this] { OnCbnSelChangeMvLoc(); });
}

CDlgBatchSelDpC_DpCTab* CDlgBatchSelDpC::NewDpCTab() { return new CDlgBatchSelDpC_DpCTab(this); }
CDlgBatchSelDpC_BvTab* CDlgBatchSelDpC::NewBvTab() { return new CDlgBatchSelDpC_BvTab(this); }

// QTabWidget::clear takes the pages out without deleting them, so the deletes below are what frees
// them. The pointers are set to null because the rest of the class tests them, and because this
// runs again on a second set-up and in the destructor; with no pages made it does nothing.
void CDlgBatchSelDpC::DestroyTabs()
{
    if (m_pTabCtrl)
        m_pTabCtrl->clear();
    delete m_pDpCTab;
    delete m_pBvTab;
    m_pDpCTab = nullptr;
    m_pBvTab = nullptr;
}

// False when the base or one of the pages cannot be set up. The pages exist both or not at all:
// when one fails, the other is taken down with it.
bool CDlgBatchSelDpC::OnInitDialog()
{
    if (!CDlgBatchSelBase::OnInitDialog())
        return false;
    SetWndTextById(m_pCheckDpBranch, kIdsDpBranch);
    SetWndTextById(m_pCheckDpMax, kIdsDpMax);
    m_pCheckDpBranch->setChecked(false);
    m_pCheckDpMax->setChecked(false);
    // Dp max is entered as a positive real number of the type differential pressure, the same type
    // with which ReadDpMax parses it and OnUnitChange formats it.
    m_pEditDpMax->m_iKind = CNumString::KIND_REAL;
    m_pEditDpMax->m_iSignRule = CNumString::SIGN_POSITIVE;
    m_pEditDpMax->m_iPhysType = PHYS_DIFFPRESS;
    // The dialog shows Dp max in the new unit itself (OnUnitChange).
    m_pEditDpMax->m_bFollowUnitChanges = false;
    const int labels[] = {kIdsDpStabLabel, kIdsDpCLocLabel, kIdsMvLocLabel};
    for (int i = 0; i < 3; ++i)
        SetWndTextById(m_pLabels[i], labels[i]);
    m_pGroupDpC->m_bClassicFrameBeforeVista = true;
    m_pGroupDpC->m_bUseDialogBackground = true;
    if (const CImageList* icons = SharedImageList(kDpCImageList))
        m_pGroupDpC->SetImageListIcon(icons, kDpCGroupIcon, 0);
    m_pGroupDpC->CollectChildWindows();

    // A second set-up makes the pages anew.
    DestroyTabs();
    m_pDpCTab = NewDpCTab();
    m_pBvTab = m_pDpCTab ? NewBvTab() : nullptr;
    if (!m_pDpCTab || !m_pBvTab || !m_pDpCTab->OnInitDialog() || !m_pBvTab->OnInitDialog()) {
        DestroyTabs();
        return false;
    }
    m_pTabCtrl->addTab(m_pDpCTab, AppServices().LoadLocalizedString(kIdsTabDpC));
    m_pTabCtrl->addTab(m_pBvTab, AppServices().LoadLocalizedString(kIdsTabBv));
    m_pTabCtrl->setCurrentIndex(0);

    InitButtonStates();
    return true;
}

QString CDlgBatchSelDpC::GetDlgCaption() const { return AppServices().LoadLocalizedString(kIdsDpCCaption); }

// The new data replaces the old, whose rows and columns are destroyed with it. A pointer got from
// Column or to the current row must not be kept across this call.
bool CDlgBatchSelDpC::CreateBatchSelData()
{
    m_pBatchSelData = std::make_unique<BatchSelData>();
    return m_pBatchSelData != nullptr;
}

// This kind has no combos by size range and level: its criteria sit in the two pages. The answer
// is null for any range and level.
CExtComboBox* CDlgBatchSelDpC::GetCombo(bool, int) const { return nullptr; }

// Null without a main frame, when the view has not been made yet or when another class of view
// stands at that index. The view is not created here, so callers have to test the result.
CRViewSSelSS* CDlgBatchSelDpC::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? qobject_cast<CRViewSSelDpC*>(frame->GetExistingRightView(CRViewSSelDpC::kRightViewIndex)) : nullptr;
}

// In edit mode the button keeps its state. Outside it the button goes off before the base shows
// the view, so code that wants Validate on has to enable it after this call.
void CDlgBatchSelDpC::ActivateResultView()
{
    if (!m_bEditMode && m_pButtonValidate)
        m_pButtonValidate->setEnabled(false);
    CDlgBatchSelBase::ActivateResultView();
}

// The Dp max edit and its unit are not set here, since their state depends on the tick as well;
// OnBnClickedDpMax sets it.
void CDlgBatchSelDpC::EnableFlowPowerGroup(bool enable)
{
    CDlgBatchSelBase::EnableFlowPowerGroup(enable);
    m_pCheckDpBranch->setEnabled(enable);
    m_pCheckDpMax->setEnabled(enable);
}

void CDlgBatchSelDpC::EnableCriteria(bool enable)
{
    CDlgBatchSelBase::EnableCriteria(enable);
    if (m_pGroupDpC)
        m_pGroupDpC->EnableBox(enable, true);
    for (QComboBox* combo : {m_pComboDpStab, m_pComboDpCLoc, m_pComboMvLoc})
        if (combo)
            combo->setEnabled(enable);
    // The casts give both pointers the one type that the braced list needs. A page is null before
    // OnInitDialog and after DestroyTabs, hence the test.
    for (CDlgBatchSelDpC_CriteriaTab* page : {static_cast<CDlgBatchSelDpC_CriteriaTab*>(m_pDpCTab),
                                              static_cast<CDlgBatchSelDpC_CriteriaTab*>(m_pBvTab)})
        if (page)
            page->EnableCriteria(enable);
}

// ---- Parameters -----------------------------------------------------------------------------

void CDlgBatchSelDpC::SaveSelectionParameters()
{
    CDlgBatchSelBase::SaveSelectionParameters();
    CDS_BatchSelParameter* parameters = GetBatchSelParameter();
    if (!parameters)
        return;
    auto store = [](int& field, int value) {
        if (field != value)
            field = value;
    };
    // Ticks and the flow radio are stored as 1 or 0, the options as their combo indices. Of Dp max
    // only the tick is stored here, not the number, so a reopened document shows the box ticked
    // with an empty edit.
    store(parameters->m_iDpCRadioFlow, m_pRadioFlow && m_pRadioFlow->isChecked() ? 1 : 0);
    store(parameters->m_iDpCCheckDpKvs, m_pCheckDpBranch->isChecked() ? 1 : 0);
    store(parameters->m_iDpCCheckDpMax, m_pCheckDpMax->isChecked() ? 1 : 0);
    store(parameters->m_iDpCDpStab, m_iDpStab);
    store(parameters->m_iDpCDpCLocation, m_iDpCLoc);
    store(parameters->m_iDpCMvLocation, m_iMvLoc);
    if (m_pDpCTab)
        m_pDpCTab->SaveCriteria();
    if (m_pBvTab)
        m_pBvTab->SaveCriteria();
    SaveColumnLayout(parameters);
}

// Gives -1 without stored parameters or batch data, leaving m_bInputsReady as it was. The options
// have to be read before the combos, the criteria and the column flags are set, because all of
// these are derived from them.
qint64 CDlgBatchSelDpC::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgBatchSelBase::OnNewDocument(wParam, lParam);
    CDS_BatchSelParameter* parameters = GetBatchSelParameter();
    if (!parameters || !m_pBatchSelData)
        return -1;
    const bool flow = parameters->m_iDpCRadioFlow == 1;
    m_pRadioFlow->setChecked(flow);
    m_pRadioPowerDT->setChecked(!flow);
    m_pBatchSelData->m_bFlowMode = flow;
    m_pCheckDpBranch->setChecked(parameters->m_iDpCCheckDpKvs != 0);
    m_pCheckDpMax->setChecked(parameters->m_iDpCCheckDpMax != 0);
    // Called by hand, as setChecked sends no clicked. It empties and enables the edit for a ticked
    // box, or sets Dp max to 0 and shows it as unknown.
    OnBnClickedDpMax();
    // An index the combo cannot show is taken as the first.
    auto index = [](int stored, int count) { return stored >= 0 && stored < count ? stored : 0; };
    // Each option has two values: a stored 1 stays 1, while -1 or 5 becomes 0.
    m_iDpStab = index(parameters->m_iDpCDpStab, 2);
    m_iDpCLoc = index(parameters->m_iDpCDpCLocation, 2);
    m_iMvLoc = index(parameters->m_iDpCMvLocation, 2);
    FillOptionCombos();
    BatchSelCriteria& criteria = m_pBatchSelData->m_Criteria;
    criteria.DpStab = m_iDpStab;
    criteria.DpCLoc = m_iDpCLoc;
    criteria.MvLoc = m_iMvLoc;
    BatchSelColumn* branch = Column(ColDpBranch);
    BatchSelColumn* kvs = Column(ColKvs);
    // Just the current option's column takes the tick here; the other keeps the flag it came with,
    // so both can end up set. Branch Dp and Kvs exclude each other, so in that case both flags and
    // the tick are cleared.
    if (branch && kvs) {
        (m_iDpStab == DpStabControlValve ? kvs : branch)->m_bInAll = m_pCheckDpBranch->isChecked();
        if (branch->m_bInAll && kvs->m_bInAll) {
            branch->m_bInAll = kvs->m_bInAll = false;
            m_pCheckDpBranch->setChecked(false);
        }
    }
    if (BatchSelColumn* dpMax = Column(ColDpCDpMax))
        dpMax->m_bInAll = m_pCheckDpMax->isChecked();
    // The option's caption and columns, without asking: no result belongs to a new document.
    SetWndTextById(m_pCheckDpBranch, m_iDpStab == DpStabControlValve ? kIdsKvsControlValve : kIdsDpBranch);
    // Writes both flags anew from the tick as it now stands and lets the grid's columns follow. It
    // must come after the correction above, which may have cleared the tick.
    OnBnClickedDpBranch();
    OnUnitChange(0, 0);
    if (m_pDpCTab)
        m_pDpCTab->LoadCriteria();
    if (m_pBvTab)
        m_pBvTab->LoadCriteria();
    EnableCriteria(true);
    ResetOutput();
    // Set last, when the options, the pages and the empty output agree with the document.
    m_bInputsReady = true;
    return 0;
}

// The edit does not follow the unit by itself, so the held value is formatted anew here. With Dp
// max at 0 the text is left alone, which keeps the words for an unknown Dp max in place.
qint64 CDlgBatchSelDpC::OnUnitChange(quintptr wParam, qintptr lParam)
{
    CDlgBatchSelBase::OnUnitChange(wParam, lParam);
    m_pStaticDpMaxUnit->setText(CreateUnitDB().GetDefaultUnitName(PHYS_DIFFPRESS));
    if (m_dDpMax > 0.0)
        m_pEditDpMax->SetText(FormatPhysValue(PHYS_DIFFPRESS, m_dDpMax, false));
    return 0;
}

// An option's value is its position in the combo: m_iDpStab is compared with DpStabControlValve
// and is also used as an index. The order of the product database's lists therefore has to match
// those values. Without the database the combos are left as they are.
void CDlgBatchSelDpC::FillOptionCombos()
{
    if (!m_pProductDB)
        return;
    const std::pair<CExtComboBox*, int> combos[] = {
        {m_pComboDpStab, m_iDpStab}, {m_pComboDpCLoc, m_iDpCLoc}, {m_pComboMvLoc, m_iMvLoc}};
    for (auto [combo, stored] : combos) {
        CSortedList list;
        if (combo == m_pComboDpStab)
            m_pProductDB->GetDpCDpStabList(&list);
        else if (combo == m_pComboDpCLoc)
            m_pProductDB->GetDpCLocList(&list, 1);
        else
            m_pProductDB->GetDpCMvLocList(&list);
        combo->clear();
        combo->FillInCombo(list, QString());
        // A list shorter than expected would not have the stored entry; the combo then keeps what
        // the filling left selected.
        if (stored < combo->count())
            combo->setCurrentIndex(stored);
    }
}

// ---- Options --------------------------------------------------------------------------------

BatchSelColumn* CDlgBatchSelDpC::Column(qint32 id)
{
    if (!m_pBatchSelData)
        return nullptr;
    // The pointer leads into the map and is good as long as the batch data lives. A column the
    // data does not have gives null, which callers test.
    const auto it = m_pBatchSelData->m_mapColumns.find(id);
    return it == m_pBatchSelData->m_mapColumns.end() ? nullptr : &it->second;
}

// The input columns may come and go while the table has no rows or its input state is 0 or 3.
// Otherwise a click on an option changes just the m_bInAll flag and the grid keeps its columns.
bool CDlgBatchSelDpC::InputColumnsSwitchable() const
{
    const BatchSelData* data = m_pBatchSelData.get();
    return data && (data->m_mapRows.empty() || data->m_iInputState == 0 || data->m_iInputState == 3);
}

void CDlgBatchSelDpC::OnBnClickedDpBranch()
{
    BatchSelColumn* branch = Column(ColDpBranch);
    BatchSelColumn* kvs = Column(ColKvs);
    if (!branch || !kvs)
        return;
    // Clearing both first means at most one is set afterwards. With the control valve stabilised
    // and the box ticked, Kvs is given and the branch Dp is not; unticked, neither is.
    branch->m_bInAll = kvs->m_bInAll = false;
    (m_iDpStab == DpStabControlValve ? kvs : branch)->m_bInAll = m_pCheckDpBranch->isChecked();
    if (!InputColumnsSwitchable())
        return;
    // Both columns follow: the other option's column goes when this one comes.
    UpdateInputColumn(InputDpBranch);
    UpdateInputColumn(InputKvs);
}

// Also called by OnNewDocument and Suggest after they set the box in code. A value of 0 stands for
// no Dp max, so unticking clears it at once. Ticking takes no number yet: the edit starts empty
// and ReadDpMax fetches what is typed.
void CDlgBatchSelDpC::OnBnClickedDpMax()
{
    const bool checked = m_pCheckDpMax->isChecked();
    if (checked) {
        m_pEditDpMax->setEnabled(true);
        m_pEditDpMax->setFocus();
        m_pEditDpMax->SetText(QString());
    } else {
        m_dDpMax = 0.0;
        m_pEditDpMax->setEnabled(false);
        m_pEditDpMax->SetText(AppServices().LoadLocalizedString(kIdsDpMaxUnknown));
    }
    m_pStaticDpMaxUnit->setEnabled(checked);
    if (BatchSelColumn* dpMax = Column(ColDpCDpMax))
        dpMax->m_bInAll = checked;
    if (InputColumnsSwitchable())
        UpdateInputColumn(InputDpMax);
}

// Asks before an option change discards results. On a refusal the combo goes back to the stored
// index and the caller must do nothing more. On consent the new index is taken into the criteria.
bool CDlgBatchSelDpC::ConfirmOption(CExtComboBox* combo, int& stored)
{
    if (!m_pBatchSelData)
        return false;
    if (!ConfirmDeleteResults(false)) {
        combo->setCurrentIndex(stored);
        return false;
    }
    // One question per change.
    m_pBatchSelData->m_bDeleteConfirmed = false;
    // stored refers to one of the three option members, so the criteria below already receive the
    // new value. An empty combo reports -1, which becomes 0.
    stored = std::max(0, combo->currentIndex());
    BatchSelCriteria& criteria = m_pBatchSelData->m_Criteria;
    criteria.DpStab = m_iDpStab;
    criteria.DpCLoc = m_iDpCLoc;
    criteria.MvLoc = m_iMvLoc;
    return true;
}

void CDlgBatchSelDpC::AfterOptionChange()
{
    SuggestAgainOrShowResults();
}

void CDlgBatchSelDpC::OnCbnSelChangeDpStab()
{
    if (!ConfirmOption(m_pComboDpStab, m_iDpStab))
        return;
    // The caption and the input column have to change before the rows are suggested again, since
    // the option decides whether a row is given by its Kvs or by its branch Dp.
    SetWndTextById(m_pCheckDpBranch, m_iDpStab == DpStabControlValve ? kIdsKvsControlValve : kIdsDpBranch);
    OnBnClickedDpBranch();
    AfterOptionChange();
}

void CDlgBatchSelDpC::OnCbnSelChangeDpCLoc()
{
    if (ConfirmOption(m_pComboDpCLoc, m_iDpCLoc))
        AfterOptionChange();
}

void CDlgBatchSelDpC::OnCbnSelChangeMvLoc()
{
    if (ConfirmOption(m_pComboMvLoc, m_iMvLoc))
        AfterOptionChange();
}

// Gives back the focused widget whichever it is; the result view comes up only when that is the Dp
// max edit.
QWidget* CDlgBatchSelDpC::OnDpMaxEditFocus()
{
    QWidget* focused = focusWidget();
    if (focused == m_pEditDpMax)
        ActivateResultView();
    return focused;
}

// The parse result is returned as it is, even when the value was dropped: text that does not parse
// or a negative number leaves Dp max at 0. An entered 0 parses and also gives 0, so a caller has
// to look at both the result and the value.
int CDlgBatchSelDpC::ReadDpMax()
{
    double value = 0.0;
    const int result = ReadPhysValueWnd(m_pEditDpMax, PHYS_DIFFPRESS, value);
    m_dDpMax = result == PARSE_VALID && value >= 0.0 ? value : 0.0;
    return result;
}

// Brings the grid's columns in line with the flags for one kind of input. The flags must be set
// before the call. Drawing is paused while columns change, and SwitchInputColumns runs after that,
// on the final set of columns.
void CDlgBatchSelDpC::UpdateInputColumn(int type)
{
    if (!m_pBatchSelData)
        return;
    const bool paused = PauseRedraw();
    // A column already in the wanted state is left alone, so ShowColumn and HideColumn run only
    // for a real change.
    auto show = [this](qint32 id, bool on) {
        BatchSelColumn* column = Column(id);
        if (!column || column->m_bShown == on)
            return;
        if (on)
            ShowColumn(id);
        else
            HideColumn(id);
    };
    if (type == InputDpBranch) {
        const BatchSelColumn* branch = Column(ColDpBranch);
        const bool given = branch && branch->m_bInAll;
        show(ColDpBranch, given);
        // With the branch Dp given, the measuring valve's Dp at full and half opening mean
        // nothing; without it they come back where the user had added them.
        for (qint32 id : {ColMvDpFullOpen, ColMvDpHalfOpen})
            if (const BatchSelColumn* column = Column(id))
                show(id, given ? false : column->m_bShown || column->m_iUserChoice == 1);
    } else if (type == InputKvs) {
        const BatchSelColumn* kvs = Column(ColKvs);
        show(ColKvs, kvs && kvs->m_bInAll);
    } else if (type == InputDpMax) {
        // Unlike Kvs and the branch Dp, a given Dp max does not bring its column by itself. With
        // the box ticked, a hidden column comes back only when the user's choice for it is 1, and
        // a shown one stays; unticked, it goes.
        const BatchSelColumn* dpMax = Column(ColDpCDpMax);
        if (dpMax && dpMax->m_bInAll)
            show(ColDpCDpMax, dpMax->m_bShown || dpMax->m_iUserChoice == 1);
        else
            show(ColDpCDpMax, false);
    }
    ResumeRedraw(paused);
    SwitchInputColumns(type);
}

// While m_bNoCascade is set, changes in a page do not suggest again, so a chain of them does not
// run the whole selection once per step.
void CDlgBatchSelDpC::OnTabCriteriaChanged()
{
    if (!m_pBatchSelData || m_pBatchSelData->m_bNoCascade)
        return;
    AfterOptionChange();
}

// ---- Suggest --------------------------------------------------------------------------------

void CDlgBatchSelDpC::Suggest()
{
    ActivateResultView();
    // A Dp max that does not read, or is not above 0, is none.
    if (ReadDpMax() != PARSE_VALID || !(m_dDpMax > 0.0)) {
        // An entered 0 counts as not given: the tick goes and the handler, called by hand,
        // disables the edit and updates the column. This must be done before the base's Suggest,
        // so that the rows are worked out with the settled inputs.
        m_dDpMax = 0.0;
        m_pCheckDpMax->setChecked(false);
        OnBnClickedDpMax();
    }
    CDlgBatchSelBase::Suggest();
}

bool CDlgBatchSelDpC::SuggestAllRows()
{
    const CWaterChar* fluid = GetProjectFluid();
    if (!m_pDpCTab || !m_pBvTab || !fluid || !m_pBatchSelData || !m_pBatchSelData->GetMessage())
        return false;
    // The page holds criteria of its own, without knowledge of the dialog's three options. They
    // are written into it through the reference before each run, or the list would select by old
    // options.
    BatchSelCriteria& dpcCriteria = m_pDpCTab->GetCriteria();
    dpcCriteria.DpStab = m_iDpStab;
    dpcCriteria.DpCLoc = m_iDpCLoc;
    dpcCriteria.MvLoc = m_iMvLoc;
    const BatchSelCriteria* bvCriteria = &m_pBvTab->GetCriteria();
    using List = CBatchSelectBaseList;
    return SuggestRows(
        [&](BatchSelRow& row, std::shared_ptr<CBatchSelectBaseList>& list, CBatchCandidateCache& cache) {
            auto dpcList = std::make_shared<CBatchSelectDpCList>(fluid, 1, &cache);
            // Handing the list out through the parameter keeps it alive beyond this call. The
            // measuring valve taken from it below is a plain pointer into its second list.
            list = dpcList;
            // Cleared before selecting, because the old pointer belongs to the row's former list
            // and a row without a result must show no measuring valve.
            row.m_pSelectedSecond = nullptr;
            const int result = dpcList->SelectDpC(row.m_dFlow, row.m_dDpBranch, row.m_dKvs, &dpcCriteria, bvCriteria);
            // The measuring valve of a row of one controller: the best of the controller's list.
            const bool one = (result & List::eChosen) || ((result & List::eNoChoice) && dpcList->GetCount() == 1);
            // A result of eChosen, or eNoChoice with a single controller in the list, gives the
            // row its measuring valve. With eNoChoice and three controllers the row stays without
            // one, since it is still open which controller the valve would go with.
            if (!(result & List::kNoProductMask) && one && dpcList->GetBvList())
                row.m_pSelectedSecond = dpcList->GetBvList()->GetBestProduct();
            return result;
        },
        true);
}

void CDlgBatchSelDpC::OnClearResults()
{
    CDlgBatchSelBase::OnClearResults();
    // The measuring valves went with the rows' lists.
    if (m_pBatchSelData)
        for (auto& [number, row] : m_pBatchSelData->m_mapRows)
            row.m_pSelectedSecond = nullptr;
}

// ---- Validate -------------------------------------------------------------------------------

CSelectedValve* CDlgBatchSelDpC::DpCSuggestion(const BatchSelRow& row)
{
    // A row without a choice gives null, as dynamic_cast passes null through. The test of the
    // product behind the suggestion is what permits CreateSSelDpC its static_cast to a controller.
    auto* valve = dynamic_cast<CSelectedValve*>(row.m_pSelected);
    return valve && dynamic_cast<CDB_DpController*>(valve->GetIDPtr().MP) ? valve : nullptr;
}

CSelectedValve* CDlgBatchSelDpC::MvSuggestion(const BatchSelRow& row)
{
    // A measuring valve counts only beside a chosen product; without one the result is null even
    // if a second pointer is still set.
    auto* valve = row.m_pSelected ? dynamic_cast<CSelectedValve*>(row.m_pSelectedSecond) : nullptr;
    return valve && dynamic_cast<CDB_KelProduct*>(valve->GetIDPtr().MP) ? valve : nullptr;
}

CDS_SSelDpC* CDlgBatchSelDpC::CreateSSelDpC(const BatchSelRow& row)
{
    CSelectedValve* suggestion = DpCSuggestion(row);
    auto* dpc = suggestion ? static_cast<CDB_DpController*>(suggestion->GetIDPtr().MP) : nullptr;
    IDPTR created;
    // The controller is tested first, so no object is created in the project for a row that has
    // none.
    if (!dpc || !m_pProjectDB || !m_pProjectDB->CreateObject(created, QStringLiteral("CDS_SSelDpC")))
        return nullptr;
    auto* record = dynamic_cast<CDS_SSelDpC*>(created.MP);
    if (!record)
        return nullptr;
    record->SetDpCIDPtr(suggestion->GetIDPtr());
    record->SetDpStab(m_iDpStab);
    record->SetMvLoc(m_iMvLoc);
    // The record gets one of the two inputs: the Kvs when the control valve is stabilised,
    // otherwise the branch Dp.
    if (m_iDpStab == DpStabControlValve)
        record->SetKvsCv(row.m_dKvs);
    else
        record->SetDpToStabilize(row.m_dDpBranch);
    record->SetDpMax(m_dDpMax);
    WriteRowFlow(record, row);
    record->ClearSetMvIDPtr();
    WriteRowProductCriteria(record, dpc, true);
    WriteRowPipeAndInfos(record, row, dpc->GetSizeKey());
    const CSelectedValve* mv = MvSuggestion(row);
    // The controller has its own field, set above; the record's product is the measuring valve. A
    // row without one gets an empty IDPTR here.
    record->SetProductIDPtr(mv ? mv->GetIDPtr() : IDPTR());
    return record;
}

// ---- Edit path ------------------------------------------------------------------------------

void CDlgBatchSelDpC::FillEditCandidates(const BatchSelRow& row)
{
    // Emptied first, so that candidates of the row edited before are not offered, even when the
    // method ends early.
    m_DpCList.PurgeAll();
    if (!m_pProductDB)
        return;
    // With a record the candidates come from the catalogue by the record's type, family, material,
    // connection, version and PN, and so may include controllers that the batch list does not
    // hold.
    if (const auto* record = dynamic_cast<const CDS_SSelDpC*>(row.m_pSSel)) {
        m_pProductDB->GetDpCList(&m_DpCList, m_iDpCLoc, record->GetTypeIDPtr().ID, record->GetFamilyIDPtr().ID,
                                 record->GetMaterialIDPtr().ID, record->GetConnectIDPtr().ID,
                                 record->GetVersionIDPtr().ID, record->GetPNIDPtr().ID, kDpCEditContext, 0, INT_MAX, 0);
        return;
    }
    // Without a record (several controllers) the row's own batch suggestions are offered, so
    // that the one applied is among them.
    if (!row.m_pSelectList)
        return;
    // The same controller can stand behind several suggestions; it is added once, by its ID. The
    // number given with it is the count so far: 0, 1, 2, with none used up by a duplicate.
    for (const auto& [key, suggestion] : row.m_pSelectList->GetSelected())
        if (auto* dpc = suggestion ? dynamic_cast<CDB_DpController*>(suggestion->GetIDPtr().MP) : nullptr)
            if (!m_DpCList.FindText(dpc->GetID()))
                m_DpCList.Add(dpc->GetID(), double(m_DpCList.GetCount()), static_cast<CData*>(dpc));
}

void CDlgBatchSelDpC::ShowRowSuggestions(BatchSelRow& row)
{
    FillEditCandidates(row);
    auto* view = qobject_cast<CRViewSSelDpC*>(GetLinkedRView());
    // These two statuses are rows with several controllers and none chosen. They may be edited
    // too, so that the user can pick one.
    const bool several = row.m_iStatus == 2 || row.m_iStatus == 18;
    if (!view || (!DpCSuggestion(row) && !several))
        return;
    // The dialog stays the owner of this list; the view is given a plain pointer to it, and
    // GetSelectList returns the same one.
    m_pSelectDpCList = std::make_unique<CSelectDpCList>(GetProjectFluid(), 1);
    if (const CMainFrame* frame = GetMainFrame())
        m_pSelectDpCList->SelectPipes(frame->GetIndSelPipeSeries(), frame->GetIndSelPipeSize(), row.m_dFlow);
    const auto* record = dynamic_cast<const CDS_SSelDpC*>(row.m_pSSel);
    bool clean = false;
    const int count = m_pSelectDpCList->SelectDpC(
        &m_DpCList, clean, m_iDpStab, m_iMvLoc, m_pCheckDpBranch->isChecked(), row.m_dFlow,
        m_iDpStab == DpStabControlValve ? row.m_dKvs : row.m_dDpBranch, record ? record->GetPNIDPtr().ID : QString(),
        kDpCEditAvailability, true);
    if (count <= 0)
        return;
    // Validate is enabled after the view is activated, because activating switches it off outside
    // edit mode.
    ActivateResultView();
    UpdateValidateButton(true);
    // The row's suggestions go when the edit ends (the next ClearResultView).
    m_bRViewEmpty = false;
    view->Suggest(m_pSelectDpCList.get(), dynamic_cast<CDS_SSel*>(m_IDPtrEdited.MP), true, false);
}

CDS_SSel* CDlgBatchSelDpC::CreateRowSelection(BatchSelRow& row) { return CreateSSelDpC(row); }

bool CDlgBatchSelDpC::ApplyResultViewSelection()
{
    auto* view = qobject_cast<CRViewSSelDpC*>(GetLinkedRView());
    BatchSelRow* row = m_pBatchSelData ? m_pBatchSelData->m_pCurrentRow : nullptr;
    CDB_DpController* chosen = view ? view->GetSelectedDpC() : nullptr;
    auto* list = row ? dynamic_cast<CBatchSelectDpCList*>(row->m_pSelectList.get()) : nullptr;
    if (!chosen || !list)
        return false;
    // The view's controller must be one of the row's batch suggestions, compared as the same
    // object and not by ID. A controller that only the catalogue list offered is refused with
    // false, and the row stays unchanged.
    const auto& kept = list->GetSelected();
    const bool found = std::any_of(kept.begin(), kept.end(), [chosen](const auto& s) {
        return s.second && s.second->GetIDPtr().MP == chosen;
    });
    if (!found)
        return false;
    // The measuring valve chosen in the view, when the row's list offers it; else the row's stays.
    if (CDB_Product* mv = view->GetSelectedMv(); mv && list->GetBvList())
        for (const auto& [key, suggestion] : list->GetBvList()->GetSelected())
            if (suggestion && suggestion->GetIDPtr().MP == mv) {
                row->m_pSelectedSecond = suggestion;
                break;
            }
    // The measuring valve has to be in the row before this call: the record is made by
    // CreateSSelDpC, which reads it from there.
    return ApplyChosenProduct(
        view, chosen, [this](BatchSelRow& r) { return CreateSSelDpC(r); },
        [](const CSelectedBase* s) { return dynamic_cast<const CSelectedValve*>(s) != nullptr; });
}

// Null until a row's suggestions have been worked out for the view.
CSelectedProductList* CDlgBatchSelDpC::GetSelectList() { return m_pSelectDpCList.get(); }

// Does nothing without an edited row or for inputs of another kind. Flow, branch Dp and Kvs are
// the row's; the options, the ticks and Dp max are the dialog's and hold for all rows.
void CDlgBatchSelDpC::GetInputs(SSelectionInputs* inputs)
{
    BatchSelRow* row = m_pBatchSelData ? m_pBatchSelData->m_pCurrentRow : nullptr;
    auto* dpc = dynamic_cast<SDpCInputs*>(inputs);
    if (!row || !dpc)
        return;
    dpc->iDpStab = m_iDpStab;
    dpc->iMvLoc = m_iMvLoc;
    dpc->iDpCLoc = m_iDpCLoc;
    dpc->dFlow = row->m_dFlow;
    dpc->bDpKnown = m_pCheckDpBranch->isChecked();
    dpc->bDpMaxKnown = m_pCheckDpMax->isChecked();
    dpc->dDpOrKvs = row->m_dDpBranch;
    dpc->dDpMax = m_dDpMax;
    dpc->dKvs = row->m_dKvs;
    dpc->PipeSeriesIDPtr = GetPipeSeriesIDPtr();
}
