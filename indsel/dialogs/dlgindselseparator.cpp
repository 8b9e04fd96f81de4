#include "indsel/dialogs/dlgindselseparator.h"

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "indsel/dialogs/dlgnodevseparatorfound.h"
#include "indsel/views/rviewsselseparator.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/indselparameter.h"
#include "project/ssel.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "selection/selectseparatorlist.h"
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

constexpr int kIdsSepCaption = 24003;
constexpr int kIdsSepNoDevice = 22030;
constexpr int kIdsSepAllTypes = 22283;
constexpr int kIdsSepAllFamilies = 22780;
constexpr int kIdsSepAllConnections = 21464;
constexpr int kIdsSepAllVersions = 21465;
// Catalogue lists of the individual selection: mode 1, every size.
constexpr int kSepIndSelContext = 1;
// The length PARAM_INDSEL keeps of an ID.
constexpr int kSepStoredIDLength = 23;

QString SepCurrentID(const CExtComboBoxDBTools& tools) { return tools.GetCBCurSelIDPtr().ID; }

} // namespace

CDlgIndSelSeparator::CDlgIndSelSeparator(QWidget* parent)
    : CDlgIndSelClearingBase(kKind, IDD, {true, false}, parent)
{
    BuildControls();
    ConnectInputBlock();
    OnInitDialog();
}

CDlgIndSelSeparator::~CDlgIndSelSeparator() = default;

void CDlgIndSelSeparator::BuildControls()
{
    CreateInputBlock();
    // No Dp input: the flow alone chooses.
    delete GetpGroupDp();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LayoutFlowPowerGroup());
    const int ids[4] = {IDC_COMBOTYPE, IDC_COMBOFAMILY, IDC_COMBOCONNECT, IDC_COMBOVERSION};
    const int labels[4][2] = {{1453, 23932}, {1454, 23933}, {1341, 23934}, {1310, 23935}};
    CXGroupBox* group = LayoutCriteriaCombos(IDC_GROUPCRITERIA, 4, ids, labels, m_pCombo);
    layout->addWidget(group);
    QHBoxLayout* buttons = LayoutButtonRow();
    layout->addLayout(buttons);
    layout->addStretch(1);

    using Handler = void (CDlgIndSelSeparator::*)();
    const Handler handlers[4] = {&CDlgIndSelSeparator::OnCbnSelChangeType, &CDlgIndSelSeparator::OnCbnSelChangeFamily,
                                 &CDlgIndSelSeparator::OnCbnSelChangeConnect,
                                 &CDlgIndSelSeparator::OnCbnSelChangeVersion};
    for (int i = 0; i < 4; ++i) {
        const Handler h = handlers[i];
        connect(m_pCombo[i], &QComboBox::activated, this, [this, h] { (this->*h)(); });
    }
}

bool CDlgIndSelSeparator::OnInitDialog()
{
    CDlgIndSelBase::OnInitDialog();
    const std::pair<int, int> texts[] = {{IDC_STATICDT, 23928}};
    for (auto [control, text] : texts)
        SetDlgItemTextById(control, text);
    SetButtonRowTexts(23929, 23930, 23931);
    SetFrameIconPairs({{GetpGroupQ(), 2}, {qobject_cast<CXGroupBox*>(GetDlgItem(IDC_GROUPCRITERIA)), 22}});
    // The type's full text, which a narrow combo may cut.
    CreateComboTips({m_pCombo[0]});
    return true;
}

QString CDlgIndSelSeparator::GetDlgCaption() const { return AppServices().LoadLocalizedString(kIdsSepCaption); }

CSelectedProductList* CDlgIndSelSeparator::GetSelectList() { return m_pSelectList.get(); }

void CDlgIndSelSeparator::GetInputs(SSelectionInputs* inputs)
{
    auto* sep = dynamic_cast<SSeparatorInputs*>(inputs);
    if (!sep || !m_bInputsReady)
        return;
    sep->iTypeIndex = m_pCombo[0]->currentIndex();
    sep->iConnectIndex = m_pCombo[2]->currentIndex();
    sep->iVersionIndex = m_pCombo[3]->currentIndex();
    sep->PipeSeriesIDPtr = GetPipeSeriesIDPtr();
}

CRViewSSelSS* CDlgIndSelSeparator::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? qobject_cast<CRViewSSelSeparator*>(frame->GetExistingRightView(CRViewSSelSeparator::kRightViewIndex))
                 : nullptr;
}

// ---- The criteria cascade -------------------------------------------------------------------

SChoiceRequest CDlgIndSelSeparator::SepRequest() const
{
    return {.kind = EProductKind::Separator,
            .type = m_strTypeID,
            .family = m_strFamilyID,
            .connect = m_strConnectID,
            .context = kSepIndSelContext};
}

void CDlgIndSelSeparator::FillTypeCombo(const QString& typeID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetChoiceList(&list, EChoiceLevel::Type, SepRequest());
    m_pCombo[0]->clear();
    m_pCombo[0]->FillInCombo(list, typeID, kIdsSepAllTypes);
    m_strTypeID = SepCurrentID(*m_pCombo[0]);
    UpdateTip(m_pCombo[0]);
}

void CDlgIndSelSeparator::FillFamilyCombo(const QString& familyID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetChoiceList(&list, EChoiceLevel::Family, SepRequest());
    m_pCombo[1]->clear();
    m_pCombo[1]->FillInCombo(list, familyID, kIdsSepAllFamilies);
    m_strFamilyID = SepCurrentID(*m_pCombo[1]);
}

void CDlgIndSelSeparator::FillConnectCombo(const QString& connectID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetChoiceList(&list, EChoiceLevel::Connect, SepRequest());
    m_pCombo[2]->clear();
    m_pCombo[2]->FillInCombo(list, connectID, kIdsSepAllConnections);
    m_strConnectID = SepCurrentID(*m_pCombo[2]);
}

void CDlgIndSelSeparator::FillVersionCombo(const QString& versionID)
{
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetChoiceList(&list, EChoiceLevel::Version, SepRequest());
    m_pCombo[3]->clear();
    m_pCombo[3]->FillInCombo(list, versionID, kIdsSepAllVersions);
    m_strVersionID = SepCurrentID(*m_pCombo[3]);
}

void CDlgIndSelSeparator::OnCbnSelChangeType()
{
    m_strTypeID = SepCurrentID(*m_pCombo[0]);
    UpdateTip(m_pCombo[0]);
    FillFamilyCombo(QString());
    OnCbnSelChangeFamily();
}

void CDlgIndSelSeparator::OnCbnSelChangeFamily()
{
    m_strTypeID = SepCurrentID(*m_pCombo[0]);
    m_strFamilyID = SepCurrentID(*m_pCombo[1]);
    FillConnectCombo(QString());
    OnCbnSelChangeConnect();
}

void CDlgIndSelSeparator::OnCbnSelChangeConnect()
{
    m_strTypeID = SepCurrentID(*m_pCombo[0]);
    m_strFamilyID = SepCurrentID(*m_pCombo[1]);
    m_strConnectID = SepCurrentID(*m_pCombo[2]);
    FillVersionCombo(QString());
    OnCbnSelChangeVersion();
}

void CDlgIndSelSeparator::OnCbnSelChangeVersion()
{
    m_strTypeID = SepCurrentID(*m_pCombo[0]);
    m_strFamilyID = SepCurrentID(*m_pCombo[1]);
    m_strConnectID = SepCurrentID(*m_pCombo[2]);
    m_strVersionID = SepCurrentID(*m_pCombo[3]);
    ClearResults();
}

void CDlgIndSelSeparator::SelectCombosByIDs(const QString& typeID, const QString& familyID, const QString& connectID,
                                            const QString& versionID)
{
    const QString* IDs[4] = {&typeID, &familyID, &connectID, &versionID};
    for (int i = 0; i < 4; ++i) {
        CExtComboBox* combo = m_pCombo[i];
        const int found = combo->FindItemByID(*IDs[i]);
        const int at = found < 1 ? 0 : found;
        if (at == combo->currentIndex() || at >= combo->count())
            continue;
        combo->setCurrentIndex(at);
        switch (i) {
        case 0:
            OnCbnSelChangeType();
            break;
        case 1:
            OnCbnSelChangeFamily();
            break;
        case 2:
            OnCbnSelChangeConnect();
            break;
        default:
            OnCbnSelChangeVersion();
            break;
        }
    }
}

// ---- Suggest --------------------------------------------------------------------------------

void CDlgIndSelSeparator::QueryCandidates(const QString& typeID, const QString& familyID, const QString& connectID,
                                          const QString& versionID)
{
    m_CandidateList.PurgeAll();
    if (m_pProductDB)
        m_pProductDB->GetSepList(&m_CandidateList, typeID, familyID, connectID, versionID, kSepIndSelContext, 0,
                                 INT_MAX, 0);
}

void CDlgIndSelSeparator::OnBnClickedSuggest()
{
    if (!IsOwnTabCurrent())
        return;
    ClearResults();
    if (!CheckFlowGiven())
        return;
    QueryCandidates(SepCurrentID(*m_pCombo[0]), SepCurrentID(*m_pCombo[1]), SepCurrentID(*m_pCombo[2]),
                    SepCurrentID(*m_pCombo[3]));
    RunSelection();
}

void CDlgIndSelSeparator::RunSelection()
{
    ReleaseSelectList(m_pSelectList);
    const CWaterChar* wc = GetProjectWC();
    if (!wc)
        return;
    m_pSelectList = std::make_unique<CSelectSeparatorList>(wc, 1);
    m_pSelectList->SelectPipes(dynamic_cast<CTable*>(GetPipeSeriesIDPtr().MP),
                               dynamic_cast<CDB_Pipe*>(GetPipeSizeIDPtr().MP), m_dFlow);
    bool flagA = false, best = false;
    if (m_pSelectList->SelectSeparator(&m_CandidateList, flagA, m_dFlow, best) != 0) {
        ClearResultView();
        ShowSuggestions(m_pSelectList.get(), false);
        return;
    }
    // Nothing under the criteria: the type's products alone.
    QueryCandidates(SepCurrentID(*m_pCombo[0]), QString(), QString(), QString());
    if (m_pSelectList->SelectSeparator(&m_CandidateList, flagA, m_dFlow, best) < 1) {
        AppServices().MessageBoxById(kIdsSepNoDevice, MB_OK);
        return;
    }
    if (m_bRetrying)
        return;
    QString IDs[4];
    CDlgNoDevSeparatorFound dlg(this);
    dlg.SetData(m_pSelectList.get(), &IDs[0], &IDs[1], &IDs[2], &IDs[3]);
    if (dlg.DoModal() != IDOK)
        return;
    SelectCombosByIDs(IDs[0], IDs[1], IDs[2], IDs[3]);
    // The widened candidates, which hold the accepted combination.
    m_bRetrying = true;
    RunSelection();
    m_bRetrying = false;
}

// ---- Select ---------------------------------------------------------------------------------

void CDlgIndSelSeparator::WriteRecord(CDS_SSelAirVentSeparator* record)
{
    WriteRadioFlow(record);
    record->SetTypeIDPtr(m_pCombo[0]->GetCBCurSelIDPtr());
    record->SetFamilyIDPtr(m_pCombo[1]->GetCBCurSelIDPtr());
    record->SetConnectIDPtr(m_pCombo[2]->GetCBCurSelIDPtr());
    record->SetVersionIDPtr(m_pCombo[3]->GetCBCurSelIDPtr());
    record->SetPipeSeriesIDPtr(GetPipeSeriesIDPtr());
    record->SetPipeSizeIDPtr(GetPipeSizeIDPtr());
    WriteRecordFluid(record);
}

void CDlgIndSelSeparator::OnBnClickedSelect()
{
    SelectRecord<CDS_SSelAirVentSeparator>(
        QStringLiteral("CDS_SSelAirVentSeparator"), QStringLiteral("AIRVENTSEP_TAB"),
        [this](CDS_SSelAirVentSeparator* r) {
            WriteRecord(r);
            return true;
        },
        [](CDlgConfSel& dlg, CDS_SSelAirVentSeparator* r) { dlg.SetSSelAirVentSeparator(r); });
}

// ---- Edit of a stored separator -------------------------------------------------------------

bool CDlgIndSelSeparator::event(QEvent* e)
{
    if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_EDITSSELSEPARATOR) {
        auto* record = dynamic_cast<CDS_SSelAirVentSeparator*>(ResolveEditedRecord(*m));
        m->Result = 0;
        if (record)
            EditSelection(record);
        return true;
    }
    return CDlgIndSelBase::event(e);
}

void CDlgIndSelSeparator::EditSelection(CDS_SSelAirVentSeparator* record)
{
    BeginEditOfRecord(record, kCategory);
    FillTypeCombo(record->GetTypeIDPtr().ID);
    FillFamilyCombo(record->GetFamilyIDPtr().ID);
    FillConnectCombo(record->GetConnectIDPtr().ID);
    FillVersionCombo(record->GetVersionIDPtr().ID);
    ShowRecordFlow(record);
    FinishEditOfRecord();
}

// ---- Notifications and remembered settings --------------------------------------------------

qint64 CDlgIndSelSeparator::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnNewDocument(wParam, lParam);
    if (!QORApp || !QORApp->IsAirVSepUsed())
        return 0;
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return -1;
    SelectFlowOrPower(p->m_iSepRadioFlowPowerDT == 1);
    // Read before the fills, which refresh the members from what the combos show.
    const QString type = p->m_SeparatorTypeID, family = p->m_SeparatorFamilyID, connect = p->m_SeparatorConnectID,
                  version = p->m_SeparatorVersionID;
    m_strTypeID = type;
    m_strFamilyID = family;
    m_strConnectID = connect;
    m_strVersionID = version;
    FillTypeCombo(type);
    FillFamilyCombo(family);
    FillConnectCombo(connect);
    FillVersionCombo(version);
    OnUnitChange(0, 0);
    m_bInputsReady = true;
    if (CRViewSSelSS* view = GetLinkedRView())
        view->LoadColumnWidths(p);
    return 0;
}

void CDlgIndSelSeparator::SaveSelectionParameters()
{
    CDlgIndSelBase::SaveSelectionParameters();
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return;
    p->m_iSepRadioFlowPowerDT = IsPowerRadioChecked() ? 1 : 0;
    p->m_SeparatorTypeID = SepCurrentID(*m_pCombo[0]).left(kSepStoredIDLength);
    p->m_SeparatorFamilyID = SepCurrentID(*m_pCombo[1]).left(kSepStoredIDLength);
    p->m_SeparatorConnectID = SepCurrentID(*m_pCombo[2]).left(kSepStoredIDLength);
    p->m_SeparatorVersionID = SepCurrentID(*m_pCombo[3]).left(kSepStoredIDLength);
    if (CRViewSSelSS* view = GetLinkedRView())
        view->SaveColumnWidths(p);
}

