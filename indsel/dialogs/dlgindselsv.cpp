/*
 * Finds shut-off valves for a flow and a pipe under cascading criteria. Suggest queries the
 * catalogue into m_Candidates, and DoSuggest rates them with a new selection list and branches:
 * show the result, ask about the size criterion, or hand over to OfferAlternatives, which widens
 * the query to the type and runs DoSuggest once more after an accepted alternative. Both functions
 * share m_Candidates, m_pSelectList and m_bRetrying, so OfferAlternatives depends on the list
 * DoSuggest has just made. A stored record and the remembered settings are restored by
 * FillTypeCombo first and SelectCriteria second.
 */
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
#include <iterator>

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

} // namespace

CDlgIndSelSv::CDlgIndSelSv(QWidget* parent)
    : CDlgIndSelLevelsBase(kKind, IDD, {false, true},
                           {.product = EProductKind::ShutOffValve,
                            .context = kSvIndSelContext,
                            .levels = {EChoiceLevel::Type, EChoiceLevel::Family, EChoiceLevel::BodyMaterial,
                                       EChoiceLevel::Connect, EChoiceLevel::Version, EChoiceLevel::PN},
                            .allTexts = {std::begin(kIdsSvAllText), std::end(kIdsSvAllText)},
                            .captionText = kIdsSvCaption,
                            .rightViewIndex = CRViewSSelSv::kRightViewIndex,
                            .editMessage = WM_USER_EDITSSELSV},
                           parent)
{
    // Level order decides which control gets which criterion: ids, labels, levels and the
    // all-entries texts must change together when a level is added or moved.
    const int ids[kLevelCount] = {IDC_COMBOTYPE,    IDC_COMBOFAMILY,  IDC_COMBOMATERIAL,
                                  IDC_COMBOCONNECT, IDC_COMBOVERSION, IDC_COMBOPN};
    const int labels[kLevelCount][2] = {{1453, 24677}, {1454, 24678}, {1344, 24679},
                                        {1341, 24680}, {1310, 24681}, {1398, 24682}};
    BuildLevelControls(IDC_GROUPCRITERIA, ids, labels);
    ConnectInputBlock();
    OnInitDialog();
}

// The unique_ptr deletes a CSelectShutoffList, a type the header only declares, so the destructor
// has to be defined here.
CDlgIndSelSv::~CDlgIndSelSv() = default;

bool CDlgIndSelSv::OnInitDialog()
{
    CDlgIndSelBase::OnInitDialog();
    SetDlgItemTextById(IDC_STATICDT, 24673);
    SetButtonRowTexts(24674, 24675, 24676);
    CreateComboTips({LevelCombo(eType)});
    SetFrameIconPairs({{GetpGroupQ(), 2}, {qobject_cast<CXGroupBox*>(GetDlgItem(IDC_GROUPCRITERIA)), 0}});
    return true;
}

CSelectedProductList* CDlgIndSelSv::GetSelectList() { return m_pSelectList.get(); }

void CDlgIndSelSv::GetInputs(SSelectionInputs* inputs)
{
    auto* sv = dynamic_cast<SSvInputs*>(inputs);
    if (!sv || !m_bInputsReady)
        return;
    WriteLowerCriteria(sv, LevelCombo(eMaterial), LevelCombo(eConnect), LevelCombo(eVersion), LevelCombo(ePN));
}

// ---- The criteria cascade -------------------------------------------------------------------

void CDlgIndSelSv::FillTypeCombo(const QString& typeID)
{
    FillLevel(eType, typeID);
    // This refills the levels below the type on their first items, so SelectCriteria has to be
    // called afterwards or its choices would be lost.
    OnLevelChange(eType);
}

void CDlgIndSelSv::SelectCriteria(const QString& familyID, const QString& materialID, const QString& connectID,
                                  const QString& versionID, const QString& PNID)
{
    // The type has no ID here; the loop starts at eFamily, so the null entry is never
    // dereferenced.
    const QString* IDs[kLevelCount] = {nullptr, &familyID, &materialID, &connectID, &versionID, &PNID};
    for (int i = eFamily; i < kLevelCount; ++i) {
        CExtComboBox* combo = LevelCombo(i);
        // Searched after the level above has run its handler: if the family moves from item 0 to
        // 3, the material list is refilled and materialID is looked up in the new one.
        const int found = combo->FindItemByID(*IDs[i]);
        const int at = found < 0 ? 0 : found;
        // In an empty combo both at and count() are 0, so the level is skipped; an unchanged item
        // keeps the lists below it as they are.
        if (at == combo->currentIndex() || at >= combo->count())
            continue;
        combo->setCurrentIndex(at);
        if (i != ePN)
            OnLevelChange(i);
    }
    // The PN's handler is not run: its ID is taken here, the view keeps what it shows.
    TakeShownID(ePN);
}

// ---- Suggest --------------------------------------------------------------------------------

void CDlgIndSelSv::GetKindProducts(CSortedList& out) const
{
    if (m_pProductDB)
        m_pProductDB->GetSvList(&out, QString(), QString(), QString(), QString(), QString(), kSvIndSelContext, 0,
                                INT_MAX, 0);
}

// The order of the && matters: when the flow check fails, CheckDpInput is not run.
bool CDlgIndSelSv::CheckSuggestInputs() { return CheckFlowGiven() && CheckDpInput(); }

void CDlgIndSelSv::QueryCandidates(bool typeOnly)
{
    m_Candidates.PurgeAll();
    if (!m_pProductDB)
        return;
    // Five entries, type to version. With typeOnly just IDs[0] is filled and the other four stay
    // empty, which leaves those criteria open.
    QString IDs[eVersion + 1];
    for (int i = 0; i <= eVersion; ++i)
        if (i == eType || !typeOnly)
            IDs[i] = ShownID(i);
    // The PN is no criterion of the candidates.
    m_pProductDB->GetSvList(&m_Candidates, IDs[eType], IDs[eFamily], IDs[eMaterial], IDs[eConnect], IDs[eVersion],
                            kSvIndSelContext, 0, INT_MAX, 0);
}

void CDlgIndSelSv::SuggestFromCriteria()
{
    QueryCandidates(false);
    DoSuggest();
}

// A size mismatch outranks the count: 4 valves with a mismatch lead to the question, 4 without one
// are shown, and none without one leads to OfferAlternatives. True means a selection list was
// made, not that something was suggested.
bool CDlgIndSelSv::DoSuggest()
{
    ReleaseSelectList(m_pSelectList);
    const CWaterChar* wc = GetProjectWC();
    if (!wc)
        return false;
    m_pSelectList = std::make_unique<CSelectShutoffList>(wc, 1);
    // Set before the rating; OfferAlternatives rates on this same object and relies on these
    // pipes.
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
        // After OK this function does not suggest again; Cancel here and No above both move the
        // focus back to the inputs.
        CDlgTechParam dlg(kSvTechParamSizePage, GetMainFrame());
        if (dlg.DoModal() != IDOK)
            FocusControl(FocusForward | FocusEdits);
    } else {
        FocusControl(FocusForward | FocusEdits);
    }
    return true;
}

// Needs the selection list DoSuggest made, with its pipes set. It leaves the type's valves in
// m_Candidates, and the repeat run rates those, not a new query of the changed combos.
void CDlgIndSelSv::OfferAlternatives(double flow)
{
    QueryCandidates(true);
    bool sizeMismatch = false, best = false;
    if (m_pSelectList->SelectSv(&m_Candidates, sizeMismatch, flow, best) < 1) {
        AppServices().MessageBoxById(kIdsSvNoDevice, MB_OK);
        return;
    }
    // Stands after the message, so a repeat run that finds nothing still tells the user but does
    // not open the dialog a second time.
    if (m_bRetrying)
        return;
    QString IDs[kLevelCount];
    CDlgNoDevFound dlg(this);
    dlg.SetParams(m_pSelectList.get(), &IDs[0], &IDs[1], &IDs[2], &IDs[3], &IDs[4], &IDs[5]);
    if (dlg.DoModal() != IDOK)
        return;
    // The widened search kept the type: the alternative is in the five lower combos.
    SelectCriteria(IDs[eFamily], IDs[eMaterial], IDs[eConnect], IDs[eVersion], IDs[ePN]);
    // DoSuggest may come back into this function; the flag is cleared afterwards, or later clicks
    // on Suggest would no longer offer alternatives.
    m_bRetrying = true;
    DoSuggest();
    m_bRetrying = false;
}

// ---- Select ---------------------------------------------------------------------------------

void CDlgIndSelSv::WriteRecord(CDS_SSelSv* record)
{
    WriteRadioFlow(record);
    // The combos are the source, so a criterion changed after the last Suggest goes into the
    // record as shown.
    record->SetTypeIDPtr(LevelCombo(eType)->GetCBCurSelIDPtr());
    record->SetFamilyIDPtr(LevelCombo(eFamily)->GetCBCurSelIDPtr());
    record->SetMaterialIDPtr(LevelCombo(eMaterial)->GetCBCurSelIDPtr());
    record->SetConnectIDPtr(LevelCombo(eConnect)->GetCBCurSelIDPtr());
    record->SetVersionIDPtr(LevelCombo(eVersion)->GetCBCurSelIDPtr());
    record->SetPNIDPtr(LevelCombo(ePN)->GetCBCurSelIDPtr());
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

void CDlgIndSelSv::EditRecord(CData* record)
{
    if (auto* sv = dynamic_cast<CDS_SSelSv*>(record))
        EditSelection(sv);
}

void CDlgIndSelSv::EditSelection(CDS_SSelSv* record)
{
    BeginEditOfRecord(record, kCategory);
    FillTypeCombo(record->GetTypeIDPtr().ID);
    SelectCriteria(record->GetFamilyIDPtr().ID, record->GetMaterialIDPtr().ID, record->GetConnectIDPtr().ID,
                   record->GetVersionIDPtr().ID, record->GetPNIDPtr().ID);
    ShowRecordFlow(record);
    // Last, because the Suggest that follows needs the criteria and the flow restored above.
    FinishEditOfRecord();
}

// ---- Notifications and remembered settings --------------------------------------------------

qint64 CDlgIndSelSv::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnNewDocument(wParam, lParam);
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return -1;
    // A stored 1 selects power and any other value flow; SaveSelectionParameters writes 1 or 0 to
    // match.
    SelectFlowOrPower(p->m_iSvRadioFlowPowerDT == 1);
    // Copies: the cascade may write the record again.
    const QString type = p->m_SvCBTypeID, family = p->m_SvFamilyID, material = p->m_SvMaterialID,
                  connect = p->m_SvConnectID, version = p->m_SvVersionID, PN = p->m_SvPNID;
    FillTypeCombo(type);
    SelectCriteria(family, material, connect, version, PN);
    OnUnitChange(0, 0);
    return InputsLoaded(p);
}

void CDlgIndSelSv::SaveSelectionParameters()
{
    CDlgIndSelBase::SaveSelectionParameters();
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return;
    p->m_iSvRadioFlowPowerDT = IsPowerRadioChecked() ? 1 : 0;
    // The pointers stand in Level order, so ShownID(i) lands in the field of its own level. An ID
    // of 30 characters is stored as its first 22, a shorter one whole.
    QString* fields[kLevelCount] = {&p->m_SvCBTypeID,  &p->m_SvFamilyID,  &p->m_SvMaterialID,
                                    &p->m_SvConnectID, &p->m_SvVersionID, &p->m_SvPNID};
    for (int i = 0; i < kLevelCount; ++i)
        *fields[i] = ShownID(i).left(kSvStoredIDLength);
    if (CRViewSSelSS* view = GetLinkedRView())
        view->SaveColumnWidths(p);
}

