#include "indsel/dialogs/dlgindselsv.h"

#include "app/mainframe.h"
#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "dialogs/techparam/dlgtechparam.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "indsel/dialogs/dlgnodevfound.h"
#include "indsel/views/rviewsselsv.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/indselparameter.h"
#include "project/ssel.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "selection/selectshutofflist.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"
#include "ui/imagelist.h"
#include "ui/mytooltipctrl.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>

namespace {

constexpr int kIdsSvCaption = 24670;
constexpr int kIdsSvNoDevice = 22030;
constexpr int kIdsSvSizeMismatch = 23034;
// The all-entries texts of the levels below the type.
constexpr int kIdsSvAllText[CDlgIndSelSv::kLevelCount] = {0, 22780, 22781, 21464, 21465, 21466};
// The technical parameters' page of the valve-to-pipe size criterion.
constexpr int kSvTechParamSizePage = 10;
// Catalogue lists of the individual selection: mode 1, every size.
constexpr int kSvIndSelContext = 1;
// The length PARAM_INDSEL keeps of an ID.
constexpr int kSvStoredIDLength = 22;

QString SvCurrentID(const CExtComboBoxDBTools& tools) { return tools.GetCBCurSelIDPtr().ID; }

} // namespace

CDlgIndSelSv::CDlgIndSelSv(QWidget* parent)
    : CDlgIndSelClearingBase(kKind, IDD, {false, true}, parent)
{
    BuildControls();
    ConnectInputBlock();
    OnInitDialog();
}

CDlgIndSelSv::~CDlgIndSelSv() = default;

void CDlgIndSelSv::BuildControls()
{
    CreateInputBlock();
    // No Dp input: the flow alone chooses.
    delete GetpGroupDp();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LayoutFlowPowerGroup());
    const int ids[kLevelCount] = {IDC_COMBOTYPE,    IDC_COMBOFAMILY,  IDC_COMBOMATERIAL,
                                  IDC_COMBOCONNECT, IDC_COMBOVERSION, IDC_COMBOPN};
    const int labels[kLevelCount][2] = {{1453, 24677}, {1454, 24678}, {1344, 24679},
                                        {1341, 24680}, {1310, 24681}, {1398, 24682}};
    CXGroupBox* group = LayoutCriteriaCombos(IDC_GROUPCRITERIA, kLevelCount, ids, labels, m_pCombo);
    for (int i = 0; i < kLevelCount; ++i) {
        const auto level = Level(i);
        connect(m_pCombo[i], &QComboBox::activated, this, [this, level] { OnCbnSelChange(level); });
    }
    layout->addWidget(group);
    QHBoxLayout* buttons = LayoutButtonRow();
    layout->addLayout(buttons);
    layout->addStretch(1);
}

bool CDlgIndSelSv::OnInitDialog()
{
    CDlgIndSelBase::OnInitDialog();
    SetDlgItemTextById(IDC_STATICDT, 24673);
    SetButtonRowTexts(24674, 24675, 24676);
    CreateComboTips({m_pCombo[eType]});
    SetFrameIconPairs({{GetpGroupQ(), 2}, {qobject_cast<CXGroupBox*>(GetDlgItem(IDC_GROUPCRITERIA)), 0}});
    return true;
}

QString CDlgIndSelSv::GetDlgCaption() const { return AppServices().LoadLocalizedString(kIdsSvCaption); }

CSelectedProductList* CDlgIndSelSv::GetSelectList() { return m_pSelectList.get(); }

void CDlgIndSelSv::GetInputs(SSelectionInputs* inputs)
{
    auto* sv = dynamic_cast<SSvInputs*>(inputs);
    if (!sv || !m_bInputsReady)
        return;
    sv->iMaterialIndex = m_pCombo[eMaterial]->currentIndex();
    sv->iConnectIndex = m_pCombo[eConnect]->currentIndex();
    sv->iVersionIndex = m_pCombo[eVersion]->currentIndex();
    sv->iPNIndex = m_pCombo[ePN]->currentIndex();
    sv->PipeSeriesIDPtr = GetPipeSeriesIDPtr();
}

CRViewSSelSS* CDlgIndSelSv::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? qobject_cast<CRViewSSelSv*>(frame->GetExistingRightView(CRViewSSelSv::kRightViewIndex)) : nullptr;
}

// ---- The criteria cascade -------------------------------------------------------------------

void CDlgIndSelSv::FillTypeCombo(const QString& typeID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetChoiceList(&list, EChoiceLevel::Type, {.kind = EProductKind::ShutOffValve, .context = kSvIndSelContext});
    CExtComboBox* combo = m_pCombo[eType];
    combo->clear();
    combo->FillInCombo(list, typeID);
    UpdateTip(combo);
    OnCbnSelChange(eType);
}

void CDlgIndSelSv::OnCbnSelChange(Level level)
{
    for (int i = 0; i <= level; ++i)
        m_strID[i] = SvCurrentID(*m_pCombo[i]);
    if (level == eType)
        UpdateTip(m_pCombo[eType]);
    if (level == ePN) {
        ClearResults();
        return;
    }
    const QString* id = m_strID;
    const SChoiceRequest request{.kind = EProductKind::ShutOffValve,
                                 .type = id[eType],
                                 .family = id[eFamily],
                                 .bodyMaterial = id[eMaterial],
                                 .connect = id[eConnect],
                                 .version = id[eVersion],
                                 .context = kSvIndSelContext};
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetChoiceList(&list, EChoiceLevel(level + 1), request);
    const auto next = Level(level + 1);
    m_pCombo[next]->clear();
    m_pCombo[next]->FillInCombo(list, QString(), kIdsSvAllText[next]);
    OnCbnSelChange(next);
}

void CDlgIndSelSv::SelectCriteria(const QString& familyID, const QString& materialID, const QString& connectID,
                                  const QString& versionID, const QString& PNID)
{
    const QString* IDs[kLevelCount] = {nullptr, &familyID, &materialID, &connectID, &versionID, &PNID};
    for (int i = eFamily; i < kLevelCount; ++i) {
        CExtComboBox* combo = m_pCombo[i];
        const int found = combo->FindItemByID(*IDs[i]);
        const int at = found < 0 ? 0 : found;
        if (at == combo->currentIndex() || at >= combo->count())
            continue;
        combo->setCurrentIndex(at);
        if (i != ePN)
            OnCbnSelChange(Level(i));
    }
    // The PN's handler is not run: its ID is taken here, the view keeps what it shows.
    m_strID[ePN] = SvCurrentID(*m_pCombo[ePN]);
}

// ---- Suggest --------------------------------------------------------------------------------

void CDlgIndSelSv::GetKindProducts(CSortedList& out) const
{
    if (m_pProductDB)
        m_pProductDB->GetSvList(&out, QString(), QString(), QString(), QString(), QString(), kSvIndSelContext, 0,
                                INT_MAX, 0);
}

bool CDlgIndSelSv::CheckInputs() { return CheckFlowGiven() && CheckDpInput(); }

void CDlgIndSelSv::QueryCandidates(bool typeOnly)
{
    m_Candidates.PurgeAll();
    if (!m_pProductDB)
        return;
    QString IDs[eVersion + 1];
    for (int i = 0; i <= eVersion; ++i)
        if (i == eType || !typeOnly)
            IDs[i] = SvCurrentID(*m_pCombo[i]);
    // The PN is no criterion of the candidates.
    m_pProductDB->GetSvList(&m_Candidates, IDs[eType], IDs[eFamily], IDs[eMaterial], IDs[eConnect], IDs[eVersion],
                            kSvIndSelContext, 0, INT_MAX, 0);
}

void CDlgIndSelSv::OnBnClickedSuggest()
{
    if (!IsOwnTabCurrent())
        return;
    ClearResults();
    if (!CheckInputs())
        return;
    QueryCandidates(false);
    DoSuggest();
}

bool CDlgIndSelSv::DoSuggest()
{
    ReleaseSelectList(m_pSelectList);
    const CWaterChar* wc = GetProjectWC();
    if (!wc)
        return false;
    m_pSelectList = std::make_unique<CSelectShutoffList>(wc, 1);
    m_pSelectList->SelectPipes(dynamic_cast<CTable*>(GetPipeSeriesIDPtr().MP),
                               dynamic_cast<CDB_Pipe*>(GetPipeSizeIDPtr().MP), m_dFlow);
    bool sizeMismatch = false, best = false;
    const int count = m_pSelectList->SelectSv(&m_Candidates, sizeMismatch, m_dFlow, best);
    if (count > 0 && !sizeMismatch) {
        ClearResultView();
        ShowSuggestions(m_pSelectList.get(), IsSelectAsPackageChecked());
        return true;
    }
    if (!sizeMismatch) {
        OfferAlternatives(m_dFlow);
        return true;
    }
    // The valves found do not fit the pipe: the size criterion comes before any alternative.
    if (AppServices().MessageBoxById(kIdsSvSizeMismatch, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        m_bRViewEmpty = false;
        CDlgTechParam dlg(kSvTechParamSizePage, GetMainFrame());
        if (dlg.DoModal() != IDOK)
            FocusControl(FocusForward | FocusEdits);
    } else {
        FocusControl(FocusForward | FocusEdits);
    }
    return true;
}

void CDlgIndSelSv::OfferAlternatives(double flow)
{
    QueryCandidates(true);
    bool sizeMismatch = false, best = false;
    if (m_pSelectList->SelectSv(&m_Candidates, sizeMismatch, flow, best) < 1) {
        AppServices().MessageBoxById(kIdsSvNoDevice, MB_OK);
        return;
    }
    if (m_bRetrying)
        return;
    QString IDs[kLevelCount];
    CDlgNoDevFound dlg(this);
    dlg.SetParams(m_pSelectList.get(), &IDs[0], &IDs[1], &IDs[2], &IDs[3], &IDs[4], &IDs[5]);
    if (dlg.DoModal() != IDOK)
        return;
    // The widened search kept the type: the alternative is in the five lower combos.
    SelectCriteria(IDs[eFamily], IDs[eMaterial], IDs[eConnect], IDs[eVersion], IDs[ePN]);
    m_bRetrying = true;
    DoSuggest();
    m_bRetrying = false;
}

// ---- Select ---------------------------------------------------------------------------------

void CDlgIndSelSv::WriteRecord(CDS_SSelSv* record)
{
    WriteRadioFlow(record);
    record->SetTypeIDPtr(m_pCombo[eType]->GetCBCurSelIDPtr());
    record->SetFamilyIDPtr(m_pCombo[eFamily]->GetCBCurSelIDPtr());
    record->SetMaterialIDPtr(m_pCombo[eMaterial]->GetCBCurSelIDPtr());
    record->SetConnectIDPtr(m_pCombo[eConnect]->GetCBCurSelIDPtr());
    record->SetVersionIDPtr(m_pCombo[eVersion]->GetCBCurSelIDPtr());
    record->SetPNIDPtr(m_pCombo[ePN]->GetCBCurSelIDPtr());
    record->SetPipeSeriesIDPtr(GetPipeSeriesIDPtr());
    record->SetPipeSizeIDPtr(GetPipeSizeIDPtr());
    WriteRecordFluid(record);
}

void CDlgIndSelSv::OnBnClickedSelect()
{
    SelectRecord<CDS_SSelSv>(
        QStringLiteral("CDS_SSelSv"), QStringLiteral("SHUTOFF_TAB"), [this](CDS_SSelSv* r) { WriteRecord(r); return true; },
        [](CDlgConfSel& dlg, CDS_SSelSv* r) { dlg.SetSSelSv(r); });
}

// ---- Edit of a stored valve -----------------------------------------------------------------

bool CDlgIndSelSv::event(QEvent* e)
{
    if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_EDITSSELSV) {
        auto* record = dynamic_cast<CDS_SSelSv*>(ResolveEditedRecord(*m));
        m->Result = 0;
        if (record)
            EditSelection(record);
        return true;
    }
    return CDlgIndSelBase::event(e);
}

void CDlgIndSelSv::EditSelection(CDS_SSelSv* record)
{
    BeginEditOfRecord(record, kCategory);
    FillTypeCombo(record->GetTypeIDPtr().ID);
    SelectCriteria(record->GetFamilyIDPtr().ID, record->GetMaterialIDPtr().ID, record->GetConnectIDPtr().ID,
                   record->GetVersionIDPtr().ID, record->GetPNIDPtr().ID);
    ShowRecordFlow(record);
    FinishEditOfRecord();
}

// ---- Notifications and remembered settings --------------------------------------------------

qint64 CDlgIndSelSv::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnNewDocument(wParam, lParam);
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return -1;
    SelectFlowOrPower(p->m_iSvRadioFlowPowerDT == 1);
    // Copies: the cascade may write the record again.
    const QString type = p->m_SvCBTypeID, family = p->m_SvFamilyID, material = p->m_SvMaterialID,
                  connect = p->m_SvConnectID, version = p->m_SvVersionID, PN = p->m_SvPNID;
    FillTypeCombo(type);
    SelectCriteria(family, material, connect, version, PN);
    OnUnitChange(0, 0);
    m_bInputsReady = true;
    if (CRViewSSelSS* view = GetLinkedRView())
        view->LoadColumnWidths(p);
    return 0;
}

void CDlgIndSelSv::SaveSelectionParameters()
{
    CDlgIndSelBase::SaveSelectionParameters();
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return;
    p->m_iSvRadioFlowPowerDT = IsPowerRadioChecked() ? 1 : 0;
    QString* fields[kLevelCount] = {&p->m_SvCBTypeID,  &p->m_SvFamilyID,  &p->m_SvMaterialID,
                                    &p->m_SvConnectID, &p->m_SvVersionID, &p->m_SvPNID};
    for (int i = 0; i < kLevelCount; ++i)
        *fields[i] = SvCurrentID(*m_pCombo[i]).left(kSvStoredIDLength);
    if (CRViewSSelSS* view = GetLinkedRView())
        view->SaveColumnWidths(p);
}

