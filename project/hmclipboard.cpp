// Restructuring the network: deleting modules and selections, the module clipboard, copies
// within and between databases, moves, creation for a circuit scheme and replacement by a
// module of another scheme.

#include "catalogue/circuitscheme.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "project/datastruct.h"
#include "project/hmpastedialog.h"
#include "project/hydromodbase.h"
#include "project/legacysel.h"
#include "project/prjparams.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "project/tablehm.h"

#include <QStringList>
#include <initializer_list>
#include <vector>

namespace {
// Set through SetPasteHMDialog and not deleted here. While it is null, PasteHM asks nothing and
// uses its default target and position.
CPasteHMDialog* g_pPasteDialog = nullptr;

using Part = CHydroModBase::EHMPart;

const QString kClipboard = QStringLiteral("CLIPBOARD_TABLE");

bool IsOneOf(const QString& cls, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (cls == QLatin1String(n))
            return true;
    return false;
}

bool IsModuleClass(const QString& cls)
{
    return IsOneOf(cls, {"CDS_HydroMod", "CDS_Hm2W", "CDS_Hm2WInj", "CDS_Hm3WInj", "CDS_Hm3W", "CDS_HmHub",
                         "CDS_HmHubStation"});
}

// The injection kinds (CDS_HmInj).
bool IsInjectionKind(const CHydroModBase* hm) { return IsOneOf(hm->GetClassName(), {"CDS_Hm2WInj", "CDS_Hm3WInj"}); }

// The object is the module or lies in its branch. The walk up stops at a table that is not a
// module, and after as many steps as the database has objects (a damaged tree).
bool IsInBranch(const CData* p, const CHydroModBase* root)
{
    // A null p counts as outside the branch. CopyHydroMod relies on this: it passes its table
    // unchecked and leaves the null case to CreateModuleIn.
    if (!p || !root)
        return false;
    const int limit = root->GetDB() ? root->GetDB()->GetObjectCount() + 1 : 1;
    for (int steps = 0; p && steps <= limit; ++steps) {
        if (p == root)
            return true;
        const CHydroModBase* hm = AsHydroMod(const_cast<CData*>(p));
        // A module that is its own owner ends the walk too.
        if (!hm || hm->GetOwnerTable() == hm)
            return false;
        p = hm->GetOwnerTable();
    }
    return false;
}

// A new object of the class in the database with a generated ID, inserted into the table;
// null (nothing left behind) when either step fails.
CHydroModBase* CreateModuleIn(CDataBase& db, const QString& cls, CTable* pTable)
{
    IDPTR ref;
    if (!pTable || !db.CreateObject(ref, cls))
        return nullptr;
    CHydroModBase* hm = AsHydroMod(ref.MP);
    // The object already exists in the database here, so a failed cast or insertion has to delete
    // it again.
    if (!hm || !pTable->Insert(ref, true)) {
        db.DeleteObject(ref, true);
        return nullptr;
    }
    return hm;
}

// The children's IDs first, so that moving or deleting them does not disturb the walk.
QStringList ChildIDs(CTable* pTable)
{
    QStringList ids;
    const CDataIndex& children = pTable->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i)
        ids.append(children.At(i)->GetID());
    return ids;
}

// Changes the owner table only. The children's levels are the caller's business: PasteHM calls
// SetHMLevels afterwards, and CopyHMComponents gives the new module the old one's level, so that
// the children's levels still fit.
void MoveChildren(CTable* pFrom, CTable* pTo)
{
    for (const QString& id : ChildIDs(pFrom)) {
        const IDPTR ref = pFrom->GetIDPtr(id);
        if (!ref.MP)
            continue;
        pFrom->Remove(ref);
        pTo->Insert(ref, true);
    }
}

// Takes the object out of its owner and deletes it.
void RemoveAndDelete(CDataBase& db, CData* p)
{
    // The reference is taken while the object is alive and serves both steps. Leaving the owner
    // comes before deletion, so that the table does not go on listing a deleted object.
    IDPTR ref = p->GetIDPtr();
    if (CTable* owner = p->GetOwnerTable())
        owner->Remove(ref);
    db.DeleteObject(ref, true);
}
} // namespace

CPasteHMDialog* GetPasteHMDialog() { return g_pPasteDialog; }
void SetPasteHMDialog(CPasteHMDialog* pDialog) { g_pPasteDialog = pDialog; }

// ---- Deletion --------------------------------------------------------------------------------

void CKelDatastruct::DeleteHMChildren(CTable* pTable)
{
    if (!pTable)
        return;
    // Takes the first child each time, because every deletion shortens the index. A child module
    // is emptied by the recursion before it is deleted itself.
    while (pTable->GetChildren().GetCount() > 0) {
        const int before = pTable->GetChildren().GetCount();
        CData* child = pTable->GetChildren().At(0);
        if (CHydroModBase* hm = AsHydroMod(child))
            DeleteHMChildren(hm);
        RemoveAndDelete(*this, child);
        if (pTable->GetChildren().GetCount() >= before)
            break; // the child would not go: stop rather than loop
    }
}

void CKelDatastruct::DeleteHydroMod(CHydroModBase* pHM)
{
    if (!pHM)
        return;
    DeleteHMChildren(pHM);
    // Owner and position are read before the deletion, since pHM is gone afterwards. The shift
    // then closes the gap: of positions 1, 2, 3, deleting 2 turns 3 into 2.
    CTable* owner = pHM->GetOwnerTable();
    const int pos = pHM->GetPos();
    RemoveAndDelete(*this, pHM);
    ShiftHMPosAfter(owner, pos);
}

void CKelDatastruct::DeleteSelection(CData* pSelection)
{
    if (!pSelection)
        return;
    // Later rows move up by one before the object goes, because its own row number is needed for
    // the comparison. Of rows 0, 1, 2, 3, deleting row 1 turns 2 and 3 into 1 and 2. An object of
    // neither selection class, or one without an owner table, is deleted without renumbering.
    CTable* table = pSelection->GetOwnerTable();
    if (table) {
        if (const auto* old = dynamic_cast<const CDS_SelThing*>(pSelection)) {
            const int row = old->GetRowNumber();
            for (int i = 0; i < table->GetChildren().GetCount(); ++i) {
                auto* other = dynamic_cast<CDS_SelThing*>(table->GetChildren().At(i));
                if (other && other != old && other->GetRowNumber() > row)
                    other->SetRowNumber(other->GetRowNumber() - 1);
            }
        } else if (const auto* sel = dynamic_cast<const CDS_SelProd*>(pSelection); sel && sel->GetpSelInfos()) {
            // This kind keeps its row in the attached CSelectedInfos, which may be null; such
            // neighbours are passed over.
            const int row = sel->GetpSelInfos()->GetRowIndex();
            for (int i = 0; i < table->GetChildren().GetCount(); ++i) {
                auto* other = dynamic_cast<CDS_SelProd*>(table->GetChildren().At(i));
                CSelectedInfos* infos = other && other != sel ? other->GetpSelInfos() : nullptr;
                if (infos && infos->GetRowIndex() > row)
                    infos->SetRowIndex(infos->GetRowIndex() - 1);
            }
        }
    }
    RemoveAndDelete(*this, pSelection);
}

// ---- The module clipboard ------------------------------------------------------------------

void CKelDatastruct::ClearClipboard()
{
    CTable* clipboard = GetTable(kClipboard);
    if (!clipboard)
        return;
    // Emptying the clipboard is not to count as a change of the project, so the unsaved state
    // found here is put back after the deletion.
    const bool unsaved = IsUnsaved();
    DeleteHMChildren(clipboard);
    if (unsaved)
        Modified();
    else
        ClearUnsaved();
}

// The branch is chosen by the source's class name alone, so the target must be of the same class;
// the callers here create it with that name.
void CKelDatastruct::CopyHMData(const CHydroModBase* pSource, CHydroModBase* pTarget, bool withComponents)
{
    CHydroModBase::SCopyFlags flags;
    flags.withComponents = withComponents;
    const QString cls = pSource->GetClassName();
    if (cls == QLatin1String("CDS_Hm2W")) {
        pSource->CopyKindData(pTarget, flags);
    } else if (IsOneOf(cls, {"CDS_Hm2WInj", "CDS_Hm3WInj", "CDS_Hm3W"})) {
        pSource->CopyModuleData(pTarget, flags);
    } else if (cls == QLatin1String("CDS_HydroMod")) {
        // The scheme first, with the components it needs, which the common copy then fills.
        const QString scheme = pSource->GetSchemeID();
        if (!scheme.isEmpty())
            pTarget->ApplyScheme(FollowCatalogueID(scheme), false, true);
        pSource->CopyModuleData(pTarget, flags);
    }
    // Hubs and hub stations carry no data of their own into a copy.
}

// With a null table this is a fresh copy: the clipboard is emptied first and becomes the target.
// The recursion passes the new copy as the table, so children land below it and nothing is cleared
// again. A child that cannot be copied is left out, and the result is still the top copy.
IDPTR CKelDatastruct::CopyHMToClipboard(CHydroModBase* pHM, CTable* pTable)
{
    if (!pHM)
        return _NULL_IDPTR;
    if (!pTable) {
        ClearClipboard();
        pTable = GetTable(kClipboard);
    }
    // A target inside the module's own branch would make the copy part of what is being copied.
    if (!pTable || IsInBranch(pTable, pHM))
        return _NULL_IDPTR;
    CHydroModBase* copy = CreateModuleIn(*this, pHM->GetClassName(), pTable);
    if (!copy)
        return _NULL_IDPTR;
    CopyHMData(pHM, copy, true);
    if (pHM->IsaModule()) {
        for (CHydroModBase* child : ModuleChildren(pHM))
            CopyHMToClipboard(child, copy);
    }
    return copy->GetIDPtr();
}

int CKelDatastruct::CountClipboardHM() const { return int(ModuleChildren(GetTable(kClipboard)).size()); }

// Steps through the clipboard one module per call. m_LastClipboardHM holds the ID last handed out,
// and the next call returns the first module whose ID compares greater, so the walk needs
// ModuleChildren to give ascending IDs. With A, B, C the calls give A, B, C and then null, and
// null again until a call with first set starts over.
IDPTR CKelDatastruct::GetClipboardHM(bool first)
{
    if (first)
        m_LastClipboardHM.clear();
    for (CHydroModBase* hm : ModuleChildren(GetTable(kClipboard))) {
        if (m_LastClipboardHM.isEmpty() || CompareID(hm->GetID(), m_LastClipboardHM) > 0) {
            m_LastClipboardHM = hm->GetID();
            return hm->GetIDPtr();
        }
    }
    return _NULL_IDPTR;
}

// Gives -1 for an empty or absent clipboard, 0 as soon as one entry is not a module in the sense
// of IsaModule, and 1 otherwise.
int CKelDatastruct::GetClipboardContentKind() const
{
    CTable* clipboard = GetTable(kClipboard);
    if (!clipboard || clipboard->GetChildren().GetCount() == 0)
        return -1;
    for (CHydroModBase* hm : ModuleChildren(clipboard))
        if (!hm->IsaModule())
            return 0;
    return 1;
}

// Only the first clipboard entry is pasted, with its children; CopyHMChildren without a source
// pastes all of them.
IDPTR CKelDatastruct::PasteFirstClipboardHM(CTable* pTable)
{
    CHydroModBase* first = AsHydroMod(GetFirstClipboardHM().MP);
    return first ? CopyHydroMod(first, pTable, false) : _NULL_IDPTR;
}

// ---- Copies ------------------------------------------------------------------------------

IDPTR CKelDatastruct::CopyHydroMod(CHydroModBase* pSource, CTable* pTable, bool withoutChildren)
{
    if (!pSource || IsInBranch(pTable, pSource))
        return _NULL_IDPTR;
    CHydroModBase* copy = CreateModuleIn(*this, pSource->GetClassName(), pTable);
    if (!copy)
        return _NULL_IDPTR;
    CopyHMData(pSource, copy, false);
    // The star marks the name as automatic, so the naming methods may compose a new one for the
    // new place. The Uid is reset so that copy and source do not share one.
    copy->SetHMName(QStringLiteral("*"));
    copy->SetUid(0);
    // CopyHMChildren calls back into this method for each child, and the two together copy the
    // whole branch.
    if (!withoutChildren && pSource->IsaModule())
        CopyHMChildren(copy, pSource);
    return copy->GetIDPtr();
}

// A null source stands for the clipboard. The result is the last copy that succeeded, or null when
// none did.
IDPTR CKelDatastruct::CopyHMChildren(CTable* pTable, CTable* pSource)
{
    if (!pSource)
        pSource = GetTable(kClipboard);
    if (!pTable || !pSource)
        return _NULL_IDPTR;
    IDPTR last = _NULL_IDPTR;
    for (CHydroModBase* child : ModuleChildren(pSource)) {
        const IDPTR copy = CopyHydroMod(child, pTable, false);
        if (copy.MP)
            last = copy;
    }
    return last;
}

// Copies one module without its children, also from another database; CopyModuleTree adds the
// branch. The object is created in this database, given its scheme or hub setup, then filled, and
// inserted last.
IDPTR CKelDatastruct::CopyModuleFrom(CTable* pDestination, CHydroModBase* pSource, bool assignUid)
{
    if (!pDestination || !pSource || !IsModuleClass(pSource->GetClassName()) || IsInBranch(pDestination, pSource))
        return _NULL_IDPTR;
    IDPTR ref;
    if (!CreateObject(ref, pSource->GetClassName()))
        return _NULL_IDPTR;
    CHydroModBase* hm = AsHydroMod(ref.MP);
    if (!hm) {
        DeleteObject(ref, true);
        return _NULL_IDPTR;
    }
    const QString cls = pSource->GetClassName();
    // Schemes are catalogue objects, whichever database the source belongs to.
    auto scheme = [](const QString& ID) { return FollowCatalogueID(ID); };
    if (cls == QLatin1String("CDS_HydroMod")) {
        const QString ID = pSource->GetSchemeID();
        // A module without a scheme gets the catalogue scheme BV.
        hm->ApplyScheme(scheme(ID.isEmpty() ? QStringLiteral("BV") : ID), false, true);
    } else if (cls == QLatin1String("CDS_HmHub") || cls == QLatin1String("CDS_HmHubStation")) {
        // Hubs get no scheme; they are set up from the source's BalTypeID instead.
        hm->PrepareHub(pSource->GetBalTypeID());
    } else {
        hm->ApplyScheme(scheme(pSource->GetSchemeID()), pSource->IsCvFromCatalogue(), true);
    }
    CHydroModBase::SCopyFlags flags;
    flags.withComponents = false;
    pSource->CopyModuleData(hm, flags);
    // Until this succeeds the new object has no owner, so a refusal must delete it.
    if (!pDestination->Insert(ref, true)) {
        DeleteObject(ref, true);
        return _NULL_IDPTR;
    }
    // The number is taken after the insertion, so a copy that fails uses none up.
    if (assignUid) {
        if (CDS_ProjectParams* params = GetpPrjParams())
            hm->SetUid(params->TakeNextModuleUid());
    }
    return hm->GetIDPtr();
}

void CKelDatastruct::CopyModuleTree(CTable* pSource, CTable* pDestination, bool assignUid)
{
    if (!pSource || !pDestination)
        return;
    // A destination inside the source's branch would take copies while they are being made.
    if (pSource == pDestination || IsInBranch(pDestination, AsHydroMod(pSource)))
        return;
    for (const QString& id : ChildIDs(pSource)) {
        CHydroModBase* child = AsHydroMod(pSource->Get(id));
        if (!child)
            continue;
        CHydroModBase* copy = AsHydroMod(CopyModuleFrom(pDestination, child, assignUid).MP);
        // A child that could not be copied is left out together with its whole branch, since there
        // is no copy to hold its children.
        if (copy)
            CopyModuleTree(child, copy, assignUid);
    }
}

// ---- Moves, creation and replacement ------------------------------------------------------

void CKelDatastruct::PasteHM(CHydroModBase* pHM, CTable* pTarget, bool keepUids)
{
    if (!pHM || !pTarget || IsInBranch(pTarget, pHM))
        return;
    auto holdsModules = [](CTable* t) {
        const CHydroModBase* hm = AsHydroMod(t);
        return dynamic_cast<CTableHM*>(t) != nullptr || (hm && hm->IsaModule());
    };
    // One past the highest position, that is at the end; an empty target gives 1.
    int position = GetMaxHMPos(pTarget) + 1;
    if (pHM->IsaModule() && holdsModules(pTarget)) {
        if (CPasteHMDialog* dialog = GetPasteHMDialog()) {
            const CPasteHMDialog::SChoice choice = dialog->Ask(pHM, pTarget, position);
            // A refused dialog returns before anything has been changed.
            if (!choice.accepted)
                return;
            if (choice.target)
                pTarget = choice.target;
            position = choice.position;
        }
        // The dialog may have chosen a target of the module's own branch.
        if (IsInBranch(pTarget, pHM))
            return;
    }
    // Both are needed after the move to close the gap, when pHM has a new position or no longer
    // exists.
    CTable* formerOwner = pHM->GetOwnerTable();
    const int formerPos = pHM->GetPos();
    CHydroModBase* relevel = nullptr;
    int level = 0;
    if (holdsModules(pTarget)) {
        const IDPTR ref = pHM->GetIDPtr();
        if (formerOwner)
            formerOwner->Remove(ref);
        pTarget->Insert(ref, true);
        // Room is made before pHM takes the position, and the old gap is closed last, which also
        // works within one table. With A1 B2 C3 and A moved to 4, no room is needed, A becomes 4,
        // and the shift after 1 gives B1 C2 A3.
        MakeRoomAtHMPos(pTarget, position);
        pHM->SetPos(position);
        ShiftHMPosAfter(formerOwner, formerPos);
        if (!keepUids)
            AssignHMUids(pHM);
        const CHydroModBase* owner = AsHydroMod(pTarget);
        // Directly in a module table the level is 0, below a module one more than that module's.
        level = owner ? owner->GetLevel() + 1 : 0;
        relevel = pHM;
    } else {
        CHydroModBase* circuit = AsHydroMod(pTarget);
        if (!circuit)
            return; // neither a module table nor a module
        circuit->SetModule(true);
        // The children must leave before pHM is deleted in the next step.
        MoveChildren(pHM, circuit);
        RemoveAndDelete(*this, pHM);
        // A shift after 0 would lower every sibling with a positive position, turning 1 into 0.
        if (formerPos != 0)
            ShiftHMPosAfter(formerOwner, formerPos);
        if (!keepUids)
            AssignHMUids(circuit);
        level = circuit->GetLevel();
        relevel = circuit;
    }
    // The whole moved branch gets new levels, since its depth may have changed.
    SetHMLevels(relevel, level);
    const CDS_ProjectParams* params = GetpPrjParams();
    // Without project parameters the calculation counts as not frozen.
    if (HasHydroModWithFlag() == 1 && AppServices().IsCircuitCalcMode() && !(params && params->IsFreezeHMCalc()))
        ComputeAllInstallation();
}

// Creates a module whose class follows from the scheme's category, applies the scheme and inserts
// it into the table. An unknown scheme, category or class gives null before any object is created,
// and later failures delete the object again.
CHydroModBase* CKelDatastruct::CreateHMForScheme(CTable* pTable, const CData* pScheme, int ctrlType,
                                                  bool cvFromCatalogue, bool terminal, int returnType)
{
    const auto* scheme = dynamic_cast<const CDB_CircuitScheme*>(pScheme);
    CDataBase* catalogue = GetCatalogueDatabase();
    if (!pTable || !scheme || !catalogue)
        return nullptr;
    const IDPTR categRef = scheme->GetSchemeCategIDPtr();
    auto* categTab = dynamic_cast<CTable*>(catalogue->Get(QStringLiteral("CIRCSCHCAT_TAB")).MP);
    const auto* categ = categTab ? dynamic_cast<const CDB_CircSchemeCateg*>(categTab->Get(categRef.ID)) : nullptr;
    if (!categ)
        return nullptr;
    // The category's third code is its control-valve type: 0 two-way, 1 three-way.
    const int cvType = categ->m_iCode[2];
    const QString id = categ->GetID();
    QString cls;
    bool flag = cvFromCatalogue;
    // The order of the tests matters. SCHCATEG_2WD is recognised before the flag is looked at,
    // while SCHCATEG_3WD comes after it, so a flagged category with code 1 becomes CDS_Hm3WInj
    // even under that ID.
    if (IsOneOf(id, {"SCHCATEG_SP", "SCHCATEG_PDG", "SCHCATEG_DC", "SCHCATEG_PUMP"})) {
        cls = QStringLiteral("CDS_HydroMod");
        // For this class the category's flag, not the caller's cvFromCatalogue, goes to
        // ApplyScheme.
        flag = categ->m_bFlag;
    } else if (id == QLatin1String("SCHCATEG_2WD")) {
        cls = QStringLiteral("CDS_Hm2W");
    } else if (categ->m_bFlag && cvType == 0) {
        cls = QStringLiteral("CDS_Hm2WInj");
    } else if (categ->m_bFlag && cvType == 1) {
        cls = QStringLiteral("CDS_Hm3WInj");
    } else if (id == QLatin1String("SCHCATEG_3WD")) {
        cls = QStringLiteral("CDS_Hm3W");
    } else {
        return nullptr;
    }
    IDPTR ref;
    if (!CreateObject(ref, cls))
        return nullptr;
    CHydroModBase* hm = AsHydroMod(ref.MP);
    if (!hm) {
        DeleteObject(ref, true);
        return nullptr;
    }
    hm->SetReturnType(returnType);
    hm->ApplyScheme(scheme->GetIDPtr(), flag, true);
    if (hm->HasControlValve()) {
        // Control type 3 with a catalogue valve is stored as -1; without one it stays 3.
        hm->SetCvCtrlType(cvFromCatalogue && ctrlType == 3 ? -1 : ctrlType);
        hm->SetCvFromCatalogue(cvFromCatalogue);
        // The scheme has been applied by now, so a product it may have set is cleared when the
        // valve is not to come from the catalogue.
        if (!cvFromCatalogue)
            hm->ClearCvProduct();
    }
    if (!pTable->Insert(ref, true)) {
        DeleteObject(ref, true);
        return nullptr;
    }
    hm->SetModule(!terminal);
    hm->CreateTermUnit();
    hm->SetTermUnitDefinedWithoutData(!terminal);
    hm->SetSchemeID(scheme->GetID());
    hm->SetHMCalc(true);
    return hm;
}

// Puts pNew in the place of pOld: shared parts, children, position, level, name and locks go over,
// and pOld is deleted at the end. The caller must not use pOld afterwards.
void CKelDatastruct::CopyHMComponents(CHydroModBase* pOld, CHydroModBase* pNew)
{
    if (!pOld || !pNew || pOld == pNew || IsInBranch(pNew, pOld))
        return;
    // Kept so that pNew has its own scheme reference again after the part copies, whatever they
    // write to it. Recomputing stays off until that is done, so it does not run on a half-filled
    // module.
    const IDPTR scheme = pNew->GetSchemeIDPtr();
    pNew->EnableRecompute(false);
    if (IsInjectionKind(pOld) && IsInjectionKind(pNew)) {
        if (pOld->HasControlValve() && pNew->HasControlValve())
            pNew->SetCvFromCatalogue(pOld->IsCvFromCatalogue());
        pNew->SetSecReturnTemp(pOld->GetSecReturnTemp());
        pNew->SetSecSupplyTemp(pOld->GetSecSupplyTemp());
    }
    // A part is copied only when both modules have it. The control valve is not in the list;
    // between two injection modules only its catalogue setting is carried over, above.
    for (Part part : {Part::TermUnit, Part::CircuitPipe, Part::DistSupplyPipe, Part::DistReturnPipe, Part::Pump}) {
        if (pOld->HasHMPart(part) && pNew->HasHMPart(part))
            pOld->CopyHMPartTo(part, pNew);
    }
    pNew->StoreSchemeIDPtr(scheme);
    pNew->EnableRecompute(true);
    // The children have to change owner before pOld is deleted below.
    if (pOld->IsaModule())
        MoveChildren(pOld, pNew);
    pNew->SetPos(pOld->GetPos());
    // The level is also what decides about the distribution pipes further down, so it must be set
    // before that test.
    pNew->SetLevel(pOld->GetLevel());
    pNew->SetHMName(pOld->GetHMName());
    pNew->SetDescription(pOld->GetDescription());
    pNew->SetRemL1(pOld->GetRemL1());
    if (pNew->HasHMPart(Part::CircuitPipe)) {
        if (pOld->IsaModule() && !IsInjectionKind(pOld)) {
            // The children's distribution pipes stand for a module's circuit pipe.
            pNew->ClearHMPipe(Part::CircuitPipe);
            pNew->SetHMPipeLock(Part::CircuitPipe, false);
        } else {
            pNew->SetHMPipeLock(Part::CircuitPipe, pOld->IsHMPipeLocked(Part::CircuitPipe));
        }
    }
    const bool bothReturn = pOld->HasHMPart(Part::DistReturnPipe) && pNew->HasHMPart(Part::DistReturnPipe);
    if (pNew->GetLevel() > 0) {
        if (pOld->HasHMPart(Part::DistSupplyPipe) && pNew->HasHMPart(Part::DistSupplyPipe))
            pNew->SetHMPipeLock(Part::DistSupplyPipe, pOld->IsHMPipeLocked(Part::DistSupplyPipe));
        if (bothReturn)
            pNew->SetHMPipeLock(Part::DistReturnPipe, pOld->IsHMPipeLocked(Part::DistReturnPipe));
    } else {
        // A top-level module has no distribution: its pipes are empty.
        pNew->ClearHMPipe(Part::DistSupplyPipe);
        if (bothReturn)
            pNew->ClearHMPipe(Part::DistReturnPipe);
    }
    // pNew already holds pOld's position, so there is no gap to close. DeleteHydroMod would shift
    // the later siblings down onto it.
    RemoveAndDelete(*this, pOld);
}
