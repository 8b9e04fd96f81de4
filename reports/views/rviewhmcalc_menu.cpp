// The network view's context menus: the project layout (menu 815) outside circuit calculation and
// the calculation layout (menu 816) in it, built anew for the selected rows at every right click.
// Items are enabled through the main frame's list of disabled commands (and on the action itself,
// for a view without frame); an item whose text is set at run time keeps its prompt in the view.
#include "reports/views/rviewhmcalc.h"

#include "app/mainframe.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "network/module/hydromod.h"
#include "network_ui/grid/sheethmcalc.h"
#include "project/datastruct.h"
#include "project/prjparams.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include <map>

namespace {

// The layouts in their order; 0 is a separator.
constexpr int kHMCalcProjectLayout[] = {9819, 9820, 9821, 0,    9822, 9823, 9824, 9825, 9843, 0,    9826, 9827, 9828,
                                  9829, 0,    9830, 9831, 9832, 9833, 0,    9834, 9835, 9836, 9837, 9838, 9839,
                                  9840, 0,    9841, 9842};
// A layout fixes only the order and the separators. Each nonzero id still needs a rule in the
// Build function of its layout or in AddPasteItems, because an id no rule names gets no Enable
// call.
constexpr int kHMCalcCalcLayout[] = {9859, 9860, 9861, 9862, 0,    9863, 9864, 9865, 9866, 0,    9867, 9868, 9869, 0,
                               9870, 9871, 9872, 9873, 9874, 9875, 0,    9876, 9877, 9878, 9879, 0,    9880, 9881};
// These four strings hold a prompt and an item text parted by a newline, and the code that loads
// them splits them there.
constexpr int kHMCalcIdsCreateModule = 23748;
constexpr int kHMCalcIdsPasteInAll = 23731;
constexpr int kHMCalcIdsPasteIn = 23732;
constexpr int kHMCalcIdsPasteBefore = 23733;

} // namespace

// What the rules read of the selection, and the menu they change.
struct CRViewHMCalc::SMenuState {
    // Borrowed: the unique_ptr in BuildContextMenu owns the menu, and this state lives no longer
    // than that call.
    QMenu* menu = nullptr;
    // Holds just the items still in the menu, so a rule may name an id that an earlier rule
    // removed and nothing happens.
    std::map<int, QAction*> actions;
    CMainFrame* frame = nullptr;
    CKelDatastruct* project = nullptr;
    bool frozen = false;
    QPoint screen;
    QList<int> rows;
    // Each circuit once, in row order, even when several of its rows are selected.
    QList<CDS_HydroMod*> circuits;
    CDS_HydroMod* current = nullptr;
    // Not null once circuits has an entry; AddPasteItems relies on this when it asks for the name.
    CDS_HydroMod* first = nullptr;
    bool anyModule = false;
    bool anyTerminal = false;
    bool subModule = false;
    bool currentSelected = false;
    // The ids of the paste-in and paste-before items differ between the two layouts, so
    // AddPasteItems reads them from here.
    int pasteIn = 0;
    int pasteBefore = 0;

    bool Has(int id) const { return actions.count(id) != 0; }
    // Deleting the action and erasing its entry belong together: BuildContextMenu later walks the
    // map and hands each action to the frame, which must not get a deleted one.
    void Remove(int id)
    {
        if (const auto it = actions.find(id); it != actions.end()) {
            menu->removeAction(it->second);
            delete it->second;
            actions.erase(it);
        }
    }
    // Sets both the action and the frame's command list, so the two agree. An id that is not in
    // the menu leaves the frame's list untouched too.
    void Enable(int id, bool on)
    {
        const auto it = actions.find(id);
        if (it == actions.end())
            return;
        it->second->setEnabled(on);
        if (frame)
            on ? frame->EnableCommand(unsigned(id)) : frame->DisableCommand(unsigned(id));
    }
};

// Returns null when no menu is due: no usable grid cell under the point, no project or shown
// module, no selected circuit, or a hub. Otherwise it runs in fixed stages: read the selection,
// create all items of the layout, let the rules enable, rename or remove them, then tidy the
// separators and pass what is left to the frame.
std::unique_ptr<QMenu> CRViewHMCalc::BuildContextMenu(const QPoint& screen)
{
    // Reset ahead of the checks, so that a refused click does not leave the cell, product or pipe
    // of an earlier one behind.
    m_iClickedCol = m_iClickedRow = 0;
    m_pProductUnderCursor = nullptr;
    m_pMenuPipe = nullptr;
    int col = -1, row = -1;
    // HasGrid must stay first, since the later conditions go through m_pSheet.
    if (!HasGrid() || !m_bRightClickAllowed || m_pSheet->IsEditing() || !m_pSheet->GetModuleAtPoint(screen, &col, &row))
        return nullptr;
    m_iClickedCol = col;
    m_iClickedRow = row;
    // The press's own selection of the row: its notice is posted and comes after this event, so
    // the menu would read the rows selected before the click (none after a change of sheet).
    m_pSheet->OnRButtonDown(col, row);
    SMenuState state;
    state.screen = screen;
    state.frame = GetMainFrame();
    state.project = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    state.current = m_pSheet->GetShownModule();
    if (!state.project || !state.current)
        return nullptr;
    ReadSelection(state);
    if (state.circuits.isEmpty())
        return nullptr;
    // Prompts belong to one menu. The rules below fill them again, so clearing has to come before
    // the layout functions run.
    m_Prompts.clear();
    if (state.frame)
        state.frame->EnableCommand(0);
    const CDS_ProjectParams* params = state.project->GetpPrjParams();
    // A project without parameters counts as not frozen.
    state.frozen = params && params->IsFreezeHMCalc();

    const bool calc = state.frame ? state.frame->IsHMCalcMode() : AppServices().IsCircuitCalcMode();
    // In calculation mode the shown module decides, outside it the selected one; no selected
    // module there does not stop the menu.
    if (calc ? state.current->IsHub() : (m_pSheet->GetSelectedModule() && m_pSheet->GetSelectedModule()->IsHub()))
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("RvHMCalc"));
    state.menu = menu.get();
    // The two arrays differ in length and so in type; copying them into vectors gives the
    // conditional one common type.
    for (int id : calc ? std::vector<int>(std::begin(kHMCalcCalcLayout), std::end(kHMCalcCalcLayout))
                       : std::vector<int>(std::begin(kHMCalcProjectLayout), std::end(kHMCalcProjectLayout))) {
        if (id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(LoadCommandStringPart(id, false));
        // The id travels with the action: the hover handler and ShowContextMenu read it back from
        // here.
        action->setData(id);
        state.actions[id] = action;
    }
    state.pasteIn = calc ? 9865 : 9828;
    state.pasteBefore = calc ? 9866 : 9829;
    calc ? BuildCalcLayout(state) : BuildProjectLayout(state);
    AddPasteItems(state);
    // The product of the clicked cell and its documentation.
    m_pProductUnderCursor = m_pSheet->GetProductAtPoint(screen);
    // Without a product in the clicked cell both items stay in the menu, disabled.
    const int quickRef = calc ? 9880 : 9841, fullCat = calc ? 9881 : 9842;
    state.Enable(quickRef, m_pProductUnderCursor && m_pProductUnderCursor->IsQrsAvailable());
    state.Enable(fullCat, m_pProductUnderCursor && m_pProductUnderCursor->HasDocumentation());
    // Empty separators left by removed items go too.
    QAction* previous = nullptr;
    // actions() returns a copy of the list, so removing while looping is fine. A separator goes
    // when nothing or another separator precedes it. In the project layout 9830 to 9833 are always
    // removed, so the separators around them meet and the second one is dropped.
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() && (!previous || previous->isSeparator()))
            menu->removeAction(a);
        else
            previous = a;
    }
    if (state.frame) {
        for (const auto& [id, action] : state.actions)
            state.frame->UpdatePopupMenuItem(menu.get(), action, m_Prompts.value(id));
        QMenu* shown = menu.get();
        // The raw menu pointer is valid whenever the handler runs, because the menu itself sends
        // the signal. The frame is asked for again at each hover instead of being captured.
        connect(shown, &QMenu::hovered, this, [this, shown](QAction* action) {
            if (CMainFrame* f = GetMainFrame(); f && action && !action->isSeparator())
                f->UpdatePopupMenuItem(shown, action, m_Prompts.value(action->data().toInt()));
        });
    }
    return menu;
}

// Turns the selected rows into distinct circuits and the flags the rules test. It has to run after
// the sheet has taken the right click, or it would read the former selection.
void CRViewHMCalc::ReadSelection(SMenuState& state)
{
    m_pSheet->GetSelectedRows(&state.rows);
    CDlgLeftTabProject* tab = GetLeftTabProject();
    QList<CHydroModBase*> inTree;
    for (int r : std::as_const(state.rows)) {
        CDS_HydroMod* hm = m_pSheet->GetModuleAtRow(r);
        // Rows without a module are skipped, and so are further rows of a circuit already taken.
        if (!hm || state.circuits.contains(hm))
            continue;
        state.circuits.append(hm);
        inTree.append(hm);
        if (tab)
            tab->ShowModule(hm, 0);
        if (hm->IsaModule()) {
            state.anyModule = true;
            // One selected module with a counted child is enough; later modules without children
            // do not reset the flag.
            state.subModule = state.subModule || hm->CountChildren(false, true) > 0;
        } else {
            state.anyTerminal = true;
        }
        state.currentSelected = state.currentSelected || hm == state.current;
        if (!state.first || hm->GetLevel() < state.first->GetLevel() || hm->GetPos() < state.first->GetPos())
            state.first = hm;
    }
    // The tree's commands act on the same circuits; the view keeps showing what it shows.
    if (tab)
        tab->SetSelectedModules(inTree);
}

void CRViewHMCalc::BuildCalcLayout(SMenuState& state)
{
    const bool one = state.circuits.size() == 1;
    const bool frozen = state.frozen;
    state.Enable(9859, one && !frozen);
    state.Enable(9860, one && m_pSheet->GetSelectedModule());
    state.Enable(9861, one);
    state.Enable(9862, !frozen);
    // Off only when the shown module is selected together with others. The shown module alone
    // gives on, two other circuits give on, the shown module plus one other gives off.
    state.Enable(9863, !frozen && ((one && state.currentSelected) || !state.currentSelected));
    state.Enable(9864, !frozen);

    // Accessories of the clicked column's pipe.
    CPipes* pipe = nullptr;
    if (one && m_pSheet->GetPipeAtCell(m_iClickedCol, m_iClickedRow, &pipe) && pipe) {
        // Kept only for a single circuit with a pipe in the clicked cell; in every other case it
        // stays null from the reset in BuildContextMenu.
        m_pMenuPipe = pipe;
        state.Enable(9867, !frozen);
        state.Enable(9868, !frozen);
    } else if (one) {
        // A single circuit without a pipe here loses the two items, while a multiple selection
        // keeps them greyed.
        state.Remove(9867);
        state.Remove(9868);
    } else {
        state.Enable(9867, false);
        state.Enable(9868, false);
    }
    bool pipeInColumn = false;
    // Looks at the clicked column in all selected rows, not just the clicked one; one pipe is
    // enough to keep 9869.
    for (int r : std::as_const(state.rows)) {
        CPipes* p = nullptr;
        pipeInColumn = pipeInColumn || (m_pSheet->GetPipeAtCell(m_iClickedCol, r, &p) && p);
    }
    if (!pipeInColumn) {
        state.Remove(9869);
    } else {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        state.Enable(9869, !frozen && data && data->hasFormat(QLatin1String(kAccessoriesMime)));
    }

    // Locks: the clicked place, the clicked column, the whole circuits.
    const int location = m_pSheet->GetLockLocationAtCell(m_iClickedCol, m_iClickedRow);
    CDS_HydroMod* selected = m_pSheet->GetSelectedModule();
    // A state of 0 offers the lock (9870) and 1 the unlock (9871). The -1 used for a frozen
    // project, several circuits or a cell without lock location matches neither, so both are
    // disabled.
    const int here = !frozen && one && location && selected ? selected->IsLockable(location) : -1;
    state.Enable(9870, here == 0);
    state.Enable(9871, here == 1);
    bool lockColumn = false, unlockColumn = false;
    int columnLocation = 0;
    if (!frozen && m_pSheet->GetLockLocationInColumn(m_iClickedCol, &columnLocation)) {
        QList<CDS_HydroMod*> shown;
        m_pSheet->GetShownModules(shown);
        // The column commands look at all shown modules, whatever is selected. With one module at
        // state 0 and another at 1, both 9872 and 9873 are enabled.
        for (CDS_HydroMod* hm : shown) {
            const int lockState = hm->IsLockable(columnLocation);
            lockColumn = lockColumn || lockState == 0;
            unlockColumn = unlockColumn || lockState == 1;
        }
    }
    state.Enable(9872, lockColumn);
    state.Enable(9873, unlockColumn);
    bool unlockedSome = false, lockedSome = false;
    for (CDS_HydroMod* hm : std::as_const(state.circuits)) {
        unlockedSome = unlockedSome || hm->IsAnyUnlocked();
        lockedSome = lockedSome || hm->IsAnyLocked();
    }
    state.Enable(9874, !frozen && unlockedSome);
    state.Enable(9875, !frozen && lockedSome);

    for (int id : {9876, 9878})
        state.anyModule ? state.Enable(id, true) : state.Remove(id);
    for (int id : {9877, 9879})
        state.subModule ? state.Enable(id, true) : state.Remove(id);
}

void CRViewHMCalc::BuildProjectLayout(SMenuState& state)
{
    const bool one = state.circuits.size() == 1;
    const QString create = AppServices().LoadLocalizedString(kHMCalcIdsCreateModule);
    // The part before the newline becomes the prompt, the part after it the item text. Without a
    // newline the item keeps the text it was created with.
    if (const qsizetype at = create.indexOf(u'\n'); at >= 0) {
        state.actions[9819]->setText(create.mid(at + 1));
        m_Prompts[9819] = create.left(at);
    }
    state.Enable(9819, !state.anyTerminal);
    state.Enable(9821, !state.anyTerminal);
    for (int id : {9820, 9825, 9843, 9830, 9831, 9832, 9833, 9837, 9839, 9840})
        state.Remove(id);
    state.Enable(9822, one);
    state.Enable(9823, one);
    state.Enable(9824, true);
    state.Enable(9826, (one && state.currentSelected) || !state.currentSelected);
    state.Enable(9827, true);
    // With a single circuit, anyModule can only refer to that circuit, so this means it is a
    // module.
    const bool oneModule = one && state.anyModule;
    for (int id : {9834, 9836})
        oneModule ? state.Enable(id, true) : state.Remove(id);
    for (int id : {9835, 9838})
        oneModule && state.subModule ? state.Enable(id, true) : state.Remove(id);
}

// Decides between paste in and paste before. The numbered cases set a first answer from the kinds
// of circuits selected; the pending-cut rule may then only take away from it.
void CRViewHMCalc::AddPasteItems(SMenuState& state)
{
    const int in = state.pasteIn, before = state.pasteBefore;
    const auto offer = [&](int id, int textId, const QString& name) {
        const auto it = state.actions.find(id);
        if (it == state.actions.end())
            return;
        QString text;
        FormatStringById1(text, textId, name);
        // With "P\nL" the newline is at 1, so the item shows "L" and the prompt is "P". Without
        // one, at is -1 and the whole string becomes the item text.
        const qsizetype at = text.indexOf(u'\n');
        it->second->setText(at < 0 ? text : text.mid(at + 1));
        if (at >= 0)
            m_Prompts[id] = text.left(at);
        state.Enable(id, true);
    };
    // The paste-in item with its own short text, not offered.
    const auto withhold = [&](int id) {
        // Also undoes an earlier offer: the text with the circuit's name and its prompt are
        // replaced before the item is disabled.
        if (const auto it = state.actions.find(id); it != state.actions.end()) {
            it->second->setText(LoadCommandStringPart(id, false));
            m_Prompts.remove(id);
            state.Enable(id, false);
        }
    };
    // 1. Nothing to paste (a frozen project pastes nothing).
    if (state.frozen || state.project->CountClipboardHM() == 0) {
        withhold(in);
        state.Remove(before);
        return;
    }
    const bool one = state.circuits.size() == 1;
    const QString firstName = state.first->GetHMName();
    if (state.anyModule && !state.anyTerminal) {
        // 2. and 4. Modules: paste in them, before the first-placed one.
        one ? offer(in, kHMCalcIdsPasteIn, firstName) : offer(in, kHMCalcIdsPasteInAll, QString());
        state.currentSelected ? state.Remove(before) : offer(before, kHMCalcIdsPasteBefore, firstName);
    } else if (!state.anyModule) {
        // 3. and 5. Terminal circuits: only before.
        state.Remove(in);
        offer(before, kHMCalcIdsPasteBefore, firstName);
    } else if (state.currentSelected) {
        // 6. Mixed with the shown module.
        withhold(in);
        state.Remove(before);
    } else {
        state.Remove(in);
        offer(before, kHMCalcIdsPasteBefore, firstName);
    }
    // 7. A pending cut: never into a cut module itself or its branch. The marks name the cut
    // objects (a module and its branch), which names alone could confuse.
    if (m_iCutCopyMode != 0)
        return;
    // For a cut module M with a marked child C: selecting M, whose parent is unmarked, removes
    // paste in and keeps paste before; selecting C removes paste before and disables paste in. If
    // paste before is already gone, paste in stays visible but disabled.
    for (CDS_HydroMod* hm : std::as_const(state.circuits)) {
        if (!m_pSheet->IsMarkedModule(hm))
            continue;
        CDS_HydroMod* parent = hm->GetParentModule();
        const bool inside = parent && m_pSheet->IsMarkedModule(parent);
        if (inside) {
            state.Remove(before);
            withhold(in);
        } else if (state.Has(before)) {
            state.Remove(in);
        } else {
            withhold(in);
        }
    }
}

void CRViewHMCalc::ShowContextMenu(const QPoint& screen)
{
    if (!HasGrid())
        return;
    // The menu is held until the function ends, so the chosen action is still alive while its
    // command runs. Closing the menu without a choice gives null and runs nothing.
    const std::unique_ptr<QMenu> menu = BuildContextMenu(screen);
    if (!menu)
        return;
    if (QAction* chosen = menu->exec(screen))
        OnCommand(chosen->data().toInt());
}
