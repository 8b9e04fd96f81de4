/*
 * Lets the user pick a balancing valve from a flow or power, an optional Dp and six catalogue
 * combos, and stores or edits the choice as a CDS_SSelBv. The combos form a cascade from type down
 * to PN: a change at one level refills those below and ends by clearing the results. RefreshIDs
 * copies the chosen IDs into the members that the queries read, so it must run after a combo
 * changes and before a query. Suggest collects candidates in m_CandidateList and ranks them
 * through m_pSelectList; when nothing fits, it widens to the type's valves and may run once more
 * with the alternative the user accepts.
 */
#include "indsel/dialogs/dlgindselbv.h"

#include "app/lefttabctrl.h"
#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "app/pipeuserdb.h"
#include "catalogue/pipe.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "indsel/dialogs/dlgnodevfound.h"
#include "indsel/views/rviewsselbv.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/indselparameter.h"
#include "project/ssel.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "selection/selectlist.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"
#include "ui/imagelist.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>

namespace {

constexpr int kIdsCaption = 23997;
constexpr int kIdsNoValve = 22030;
constexpr int kIdsAllFamilies = 22780;
constexpr int kIdsAllMaterials = 22781;
constexpr int kIdsAllConnections = 21464;
constexpr int kIdsAllVersions = 21465;
constexpr int kIdsAllPN = 21466;
constexpr int kIdsBvDT = 22472;
constexpr int kIdsSelectButton = 21898;
constexpr int kIdsCancelButton = 21970;
constexpr int kBitmapTypes = 623;
constexpr int kBitmapTypesGrey = 2080;
// Catalogue lists of the individual selection: mode 1, every size.
constexpr int kIndSelContext = 1;
// The length PARAM_INDSEL cuts its IDs to.
constexpr int kStoredIDLength = 23;

// These two types get special treatment: the fixed orifice switches the Dp frame off, and the
// measuring valve is left out of the type combo.
const QString kFixedOrificeType = QStringLiteral("RVTYPE_FO");
const QString kMeasuringValveType = QStringLiteral("RVTYPE_MV");

// The item of a stored ID: the exact one, else, for an ID of the stored length, the first whose
// ID begins with it (a longer ID was cut when stored). -1 for none or the all-entries item.
int FindStoredIDItem(const CExtComboBoxDBTools& tools, const QComboBox* combo, const QString& ID)
{
    // An exact match wins. The prefix search runs just for IDs of 23 characters, since a shorter
    // one cannot have been cut: a missing ID of 10 characters gives -1 at once, while one of 23
    // characters also finds an item whose ID has 30 characters and starts the same way.
    const int exact = tools.FindItemByID(ID);
    if (exact >= 0 || ID.size() != kStoredIDLength)
        return exact;
    for (int i = 0; i < combo->count(); ++i) {
        // The cast from void* has no check at run time, so the items must carry CData pointers.
        // Items without an object, such as the all-entries one, are skipped by the null test.
        auto* object = static_cast<CData*>(combo->itemData(i).value<void*>());
        if (object && object->GetID().startsWith(ID))
            return i;
    }
    return -1;
}

QString CurrentID(const CExtComboBoxDBTools& tools) { return tools.GetCBCurSelIDPtr().ID; }

} // namespace

CDlgIndSelBv::CDlgIndSelBv(QWidget* parent)
    : CDlgIndSelClearingBase(kKind, IDD, {false, true}, parent)
{
    // The order matters: OnInitDialog sets texts and icons on controls it looks up by their IDs,
    // so they must have been built before.
    BuildControls();
    ConnectInputBlock();
    OnInitDialog();
}

CDlgIndSelBv::~CDlgIndSelBv() = default;

void CDlgIndSelBv::BuildControls()
{
    CreateInputBlock();
    auto* layout = new QVBoxLayout(this);
    // The flow or power block.
    layout->addWidget(LayoutFlowPowerGroup());
    CXGroupBox* groupDp = GetpGroupDp();
    auto* dp = new QGridLayout(groupDp);
    dp->setContentsMargins(8, 20, 8, 8);
    dp->addWidget(GetpEditDp(), 0, 0);
    dp->addWidget(GetpStaticDpUnit(), 0, 1);
    layout->addWidget(groupDp);
    // The criteria.
    auto* groupValve = new CXGroupBox(this, IDC_GROUPVALVE);
    auto* v = new QGridLayout(groupValve);
    v->setContentsMargins(8, 20, 8, 8);
    m_pComboType = new CExtComboBoxEx(groupValve);
    SetDlgCtrlID(m_pComboType, IDC_COMBORVTYPE);
    // Holds the addresses of the member pointers, so that the loop below can create the five
    // combos and store them in their members. The type combo stands apart because it is of another
    // class, one that shows pictures.
    const std::pair<CExtComboBox**, int> lower[] = {{&m_pComboFamily, IDC_COMBOFAMILY},
                                                    {&m_pComboMaterial, IDC_COMBOMATERIAL},
                                                    {&m_pComboConnect, IDC_COMBOCONNECT},
                                                    {&m_pComboVersion, IDC_COMBOVERSION},
                                                    {&m_pComboPN, IDC_COMBOPN}};
    // Pairs of control ID and text ID, one per row. The rows follow the same order as combos and
    // handlers, so a new criterion has to go in at the same place in these tables.
    const int labels[6][2] = {{1453, 21891}, {1454, 23393}, {1344, 23394}, {1341, 21892}, {1310, 21893}, {1398, 21894}};
    // Just the first entry is set here; the other five are null until the loop stores combo i at
    // place i + 1.
    QComboBox* combos[6] = {m_pComboType};
    for (int i = 0; i < 5; ++i) {
        *lower[i].first = new CExtComboBox(groupValve);
        SetDlgCtrlID(*lower[i].first, lower[i].second);
        combos[i + 1] = *lower[i].first;
    }
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(groupValve);
        SetDlgCtrlID(label, labels[i][0]);
        SetWndTextById(label, labels[i][1]);
        v->addWidget(label, i, 0);
        v->addWidget(combos[i], i, 1);
    }
    layout->addWidget(groupValve);
    QHBoxLayout* buttons = LayoutButtonRow();
    layout->addLayout(buttons);
    layout->addStretch(1);

    using Handler = void (CDlgIndSelBv::*)();
    const Handler handlers[6] = {&CDlgIndSelBv::OnCbnSelChangeType,    &CDlgIndSelBv::OnCbnSelChangeFamily,
                                 &CDlgIndSelBv::OnCbnSelChangeBdyMat,  &CDlgIndSelBv::OnCbnSelChangeConnect,
                                 &CDlgIndSelBv::OnCbnSelChangeVersion, &CDlgIndSelBv::OnCbnSelChangePN};
    for (int i = 0; i < 6; ++i) {
        const Handler h = handlers[i];
        // QComboBox::activated is sent when the user picks an item, not when code calls
        // setCurrentIndex. That is why the fill and restore methods call the OnCbnSelChange
        // handlers themselves. The handler pointer is captured by value, as h ends with each pass
        // of the loop.
        connect(combos[i], &QComboBox::activated, this, [this, h] { (this->*h)(); });
    }
}

bool CDlgIndSelBv::OnInitDialog()
{
    // The base runs first, so the texts set afterwards are the ones that stay.
    CDlgIndSelBase::OnInitDialog();
    SetDlgItemTextById(IDC_STATICDT, kIdsBvDT);
    SetButtonRowTexts(0, kIdsSelectButton, kIdsCancelButton);
    SetFrameIconPairs(
        {{GetpGroupQ(), 2}, {GetpGroupDp(), 3}, {qobject_cast<CXGroupBox*>(GetDlgItem(IDC_GROUPVALVE)), 0}});
    return true;
}

QString CDlgIndSelBv::GetDlgCaption() const { return AppServices().LoadLocalizedString(kIdsCaption); }

CSelectedProductList* CDlgIndSelBv::GetSelectList() { return m_pSelectList.get(); }

void CDlgIndSelBv::GetInputs(SSelectionInputs* inputs)
{
    auto* bv = dynamic_cast<SBvInputs*>(inputs);
    // Nothing is written for inputs of another dialog's type, or before OnNewDocument has loaded
    // the stored settings and set m_bInputsReady.
    if (!bv || !m_bInputsReady)
        return;
    CXGroupBox* box = GetpDpCheck();
    bv->iDpCheck = box ? box->GetCheck() : 0;
    double dp = 0;
    // No readable Dp is passed on as 0.0; the tick travels separately in iDpCheck.
    bv->dDp = ReadDp(dp) ? dp : 0.0;
    WriteLowerCriteria(bv, m_pComboMaterial, m_pComboConnect, m_pComboVersion, m_pComboPN);
}

CRViewSSelSS* CDlgIndSelBv::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    // Gives null when there is no main frame or when the view at that index is missing or of
    // another class.
    return frame ? qobject_cast<CRViewSSelBv*>(frame->GetExistingRightView(CRViewSSelBv::kRightViewIndex)) : nullptr;
}

// ---- The criteria cascade -------------------------------------------------------------------

void CDlgIndSelBv::FillTypeCombo(const QString& typeID)
{
    m_pComboType->clear();
    // The pictures are loaded at the first fill and kept for later ones; m_pTypeImages doubles as
    // the mark that this is done. The combo is given the addresses of the two pixmap members, not
    // of locals, so they live as long as the dialog.
    if (!m_pTypeImages) {
        auto normal = std::make_unique<CTCImageList>();
        auto grey = std::make_unique<CTCImageList>();
        normal->CreateFromBitmap(kBitmapTypes, 16, 16, Qt::black);
        grey->CreateFromBitmap(kBitmapTypesGrey, 16, 16, Qt::black);
        for (int i = 0; i < normal->GetImageCount(); ++i)
            m_TypePixmaps.append(normal->GetIcon(i));
        for (int i = 0; i < grey->GetImageCount(); ++i)
            m_TypePixmapsGrey.append(grey->GetIcon(i));
        m_pTypeImages = std::move(normal);
        m_pTypeImagesGrey = std::move(grey);
        m_pComboType->SetImageList(&m_TypePixmaps, true);
        m_pComboType->SetImageList(&m_TypePixmapsGrey, false);
    }
    // With no database, or when the lookup yields no table, the pointer is null and the combo
    // stays empty.
    auto* table = m_pProductDB ? dynamic_cast<CTable*>(m_pProductDB->Get(QStringLiteral("RVTYPE_TAB")).MP) : nullptr;
    if (table) {
        int index = 0;
        for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext()) {
            auto* type = dynamic_cast<CDB_StringID*>(p.MP);
            if (!type || type->GetID() == kMeasuringValveType)
                continue;
            // Only types with a valve the individual selection may offer.
            CSortedList valves;
            // Asks with the type alone and drops a type whose count is 0, so that the user cannot
            // start from a type that leads nowhere.
            if (m_pProductDB->GetBvList(&valves, type->GetID(), QString(), QString(), QString(), QString(),
                                        kIndSelContext, 0, INT_MAX, 0, false) == 0)
                continue;
            // The stored picture number counts from 1 and the image lists from 0: a stored 3 shows
            // image 2. If no number is read, the initial 0 gives -1.
            int picture = 0;
            type->GetIDAsInt(0, picture);
            // The index grows just for inserted types, so positions stay consecutive when types
            // are skipped.
            m_pComboType->InsertItem(index++, type->GetString(), picture - 1, picture - 1, type);
        }
    }
    const int at = FindStoredIDItem(*m_pComboType, m_pComboType, typeID);
    // Takes the requested type if found, else the first item, else -1 for an empty combo.
    m_pComboType->setCurrentIndex(at >= 0 ? at : (m_pComboType->count() > 0 ? 0 : -1));
    // With a single type there is nothing to choose, so the combo is switched off.
    m_pComboType->Enable(m_pComboType->count() > 1);
    // Called by hand because setCurrentIndex does not send activated; without it the lower combos
    // would keep the entries of the former type.
    OnCbnSelChangeType();
}

// Takes the members from the combos as they stand. During a cascade the levels further down may
// still show old entries, which does no harm because each list query passes just the IDs above the
// combo it fills.
void CDlgIndSelBv::RefreshIDs()
{
    m_strTypeID = CurrentID(*m_pComboType);
    m_strFamilyID = CurrentID(*m_pComboFamily);
    m_strMaterialID = CurrentID(*m_pComboMaterial);
    m_strConnectID = CurrentID(*m_pComboConnect);
    m_strVersionID = CurrentID(*m_pComboVersion);
    m_strPNID = CurrentID(*m_pComboPN);
}

// Replaces the entries of one criteria combo; allTextId is the text of its all-entries item.
// Choosing an item and refilling the levels below is left to the caller.
void CDlgIndSelBv::FillCriteriaCombo(CExtComboBox* combo, const CSortedList& list, int allTextId)
{
    combo->clear();
    combo->FillInCombo(list, QString(), allTextId);
}

// Start of the cascade. Each handler clears the next combo, refreshes the IDs, queries the entries
// that fit the levels above, and calls the next handler. A change of type therefore runs through
// family, material, connection, version and PN, and reaches ClearResults at the end.
void CDlgIndSelBv::OnCbnSelChangeType()
{
    m_pComboFamily->clear();
    RefreshIDs();
    CXGroupBox* groupDp = GetpGroupDp();
    if (groupDp) {
        if (m_strTypeID == kFixedOrificeType) {
            // A fixed orifice is sized without a Dp target.
            groupDp->SetCheck(CXGroupBox::BST_UNCHECKED);
            groupDp->EnableBox(false, false);
            OnDpCheckChanged(0);
        } else if (!groupDp->isEnabled()) {
            // Reached when the user leaves the fixed orifice for another type. This method does
            // not set the tick again that it took away. Between two other types the frame is
            // already enabled and is left alone.
            groupDp->EnableBox(true, false);
        }
    }
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetBvFamilyList(&list, m_strTypeID, kIndSelContext, 0, INT_MAX, false);
    FillCriteriaCombo(m_pComboFamily, list, kIdsAllFamilies);
    OnCbnSelChangeFamily();
}

// Narrows the materials by type and family, then passes on. The type combo and the Dp frame are
// not touched from here down.
void CDlgIndSelBv::OnCbnSelChangeFamily()
{
    m_pComboMaterial->clear();
    RefreshIDs();
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetBvBdyMatList(&list, m_strTypeID, m_strFamilyID, kIndSelContext, 0, INT_MAX, false);
    FillCriteriaCombo(m_pComboMaterial, list, kIdsAllMaterials);
    OnCbnSelChangeBdyMat();
}

// Body material is the third level: the connections offered depend on type, family and material.
void CDlgIndSelBv::OnCbnSelChangeBdyMat()
{
    m_pComboConnect->clear();
    RefreshIDs();
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetBvConnList(&list, m_strTypeID, m_strFamilyID, m_strMaterialID, kIndSelContext, 0, INT_MAX,
                                     false);
    FillCriteriaCombo(m_pComboConnect, list, kIdsAllConnections);
    OnCbnSelChangeConnect();
}

void CDlgIndSelBv::OnCbnSelChangeConnect()
{
    m_pComboVersion->clear();
    RefreshIDs();
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetBvVersList(&list, m_strTypeID, m_strFamilyID, m_strMaterialID, m_strConnectID, kIndSelContext,
                                     0, INT_MAX, false);
    FillCriteriaCombo(m_pComboVersion, list, kIdsAllVersions);
    OnCbnSelChangeVersion();
}

// Last refill of the cascade: the PN list depends on the five choices above it.
void CDlgIndSelBv::OnCbnSelChangeVersion()
{
    m_pComboPN->clear();
    RefreshIDs();
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetBvPNList(&list, m_strTypeID, m_strFamilyID, m_strMaterialID, m_strConnectID, m_strVersionID,
                                   kIndSelContext, 0, INT_MAX, false);
    FillCriteriaCombo(m_pComboPN, list, kIdsAllPN);
    OnCbnSelChangePN();
}

// End of the cascade and the handler of the lowest combo. Results on show belong to the former
// criteria, so they are cleared here, whichever level the change started at.
void CDlgIndSelBv::OnCbnSelChangePN()
{
    RefreshIDs();
    ClearResults();
}

void CDlgIndSelBv::SelectCombosByIDs(const QString& familyID, const QString& materialID, const QString& connectID,
                                     const QString& versionID, const QString& PNID)
{
    // True when the combo's item changed, so that its handler refills those below.
    auto take = [](CExtComboBox* combo, const QString& ID) {
        // An ID that is not found gives -1 and becomes 0, the first item. An empty combo also
        // yields 0, which the test against count() then rejects. Example: an ID at item 3 while
        // item 0 is current selects 3 and returns true, so the levels below are refilled.
        const int found = FindStoredIDItem(*combo, combo, ID);
        const int at = found < 1 ? 0 : found;
        if (at == combo->currentIndex() || at >= combo->count())
            return false;
        combo->setCurrentIndex(at);
        return true;
    };
    // Must go from the top down: the handler called after a change refills the combos below and
    // would wipe out anything already chosen there.
    if (take(m_pComboFamily, familyID))
        OnCbnSelChangeFamily();
    if (take(m_pComboMaterial, materialID))
        OnCbnSelChangeBdyMat();
    if (take(m_pComboConnect, connectID))
        OnCbnSelChangeConnect();
    if (take(m_pComboVersion, versionID))
        OnCbnSelChangeVersion();
    // PN has no combo below it, so its item is set without calling a handler.
    const int found = FindStoredIDItem(*m_pComboPN, m_pComboPN, PNID);
    const int at = found < 1 ? 0 : found;
    if (at != m_pComboPN->currentIndex() && at < m_pComboPN->count())
        m_pComboPN->setCurrentIndex(at);
    // Needed because the PN may have changed without a handler, which would leave m_strPNID at its
    // former value.
    RefreshIDs();
}

// ---- Suggest --------------------------------------------------------------------------------

void CDlgIndSelBv::GetKindProducts(CSortedList& out) const
{
    // The whole range of this kind: no type and no criteria, so nothing the user chose narrows it.
    if (m_pProductDB)
        m_pProductDB->GetBvList(&out, QString(), QString(), QString(), QString(), QString(), kIndSelContext, 0, INT_MAX,
                                0, false);
}

// The flow is checked first; when that fails, the Dp check is not run.
bool CDlgIndSelBv::CheckInputs() { return CheckFlowGiven() && CheckDpInput(); }

void CDlgIndSelBv::OnBnClickedSuggest()
{
    if (!IsOwnTabCurrent())
        return;
    // Comes before the input check, so old suggestions disappear even when the new inputs are
    // rejected.
    ClearResults();
    if (!CheckInputs())
        return;
    SuggestFromCombos();
}

// Shared by the Suggest button and the second run after an accepted alternative. The catalogue
// query takes five criteria; the PN is applied later, when RunSelection passes it to SelectBv.
void CDlgIndSelBv::SuggestFromCombos()
{
    RefreshIDs();
    m_CandidateList.PurgeAll();
    if (m_pProductDB)
        m_pProductDB->GetBvList(&m_CandidateList, m_strTypeID, m_strFamilyID, m_strMaterialID, m_strConnectID,
                                m_strVersionID, kIndSelContext, 0, INT_MAX, 0, false);
    RunSelection();
}

void CDlgIndSelBv::RunSelection()
{
    RenewSelectList(m_pSelectList, GetProjectWC());
    // Without the project's water data the selection stops here, with the select list renewed and
    // no message shown.
    if (!GetProjectWC())
        return;
    // The pipes for the design flow are chosen on the new list before it is asked for valves.
    m_pSelectList->SelectPipes(dynamic_cast<CTable*>(GetPipeSeriesIDPtr().MP),
                               dynamic_cast<CDB_Pipe*>(GetPipeSizeIDPtr().MP), m_dFlow);
    CXGroupBox* check = GetpDpCheck();
    // -1.0 means no target. A ticked box with a Dp of 5000 Pa gives 5000; an unticked box, or a
    // ticked one with 0, gives -1.
    const double DpTarget = check && check->GetCheck() == CXGroupBox::BST_CHECKED && m_dDp > 0.0 ? m_dDp : -1.0;
    if (m_pSelectList->SelectBv(&m_CandidateList, m_strPNID, DpTarget, false) > 0) {
        // Registered with the view, which is empty by now.
        ClearResultView();
        ShowSuggestions(m_pSelectList.get(), IsSelectAsPackageChecked());
        return;
    }
    // Nothing under the criteria: the type's valves alone, any PN.
    m_CandidateList.PurgeAll();
    if (m_pProductDB)
        m_pProductDB->GetBvList(&m_CandidateList, m_strTypeID, QString(), QString(), QString(), QString(), kIndSelContext,
                                0, INT_MAX, 0, false);
    // The Dp target still applies in this wider search; just the PN and the four criteria below
    // the type have been dropped.
    if (m_pSelectList->SelectBv(&m_CandidateList, QString(), DpTarget, false) == 0) {
        AppServices().MessageBoxById(kIdsNoValve, MB_OK);
        return;
    }
    // Set while the accepted alternative is being run. If that run finds nothing under its
    // criteria either, it ends here instead of opening the dialog again, so the calls nest one
    // level deep at most.
    if (m_bRetrying)
        return;
    QString IDs[6];
    CDlgNoDevFound dlg(this);
    // The dialog writes the chosen alternative into the six strings, in combo order from type to
    // PN.
    dlg.SetParams(m_pSelectList.get(), &IDs[0], &IDs[1], &IDs[2], &IDs[3], &IDs[4], &IDs[5]);
    // Cancel leaves the combos and their criteria as the user had set them.
    if (dlg.DoModal() != IDOK)
        return;
    // The widened search kept the type: the alternative is in the five lower combos.
    SelectCombosByIDs(IDs[1], IDs[2], IDs[3], IDs[4], IDs[5]);
    // The candidates of the accepted criteria, so that the view shows what the combos say.
    m_bRetrying = true;
    SuggestFromCombos();
    m_bRetrying = false;
}

// ---- Select ---------------------------------------------------------------------------------

void CDlgIndSelBv::WriteRecord(CDS_SSelBv* record)
{
    if (m_iFlowOrPower != 0) {
        double P = 0, DT = 0;
        ReadPower(P);
        ReadDT(DT);
    }
    StoreFlowOrPower(record, m_iFlowOrPower != 0, m_dPower, m_dDT);
    double dp = 0;
    // 0.0 is the stored form of an unknown Dp; EditSSelBv reads it back as an unticked box.
    record->SetDp(ReadDp(dp) ? dp : 0.0);
    record->SetSelectedAsAPackage(IsSelectAsPackageChecked());
    // The references below are looked up from these members, so they have to match the combos at
    // this moment.
    RefreshIDs();
    CDataBase* db = m_pProductDB;
    // An empty ID, or no database, becomes the null reference instead of being looked up. The
    // database is copied to a local so that the lambda can capture it without this.
    auto ref = [db](const QString& ID) { return db && !ID.isEmpty() ? db->Get(ID) : _NULL_IDPTR; };
    record->SetTypeIDPtr(ref(m_strTypeID));
    record->SetFamilyIDPtr(ref(m_strFamilyID));
    record->SetMaterialIDPtr(ref(m_strMaterialID));
    record->SetConnectIDPtr(ref(m_strConnectID));
    record->SetVersionIDPtr(ref(m_strVersionID));
    record->SetPNIDPtr(ref(m_strPNID));
    record->SetPipeSeriesIDPtr(GetPipeSeriesIDPtr());
    record->SetPipeSizeIDPtr(GetPipeSizeIDPtr());
    WriteRecordFluid(record);
}

// The record class, its name and its table are given to the shared SelectRecord, with one callback
// to fill the record and one to hand it to the confirmation dialog. The first returns true every
// time, as WriteRecord has no way to fail.
void CDlgIndSelBv::OnBnClickedSelect()
{
    SelectRecord<CDS_SSelBv>(
        QStringLiteral("CDS_SSelBv"), QStringLiteral("REGVALV_TAB"), [this](CDS_SSelBv* r) { WriteRecord(r); return true; },
        [](CDlgConfSel& dlg, CDS_SSelBv* r) { dlg.SetSSelBv(r); });
}

// ---- Edit of a stored valve -----------------------------------------------------------------

bool CDlgIndSelBv::event(QEvent* e)
{
    // The message counts as handled even when it does not lead to a CDS_SSelBv: the result is 0
    // and no edit starts. Other events go on to the base.
    if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_EDITSSELBV) {
        auto* record = dynamic_cast<CDS_SSelBv*>(ResolveEditedRecord(*m));
        m->Result = 0;
        if (record)
            EditSSelBv(record);
        return true;
    }
    return CDlgIndSelBase::event(e);
}

bool CDlgIndSelBv::OnCommand(int id)
{
    // A click on the Dp frame changes the inputs, so the results are cleared before the new tick
    // is passed on.
    if (id == IDC_GROUPDP) {
        ClearResults();
        if (CXGroupBox* box = GetpGroupDp())
            OnDpCheckChanged(box->GetCheck());
        return true;
    }
    return CDlgIndSelBase::OnCommand(id);
}

void CDlgIndSelBv::EditSSelBv(CDS_SSelBv* record)
{
    BeginEditOfRecord(record, 0);
    // The type comes first because its fill rebuilds the five lower combos; the stored criteria
    // can be chosen just after that.
    FillTypeCombo(record->GetTypeIDPtr().ID);
    SelectCombosByIDs(record->GetFamilyIDPtr().ID, record->GetMaterialIDPtr().ID, record->GetConnectIDPtr().ID,
                      record->GetVersionIDPtr().ID, record->GetPNIDPtr().ID);
    // Worked out after the type fill, whose cascade may untick the box. The later test of known as
    // a condition relies on BST_UNCHECKED being 0.
    const int known = record->GetDp() > 0.0 ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED;
    if (CXGroupBox* box = GetpGroupDp())
        box->SetCheck(known);
    OnDpCheckChanged(known);
    if (known)
        SetDp(record->GetDp());
    ShowRecordFlow(record);
    FinishEditOfRecord();
}

// ---- Notifications and remembered settings --------------------------------------------------

qint64 CDlgIndSelBv::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnNewDocument(wParam, lParam);
    CDS_IndSelParameter* p = GetIndSelParameter();
    // Without stored parameters the base part has still run, but m_bInputsReady is not set here.
    if (!p)
        return -1;
    SelectFlowOrPower(p->m_iBvRadioFlowPowerDT == 1);
    const int known = p->m_iBvDpCheckBox ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED;
    if (CXGroupBox* box = GetpGroupDp())
        box->SetCheck(known);
    OnDpCheckChanged(known);
    // Taken as copies before FillTypeCombo sets off the cascade, so the combos are restored from
    // the values as they were stored.
    const QString family = p->m_BvFamilyID, material = p->m_BvMaterialID, connect = p->m_BvConnectID,
                  version = p->m_BvVersionID, PN = p->m_BvPNID;
    // Runs after the Dp tick was restored, so a stored fixed orifice type switches the Dp frame
    // off again.
    FillTypeCombo(p->m_BvTypeID);
    SelectCombosByIDs(family, material, connect, version, PN);
    OnUnitChange(0, 0);
    // Set after the combos hold their stored items; from now on GetInputs hands out values.
    m_bInputsReady = true;
    if (auto* view = qobject_cast<CRViewSSelBv*>(GetLinkedRView()))
        view->LoadColumnWidths(p);
    return 0;
}

void CDlgIndSelBv::SaveSelectionParameters()
{
    CDlgIndSelBase::SaveSelectionParameters();
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return;
    p->m_iBvRadioFlowPowerDT = IsPowerRadioChecked() ? 1 : 0;
    CXGroupBox* box = GetpGroupDp();
    p->m_iBvDpCheckBox = box ? box->GetCheck() : 0;
    // Saves what the combos show now, not what the last query used.
    RefreshIDs();
    // An ID of 30 characters is stored as its first 23, and FindStoredIDItem finds it again by
    // that beginning; IDs of up to 23 characters are stored whole.
    p->m_BvTypeID = m_strTypeID.left(kStoredIDLength);
    p->m_BvFamilyID = m_strFamilyID.left(kStoredIDLength);
    p->m_BvMaterialID = m_strMaterialID.left(kStoredIDLength);
    p->m_BvConnectID = m_strConnectID.left(kStoredIDLength);
    p->m_BvVersionID = m_strVersionID.left(kStoredIDLength);
    p->m_BvPNID = m_strPNID.left(kStoredIDLength);
    if (auto* view = qobject_cast<CRViewSSelBv*>(GetLinkedRView()))
        view->SaveColumnWidths(p);
}

void CDlgIndSelBv::OnEnChangeDp()
{
    // While the dialog rewrites its own fields the Dp text may change without a new input, so the
    // results are kept.
    if (m_bRefreshing)
        return;
    // The focus test tells typing from values set by code: a Dp written into the field while the
    // focus is elsewhere does not clear the results.
    if (CExtEdit* dp = GetpEditDp(); dp && dp->hasFocus())
        ClearResults();
}
