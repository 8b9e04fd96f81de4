/*
 * Builds and runs the dialog for the individual selection of radiator valves: flow and
 * differential pressure, valve or insert criteria, and the actuator to go with them. The combos
 * form cascades in which a choice refills the lists that depend on it and then clears the earlier
 * results, so upstream combos must be filled before downstream ones. The valve type, the insert
 * mode and the return-valve mode decide which of the overlapping controls are visible.
 * ReadCriteria copies the controls into members, which are then saved to the project's selection
 * parameters or handed to the radiator-sizing tool. That tool sends its flow and pressure back,
 * and the dialog starts a new suggestion from them.
 */
#include "indsel/dialogs/dlgindseltrv.h"

#include "app/mainframe.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/electroactuator.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "dialogs/tools/dlgsizerad.h"
#include "indsel/views/rviewsseltrv.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/indselparameter.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "selection/selecttrvlist.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"
#include "ui/imagelist.h"
#include "ui/numedit.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

// Ids of localised strings, loaded through TrvText or SetWndTextById. The Kv and Cv texts come in
// pairs, and IsCvUnit picks between them.
constexpr int kIdsTrvCaption = 24001;
constexpr int kIdsTrvSizingTip = 21972;
constexpr int kIdsTrvSuggest = 21951;
constexpr int kIdsTrvSelect = 21950;
constexpr int kIdsTrvCancel = 21969;
constexpr int kIdsTrvNothing = 21953;
constexpr int kIdsTrvMakerInsert = 22280;
constexpr int kIdsTrvOtherInsert = 23494;
constexpr int kIdsTrvKvs = 21680;
constexpr int kIdsTrvCv = 21713;
constexpr int kIdsTrvKvMin = 23440;
constexpr int kIdsTrvCvMin = 23441;
constexpr int kIdsTrvInvalidKv = 21468;
constexpr int kIdsTrvAllConnections = 21464;
constexpr int kIdsTrvAllVersions = 21465;
constexpr int kIdsTrvAllFamilies = 22780;
constexpr int kIdsTrvAllTypes = 22283;
constexpr int kIdsTrvConnection = 21947;
constexpr int kIdsTrvVersion = 21946;
// The four valve types of combo 1190, in its order.
constexpr int kIdsTrvValveTypes[4] = {23759, 23760, 23761, 23762};
// Catalogue lists of the individual selection: mode 1, every size.
constexpr int kTrvContext = 1;
// The lengths PARAM_INDSEL keeps.
constexpr int kTrvStoredIDLength = 23;
// Saved texts are cut to these lengths. The ID "TRVTYPE_INSERT_PRESET" has 21 characters and so
// passes the 23-character limit whole.
constexpr int kTrvStoredNameLength = 31;

// Catalogue IDs compared with and passed to the product database, so they must match its spelling
// exactly. They are keys and must not be translated.
const QString kTrvTypeNoPreset = QStringLiteral("TRVTYPE_NOPRSET");
const QString kTrvTypePreset = QStringLiteral("TRVTYPE_PRESET");
// ID of the constant that stands for "no return valve". FillRVFamilyCombo adds it to the combo and
// UpdateLayout tests for it.
const QString kTrvNothingID = QStringLiteral("NOTHING_ID");

// Loads the text in the current language. Some callers compare combo texts with the result, so
// both sides of such a comparison have to come from here.
QString TrvText(int id) { return AppServices().LoadLocalizedString(id); }

// The items' IDs of the actuator combos and the text-and-key entry of a catalogue value.
void AddTrvValueEntry(CSortedList& list, CData* value)
{
    // A null value also ends here, because dynamic_cast turns a null pointer into null. Callers
    // can therefore pass an actuator's missing type, family or version without a test.
    auto* entry = dynamic_cast<CDB_StringID*>(value);
    if (!entry)
        return;
    // The integer form of the ID becomes the sort key of the list entry, and the entry's own
    // pointer travels along as its data. FillActuatorCombo later compares such pointers.
    int key = 0;
    entry->GetIDAsInt(0, key);
    list.Add(entry->GetString(), double(key), entry, false);
}

} // namespace

// The widgets must exist before the input block is connected, and both must be done before
// OnInitDialog sets texts and icons. Called from a constructor, OnInitDialog resolves to this
// class's version even if a derived class overrides it.
CDlgIndSelTrv::CDlgIndSelTrv(QWidget* parent)
    : CDlgIndSelClearingBase(kKind, IDD, {true, true}, parent)
{
    BuildControls();
    ConnectInputBlock();
    OnInitDialog();
}

CDlgIndSelTrv::~CDlgIndSelTrv() = default;

// ---- Controls -------------------------------------------------------------------------------

void CDlgIndSelTrv::BuildControls()
{
    // Creates the flow, power and pressure controls that the layout below fetches through the
    // getters, so it has to come first.
    CreateInputBlock();
    auto* layout = new QVBoxLayout(this);
    // The flow alone: this kind has no power input.
    CXGroupBox* groupQ = GetpGroupQ();
    // The shared input block also creates power and temperature-difference controls. They are
    // hidden and left out of the grid, not deleted, so lookups by id still find them.
    for (int id : {IDC_RADIOFLOW, IDC_RADIOPOWER, IDC_EDITPOWER, IDC_STATICPUNIT, IDC_EDITDT, IDC_STATICDTUNIT,
                   IDC_STATICDT})
        if (QWidget* w = GetDlgItem(id))
            w->hide();
    auto* q = new QGridLayout(groupQ);
    q->setContentsMargins(8, 20, 8, 8);
    q->addWidget(GetpEditFlow(), 0, 0);
    q->addWidget(GetpStaticFlowUnit(), 0, 1);
    auto* sizing = new QPushButton(groupQ);
    // In a QDialog an auto-default button can be pressed by the Enter key. Without this line,
    // Enter in an input field could open the sizing tool.
    sizing->setAutoDefault(false);
    SetDlgCtrlID(sizing, IDC_BUTTONRADSIZING);
    q->addWidget(sizing, 0, 2);
    layout->addWidget(groupQ);
    CXGroupBox* groupDp = GetpGroupDp();
    auto* dp = new QGridLayout(groupDp);
    dp->setContentsMargins(8, 20, 8, 8);
    dp->addWidget(GetpEditDp(), 0, 0);
    dp->addWidget(GetpStaticDpUnit(), 0, 1);
    layout->addWidget(groupDp);
    BuildValveGroup(layout);
    BuildActuatorGroup(layout);
    QHBoxLayout* buttons = LayoutButtonRow();
    layout->addLayout(buttons);
    layout->addStretch(1);
    // Comes last because the handlers are attached to widgets found by their id, and a widget that
    // does not exist yet would be skipped silently.
    ConnectControls();
}

// Lays out the valve criteria in a grid where several controls share a cell. In row 2, for
// example, the connection, the insert family and the Kv controls lie on top of each other, and
// UpdateLayout must hide those that do not apply.
void CDlgIndSelTrv::BuildValveGroup(QVBoxLayout* layout)
{
    auto* groupValve = new CXGroupBox(this, IDC_GROUPVALVE);
    auto* v = new QGridLayout(groupValve);
    v->setContentsMargins(8, 20, 8, 8);
    // A text id of 0 leaves the label empty. The Kv label is made that way because
    // RefreshKvsLabelText sets its text according to the unit.
    auto label = [groupValve](int id, int textId) {
        auto* l = new QLabel(groupValve);
        SetDlgCtrlID(l, id);
        if (textId)
            SetWndTextById(l, textId);
        return l;
    };
    auto combo = [groupValve](int id) {
        auto* c = new CExtComboBox(groupValve);
        SetDlgCtrlID(c, id);
        return c;
    };
    m_pComboValveType = new QComboBox(groupValve);
    SetDlgCtrlID(m_pComboValveType, IDC_COMBOVALVETYPE);
    m_pComboInsert = new QComboBox(groupValve);
    SetDlgCtrlID(m_pComboInsert, IDC_COMBOINSERT);
    m_pEditKv = new CExtEdit(groupValve);
    SetDlgCtrlID(m_pEditKv, IDC_EDITKV);
    m_pStaticKv = label(IDC_STATICKV, 0);
    // Places shared by the supply valve, the insert and the Kv controls: one shows at a time.
    v->addWidget(label(IDC_STATICVALVETYPE, 23758), 0, 0);
    v->addWidget(m_pComboValveType, 0, 1);
    v->addWidget(label(IDC_STATICFAMILY, 21944), 1, 0);
    v->addWidget(label(IDC_STATICINSERT, 23493), 1, 0);
    v->addWidget(combo(IDC_COMBOFAMILY), 1, 1);
    v->addWidget(m_pComboInsert, 1, 1);
    v->addWidget(label(IDC_STATICCONNECT, kIdsTrvConnection), 2, 0);
    v->addWidget(label(IDC_STATICINSERTFAMILY, 23414), 2, 0);
    v->addWidget(m_pStaticKv, 2, 0);
    v->addWidget(combo(IDC_COMBOCONNECT), 2, 1);
    v->addWidget(combo(IDC_COMBOINSERTFAMILY), 2, 1);
    v->addWidget(m_pEditKv, 2, 1);
    v->addWidget(label(IDC_STATICVERSION, kIdsTrvVersion), 3, 0);
    v->addWidget(label(IDC_STATICINSERTTYPE, 23415), 3, 0);
    v->addWidget(combo(IDC_COMBOVERSION), 3, 1);
    v->addWidget(combo(IDC_COMBOINSERTTYPE), 3, 1);
    // This label serves two combos in the same cell: the return-valve family for complete valves
    // and the return-valve insert family for inserts. UpdateLayout swaps the combos and leaves the
    // label alone.
    v->addWidget(label(IDC_STATICRVFAMILY, 21945), 4, 0);
    v->addWidget(combo(IDC_COMBORVFAMILY), 4, 1);
    v->addWidget(combo(IDC_COMBORVINSERTFAMILY), 4, 1);
    v->addWidget(label(IDC_STATICRVCONNECT, kIdsTrvConnection), 5, 0);
    v->addWidget(combo(IDC_COMBORVCONNECT), 5, 1);
    v->addWidget(label(IDC_STATICRVVERSION, kIdsTrvVersion), 6, 0);
    v->addWidget(combo(IDC_COMBORVVERSION), 6, 1);
    v->setColumnStretch(1, 1);
    layout->addWidget(groupValve);
}

void CDlgIndSelTrv::BuildActuatorGroup(QVBoxLayout* layout)
{
    auto* groupActr = new CXGroupBox(this, IDC_GROUPACTUATOR);
    auto* a = new QGridLayout(groupActr);
    a->setContentsMargins(8, 20, 8, 8);
    auto* workWith = new QLabel(groupActr);
    SetDlgCtrlID(workWith, IDC_STATICACTRKIND);
    SetWndTextById(workWith, 23439);
    m_pRadioHead = new QRadioButton(groupActr);
    SetDlgCtrlID(m_pRadioHead, IDC_RADIOHEAD);
    SetWndTextById(m_pRadioHead, 22981);
    m_pRadioElectro = new QRadioButton(groupActr);
    SetDlgCtrlID(m_pRadioElectro, IDC_RADIOELECTRO);
    SetWndTextById(m_pRadioElectro, 23438);
    // The thermostatic head is the starting choice, matching actuator type 0. The signals are
    // connected later, so this does not run the click handler.
    m_pRadioHead->setChecked(true);
    a->addWidget(workWith, 0, 0);
    a->addWidget(m_pRadioHead, 0, 1);
    a->addWidget(m_pRadioElectro, 1, 1);
    // Label id, text id and combo id of each row. The loop places them from grid row 2 on, because
    // rows 0 and 1 hold the radio buttons: i = 0 gives row 2, i = 2 gives row 4.
    const int actuatorRows[3][3] = {{IDC_STATICACTRTYPE, 23471, IDC_COMBOACTRTYPE},
                                    {IDC_STATICACTRFAMILY, 23480, IDC_COMBOACTRFAMILY},
                                    {IDC_STATICACTRVERSION, 23472, IDC_COMBOACTRVERSION}};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(groupActr);
        SetDlgCtrlID(l, actuatorRows[i][0]);
        SetWndTextById(l, actuatorRows[i][1]);
        auto* c = new CExtComboBox(groupActr);
        SetDlgCtrlID(c, actuatorRows[i][2]);
        a->addWidget(l, i + 2, 0);
        a->addWidget(c, i + 2, 1);
    }
    a->setColumnStretch(1, 1);
    layout->addWidget(groupActr);
}

// Ties the control ids to their handlers. A new combo needs an entry here as well as its creation
// in one of the build methods.
void CDlgIndSelTrv::ConnectControls()
{
    using Handler = void (CDlgIndSelTrv::*)();
    const std::pair<int, Handler> handlers[] = {
        {IDC_COMBOVALVETYPE, &CDlgIndSelTrv::OnCbnSelChangeValveType},
        {IDC_COMBOFAMILY, &CDlgIndSelTrv::OnCbnSelChangeFamily},
        {IDC_COMBOCONNECT, &CDlgIndSelTrv::OnCbnSelChangeConnect},
        {IDC_COMBOVERSION, &CDlgIndSelTrv::OnCbnSelChangeVersion},
        {IDC_COMBORVFAMILY, &CDlgIndSelTrv::OnCbnSelChangeRVFamily},
        {IDC_COMBORVCONNECT, &CDlgIndSelTrv::OnCbnSelChangeRVConnect},
        {IDC_COMBORVVERSION, &CDlgIndSelTrv::OnCbnSelChangeRVVersion},
        {IDC_COMBOINSERT, &CDlgIndSelTrv::OnCbnSelChangeInsert},
        {IDC_COMBOINSERTFAMILY, &CDlgIndSelTrv::OnCbnSelChangeInsertFamily},
        {IDC_COMBOINSERTTYPE, &CDlgIndSelTrv::OnCbnSelChangeInsertType},
        {IDC_COMBORVINSERTFAMILY, &CDlgIndSelTrv::OnCbnSelChangeRVInsertFamily},
        {IDC_COMBOACTRTYPE, &CDlgIndSelTrv::OnCbnSelChangeActrType},
        {IDC_COMBOACTRFAMILY, &CDlgIndSelTrv::OnCbnSelChangeActrFamily},
        {IDC_COMBOACTRVERSION, &CDlgIndSelTrv::OnCbnSelChangeActrVersion}};
    // QComboBox::activated is emitted when the user picks an item, not when code changes the
    // index. The Fill methods can therefore set selections without starting handlers, and for the
    // same reason each handler must refill its dependent combos itself. The init capture h = h
    // copies the structured binding so that the lambda can hold it.
    for (auto [id, h] : handlers)
        if (auto* c = qobject_cast<QComboBox*>(GetDlgItem(id)))
            connect(c, &QComboBox::activated, this, [this, h = h] { (this->*h)(); });
    for (QRadioButton* r : {m_pRadioHead, m_pRadioElectro})
        connect(r, &QAbstractButton::clicked, this, [this] { OnBnClickedActuatorKind(); });
    if (auto* sizing = qobject_cast<QPushButton*>(GetDlgItem(IDC_BUTTONRADSIZING)))
        connect(sizing, &QPushButton::clicked, this, [this] { OnBnClickedRadSizing(); });
    connect(m_pEditKv, &QLineEdit::textChanged, this, [this] { OnEnChangeKv(); });
    // The filter lets eventFilter see the Kv field lose its focus, which is when the text is
    // validated.
    m_pEditKv->installEventFilter(this);
}

// Sets the texts, icons and the pressure state that do not depend on a project. The stored
// criteria are loaded into the combos later, by OnNewDocument.
bool CDlgIndSelTrv::OnInitDialog()
{
    CDlgIndSelBase::OnInitDialog();
    if (QPushButton* b = GetpButtonSuggest())
        SetWndTextById(b, kIdsTrvSuggest);
    if (QPushButton* b = GetpButtonSelect())
        SetWndTextById(b, kIdsTrvSelect);
    if (QPushButton* b = GetpButtonCancel())
        SetWndTextById(b, kIdsTrvCancel);
    // Must precede UpdateKvsLabel at the end of this method, which builds its text from the
    // m_strKvsLabel set here.
    RefreshKvsLabelText();
    if (QWidget* sizing = GetDlgItem(IDC_BUTTONRADSIZING)) {
        sizing->setToolTip(TrvText(kIdsTrvSizingTip));
        if (const CImageList* icons = SharedImageList(0))
            if (auto* b = qobject_cast<QPushButton*>(sizing))
                b->setIcon(icons->GetIcon(15));
    }
    const CImageList* normal = SharedImageList(3);
    const std::pair<int, int> icons[] = {
        {IDC_GROUPQ, 2}, {IDC_GROUPDP, 3}, {IDC_GROUPVALVE, 0}, {IDC_GROUPACTUATOR, 20}};
    for (auto [id, index] : icons)
        if (auto* box = qobject_cast<CXGroupBox*>(GetDlgItem(id)))
            box->SetImageListIcon(normal, index, 0);
    ClearResults();
    CXGroupBox* box = GetpDpCheck();
    // A missing check box counts as state 0. The same state is kept in m_bDpChecked because
    // UpdateKvsLabel consults that member and not the box, so the two must be updated together.
    OnDpCheckChanged(box ? box->GetCheck() : 0);
    m_bDpChecked = box && box->GetCheck() == CXGroupBox::BST_CHECKED;
    UpdateKvsLabel();
    return true;
}

QString CDlgIndSelTrv::GetDlgCaption() const { return TrvText(kIdsTrvCaption); }

// Returns a plain pointer while the dialog's smart pointer stays the owner, so the caller must not
// delete it.
CSelectedProductList* CDlgIndSelTrv::GetSelectList() { return m_pSelectTrvList.get(); }

// Looks up the existing result view and does not ask for a new one. The result is null without a
// main frame, without such a view, or when the view at that index has another type, so callers
// have to test it.
CRViewSSelSS* CDlgIndSelTrv::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? qobject_cast<CRViewSSelTrv*>(frame->GetExistingRightView(CRViewSSelTrv::kRightViewIndex)) : nullptr;
}

CExtComboBox* CDlgIndSelTrv::GetpCombo(int id) const { return qobject_cast<CExtComboBox*>(GetDlgItem(id)); }

// Returns the ID of the selected entry, or an empty string when there is no such CExtComboBox. The
// valve type and insert combos are plain QComboBox objects and cannot be read this way.
QString CDlgIndSelTrv::CurrentID(int comboId) const
{
    const CExtComboBox* c = GetpCombo(comboId);
    return c ? c->GetCBCurSelIDPtr().ID : QString();
}

void CDlgIndSelTrv::ShowControls(std::initializer_list<int> ids, bool show)
{
    for (int id : ids)
        if (QWidget* w = GetDlgItem(id))
            w->setVisible(show);
}

// ---- Fills ----------------------------------------------------------------------------------

void CDlgIndSelTrv::FillValveTypeCombo(int index)
{
    m_pComboValveType->clear();
    for (int id : kIdsTrvValveTypes)
        m_pComboValveType->addItem(TrvText(id));
    // The item index is the valve type itself. An index outside 0 to 3 falls back to the first
    // type.
    m_pComboValveType->setCurrentIndex(index >= 0 && index < 4 ? index : 0);
}

// Lists the families for the current valve type. The type must be set beforehand, since it decides
// both the query and the preset filter; for an insert the list stays empty. Unlike the connection
// and version combos, this one is filled without a text for "all".
void CDlgIndSelTrv::FillFamilyCombo(const QString& ID)
{
    CExtComboBox* c = GetpCombo(IDC_COMBOFAMILY);
    c->clear();
    CSortedList list;
    if (m_pProductDB) {
        if (m_iRadiatorValveType == kTypeStandard || m_iRadiatorValveType == kTypePresettable)
            m_pProductDB->GetTrvFamilyList(&list, m_iRadiatorValveType == kTypeStandard ? kTrvTypeNoPreset : kTrvTypePreset,
                                           kTrvContext, 0, INT_MAX);
        else if (m_iRadiatorValveType == kTypeFlowLimited)
            m_pProductDB->GetFLCvFamilyList(&list, QString(), kTrvContext, 0, INT_MAX);
    }
    c->FillInCombo(list, ID);
}

// Narrows the connections by the selected family, so FillFamilyCombo has to run first.
// Flow-limited valves are queried through their own catalogue call.
void CDlgIndSelTrv::FillConnectCombo(const QString& ID)
{
    CExtComboBox* c = GetpCombo(IDC_COMBOCONNECT);
    c->clear();
    CSortedList list;
    const QString family = CurrentID(IDC_COMBOFAMILY);
    if (m_pProductDB) {
        if (m_iRadiatorValveType == kTypeFlowLimited)
            m_pProductDB->GetFLCvConnList(&list, QString(), family, kTrvContext, 0, INT_MAX);
        else
            m_pProductDB->GetTrvConnList(&list, QString(), family, kTrvContext, 0, INT_MAX);
    }
    c->FillInCombo(list, ID, kIdsTrvAllConnections);
}

// Depends on both the family and the connection combo. Refilling either of them makes this list
// stale, which is why the handlers call it after those two.
void CDlgIndSelTrv::FillVersionCombo(const QString& ID)
{
    CExtComboBox* c = GetpCombo(IDC_COMBOVERSION);
    c->clear();
    CSortedList list;
    const QString family = CurrentID(IDC_COMBOFAMILY), connect = CurrentID(IDC_COMBOCONNECT);
    if (m_pProductDB) {
        if (m_iRadiatorValveType == kTypeFlowLimited)
            m_pProductDB->GetFLCvVersList(&list, QString(), family, connect, kTrvContext, 0, INT_MAX);
        else
            m_pProductDB->GetTrvVersList(&list, QString(), family, connect, kTrvContext, 0, INT_MAX);
    }
    c->FillInCombo(list, ID, kIdsTrvAllVersions);
}

// Fills the return-valve families and adds a "nothing" entry for a selection without a return
// valve. UpdateLayout derives the return-valve mode from what is selected here.
void CDlgIndSelTrv::FillRVFamilyCombo(const QString& ID)
{
    CExtComboBox* c = GetpCombo(IDC_COMBORVFAMILY);
    c->clear();
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetTrvRVFamilyList(&list, kTrvContext, 0, INT_MAX);
    c->FillInCombo(list, ID);
    // The enabled state left by FillInCombo is noted before the extra item is added and is put
    // back at the end, so that the additional entry does not alter it.
    const bool enabled = c->isEnabled();
    auto* constants = m_pProductDB ? dynamic_cast<CTable*>(m_pProductDB->Get(QStringLiteral("CSTDATA_TAB")).MP) : nullptr;
    // Without a product database, a constants table or this constant, the combo simply goes
    // without the "nothing" entry.
    if (CData* nothing = constants ? constants->Get(kTrvNothingID) : nullptr) {
        c->addItem(TrvText(kIdsTrvNothing), QVariant::fromValue<void*>(nothing));
        // The selection is made again because "nothing" was not yet in the list when FillInCombo
        // looked for the ID. If the ID is not found, or is found at position 0, the first item is
        // selected; found at position 4, item 4 is.
        if (!ID.isEmpty()) {
            const int at = c->FindItemByID(ID);
            c->setCurrentIndex(at >= 1 ? at : 0);
        }
    }
    c->setEnabled(enabled);
}

void CDlgIndSelTrv::FillRVConnectCombo(const QString& ID)
{
    CExtComboBox* c = GetpCombo(IDC_COMBORVCONNECT);
    c->clear();
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetTrvRVConnList(&list, CurrentID(IDC_COMBORVFAMILY), kTrvContext, 0, INT_MAX);
    c->FillInCombo(list, ID, kIdsTrvAllConnections);
}

// Reads the return-valve family and connection combos, so both must already hold their final
// selection.
void CDlgIndSelTrv::FillRVVersionCombo(const QString& ID)
{
    CExtComboBox* c = GetpCombo(IDC_COMBORVVERSION);
    c->clear();
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetTrvRVVersList(&list, CurrentID(IDC_COMBORVFAMILY), CurrentID(IDC_COMBORVCONNECT), kTrvContext,
                                       0, INT_MAX);
    c->FillInCombo(list, ID, kIdsTrvAllVersions);
}

// Restores the choice by comparing texts. An exact match with the "other insert" text selects
// index 1; an empty or different text selects index 0, the maker's insert.
void CDlgIndSelTrv::FillInsertCombo(const QString& text)
{
    m_pComboInsert->clear();
    m_pComboInsert->addItem(TrvText(kIdsTrvMakerInsert));
    m_pComboInsert->addItem(TrvText(kIdsTrvOtherInsert));
    m_pComboInsert->setCurrentIndex(!text.isEmpty() && text == TrvText(kIdsTrvOtherInsert) ? 1 : 0);
}

void CDlgIndSelTrv::FillInsertFamilyCombo(const QString& ID)
{
    CExtComboBox* c = GetpCombo(IDC_COMBOINSERTFAMILY);
    c->clear();
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetTrvInsertFamilyList(&list, kTrvContext, 0, INT_MAX);
    c->FillInCombo(list, ID, kIdsTrvAllFamilies);
}

// Narrows the types by the selected insert family, so FillInsertFamilyCombo has to come first.
void CDlgIndSelTrv::FillInsertTypeCombo(const QString& ID)
{
    CExtComboBox* c = GetpCombo(IDC_COMBOINSERTTYPE);
    c->clear();
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetTrvInsertTypeList(&list, CurrentID(IDC_COMBOINSERTFAMILY), kTrvContext, 0, INT_MAX);
    c->FillInCombo(list, ID, kIdsTrvAllTypes);
}

void CDlgIndSelTrv::FillRVInsertFamilyCombo(const QString& ID)
{
    CExtComboBox* c = GetpCombo(IDC_COMBORVINSERTFAMILY);
    c->clear();
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetTrvRVInsertFamilyList(&list, kTrvContext, 0, INT_MAX);
    c->FillInCombo(list, ID, kIdsTrvAllFamilies);
}

// Collects the valves or inserts that match the current criteria; FillActuatorCombo reads from
// them which actuator groups fit. The list is emptied first, so without a product database the
// caller gets an empty list and not old entries.
void CDlgIndSelTrv::ActuatorCandidates(CSortedList& out)
{
    out.PurgeAll();
    if (!m_pProductDB)
        return;
    const QString connect = CurrentID(IDC_COMBOCONNECT), version = CurrentID(IDC_COMBOVERSION);
    if (m_iRadiatorValveType == kTypeInsert && m_pComboInsert->currentIndex() == 0)
        m_pProductDB->GetTrvInsertList(&out, QString(), CurrentID(IDC_COMBOINSERTFAMILY), connect, version, QString(),
                                       kTrvContext, 0, INT_MAX, 0);
    else if (m_iRadiatorValveType == kTypeFlowLimited)
        m_pProductDB->GetFLCvList(&out, QString(), CurrentID(IDC_COMBOFAMILY), connect, version, QString(), kTrvContext,
                                  0, INT_MAX, 0);
    else
        m_pProductDB->GetTrvList(&out, QString(), CurrentID(IDC_COMBOFAMILY), connect, version, QString(), kTrvContext,
                                 0, INT_MAX, 0);
}

// Fills one of the three actuator combos: value 0 is the type, 1 the family and 2 the version. The
// path runs from the matching valves to their actuator groups, then to the actuators in those
// groups, and finally to the one property being listed. Call it in the order 0, 1, 2, because the
// later lists read the selections of the earlier ones.
void CDlgIndSelTrv::FillActuatorCombo(CExtComboBox* combo, int value, const QString& ID)
{
    combo->clear();
    m_iActuatorType = m_pRadioElectro->isChecked() ? 1 : 0;
    CSortedList candidates;
    ActuatorCandidates(candidates);
    // Each actuator group once, in the order the candidates name them.
    std::vector<CTable*> groups;
    // The list stores untyped pointers. They are cast to CData first because dynamic_cast cannot
    // start from void*. Candidates that are not control valves or have no actuator group are
    // passed over.
    candidates.ForEach([&groups](const QString&, double, void* data) {
        auto* valve = dynamic_cast<CDB_ControlValve*>(static_cast<CData*>(data));
        auto* group = valve ? dynamic_cast<CTable*>(valve->GetActuatorGroupIDPtr().MP) : nullptr;
        if (group && std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    });
    // The type list ignores earlier choices, the family list respects the type, and the version
    // list respects both. A null pointer means no restriction: with a type chosen but no family,
    // value 2 lists the versions of that type across its families.
    const void* chosenType = value > 0 ? GetpCombo(IDC_COMBOACTRTYPE)->currentData().value<void*>() : nullptr;
    const void* chosenFamily = value > 1 ? GetpCombo(IDC_COMBOACTRFAMILY)->currentData().value<void*>() : nullptr;
    CSortedList entries;
    for (CTable* group : groups) {
        // GetNext takes no position, so the table itself keeps the place of the walk. Do not start
        // a second walk over the same group inside this loop.
        for (IDPTR p = group->GetFirst(); p.MP; p = group->GetNext()) {
            auto* actuator = dynamic_cast<CDB_Actuator*>(p.MP);
            // Type 0 accepts thermostatic actuators and type 1 electric ones. A group may hold
            // both kinds, so the test is made for each entry.
            const bool kind = m_iActuatorType == 0 ? dynamic_cast<CDB_ThermostaticActuator*>(p.MP) != nullptr
                                                   : dynamic_cast<CDB_ElectroActuator*>(p.MP) != nullptr;
            if (!actuator || !kind || !actuator->IsSelectable(0))
                continue;
            // Compares addresses, not ID texts. This works as long as the combo data and the
            // actuator refer to the same catalogue objects, which is how AddTrvValueEntry stores
            // them.
            if ((chosenType && actuator->GetTypeIDPtr().MP != chosenType)
                || (chosenFamily && actuator->GetFamilyIDPtr().MP != chosenFamily))
                continue;
            IDPTR entry = value == 0 ? actuator->GetTypeIDPtr()
                                     : (value == 1 ? actuator->GetFamilyIDPtr() : actuator->GetVersionIDPtr());
            AddTrvValueEntry(entries, entry.MP);
        }
    }
    static constexpr int kAllTexts[3] = {kIdsTrvAllTypes, kIdsTrvAllFamilies, kIdsTrvAllVersions};
    // The index into the texts is the same value as above, so a call outside 0 to 2 would read
    // past the array.
    combo->FillInCombo(entries, ID, kAllTexts[value]);
}

void CDlgIndSelTrv::FillActrTypeCombo(const QString& ID) { FillActuatorCombo(GetpCombo(IDC_COMBOACTRTYPE), 0, ID); }
void CDlgIndSelTrv::FillActrFamilyCombo(const QString& ID) { FillActuatorCombo(GetpCombo(IDC_COMBOACTRFAMILY), 1, ID); }
void CDlgIndSelTrv::FillActrVersionCombo(const QString& ID) { FillActuatorCombo(GetpCombo(IDC_COMBOACTRVERSION), 2, ID); }

// ---- Layout and the Kv label ----------------------------------------------------------------

void CDlgIndSelTrv::UpdateLayout()
{
    const int type = m_iRadiatorValveType;
    const bool insert = type == kTypeInsert;
    // A flow-limited valve is selected without a differential pressure, so the whole pressure
    // group disappears.
    ShowControls({IDC_GROUPDP, IDC_EDITDP, IDC_STATICDPUNIT}, type != kTypeFlowLimited);
    ShowControls({IDC_STATICINSERT, IDC_COMBOINSERT, IDC_STATICINSERTFAMILY, IDC_COMBOINSERTFAMILY, IDC_STATICINSERTTYPE,
                  IDC_COMBOINSERTTYPE, IDC_COMBORVINSERTFAMILY},
                 insert);
    // The Kv controls start hidden and the actuator group starts visible; the insert branch below
    // then corrects this. An insert given by its Kv value shows the Kv field in place of the
    // insert family, and hides the insert type and the actuator group.
    ShowControls({IDC_STATICKV, IDC_EDITKV}, false);
    const std::initializer_list<int> actuator = {IDC_STATICACTRKIND, IDC_RADIOHEAD,        IDC_RADIOELECTRO,
                                                 IDC_GROUPACTUATOR,  IDC_STATICACTRTYPE,   IDC_COMBOACTRTYPE,
                                                 IDC_STATICACTRFAMILY, IDC_COMBOACTRFAMILY, IDC_STATICACTRVERSION,
                                                 IDC_COMBOACTRVERSION};
    ShowControls(actuator, true);
    if (insert) {
        ShowControls({IDC_STATICINSERTFAMILY, IDC_COMBOINSERTFAMILY, IDC_STATICINSERTTYPE, IDC_COMBOINSERTTYPE},
                     !m_bInsertInKv);
        ShowControls({IDC_STATICKV, IDC_EDITKV}, m_bInsertInKv);
        if (m_bInsertInKv)
            ShowControls(actuator, false);
    }
    ShowControls({IDC_STATICFAMILY, IDC_COMBOFAMILY, IDC_STATICCONNECT, IDC_COMBOCONNECT, IDC_STATICVERSION,
                  IDC_COMBOVERSION, IDC_COMBORVFAMILY, IDC_STATICRVVERSION, IDC_COMBORVVERSION, IDC_STATICRVCONNECT,
                  IDC_COMBORVCONNECT},
                 !insert);
    // Inserts have no return-valve connection or version, so the rest does not apply and m_iRVMode
    // keeps its value. SaveSelectionParameters allows for that by storing mode 0 for inserts.
    if (insert)
        return;
    const QString rvFamily = CurrentID(IDC_COMBORVFAMILY);
    // With no family ID selected, the two dependent combos are hidden while their labels remain,
    // and the mode is left unchanged.
    if (rvFamily.isEmpty()) {
        ShowControls({IDC_COMBORVVERSION, IDC_COMBORVCONNECT}, false);
    } else if (rvFamily == kTrvNothingID) {
        ShowControls({IDC_COMBORVVERSION, IDC_COMBORVCONNECT, IDC_STATICRVVERSION, IDC_STATICRVCONNECT}, false);
        // Mode 0 means no return valve, mode 2 a return valve with its own connection and version.
        // Handlers and saving use the value 2 to decide whether those two criteria count.
        m_iRVMode = 0;
    } else {
        m_iRVMode = 2;
        SetDlgItemTextById(IDC_STATICRVVERSION, kIdsTrvVersion);
        SetDlgItemTextById(IDC_STATICRVCONNECT, kIdsTrvConnection);
        ShowControls({IDC_COMBORVVERSION, IDC_COMBORVCONNECT, IDC_STATICRVVERSION, IDC_STATICRVCONNECT}, true);
    }
}

// Unit index 0 of the valve coefficient is treated as Kv and any other index as Cv. Without a unit
// database the answer is Kv.
bool CDlgIndSelTrv::IsCvUnit()
{
    const CUnitDatabase* units = GetUnitDB();
    return units && units->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
}

// Stores the bare label text and shows it. UpdateKvsLabel appends the minimum value to the stored
// text, so call this first whenever the unit or language may have changed.
void CDlgIndSelTrv::RefreshKvsLabelText()
{
    m_strKvsLabel = TrvText(IsCvUnit() ? kIdsTrvCv : kIdsTrvKvs);
    m_pStaticKv->setText(m_strKvsLabel);
}

// Shows the smallest Kv that passes the entered flow at the entered pressure, in brackets after
// the label. It starts from the stored bare text each time, so repeated calls do not pile up
// brackets.
void CDlgIndSelTrv::UpdateKvsLabel()
{
    double q = 0, dp = 0;
    // Flow and pressure must both be fully valid and above zero, because the Kv calculation
    // divides by a term in the pressure. The checks run from left to right, so the fields are not
    // read while the pressure box is unchecked.
    const bool known = m_bDpChecked && GetpEditFlow() && GetpEditDp()
                       && ReadPhysValueWnd(GetpEditFlow(), PHYS_FLOW, q) == PARSE_VALID && q > 0.0
                       && ReadPhysValueWnd(GetpEditDp(), PHYS_DIFFPRESS, dp) == PARSE_VALID && dp > 0.0;
    if (!known) {
        m_pStaticKv->setText(m_strKvsLabel);
        return;
    }
    // The density comes from the project's water data. Without it the label keeps its present
    // text.
    const CWaterChar* wc = GetProjectWC();
    if (!wc)
        return;
    // A copy: the formatter hands out one shared string.
    const QString value = QString(FormatPhysValue(PHYS_VALVCOEFF, CalcKvFromQDp(q, dp, wc->GetDens()), false, 3, 2, true));
    m_pStaticKv->setText(m_strKvsLabel + QStringLiteral(" ( ") + TrvText(IsCvUnit() ? kIdsTrvCvMin : kIdsTrvKvMin)
                         + QStringLiteral(" = ") + value + QStringLiteral(" )"));
}

// Shows m_dInsertKv in the current unit. setText emits textChanged at once, and the flag makes
// OnEnChangeKv ignore it; otherwise the rounded display value would overwrite the exact one and
// the results would be cleared.
void CDlgIndSelTrv::WriteKvEdit()
{
    m_bRefreshing = true;
    m_pEditKv->setText(QString(FormatPhysValue(PHYS_VALVCOEFF, m_dInsertKv, false, 3, 2, true)));
    m_bRefreshing = false;
}

// ---- Criteria and the cascade ---------------------------------------------------------------

void CDlgIndSelTrv::ReadCriteria()
{
    double value = 0;
    ReadFlow(value);
    // The pressure is read only while its box is checked, so a value left in the field does not
    // count as a criterion.
    if (CXGroupBox* box = GetpDpCheck(); box && box->GetCheck() == CXGroupBox::BST_CHECKED)
        ReadDp(value);
    m_iActuatorType = m_pRadioElectro->isChecked() ? 1 : 0;
    if (m_iRadiatorValveType == kTypeInsert) {
        m_strInsertName = m_pComboInsert->currentText();
        m_bInsertInKv = m_strInsertName == TrvText(kIdsTrvOtherInsert);
        // An insert given by its Kv value has no catalogue identity. Clearing the IDs keeps an
        // earlier maker's choice from being saved or used as a filter.
        if (m_bInsertInKv) {
            m_strInsertFamilyID.clear();
            m_strInsertTypeID.clear();
            m_bPresettable = false;
        } else {
            m_strInsertFamilyID = CurrentID(IDC_COMBOINSERTFAMILY);
            m_strInsertTypeID = CurrentID(IDC_COMBOINSERTTYPE);
            m_bPresettable = m_strInsertTypeID == QLatin1String("TRVTYPE_INSERT_PRESET");
        }
        m_strRVInsertFamilyID = CurrentID(IDC_COMBORVINSERTFAMILY);
        // The members for complete valves and actuators are not touched here and may hold values
        // from an earlier type. Code after this call must check the valve type before using them.
        return;
    }
    m_bInsertInKv = false;
    m_strFamilyID = CurrentID(IDC_COMBOFAMILY);
    m_strRVFamilyID = CurrentID(IDC_COMBORVFAMILY);
    // The type ID is not a combo of its own; it is the second ID of the selected family entry.
    // Without a family the type is empty and the valve counts as not presettable.
    auto* family = m_strFamilyID.isEmpty() ? nullptr
                                           : dynamic_cast<CDB_StringID*>(GetpCombo(IDC_COMBOFAMILY)->GetCBCurSelIDPtr().MP);
    m_strTypeID = family ? family->GetID2() : QString();
    m_bPresettable = m_strTypeID == kTrvTypePreset || m_strTypeID == QLatin1String("TRVTYPE_FLOWLIMITED");
    m_strConnectID = CurrentID(IDC_COMBOCONNECT);
    m_strVersionID = CurrentID(IDC_COMBOVERSION);
    m_strRVConnectID = CurrentID(IDC_COMBORVCONNECT);
    m_strRVVersionID = CurrentID(IDC_COMBORVVERSION);
    m_strActrTypeID = CurrentID(IDC_COMBOACTRTYPE);
    m_strActrFamilyID = CurrentID(IDC_COMBOACTRFAMILY);
    m_strActrVersionID = CurrentID(IDC_COMBOACTRVERSION);
}

// Starts the whole cascade for a new valve type. The type is stored first because the layout and
// the Fill methods read it.
void CDlgIndSelTrv::OnCbnSelChangeValveType()
{
    // QComboBox reports -1 when nothing is selected; this becomes type 0.
    m_iRadiatorValveType = std::max(0, m_pComboValveType->currentIndex());
    UpdateLayout();
    if (m_iRadiatorValveType != kTypeInsert) {
        FillFamilyCombo(QString());
        UpdateLayout();
        FillConnectCombo(QString());
        // Continues the cascade directly: that handler refills the versions and the three actuator
        // lists, then clears the results.
        OnCbnSelChangeConnect();
    } else {
        FillInsertCombo(TrvText(m_bInsertInKv ? kIdsTrvOtherInsert : kIdsTrvMakerInsert));
        FillInsertTypeCombo(QString());
    }
    ClearResults();
}

// A new family invalidates the connections, and through OnCbnSelChangeConnect also the versions
// and actuators. Earlier choices in those combos are dropped by passing empty IDs.
void CDlgIndSelTrv::OnCbnSelChangeFamily()
{
    UpdateLayout();
    FillConnectCombo(QString());
    OnCbnSelChangeConnect();
}

void CDlgIndSelTrv::OnCbnSelChangeConnect()
{
    FillVersionCombo(QString());
    ClearResults();
    FillActrTypeCombo(QString());
    FillActrFamilyCombo(QString());
    FillActrVersionCombo(QString());
    ClearResults();
}

// The version narrows the candidate valves and so can change the actuator groups on offer, which
// is why the three actuator combos are refilled from the type down.
void CDlgIndSelTrv::OnCbnSelChangeVersion()
{
    ClearResults();
    FillActrTypeCombo(QString());
    FillActrFamilyCombo(QString());
    FillActrVersionCombo(QString());
    ClearResults();
}

void CDlgIndSelTrv::OnCbnSelChangeRVFamily()
{
    // Updates m_iRVMode, which the next line tests. The connection and version lists are refilled
    // only when a return valve is chosen.
    UpdateLayout();
    if (m_iRVMode == 2) {
        FillRVConnectCombo(QString());
        FillRVVersionCombo(QString());
    }
    ClearResults();
}

void CDlgIndSelTrv::OnCbnSelChangeRVConnect()
{
    FillRVVersionCombo(QString());
    ClearResults();
}

// Switches between a maker's insert and one given by its Kv value. The flag must be set before
// UpdateLayout, which uses it to choose the controls for the shared cells.
void CDlgIndSelTrv::OnCbnSelChangeInsert()
{
    m_bInsertInKv = m_pComboInsert->currentText() == TrvText(kIdsTrvOtherInsert);
    UpdateLayout();
    if (!m_bInsertInKv) {
        FillInsertFamilyCombo(QString());
        FillInsertTypeCombo(QString());
        ClearResults();
    }
}

void CDlgIndSelTrv::OnCbnSelChangeInsertFamily()
{
    FillInsertTypeCombo(QString());
    ClearResults();
}

void CDlgIndSelTrv::OnCbnSelChangeActrType()
{
    FillActrFamilyCombo(QString());
    FillActrVersionCombo(QString());
    ClearResults();
}

void CDlgIndSelTrv::OnCbnSelChangeActrFamily()
{
    FillActrVersionCombo(QString());
    ClearResults();
}

void CDlgIndSelTrv::OnBnClickedActuatorKind()
{
    // The catalogue lists for heads and electric actuators have nothing in common, so type, family
    // and version are all filled again from an empty choice.
    m_iActuatorType = m_pRadioElectro->isChecked() ? 1 : 0;
    UpdateLayout();
    FillActrTypeCombo(QString());
    FillActrFamilyCombo(QString());
    FillActrVersionCombo(QString());
    ClearResults();
}

// Brings the dialog in line with the pressure box without touching the radiator data.
// OnRadSizingApply relies on this difference from OnBnClickedDp. The label comes last because it
// reads m_bDpChecked.
void CDlgIndSelTrv::ApplyDpCheck()
{
    ClearResults();
    CXGroupBox* box = GetpDpCheck();
    OnDpCheckChanged(box ? box->GetCheck() : 0);
    m_bDpChecked = box && box->GetCheck() == CXGroupBox::BST_CHECKED;
    UpdateKvsLabel();
}

void CDlgIndSelTrv::OnBnClickedDp()
{
    // The stored radiator data included the state of this box, so it no longer holds once the user
    // changes the box by hand.
    m_RadInfos = RadInfos();
    ApplyDpCheck();
}

void CDlgIndSelTrv::OnEnChangeKv()
{
    // Set while the program itself writes the field; such a change must neither clear the results
    // nor alter the stored Kv.
    if (m_bRefreshing)
        return;
    ClearResults();
    double kv = 0;
    // An unreadable or negative text leaves the last valid Kv.
    if (const int result = ReadPhysValueWnd(m_pEditKv, PHYS_VALVCOEFF, kv); result != PARSE_INVALID && kv >= 0.0)
        m_dInsertKv = kv;
}

// Checks the Kv text when the field is left. Zero is accepted; text that cannot be read or a
// negative number brings a message and returns the user to the field.
void CDlgIndSelTrv::OnEnKillFocusKv()
{
    double kv = 0;
    if (ReadPhysValueWnd(m_pEditKv, PHYS_VALVCOEFF, kv) != PARSE_INVALID && kv >= 0.0)
        return;
    AppServices().MessageBoxById(kIdsTrvInvalidKv, MB_OK);
    // Once the focus has left: the edit would drop a selection made while it loses the focus.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pEditKv->setFocus();
            m_pEditKv->selectAll();
        },
        Qt::QueuedConnection);
}

void CDlgIndSelTrv::OnEnChangeFlow()
{
    if (m_bRefreshing)
        return;
    CExtEdit* flow = GetpEditFlow();
    // Reacts to typing only: without the focus the change came from code, such as SetFlow, and the
    // radiator data must survive it.
    if (!flow || !flow->hasFocus())
        return;
    CDlgIndSelBase::OnEnChangeFlow();
    // The radiator data described the flow the user now changes.
    m_RadInfos = RadInfos();
    ClearResults();
    UpdateKvsLabel();
}

// Same guards as for the flow. A pressure typed by the user makes the sizing data obsolete and
// changes the minimum Kv in the label.
void CDlgIndSelTrv::OnEnChangeDp()
{
    if (m_bRefreshing)
        return;
    CExtEdit* dp = GetpEditDp();
    if (!dp || !dp->hasFocus())
        return;
    m_RadInfos = RadInfos();
    ClearResults();
    UpdateKvsLabel();
}

bool CDlgIndSelTrv::OnCommand(int id)
{
    // A click on the pressure group's check box arrives as a command with the group's id.
    // Returning true marks it as handled, and other ids go on to the base class.
    if (id == IDC_GROUPDP) {
        OnBnClickedDp();
        return true;
    }
    return CDlgIndSelBase::OnCommand(id);
}

// Sees the focus event before the edit does and passes it on, so the field still completes its
// normal loss of focus after the check.
bool CDlgIndSelTrv::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_pEditKv && e->type() == QEvent::FocusOut)
        OnEnKillFocusKv();
    return CDlgIndSelBase::eventFilter(watched, e);
}

// ---- Remembered settings and notifications --------------------------------------------------

void CDlgIndSelTrv::SaveSelectionParameters()
{
    CDlgIndSelBase::SaveSelectionParameters();
    // Refreshes the members from the controls first, since the lines below store the members.
    ReadCriteria();
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return;
    auto cut = [](const QString& ID) { return ID.left(kTrvStoredIDLength); };
    const bool insert = m_iRadiatorValveType == kTypeInsert;
    CXGroupBox* box = GetpDpCheck();
    p->m_iTrvDpCheckBox = box ? box->GetCheck() : 0;
    p->m_iTrvActuatorType = m_iActuatorType;
    p->m_iTrvRadiatorValveType = m_iRadiatorValveType;
    p->m_TrvFamilyID = insert ? QString() : cut(m_strFamilyID);
    p->m_TrvConnectID = insert ? QString() : cut(m_strConnectID);
    p->m_TrvVersionID = insert ? QString() : cut(m_strVersionID);
    p->m_TrvRVFamilyID = insert ? QString() : cut(m_strRVFamilyID);
    // Connection and version of the return valve count in mode 2 alone. In another mode their
    // combos are hidden and could still hold an old choice.
    p->m_TrvRVConnectID = insert || m_iRVMode != 2 ? QString() : cut(m_strRVConnectID);
    p->m_TrvRVVersionID = insert || m_iRVMode != 2 ? QString() : cut(m_strRVVersionID);
    p->m_iTrvRVMode = insert ? 0 : m_iRVMode;
    p->m_TrvSVInsertName = insert ? m_strInsertName.left(kTrvStoredNameLength) : QString();
    p->m_TrvSVInsertFamilyID = insert ? cut(m_strInsertFamilyID) : QString();
    p->m_TrvSVInsertTypeID = insert ? cut(m_strInsertTypeID) : QString();
    p->m_bTrvSVInsertInKv = m_bInsertInKv;
    p->m_dTrvSVInsertKvValue = insert ? m_dInsertKv : 0.0;
    p->m_TrvRVInsertFamilyID = insert ? cut(m_strRVInsertFamilyID) : QString();
    p->m_TrvActuatorTypeID = insert ? QString() : cut(m_strActrTypeID);
    p->m_TrvActuatorFamilyID = insert ? QString() : cut(m_strActrFamilyID);
    p->m_TrvActuatorVersionID = insert ? QString() : cut(m_strActrVersionID);
    p->m_RadInfos = m_RadInfos;
    if (CRViewSSelSS* view = GetLinkedRView())
        view->SaveColumnWidths(p);
}

// Loads the stored criteria into the controls when a document arrives. The order follows the
// dependencies: valve type, family, connection, version, return valve, insert, and finally the
// actuators. Returns -1 when there are no parameters to load.
qint64 CDlgIndSelTrv::OnNewDocument(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnNewDocument(wParam, lParam);
    CDS_IndSelParameter* p = GetIndSelParameter();
    if (!p)
        return -1;
    RefreshKvsLabelText();
    // Both modes are needed by the Fill methods and UpdateLayout below. The clamp keeps a stored
    // type inside the four combo entries: 7 becomes 3 and -1 becomes 0.
    m_bInsertInKv = p->m_bTrvSVInsertInKv;
    m_iRadiatorValveType = std::clamp(p->m_iTrvRadiatorValveType, 0, 3);
    FillValveTypeCombo(m_iRadiatorValveType);
    FillFamilyCombo(p->m_TrvFamilyID);
    FillConnectCombo(p->m_TrvConnectID);
    FillVersionCombo(p->m_TrvVersionID);
    FillRVFamilyCombo(p->m_TrvRVFamilyID);
    // Sets m_iRVMode from the family just selected, so the tests below see the mode of the new
    // document.
    UpdateLayout();
    if (m_iRVMode == 2) {
        FillRVConnectCombo(QString());
        FillRVVersionCombo(QString());
    }
    ClearResults();
    if (m_iRVMode == 2) {
        // The stored connection goes in first because the version list is narrowed by it; in the
        // other order the versions would belong to the wrong connection.
        FillRVConnectCombo(p->m_TrvRVConnectID);
        FillRVVersionCombo(p->m_TrvRVVersionID);
    }
    FillInsertCombo(p->m_TrvSVInsertName);
    FillInsertFamilyCombo(p->m_TrvSVInsertFamilyID);
    FillInsertTypeCombo(p->m_TrvSVInsertTypeID);
    FillRVInsertFamilyCombo(p->m_TrvRVInsertFamilyID);
    // Valve and insert combos must be complete by now, because the candidates that supply the
    // actuator groups are read from them.
    FillActrTypeCombo(p->m_TrvActuatorTypeID);
    FillActrFamilyCombo(p->m_TrvActuatorFamilyID);
    FillActrVersionCombo(p->m_TrvActuatorVersionID);
    UpdateLayout();
    m_dInsertKv = p->m_dTrvSVInsertKvValue;
    if (m_bInsertInKv) {
        // Blocks OnEnChangeKv while the rounded text is set. A stored 0.86 is written as "0.9",
        // and without the flag that text would be read back in place of 0.86. OnUnitChange below
        // then writes the field again from the unrounded member.
        m_bRefreshing = true;
        m_pEditKv->setText(QString::asprintf("%.1f", m_dInsertKv));
        m_bRefreshing = false;
    }
    EnableSelectButton(false);
    OnUnitChange(0, 0);
    CXGroupBox* box = GetpDpCheck();
    // The pressure box starts unchecked, and the dependent controls, m_bDpChecked and the label
    // are brought to the same state before InputsLoaded receives the parameters.
    if (box)
        box->SetCheck(CXGroupBox::BST_UNCHECKED);
    OnDpCheckChanged(0);
    m_bDpChecked = false;
    ClearResults();
    OnDpCheckChanged(box ? box->GetCheck() : 0);
    m_bDpChecked = box && box->GetCheck() == CXGroupBox::BST_CHECKED;
    UpdateKvsLabel();
    m_RadInfos = p->m_RadInfos;
    return InputsLoaded(p);
}

// Rewrites what depends on the unit: first the label text, then the Kv value from its stored
// number, then the minimum Kv appended to the label.
qint64 CDlgIndSelTrv::OnUnitChange(quintptr wParam, qintptr lParam)
{
    CDlgIndSelBase::OnUnitChange(wParam, lParam);
    RefreshKvsLabelText();
    WriteKvEdit();
    UpdateKvsLabel();
    // Suggestions shown in the old units are suggested again in the new ones.
    const bool shown = !m_bRViewEmpty;
    ClearResults();
    if (shown)
        PostCommand(GetpButtonSuggest());
    return 0;
}

// ---- The radiator-sizing tool ---------------------------------------------------------------

void CDlgIndSelTrv::OnBnClickedRadSizing()
{
    if (!m_pDlgSizeRad)
        m_pDlgSizeRad = std::make_unique<CDlgSizeRad>(this);
    if (m_pDlgSizeRad->IsCreated())
        m_pDlgSizeRad->show();
    else
        m_pDlgSizeRad->CreateModeless();
    // The filter is built from the members, so they must first be brought up to date with the
    // combos.
    ReadCriteria();
    sSizeRadFilter filter;
    filter.kind = m_iRadiatorValveType;
    if (m_iRadiatorValveType == kTypeInsert) {
        // Positions in the array carry the meaning: 0 family, 1 type, 2 connection, 3 version, 4
        // return-valve family, 5 and 6 its connection and version. An insert fills 0, 1 and 4 and
        // leaves the others empty, so the return-valve entry stays at the same place for both
        // kinds.
        const QString IDs[sSizeRadFilter::kIDCount] = {m_strInsertFamilyID, m_strInsertTypeID, {}, {},
                                                      m_strRVInsertFamilyID, {}, {}};
        std::copy(std::begin(IDs), std::end(IDs), filter.IDs);
    } else {
        const QString IDs[sSizeRadFilter::kIDCount] = {m_strFamilyID,  m_strTypeID,     m_strConnectID,
                                                      m_strVersionID, m_strRVFamilyID, m_strRVConnectID,
                                                      m_strRVVersionID};
        std::copy(std::begin(IDs), std::end(IDs), filter.IDs);
    }
    m_pDlgSizeRad->SetSelectionFilter(&filter);
}

qint64 CDlgIndSelTrv::OnRadSizingClosed(quintptr, qintptr)
{
    // Hides the tool but keeps the object, so the next click on the sizing button shows it again.
    if (m_pDlgSizeRad)
        m_pDlgSizeRad->hide();
    return 0;
}

// Takes over the results of the sizing tool: the pressure box first, then flow and pressure, then
// the radiator data, and finally a new suggestion based on them.
qint64 CDlgIndSelTrv::OnRadSizingApply(quintptr, qintptr)
{
    if (!m_pDlgSizeRad)
        return 0;
    ClearResults();
    sSizeRadResults r;
    m_pDlgSizeRad->GetResults(&r);
    if (CXGroupBox* box = GetpDpCheck())
        box->SetCheck(r.DpKnown ? CXGroupBox::BST_CHECKED : CXGroupBox::BST_UNCHECKED);
    // Updates m_bDpChecked from the box just set, which decides below whether the pressure is
    // written. OnBnClickedDp would reset the radiator data as well.
    ApplyDpCheck();
    // While the flag is set, the change handlers for flow and pressure return at once. That is why
    // the label has to be updated explicitly afterwards.
    m_bRefreshing = true;
    SetFlow(r.q);
    if (m_bDpChecked)
        SetDp(r.Dp);
    m_bRefreshing = false;
    UpdateKvsLabel();
    // Kept through the Suggest below, so that Select stores what the sizing tool computed.
    m_RadInfos.dFlow = r.q;
    m_RadInfos.bAvailableDpChecked = r.DpKnown;
    m_RadInfos.dAvailableDp = r.Dp;
    m_RadInfos.dSupplyTemperature = r.Ts;
    m_RadInfos.dReturnTemperature = r.Tr;
    m_RadInfos.dRoomTemperature = r.Ti;
    m_RadInfos.dRequiredHeatOutput = r.Preq;
    m_RadInfos.dMinPower = r.Pmin;
    m_RadInfos.dRecommendedPower = r.Prec;
    m_RadInfos.dInstalledPower = r.Pinst;
    m_RadInfos.dMinDT = r.dTmin;
    m_RadInfos.dRequiredDT = r.dTreq;
    m_RadInfos.dNCSupplyT = r.TsN;
    m_RadInfos.dNCReturnT = r.TrN;
    m_RadInfos.dNCRoomT = r.TiN;
    // Runs last, once the inputs and the radiator data are complete.
    OnBnClickedSuggest();
    return 0;
}
