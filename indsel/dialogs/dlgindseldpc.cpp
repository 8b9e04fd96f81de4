/*
 * Picks a Dp controller for one circuit. The installation combos, the flow, a known Dp or Kvs and
 * a six-level criteria cascade feed Suggest, which fills m_pSelectList and hands it to the linked
 * right view; Select then stores the view's choice in a project record. Select needs an earlier
 * Suggest, because it looks the product up in that list. m_dDpOrKvs is shared by two modes: a Dp
 * while m_iDpStab is 0, otherwise a Kvs. Input changes drop the results through ClearResults, and
 * proposals change the inputs and post Suggest again.
 */
#include "indsel/dialogs/dlgindseldpc.h"

#include "app/lefttabctrl.h"
#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "app/pipeuserdb.h"
#include "app/quorraapp.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/flowchar.h"
#include "catalogue/multistring.h"
#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/units.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "dialogs/tools/dlginfosseldpc.h"
#include "indsel/dialogs/dlgnodevfound.h"
#include "indsel/dialogs/dlgnodpcfound.h"
#include "indsel/views/rviewsseldpc.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/indselparameter.h"
#include "project/sseldpc.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "selection/selectdpclist.h"
#include "ui/ctrlmessages.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"
#include "ui/imagelist.h"
#include "ui/mytooltipctrl.h"
#include "ui/numedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cfloat>
#include <climits>

namespace {

constexpr int kIdsDpCCaption = 23998;
constexpr int kIdsDpCZeroFlow = 21589;
constexpr int kIdsDpCNoDevice = 22030;
constexpr int kIdsDpCUnknown = 21497;
constexpr int kIdsDpCInvalidKvs = 21468;
constexpr int kIdsDpCNoValueQuestion = 21679;
constexpr int kIdsDpCNoDpQuestion = 21503;
constexpr int kIdsDpCCvWord = 21539;
constexpr int kIdsDpCKvsWord = 21680;
constexpr int kIdsDpCMvOnSecondary = 21685;
constexpr int kIdsDpCTooLow = 21939;
constexpr int kIdsDpCTooHigh = 21940;
constexpr int kIdsDpBranch = 21459;
constexpr int kIdsCvControlValve = 21460;
constexpr int kIdsKvsControlValve = 21458;
constexpr int kIdsTipBranch = 21659;
constexpr int kIdsTipControlValve = 21660;
constexpr int kIdsTipMvOutside = 21717;
constexpr int kIdsTipMvInside = 21716;
constexpr int kIdsTipReturn = 23408;
constexpr int kIdsTipSupply = 23409;
// The "all" texts of the cascade, from the type down.
constexpr int kIdsDpCAll[6] = {22283, 22780, 22781, 21464, 21465, 21466};
// Catalogue lists of the individual selection: context 1, every size.
constexpr int kDpCContext = 1;
// The products the catalogue queries offer (the special products are availability 1).
constexpr int kDpCAvailability = 0;
// The length PARAM_INDSEL cuts its IDs to.
constexpr int kDpCStoredIDLength = 23;
// How much wider the Kvs combo is while it only shows "Unknown".
constexpr int kDpCKvsComboWidening = 20;
// The width while a Kvs can be typed. With the widening above it, the combo is 110 wide while it
// shows "Unknown".
constexpr int kDpCKvsComboWidth = 90;

// Unit index 0 stands for Kvs, another index for Cv. Without a unit database the dialog speaks of
// Kvs.
bool IsDpCCvUnit()
{
    const CUnitDatabase* units = GetUnitDB();
    return units && units->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
}

// A box counts as inside itself, which isAncestorOf alone would deny. A null on either side gives
// false, so focus that has left the application is "not within".
bool IsDpCWithin(const QWidget* widget, const QWidget* box)
{
    return widget && box && (widget == box || box->isAncestorOf(widget));
}

void SetDpCComboText(QComboBox* combo, const QString& text)
{
    // The index goes first: setting it to -1 clears the edit text of an editable combo, so the
    // other order would lose the text.
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

} // namespace

CDlgIndSelDpC::CDlgIndSelDpC(QWidget* parent)
    : CDlgIndSelClearingBase(kKind, IDD, {true, true}, parent)
{
    // The order matters: the connections and OnInitDialog use the widgets that BuildControls
    // creates.
    BuildControls();
    ConnectInputBlock();
    ConnectControls();
    OnInitDialog();
}

CDlgIndSelDpC::~CDlgIndSelDpC() = default;

// ---- The controls ---------------------------------------------------------------------------

void CDlgIndSelDpC::BuildControls()
{
    // Must come first, because it creates the base's Dp group, which is fetched and renumbered
    // right below.
    CreateInputBlock();
    // The base's Dp group is this dialog's Dp-or-Kvs group.
    m_pGroupDpKvs = GetpGroupDp();
    SetDlgCtrlID(m_pGroupDpKvs, IDC_GROUPDPKVS);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildInstallationGroup());
    layout->addWidget(LayoutFlowPowerGroup());
    BuildDpGroups(layout);
    QHBoxLayout* buttons = LayoutButtonRow();
    layout->addLayout(buttons);
    m_pCheckInfoWnd = new QCheckBox(this);
    SetDlgCtrlID(m_pCheckInfoWnd, IDC_CHECKINFOWND);
    layout->addWidget(m_pCheckInfoWnd);
    layout->addWidget(BuildCriteriaGroup());
    m_pCheckDpCSet = new QCheckBox(this);
    SetDlgCtrlID(m_pCheckDpCSet, IDC_CHECKDPCSET);
    layout->addWidget(m_pCheckDpCSet);
    layout->addStretch(1);
}

QWidget* CDlgIndSelDpC::BuildInstallationGroup()
{
    m_pGroupInstall = new CXGroupBox(this, IDC_GROUPINSTALL);
    auto* grid = new QGridLayout(m_pGroupInstall);
    grid->setContentsMargins(8, 20, 8, 8);
    // Each row holds the address of a combo member, so the loop can create the widget and store it
    // in the dialog in one step. The row order is also the order on screen.
    const struct {
        CExtComboBox** combo;
        int comboId, labelId, textId;
    } rows[] = {{&m_pComboDpStab, IDC_COMBODPSTAB, 1467, 23241},
                {&m_pComboDpCLoc, IDC_COMBODPCLOC, 1469, 23405},
                {&m_pComboMvLoc, IDC_COMBOMVLOC, 1468, 23053}};
    int r = 0;
    for (const auto& row : rows) {
        auto* label = new QLabel(m_pGroupInstall);
        SetDlgCtrlID(label, row.labelId);
        SetWndTextById(label, row.textId);
        *row.combo = new CExtComboBox(m_pGroupInstall);
        SetDlgCtrlID(*row.combo, row.comboId);
        grid->addWidget(label, r, 0);
        grid->addWidget(*row.combo, r++, 1);
    }
    return m_pGroupInstall;
}

void CDlgIndSelDpC::BuildDpGroups(QBoxLayout* column)
{
    // The boxes stay children of the dialog, which hears their title clicks.
    // The Kvs combo and its bounds take the place of the Dp edit and its unit.
    auto* dp = new QGridLayout(m_pGroupDpKvs);
    dp->setContentsMargins(8, 20, 8, 8);
    m_pComboKvs = new CExtComboBox(m_pGroupDpKvs);
    SetDlgCtrlID(m_pComboKvs, IDC_COMBOKVSSERIES);
    m_pComboKvs->setEditable(true);
    // A typed Kvs stays plain edit text and is not added to the series list.
    m_pComboKvs->setInsertPolicy(QComboBox::NoInsert);
    m_pComboKvs->setFixedWidth(kDpCKvsComboWidth);
    m_pStaticKvsRange = new QLabel(m_pGroupDpKvs);
    SetDlgCtrlID(m_pStaticKvsRange, IDC_STATICKVSRANGE);
    // The Dp edit shares cell (0,0) with the Kvs combo, and the unit shares (0,1) with the Kvs
    // bounds. One of each pair has to be hidden; OnCbnSelEndOkDpStab and OnDpKnownCheck take care
    // of that.
    dp->addWidget(GetpEditDp(), 0, 0);
    dp->addWidget(m_pComboKvs, 0, 0, Qt::AlignLeft);
    dp->addWidget(GetpStaticDpUnit(), 0, 1);
    dp->addWidget(m_pStaticKvsRange, 0, 1);
    column->addWidget(m_pGroupDpKvs);
    m_pGroupDpMax = new CXGroupBox(this, IDC_GROUPDPMAX);
    m_pGroupDpMax->SetControlStyle(CXGroupBox::BS_AUTOCHECKBOX);
    auto* max = new QGridLayout(m_pGroupDpMax);
    max->setContentsMargins(8, 20, 8, 8);
    m_pEditDpMax = new CExtEdit(m_pGroupDpMax);
    SetDlgCtrlID(m_pEditDpMax, IDC_EDITDPMAX);
    m_pEditDpMax->m_iKind = CNumString::KIND_REAL;
    m_pEditDpMax->m_iSignRule = CNumString::SIGN_POSITIVE;
    m_pEditDpMax->m_iPhysType = PHYS_DIFFPRESS;
    // The edit does not convert its own text. OnUnitChange writes it again from m_dDpMax.
    m_pEditDpMax->m_bFollowUnitChanges = false;
    m_pStaticDpMaxUnit = new QLabel(m_pGroupDpMax);
    SetDlgCtrlID(m_pStaticDpMaxUnit, IDC_STATICDPMAXUNIT);
    max->addWidget(m_pEditDpMax, 0, 0);
    max->addWidget(m_pStaticDpMaxUnit, 0, 1);
    column->addWidget(m_pGroupDpMax);
}

QWidget* CDlgIndSelDpC::BuildCriteriaGroup()
{
    m_pGroupCriteria = new CXGroupBox(this, IDC_GROUPCRITERIA);
    auto* grid = new QGridLayout(m_pGroupCriteria);
    grid->setContentsMargins(8, 20, 8, 8);
    // The row number is the cascade level used throughout this class: 0 type, 1 family, 2 body
    // material, 3 connection, 4 version, 5 PN. The handlers, the "all" texts and the stored IDs
    // follow the same order, so a change here must be made in all of them.
    const int ids[6][3] = {{IDC_COMBOTYPE, 1453, 23055},    {IDC_COMBOFAMILY, 1454, 23056},
                           {IDC_COMBOMATERIAL, 1344, 23057}, {IDC_COMBOCONNECT, 1341, 23058},
                           {IDC_COMBOVERSION, 1310, 23059},  {IDC_COMBOPN, 1398, 23060}};
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(m_pGroupCriteria);
        SetDlgCtrlID(label, ids[i][1]);
        SetWndTextById(label, ids[i][2]);
        m_pCombo[i] = new CExtComboBox(m_pGroupCriteria);
        SetDlgCtrlID(m_pCombo[i], ids[i][0]);
        grid->addWidget(label, i, 0);
        grid->addWidget(m_pCombo[i], i, 1);
    }
    return m_pGroupCriteria;
}

void CDlgIndSelDpC::ConnectControls()
{
    // The activated signal comes from a user's choice and not from setCurrentIndex. Fills
    // therefore start no handler, and code that sets an item itself has to call the handler where
    // its effects are wanted.
    connect(m_pComboDpStab, &QComboBox::activated, this, [this] { OnCbnSelEndOkDpStab(); });
    connect(m_pComboMvLoc, &QComboBox::activated, this, [this] { OnCbnSelEndOkMvLoc(); });
    connect(m_pComboDpCLoc, &QComboBox::activated, this, [this] { OnCbnSelEndOkDpCLoc(); });
    using Handler = void (CDlgIndSelDpC::*)();
    const Handler cascade[6] = {&CDlgIndSelDpC::OnCbnSelChangeType,    &CDlgIndSelDpC::OnCbnSelChangeFamily,
                                &CDlgIndSelDpC::OnCbnSelChangeBdyMat,  &CDlgIndSelDpC::OnCbnSelChangeConnect,
                                &CDlgIndSelDpC::OnCbnSelChangeVersion, &CDlgIndSelDpC::OnCbnSelChangePN};
    for (int i = 0; i < 6; ++i) {
        // The pointer is copied for each turn so that each lambda keeps the handler of its own
        // level.
        const Handler h = cascade[i];
        connect(m_pCombo[i], &QComboBox::activated, this, [this, h] { (this->*h)(); });
    }
    connect(m_pComboKvs, &QComboBox::activated, this, [this] { OnKvsComboChange(true); });
    // Only what the user types: the fills set the text themselves.
    connect(m_pComboKvs->lineEdit(), &QLineEdit::textEdited, this, [this] { OnKvsComboChange(false); });
    m_pComboKvs->installEventFilter(this);
    // textChanged also fires when the program sets the text; OnEnChangeDpMax tells the two apart
    // by the focus.
    connect(m_pEditDpMax, &QLineEdit::textChanged, this, [this] { OnEnChangeDpMax(); });
    m_pEditDpMax->installEventFilter(this);
    connect(m_pCheckInfoWnd, &QCheckBox::clicked, this, [this] { UpdateInfoWindow(); });
    connect(m_pCheckDpCSet, &QCheckBox::clicked, this, [this] {
        if (m_pCheckDpCSet->hasFocus())
            ClearResults();
    });
}

bool CDlgIndSelDpC::OnInitDialog()
{
    CDlgIndSelBase::OnInitDialog();
    SetDlgItemTextById(IDC_STATICDT, 23054);
    SetWndTextById(GetpButtonSuggest(), 23411);
    SetWndTextById(GetpButtonSelect(), 23420);
    SetWndTextById(GetpButtonCancel(), 23422);
    SetWndTextById(m_pCheckInfoWnd, 23410);
    SetWndTextById(m_pCheckDpCSet, 23399);
    m_pGroupDpMax->SetText(24516);
    if (!m_pToolTip) {
        m_pToolTip = new CMyToolTipCtrl(this);
        const std::pair<QWidget*, int> tips[] = {
            {m_pComboDpStab, kIdsTipBranch}, {m_pComboMvLoc, kIdsTipMvOutside}, {m_pComboDpCLoc, kIdsTipReturn}};
        for (auto [window, text] : tips)
            m_pToolTip->AddToolForWindow(window, AppServices().LoadLocalizedString(text));
        // The type's tip is the text of its chosen item, from the first fill on.
        m_pToolTip->AddToolForWindow(m_pCombo[0], QString());
    }
    const CImageList* icons = SharedImageList(3);
    const std::pair<CXGroupBox*, int> boxes[] = {
        {GetpGroupQ(), 2}, {m_pGroupDpKvs, 5}, {m_pGroupCriteria, 1}};
    for (auto [box, index] : boxes)
        box->SetImageListIcon(icons, index, 0);
    m_pGroupDpKvs->SetControlStyle(CXGroupBox::BS_AUTOCHECKBOX);
    m_pGroupDpMax->SetControlStyle(CXGroupBox::BS_AUTOCHECKBOX);
    m_pStaticKvsRange->clear();
    // The dialog starts in Dp mode, so the Kvs widgets that share the cells with the Dp edit and
    // its unit are hidden.
    m_pComboKvs->hide();
    m_pStaticKvsRange->hide();
    m_pEditDpMax->setEnabled(false);
    m_pStaticDpMaxUnit->setEnabled(false);
    if (!m_pInfoDlg)
        m_pInfoDlg = new CDlgInfoSSelDpC(this);
    // The width kept here is the one UpdateKvsCombo returns to when the "Unknown" text goes.
    m_rectKvsCombo = QRect(QPoint(0, 0), QSize(kDpCKvsComboWidth, m_pComboKvs->sizeHint().height()));
    return true;
}

QString CDlgIndSelDpC::GetDlgCaption() const { return AppServices().LoadLocalizedString(kIdsDpCCaption); }

CSelectedProductList* CDlgIndSelDpC::GetSelectList() { return m_pSelectList.get(); }

CXGroupBox* CDlgIndSelDpC::GetpDpCheck() const { return m_pGroupDpKvs; }

CRViewSSelSS* CDlgIndSelDpC::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    // The result is null without a main frame, before the view exists or when the view is of
    // another class. Callers test it before use.
    return frame ? qobject_cast<CRViewSSelDpC*>(frame->GetExistingRightView(CRViewSSelDpC::kRightViewIndex))
                 : nullptr;
}

void CDlgIndSelDpC::GetInputs(SSelectionInputs* inputs)
{
    auto* dpc = dynamic_cast<SDpCInputs*>(inputs);
    // Inputs of another dialog's type are left untouched, and so are inputs asked for while the
    // fields are still being filled.
    if (!dpc || !m_bInputsReady)
        return;
    dpc->pInfoDlg = m_pInfoDlg;
    dpc->iDpStab = m_iDpStab;
    dpc->iMvLoc = m_iMvLoc;
    dpc->iDpCLoc = m_iDpCLoc;
    double q = 0;
    dpc->dFlow = ReadFlow(q) ? q : 0.0;
    dpc->bDpKnown = m_pGroupDpKvs->GetCheck() == CXGroupBox::BST_CHECKED;
    dpc->bDpMaxKnown = m_pGroupDpMax->GetCheck() == CXGroupBox::BST_CHECKED;
    // Dp and Kvs come from the same member, here and in dKvs below. The reader has to look at
    // iDpStab to know which of the two the number is.
    dpc->dDpOrKvs = m_dDpOrKvs;
    dpc->dDpMax = m_dDpMax;
    dpc->dKvs = m_dDpOrKvs;
    WriteLowerCriteria(dpc, m_pCombo[2], m_pCombo[3], m_pCombo[4], m_pCombo[5]);
}

bool CDlgIndSelDpC::IsDpCSetChecked() const { return m_pCheckDpCSet->isChecked(); }

void CDlgIndSelDpC::FocusSuggest()
{
    if (QPushButton* b = GetpButtonSuggest())
        b->setFocus();
}

// ---- Installation ---------------------------------------------------------------------------

void CDlgIndSelDpC::FillInstallCombo(CExtComboBox* combo, const CSortedList& list, int index, int tipIndex0, int tipOther)
{
    combo->FillInCombo(list, QString());
    // An index outside the list falls back to the first item: a stored 2 in a list of two entries
    // selects 0. An empty list leaves -1, which then shows the tip for "other than 0".
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : (combo->count() > 0 ? 0 : -1));
    m_pToolTip->UpdateTipText(combo, AppServices().LoadLocalizedString(combo->currentIndex() == 0 ? tipIndex0 : tipOther));
}

void CDlgIndSelDpC::FillDpStabCombo(int index)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetDpCDpStabList(&list);
    FillInstallCombo(m_pComboDpStab, list, index, kIdsTipBranch, kIdsTipControlValve);
}

void CDlgIndSelDpC::FillMvLocCombo(int index)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetDpCMvLocList(&list);
    FillInstallCombo(m_pComboMvLoc, list, index, kIdsTipMvOutside, kIdsTipMvInside);
}

void CDlgIndSelDpC::FillDpCLocCombo(int index)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetDpCLocList(&list, kDpCContext);
    FillInstallCombo(m_pComboDpCLoc, list, index, kIdsTipReturn, kIdsTipSupply);
}

void CDlgIndSelDpC::OnCbnSelEndOkDpStab()
{
    const int index = m_pComboDpStab->currentIndex();
    // Index 1 is the mode with a control valve, where the Kvs combo takes the place of the Dp edit
    // and its unit.
    if (index == 1) {
        m_pGroupDpKvs->SetText(IsDpCCvUnit() ? kIdsCvControlValve : kIdsKvsControlValve);
        GetpEditDp()->hide();
        GetpStaticDpUnit()->hide();
        m_pComboKvs->show();
    } else {
        m_pGroupDpKvs->SetText(kIdsDpBranch);
        GetpEditDp()->show();
        GetpStaticDpUnit()->show();
        m_pComboKvs->hide();
    }
    // A number entered in one mode means nothing in the other, so a change of mode always starts
    // with an unknown value. The handler is called because SetCheck is followed by no click.
    m_pGroupDpKvs->SetCheck(CXGroupBox::BST_UNCHECKED);
    OnDpKnownCheck();
    m_pToolTip->UpdateTipText(m_pComboDpStab,
                              AppServices().LoadLocalizedString(index == 1 ? kIdsTipControlValve : kIdsTipBranch));
    // OnDpKnownCheck goes by the combo's index and not by this member, so it may be set after that
    // call. The information window was refreshed there with the old mode, hence the second refresh
    // at the end.
    m_iDpStab = index;
    if (CExtEdit* flow = GetpEditFlow())
        flow->show();
    UpdateInfoWindow();
}

void CDlgIndSelDpC::OnCbnSelEndOkMvLoc()
{
    ClearResults();
    const int index = m_pComboMvLoc->currentIndex();
    m_pToolTip->UpdateTipText(m_pComboMvLoc,
                              AppServices().LoadLocalizedString(index == 0 ? kIdsTipMvOutside : kIdsTipMvInside));
    m_iMvLoc = index;
    // The Kvs bounds depend on where the measuring valve sits, see ComputeKvsRange. An unreadable
    // flow leaves q at 0, which clears the text.
    if (m_pComboDpStab->currentIndex() == 1) {
        double q = 0;
        ReadFlow(q);
        m_pStaticKvsRange->setText(GetKvsRangeText(q));
    }
    UpdateInfoWindow();
}

void CDlgIndSelDpC::OnCbnSelEndOkDpCLoc()
{
    // Must be set before the fills below, because FillLevelCombo sends it with each catalogue
    // request.
    m_iDpCLoc = m_pComboDpCLoc->currentIndex();
    m_pToolTip->UpdateTipText(m_pComboDpCLoc,
                              AppServices().LoadLocalizedString(m_iDpCLoc == 0 ? kIdsTipReturn : kIdsTipSupply));
    UpdateInfoWindow();
    FillTypeCombo(QString());
    FillFamilyCombo(QString());
    // Goes on from the family down to the PN, and the last step clears the results. Type and
    // family were refilled just above.
    OnCbnSelChangeFamily();
}

// ---- Dp, Kvs and Dp max ---------------------------------------------------------------------

void CDlgIndSelDpC::UpdateKvsCombo(bool checked)
{
    // Checking the group empties the combo for a new value, and unchecking writes "Unknown" into
    // it. A value to be restored must therefore be set after this call.
    if (checked) {
        m_pComboKvs->setFixedWidth(m_rectKvsCombo.width());
        m_pComboKvs->setEnabled(true);
        SetDpCComboText(m_pComboKvs, QString());
        m_pStaticKvsRange->show();
    } else {
        m_pComboKvs->setFixedWidth(m_rectKvsCombo.width() + kDpCKvsComboWidening);
        m_pComboKvs->setEnabled(false);
        SetDpCComboText(m_pComboKvs, AppServices().LoadLocalizedString(kIdsDpCUnknown));
        m_pStaticKvsRange->hide();
    }
}

void CDlgIndSelDpC::OnDpKnownCheck()
{
    ClearResults();
    const int state = m_pGroupDpKvs->GetCheck();
    // The base handler must run before the mode test, since it shows the Dp edit that Kvs mode has
    // to hide again.
    OnDpCheckChanged(state);
    if (m_pComboDpStab->currentIndex() == 1) {
        // The Kvs combo stands where the Dp edit and its unit are, which the base shows again.
        GetpEditDp()->hide();
        GetpStaticDpUnit()->hide();
        UpdateKvsCombo(state == CXGroupBox::BST_CHECKED);
        if (state == CXGroupBox::BST_CHECKED)
            m_pComboKvs->setFocus();
    } else {
        m_pStaticKvsRange->hide();
    }
}

void CDlgIndSelDpC::FillKvsCombo(double value)
{
    const bool cv = IsDpCCvUnit();
    m_pComboKvs->clear();
    auto* series = m_pProductDB ? dynamic_cast<CDB_MultiString*>(
                                      m_pProductDB->Get(cv ? QStringLiteral("CV_SERIES") : QStringLiteral("REYNARD_SERIES")).MP)
                                : nullptr;
    // The series texts are in the user's unit, so the SI value is converted once and compared
    // there.
    const double user = ConvertSIToUser(PHYS_VALVCOEFF, value);
    int found = -1;
    if (series)
        for (const auto& [index, text] : series->GetStrings()) {
            (void)index;
            m_pComboKvs->addItem(text);
            double number = 0;
            // The comparison is exact. A value of 4 selects the item "4.0"; 4.2 without such an
            // item is shown as the text "4.20" when the group is checked, and as "Unknown" when it
            // is not. With a value of 0 no item is looked for.
            if (user > 0.0 && ReadDoubleText(text, number) == PARSE_VALID && number == user)
                found = m_pComboKvs->count() - 1;
        }
    if (found >= 0) {
        m_pComboKvs->setCurrentIndex(found);
        return;
    }
    const bool checked = m_pGroupDpKvs->GetCheck() == CXGroupBox::BST_CHECKED;
    SetDpCComboText(m_pComboKvs, checked ? QString::asprintf("%.2f", user)
                                      : AppServices().LoadLocalizedString(kIdsDpCUnknown));
}

// The output changes only for a valid number above 0, while the return value tells about parsing
// alone. A typed 0 can thus return PARSE_VALID and leave out as it was, so ReadInputs starts from
// 0.0 and tests both.
int CDlgIndSelDpC::ReadKvs(double& out)
{
    double v = 0;
    const int result = ReadDoubleCombo(m_pComboKvs, v);
    if (result == PARSE_VALID && v > 0.0)
        out = ConvertUserToSI(PHYS_VALVCOEFF, v);
    return result;
}

void CDlgIndSelDpC::OnKvsComboChange(bool picked)
{
    // While the text is unreadable the last good Kvs stays in the member. ReadInputs sets it to
    // -1.0 if the text is still no use at Suggest.
    ReadKvs(m_dDpOrKvs);
    ClearResults();
    if (!picked || m_bRViewEmpty)
        UpdateInfoWindow();
}

void CDlgIndSelDpC::OnKvsComboKillFocus(QWidget* newFocus)
{
    // Leaving the combo for another widget of its own group is not checked: the user may be about
    // to uncheck the group, which makes the text irrelevant.
    if (IsDpCWithin(newFocus, m_pGroupDpKvs) && !IsDpCWithin(newFocus, m_pComboKvs))
        return;
    // Moving to the mode combo discards the value anyway, and moving inside the Kvs combo is not
    // leaving it. A message here would only get in the way.
    if (IsDpCWithin(newFocus, m_pComboDpStab) || IsDpCWithin(newFocus, m_pComboKvs))
        return;
    double v = 0;
    const int result = ReadDoubleCombo(m_pComboKvs, v);
    // Unreadable and negative values are refused and the focus goes back. A 0 passes here and is
    // dealt with at Suggest.
    if (result == PARSE_INVALID || (result == PARSE_VALID && v < 0.0)) {
        AppServices().MessageBoxById(kIdsDpCInvalidKvs, MB_OK);
        m_pComboKvs->setFocus();
    }
}

// Gives the largest controller size key allowed for this flow, from the pipes that suit it. The
// result is -1 when the data or a fitting pipe is missing, which ComputeKvsRange takes as "no
// range".
int CDlgIndSelDpC::LargestSizeForFlow(double flow) const
{
    const CWaterChar* wc = GetProjectWC();
    CDS_TechnicalParameter* tech = m_pProjectDB ? CKelDatastruct::GetpTechParams(m_pProjectDB) : nullptr;
    if (!wc || !tech || !m_pProductDB)
        return -1;
    // A list of its own, so that showing the bounds while the user types does not disturb the
    // suggestions in m_pSelectList.
    CSelectPipeList pipes(wc, 1);
    pipes.SelectPipes(dynamic_cast<CTable*>(GetPipeSeriesIDPtr().MP), dynamic_cast<CDB_Pipe*>(GetPipeSizeIDPtr().MP),
                      flow);
    IDPTR smallest, largest;
    pipes.GetBestPipes(&smallest, &largest);
    auto* largestPipe = dynamic_cast<CDB_Pipe*>(largest.MP);
    if (!largestPipe)
        return -1;
    auto* sizes = dynamic_cast<CTable*>(m_pProductDB->Get(QStringLiteral("DN_TAB")).MP);
    // The size may lie above the largest pipe by the project's shift, but not beyond the size
    // table. With 10 sizes and a shift of 1, key 6 gives 7 and key 10 stays 10.
    return std::min(sizes ? sizes->GetItemCount() : 0,
                    largestPipe->GetSizeKey(m_pProductDB) + tech->GetInt(CDS_TechnicalParameter::eSizeShiftAbove));
}

// Collects the lowest and highest Dp set points of the controllers that could serve this flow, and
// the proportional band at the lowest one. The outputs mean something only when true is returned.
bool CDlgIndSelDpC::TakeDplBounds(double flow, int largestSize, double rho, double& low, double& high, double& band)
{
    auto* controllers = m_pProductDB ? dynamic_cast<CTable*>(m_pProductDB->Get(QStringLiteral("DPCONTR_TAB")).MP) : nullptr;
    if (!controllers)
        return false;
    // The three IDs used as filters below are members, so they are first brought in line with the
    // combos.
    RefreshIDs();
    // Start values that the first controller taken is sure to replace: no set point is above
    // DBL_MAX.
    low = DBL_MAX;
    high = 0.0;
    band = 0.0;
    bool taken = false;
    for (IDPTR p = controllers->GetFirst(); p.MP; p = controllers->GetNext()) {
        auto* dpc = dynamic_cast<CDB_DpController*>(p.MP);
        if (!dpc || !dpc->IsSelectable(kDpCAvailability))
            continue;
        // Family, body material, version and DpC location do not narrow the range.
        if ((!m_strTypeID.isEmpty() && dpc->GetTypeIDPtr().ID != m_strTypeID)
            || (!m_strConnectID.isEmpty() && dpc->GetConnectIDPtr().ID != m_strConnectID)
            || (!m_strPNID.isEmpty() && dpc->GetPNIDPtr(true).ID != m_strPNID) || dpc->GetSizeKey() > largestSize)
            continue;
        CDB_DpCCharacteristic* ch = dpc->GetDpCCharacteristic();
        // A bound of -1.0 marks a missing set point. Taken as a number it would win the minimum
        // and spoil the range.
        if (!ch || dpc->GetDplmin() == -1.0 || dpc->GetDplmax() == -1.0)
            continue;
        // The controller must be able to pass this flow, whatever its set points are.
        if (flow < ch->GetQmin(rho, 0.0) || flow > ch->GetQmax(rho))
            continue;
        taken = true;
        const double lo = dpc->GetDplmin();
        high = std::max(high, dpc->GetDplmax());
        // The band relative to the set point, whichever way the characteristic gives it.
        const double pb = ch->GetPB(lo);
        // An absolute band is divided by the set point: 4000 at a lowest set point of 20000 gives
        // 0.2. A band that is already relative is used as it stands.
        const double relative = ch->IsPBAbsolute() ? pb / lo : pb;
        // The band belongs to the controller with the lowest set point, while the highest set
        // point may come from another one. If two share the lowest, the smaller band counts: 5000
        // with 0.4 and then 5000 with 0.3 ends as 5000 and 0.3.
        if (lo < low) {
            low = lo;
            band = relative;
        } else if (lo == low) {
            band = std::min(band, relative);
        }
    }
    return taken;
}

// Turns the set point bounds into Kvs bounds for the control valve. On false the outputs are not
// written, so callers must not use them then.
bool CDlgIndSelDpC::ComputeKvsRange(double flow, double& KvsMin, double& KvsMax, double& DpMin, double& DpMax)
{
    const CWaterChar* wc = GetProjectWC();
    CDS_TechnicalParameter* tech = m_pProjectDB ? CKelDatastruct::GetpTechParams(m_pProjectDB) : nullptr;
    const int largestSize = LargestSizeForFlow(flow);
    if (!wc || !tech || largestSize < 0)
        return false;
    const double rho = wc->GetDens();
    double low = 0, high = 0, band = 0;
    if (!TakeDplBounds(flow, largestSize, rho, low, high, band))
        return false;
    // With the measuring valve inside the stabilised Dp the control valve keeps its authority
    // over the band, and the measuring valve its minimum Dp.
    if (m_pComboMvLoc->currentIndex() == 1) {
        // An example: low 10000, band 0.4 and minimum authority 0.5 give 1.4 x 0.5 x 10000 = 7000.
        // For the upper bound, 60000 less a minimum Dp of 3000 leaves 57000.
        low = (band + 1.0) * tech->GetValue(CDS_TechnicalParameter::eCvMinAuthor) * low;
        high -= tech->GetValue(CDS_TechnicalParameter::eValvMinDp);
    }
    // A bound at or below 0 would give an infinite or undefined Kvs: no range.
    if (low <= 0.0 || high <= 0.0 || low >= high)
        return false;
    // Kv = 36000 q sqrt(rho / Dp) (CalcKvFromQDp): the highest Dp gives the smallest Kvs.
    DpMin = low;
    DpMax = high;
    // By that formula, q 0.0001 and rho 1000 give about 1.14 at a Dp of 10000 and about 0.57 at
    // 40000, so the low Dp belongs to KvsMax.
    KvsMax = CalcKvFromQDp(flow, low, rho);
    KvsMin = CalcKvFromQDp(flow, high, rho);
    return true;
}

QString CDlgIndSelDpC::GetKvsRangeText(double flow)
{
    double KvsMin = 0, KvsMax = 0, DpMin = 0, DpMax = 0;
    // The test order keeps the work small: nothing is computed in Dp mode or without a positive
    // flow. The empty text then clears the label instead of leaving old bounds in it.
    if (m_pComboDpStab->currentIndex() != 1 || !(flow > 0.0) || !ComputeKvsRange(flow, KvsMin, KvsMax, DpMin, DpMax))
        return QString();
    // The bounds are computed in SI and converted here, so the label agrees with the unit of the
    // Kvs combo.
    auto text = [](double SI) {
        const double user = ConvertSIToUser(PHYS_VALVCOEFF, SI);
        return QString(FormatDouble(user, user > 1.0 ? 3 : 2, 0, true));
    };
    return u'[' + text(KvsMin) + u';' + text(KvsMax) + u']';
}

void CDlgIndSelDpC::OnDpMaxCheck()
{
    ClearResults();
    if (m_pGroupDpMax->GetCheck() == CXGroupBox::BST_CHECKED) {
        m_pEditDpMax->setEnabled(true);
        m_pEditDpMax->setFocus();
        // Checking the group empties the edit, so a restored limit has to be written after this
        // handler has run, as RestoreRecordValues does.
        m_pEditDpMax->SetText(QString());
        m_pStaticDpMaxUnit->setEnabled(true);
    } else {
        // 0.0 means "no limit" wherever m_dDpMax is used in this class. It must be reset here,
        // because the text below is no number and the focus test keeps OnEnChangeDpMax from
        // acting.
        m_dDpMax = 0.0;
        m_pEditDpMax->SetText(AppServices().LoadLocalizedString(kIdsDpCUnknown));
        m_pEditDpMax->setEnabled(false);
        m_pStaticDpMaxUnit->setEnabled(false);
    }
}

void CDlgIndSelDpC::OnEnChangeDpMax()
{
    // Text set by the program, such as "Unknown" or a converted value, leaves the results alone;
    // typing clears them.
    if (m_pEditDpMax->hasFocus())
        ClearResults();
}

// Typing does not store the limit; that happens here when the focus leaves, and again in
// ReadInputs. Unreadable, zero and negative entries count as no limit.
void CDlgIndSelDpC::OnEnKillFocusDpMax()
{
    double v = 0;
    const int result = ReadPhysValueWnd(m_pEditDpMax, PHYS_DIFFPRESS, v);
    m_dDpMax = result == PARSE_VALID && v > 0.0 ? v : 0.0;
}

void CDlgIndSelDpC::OnEditEnter(QWidget* input)
{
    if (input != m_pEditDpMax) {
        CDlgIndSelBase::OnEditEnter(input);
        return;
    }
    // Moving the focus away makes the Dp max edit lose it, and the event filter then stores the
    // value. The Suggest posted below thus finds the limit already taken over.
    FocusSuggest();
    if (CExtEdit* dp = GetpEditDp())
        dp->setFocus();
    PostCommand(GetpButtonSuggest());
}

// ---- The criteria cascade -------------------------------------------------------------------

void CDlgIndSelDpC::FillCriteriaCombo(int level, const CSortedList& list, const QString& ID, int allTextId)
{
    CExtComboBox* combo = m_pCombo[level];
    // An ID that is found becomes the current item; index 0 is the "all" item. The search below is
    // therefore tried only while the combo stands at 0 or has no item.
    combo->FillInCombo(list, ID, allTextId);
    // A stored ID cut to 23 characters takes the item whose ID begins with it.
    if (combo->currentIndex() <= 0 && ID.size() == kDpCStoredIDLength)
        for (int i = 0; i < combo->count(); ++i) {
            auto* object = static_cast<CData*>(combo->itemData(i).value<void*>());
            // The "all" item may carry no object, hence the null test before its ID is read.
            if (object && object->GetID().startsWith(ID)) {
                combo->setCurrentIndex(i);
                break;
            }
        }
    // Each fill can change the current item, so the cached IDs are renewed here and not left to
    // the callers.
    RefreshIDs();
}

// An empty ID means "all" at that level. Queries then do not filter by it, and WriteRecord stores
// a null reference.
QString CDlgIndSelDpC::CurrentID(int level) const { return m_pCombo[level]->GetCBCurSelIDPtr().ID; }

// Only these three are cached, because TakeDplBounds filters by type, connection and PN. Other
// code asks CurrentID.
void CDlgIndSelDpC::RefreshIDs()
{
    m_strTypeID = CurrentID(0);
    m_strConnectID = CurrentID(3);
    m_strPNID = CurrentID(5);
}

void CDlgIndSelDpC::FillLevelCombo(int level, const QString& ID)
{
    // The combos above the level narrow it (the version does not narrow the PN list).
    QString id[5];
    // For level 2 the type and the family are taken and the other entries stay empty. For level 5
    // the loop ends after the version, the last entry of the array.
    for (int i = 0; i < level && i < 5; ++i)
        id[i] = CurrentID(i);
    const SChoiceRequest request{.kind = EProductKind::DpController,
                                 .type = id[0],
                                 .family = id[1],
                                 .bodyMaterial = id[2],
                                 .connect = id[3],
                                 .version = id[4],
                                 .context = kDpCContext,
                                 .dpcLocation = m_iDpCLoc};
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetChoiceList(&list, EChoiceLevel(level), request);
    FillCriteriaCombo(level, list, ID, kIdsDpCAll[level]);
}

void CDlgIndSelDpC::FillTypeCombo(const QString& ID)
{
    FillLevelCombo(0, ID);
    // The type combo shows its own text as its tip, so the tip must be renewed after each fill.
    m_pToolTip->UpdateTipText(m_pCombo[0], m_pCombo[0]->currentText());
}

void CDlgIndSelDpC::FillFamilyCombo(const QString& ID) { FillLevelCombo(1, ID); }
void CDlgIndSelDpC::FillBdyMatCombo(const QString& ID) { FillLevelCombo(2, ID); }
void CDlgIndSelDpC::FillConnectCombo(const QString& ID) { FillLevelCombo(3, ID); }
void CDlgIndSelDpC::FillVersionCombo(const QString& ID) { FillLevelCombo(4, ID); }
void CDlgIndSelDpC::FillPNCombo(const QString& ID) { FillLevelCombo(5, ID); }

// Each handler of the cascade refills the next lower combo with "all" and calls that combo's
// handler. A new type thus runs through family, material, connection and version down to the PN,
// where the results are cleared once.
void CDlgIndSelDpC::OnCbnSelChangeType()
{
    FillFamilyCombo(QString());
    OnCbnSelChangeFamily();
}

void CDlgIndSelDpC::OnCbnSelChangeFamily()
{
    FillBdyMatCombo(QString());
    OnCbnSelChangeBdyMat();
}

void CDlgIndSelDpC::OnCbnSelChangeBdyMat()
{
    FillConnectCombo(QString());
    OnCbnSelChangeConnect();
}

void CDlgIndSelDpC::OnCbnSelChangeConnect()
{
    FillVersionCombo(QString());
    OnCbnSelChangeVersion();
}

void CDlgIndSelDpC::OnCbnSelChangeVersion()
{
    FillPNCombo(QString());
    OnCbnSelChangePN();
}

// The end of the chain for a change at any level, so what must follow each change of criteria
// belongs here.
void CDlgIndSelDpC::OnCbnSelChangePN()
{
    RefreshIDs();
    ClearResults();
}

void CDlgIndSelDpC::SelectCombosByIDs(const QString& typeID, const QString& familyID, const QString& materialID,
                                      const QString& connectID, const QString& versionID, const QString& PNID)
{
    // True when the combo's item changed, so that the levels below are refilled.
    auto take = [this](int level, const QString& ID) {
        CExtComboBox* combo = m_pCombo[level];
        // An ID that is not found, or an empty one, leads to item 0, the "all" item.
        const int found = combo->FindItemByID(ID);
        const int at = found < 1 ? 0 : found;
        // The second test covers an empty combo, where even item 0 does not exist.
        if (at == combo->currentIndex() || at >= combo->count())
            return false;
        combo->setCurrentIndex(at);
        return true;
    };
    // The levels go from top to bottom because a changed item resets the ones below to "all". If
    // the material changes, the connection, version and PN are refilled first and then take their
    // own IDs from the calls that follow.
    if (take(0, typeID)) {
        FillFamilyCombo(QString());
        OnCbnSelChangeFamily();
    }
    if (take(1, familyID))
        OnCbnSelChangeFamily();
    if (take(2, materialID))
        OnCbnSelChangeBdyMat();
    if (take(3, connectID))
        OnCbnSelChangeConnect();
    if (take(4, versionID))
        OnCbnSelChangeVersion();
    // Nothing depends on the PN, so the result is not needed.
    take(5, PNID);
    RefreshIDs();
}

// ---- Information window ---------------------------------------------------------------------

void CDlgIndSelDpC::UpdateInfoWindow()
{
    // Many handlers call this freely. It does nothing while the dialog is hidden or still being
    // filled, which keeps half-set inputs out of the window.
    if (!isVisible() || !m_bInputsReady || !m_pInfoDlg)
        return;
    // The check box decides whether the window exists: unchecking it destroys the window, and the
    // next update after checking it creates it again.
    if (!m_pCheckInfoWnd->isChecked()) {
        if (m_pInfoDlg->HasWindow())
            m_pInfoDlg->DestroyWindow();
        return;
    }
    if (!m_pInfoDlg->HasWindow())
        m_pInfoDlg->CreateModeless();
    const bool known = m_pGroupDpKvs->GetCheck() == CXGroupBox::BST_CHECKED;
    double dp = 0.0;
    if (known) {
        double q = 0;
        const CWaterChar* wc = GetProjectWC();
        // In Kvs mode the Dp across the control valve is computed from flow and Kvs. Without a
        // readable flow or water data it stays 0.0, while the Kvs itself is still passed on.
        if (m_iDpStab == 1 && ReadFlow(q) && wc)
            dp = CalcDpFromQKv(q, m_dDpOrKvs, wc->GetDens());
        else if (m_iDpStab == 0)
            dp = m_dDpOrKvs;
    }
    m_pInfoDlg->SetSelectionData(m_iDpStab, m_iMvLoc, m_iDpCLoc, known, dp, m_dDpOrKvs);
    if (auto* view = qobject_cast<CRViewSSelDpC*>(GetLinkedRView()))
        view->RefreshInfoDialog(m_pInfoDlg);
}

void CDlgIndSelDpC::UpdateLeftPaneCaption()
{
    UpdateInfoWindow();
    CDlgIndSelBase::UpdateLeftPaneCaption();
}

// Adds the information window to the base's work, so a handler that clears the results has
// refreshed the window with the inputs as they stand at that moment.
void CDlgIndSelDpC::ClearResults()
{
    CDlgIndSelBase::ClearResults();
    UpdateInfoWindow();
}

void CDlgIndSelDpC::OnDestroy()
{
    if (m_pInfoDlg)
        m_pInfoDlg->DestroyWindow();
    RefreshIDs();
}

void CDlgIndSelDpC::OnDeactivateDialog()
{
    // The information window exists only while the dialog is shown.
    if (m_pInfoDlg)
        m_pInfoDlg->DestroyWindow();
}

// ---- Events ---------------------------------------------------------------------------------

bool CDlgIndSelDpC::event(QEvent* e)
{
    if (CWindowMessage* m = AsWindowMessage(e)) {
        if (m->Message() == WM_USER_EDITSSELDPC) {
            auto* record = dynamic_cast<CDS_SSelDpC*>(ResolveEditedRecord(*m));
            m->Result = 0;
            if (record)
                EditSSelDpC(record);
            return true;
        }
        if (m->Message() == WM_USER_DPCINFOCLOSE) {
            // The window reports that it is being closed. The check box must be cleared as well,
            // or the next UpdateInfoWindow would open the window again.
            if (m_pInfoDlg)
                m_pInfoDlg->DestroyWindow();
            m_pCheckInfoWnd->setChecked(false);
            m->Result = 0;
            return true;
        }
    }
    if (const NMHDR* header = NotifyHeaderOf(e); header && header->code == NM_ENTERKEY) {
        // Enter in the Dp max or the Kvs suggests as in the other inputs.
        if (int(header->idFrom) == IDC_EDITDPMAX || int(header->idFrom) == IDC_COMBOKVSSERIES) {
            OnEditEnter(GetDlgItem(int(header->idFrom)));
            return true;
        }
    }
    return CDlgIndSelBase::event(e);
}

bool CDlgIndSelDpC::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Opening the drop-down list or switching to another window also takes the focus. Neither
        // ends the input, and without this test the "invalid value" message could appear over the
        // open list.
        if (watched == m_pComboKvs && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            OnKvsComboKillFocus(QApplication::focusWidget());
        else if (watched == m_pEditDpMax)
            OnEnKillFocusDpMax();
    }
    // The base filter sees the event as well, so nothing is swallowed here.
    return CDlgIndSelBase::eventFilter(watched, e);
}

bool CDlgIndSelDpC::OnCommand(int id)
{
    if (id == IDC_GROUPDPKVS) {
        // A click on the group's title has already changed its check state. The handler reads that
        // state and brings the inputs in line.
        OnDpKnownCheck();
        return true;
    }
    if (id == IDC_GROUPDPMAX) {
        OnDpMaxCheck();
        return true;
    }
    return CDlgIndSelBase::OnCommand(id);
}

// ---- Flow and Dp ----------------------------------------------------------------------------

void CDlgIndSelDpC::OnEnChangeFlow()
{
    if (m_bRefreshing)
        return;
    CDlgIndSelBase::OnEnChangeFlow();
    // Results are dropped only for typed changes, while the Kvs bounds below follow each change,
    // also one made by the program.
    if (CExtEdit* flow = GetpEditFlow(); flow && flow->hasFocus())
        ClearResults();
    if (m_pComboDpStab->currentIndex() == 1) {
        double q = 0;
        ReadFlow(q);
        m_pStaticKvsRange->setText(GetKvsRangeText(q));
    }
}

void CDlgIndSelDpC::OnEnChangeDp()
{
    if (m_bRefreshing)
        return;
    // In the same way only typed text reaches m_dDpOrKvs. Code that fills the edit has to set the
    // member itself, as RestoreRecordValues does.
    if (CExtEdit* dp = GetpEditDp(); dp && dp->hasFocus()) {
        ReadDp(m_dDpOrKvs);
        ClearResults();
    }
}

void CDlgIndSelDpC::OnEnKillFocusFlow()
{
    // The base finishes with the flow first, so that the view refreshes the window afterwards.
    CDlgIndSelBase::OnEnKillFocusFlow();
    if (auto* view = qobject_cast<CRViewSSelDpC*>(GetLinkedRView()))
        view->RefreshInfoDialog(m_pInfoDlg);
}

// ---- Suggest --------------------------------------------------------------------------------

bool CDlgIndSelDpC::ReadInputs()
{
    if (!GetpEditFlow())
        return false;
    double q = 0;
    const bool flowValid = ReadFlow(q);
    // The members are read from the combos again, so the selection runs on what the dialog shows
    // now.
    m_iDpStab = m_pComboDpStab->currentIndex();
    m_iMvLoc = m_pComboMvLoc->currentIndex();
    m_iDpCLoc = m_pComboDpCLoc->currentIndex();
    double value = 0.0;
    bool valueValid = false;
    if (m_iDpStab != 0)
        valueValid = ReadKvs(value) == PARSE_VALID && value > 0.0;
    else
        valueValid = ReadDp(value);
    // -1.0 marks a missing value. The selection gets the group's check state next to it and can
    // tell whether a value was meant to be known.
    m_dDpOrKvs = valueValid ? value : -1.0;
    bool asked = false;
    // With an unreadable flow the question is skipped: the run fails anyway, and
    // OnBnClickedSuggest has its own message for the flow.
    if (!valueValid && m_pGroupDpKvs->GetCheck() == CXGroupBox::BST_CHECKED && flowValid) {
        asked = true;
        int answer = 0;
        if (m_iDpStab != 0) {
            const QString word = AppServices().LoadLocalizedString(IsDpCCvUnit() ? kIdsDpCCvWord : kIdsDpCKvsWord);
            // Without an application object no question can be shown with the unit word, and the
            // default answer for Yes/No is used.
            answer = QORApp ? QORApp->MessageBoxById(kIdsDpCNoValueQuestion, word, MB_YESNO | MB_ICONQUESTION)
                            : DefaultMessageBoxAnswer(MB_YESNO);
        } else {
            answer = AppServices().MessageBoxById(kIdsDpCNoDpQuestion, MB_YESNO | MB_ICONQUESTION);
        }
        // Yes unchecks the group and posts a fresh Suggest, which then runs without the value. No
        // leaves everything for the user to correct. In both cases this run ends, as asked makes
        // the method return false.
        if (answer == IDYES) {
            m_pGroupDpKvs->SetCheck(CXGroupBox::BST_UNCHECKED);
            OnDpKnownCheck();
            ResuggestLater();
        }
    }
    double max = 0;
    const int result = ReadPhysValueWnd(m_pEditDpMax, PHYS_DIFFPRESS, max);
    // Also the way taken with an unchecked group, whose edit shows "Unknown". The limit is
    // optional, so a bad entry switches it off without ending the suggestion.
    if (result != PARSE_VALID || max <= 0.0) {
        m_pGroupDpMax->SetCheck(CXGroupBox::BST_UNCHECKED);
        OnDpMaxCheck();
    } else {
        m_dDpMax = max;
    }
    RefreshIDs();
    return flowValid && !asked;
}

void CDlgIndSelDpC::ResuggestLater()
{
    ClearResults();
    PostCommand(GetpButtonSuggest());
}

void CDlgIndSelDpC::SetMvLocation(int index)
{
    ClearResults();
    m_pComboMvLoc->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the handler is called to renew the member, the
    // tip and the Kvs bounds before Suggest runs.
    OnCbnSelEndOkMvLoc();
    PostCommand(GetpButtonSuggest());
}

int CDlgIndSelDpC::FillCandidates(CSortedList& candidates, bool withCriteria) const
{
    candidates.PurgeAll();
    if (!m_pProductDB)
        return 0;
    // Without criteria all six IDs go out empty, but the controller's location still restricts the
    // query. The widened search is thus wider in the catalogue criteria only.
    auto id = [this, withCriteria](int level) { return withCriteria ? CurrentID(level) : QString(); };
    return m_pProductDB->GetDpCList(&candidates, m_iDpCLoc, id(0), id(1), id(2), id(3), id(4), id(5), kDpCContext, 0,
                                    INT_MAX, 0);
}

// Needs a list already renewed and supplied with pipes. The count is returned, and clean tells the
// caller whether warnings have to be dealt with.
int CDlgIndSelDpC::RunSelectDpC(const CSortedList& candidates, bool& clean)
{
    return m_pSelectList->SelectDpC(&candidates, clean, m_iDpStab, m_iMvLoc,
                                    m_pGroupDpKvs->GetCheck() == CXGroupBox::BST_CHECKED, m_dFlow, m_dDpOrKvs,
                                    CurrentID(5), kDpCAvailability, true);
}

void CDlgIndSelDpC::OnBnClickedSuggest()
{
    const ISelectionTab* tab = GetSelectionTab();
    // Suggest is often posted and not called directly, so another dialog may be current by the
    // time it runs. Then nothing is done.
    if (!tab || tab->GetCurrentDialogKey() != m_eSelectionKind)
        return;
    ClearResults();
    CWaitCursor wait;
    if (!ReadInputs()) {
        // ReadInputs also fails after a question to the user, which needs no further message. Only
        // a missing flow is reported here.
        if (!(m_dFlow > 0.0)) {
            AppServices().MessageBoxById(kIdsDpCZeroFlow, MB_OK);
            if (CExtEdit* flow = GetpEditFlow())
                flow->setFocus();
        }
        return;
    }
    CSortedList candidates;
    FillCandidates(candidates, true);
    // A new list for each run, so flags and products of the last one cannot mix in. ProposeWidened
    // runs on this same list and its pipes.
    RenewSelectList(m_pSelectList, GetProjectWC(), 1);
    if (const CMainFrame* frame = GetMainFrame())
        m_pSelectList->SelectPipes(frame->GetIndSelPipeSeries(), frame->GetIndSelPipeSize(), m_dFlow);
    bool clean = false;
    if (RunSelectDpC(candidates, clean) > 0) {
        // Registered with the view, which is empty by now.
        ClearResultView();
        // Set after ClearResultView and before the view is filled, so that the buttons are updated
        // for a view with content.
        m_bRViewEmpty = false;
        UpdateEditModeButtons();
        if (auto* view = qobject_cast<CRViewSSelDpC*>(GetLinkedRView()))
            view->Suggest(m_pSelectList.get(), dynamic_cast<CDS_SSel*>(FindEditedRecord()), m_bEditMode,
                          IsDpCSetChecked());
        // The suggestions are already on show when the warnings are raised, so the user can
        // compare them with the proposal.
        if (!clean)
            ProposeOnWarnings();
        return;
    }
    bool anyCriterion = false;
    for (int level = 0; level < 6; ++level)
        anyCriterion |= !CurrentID(level).isEmpty();
    // With six empty IDs the wider query would be the same as the one that has just failed, so it
    // is tried only if at least one criterion was set.
    if (anyCriterion)
        ProposeWidened();
}

void CDlgIndSelDpC::ProposeOnWarnings()
{
    // allLow and allHigh start true and fall at the first controller without that flag. Two
    // controllers flagged low and one without a flag leave both false. The loop can then stop
    // early, since anyOtherSide counts only together with one of them.
    bool anyOtherSide = false, allLow = true, allHigh = true;
    for (const auto& [key, selected] : m_pSelectList->GetSelected()) {
        (void)key;
        anyOtherSide |= selected->IsFlagSet(CSelectDpCList::eDplFirst);
        allLow = allLow && selected->IsFlagSet(CSelectDpCList::eDplLow);
        allHigh = allHigh && selected->IsFlagSet(CSelectDpCList::eDplHigh);
        if (!allLow && !allHigh)
            break;
    }
    if ((allLow || allHigh) && anyOtherSide) {
        CDlgNoDpCFound dlg;
        // On OK the measuring valve moves to the other side, 0 to 1 or 1 to 0, and Suggest is
        // posted for the new location.
        if (dlg.Display(m_pSelectList->GetDpl(), m_iDpStab, m_iMvLoc) == IDOK)
            SetMvLocation(m_iMvLoc == 0 ? 1 : 0);
        return;
    }
    AppServices().MessageBoxById(kIdsDpCNoDevice, MB_OK);
}

void CDlgIndSelDpC::ProposeWidened()
{
    CSortedList candidates;
    FillCandidates(candidates, false);
    bool clean = false;
    if (RunSelectDpC(candidates, clean) == 0) {
        AppServices().MessageBoxById(kIdsDpCNoDevice, MB_OK);
        return;
    }
    // Empty at first; the dialog writes the IDs of the chosen controller's criteria through the
    // pointers.
    QString IDs[6];
    CDlgNoDevFound dlg;
    dlg.SetParams(m_pSelectList.get(), &IDs[0], &IDs[1], &IDs[2], &IDs[3], &IDs[4], &IDs[5]);
    if (dlg.DoModal() != IDOK)
        return;
    // The combos take over these criteria before Suggest is posted, so its ordinary, narrowed
    // query includes the accepted controller.
    SelectCombosByIDs(IDs[0], IDs[1], IDs[2], IDs[3], IDs[4], IDs[5]);
    ResuggestLater();
}

// ---- Select ---------------------------------------------------------------------------------

CSelectedBase* CDlgIndSelDpC::FindSuggestion(const CData* product) const
{
    if (m_pSelectList && product)
        for (const auto& [key, selected] : m_pSelectList->GetSelected()) {
            (void)key;
            // Compares object pointers and not IDs, so the product must be the very object the
            // suggestion refers to. A null product or no list gives null.
            if (selected && selected->GetIDPtr().MP == product)
                return selected;
        }
    return nullptr;
}

// Writes the dialog's inputs only; the chosen products are added by the view afterwards. On false
// the record may already hold the first values, so the caller has to discard a new one.
bool CDlgIndSelDpC::WriteRecord(CDS_SSelDpC* record)
{
    record->SetDpStab(m_iDpStab);
    record->SetMvLoc(m_iMvLoc);
    // The shared number goes to the field of its mode. RestoreRecordValues later takes either
    // field above 0 as a known value.
    if (m_iDpStab == 0)
        record->SetDpToStabilize(m_dDpOrKvs);
    else
        record->SetKvsCv(m_dDpOrKvs);
    record->SetDpMax(m_dDpMax);
    double q = 0;
    // Without a readable flow the record cannot be completed, and this is the only failure of the
    // method.
    if (!ReadFlow(q))
        return false;
    record->SetQ(m_dFlow);
    if (m_iFlowOrPower != 0) {
        double P = 0, DT = 0;
        ReadPower(P);
        ReadDT(DT);
        record->SetFlowDef(1);
        record->SetPower(m_dPower);
        record->SetDT(m_dDT);
    } else {
        // With input by flow, power and temperature difference are stored as 0.0, so that an
        // edited record does not keep values from an earlier input by power.
        record->SetFlowDef(0);
        record->SetPower(0.0);
        record->SetDT(0.0);
    }
    record->SetSelectedAsAPackage(IsDpCSetChecked());
    record->ClearSetMvIDPtr();
    CDataBase* db = m_pProductDB;
    auto ref = [this, db](int level) {
        const QString ID = CurrentID(level);
        // An "all" level gives a null reference and no lookup with an empty ID. On a later edit
        // its empty ID selects "all" again.
        return db && !ID.isEmpty() ? db->Get(ID) : _NULL_IDPTR;
    };
    record->SetTypeIDPtr(ref(0));
    record->SetFamilyIDPtr(ref(1));
    record->SetMaterialIDPtr(ref(2));
    record->SetConnectIDPtr(ref(3));
    record->SetVersionIDPtr(ref(4));
    record->SetPNIDPtr(ref(5));
    record->SetPipeSeriesIDPtr(GetPipeSeriesIDPtr());
    record->SetPipeSizeIDPtr(GetPipeSizeIDPtr());
    WriteRecordFluid(record);
    return true;
}

void CDlgIndSelDpC::OnBnClickedSelect()
{
    if (!isVisible() || !m_pProjectDB)
        return;
    auto* view = qobject_cast<CRViewSSelDpC*>(GetLinkedRView());
    CDB_DpController* dpc = view ? view->GetSelectedDpC() : nullptr;
    // The view's controller counts only if the latest Suggest produced it. The suggestion also
    // carries the flags tested below.
    const CSelectedBase* suggestion = FindSuggestion(dpc);
    if (!suggestion)
        return;
    // Location 1 needs a measuring valve chosen in the view as well. All refusals come before a
    // record is created or changed, so they leave the project as it was.
    if (!view->GetSelectedMv() && m_iMvLoc == 1) {
        AppServices().MessageBoxById(kIdsDpCMvOnSecondary, MB_OK);
        return;
    }
    if (suggestion->IsFlagSet(CSelectDpCList::eDplLow)) {
        AppServices().MessageBoxById(kIdsDpCTooLow, MB_OK);
        return;
    }
    if (suggestion->IsFlagSet(CSelectDpCList::eDplHigh)) {
        AppServices().MessageBoxById(kIdsDpCTooHigh, MB_OK);
        return;
    }
    auto* edited = dynamic_cast<CDS_SSelDpC*>(FindEditedRecord());
    const bool editing = edited != nullptr;
    IDPTR ref;
    // An edited record is written in place and keeps its identity. Otherwise a new one is created,
    // and the exits below delete it if the user does not confirm.
    if (editing)
        ref = edited->GetIDPtr();
    else if (!m_pProjectDB->CreateObject(ref, QStringLiteral("CDS_SSelDpC")) || !dynamic_cast<CDS_SSelDpC*>(ref.MP))
        return;
    auto* record = static_cast<CDS_SSelDpC*>(ref.MP);
    if (!WriteRecord(record)) {
        if (!editing)
            m_pProjectDB->DeleteObject(ref, true);
        return;
    }
    // Adds the view's choice after the inputs have been written, so the confirmation dialog shows
    // a complete record.
    view->FillInSelected(record);
    CDlgConfSel dlg;
    dlg.SetSSelDpC(record);
    if (dlg.DoModal() != IDOK) {
        // An edited record keeps what was written; a new one goes.
        if (!editing)
            m_pProjectDB->DeleteObject(ref, true);
        return;
    }
    // Reached only after OK. The second argument says whether the record is new.
    StoreConfirmedSelection(ref, !editing, QStringLiteral("DPCONTR_TAB"), QStringLiteral("CDS_SSelDpC"));
}

// ---- Edit of a stored controller ------------------------------------------------------------

void CDlgIndSelDpC::RestoreRecordValues(const CDS_SSelDpC* record)
{
    // Only one of the two fields is expected to be above 0, depending on the mode; either makes
    // the value known.
    const bool known = record->GetDpBranch() > 0.0 || record->GetKvsCv() > 0.0;
    m_pGroupDpKvs->SetCheck(known ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    // Must run before the values are set, because it rewrites the Kvs text. It goes by the mode
    // combo, which EditSSelDpC has set by now.
    OnDpKnownCheck();
    if (m_pComboDpStab->currentIndex() == 0) {
        SetDp(record->GetDpBranch());
        // Set directly, because the edit has no focus here and OnEnChangeDp would not take the
        // number over.
        m_dDpOrKvs = record->GetDpBranch();
    } else {
        FillKvsCombo(record->GetKvsCv());
        m_dDpOrKvs = record->GetKvsCv();
    }
    const bool withMax = record->GetDpMax() > 0.0;
    m_pGroupDpMax->SetCheck(withMax ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    OnDpMaxCheck();
    // Set after OnDpMaxCheck, which empties the edit or resets the member. The text is then
    // written from the value.
    m_dDpMax = withMax ? record->GetDpMax() : 0.0;
    if (withMax)
        m_pEditDpMax->SetText(QString(FormatPhysValue(PHYS_DIFFPRESS, m_dDpMax, false)));
    ShowRecordFlow(record);
}

void CDlgIndSelDpC::EditSSelDpC(CDS_SSelDpC* record)
{
    m_EditedSSelIDPtr = _NULL_IDPTR;
    m_EditedSSelIDPtr.SetID(record->GetID());
    // From here until the inputs are complete the information window is not updated, although many
    // of the calls below ask for it.
    m_bInputsReady = false;
    if (CMainFrame* frame = GetMainFrame()) {
        if (CDlgLTtabctrl* tabs = frame->GetLeftTabCtrl())
            tabs->ActivateTab(CDlgLeftTabSelManager::kTabIndex);
        frame->SelectProductCategory(kCategory);
    }
    TakeRecordFluid(record);
    FillDpStabCombo(record->GetDpStab());
    FillMvLocCombo(record->GetMvLoc());
    const CDB_DpController* dpc = record->GetDpC();
    // The location comes from the stored controller itself; without one the first item is taken.
    FillDpCLocCombo(dpc ? dpc->GetDpCLoc() : 0);
    // These handlers uncheck the known value and reset the criteria to "all". The stored values
    // and criteria must therefore be put back after them and not before.
    OnCbnSelEndOkDpStab();
    OnCbnSelEndOkMvLoc();
    OnCbnSelEndOkDpCLoc();
    RestoreRecordValues(record);
    m_pCheckDpCSet->setChecked(record->IsSelectedAsAPackage());
    // From the type down, since each list is narrowed by the combos above it. A lower combo filled
    // too early could lack the stored item.
    FillTypeCombo(record->GetTypeIDPtr().ID);
    FillFamilyCombo(record->GetFamilyIDPtr().ID);
    FillBdyMatCombo(record->GetMaterialIDPtr().ID);
    FillConnectCombo(record->GetConnectIDPtr().ID);
    FillVersionCombo(record->GetVersionIDPtr().ID);
    FillPNCombo(record->GetPNIDPtr().ID);
    ClearResults();
    if (CDataBase* pipes = GetUserPipeDatabase())
        SelectPipeInRibbon(pipes->Get(record->GetPipeSeriesIDPtr().ID), pipes->Get(record->GetPipeSizeIDPtr().ID));
    // Must be true before the next call, which otherwise returns at once.
    m_bInputsReady = true;
    UpdateInfoWindow();
    EnableSelectButton(true);
    SetEditMode(true);
    // The stored selection is calculated again by the ordinary Suggest, now in edit mode, so the
    // view can get the edited record.
    PostCommand(GetpButtonSuggest());
}

// ---- Notifications and remembered settings --------------------------------------------------

qint64 CDlgIndSelDpC::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnNewDocument(wParam, lParam);
    CDS_IndSelParameter* p = GetIndSelParameter();
    // Without stored parameters the inputs are not filled, and the remaining steps, including the
    // ready flag, are left out.
    if (!p)
        return -1;
    m_iFlowOrPower = p->m_iDpCRadioFlowPowerDT;
    SelectFlowOrPower(m_iFlowOrPower == 1);
    m_iDpStab = p->m_iDpCDpStab;
    m_iMvLoc = p->m_iDpCMvLoc;
    m_iDpCLoc = p->m_iDpCLoc;
    m_pCheckInfoWnd->setChecked(p->m_iDpCInfoWnd != 0);
    FillDpStabCombo(m_iDpStab);
    FillMvLocCombo(m_iMvLoc);
    FillDpCLocCombo(m_iDpCLoc);
    // The fill may have replaced the stored index: a stored 1 in a list of one entry becomes 0.
    // The member has to match before the criteria are filled, since they are requested for this
    // location. An empty list gives 0 and not -1.
    m_iDpCLoc = std::max(m_pComboDpCLoc->currentIndex(), 0);
    FillKvsCombo(0.0);
    const QString IDs[6] = {p->m_DpCTypeID,    p->m_DpCFamilyID,  p->m_DpCMaterialID,
                            p->m_DpCConnectID, p->m_DpCVersionID, p->m_DpCPNID};
    FillTypeCombo(IDs[0]);
    FillFamilyCombo(IDs[1]);
    FillBdyMatCombo(IDs[2]);
    FillConnectCombo(IDs[3]);
    FillVersionCombo(IDs[4]);
    FillPNCombo(IDs[5]);
    // This handler unchecks the Dp group, so the stored check states follow further down. In the
    // other order they would be lost.
    OnCbnSelEndOkDpStab();
    OnCbnSelEndOkMvLoc();
    // Writes the unit's name next to the Dp max edit. The limit's text is rewritten only if there
    // is a limit.
    OnUnitChange(0, 0);
    m_pGroupDpKvs->SetCheck(p->m_iDpCDpChecked ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    OnDpKnownCheck();
    m_pGroupDpMax->SetCheck(p->m_iDpCDpMaxChecked ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    OnDpMaxCheck();
    m_pCheckDpCSet->setChecked(p->m_iDpCPackageChecked != 0);
    m_bInputsReady = true;
    ClearResultView();
    if (auto* view = qobject_cast<CRViewSSelDpC*>(GetLinkedRView()))
        view->LoadColumnWidths(p);
    return 0;
}

void CDlgIndSelDpC::SaveSelectionParameters()
{
    CDlgIndSelBase::SaveSelectionParameters();
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return;
    QAbstractButton* power = GetpRadioPower();
    p->m_iDpCRadioFlowPowerDT = power && power->isChecked() ? 1 : 0;
    p->m_iDpCDpChecked = m_pGroupDpKvs->GetCheck();
    p->m_iDpCDpMaxChecked = m_pGroupDpMax->GetCheck();
    // A combo without a selection reports -1; it is stored as 0 so that the first item is taken
    // next time.
    p->m_iDpCDpStab = std::max(m_pComboDpStab->currentIndex(), 0);
    p->m_iDpCMvLoc = std::max(m_pComboMvLoc->currentIndex(), 0);
    p->m_iDpCLoc = std::max(m_pComboDpCLoc->currentIndex(), 0);
    QString* IDs[6] = {&p->m_DpCTypeID,    &p->m_DpCFamilyID,  &p->m_DpCMaterialID,
                       &p->m_DpCConnectID, &p->m_DpCVersionID, &p->m_DpCPNID};
    for (int level = 0; level < 6; ++level)
        *IDs[level] = CurrentID(level).left(kDpCStoredIDLength);
    p->m_iDpCPackageChecked = m_pCheckDpCSet->isChecked() ? 1 : 0;
    p->m_iDpCInfoWnd = m_pCheckInfoWnd->isChecked() ? 1 : 0;
    if (auto* view = qobject_cast<CRViewSSelDpC*>(GetLinkedRView()))
        view->SaveColumnWidths(p);
}

qint64 CDlgIndSelDpC::OnUnitChange(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnUnitChange(wParam, lParam);
    if (const CUnitDatabase* units = GetUnitDB())
        m_pStaticDpMaxUnit->setText(units->GetDefaultUnit(PHYS_DIFFPRESS).GetName());
    // The text is made again from the SI value and not from the old text, so repeated changes of
    // unit add up no rounding. Without a limit the edit keeps "Unknown" or what was typed.
    if (m_dDpMax > 0.0)
        m_pEditDpMax->SetText(QString(FormatPhysValue(PHYS_DIFFPRESS, m_dDpMax, false)));
    ClearResultView();
    return 0;
}

