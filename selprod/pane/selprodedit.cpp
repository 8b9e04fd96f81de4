// The editing commands of the selected-products pane: the context menu of a row, cut, copy,
// paste and delete of stored selections through the project's own clipboard "CLIPBOARD_TABLE",
// editing a selection again (its selection dialog by message, or the confirmation dialog), the
// tender text and the documentation sheets of the clicked product.

#include "selprod/pane/selprodedit.h"

#include "app/selectiontab.h"

#include "app/quorraapp.h"
#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "indsel/dialogs/dlgselectionbase.h"
#include "network/hub/hmhub.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/dsactuator.h"
#include "project/sselctrl.h"
#include "project/sseldpc.h"
#include "project/sselpmaint.h"
#include "project/sselradset.h"
#include "selprod/pane/selproddockpane.h"
#include "selprod/tender/tender.h"
#include "ui/tenderdlg.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace {

constexpr int kIdsDeleteAll = 24163;    // "Are you sure you want to delete all selected entries?"
constexpr int kIdsDeleteEntry = 21588;  // "Are you sure you want to delete entry '%1'?"
constexpr int kIdsOtherInsert = 23444;  // "Other insert"
constexpr int kIdsDeletePMaint = 24346; // "Are you sure you want to delete this pressurisation maintenance selection?"
// Message 2828: the documentation sheet of a product (high word 1 for an actuator).
constexpr int kHubDialogKey = 6; // the hub selection's dialog in the selection tab
// Travels in the low word of the documentation message's wParam; PostDocumentation puts the
// actuator flag in the word above it, so a sheet kind must fit in 16 bits.
constexpr quintptr kSheetQuickRef = 0;
constexpr quintptr kSheetFullCatalogue = 1;

const QString kClipboardTable = QStringLiteral("CLIPBOARD_TABLE");

// Tries the three catalogue classes in turn. A null pointer fails each cast and gives an empty
// string, so callers may pass a product that was never set.
QString NameOf(const CData* product)
{
    if (const auto* p = dynamic_cast<const CDB_Product*>(product))
        return p->GetName();
    if (const auto* a = dynamic_cast<const CDB_Actuator*>(product))
        return a->GetName();
    if (const auto* a = dynamic_cast<const CDB_Accessory*>(product))
        return a->GetName();
    return QString();
}

// "%s / %s" when the second has a name, else the first alone.
QString JoinedNames(const QString& first, const CData* second)
{
    // A null second object and one without a name are treated alike, so no dangling " / " is left:
    // "A" with "B" gives "A / B", "A" with nothing gives "A".
    const QString other = second ? NameOf(second) : QString();
    return other.isEmpty() ? first : first + QStringLiteral(" / ") + other;
}

// The name put into the delete question. The selection kind decides which members carry the names,
// because some records keep their main product outside GetProduct(); kinds without a case of their
// own fall to the control-valve form.
QString SSelName(const CDS_SSel* selection)
{
    switch (selection->GetSelectionKind()) {
    case 1:
    case 7: // the separator or, without one, the air vent: the record's one product
    case 9:
        return NameOf(selection->GetProduct());
    case 3: {
        // An unchecked cast: it relies on kind 3 being reported by CDS_SSelDpC records alone. The
        // controller is named first and the record's own product second, the reverse of what
        // GetProduct() might suggest.
        const auto* dpc = static_cast<const CDS_SSelDpC*>(selection);
        return JoinedNames(NameOf(dpc->GetDpC()), selection->GetProduct());
    }
    case 5: {
        const auto* set = dynamic_cast<const CDS_SSelRadSet*>(selection);
        if (!set)
            return QString();
        // Such an insert is described by the fixed text alone; neither the product's name nor the
        // return valve's is added.
        if (set->GetRadValveType() == CDS_SSelRadSet::kRadValveTypeInsert && set->IsInsertInKv())
            return AppServices().LoadLocalizedString(kIdsOtherInsert);
        return JoinedNames(NameOf(set->GetProduct()), set->GetReturnValveIDPtr().MP);
    }
    case 6:
        return QString();
    default: {
        const auto* ctrl = dynamic_cast<const CDS_SSelCtrl*>(selection);
        // A record that is no CDS_SSelCtrl has no actuator to ask for, so null goes in and the
        // product's name stands alone.
        return JoinedNames(NameOf(selection->GetProduct()), ctrl ? ctrl->GetActuator() : nullptr);
    }
    }
}

// The row information of a record, or null when its class keeps none. Callers use null as the test
// for "has no row", so a new record class with rows must be added here or pasting will not place
// it.
CSelectedInfos* RowInfos(CData* record)
{
    if (auto* sel = dynamic_cast<CDS_SelProd*>(record))
        return sel->GetpSelInfos();
    if (auto* pm = dynamic_cast<CDS_SSelPMaint*>(record))
        return pm->GetpSelInfos();
    return nullptr;
}

// Records of the same row family as the pasted one: stored selections, or pressure-maintenance
// selections.
bool SameRowFamily(const CData* a, const CData* b)
{
    // The two families count their rows independently, so an index of one must not be compared
    // with or shifted by an index of the other. Null on either side gives false.
    const bool aSel = dynamic_cast<const CDS_SSel*>(a), bSel = dynamic_cast<const CDS_SSel*>(b);
    const bool aPm = dynamic_cast<const CDS_SSelPMaint*>(a), bPm = dynamic_cast<const CDS_SSelPMaint*>(b);
    return (aSel && bSel) || (aPm && bPm);
}

// True for records that have no selection dialog to go back to: direct selections, actuators and
// accessories. The context menu then leaves Edit disabled, and OnEdit takes the confirmation
// dialog instead of posting a message. A hub falls through to false.
bool IsEditBlocked(const CData* record)
{
    if (const auto* sel = dynamic_cast<const CDS_SSel*>(record))
        return sel->IsDirectSelection();
    if (const auto* pm = dynamic_cast<const CDS_SSelPMaint*>(record))
        return pm->IsDirectSelection();
    return dynamic_cast<const CDS_Actuator*>(record) || dynamic_cast<const CDS_Accessory*>(record);
}

// The receiver of the pane's messages: the main window, else the pane's own top window.
QWidget* MessageTop(QWidget* pane)
{
    if (CMainFrame* frame = GetMainFrame())
        return frame;
    return pane->window();
}

} // namespace

// ---- Context and rules -------------------------------------------------------------------------

CData* ResolveLiving(CDataBase* db, const QString& ID)
{
    // The pane keeps a database and an ID instead of a pointer across menus, dialogs and deletes,
    // and comes through here each time it needs the object. A null database or an empty ID simply
    // finds nothing.
    if (!db || ID.isEmpty())
        return nullptr;
    // The lookup can still return an object already marked as deleted; it counts as gone here, so
    // callers need only test for null.
    CData* object = db->Get(ID).MP;
    return object && !object->IsDeleted() ? object : nullptr;
}

// Takes on the record as database and ID, not as a pointer, so that a record deleted later
// resolves to null in GetRecord. When the class is not one of the five kinds, the context is left
// as it was and the answer is false.
bool CSelProdContext::SetRecord(CData* record)
{
    Kind kind = kNone;
    if (dynamic_cast<CDS_SSel*>(record))
        kind = kSSel;
    else if (dynamic_cast<CDS_SSelPMaint*>(record))
        kind = kPMaint;
    else if (dynamic_cast<CDS_Actuator*>(record))
        kind = kActuator;
    else if (dynamic_cast<CDS_Accessory*>(record))
        kind = kAccessory;
    else if (dynamic_cast<CDS_HmHub*>(record))
        kind = kHub;
    // A null record also ends here, since every cast above fails on it; OnEditObject relies on
    // this when its ID no longer resolves. Nothing below may be moved above this test, as it
    // dereferences the record.
    if (kind == kNone)
        return false;
    m_eKind = kind;
    m_pRecordDB = record->GetDB();
    m_RecordID = record->GetID();
    return true;
}

// Keeps the catalogue object behind the clicked row. Data of another class changes nothing, so an
// earlier product would remain unless the context is cleared first, as OnContextMenu does.
void CSelProdContext::SetRowData(CData* data)
{
    const bool product = dynamic_cast<CDB_Product*>(data);
    const bool actuator = dynamic_cast<CDB_Actuator*>(data);
    if (!product && !actuator)
        return;
    m_pProductDB = data->GetDB();
    m_ProductID = data->GetID();
    m_bActuatorProduct = actuator;
}

CData* CSelProdContext::GetRecord() const { return m_eKind == kNone ? nullptr : ResolveLiving(m_pRecordDB, m_RecordID); }

// Product and actuator product share one stored ID, and the flag tells which it is. So at most one
// of the two getters answers non-null, which lets callers test one and then the other.
CDB_Product* CSelProdContext::GetProduct() const
{
    return m_bActuatorProduct ? nullptr : dynamic_cast<CDB_Product*>(ResolveLiving(m_pProductDB, m_ProductID));
}

CDB_Actuator* CSelProdContext::GetActuatorProduct() const
{
    return m_bActuatorProduct ? dynamic_cast<CDB_Actuator*>(ResolveLiving(m_pProductDB, m_ProductID)) : nullptr;
}

// Maps a record to the ID of the table it is stored in. CanPaste and OnPaste compare this with the
// current page's table to decide whether a clipboard record belongs there. Null and unlisted
// classes give an empty string.
QString TableOfRecord(const CData* record)
{
    if (!record)
        return QString();
    // The combined Dp controller and control valve is a control-valve record of its own table.
    if (dynamic_cast<const CDS_SSelDpCBCV*>(record))
        return QStringLiteral("DPCBCVALVE_TAB");
    // Actuators and accessories live in the same table as the control valves, so a clipboard
    // holding them can be pasted on the page of that table.
    if (dynamic_cast<const CDS_SSelCtrl*>(record) || dynamic_cast<const CDS_Actuator*>(record) ||
        dynamic_cast<const CDS_Accessory*>(record))
        return QStringLiteral("CTRLVALVE_TAB");
    static const std::pair<const char*, const char*> kTables[] = {
        {"CDS_SSelBv", "REGVALV_TAB"},        {"CDS_SSelDpC", "DPCONTR_TAB"},
        {"CDS_SSelRadSet", "RADSET_TAB"},     {"CDS_SSelAirVentSeparator", "AIRVENTSEP_TAB"},
        {"CDS_SSelPMaint", "PRESSMAINT_TAB"}, {"CDS_SSelSv", "SHUTOFF_TAB"},
    };
    // The first matching entry wins. These names must stay equal to the class names the records
    // report, as the compiler does not check the strings.
    for (const auto& [cls, table] : kTables)
        if (record->IsClass(QLatin1String(cls)))
            return QLatin1String(table);
    return QString();
}

// The message that asks the matching selection dialog to load a record for editing. Zero means
// there is none, as for actuators, accessories and null, and OnEdit then posts nothing.
unsigned EditMessageOf(const CData* record)
{
    if (!record)
        return 0;
    static const std::pair<const char*, unsigned> kMessages[] = {
        {"CDS_SSelPICv", WM_USER_EDITSSELPICV},     {"CDS_SSelBCv", WM_USER_EDITSSELBCV},
        {"CDS_SSelCv", WM_USER_EDITSSELCV},         {"CDS_SSelDpC", WM_USER_EDITSSELDPC},
        {"CDS_SSelDpCBCV", WM_USER_EDITSSELDPCBCV}, {"CDS_SSelSv", WM_USER_EDITSSELSV},
        {"CDS_SSelBv", WM_USER_EDITSSELBV},         {"CDS_SSelRadSet", WM_USER_EDITSSELTRV},
        {"CDS_SSelAirVentSeparator", WM_USER_EDITSSELSEPARATOR}, {"CDS_SSelPMaint", WM_USER_EDITSSELPM},
        {"CDS_HmHub", WM_USER_EDITSSELHUB},
    };
    for (const auto& [cls, message] : kMessages)
        if (record->IsClass(QLatin1String(cls)))
            return message;
    return 0;
}

// Fills the "%1" of the single-entry delete question. Each record class keeps its displayed name
// elsewhere: a hub has its own, while the others borrow that of their catalogue product.
QString DeleteQuestionName(const CData* record)
{
    if (const auto* sel = dynamic_cast<const CDS_SSel*>(record))
        return SSelName(sel);
    if (const auto* pm = dynamic_cast<const CDS_SSelPMaint*>(record))
        return NameOf(pm->GetMainProduct());
    if (const auto* hub = dynamic_cast<const CDS_HmHub*>(record))
        return hub->GetHMName();
    if (const auto* actuator = dynamic_cast<const CDS_Actuator*>(record))
        return NameOf(actuator->GetActuator());
    if (const auto* accessory = dynamic_cast<const CDS_Accessory*>(record))
        return NameOf(accessory->GetAccessory());
    return QString();
}

// ---- The pane's commands ---------------------------------------------------------------------

void CSelProdDockPane::CreateEditCommands()
{
    // Each row ties a command ID to its shortcut, its action and the state that guards it. The
    // array m_pEditCommands has three slots, so a fourth row here needs a larger array in the
    // header.
    const struct {
        int id;
        QKeySequence::StandardKey keys;
        void (CSelProdDockPane::*run)();
        SCommandState (CSelProdDockPane::*state)() const;
    } kCommands[] = {
        {ID_EDIT_COPY, QKeySequence::Copy, &CSelProdDockPane::OnCopy, &CSelProdDockPane::OnUpdateCopy},
        {ID_EDIT_CUT, QKeySequence::Cut, &CSelProdDockPane::OnCut, &CSelProdDockPane::OnUpdateCut},
        {ID_EDIT_PASTE, QKeySequence::Paste, &CSelProdDockPane::OnPaste, &CSelProdDockPane::OnUpdatePaste},
    };
    int i = 0;
    for (const auto& c : kCommands) {
        auto* action = new QAction(this);
        // GetEditCommand finds the action again by this number.
        action->setData(c.id);
        action->setShortcut(QKeySequence(c.keys));
        // The pane's rows are the target while the keyboard focus is among them.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The row is captured by value because kCommands is a local array that is gone by the time
        // the action is triggered.
        connect(action, &QAction::triggered, this, [this, c] {
            // The state is judged when the command runs: the selection may have changed since.
            const SCommandState state = (this->*c.state)();
            // An "unchanged" state comes from a pane without pages and carries no verdict on the
            // command, so it must not be read as permission to run.
            if (!state.unchanged && state.enabled)
                (this->*c.run)();
        });
        // Adding the action to the pane is what makes its shortcut work; an action that is merely
        // a child of the widget would not react to the keys.
        addAction(action);
        m_pEditCommands[i++] = action;
    }
}

QAction* CSelProdDockPane::GetEditCommand(int id) const
{
    // The slots are null until CreateEditCommands has run, hence the test before the ID is read.
    for (QAction* action : m_pEditCommands)
        if (action && action->data().toInt() == id)
            return action;
    return nullptr;
}

CSelProdPageBase* CSelProdDockPane::CurrentPage() const { return m_bPagesCreated ? GetPage(m_iCurrentPage) : nullptr; }

bool CSelProdDockPane::CanPaste() const
{
    CTable* table = GetPageTable(m_iCurrentPage);
    CTable* clipboard = m_pProject ? m_pProject->GetTable(kClipboardTable) : nullptr;
    if (!table || !clipboard || clipboard->GetChildren().GetCount() == 0)
        return false;
    // The first clipboard record alone decides whether Paste is offered. OnPaste checks each
    // record again, so a mixed clipboard pastes just the ones that fit.
    return TableOfRecord(clipboard->GetChildren().At(0)) == table->GetID();
}

// Starting point of every context menu: all its commands are off, and SetContextFromRow and
// OnContextMenu then switch on what applies. The frame gets the same changes because
// OnUpdateContextCommand asks the frame, when there is one, instead of the pane's list.
void CSelProdDockPane::DisableAllContextCommands()
{
    CMainFrame* frame = GetMainFrame();
    if (frame)
        frame->EnableCommand(0);
    m_DisabledContextCommands.clear();
    // A zero in kSelProdMenuCommands marks a separator and must not reach the disabled list.
    for (int id : kSelProdMenuCommands)
        if (id) {
            m_DisabledContextCommands.append(unsigned(id));
            if (frame)
                frame->DisableCommand(unsigned(id));
        }
}

// Undoes DisableAllContextCommands for one command. Both lists have to change together, or the
// menu would differ depending on whether a frame exists.
void CSelProdDockPane::EnableContextCommand(int id)
{
    m_DisabledContextCommands.removeAll(unsigned(id));
    if (CMainFrame* frame = GetMainFrame())
        frame->EnableCommand(unsigned(id));
}

bool CSelProdDockPane::SetContextFromRow(CSelProdPageBase* page, const QPoint& screenPoint)
{
    CData* object = nullptr;
    CData* data = nullptr;
    if (!page->GetObjectAtPoint(screenPoint.x(), screenPoint.y(), object, data))
        return false;
    // The count must be read before SelectObject changes it; the rest of the method depends on how
    // many rows were selected before the click.
    const int before = page->GetSelectedCount();
    // With none or one selected, the clicked row becomes the selection. With several, the
    // selection stays, so a right click does not lose a group the user has built up.
    if (before <= 1)
        page->SelectObject(object);
    // A click while nothing was selected just selects the row and leaves the context empty. The
    // menu then appears only if the clipboard can be pasted.
    if (before == 0)
        return false;
    m_Context.SetRecord(object);
    m_Context.SetRowData(data);
    const bool hub = m_Context.GetKind() == CSelProdContext::kHub;
    // Commands that work on one product or record are offered for a single selected row only. With
    // three rows selected, for example, this block is skipped and just Copy, Cut and Delete can
    // follow.
    if (before == 1) {
        if (const CDB_Product* product = m_Context.GetProduct()) {
            if (product->IsQrsAvailable())
                EnableContextCommand(ID_SSELP_QUICKREF);
            if (product->HasDocumentation())
                EnableContextCommand(ID_SSELP_FULLCAT);
        } else if (const CDB_Actuator* actuator = m_Context.GetActuatorProduct()) {
            if (actuator->IsQrsAvailable())
                EnableContextCommand(ID_SSELP_QUICKREF);
            if (actuator->HasDocumentation())
                EnableContextCommand(ID_SSELP_FULLCAT);
        }
        if (page->IsKindInUse(object)) {
            EnableContextCommand(ID_SSELP_QUICKEDIT);
            // A blocked record keeps Quick Edit, which opens the confirmation dialog, but not
            // Edit, which would need a selection dialog.
            if (!IsEditBlocked(object))
                EnableContextCommand(ID_SSELP_EDIT);
            EnableContextCommand(ID_SSELP_TENDERTEXT);
        }
    }
    // OnCopy passes over hubs, so neither Copy nor Cut is offered when the clicked row is one;
    // Delete still is.
    if (!hub) {
        EnableContextCommand(ID_SSELP_COPY);
        EnableContextCommand(ID_SSELP_CUT);
    }
    EnableContextCommand(ID_SSELP_DELETE);
    return true;
}

void CSelProdDockPane::OnContextMenu(QWidget* window, const QPoint& screenPoint)
{
    (void)window;
    CSelProdPageBase* page = CurrentPage();
    if (!page)
        return;
    // Without this, a click beside the rows would leave the record of the previous menu in the
    // context, and the commands would act on it.
    m_Context.Clear();
    DisableAllContextCommands();
    QMenu menu(this);
    for (int id : kSelProdMenuCommands) {
        if (!id) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(LoadCommandStringPart(id, false));
        action->setData(id);
    }
    bool show = SetContextFromRow(page, screenPoint);
    // Pasting needs no row, so a clipboard that fits the page is enough to show the menu, even
    // over an empty area.
    if (CanPaste()) {
        EnableContextCommand(ID_SSELP_PASTE);
        show = true;
    }
    CTender* tender = Tender();
    // The states are applied only now, after the context and the paste test have settled which
    // commands are enabled. The list comes back by value, so removing an item from the menu does
    // not disturb the loop.
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        if (action->data().toInt() == ID_SSELP_TENDERTEXT && !tender) {
            // Without a tender archive the item disappears instead of being greyed. Removing an
            // action does not destroy it, hence the delete.
            menu.removeAction(action);
            delete action;
            continue;
        }
        OnUpdateContextCommand(&menu, action);
    }
    // Judges an item again when the pointer reaches it. The lambda refers to the local menu, which
    // is also the sender, so the connection ends together with it.
    connect(&menu, &QMenu::hovered, this, [this, &menu](QAction* action) { OnUpdateContextCommand(&menu, action); });
    if (!show)
        return;
    // The command runs while the menu still exists, because the chosen action belongs to it. A
    // null answer means the menu was dismissed.
    if (QAction* chosen = ExecContextMenu(menu, screenPoint); chosen && chosen->isEnabled())
        RunContextCommand(chosen->data().toInt());
}

// Applies the disabled list to one item: the frame's list when there is a frame, else the pane's
// own. DisableAllContextCommands and EnableContextCommand keep the two in step.
void CSelProdDockPane::OnUpdateContextCommand(QMenu* menu, QAction* action)
{
    if (!menu || !action)
        return;
    const int id = action->data().toInt();
    if (CMainFrame* frame = GetMainFrame())
        frame->UpdatePopupMenuItem(menu, action, QString());
    else
        action->setEnabled(!m_DisabledContextCommands.contains(unsigned(id)));
    if (id == ID_SSELP_TENDERTEXT) {
        // The tender text has its own rule on top of the list: the archive must know the article.
        const SCommandState state = OnUpdateShowTenderText();
        // This can only narrow the result: a command the list has disabled stays so even when the
        // archive knows the article.
        action->setEnabled(action->isEnabled() && state.enabled);
    }
}

QAction* CSelProdDockPane::ExecContextMenu(QMenu& menu, const QPoint& screenPoint) { return menu.exec(screenPoint); }

void CSelProdDockPane::contextMenuEvent(QContextMenuEvent* event)
{
    OnContextMenu(this, event->globalPos());
    event->accept();
}

void CSelProdDockPane::RunContextCommand(int id)
{
    switch (id) {
    case ID_SSELP_EDIT: OnEdit(); break;
    case ID_SSELP_QUICKEDIT: OnQuickEdit(); break;
    case ID_SSELP_TENDERTEXT: OnShowTenderText(); break;
    case ID_SSELP_DELETE: OnDelete(); break;
    case ID_SSELP_CUT: OnCut(); break;
    case ID_SSELP_COPY: OnCopy(); break;
    case ID_SSELP_PASTE: OnPaste(); break;
    case ID_SSELP_QUICKREF: OnQuickReferenceSheet(); break;
    case ID_SSELP_FULLCAT: OnFullCatalogueSheet(); break;
    default: break;
    }
}

// ---- Clipboard ---------------------------------------------------------------------------------

CData* CSelProdDockPane::CopyRecordInto(const CData* record, CTable* table)
{
    IDPTR ref;
    // The two calls report in opposite ways: CreateObject answers non-zero on failure, while
    // Insert below answers true on success.
    if (!table || !m_pProject->CreateObject(ref, record->GetClassName()))
        return nullptr;
    // A refused insert would leave an object that belongs to no table, so the new one is deleted
    // again before null is returned.
    if (!table->Insert(ref, true)) {
        m_pProject->DeleteObject(ref, true);
        return nullptr;
    }
    CData* copy = ref.MP;
    // Actuators and accessories are copied through their own CopyTo, other records through the
    // general Copy. The downcasts of the copy hold because it was created from the class name of
    // the source.
    if (const auto* actuator = dynamic_cast<const CDS_Actuator*>(record))
        actuator->CopyTo(*static_cast<CDS_Actuator*>(copy));
    else if (const auto* accessory = dynamic_cast<const CDS_Accessory*>(record))
        accessory->CopyTo(*static_cast<CDS_Accessory*>(copy));
    else
        record->Copy(copy);
    return copy;
}

void CSelProdDockPane::OnCopy()
{
    CSelProdPageBase* page = CurrentPage();
    if (!page || !m_pProject)
        return;
    // Copying changes nothing the user would have to save.
    const bool unsaved = m_pProject->IsUnsaved();
    // The clipboard is a table of the project itself, so emptying and filling it can touch the
    // modified flag; that is why the flag is read before this line and restored at the end. The
    // table is emptied even when nothing turns out to be selected.
    m_pProject->ClearClipboard();
    CTable* clipboard = m_pProject->GetTable(kClipboardTable);
    QString className;
    std::vector<CData*> objects;
    page->GetSelectedObjects(className, objects);
    for (CData* object : objects) {
        const bool record = dynamic_cast<CDS_SSel*>(object) || dynamic_cast<CDS_SSelPMaint*>(object) ||
                            dynamic_cast<CDS_Actuator*>(object) || dynamic_cast<CDS_Accessory*>(object);
        if (record)
            CopyRecordInto(object, clipboard);
    }
    // Sets the flag in both directions: a project that had unsaved changes must still count as
    // unsaved, and an unchanged one must not prompt the user to save.
    if (unsaved)
        m_pProject->Modified();
    else
        m_pProject->ClearUnsaved();
}

void CSelProdDockPane::OnCut()
{
    CSelProdPageBase* page = CurrentPage();
    QString className;
    CData* first = nullptr;
    // OnCopy empties the clipboard first, so a cut with nothing selected would throw away its
    // contents. This test stops that.
    if (!page || !page->GetFirstSelected(className, first))
        return;
    // The copy has to come first, as it reads the selected records that the next call deletes. The
    // delete asks no question.
    OnCopy();
    DeleteSelected(false);
    Refresh(false, false, false, false);
}

void CSelProdDockPane::PlacePastedRecord(CData* pasted, CTable* table, CData* anchor)
{
    CSelectedInfos* infos = RowInfos(pasted);
    if (!infos)
        return; // actuators and accessories keep no row
    // An anchor from the other row family is ignored, since its index says nothing about the rows
    // of the pasted record.
    CSelectedInfos* anchorInfos = anchor && SameRowFamily(anchor, pasted) ? RowInfos(anchor) : nullptr;
    if (!anchorInfos) {
        // The new record is already a child of the table, so the count includes it. With three
        // others on rows 0 to 2 it gets 4, which still sorts last; gaps in the numbering do no
        // harm to the order.
        infos->SetRowIndex(table->GetChildren().GetCount());
        return;
    }
    // Read anew for every pasted record: the anchor itself moves down each time, so several
    // records keep their clipboard order.
    const int row = anchorInfos->GetRowIndex();
    // Makes room at the anchor's row. With the anchor on row 1 of 0 to 2, pasting A moves the
    // anchor to 2 and the last record to 3, and A takes 1. Pasting B then finds the anchor on 2,
    // moves it to 3, and B takes 2, so the order is A, B, anchor.
    for (int i = 0; i < table->GetChildren().GetCount(); ++i) {
        CData* other = table->GetChildren().At(i);
        CSelectedInfos* otherInfos = other != pasted && SameRowFamily(other, pasted) ? RowInfos(other) : nullptr;
        if (otherInfos && otherInfos->GetRowIndex() >= row)
            otherInfos->SetRowIndex(otherInfos->GetRowIndex() + 1);
    }
    infos->SetRowIndex(row);
}

void CSelProdDockPane::OnPaste()
{
    CSelProdPageBase* page = CurrentPage();
    CTable* table = GetPageTable(m_iCurrentPage);
    CTable* clipboard = m_pProject ? m_pProject->GetTable(kClipboardTable) : nullptr;
    if (!page || !table || !clipboard)
        return;
    CWaitCursor wait;
    QString className;
    CData* anchor = nullptr;
    // Stays null when nothing is selected, and PlacePastedRecord then appends the records. The
    // result is not tested because pasting without a selection is allowed.
    page->GetFirstSelected(className, anchor);
    // The IDs first: pasting creates objects, and the clipboard may share its table with the
    // network's modules.
    QStringList IDs;
    for (int i = 0; i < clipboard->GetChildren().GetCount(); ++i)
        IDs.append(clipboard->GetChildren().At(i)->GetID());
    for (const QString& ID : IDs) {
        CData* source = ResolveLiving(m_pProject, ID);
        // Only what the page's table holds: a project file may mix other records in.
        if (!source || TableOfRecord(source) != table->GetID())
            continue;
        // A record that cannot be created or inserted is skipped and the rest are still pasted.
        if (CData* pasted = CopyRecordInto(source, table))
            PlacePastedRecord(pasted, table, anchor);
    }
    Refresh(false, false, false, false);
}

// ---- Delete ------------------------------------------------------------------------------------

int CSelProdDockPane::Ask(int textId, const QString& arg)
{
    const int type = MB_YESNO | MB_ICONWARNING;
    return QORApp ? QORApp->MessageBoxById(textId, arg, type) : AppServices().MessageBoxById(textId, type);
}

// Asks about one record when told to, then removes it by the route its class needs. An object of
// no known class is left alone and still counts as done, since false is reserved for a refused
// question.
bool CSelProdDockPane::DeleteRecord(CData* record, bool ask)
{
    const bool pmaint = dynamic_cast<CDS_SSelPMaint*>(record);
    if (ask) {
        const auto* pm = dynamic_cast<CDS_SSelPMaint*>(record);
        // Only a pressure-maintenance record with a type other than eNoPressurisation gets the
        // fixed text; the others are asked about by name.
        const bool named = !pm || pm->GetPMType() == CDS_SSelPMaint::eNoPressurisation;
        const int answer = named ? Ask(kIdsDeleteEntry, DeleteQuestionName(record)) : Ask(kIdsDeletePMaint, QString());
        if (answer != IDYES)
            return false;
    }
    // A hub is a module of the network and is removed as such; the other records are stored
    // selections and go through DeleteSelection.
    if (auto* hub = dynamic_cast<CDS_HmHub*>(record))
        m_pProject->DeleteHydroMod(hub);
    else if (pmaint || dynamic_cast<CDS_SSel*>(record) || dynamic_cast<CDS_Actuator*>(record) ||
             dynamic_cast<CDS_Accessory*>(record))
        m_pProject->DeleteSelection(record);
    return true;
}

void CSelProdDockPane::DeleteSelected(bool ask)
{
    CSelProdPageBase* page = CurrentPage();
    if (!page || !m_pProject)
        return;
    QString className;
    std::vector<CData*> objects;
    page->GetSelectedObjects(className, objects);
    // With three records selected, one question covers them all and DeleteRecord is told not to
    // ask again. With a single record the question is left to DeleteRecord, which can name it.
    if (ask && objects.size() > 1) {
        if (Ask(kIdsDeleteAll, QString()) != IDYES)
            return;
        ask = false;
    }
    // By ID: deleting one record may take another with it.
    QStringList IDs;
    for (CData* object : objects)
        IDs.append(object->GetID());
    // A selection holding what is deleted now must not be saved by the refresh that follows.
    for (auto& [number, shown] : m_Pages) {
        // All pages are searched, not just the current one, because their row blocks hold plain
        // pointers. One match clears the page's whole selection. This must happen before the
        // deletes, while the pointers can still be compared with living objects.
        const auto& selection = shown->GetSelection();
        const bool doomed = std::any_of(selection.begin(), selection.end(), [&](const CSelProdPageBase::CRowBlock& b) {
            return b.m_pObject && std::find(objects.begin(), objects.end(), b.m_pObject) != objects.end();
        });
        if (doomed)
            shown->ClearSelection();
    }
    // Each ID is resolved just before its delete, so a record that went along with an earlier one
    // is skipped.
    for (const QString& ID : IDs)
        if (CData* record = ResolveLiving(m_pProject, ID))
            DeleteRecord(record, ask);
}

void CSelProdDockPane::OnDelete()
{
    if (!CurrentPage())
        return;
    DeleteSelected(true);
    // DeleteSelected leaves the pages showing the old rows, so the refresh has to follow it. It
    // also runs when the question was answered No.
    Refresh(false, false, false, false);
}

// ---- Edit --------------------------------------------------------------------------------------

bool CSelProdDockPane::RunConfirmation(CData* record)
{
    // Hands the record to the setter for its class; what matches none of the four special classes
    // is offered as an ordinary selection.
    CDlgConfSel dialog(this);
    if (auto* pm = dynamic_cast<CDS_SSelPMaint*>(record))
        dialog.SetSSelPMaint(pm);
    else if (auto* actuator = dynamic_cast<CDS_Actuator*>(record))
        dialog.SetActuator(actuator);
    else if (auto* accessory = dynamic_cast<CDS_Accessory*>(record))
        dialog.SetAccessory(accessory);
    else if (auto* hub = dynamic_cast<CDS_HmHub*>(record))
        dialog.SetHub(hub);
    else
        dialog.SetSelection(record);
    // The dialog reports kNone when it took no record, and is then not shown. Callers treat this
    // like a cancel and do not refresh.
    if (dialog.GetKind() == CDlgConfSel::kNone)
        return false;
    return dialog.DoModal() == IDOK;
}

// Sends the context record to one of two editors. Records with a selection dialog get a message
// and the method returns at once, without a refresh, as the editing happens elsewhere. The rest
// are edited here in the confirmation dialog, with a refresh after OK.
void CSelProdDockPane::OnEdit()
{
    if (!CurrentPage())
        return;
    CData* record = m_Context.GetRecord();
    if (!record)
        return;
    const unsigned message = EditMessageOf(record);
    const bool inDialog = m_Context.GetKind() == CSelProdContext::kHub ||
                          ((m_Context.GetKind() == CSelProdContext::kSSel || m_Context.GetKind() == CSelProdContext::kPMaint) &&
                           !IsEditBlocked(record));
    if (inDialog) {
        // The hub selection is made when first shown: a project opened and edited from here
        // has none yet to hear the message.
        if (ISelectionTab* tab = m_Context.GetKind() == CSelProdContext::kHub ? GetSelectionTab() : nullptr)
            tab->MakeDialogOf(kHubDialogKey);
        // The receiver is given the ID and not the pointer, so it has to look the record up
        // itself.
        if (message)
            PostEditSelection(MessageTop(this), message, record->GetID());
        return;
    }
    if (RunConfirmation(record))
        Refresh(false, false, false, false);
}

// Opens the confirmation dialog for any context record, including those that OnEdit would send to
// their selection dialog.
void CSelProdDockPane::OnQuickEdit()
{
    if (!CurrentPage())
        return;
    CData* record = m_Context.GetRecord();
    if (!record)
        return;
    if (RunConfirmation(record))
        Refresh(false, false, false, false);
}

void CSelProdDockPane::OnEditObject(const QString& ID)
{
    if (!CurrentPage())
        return;
    // The context of the last right click must go first; otherwise its product would stay paired
    // with the new record.
    m_Context.Clear();
    if (!m_Context.SetRecord(ResolveLiving(m_pProject, ID)))
        return;
    OnEdit();
}

// ---- Tender text and documentation ---------------------------------------------------------------

CTender* CSelProdDockPane::Tender() const
{
    return QORApp && QORApp->IsTenderTextUsed() ? &QORApp->GetTender() : nullptr;
}

void CSelProdDockPane::ShowTenderDialog(const QString& articleNumber, const QString& name, const QString& text)
{
    CTenderDlg dialog(this);
    dialog.SetTexts(articleNumber, name, text);
    dialog.exec();
}

void CSelProdDockPane::OnShowTenderText()
{
    // An actuator product gives null here, so the command does nothing for a row whose data is an
    // actuator.
    const CDB_Product* product = CurrentPage() ? m_Context.GetProduct() : nullptr;
    CTender* tender = Tender();
    if (!product || !tender)
        return;
    const QString articleNumber = product->GetArtNum();
    QString text;
    // The result is not tested: the dialog opens with the article number and name whatever text
    // was obtained.
    tender->GetTenderText(articleNumber, text, true);
    ShowTenderDialog(articleNumber, product->GetName(), text);
}

SCommandState CSelProdDockPane::OnUpdateShowTenderText() const
{
    SCommandState state;
    // "Unchanged" differs from disabled: the caller is to leave the command as it last showed it.
    if (!m_bPagesCreated) {
        state.unchanged = true;
        return state;
    }
    const CDB_Product* product = m_Context.GetProduct();
    CTender* tender = Tender();
    // FindArticle answers an index, so 0 is a valid hit and only a negative number means the
    // article is unknown.
    state.enabled = product && tender && tender->FindArticle(product->GetArtNum()) >= 0;
    return state;
}

void CSelProdDockPane::PostDocumentation(quintptr sheetKind)
{
    if (!CurrentPage())
        return;
    const CData* product = m_Context.GetProduct();
    // The actuator is looked up only without a product, so the flag in wParam always matches the
    // object whose ID is sent.
    const CData* actuator = product ? nullptr : m_Context.GetActuatorProduct();
    if (!product && !actuator)
        return;
    // For an actuator's full catalogue sheet this is (1 << 16) | 1 = 65537; for a product's quick
    // reference sheet it is 0.
    const quintptr wParam = (quintptr(actuator ? 1 : 0) << 16) | sheetKind;
    // Queued, with its own copy of the ID: the catalogue object is looked up again on receipt.
    auto ID = std::make_shared<QString>((product ? product : actuator)->GetID());
    // The window may be destroyed before the queued call runs, so it is held by a pointer that
    // turns null and is tested again on delivery.
    QPointer<QWidget> top = MessageTop(this);
    QMetaObject::invokeMethod(
        top, [top, wParam, ID] {
            if (top)
                SendMessageToDescendants(top, WM_USER_DISPLAYDOCUMENTATION, wParam, 0, ID);
        },
        Qt::QueuedConnection);
}

void CSelProdDockPane::OnQuickReferenceSheet() { PostDocumentation(kSheetQuickRef); }

void CSelProdDockPane::OnFullCatalogueSheet() { PostDocumentation(kSheetFullCatalogue); }

// ---- Update handlers ---------------------------------------------------------------------------

SCommandState CSelProdDockPane::OnUpdateCopy() const
{
    SCommandState state;
    CSelProdPageBase* page = CurrentPage();
    // Tested apart from the page: without pages the command keeps its last state, while with pages
    // but no current one it is disabled.
    if (!m_bPagesCreated) {
        state.unchanged = true;
        return state;
    }
    QString className;
    std::vector<CData*> objects;
    // Counts the selected objects whatever their class. Cut shares this state through OnUpdateCut.
    state.enabled = page && page->GetSelectedObjects(className, objects) > 0;
    return state;
}

SCommandState CSelProdDockPane::OnUpdatePaste() const
{
    SCommandState state;
    if (!m_bPagesCreated) {
        state.unchanged = true;
        return state;
    }
    // The page is tested as well as the clipboard because CanPaste looks only at the tables, while
    // OnPaste also needs the page for its anchor.
    state.enabled = CurrentPage() && CanPaste();
    return state;
}
