// The Project tab's context menu "TabProj": which entries an item offers and enables, by its
// kind, the circuit-calculation mode, the freeze flag and the project clipboard.

#include "app/lefttabproject.h"

#include "app/dlgeditstring.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/kordelrestr.h"
#include "core/numformat.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "ui/projtreectrl.h"

#include <QGuiApplication>
#include <QMenu>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// Menu 815 in its order; 0 is a separator.
constexpr int kMenuLayout[] = {9819, 9820, 9821, 0,    9822, 9823, 9824, 9825, 9843, 0,    9826, 9827, 9828,
                               9829, 0,    9830, 9831, 9832, 9833, 0,    9834, 9835, 9836, 9837, 9838, 9839,
                               9840, 0,    9841, 9842};
constexpr int kIdsAddCircuit = 22452;
constexpr int kIdsCreateModule = 23748;
constexpr int kIdsPasteIn = 23742;
constexpr int kIdsPasteBefore = 23743;
constexpr int kIdsNetworkRoot = 22085;
constexpr int kIdsLoggedDataRoot = 22221;
constexpr int kIdsRenameTitle = 22242;
constexpr int kIdsNewProjectName = 23755;
constexpr int kIdsProjectNameEmpty = 23756;
constexpr int kIdsNewModuleName = 23721;
constexpr int kIdsNewLoggedDataName = 22243;
constexpr int kIdsKordelChars = 22272;
constexpr int kIdsNameTaken = 22027;
constexpr int kIdsDeleteLoggedData = 22244;
constexpr int kIdsDeleteModule = 22010;
// A confirmation of a deletion: Yes or No, No unless the user chooses otherwise.
constexpr int kDeleteBox = MB_YESNO | MB_ICONERROR | MB_DEFBUTTON2;

// Without a QORApp no box appears, and DefaultButtonAnswer supplies the reply for the same flags,
// so callers can compare the result with IDYES either way.
int MessageBoxById(int id, const QString& arg, int type)
{
    return QORApp ? QORApp->MessageBoxById(id, arg, type) : DefaultButtonAnswer(type);
}

// Looks at direct children only and stops at the first one that is a module. A table holding
// nothing but circuits gives false.
bool HasSubModules(CTable* table)
{
    for (CHydroModBase* child : ModuleChildren(table))
        if (child->IsaModule())
            return true;
    return false;
}

} // namespace

// Starts from the full layout, strips it down by the kind of the item, then hands the surviving
// entries to the frame with their status bar prompts. A null result means that no menu is to be
// shown. Otherwise the caller owns the menu, although the tab is its Qt parent; OnContextMenu
// deletes it after use.
QMenu* CDlgLeftTabProject::BuildContextMenu(QTreeWidgetItem* item)
{
    CMainFrame* frame = GetMainFrame();
    CKelDatastruct* project = m_pProject;
    if (!item || !frame || !project)
        return nullptr;
    // 2. Nothing of the last menu stays.
    m_Prompts.clear();
    frame->EnableCommand(0);

    // 3. The menu with its texts; 9820, 9841 and 9842 never show.
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("TabProj"));
    // Holds the entries still in the menu, by command id. Separators are not tracked and stay
    // behind when their neighbours go; QMenu by default collapses separators that end up adjacent,
    // leading or trailing.
    std::map<int, QAction*> actions;
    for (int id : kMenuLayout) {
        if (id == 0) {
            menu->addSeparator();
            continue;
        }
        if (id == 9820 || id == 9841 || id == 9842)
            continue;
        QAction* action = menu->addAction(LoadCommandStringPart(id, false));
        // The id travels with the action: OnContextMenu reads it to run the command, and the hover
        // handler reads it to find the prompt.
        action->setData(id);
        actions[id] = action;
    }
    // Takes an entry out of the menu and the map together, so that no deleted action can be
    // reached through the map. An id that is already gone is ignored, so the branches below may
    // remove freely.
    const auto remove = [&](int id) {
        if (const auto it = actions.find(id); it != actions.end()) {
            menu->removeAction(it->second);
            delete it->second;
            actions.erase(it);
        }
    };
    const auto keepOnly = [&](std::set<int> kept) {
        // The ids are gathered first because remove erases from the map, which would invalidate
        // the iterator of a loop running over it.
        std::vector<int> ids;
        for (const auto& [id, action] : actions)
            if (!kept.count(id))
                ids.push_back(id);
        for (int id : ids)
            remove(id);
    };
    // Can only disable, never enable again: two calls for one id combine as "and". The state is
    // kept in the frame by command id, not in the action, hence the reset at the start of the
    // method.
    const auto disableUnless = [&](int id, bool enabled) {
        if (!enabled)
            frame->DisableCommand(unsigned(id));
    };
    // A run-time text: the item shows the part after the first line break, the status bar the
    // part before it.
    const auto setText = [&](int id, const QString& text) {
        // Texts for entries already removed are dropped, so the order of remove and setText does
        // not matter.
        const auto it = actions.find(id);
        if (it == actions.end())
            return;
        const qsizetype at = text.indexOf(u'\n');
        it->second->setText(at < 0 ? text : text.mid(at + 1));
        // A text without a line break leaves an earlier prompt for this id in place; whoever
        // replaces such a text must remove the prompt too.
        if (at >= 0)
            m_Prompts[id] = text.left(at);
    };

    // 4. By the kind of the item.
    const int kind = m_pTree->GetNodeKind(item);
    switch (kind) {
    case KindGeneral:
        keepOnly({9823});
        break;
    case KindLoggedData:
        keepOnly({9823, 9825, 9839});
        break;
    case KindDataList:
        keepOnly({9840});
        break;
    case KindQuickMeas: {
        keepOnly({9837});
        CTable* quick = project->GetTable(QStringLiteral("QUICKMEAS_TAB"));
        // A missing table counts as empty, and the export entry is then shown but disabled.
        disableUnless(9837, quick && quick->GetItemCount() >= 1);
        break;
    }
    case KindNetwork:
    case KindModule: {
        const bool root = kind == KindNetwork;
        // The network root has no module object, so hm is null exactly when root is true. Each use
        // of hm below relies on a root check before it.
        auto* hm = root ? nullptr : dynamic_cast<CDS_HydroMod*>(m_pTree->GetNodeObject(item));
        if (!root && !hm)
            return nullptr;
        const bool calcMode = frame->IsHMCalcMode();
        // A hub in module mode has no menu.
        if (!calcMode && hm && hm->IsHub())
            return nullptr;
        const CDS_ProjectParams* params = project->GetpPrjParams();
        const bool frozen = params && params->IsFreezeHMCalc();
        const bool circuit = hm && !hm->IsaModule();
        CTable* piping = project->GetTable(QStringLiteral("PIPING_TAB"));
        const bool subModules = HasSubModules(root ? piping : hm);

        if (calcMode) {
            // No entry has been removed on this path yet, so 9819 is present. The index operator
            // would insert a null action for an absent id. The text goes in whole, without the
            // split at a line break that setText does.
            actions[9819]->setText(AppServices().LoadLocalizedString(kIdsAddCircuit));
            disableUnless(9819, !frozen);
            remove(9821);
            disableUnless(9824, !frozen && !root);
            disableUnless(9826, !frozen && !root);
            disableUnless(9827, !frozen && !root);
            // At the root the two single lock entries disappear, while for a frozen calculation
            // they stay visible but disabled.
            if (root) {
                remove(9830);
                remove(9831);
            } else if (frozen) {
                disableUnless(9830, false);
                disableUnless(9831, false);
            } else {
                // State 0 leaves locking enabled and state 1 unlocking; with any other value both
                // entries are disabled.
                const int state = hm->IsLockable(eALL);
                disableUnless(9830, state == 0);
                disableUnless(9831, state == 1);
            }
            // Being at the root is part of this condition, and that protects the two lines below:
            // hm is null there, and the short-circuit keeps GetTreeLockState and
            // GetTreeUnlockState from being called on it.
            const bool recursiveOff = frozen || project->CountHM(piping, true) == 0 || root;
            disableUnless(9832, !recursiveOff && hm->GetTreeLockState(eALL, true) == 0);
            disableUnless(9833, !recursiveOff && hm->GetTreeUnlockState(eALL, true) == 0);
        } else {
            // In module mode the freeze flag plays no part: entries depend only on whether the
            // item is the root, a module or a circuit.
            setText(9819, AppServices().LoadLocalizedString(kIdsCreateModule));
            disableUnless(9819, !circuit);
            // AddValve accepts nothing but a module as its target, so the entry is dropped for the
            // root and for circuits.
            if (root || circuit)
                remove(9821);
            disableUnless(9824, !root);
            disableUnless(9826, !root);
            disableUnless(9827, !root);
            for (int id : {9830, 9831, 9832, 9833})
                remove(id);
        }
        disableUnless(9822, !root);
        disableUnless(9823, !root);
        if (root)
            remove(9843);
        // 9824 and 9825 both run Delete. Network items keep 9824 and logged data keeps 9825, so an
        // item never offers both.
        remove(9825);
        disableUnless(9834, !root);
        disableUnless(9835, !root && subModules);
        remove(9837);
        // Unlike the entries above it, this one is open to the network root too, provided there is
        // at least one module directly below.
        disableUnless(9838, subModules);
        remove(9839);
        remove(9840);
        // The freeze flag blocks pasting in circuit calculation only, hence the combined argument.
        AddPasteEntries(actions, item, hm, calcMode && frozen, remove, setText, disableUnless);
        break;
    }
    default:
        return nullptr;
    }
    // Runs last, when texts, removals and disabled commands are settled. An entry without a prompt
    // passes an empty string.
    for (const auto& [id, action] : actions)
        frame->UpdatePopupMenuItem(menu.get(), action, m_Prompts.value(id));
    QMenu* shown = menu.get();
    // The raw pointer is captured because the unique_ptr gives up the menu on return. It cannot
    // dangle here: the menu is itself the sender, so the connection ends with it.
    connect(shown, &QMenu::hovered, this, [this, shown](QAction* action) {
        if (CMainFrame* f = GetMainFrame(); f && action && !action->isSeparator())
            f->UpdatePopupMenuItem(shown, action, m_Prompts.value(action->data().toInt()));
    });
    return menu.release();
}

// Settles the two paste entries: 9828 pastes into the item, 9829 before it. It works through the
// helpers of BuildContextMenu, so it changes that method's map and menu. A null hm stands for the
// network root; frozen is already limited to circuit calculation by the caller.
void CDlgLeftTabProject::AddPasteEntries(std::map<int, QAction*>& actions, QTreeWidgetItem* item, CDS_HydroMod* hm,
                                         bool frozen, const std::function<void(int)>& remove,
                                         const std::function<void(int, const QString&)>& setText,
                                         const std::function<void(int, bool)>& disableUnless)
{
    CKelDatastruct* project = m_pProject;
    // 1. Nothing to paste.
    if (project->CountClipboardHM() == 0 || frozen) {
        // The entry stays visible but disabled, with its general text instead of one naming the
        // target.
        setText(9828, AppServices().LoadLocalizedString(9828));
        disableUnless(9828, false);
        remove(9829);
        return;
    }
    // 2. What the clipboard holds: a circuit among its modules, and their names.
    bool clipboardCircuit = false;
    QStringList clipboardNames;
    // One circuit among the copies is enough to set the flag for the whole clipboard. The names
    // are kept for recognising the cut originals further down.
    for (IDPTR ref = project->GetFirstClipboardHM(); ref.MP; ref = project->GetClipboardHM(false))
        if (CHydroModBase* copy = AsHydroMod(ref.MP)) {
            clipboardCircuit = clipboardCircuit || !copy->IsaModule();
            clipboardNames.append(copy->GetHMName());
        }
    bool pasteIn = true;
    bool pasteBefore = false;
    // The network root takes modules only. With one module and one circuit on the clipboard,
    // clipboardCircuit is true, pasteIn becomes false, and both entries are removed.
    if (!hm) {
        pasteIn = !clipboardCircuit;
        if (pasteIn) {
            QString text;
            FormatStringById1(text, kIdsPasteIn, AppServices().LoadLocalizedString(kIdsNetworkRoot));
            setText(9828, text);
        }
    } else {
        QString text;
        FormatStringById1(text, kIdsPasteIn, hm->GetHMName());
        setText(9828, text);
        // Pasting before an item would make the copies its siblings; this is offered only when no
        // circuit is among them.
        pasteBefore = !clipboardCircuit;
        if (pasteBefore) {
            FormatStringById1(text, kIdsPasteBefore, hm->GetHMName());
            setText(9829, text);
        }
    }
    if (!pasteIn)
        remove(9828);
    if (!pasteBefore)
        remove(9829);
    // 3. A pending cut of the module itself or of one of its parents.
    if (hm && m_pTree->HasCutItems()) {
        // The clipboard holds copies, so the original is recognised by its name, not by its
        // pointer.
        const bool own = clipboardNames.contains(hm->GetHMName());
        bool ancestor = false;
        // Goes up through the tree items rather than the owner tables; the network root and other
        // items without a module are passed over.
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
            if (auto* parent = dynamic_cast<CDS_HydroMod*>(m_pTree->GetNodeObject(up)))
                ancestor = ancestor || clipboardNames.contains(parent->GetHMName());
        // Example: module A, which contains B, has been cut. On A, own is true and ancestor false,
        // so "paste into" goes and "paste before" stays. On B, ancestor is true, so "paste before"
        // goes and "paste into" is disabled below. A cut circuit never has pasteBefore and also
        // ends in the second branch.
        if (own && pasteBefore && !ancestor) {
            remove(9828);
        } else if (own || ancestor) {
            if (ancestor)
                remove(9829);
            if (actions.find(9828) == actions.end())
                return;
            setText(9828, AppServices().LoadLocalizedString(9828));
            // The prompt naming the target was stored by the earlier setText, which never clears
            // one, so it has to be dropped here.
            m_Prompts.remove(9828);
            disableUnless(9828, false);
        }
    }
}

// The point is in viewport coordinates, as itemAt expects; a click on empty space opens nothing.
void CDlgLeftTabProject::OnContextMenu(const QPoint& point)
{
    // 1. The item under the point becomes the current one (its view shows).
    QTreeWidgetItem* item = m_pTree->itemAt(point);
    if (!item)
        return;
    // The commands act on m_pCurrentItem or m_Selection, not on the clicked item, so the selection
    // must follow before the menu is built and run.
    if (item != m_pCurrentItem)
        SelectAndExpand(item);
    std::unique_ptr<QMenu> menu(BuildContextMenu(item));
    if (!menu)
        return;
    // exec blocks until the menu closes and returns null when it is dismissed.
    if (QAction* chosen = menu->exec(m_pTree->viewport()->mapToGlobal(point))) {
        const int id = chosen->data().toInt();
        OnMenuCommand(id);
        // Sent after the command has finished and whatever OnMenuCommand returned, so receivers
        // see the project as the command left it.
        emit MenuCommand(id);
    }
}

// Maps a command id to its handler, with neighbouring ids sharing one and differing by its
// arguments. The result says whether the id is known, not whether the command changed anything.
// The enabled state is not checked here, so the handlers test their own preconditions.
bool CDlgLeftTabProject::OnMenuCommand(int id)
{
    switch (id) {
    case 9819:
        // A position of -1 asks for the place after the last child: with a highest position of 3,
        // the new module is proposed at 4.
        CreateModule(-1);
        return true;
    case 9821:
        AddValve(-1);
        return true;
    case 9822:
        EditModule();
        return true;
    case 9826:
        Cut();
        return true;
    case 9827:
        Copy();
        return true;
    case 9828:
    case 9829:
        Paste(id == 9829);
        return true;
    case 9823:
        Rename();
        return true;
    case 9824:
    case 9825:
        Delete();
        return true;
    case 9830:
    case 9831:
    case 9832:
    case 9833:
        // The first argument is lock, the second recursive: 9830 gives true, false; 9831 false,
        // false; 9832 true, true; 9833 false, true.
        SetModuleLocks(id == 9830 || id == 9832, id >= 9832);
        return true;
    case 9843:
        FindIndexCircuit();
        return true;
    case 9834:
    case 9835:
        PrintModule(id == 9835);
        return true;
    case 9836:
    case 9837:
        ExportSelection();
        return true;
    case 9838:
        ExportRecursive();
        return true;
    case 9839:
    case 9840:
        ExportLoggedData(id == 9839);
        return true;
    default:
        return false;
    }
}

// ---- Module commands ---------------------------------------------------------------------------

void CDlgLeftTabProject::Rename(int labelId)
{
    // Serves three kinds of item: the project's general node, logged data and modules; other kinds
    // return without a dialog. A labelId of 0 selects the standard label for a module name.
    QTreeWidgetItem* item = m_pCurrentItem;
    if (!item || !m_pProject)
        return;
    const QString title = AppServices().LoadLocalizedString(kIdsRenameTitle);
    CDlgEditString dialog(this);
    const int kind = m_pTree->GetNodeKind(item);
    if (kind == KindGeneral) {
        auto* ref = dynamic_cast<CDB_MultiString*>(m_pProject->Get(QStringLiteral("PROJECT_REF")).MP);
        if (!ref)
            return;
        // Asks again after an empty name until a name is given or the dialog is cancelled.
        for (;;) {
            QString name = ref->GetString(0);
            if (dialog.Display(title, AppServices().LoadLocalizedString(kIdsNewProjectName), name,
                               AppServices().GetMaxNameLength()) != IDOK)
                return;
            if (name.isEmpty()) {
                AppServices().MessageBoxById(kIdsProjectNameEmpty);
                continue;
            }
            if (name != ref->GetString(0)) {
                ref->SetString(0, name);
                m_pProject->Modified();
            }
            // Sent after every confirmed name, even one equal to the old, whereas Modified is
            // called only for a real change.
            if (CMainFrame* frame = GetMainFrame())
                SendMessageToDescendants(frame, WM_USER_PROJECTREFCHANGE);
            return;
        }
    }
    if (kind == KindLoggedData) {
        CData* data = m_pTree->GetNodeObject(item);
        if (!data)
            return;
        const QString current = GetLoggedDataName(data);
        QString name = current;
        if (dialog.Display(title, AppServices().LoadLocalizedString(kIdsNewLoggedDataName), name) != IDOK || name == current)
            return;
        if (!SetLoggedDataName(data, name))
            return;
        m_pProject->Modified();
        // The item's text is set directly, so the tree needs no rebuild; an open logged data view
        // is told separately.
        item->setText(0, name);
        if (CMainFrame* frame = GetMainFrame())
            if (auto* chart = dynamic_cast<IProjectItemView*>(frame->GetExistingRightView(KindLoggedData)))
                chart->RefreshForProjectItem(KindLoggedData, data);
        return;
    }
    if (kind != KindModule)
        return;
    CHydroModBase* hm = AsHydroMod(m_pTree->GetNodeObject(item));
    if (!hm)
        return;
    for (;;) {
        QString name = hm->GetHMName();
        if (dialog.Display(title, AppServices().LoadLocalizedString(labelId ? labelId : kIdsNewModuleName), name, CHydroModBase::kMaxHMName)
            != IDOK)
            return;
        // Empty asks for an automatic name.
        if (name.isEmpty())
            name = QStringLiteral("*");
        if (name == hm->GetHMName())
            continue;
        // RefuseModuleName has already told the user why, so the loop simply opens the dialog
        // again. The module is passed along as the one being renamed.
        if (RefuseModuleName(name, hm))
            continue;
        // Must be read from the typed name, before RefreshHMNames can replace the asterisk with a
        // composed name.
        const bool automatic = name.startsWith(u'*');
        // Cleared before the renaming, because the paste menu matches cut modules by name and
        // would no longer recognise this one.
        ClearMarksAndClipboard();
        hm->SetHMName(name);
        if (automatic)
            m_pProject->RefreshHMNames(hm->GetOwnerTable());
        // Read back from the module instead of using the typed name, since an automatic name may
        // have been recomposed.
        item->setText(0, hm->GetHMName());
        RefreshTree(hm, true, false);
        return;
    }
}

// Returns true when the name may not be used, after showing the message itself; callers only have
// to ask again. A new module passes a null self, a renamed one passes itself.
bool CDlgLeftTabProject::RefuseModuleName(const QString& name, const CHydroModBase* self) const
{
    // Automatic names are composed unique and never refused.
    if (name.startsWith(u'*') || !m_pProject)
        return false;
    if (AppServices().IsKordelNamesProject()) {
        // The check works on a copy, so the caller's name is never altered.
        QString cleaned = name;
        if (!CKordelRestrString::RemoveInvalidChars(cleaned)) {
            AppServices().MessageBoxById(kIdsKordelChars);
            return true;
        }
    }
    if (m_pProject->FindHydroMod(name, m_pProject->GetTable(QStringLiteral("PIPING_TAB")), self, 2)) {
        MessageBoxById(kIdsNameTaken, name, MB_OK);
        return true;
    }
    return false;
}

// Handles both delete commands: logged data is recognised by the kind of its item, and everything
// else must resolve to a module or nothing happens.
void CDlgLeftTabProject::Delete()
{
    QTreeWidgetItem* item = m_pCurrentItem;
    if (!item || !m_pProject)
        return;
    CWaitCursor wait;
    const int kind = m_pTree->GetNodeKind(item);
    if (kind == KindLoggedData) {
        if (MessageBoxById(kIdsDeleteLoggedData, item->text(0), kDeleteBox) == IDYES) {
            DeleteLoggedData(item);
            // The rebuild makes new items, so item must not be used after this.
            RebuildTree(AppServices().LoadLocalizedString(kIdsLoggedDataRoot), true, true);
        }
        return;
    }
    CHydroModBase* hm = AsHydroMod(m_pTree->GetNodeObject(item));
    // The chosen module itself, by its ID: a name may have been given to another meanwhile.
    const QString ID = hm ? hm->GetID() : QString();
    if (hm && MessageBoxById(kIdsDeleteModule, item->text(0), kDeleteBox) == IDYES) {
        ClearMarksAndClipboard();
        // Fetched anew by ID after the message box and the clearing of the clipboard, instead of
        // trusting the earlier pointer. The branch test then makes sure that the object found
        // still belongs to the network.
        CHydroModBase* chosen = AsHydroMod(m_pProject->Get(ID).MP);
        if (chosen && IsInBranch(chosen, m_pProject->GetTable(QStringLiteral("PIPING_TAB")))) {
            auto* parent = AsHydroMod(chosen->GetOwnerTable());
            // Taken before the deletion, while the module can still name its owner. A top-level
            // module has no parent module, so the network root's text is used for selecting
            // afterwards.
            const QString parentText = parent ? parent->GetHMName() : AppServices().LoadLocalizedString(kIdsNetworkRoot);
            m_pProject->DeleteHydroMod(chosen);
            // The calculation follows the deletion and precedes the rebuild, so the new tree shows
            // results without the deleted module.
            ComputeIfCalculating();
            RebuildTree(parentText, true, true);
        }
    }
}

void CDlgLeftTabProject::SetModuleLocks(bool lock, bool recursive)
{
    // Works on the first selected item, not on m_pCurrentItem, and returns without effect when
    // that is no module or circuit.
    auto* hm = m_Selection.isEmpty() ? nullptr : dynamic_cast<CDS_HydroMod*>(m_pTree->GetNodeObject(m_Selection.first()));
    if (!hm || !m_pProject)
        return;
    CWaitCursor wait;
    if (recursive)
        hm->SetLockRecursive(eALL, lock);
    else
        hm->SetLock(eALL, lock);
    ClearMarksAndClipboard();
    ActivateItemView();
}

void CDlgLeftTabProject::FindIndexCircuit()
{
    if (m_Selection.size() != 1 || !m_pNetworkRoot || m_pNetworkRoot->childCount() == 0)
        return;
    auto* hm = dynamic_cast<CDS_HydroMod*>(m_pTree->GetNodeObject(m_Selection.first()));
    // For a circuit the search starts at the module that owns it. If the owner is the network
    // table, the cast gives null and the search ends.
    if (hm && !hm->IsaModule())
        hm = dynamic_cast<CDS_HydroMod*>(hm->GetOwnerTable());
    if (!hm)
        return;
    // Down the flagged children to the circuit that is the index.
    CHydroModBase* index = nullptr;
    // Follows the first flagged child on each level. From module A with flagged module B holding
    // flagged circuit C, index becomes B, then C, and the circuit ends the walk. If B had no
    // flagged child, B would remain the result.
    for (CHydroModBase* at = hm; at;) {
        CHydroModBase* flagged = nullptr;
        for (CHydroModBase* child : ModuleChildren(at))
            if (auto* c = dynamic_cast<CDS_HydroMod*>(child); c && c->IsCirIndex()) {
                flagged = child;
                break;
            }
        if (flagged)
            index = flagged;
        at = flagged && flagged->IsaModule() ? flagged : nullptr;
    }
    QTreeWidgetItem* item = index ? FindModuleItem(index, m_pNetworkRoot->child(0)) : nullptr;
    if (!item)
        return;
    m_pTree->clearSelection();
    m_pTree->scrollToItem(item);
    SelectAndExpand(item);
    ActivateItemView();
}

// Changes the project only; the tree still shows the item until the caller rebuilds it, as Delete
// does.
void CDlgLeftTabProject::DeleteLoggedData(QTreeWidgetItem* item)
{
    CData* data = item && m_pProject ? m_pTree->GetNodeObject(item) : nullptr;
    if (!data)
        return;
    m_pProject->DeleteTree(data, true);
    m_pProject->Modified();
}

// ---- Clipboard ---------------------------------------------------------------------------------

void CDlgLeftTabProject::Cut()
{
    if (m_Selection.isEmpty() || !m_pProject)
        return;
    // The view is activated only when something really reached the clipboard.
    if (CHydroModBase* hm = AsHydroMod(m_pTree->GetNodeObject(m_Selection.first())); hm && CutModules({hm}))
        ActivateItemView();
}

// Removes nothing from the network: it places copies on the clipboard and records which original
// belongs to which copy. Null entries and failed copies are skipped, and false means that none
// succeeded. The previous clipboard is gone by then in either case.
bool CDlgLeftTabProject::CutModules(const QList<CHydroModBase*>& modules)
{
    if (!m_pProject)
        return false;
    CWaitCursor wait;
    m_pProject->ClearClipboard();
    m_CutOriginals.clear();
    QList<CHydroModBase*> cut;
    CTable* clipboard = m_pProject->GetTable(QStringLiteral("CLIPBOARD_TABLE"));
    for (CHydroModBase* hm : modules)
        if (const IDPTR copy = hm && clipboard ? m_pProject->CopyHMToClipboard(hm, clipboard) : IDPTR(); !copy.IsEmpty()) {
            // The paste deletes this module itself: another may come to bear its name.
            m_CutOriginals.insert(copy.ID, hm->GetID());
            cut.append(hm);
        }
    if (cut.isEmpty())
        return false;
    if (IHMCalcMarks* sheet = GetHMCalcMarks()) {
        // Mode 0 marks a cut, where Copy passes 1.
        sheet->SetCutCopyMode(0);
        sheet->MarkModules(cut);
    }
    return true;
}

void CDlgLeftTabProject::Copy()
{
    if (m_Selection.isEmpty() || !m_pProject)
        return;
    CWaitCursor wait;
    IHMCalcMarks* sheet = GetHMCalcMarks();
    // Marks of an earlier cut or copy are cleared first, so that they do not outlast the clipboard
    // they belong to.
    if (sheet)
        sheet->ClearSheetMarks();
    m_pProject->ClearClipboard();
    CTable* clipboard = m_pProject->GetTable(QStringLiteral("CLIPBOARD_TABLE"));
    if (CHydroModBase* hm = AsHydroMod(m_pTree->GetNodeObject(m_Selection.first())); hm && clipboard)
        m_pProject->CopyHMToClipboard(hm, clipboard);
    if (sheet)
        sheet->SetCutCopyMode(1);
}

// Replaces the tree's cut marks with those for the given modules and everything below them. It
// touches neither the clipboard nor the project.
void CDlgLeftTabProject::MarkCutModules(const QList<CHydroModBase*>& modules)
{
    ClearCutMarks();
    if (!m_pNetworkRoot)
        return;
    // A module's branch, each child's item found below the network root.
    const std::function<void(CHydroModBase*)> markBranch = [&](CHydroModBase* hm) {
        for (CHydroModBase* child : ModuleChildren(hm)) {
            QTreeWidgetItem* item = FindModuleItem(child, m_pNetworkRoot);
            // A child without an item is skipped together with its whole branch.
            if (!item)
                continue;
            m_pTree->MarkCut(item);
            if (child->IsaModule())
                markBranch(child);
        }
    };
    for (CHydroModBase* hm : modules) {
        // The search starts at the first item below the network root, so an empty network marks
        // nothing.
        QTreeWidgetItem* item = m_pNetworkRoot->childCount() > 0 ? FindModuleItem(hm, m_pNetworkRoot->child(0)) : nullptr;
        if (!item)
            continue;
        m_pTree->MarkCut(item);
        if (hm->IsaModule())
            markBranch(hm);
    }
    // One repaint at the end covers all the marks set above.
    m_pTree->viewport()->update();
}

void CDlgLeftTabProject::ClearCutMarks()
{
    m_pTree->UnmarkCut(nullptr);
    m_pTree->viewport()->update();
}

bool CDlgLeftTabProject::HasCutMarks() const { return m_pTree->HasCutItems(); }
