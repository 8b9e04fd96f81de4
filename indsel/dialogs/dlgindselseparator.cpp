/*
 * Suggests separators for a flow, a pipe and four catalogue criteria. Suggest turns the IDs shown
 * in the combos into a catalogue query whose products land in m_CandidateList, and RunSelection
 * rates that list with a selection list made for the run, which the result view then shows. When
 * nothing is found, the same two members are reused for a wider query, a dialog of alternatives
 * and one repeat run, so the query has to come before the run. Remembered settings and stored
 * records enter through FillLevels and leave through SaveSelectionParameters and WriteRecord.
 */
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

} // namespace

CDlgIndSelSeparator::CDlgIndSelSeparator(QWidget* parent)
    : CDlgIndSelLevelsBase(kKind, IDD, {true, false},
                           {.product = EProductKind::Separator,
                            .context = kSepIndSelContext,
                            .levels = {EChoiceLevel::Type, EChoiceLevel::Family, EChoiceLevel::Connect,
                                       EChoiceLevel::Version},
                            .allTexts = {kIdsSepAllTypes, kIdsSepAllFamilies, kIdsSepAllConnections,
                                         kIdsSepAllVersions},
                            .captionText = kIdsSepCaption,
                            .rightViewIndex = CRViewSSelSeparator::kRightViewIndex,
                            .editMessage = WM_USER_EDITSSELSEPARATOR},
                           parent)
{
    const int ids[kLevelCount] = {IDC_COMBOTYPE, IDC_COMBOFAMILY, IDC_COMBOCONNECT, IDC_COMBOVERSION};
    const int labels[kLevelCount][2] = {{1453, 23932}, {1454, 23933}, {1341, 23934}, {1310, 23935}};
    BuildLevelControls(IDC_GROUPCRITERIA, ids, labels);
    ConnectInputBlock();
    // Comes after BuildLevelControls because it looks up the criteria group and the type combo.
    // Called from a constructor, the virtual call runs this class's version, even for an object of
    // a derived class.
    OnInitDialog();
}

// Defined here and not in the header, where CSelectSeparatorList is only declared: the unique_ptr
// needs the complete type to delete its object.
CDlgIndSelSeparator::~CDlgIndSelSeparator() = default;

bool CDlgIndSelSeparator::OnInitDialog()
{
    CDlgIndSelBase::OnInitDialog();
    const std::pair<int, int> texts[] = {{IDC_STATICDT, 23928}};
    for (auto [control, text] : texts)
        SetDlgItemTextById(control, text);
    SetButtonRowTexts(23929, 23930, 23931);
    SetFrameIconPairs({{GetpGroupQ(), 2}, {qobject_cast<CXGroupBox*>(GetDlgItem(IDC_GROUPCRITERIA)), 22}});
    // The type's full text, which a narrow combo may cut.
    CreateComboTips({LevelCombo(eType)});
    return true;
}

// The dialog keeps ownership. The pointer is null before the first run, and a later run replaces
// the list, so a caller must not hold on to it.
CSelectedProductList* CDlgIndSelSeparator::GetSelectList() { return m_pSelectList.get(); }

void CDlgIndSelSeparator::GetInputs(SSelectionInputs* inputs)
{
    auto* sep = dynamic_cast<SSeparatorInputs*>(inputs);
    if (!sep || !m_bInputsReady)
        return;
    sep->iTypeIndex = LevelCombo(eType)->currentIndex();
    sep->iConnectIndex = LevelCombo(eConnect)->currentIndex();
    sep->iVersionIndex = LevelCombo(eVersion)->currentIndex();
    sep->PipeSeriesIDPtr = GetPipeSeriesIDPtr();
}

// ---- The criteria cascade -------------------------------------------------------------------

void CDlgIndSelSeparator::FillLevels(const QString& typeID, const QString& familyID, const QString& connectID,
                                     const QString& versionID)
{
    const QString* IDs[kLevelCount] = {&typeID, &familyID, &connectID, &versionID};
    for (int i = 0; i < kLevelCount; ++i)
        FillLevel(i, *IDs[i]);
}

void CDlgIndSelSeparator::SelectCombosByIDs(const QString& typeID, const QString& familyID, const QString& connectID,
                                            const QString& versionID)
{
    const QString* IDs[kLevelCount] = {&typeID, &familyID, &connectID, &versionID};
    for (int i = 0; i < kLevelCount; ++i) {
        CExtComboBox* combo = LevelCombo(i);
        // Looked up inside the loop, because the handler of a level above may have just refilled
        // this combo; an index found earlier could point to another item.
        const int found = combo->FindItemByID(*IDs[i]);
        // An ID that is not found falls back to the first item: a result of -1 gives 0, while 3
        // stays 3.
        const int at = found < 1 ? 0 : found;
        // An unchanged item needs no refill below it, and in an empty combo 0 >= 0 skips the
        // level.
        if (at == combo->currentIndex() || at >= combo->count())
            continue;
        combo->setCurrentIndex(at);
        OnLevelChange(i);
    }
}

// ---- Suggest --------------------------------------------------------------------------------

void CDlgIndSelSeparator::QueryCandidates(const QString& typeID, const QString& familyID, const QString& connectID,
                                          const QString& versionID)
{
    // Emptied first, so without a product database the list ends up empty and not with the
    // products of the last query.
    m_CandidateList.PurgeAll();
    if (m_pProductDB)
        m_pProductDB->GetSepList(&m_CandidateList, typeID, familyID, connectID, versionID, kSepIndSelContext, 0,
                                 INT_MAX, 0);
}

void CDlgIndSelSeparator::SuggestFromCriteria()
{
    QueryCandidates(ShownID(eType), ShownID(eFamily), ShownID(eConnect), ShownID(eVersion));
    RunSelection();
}

// Rates m_CandidateList as it stands, so the caller fills it beforehand. Example: the four
// criteria match nothing, the type alone gives 5 products, the user accepts an alternative, the
// combos move to it and the nested run rates those 5 again.
void CDlgIndSelSeparator::RunSelection()
{
    // The result view may still show the old list's suggestions, so the list is given up through
    // the helper before the pointer gets a new one.
    ReleaseSelectList(m_pSelectList);
    const CWaterChar* wc = GetProjectWC();
    if (!wc)
        return;
    m_pSelectList = std::make_unique<CSelectSeparatorList>(wc, 1);
    // The pipes go in before any candidate is rated, and the same list object serves both searches
    // below. The casts give null for an entry that is missing or of another type.
    m_pSelectList->SelectPipes(dynamic_cast<CTable*>(GetPipeSeriesIDPtr().MP),
                               dynamic_cast<CDB_Pipe*>(GetPipeSizeIDPtr().MP), m_dFlow);
    bool flagA = false, best = false;
    if (m_pSelectList->SelectSeparator(&m_CandidateList, flagA, m_dFlow, best) != 0) {
        ClearResultView();
        ShowSuggestions(m_pSelectList.get(), false);
        return;
    }
    // Nothing under the criteria: the type's products alone.
    QueryCandidates(ShownID(eType), QString(), QString(), QString());
    if (m_pSelectList->SelectSeparator(&m_CandidateList, flagA, m_dFlow, best) < 1) {
        AppServices().MessageBoxById(kIdsSepNoDevice, MB_OK);
        return;
    }
    // On the repeat run the nested call stops here, so one click leads to at most one dialog of
    // alternatives.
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
    // Cleared so that the next Suggest can offer alternatives again.
    m_bRetrying = false;
}

// ---- Select ---------------------------------------------------------------------------------

void CDlgIndSelSeparator::WriteRecord(CDS_SSelAirVentSeparator* record)
{
    WriteRadioFlow(record);
    // Read from the combos themselves, not from the last suggestion: the record holds the criteria
    // shown at the moment of Select, even when they changed since the last run.
    record->SetTypeIDPtr(LevelCombo(eType)->GetCBCurSelIDPtr());
    record->SetFamilyIDPtr(LevelCombo(eFamily)->GetCBCurSelIDPtr());
    record->SetConnectIDPtr(LevelCombo(eConnect)->GetCBCurSelIDPtr());
    record->SetVersionIDPtr(LevelCombo(eVersion)->GetCBCurSelIDPtr());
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

void CDlgIndSelSeparator::EditRecord(CData* record)
{
    if (auto* separator = dynamic_cast<CDS_SSelAirVentSeparator*>(record))
        EditSelection(separator);
}

void CDlgIndSelSeparator::EditSelection(CDS_SSelAirVentSeparator* record)
{
    BeginEditOfRecord(record, kCategory);
    FillLevels(record->GetTypeIDPtr().ID, record->GetFamilyIDPtr().ID, record->GetConnectIDPtr().ID,
               record->GetVersionIDPtr().ID);
    ShowRecordFlow(record);
    // Comes last because the Suggest that follows works on the combos and the flow filled above.
    FinishEditOfRecord();
}

// ---- Notifications and remembered settings --------------------------------------------------

qint64 CDlgIndSelSeparator::OnNewDocument(quintptr wParam, qintptr lParam)
{
    // The base's part runs even when one of the two checks below ends the restore: 0 when
    // separators are not in use, -1 without a parameter record.
    CDlgIndSelBase::OnNewDocument(wParam, lParam);
    if (!QORApp || !QORApp->IsAirVSepUsed())
        return 0;
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return -1;
    SelectFlowOrPower(p->m_iSepRadioFlowPowerDT == 1);
    // Copies: the record may be written again while the levels fill.
    const QString type = p->m_SeparatorTypeID, family = p->m_SeparatorFamilyID, connect = p->m_SeparatorConnectID,
                  version = p->m_SeparatorVersionID;
    FillLevels(type, family, connect, version);
    OnUnitChange(0, 0);
    return InputsLoaded(p);
}

void CDlgIndSelSeparator::SaveSelectionParameters()
{
    CDlgIndSelBase::SaveSelectionParameters();
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return;
    p->m_iSepRadioFlowPowerDT = IsPowerRadioChecked() ? 1 : 0;
    // A longer ID is cut: 25 characters leave the first 23, while shorter IDs stay whole.
    // OnNewDocument later hands the stored text to FillLevels.
    p->m_SeparatorTypeID = ShownID(eType).left(kSepStoredIDLength);
    p->m_SeparatorFamilyID = ShownID(eFamily).left(kSepStoredIDLength);
    p->m_SeparatorConnectID = ShownID(eConnect).left(kSepStoredIDLength);
    p->m_SeparatorVersionID = ShownID(eVersion).left(kSepStoredIDLength);
    if (CRViewSSelSS* view = GetLinkedRView())
        view->SaveColumnWidths(p);
}

