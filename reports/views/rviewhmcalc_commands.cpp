// The network view's context-menu commands. The module commands (create, edit, rename, cut,
// paste, print, export) go through the project tree's own, on the grid's selected circuits; the
// grid's commands (wizard, delete), the locks, the pipe accessories, the copy of several levels
// and the documentation are the view's.
#include "reports/views/rviewhmcalc.h"

#include "app/componentdialogs.h"
#include "app/dlgwizcircuit.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/table.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "network_ui/grid/sheethmcalc.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/prjparams.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <map>

namespace {

constexpr int kHMCalcIdsTooManyModules = 22950;  // "You have asked for exporting %d hydronic modules. ..."
constexpr int kHMCalcIdsExportAborted = 22954;   // "Excel Exporting Aborted."
constexpr int kHMCalcIdsNewCircuitName = 23752; // "New hydronic circuit name"
constexpr int kHMCalcIdsBadAccessories = 31640;  // "The accessories on the clipboard are damaged; nothing was pasted."
constexpr int kHMCalcIdsBadAccessoryValue = 31742; // "An accessory on the clipboard has a kind or a value ..."
// Rows a module takes in a recursive export.
constexpr int kHMCalcRowsPerModule = 5;
// The grid's module rows start here.
constexpr int kHMCalcFirstCircuitRow = 6;

CKelDatastruct* HMCalcProject() { return dynamic_cast<CKelDatastruct*>(GetProjectDatabase()); }

bool HMCalcByPosition(const CDS_HydroMod* a, const CDS_HydroMod* b) { return a->GetPos() < b->GetPos(); }

// The text's "%d" fields filled in order.
QString HMCalcFillCounts(QString text, int first, int second)
{
    for (int number : {first, second})
        if (const qsizetype at = text.indexOf(QLatin1String("%d")); at >= 0)
            text.replace(at, 2, QString::number(number));
    return text;
}

} // namespace

void CRViewHMCalc::OnCommand(int id)
{
    if (!HasGrid())
        return;
    CDS_HydroMod* selected = m_pSheet->GetSelectedModule();
    CDlgLeftTabProject* tab = GetLeftTabProject();
    switch (id) {
    case 9819:
    case 9820:
    case 9821:
        // The tree's loops, for the selected module's position.
        if (selected && tab && SelectInTree())
            id == 9821 ? tab->AddValve(selected->GetPos()) : tab->CreateModule(selected->GetPos());
        break;
    case 9859: AddCircuit(); break;
    case 9822: EditModule(); break;
    case 9860:
        if (!selected)
            break;
        ClearMarksAndClipboard();
        if (tab)
            tab->ShowModule(selected, CDlgLeftTabProject::OverlayPointer);
        m_pSheet->EditCircuitWithWizard();
        if (tab)
            tab->SelectModule(selected);
        break;
    case 9823: Rename(0); break;
    case 9861: Rename(kHMCalcIdsNewCircuitName); break;
    case 9824:
    case 9862:
        ClearMarksAndClipboard();
        m_pSheet->DeleteSelectedModules();
        break;
    case 9826:
    case 9863: Cut(id); break;
    case 9827:
    case 9864: Copy(); break;
    case 9828:
    case 9865: Paste(false); break;
    case 9829:
    case 9866: Paste(true); break;
    case 9867: EditAccessories(); break;
    case 9868: CopyAccessories(); break;
    case 9869: PasteAccessories(); break;
    case 9870:
    case 9871: SetLocks(id == 9870, false); break;
    case 9872:
    case 9873: SetLocks(id == 9872, true); break;
    case 9874:
    case 9875: SetLocksInCircuits(id == 9874); break;
    case 9834:
    case 9876:
    case 9835:
    case 9877: PrintModule(id == 9835 || id == 9877); break;
    case 9836:
    case 9878:
    case 9838:
    case 9879: Export(id == 9838 || id == 9879); break;
    case 9841:
    case 9880:
    case 9842:
    case 9881: SendDocumentation(id == 9842 || id == 9881 ? 1 : 0); break;
    default: break;
    }
}

QList<CDS_HydroMod*> CRViewHMCalc::SelectedCircuits()
{
    QList<int> rows;
    m_pSheet->GetSelectedRows(&rows);
    QList<CDS_HydroMod*> circuits;
    for (int row : std::as_const(rows))
        if (CDS_HydroMod* hm = m_pSheet->GetModuleAtRow(row); hm && !circuits.contains(hm))
            circuits.append(hm);
    return circuits;
}

void CRViewHMCalc::ClearMarksAndClipboard()
{
    ClearSheetMarks();
    if (CKelDatastruct* project = HMCalcProject())
        project->ClearClipboard();
    m_iCutCopyMode = -1;
}

void CRViewHMCalc::PostRefresh(CDS_HydroMod* module)
{
    if (CDlgLeftTabProject* tab = GetLeftTabProject())
        PostWindowMessage(tab, WM_USER_PROJTAB_REFRESH, 1, 0,
                          module ? std::make_shared<QString>(module->GetID()) : std::shared_ptr<void>());
}

bool CRViewHMCalc::SelectInTree()
{
    CDlgLeftTabProject* tab = GetLeftTabProject();
    QList<CHydroModBase*> modules;
    for (CDS_HydroMod* hm : SelectedCircuits())
        modules.append(hm);
    return tab && tab->SetSelectedModules(modules);
}

void CRViewHMCalc::AddCircuit()
{
    CDS_HydroMod* selected = m_pSheet->GetSelectedModule();
    if (!selected)
        return;
    ClearMarksAndClipboard();
    std::unique_ptr<CDlgWizCircuit> wizard = NewWizCircuitDialog(this);
    if (!wizard) {
        ShowNotInThisVersion(LoadCommandStringPart(9859, false));
        return;
    }
    wizard->Setup(selected, CDlgWizCircuit::InsertCreate, nullptr);
    if (wizard->DoModal() == IDOK)
        PostRefresh(selected);
}

void CRViewHMCalc::EditModule()
{
    CDS_HydroMod* selected = m_pSheet->GetSelectedModule();
    CDlgLeftTabProject* tab = GetLeftTabProject();
    if (!selected || !tab)
        return;
    CDS_HydroMod* current = m_pSheet->GetShownModule();
    if (!tab->EditModuleProperties(selected, selected->IsaModule() ? 1 : 3))
        return;
    ClearMarksAndClipboard();
    PostRefresh(current);
}

void CRViewHMCalc::Rename(int labelId)
{
    CDlgLeftTabProject* tab = GetLeftTabProject();
    if (!m_pSheet->GetSelectedModule() || !tab || !SelectInTree())
        return;
    CDS_HydroMod* current = m_pSheet->GetShownModule();
    // The tree's dialog repeats until a valid name or Cancel.
    tab->Rename(labelId);
    ClearMarksAndClipboard();
    PostRefresh(current);
}

void CRViewHMCalc::Cut(int id)
{
    QList<CDS_HydroMod*> circuits = SelectedCircuits();
    CDlgLeftTabProject* tab = GetLeftTabProject();
    if (circuits.isEmpty() || !tab)
        return;
    // The project layout cuts from the last selected row to the first, the calculation layout
    // by position.
    if (id == 9826)
        std::reverse(circuits.begin(), circuits.end());
    else
        std::stable_sort(circuits.begin(), circuits.end(), HMCalcByPosition);
    QList<CHydroModBase*> modules(circuits.begin(), circuits.end());
    // The sources stay in the network until the paste deletes exactly these objects.
    if (tab->CutModules(modules))
        RebuildSheet(m_pSheet->GetShownModule());
}

void CRViewHMCalc::Copy()
{
    CKelDatastruct* project = HMCalcProject();
    const QList<CDS_HydroMod*> circuits = SelectedCircuits();
    CTable* clipboard = project ? project->GetTable(QStringLiteral("CLIPBOARD_TABLE")) : nullptr;
    if (circuits.isEmpty() || !clipboard)
        return;
    CWaitCursor wait;
    ClearSheetMarks();
    project->ClearClipboard();
    // By level, each level by position.
    std::map<int, QList<CDS_HydroMod*>> levels;
    for (CDS_HydroMod* hm : circuits)
        levels[hm->GetLevel()].append(hm);
    for (auto& [level, list] : levels)
        std::stable_sort(list.begin(), list.end(), HMCalcByPosition);
    bool copied = false;
    if (levels.size() == 1) {
        for (CDS_HydroMod* hm : levels.begin()->second)
            copied = !project->CopyHMToClipboard(hm, clipboard).IsEmpty() || copied;
    } else {
        // The highest level's first circuit without its own children, the deeper circuits with
        // theirs under it, numbered from 1.
        CDS_HydroMod* top = levels.begin()->second.first();
        auto* holder = dynamic_cast<CDS_HydroMod*>(project->CopyHydroMod(top, clipboard, true).MP);
        copied = holder != nullptr;
        int position = 1;
        for (auto it = std::next(levels.begin()); holder && it != levels.end(); ++it)
            for (CDS_HydroMod* hm : it->second)
                if (auto* copy = dynamic_cast<CDS_HydroMod*>(project->CopyHydroMod(hm, holder, false).MP)) {
                    project->SetHMLevels(copy, holder->GetLevel() + 1);
                    copy->SetPos(position++);
                }
    }
    if (copied)
        m_iCutCopyMode = 1;
}

void CRViewHMCalc::Paste(bool before)
{
    CKelDatastruct* project = HMCalcProject();
    CDlgLeftTabProject* tab = GetLeftTabProject();
    if (!project || project->CountClipboardHM() == 0 || !tab || !SelectInTree())
        return;
    // The tree checks every target before anything changes, deletes the cut sources by their
    // objects, computes again in circuit calculation and rebuilds on the nearest parent.
    tab->Paste(before);
}

void CRViewHMCalc::EditAccessories()
{
    CDS_HydroMod* selected = m_pSheet->GetSelectedModule();
    if (!selected || !m_pMenuPipe)
        return;
    bool changed = false;
    if (OpenAccessoryDialog(selected, m_pMenuPipe, &changed) != IDOK || !changed)
        return;
    ClearMarksAndClipboard();
    if (CDS_HydroMod* current = m_pSheet->GetShownModule()) {
        current->ComputeAll();
        PostRefresh(current);
    }
}

void CRViewHMCalc::CopyAccessories()
{
    QByteArray block;
    if (!m_pMenuPipe || m_pMenuPipe->WriteSingularityBlock(&block, true) <= 0)
        return;
    auto* data = new QMimeData;
    data->setData(QLatin1String(kAccessoriesMime), block);
    QGuiApplication::clipboard()->setMimeData(data);
}

void CRViewHMCalc::PasteAccessories()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QLatin1String(kAccessoriesMime)))
        return;
    const QByteArray block = data->data(QLatin1String(kAccessoriesMime));
    // The size at the head must be the block's own: a cut or padded block is refused whole.
    CBinIStream head(block);
    qint32 size = 0;
    if (!head.ReadI32(size) || size != block.size()) {
        AppServices().MessageBoxById(kHMCalcIdsBadAccessories, MB_OK | MB_ICONWARNING);
        return;
    }
    CWaitCursor wait;
    QList<int> rows;
    m_pSheet->GetSelectedRows(&rows);
    QList<CPipes*> pipes;
    for (int row : std::as_const(rows))
        if (CPipes* pipe = nullptr; m_pSheet->GetPipeAtCell(m_iClickedCol, row, &pipe) && pipe && !pipes.contains(pipe))
            pipes.append(pipe);
    bool changed = false;
    for (CPipes* pipe : std::as_const(pipes)) {
        const int before = pipe->GetSingularityCount();
        if (const int read = pipe->ReadSingularityBlock(&block); read < 0) {
            AppServices().MessageBoxById(read == CPipes::kBadSingularityEntry ? kHMCalcIdsBadAccessoryValue
                                                                              : kHMCalcIdsBadAccessories,
                                         MB_OK | MB_ICONWARNING);
            break;
        }
        changed = changed || pipe->GetSingularityCount() != before;
    }
    if (!changed)
        return;
    ClearMarksAndClipboard();
    if (CKelDatastruct* project = HMCalcProject())
        project->ComputeAllInstallation();
    PostRefresh(m_pSheet->GetShownModule());
}

void CRViewHMCalc::SetLocks(bool lock, bool column)
{
    CDS_HydroMod* shown = m_pSheet->GetShownModule();
    if (!shown)
        return;
    CWaitCursor wait;
    if (!column) {
        CDS_HydroMod* hm = m_pSheet->GetSelectedModule();
        const int location = hm ? m_pSheet->GetLockLocationAtCell(m_iClickedCol, m_iClickedRow) : 0;
        if (!location)
            return;
        ClearMarksAndClipboard();
        hm->SetLock(location, lock, true);
        if (!lock)
            hm->ComputeAll();
        RebuildSheet(shown);
        return;
    }
    bool changed = false;
    const int rows = SSGetMaxRows(m_pSheet);
    for (int row = kHMCalcFirstCircuitRow; row <= rows; ++row) {
        CDS_HydroMod* hm = m_pSheet->GetModuleAtRow(row);
        const int location = hm ? m_pSheet->GetLockLocationAtCell(m_iClickedCol, row) : 0;
        if (!location || hm->IsLockable(location) != (lock ? 0 : 1))
            continue;
        hm->SetLock(location, lock, true);
        changed = true;
    }
    if (!changed)
        return;
    ClearMarksAndClipboard();
    if (!lock)
        shown->ComputeAll();
    RebuildSheet(shown);
}

void CRViewHMCalc::SetLocksInCircuits(bool lock)
{
    const QList<CDS_HydroMod*> circuits = SelectedCircuits();
    if (circuits.isEmpty())
        return;
    CWaitCursor wait;
    ClearMarksAndClipboard();
    for (CDS_HydroMod* hm : circuits)
        hm->SetLock(eALL, lock, true);
    if (CKelDatastruct* project = HMCalcProject(); project && !lock)
        project->ComputeAllInstallation();
    if (CDS_HydroMod* shown = m_pSheet->GetShownModule())
        RebuildSheet(shown);
    else
        PostRefresh(circuits.last());
}

void CRViewHMCalc::PrintModule(bool recursive)
{
    CDlgLeftTabProject* tab = GetLeftTabProject();
    if (!m_pSheet->GetSelectedModule() || !tab || !SelectInTree())
        return;
    ClearMarksAndClipboard();
    tab->PrintModule(recursive);
}

void CRViewHMCalc::Export(bool recursive)
{
    CDS_HydroMod* selected = m_pSheet->GetSelectedModule();
    CDlgLeftTabProject* tab = GetLeftTabProject();
    if (!selected || !tab)
        return;
    if (recursive) {
        // Refused before the user picks a file: five rows a module, 950 rows at most.
        const int count = selected->CountChildren(true, true);
        if (count * kHMCalcRowsPerModule >= kMaxExportModules * kHMCalcRowsPerModule + 1) {
            const QString text =
                HMCalcFillCounts(AppServices().LoadLocalizedString(kHMCalcIdsTooManyModules), count, kMaxExportModules);
            if (QORApp)
                QORApp->MessageBoxText(AppServices().LoadLocalizedString(kHMCalcIdsExportAborted), text, MB_OK | MB_ICONWARNING);
            return;
        }
    }
    if (!SelectInTree())
        return;
    // The tree's exports write a workbook with the program's writer and say when that fails.
    recursive ? tab->ExportRecursive() : tab->ExportSelection();
}

void CRViewHMCalc::SendDocumentation(int sheet)
{
    if (!m_pProductUnderCursor)
        return;
    QWidget* top = GetMainFrame() ? static_cast<QWidget*>(GetMainFrame()) : window();
    // The ID travels whole in the payload; the high word 0 says it is a product.
    SendMessageToDescendants(top, WM_USER_DISPLAYDOCUMENTATION, quintptr(sheet), 0,
                             std::make_shared<QString>(m_pProductUnderCursor->GetIDPtr().ID));
}
