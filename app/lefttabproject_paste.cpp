// The Project tab's paste of the project clipboard and the drop of a dragged module: both change
// the network in the project database and have the tree rebuilt from it.

#include "app/lefttabproject.h"

#include "app/mainframe.h"
#include "core/appservices.h"
#include "core/table.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "ui/projtreectrl.h"

#include <QGuiApplication>

#include <memory>
#include <vector>

namespace {

constexpr int kIdsPumpBelowTop = 23753;
constexpr int kIdsReturnMode = 23754;

// The child with the lowest position (the earlier in table order among equals), leaving one
// out; null when there is none.
CDS_HydroMod* FirstChild(CTable* table, const CHydroModBase* skip)
{
    CDS_HydroMod* first = nullptr;
    for (CHydroModBase* child : ModuleChildren(table))
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(child); hm && hm != skip && (!first || hm->GetPos() < first->GetPos()))
            first = hm;
    return first;
}

// Copies of the clipboard's modules into the destination from the position on, in clipboard
// order, with automatic names; the number made.
int PasteCopies(CKelDatastruct* project, const std::vector<CDS_HydroMod*>& clipboard, CTable* destination, int level,
                int position, bool before, bool adapt)
{
    int pasted = 0;
    for (CDS_HydroMod* hm : clipboard) {
        auto* copy = dynamic_cast<CDS_HydroMod*>(project->CopyHydroMod(hm, destination, false).MP);
        if (!copy)
            continue;
        // a. The place's return mode, also before the first module of a branch.
        if (adapt)
            if (const CDS_HydroMod* first = FirstChild(destination, copy))
                if (first->GetReturnType() != copy->GetReturnType())
                    copy->SetReturnType(first->GetReturnType());
        // b. Levels.
        project->SetHMLevels(copy, level);
        // c. A top-level module has no distribution to its parent.
        if (level == 0)
            for (CPipes* pipe : {copy->GetpDistrSupplyPipe(), copy->GetpDistrReturnPipe(), copy->GetpCircuitPipe()})
                if (pipe)
                    pipe->SetLength(0.0, true);
        // d. Room at the position.
        if (before)
            for (CHydroModBase* child : ModuleChildren(destination))
                if (child != copy && child->GetPos() >= position)
                    child->SetPos(child->GetPos() + 1);
        // e. The position and its automatic name.
        copy->SetPos(position);
        copy->ComposeHMName();
        ++position;
        ++pasted;
    }
    return pasted;
}

} // namespace

// One place a paste goes to: the selected network root or module, the table the copies go into,
// their level and first position, the child whose return mode they meet, and the module the
// tree shows afterwards.
struct CDlgLeftTabProject::SPasteTarget {
    CDS_HydroMod* target = nullptr;
    CTable* destination = nullptr;
    int level = 0;
    int position = 0;
    const CDS_HydroMod* model = nullptr;
    CDS_HydroMod* show = nullptr;
};

bool CDlgLeftTabProject::PreparePasteTarget(SPasteTarget& place, bool before, const std::vector<CDS_HydroMod*>& clipboard,
                                            const QStringList& originals) const
{
    CKelDatastruct* project = m_pProject;
    CTable* piping = project->GetTable(QStringLiteral("PIPING_TAB"));
    CDS_HydroMod* target = place.target;
    // A circuit holds no sub-modules: nothing goes in.
    if ((before && !target) || (!before && target && !target->IsaModule()))
        return false;
    // The destination: before a module its owner, else the target itself.
    place.destination = piping;
    if (before && target->GetLevel() >= 1)
        place.destination = target->GetParentModule();
    else if (!before && target)
        place.destination = target;
    if (!place.destination)
        return false;
    // A cut module pasted into its own branch would be deleted together with its copy.
    for (const QString& ID : originals)
        if (CHydroModBase* original = AsHydroMod(project->Get(ID).MP); original && IsInBranch(original, piping)
            && (place.destination == original || IsInBranch(place.destination, original)))
            return false;
    // A pump circuit of the top level stays at the top level.
    const bool belowTop = before ? target->GetLevel() > 0 : target != nullptr;
    for (CDS_HydroMod* hm : clipboard)
        if (belowTop && hm->GetLevel() == 0 && hm->HasPump() && !hm->IsInjectionCircuit()) {
            AppServices().MessageBoxById(kIdsPumpBelowTop, MB_OK | MB_ICONERROR);
            return false;
        }
    // The return mode of the place: before a module below the top level its own, in a module
    // its first child's.
    if (before && target->GetLevel() > 0)
        place.model = target;
    else if (!before && target)
        place.model = FirstChild(target, nullptr);
    if (before) {
        place.position = target->GetPos();
        place.level = target->GetLevel();
        place.show = target->GetParentModule();
    } else {
        place.level = target ? target->GetLevel() + 1 : 0;
        place.position = 1 + int(ModuleChildren(place.destination).size());
        place.show = target;
    }
    return true;
}

void CDlgLeftTabProject::Paste(bool before)
{
    CKelDatastruct* project = m_pProject;
    // 1. A selection and modules to paste.
    if (m_Selection.isEmpty() || !project || project->CountClipboardHM() == 0)
        return;
    CTable* piping = project->GetTable(QStringLiteral("PIPING_TAB"));
    if (!piping)
        return;
    // 2. The targets: the network root or modules; before, only the first-placed one. Only
    // module objects of the clipboard are pasted (it may come from a project file).
    std::vector<SPasteTarget> places;
    for (QTreeWidgetItem* item : m_Selection) {
        CData* object = m_pTree->GetNodeObject(item);
        auto* target = dynamic_cast<CDS_HydroMod*>(object);
        if (!target && object != piping)
            return;
        if (before && !places.empty() && target && places.front().target && target->GetPos() < places.front().target->GetPos())
            places.clear();
        if (!before || places.empty())
            places.push_back({target});
    }
    std::vector<CDS_HydroMod*> clipboard;
    for (IDPTR ref = project->GetFirstClipboardHM(); ref.MP; ref = project->GetClipboardHM(false))
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP))
            clipboard.push_back(hm);
    if (clipboard.empty())
        return;

    IHMCalcMarks* sheet = GetHMCalcMarks();
    const bool cut = sheet && sheet->GetCutCopyMode() == 0;
    // The IDs of the cut modules the clipboard's copies were made from (none for a copy).
    QStringList originals;
    if (cut)
        for (CDS_HydroMod* hm : clipboard)
            if (const QString ID = m_CutOriginals.value(hm->GetID()); !ID.isEmpty())
                originals.append(ID);

    // 3. Every target is checked before anything changes; one question on the return mode.
    bool adapt = false;
    for (SPasteTarget& place : places) {
        if (!PreparePasteTarget(place, before, clipboard, originals))
            return;
        if (place.model && !adapt)
            for (const CDS_HydroMod* hm : clipboard)
                if (hm->GetReturnType() != place.model->GetReturnType()) {
                    if (AppServices().MessageBoxById(kIdsReturnMode, MB_YESNO | MB_ICONWARNING) != IDYES)
                        return;
                    adapt = true;
                    break;
                }
    }

    // 4. One copy per clipboard module and target, in clipboard order.
    CWaitCursor wait;
    int pasted = 0;
    CDS_HydroMod* show = nullptr;
    for (SPasteTarget& place : places) {
        pasted += PasteCopies(project, clipboard, place.destination, place.level, place.position, before, adapt);
        // The tree shows the parent nearest to the root (the first of those alike).
        if (place.show && (!show || place.show->GetLevel() < show->GetLevel()))
            show = place.show;
    }

    // 5. A cut becomes a move: the cut modules themselves go, while still in the network.
    if (pasted > 0) {
        if (cut) {
            ClearCutMarks();
            // One may lie in another's branch: each is looked for again before it goes.
            for (const QString& ID : originals)
                if (CHydroModBase* original = AsHydroMod(project->Get(ID).MP); original && IsInBranch(original, piping))
                    project->DeleteHydroMod(original);
            project->ClearClipboard();
            m_CutOriginals.clear();
            sheet->SetCutCopyMode(-1);
        }
        ComputeIfCalculating();
        std::shared_ptr<void> shown;
        if (show)
            shown = std::make_shared<QString>(show->GetID());
        PostWindowMessage(this, WM_USER_PROJTAB_REFRESH, 1, 0, shown);
    }
}

void CDlgLeftTabProject::OnTreeDrop(CData* source, CData* target)
{
    CHydroModBase* hm = AsHydroMod(source);
    auto* table = dynamic_cast<CTable*>(target);
    if (!hm || !table || !m_pProject)
        return;
    // The paste dialog places a module (Cancel: nothing moves), a circuit goes last; positions
    // close up and the installation is computed again there.
    m_pProject->PasteHM(hm, table, true);
    RefreshTree(AsHydroMod(target), true, false);
}
