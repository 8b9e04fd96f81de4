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

} // namespace

void CDlgLeftTabProject::Paste(bool before)
{
    CKelDatastruct* project = m_pProject;
    // 1. A selection and modules to paste.
    if (m_Selection.isEmpty() || !project || project->CountClipboardHM() == 0)
        return;
    CTable* piping = project->GetTable(QStringLiteral("PIPING_TAB"));
    // 2. The target: the network root or a module. Only module objects of the clipboard are
    // pasted (it may come from a project file).
    CData* object = m_pTree->GetNodeObject(m_Selection.first());
    auto* target = dynamic_cast<CDS_HydroMod*>(object);
    if (!piping || (!target && object != piping) || (before && !target))
        return;
    // A circuit holds no sub-modules: nothing goes in.
    if (!before && target && !target->IsaModule())
        return;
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
    // The destination: before a module its owner, else the target itself.
    CTable* destination = piping;
    if (before && target->GetLevel() >= 1)
        destination = target->GetParentModule();
    else if (!before && target)
        destination = target;
    if (!destination)
        return;
    // A cut module pasted into its own branch would be deleted together with its copy.
    for (const QString& ID : originals)
        if (CHydroModBase* original = AsHydroMod(project->Get(ID).MP); original && IsInBranch(original, piping)
            && (destination == original || IsInBranch(destination, original)))
            return;

    // 3. A pump circuit of the top level stays at the top level.
    const bool belowTop = before ? target->GetLevel() > 0 : target != nullptr;
    for (CDS_HydroMod* hm : clipboard)
        if (belowTop && hm->GetLevel() == 0 && hm->HasPump() && !hm->IsInjectionCircuit()) {
            AppServices().MessageBoxById(kIdsPumpBelowTop, MB_OK | MB_ICONERROR);
            return;
        }

    // 4. The return mode of the place: before a module below the top level its own, in a
    // module its first child's.
    const CDS_HydroMod* model = nullptr;
    if (before && target->GetLevel() > 0)
        model = target;
    else if (!before && target)
        model = FirstChild(target, nullptr);
    bool adapt = false;
    if (model)
        for (const CDS_HydroMod* hm : clipboard)
            if (hm->GetReturnType() != model->GetReturnType()) {
                if (AppServices().MessageBoxById(kIdsReturnMode, MB_YESNO | MB_ICONWARNING) != IDYES)
                    return;
                adapt = true;
                break;
            }

    // 5. Where the copies go and what is shown afterwards.
    CWaitCursor wait;
    int position = 0;
    int level = 0;
    CDS_HydroMod* show = nullptr;
    if (before) {
        position = target->GetPos();
        level = target->GetLevel();
        show = target->GetParentModule();
    } else {
        level = target ? target->GetLevel() + 1 : 0;
        position = 1 + int(ModuleChildren(destination).size());
        show = target;
    }

    // 6. One copy per clipboard module, in clipboard order.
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

    // 7. A cut becomes a move: the cut modules themselves go, while still in the network.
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
