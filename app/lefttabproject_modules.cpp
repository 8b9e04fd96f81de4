// The Project tab's commands that create and edit modules and circuits: the loops of the
// module dialog, the circuit wizard in circuit calculation, and the automatic names they propose.

#include "app/lefttabproject.h"

#include "app/dlgcreatemodule.h"
#include "app/dlgwizcircuit.h"
#include "app/hmcalcmoduleedit.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "project/tablehm.h"
#include "ui/projtreectrl.h"

#include <QTreeWidgetItem>

#include <algorithm>
#include <memory>

namespace {

constexpr int kIdsInsertModule = 22009; // "Insert a module in %1"
constexpr int kIdsEditModule = 22013;   // "Edit module: %1"
constexpr int kIdsInsertValve = 22017;  // "Insert a valve in %1"
constexpr int kIdsEditValve = 22019;    // "Edit valve: %1"
constexpr int kIdsNamed = 22222;

bool IsAutomatic(const QString& name) { return name.startsWith(u'*'); }

bool IsCircuitCalculation()
{
    const CMainFrame* frame = GetMainFrame();
    return frame && frame->IsHMCalcMode();
}

// The module dialog's notification, handed on to the tab.
class CTabModuleNotification : public CDlgCreateModule::INotification {
public:
    explicit CTabModuleNotification(CDlgLeftTabProject* tab) : m_pTab(tab) {}
    void OnModuleChanged(CDS_HydroMod* module) override { m_pTab->OnModuleChanged(module); }
    // The tree is rebuilt with the new parent selected, so that the tab shows where it goes.
    void OnParentChanged(CDlgCreateModule* dialog) override { m_pTab->RefreshTree(dialog->GetParent(), true, false); }

private:
    CDlgLeftTabProject* m_pTab;
};

} // namespace

void CDlgLeftTabProject::ClearMarksAndClipboard()
{
    if (IHMCalcMarks* sheet = GetHMCalcMarks())
        sheet->ClearSheetMarks();
    if (m_pProject)
        m_pProject->ClearClipboard();
}

void CDlgLeftTabProject::CreateModule(int position)
{
    if (!m_pCurrentItem || !m_pProject)
        return;
    CData* object = m_pTree->GetNodeObject(m_pCurrentItem);
    auto* target = dynamic_cast<CTable*>(object);

    // Circuit calculation with every module flagged for it: the wizard makes the circuit.
    if (IsCircuitCalculation() && m_pProject->HasHydroModWithFlag(nullptr, false) != 0) {
        CHydroModBase* hm = AsHydroMod(object);
        QString name = hm ? hm->GetHMName() : QString();
        if (target) {
            std::unique_ptr<CDlgWizCircuit> wizard = NewWizCircuitDialog(this);
            if (!wizard) {
                ShowNotInThisVersion(QString());
                return;
            }
            const QString ID = hm ? hm->GetID() : QString();
            if (wizard->Setup(target, CDlgWizCircuit::InsertCreate, nullptr))
                wizard->DoModal();
            // The wizard may have put another module in its place: only its ID is trusted.
            if (CHydroModBase* still = ID.isEmpty() ? nullptr : AsHydroMod(m_pProject->Get(ID).MP))
                name = still->GetHMName();
        }
        ClearMarksAndClipboard();
        RebuildTree(name, true, true);
        return;
    }
    // A circuit holds no modules: only the network table or a module takes one.
    auto* module = dynamic_cast<CDS_HydroMod*>(object);
    if (!dynamic_cast<CTableHM*>(target) && !(module && module->IsaModule()))
        return;
    RunCreateLoop(target, position, false);
}

void CDlgLeftTabProject::AddValve(int position)
{
    if (m_Selection.isEmpty() || !m_pProject)
        return;
    auto* module = dynamic_cast<CDS_HydroMod*>(m_pTree->GetNodeObject(m_Selection.first()));
    if (!module || !module->IsaModule())
        return;
    RunCreateLoop(module, position, true);
}

void CDlgLeftTabProject::RunCreateLoop(CTable* parent, int position, bool circuit)
{
    CKelDatastruct* project = m_pProject;
    CTable* piping = project->GetTable(QStringLiteral("PIPING_TAB"));
    auto* parentModule = dynamic_cast<CDS_HydroMod*>(parent);
    const bool atRoot = dynamic_cast<CTableHM*>(parent) != nullptr;
    // The first position: at the network root always after the last.
    const int largest = project->GetMaxHMPos(parent);
    int pos = position;
    if (atRoot || position < 0 || position > largest)
        pos = largest + 1;
    else if (position == 0)
        pos = 1;

    CTabModuleNotification notification(this);
    std::unique_ptr<CDlgCreateModule> dialog = NewCreateModuleDialog(this, &notification);
    if (!dialog) {
        ShowNotInThisVersion(QString());
        return;
    }
    // Each rebuild makes new items: the parent's is the current one again, else found anew.
    const auto parentItem = [&]() -> QTreeWidgetItem* {
        if (m_pCurrentItem && m_pTree->GetNodeObject(m_pCurrentItem) == parent)
            return m_pCurrentItem;
        if (parentModule)
            return FindModuleItem(parentModule, GetProjectRoot());
        if (m_pNetworkRoot && m_pTree->GetNodeObject(m_pNetworkRoot) == parent)
            return m_pNetworkRoot;
        return nullptr;
    };

    // The first dialog starts empty, each next one with the values of the module made last.
    double flow = 0.0;
    int vDescrType = CDS_HydroMod::edt_KELDBValve;
    double kvCv = 0.0;
    double presetting = -1.0;
    for (;;) {
        QTreeWidgetItem* item = parentItem();
        if (!item)
            return;
        const QString itemText = item->text(0);
        CDlgCreateModule::SSetup setup;
        if (atRoot) {
            project->GetHMNamePrefix(setup.name, nullptr, pos - 1);
        } else {
            ComposeAutoName(setup.name, item, true);
            setup.name += QStringLiteral(".%1").arg(pos);
        }
        if (setup.name.size() > AppServices().GetMaxModuleNameLength()) {
            setup.name = u'*' + AppServices().LoadLocalizedString(kIdsNamed);
            project->MakeUniqueHMName(piping, setup.name);
        }
        setup.mode = circuit ? CDlgCreateModule::CreateCircuit : CDlgCreateModule::CreateModule;
        FormatStringById1(setup.title, circuit ? kIdsInsertValve : kIdsInsertModule, itemText);
        setup.parent = parentModule;
        setup.position = pos;
        setup.highestPosition = project->GetMaxHMPos(parent) + 1;
        setup.flow = flow;
        setup.vDescrType = vDescrType;
        setup.kvCv = kvCv;
        setup.presetting = presetting;
        if (dialog->Display(setup) != 1)
            return;
        // A parent picked in the dialog takes the module (the root's list offers none).
        if (CDS_HydroMod* chosen = dialog->GetParent(); chosen && chosen != parentModule) {
            parent = chosen;
            parentModule = chosen;
        }

        // An empty name asks for an automatic one; a refused one asks again for the same place.
        QString name = dialog->GetName();
        if (name.isEmpty())
            name = QStringLiteral("*");
        if (RefuseModuleName(name, nullptr))
            continue;

        ClearMarksAndClipboard();
        IDPTR ref;
        if (!project->CreateObject(ref, QStringLiteral("CDS_HydroMod")))
            return;
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        if (!hm || !parent->Insert(ref, true)) {
            project->DeleteObject(ref, true);
            return;
        }
        // The new module has no position yet: room is made among the others only.
        const int at = std::clamp(dialog->GetPosition(), 1, project->GetMaxHMPos(parent) + 1);
        project->MakeRoomAtHMPos(parent, at);
        if (hm->GetHMName() != name)
            hm->SetHMName(name);
        hm->SetDescription(dialog->GetDescription());
        hm->SetLevel(parentModule ? parentModule->GetLevel() + 1 : 0);
        hm->SetPos(at);
        hm->SetQ(dialog->GetFlow());
        hm->SetModule(!circuit);
        hm->SetKordelValveID(dialog->GetKordelValveID());
        if (CDS_ProjectParams* params = project->GetpPrjParams())
            hm->SetUid(params->TakeNextModuleUid());
        hm->SetVDescrType(dialog->GetVDescrType());
        hm->SetKvCv(dialog->GetKvCv());
        hm->SetPresetting(dialog->GetPresetting());
        flow = hm->GetQ();
        vDescrType = hm->GetVDescrType();
        kvCv = hm->GetKvCv();
        presetting = hm->GetPresetting();

        if (circuit) {
            project->RefreshHMNames(parent);
            project->SumChildFlows(hm, true);
            UpdateModuleOverlays(GetProjectRoot());
            ActivateItemView();
            RefreshTree(parentModule, true, false);
        } else {
            RebuildTree(itemText, true, true);
        }
        pos = at + 1;
    }
}

void CDlgLeftTabProject::EditModule()
{
    QTreeWidgetItem* item = m_Selection.isEmpty() ? nullptr : m_Selection.first();
    auto* hm = item ? dynamic_cast<CDS_HydroMod*>(m_pTree->GetNodeObject(item)) : nullptr;
    if (!hm || !m_pProject)
        return;
    ClearMarksAndClipboard();
    const QString name = hm->GetHMName();
    const QString ID = hm->GetID();
    SetItemOverlay(item, OverlayPointer);
    if (IsCircuitCalculation()) {
        if (CMainFrame* frame = GetMainFrame())
            if (auto* sheet = dynamic_cast<IHMCalcModuleEdit*>(frame->GetExistingRightView(KindModule)))
                sheet->SelectModule(hm);
    } else {
        EditModuleProperties(hm, hm->IsaModule() ? CDlgCreateModule::EditModule : CDlgCreateModule::EditCircuit);
        if (auto* still = dynamic_cast<CDS_HydroMod*>(m_pProject->Get(ID).MP))
            still->SetInitialized(false);
    }
    // The module under the name it has now, so that a renamed one stays selected.
    CHydroModBase* still = AsHydroMod(m_pProject->Get(ID).MP);
    RebuildTree(still ? still->GetHMName() : name, true, true);
}

bool CDlgLeftTabProject::EditModuleProperties(CDS_HydroMod* module, int mode)
{
    if (!module || !m_pProject)
        return false;
    CTable* owner = module->GetOwnerTable();
    SetItemOverlay(FindModuleItem(module, GetProjectRoot()), OverlayPointer);

    // A circuit with its terminal unit is edited by the wizard in circuit calculation.
    if (module->HasTermUnit() && IsCircuitCalculation()) {
        std::unique_ptr<CDlgWizCircuit> wizard = NewWizCircuitDialog(this);
        if (!wizard) {
            ShowNotInThisVersion(QString());
            return false;
        }
        const QString ID = module->GetID();
        if (!wizard->Setup(module, CDlgWizCircuit::InsertEdit, nullptr))
            return false;
        wizard->DoModal();
        RefreshTree(AsHydroMod(m_pProject->Get(ID).MP), true, false);
        return true;
    }

    CTabModuleNotification notification(this);
    std::unique_ptr<CDlgCreateModule> dialog = NewCreateModuleDialog(this, &notification);
    if (!dialog) {
        ShowNotInThisVersion(QString());
        return false;
    }
    CDlgCreateModule::SSetup setup;
    setup.mode = mode;
    FormatStringById1(setup.title, mode == CDlgCreateModule::EditCircuit ? kIdsEditValve : kIdsEditModule,
                      module->GetHMName());
    setup.module = module;
    setup.highestPosition = m_pProject->GetMaxHMPos(owner);
    const int answer = dialog->Display(setup);
    RefreshTree(module, true, false);
    if (answer != 1)
        return false;

    // The name first: a refused one takes nothing of the dialog, and the module keeps its own.
    bool changed = false;
    const QString name = dialog->GetName();
    if (name.isEmpty()) {
        if (!IsAutomatic(module->GetHMName())) {
            module->SetHMName(QStringLiteral("*"));
            changed = true;
        }
    } else if (!IsAutomatic(name) && name != module->GetHMName()) {
        if (RefuseModuleName(name, module))
            return false;
        module->SetHMName(name);
        changed = true;
    }
    if (module->IsInitialized()) {
        module->SetInitialized(false);
        changed = true;
    }
    if (dialog->GetDescription() != module->GetDescription()) {
        module->SetDescription(dialog->GetDescription());
        changed = true;
    }
    if (dialog->GetVDescrType() != module->GetVDescrType()) {
        module->SetVDescrType(dialog->GetVDescrType());
        module->SetKvCv(dialog->GetVDescrType() == CDS_HydroMod::edt_KvCv ? dialog->GetKvCv() : 0.0);
        changed = true;
    }
    if (dialog->IsNewKordelValve()) {
        // A new instrument valve replaces the valves sized for the old one.
        module->SetKordelValveID(dialog->GetKordelValveID());
        module->SetKvCv(dialog->GetKvCv());
        if (module->GetpBv())
            module->DeleteBv(eBVprim);
        if (module->GetpCV())
            module->DeleteCv();
        changed = true;
    }
    // A new position is swapped with the sibling that held it.
    const int oldPos = module->GetPos();
    const int newPos = std::clamp(dialog->GetPosition(), 1, std::max(1, m_pProject->GetMaxHMPos(owner)));
    if (newPos != oldPos) {
        for (CHydroModBase* sibling : ModuleChildren(owner))
            if (sibling != module && sibling->GetPos() == newPos)
                sibling->SetPos(oldPos);
        module->SetPos(newPos);
        changed = true;
    }
    if (!module->IsaModule() && dialog->GetFlow() != module->GetQ()) {
        changed = module->SetQ(dialog->GetFlow()) || changed;
    }
    if (dialog->GetPresetting() != module->GetPresetting()) {
        module->SetPresetting(dialog->GetPresetting());
        changed = true;
    }
    return changed;
}

void CDlgLeftTabProject::ComposeAutoName(QString& text, QTreeWidgetItem* item, bool follow) const
{
    CHydroModBase* hm = item ? AsHydroMod(m_pTree->GetNodeObject(item)) : nullptr;
    if (!hm)
        return;
    QTreeWidgetItem* parentItem = item->parent();
    CData* parentObject = parentItem ? m_pTree->GetNodeObject(parentItem) : nullptr;
    const QString pos = QStringLiteral(".%1").arg(hm->GetPos());
    if (CHydroModBase* parent = AsHydroMod(parentObject)) {
        if (follow) {
            if (IsAutomatic(item->text(0))) {
                ComposeAutoName(text, parentItem, true);
                text += pos;
            } else {
                const QString name = hm->GetHMName();
                text += IsAutomatic(name) ? name : u'*' + name;
            }
        } else if (parent->GetLevel() != 0 && IsAutomatic(parentItem->text(0))) {
            ComposeAutoName(text, parentItem, false);
            text += pos;
        } else {
            const QString name = parent->GetHMName();
            text += (IsAutomatic(name) ? name : u'*' + name) + pos;
        }
    } else if (dynamic_cast<CTableHM*>(parentObject) && hm->GetLevel() == 0) {
        // A top-level module's own name when it has one, made automatic for its children.
        QString prefix;
        m_pProject->GetHMNamePrefix(prefix, hm, hm->GetPos());
        text += IsAutomatic(prefix) ? prefix : u'*' + prefix;
    }
}
