// The hub station's control-valve pop-up: its lists, their cascade and the saving into the
// station.
#include "network_ui/picklists/dlghubcvcb.h"

#include "catalogue/controlprops.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "network/components/cv.h"
#include "network/components/pipes.h"
#include "network/hub/hmhub.h"
#include "platform/ui/waitcursor.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"

#include <QLabel>

#include <climits>

namespace {
// The dialog the pop-up stands for and its size in pixels (170 x 99 dialog units at 8 points).
constexpr int kHcvDialogId = 401;
// The pixels follow from the dialog units with a base of 6 by 13 pixels: 170 * 6 / 4 is 255, and
// 99 * 13 / 8 is 160.9, rounded to 161.
constexpr int kHcvWidth = 255, kHcvHeight = 161;
// Indexed by the combo's number in OnInitDialog, so the entries must keep the order of the Combo
// values, one for each.
constexpr int kHcvLabelText[] = {22695, 22696, 22697, 22698, 22699};
// Catalogue queries: every control-valve table, any valve function and control-property type,
// the network's context, every size.
constexpr int kHcvAllCvKinds = 1, kHcvAnyFunction = 3, kHcvAnyCtrlProp = 4, kHcvContext = 3;

QString HcvText(int id) { return AppServices().LoadLocalizedString(id); }

// The control valves' request under the chosen connection and version, of the control type.

// Fills the combo from the sorted list in key order, the record's ID as item data.
void HcvFillFromList(CExtComboBox* combo, CSortedList& list)
{
    // The item keeps the record's ID, not its pointer, and SelectedRecord looks the record up
    // again when needed. An entry without a record gets invalid data, which reads back as no
    // selection.
    list.ForEach([combo](const QString& text, double, void* data) {
        const auto* record = static_cast<CData*>(data);
        combo->addItem(text, record ? QVariant(record->GetID()) : QVariant());
    });
}
} // namespace

CDlgHubCvCB::CDlgHubCvCB(CSSheet* host) : CDlgSpreadCB(kHcvDialogId, host)
{
    // Labels above their lists in one column; the pressure class beside the version.
    const QRect labels[] = {{8, 11, 172, 13}, {8, 47, 172, 13}, {8, 83, 172, 13}, {8, 119, 172, 13}, {192, 119, 52, 13}};
    // Both tables are indexed by the Combo values, so a new list needs an entry in each at the
    // same position.
    const QRect combos[] = {{8, 24, 172, 22}, {8, 60, 172, 22}, {8, 96, 172, 22}, {8, 132, 172, 22}, {190, 132, 54, 22}};
    for (int i = 0; i < ComboCount; ++i) {
        m_pLabel[i] = new QLabel(this);
        m_pLabel[i]->setGeometry(labels[i]);
        m_pCombo[i] = new CExtComboBox(this);
        m_pCombo[i]->setGeometry(combos[i]);
    }
    // Qt also sends this signal when code clears, fills or selects in a combo. The filling flag
    // holds the handlers back then, so a half-filled list does not start the cascade.
    connect(m_pCombo[CvChoice], &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bFilling)
            OnCvChoiceChanged();
    });
    connect(m_pCombo[CtrlType], &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bFilling)
            OnCtrlTypeChanged();
    });
    // Refilling the versions goes on to the pressure classes by itself, so one call renews
    // everything that depends on the connection. The pressure class has no handler, as nothing
    // depends on it.
    connect(m_pCombo[Connection], &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bFilling)
            FillVersions();
    });
    connect(m_pCombo[Version], &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bFilling)
            FillPNs();
    });
    resize(kHcvWidth, kHcvHeight);
}

CDlgHubCvCB::~CDlgHubCvCB() = default;

bool CDlgHubCvCB::OpenAtCell(CDS_HmHubStation* station, int col, int row)
{
    m_pStation = station;
    // The result is cleared on each opening, so an earlier one does not carry over to this cell.
    SetResult(false);
    if (!station || !SetCell(GetSheet(), col, row))
        return false;
    // The window is reused after its first creation, so the initialisation is run again by hand to
    // load the new station's values.
    if (IsWindowCreated())
        return OnInitDialog();
    return Create();
}

bool CDlgHubCvCB::OnInitDialog()
{
    CDlgSpreadCB::OnInitDialog();
    for (int i = 0; i < ComboCount; ++i)
        m_pLabel[i]->setText(HcvText(kHcvLabelText[i]));
    PositionAndShow();
    // This first runs the whole cascade with default selections. The station's own values are then
    // laid over them from the top down, because each refill resets the lists below it.
    FillCvChoices();
    CDS_HydroMod::CCv* cv = m_pStation ? m_pStation->GetpCV() : nullptr;
    if (!cv)
        return true;
    Select(CtrlType, cv->GetCtrlType());
    // Select sends no change to the handlers, so each selection here is followed by an explicit
    // refill of the lists that depend on it.
    OnCtrlTypeChanged();
    if (cv->IsKelCv()) {
        // A missing attribute becomes invalid data, which Select ignores. The list then keeps the
        // first entry it was filled with.
        const auto id = [](const CData* p) { return p ? QVariant(p->GetID()) : QVariant(); };
        Select(Connection, id(cv->GetCvConnect()));
        FillVersions();
        Select(Version, id(cv->GetCvVersion()));
        FillPNs();
        Select(PN, id(cv->GetCvPN()));
    }
    return true;
}

void CDlgHubCvCB::PositionAndShow()
{
    CSheetRect cell;
    // If the cell's place on the screen cannot be found, the pop-up is neither moved nor shown.
    if (!GetCellScreenRect(&cell, CSheetRect{0, 0, kHcvWidth, kHcvHeight}))
        return;
    setGeometry(cell.left, cell.top, kHcvWidth, kHcvHeight);
    show();
    raise();
}

void CDlgHubCvCB::OnActivate(int state)
{
    // Losing activation is what saves the choice; there is no separate confirmation here. It is
    // done before the base class handles the event.
    if (state == WA_INACTIVE)
        SaveChoice();
    CDlgSpreadCB::OnActivate(state);
}

// ---- lists ---------------------------------------------------------------------------------------

void CDlgHubCvCB::FillCvChoices()
{
    m_bFilling = true;
    m_pCombo[CvChoice]->clear();
    const CKelDatabase* query = GetpKELDB();
    CSortedList valves;
    // Only the number of valves found is used, to decide whether the range can be offered. The
    // list itself is dropped, and without a database the number is 0.
    const int count = query ? query->GetCvList(&valves, kHcvAllCvKinds, false, true, kHcvAnyFunction, {}, {}, {}, {}, {},
                                               {}, kHcvAnyCtrlProp, -1, kHcvContext, 0, INT_MAX, 0, 0, false)
                            : 0;
    using HS = CDS_HmHubStation;
    for (int choice : {int(HS::eCvNone), int(HS::eCvKv), int(HS::eCvRange)})
        if (choice != HS::eCvRange || count > 0)
            m_pCombo[CvChoice]->addItem(HS::GetCvModeText(choice, false), choice);
    m_bFilling = false;
    // A mode that is not on offer gives -1, for instance the range when the query found no valves.
    // Nothing is selected then, and SaveChoice leaves the station alone until the user picks an
    // entry.
    const int index = m_pStation ? m_pCombo[CvChoice]->findData(m_pStation->GetCvMode()) : -1;
    m_bFilling = true;
    m_pCombo[CvChoice]->setCurrentIndex(index);
    m_bFilling = false;
    // Called directly because the selection above was made under the filling flag and did not
    // reach the handler.
    OnCvChoiceChanged();
}

void CDlgHubCvCB::OnCvChoiceChanged()
{
    m_bFilling = true;
    // The dependent lists are emptied and disabled first, so that the choice of no valve, or no
    // choice at all, leaves nothing selected in them from before.
    for (Combo c : {CtrlType, Connection, Version, PN}) {
        m_pCombo[c]->clear();
        m_pCombo[c]->setEnabled(false);
        m_pLabel[c]->setEnabled(false);
    }
    m_bFilling = false;
    const int choice = SelectedValue(CvChoice);
    if (choice == CDS_HmHubStation::eCvKv || choice == CDS_HmHubStation::eCvRange) {
        m_pCombo[CtrlType]->setEnabled(true);
        m_pLabel[CtrlType]->setEnabled(true);
        FillCtrlTypes();
    }
}

void CDlgHubCvCB::FillCtrlTypes()
{
    m_bFilling = true;
    m_pCombo[CtrlType]->clear();
    const bool range = SelectedValue(CvChoice) == CDS_HmHubStation::eCvRange;
    const CKelDatabase* query = GetpKELDB();
    // The query is repeated for each type with a fresh list. A type without valves in the range is
    // left out, and without a database the range offers neither.
    for (int type : {int(CDS_HydroMod::CCv::eCvProportional), int(CDS_HydroMod::CCv::eCvOnOff)}) {
        CSortedList valves;
        // A value is always given as either type; the range offers the types it carries.
        if (range && (!query || query->GetCvList(&valves, kHcvAllCvKinds, false, true, kHcvAnyFunction, {}, {}, {}, {}, {},
                                                 {}, kHcvAnyCtrlProp, type, kHcvContext, 0, INT_MAX, 0, 0, false) <= 0))
            continue;
        m_pCombo[CtrlType]->addItem(CDB_ControlProperties::GetCtrlTypeStr(type, true), type);
    }
    m_bFilling = false;
    EndFill(CtrlType);
    // EndFill selects without notifying, so the next step of the cascade is started here.
    OnCtrlTypeChanged();
}

void CDlgHubCvCB::OnCtrlTypeChanged()
{
    // A valve given by its value has no connection, version or pressure class. Those lists stay
    // empty and disabled, as OnCvChoiceChanged left them.
    if (SelectedValue(CvChoice) != CDS_HmHubStation::eCvRange)
        return;
    for (Combo c : {Connection, Version, PN}) {
        m_pCombo[c]->setEnabled(true);
        m_pLabel[c]->setEnabled(true);
    }
    FillConnections();
}

void CDlgHubCvCB::FillConnections()
{
    m_bFilling = true;
    m_pCombo[Connection]->clear();
    const CKelDatabase* query = GetpKELDB();
    // Without a product on the circuit pipe the list stays empty. FillVersions and FillPNs then
    // find no connection and end up empty too.
    if (query && CircuitPipeHasProduct()) {
        CSortedList list;
        query->GetCvConnList(&list, kHcvAllCvKinds, false, kHcvAnyFunction, QString(), QString(), QString(),
                             kHcvAnyCtrlProp, SelectedValue(CtrlType), kHcvContext, 0, INT_MAX);
        HcvFillFromList(m_pCombo[Connection], list);
    }
    m_bFilling = false;
    EndFill(Connection);
    // Runs even when no connection was found, so that versions and pressure classes of the
    // previous selection are cleared.
    FillVersions();
}

void CDlgHubCvCB::FillVersions()
{
    m_bFilling = true;
    m_pCombo[Version]->clear();
    const CKelDatabase* query = GetpKELDB();
    // The connection's ID narrows the query, together with the control type. If no connection is
    // selected, the query is skipped and the list stays empty.
    const CData* connect = SelectedRecord(Connection);
    if (query && connect && CircuitPipeHasProduct()) {
        CSortedList list;
        query->GetCvVersList(&list, kHcvAllCvKinds, false, kHcvAnyFunction, QString(), QString(), QString(),
                             connect->GetID(), kHcvAnyCtrlProp, SelectedValue(CtrlType), kHcvContext, 0, INT_MAX);
        HcvFillFromList(m_pCombo[Version], list);
    }
    m_bFilling = false;
    EndFill(Version);
    FillPNs();
}

void CDlgHubCvCB::FillPNs()
{
    m_bFilling = true;
    m_pCombo[PN]->clear();
    const CKelDatabase* query = GetpKELDB();
    const CData* connect = SelectedRecord(Connection);
    const CData* version = SelectedRecord(Version);
    // The last step needs both records above it, since the query is narrowed by connection and
    // version at once.
    if (query && connect && version && CircuitPipeHasProduct()) {
        CSortedList list;
        query->GetCvPNList(&list, kHcvAllCvKinds, false, kHcvAnyFunction, QString(), QString(), QString(),
                           connect->GetID(), version->GetID(), kHcvAnyCtrlProp, SelectedValue(CtrlType), kHcvContext,
                           0, INT_MAX);
        HcvFillFromList(m_pCombo[PN], list);
    }
    m_bFilling = false;
    EndFill(PN);
}

void CDlgHubCvCB::EndFill(Combo which)
{
    m_bFilling = true;
    // The first entry becomes the default, and an empty list gets no selection.
    m_pCombo[which]->setCurrentIndex(m_pCombo[which]->count() > 0 ? 0 : -1);
    m_bFilling = false;
    // A list is enabled only if there is something to choose. With one entry it is selected but
    // disabled, and SaveChoice still reads it.
    const bool choose = m_pCombo[which]->count() > 1;
    m_pCombo[which]->setEnabled(choose);
    m_pLabel[which]->setEnabled(choose);
}

int CDlgHubCvCB::SelectedValue(Combo which) const
{
    // No selection gives invalid data and so -1. A control type of -1 is also what FillCvChoices
    // passes to its query when it asks for no particular type.
    const QVariant data = m_pCombo[which]->currentData();
    return data.isValid() ? data.toInt() : -1;
}

CData* CDlgHubCvCB::SelectedRecord(Combo which) const
{
    const QVariant data = m_pCombo[which]->currentData();
    CDataBase* db = GetCatalogueDatabase();
    // The stored ID is resolved in the catalogue on each call. No selection or no catalogue gives
    // null, which the fill methods treat as a missing step.
    return data.isValid() && db ? db->Get(data.toString()).MP : nullptr;
}

void CDlgHubCvCB::Select(Combo which, const QVariant& data)
{
    const int index = data.isValid() ? m_pCombo[which]->findData(data) : -1;
    // Data not found in the list leaves the present selection as it is, usually the first entry
    // set by EndFill.
    if (index < 0)
        return;
    m_bFilling = true;
    m_pCombo[which]->setCurrentIndex(index);
    m_bFilling = false;
}

bool CDlgHubCvCB::CircuitPipeHasProduct() const
{
    CPipes* pipe = m_pStation ? m_pStation->GetpCircuitPipe() : nullptr;
    // The pipe must exist and also refer to a product record; a pipe that has not been given one
    // counts as no.
    return pipe && pipe->GetIDPtr().MP;
}

// ---- saving ----------------------------------------------------------------------------------------

void CDlgHubCvCB::SaveChoice()
{
    if (!m_pStation)
        return;
    CWaitCursor wait;
    const int choice = SelectedValue(CvChoice);
    // With nothing selected in the first list the station keeps its mode, and no resize is
    // started.
    if (choice < 0)
        return;
    const bool range = choice == CDS_HmHubStation::eCvRange;
    // Connection, version and pressure class are passed on only for the range. The other two modes
    // send null for them.
    CData* connect = range ? SelectedRecord(Connection) : nullptr;
    CData* version = range ? SelectedRecord(Version) : nullptr;
    CData* pn = range && m_pCombo[PN]->count() > 0 ? SelectedRecord(PN) : nullptr;
    // When no valve is chosen, the control type list is empty and -1 goes along as the type. The
    // mode is set first, so the resize that follows works with the new choice.
    m_pStation->SetCvMode(choice, SelectedValue(CtrlType), connect, version, pn);
    m_pStation->OnComponentChanged(eceResize);
}
