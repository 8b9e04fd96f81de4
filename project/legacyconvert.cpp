// The conversion of an older project file's contents to the current records, run once by
// CKelDatastruct::Read right after the objects were read.

#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "core/database.h"
#include "core/files.h"
#include "core/letters.h"
#include "core/table.h"
#include "project/datastruct.h"
#include "project/hydromodbase.h"
#include "project/legacysel.h"
#include "project/pipetable.h"
#include "project/selectedinfos.h"
#include "project/sselctrl.h"
#include "project/sseldpc.h"
#include "project/sselradset.h"
#include "project/waterchar.h"

#include <vector>

namespace {
// The last version whose files hold each kind of older content.
constexpr int kLastVersionWithOldSelections = 4007;
constexpr int kLastVersionWithOldRadSets = 4009;
constexpr int kLastVersionWithDirectSelections = 4011;
constexpr int kLastVersionWithOldDpCArticles = 4014;

// The children of a table that are of the class T, in table order; collected first, so that the
// caller may change the table while it goes.
template <class T>
std::vector<T*> ChildrenOf(CTable* pTable)
{
    // The cast also accepts classes derived from T, so asking for CDS_SelManBv returns CDS_SelDpC
    // records in the same table too. A null table gives an empty list, which lets callers pass the
    // result of GetTable unchecked.
    std::vector<T*> out;
    if (!pTable)
        return out;
    const CDataIndex& children = pTable->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i)
        if (T* p = dynamic_cast<T*>(children.At(i)))
            out.push_back(p);
    return out;
}

// Takes the record out of the table and deletes it.
void DeleteFromTable(CDataBase& db, CTable* pTable, CData* pRecord)
{
    // The reference is copied out first because both the removal and the deletion need it, and the
    // record must leave its table before it is destroyed.
    IDPTR ref = pRecord->GetIDPtr();
    if (pTable)
        pTable->Remove(ref);
    db.DeleteObject(ref, true);
}

// A new record of the class with a new ID, inserted into the table; null, nothing left behind,
// when the class cannot be created or the table refuses it.
template <class T>
T* CreateInTable(CDataBase& db, CTable* pTable, const QString& className)
{
    if (!pTable)
        return nullptr;
    IDPTR ref;
    if (!db.CreateObject(ref, className))
        return nullptr;
    // T may be a base of the class named by className, as in ConvertDirectSelections, which asks
    // for CDS_SSel and creates a concrete selection. If the created object is not a T, the insert
    // is not tried and the object is deleted again.
    auto* record = dynamic_cast<T*>(ref.MP);
    if (!record || !pTable->Insert(ref, true)) {
        db.DeleteObject(ref, true);
        return nullptr;
    }
    return record;
}

// The product of an older record when the catalogue holds it as a product.
CDB_Product* ProductOf(const IDPTR& ref) { return dynamic_cast<CDB_Product*>(ref.MP); }
CDB_KelProduct* KelProductOf(const IDPTR& ref) { return dynamic_cast<CDB_KelProduct*>(ref.MP); }

// What a direct selection and every other older record hand over: references, quantity, price,
// remark, working index, row number and the fluid.
void TakeThingPart(const CDS_SelThing& old, CDS_SelProd& target)
{
    // The target must have its selection infos, since the pointer is used without a test. The
    // fluid is copied by value into the target's own water characteristic, so deleting the older
    // record afterwards does not affect it.
    CSelectedInfos& infos = *target.GetpSelInfos();
    infos.SetReference(0, old.GetReference(0));
    infos.SetReference(1, old.GetReference(1));
    infos.SetQuantity(old.GetQuantity());
    infos.SetPrice(old.GetPrice());
    infos.SetRemark(old.GetRemark());
    infos.SetTempIndex(old.GetTmpIndex());
    infos.SetRowIndex(old.GetRowNumber());
    old.CopyFluidTo(infos.GetWC());
}
} // namespace

// Looks up a pipe by series and pipe name in the user pipe database. The series name must match
// exactly, while the pipe name is compared through EqualsFoldingAZ. The first series with the
// right name decides: if the pipe is not in it, the search ends with a null reference and a later
// series of the same name is not tried.
IDPTR CKelDatastruct::FindPipeByNames(const QString& seriesName, const QString& pipeName) const
{
    CTable* pipes = GetPipeTable(GetUserPipeDatabase(), false);
    if (!pipes)
        return _NULL_IDPTR;
    for (CTable* series : ChildrenOf<CTable>(pipes)) {
        if (series->GetName() != seriesName)
            continue;
        for (CDB_Pipe* pipe : ChildrenOf<CDB_Pipe>(series))
            if (EqualsFoldingAZ(pipe->GetName(), pipeName))
                return pipe->GetIDPtr();
        return _NULL_IDPTR;
    }
    return _NULL_IDPTR;
}

// Each step runs for its last version and everything older, so the blocks add up: a 4008 file
// skips the first block and runs the other three, while a 4012 file runs only the last. The order
// matters. Module valve data is taken before linked selections are deleted, because it is read
// from them. The RZ45 step comes last because it works on current controller records, including
// those the earlier steps have just created.
void CKelDatastruct::ConvertOlderContents(int fileVersion)
{
    if (fileVersion <= kLastVersionWithOldSelections) {
        ConvertHMValveData(GetTable(QStringLiteral("PIPING_TAB")));
        ConvertHMValveData(GetTable(QStringLiteral("SELHUB_TAB")));
        DeleteLinkedOldSelections();
        ConvertOldBCvSelections();
        ConvertOldBvSelections();
        ConvertOldDpCSelections();
    }
    if (fileVersion <= kLastVersionWithOldRadSets)
        ConvertOldRadSetSelections();
    if (fileVersion <= kLastVersionWithDirectSelections)
        ConvertDirectSelections();
    if (fileVersion <= kLastVersionWithOldDpCArticles) {
        GatherLooseFluids();
        FixRZ45Selections();
    }
}

// Later sources overwrite earlier ones. For a calculated module with primary valve A, a
// presettable control valve B and a linked older selection of product C, the presetting ends up as
// B's and the valve ID as C's. The inner call with hm is the overload for a single module, not a
// recursion.
void CKelDatastruct::ConvertHMValveData(CTable* pTable)
{
    for (CHydroModBase* hm : ModuleChildren(pTable)) {
        ConvertHMValveData(hm);
        if (hm->IsHMCalc()) {
            if (hm->HasPrimaryBv()) {
                hm->SetPresetting(hm->GetPrimaryBvSetting());
                hm->SetKordelValveID(hm->GetPrimaryBvIDPtr().ID);
            }
            // A presettable control valve is what the instrument measures: it wins.
            if (hm->IsCvPresettable()) {
                hm->SetPresetting(hm->GetCvSetting());
                hm->SetKordelValveID(hm->GetCvIDPtr().ID);
            }
        }
        // The link applies to every module, calculated or not. Without a link, or when it leads to
        // no older selection, the valve chosen above stays.
        const QString linkedID = hm->GetDeprecatedSelThingID();
        auto* old = linkedID.isEmpty() ? nullptr : dynamic_cast<CDS_SelThing*>(Get(linkedID).MP);
        if (!old)
            continue;
        // The product ID must be read before the record is deleted below. The last-measurement
        // valve is then taken back from the module, so both fields name the same valve.
        hm->SetKordelValveID(old->GetIDPtr().ID);
        hm->SetLastMeasDataValveID(hm->GetKordelValveIDPtr().ID);
        DeleteFromTable(*this, old->GetOwnerTable(), old);
    }
}

// Runs after ConvertHMValveData, which still needs the linked records, and before the selection
// conversions, so that records belonging to a module are not turned into project selections.
int CKelDatastruct::DeleteLinkedOldSelections()
{
    auto doomed = [](CData* p) {
        if (const auto* old = dynamic_cast<const CDS_SelThing*>(p)) {
            if (!old->GetModuleLink().isEmpty())
                return true;
            // Only DpC and radiator-set records that name neither product go; an older record
            // of another kind without product stays.
            if (!old->GetIDPtr().ID.isEmpty())
                return false;
            if (const auto* dpc = dynamic_cast<const CDS_SelDpC*>(old))
                return dpc->GetDpCID().isEmpty();
            if (const auto* radset = dynamic_cast<const CDS_SelRadSet*>(old))
                return radset->GetSecondID().isEmpty();
            return false;
        }
        // Current selections go only when they link to a project object; objects that are neither
        // an older nor a current selection return false here.
        const auto* sel = dynamic_cast<const CDS_SelProd*>(p);
        return sel && !sel->GetProjectLinkIDPtr().ID.isEmpty();
    };
    int deleted = 0;
    for (const char* id : {"REGVALV_TAB", "DPCONTR_TAB", "RADSET_TAB", "SELHUB_TAB", "PARTDEF_TAB", "CTRLVALVE_TAB"}) {
        CTable* table = GetTable(QLatin1String(id));
        // Asking for CData lists every child whatever its class and leaves the choice to doomed. A
        // table that does not exist gives an empty list and is passed over.
        for (CData* p : ChildrenOf<CData>(table)) {
            if (doomed(p)) {
                DeleteFromTable(*this, table, p);
                ++deleted;
            }
        }
    }
    return deleted;
}

namespace {
// The common part of every selection conversion, each setter marking only on a change: flow
// given, flow, setting, the pipe found by its names (unchanged when none) with its values, and
// what every older record hands over.
void TakeHydroPart(const CKelDatastruct& project, const CDS_SelHydroThing& old, CDS_SSel& target)
{
    target.SetFlowDef(0);
    target.SetQ(old.m_dQ);
    target.SetSetting(old.m_dSetting);
    const IDPTR pipe = project.FindPipeByNames(old.m_PipeSeriesName, old.m_PipeName);
    CSelectPipe& selPipe = *target.GetpSelPipe();
    // When the names match no pipe, the target keeps its own series and pipe, but the pipe values
    // and flags below are still taken from the older record. The older flags are bytes, and any
    // non-zero value counts as set.
    if (pipe.MP) {
        if (CTable* series = pipe.MP->GetOwnerTable())
            target.SetPipeSeriesIDPtr(series->GetIDPtr());
        selPipe.PipeIDPtr = pipe;
    }
    selPipe.LinDp = old.m_dLinDp;
    selPipe.LinDpFlag = old.m_ucLinDpFlag != 0;
    selPipe.U = old.m_dU;
    selPipe.UFlag = old.m_ucUFlag != 0;
    selPipe.TpFlag = old.m_ucTpFlag != 0;
    TakeThingPart(old, target);
}
} // namespace

// Must run before ConvertOldBvSelections, which reads the same REGVALV_TAB and converts whatever
// is left there. In the opposite order, control valves found as products would become plain
// CDS_SSelBv records.
void CKelDatastruct::ConvertOldBCvSelections()
{
    CTable* source = GetTable(QStringLiteral("REGVALV_TAB"));
    CTable* target = GetTable(QStringLiteral("CTRLVALVE_TAB"));
    for (CDS_SelManBv* old : ChildrenOf<CDS_SelManBv>(source)) {
        const IDPTR product = old->GetIDPtr();
        const auto* cv = dynamic_cast<const CDB_ControlValve*>(product.MP);
        const auto* props = cv ? dynamic_cast<const CDB_ControlProperties*>(cv->GetCtrlPropIDPtr().MP) : nullptr;
        // Only a control valve with its properties qualifies, since function and control type come
        // from them. Other records stay in the source table for the next conversion, and so do
        // those whose new record cannot be created.
        if (!props)
            continue;
        auto* bcv = CreateInTable<CDS_SSelBCv>(*this, target, QStringLiteral("CDS_SSelBCv"));
        if (!bcv)
            continue;
        bcv->SetProductIDPtr(product);
        bcv->Set2w3w(props->GetCvFunc());
        bcv->SetCtrlType(props->GetCtrlType());
        TakeHydroPart(*this, *old, *bcv);
        // Deleted last, because everything above still reads from the older record.
        DeleteFromTable(*this, source, old);
    }
}

// Source and target are the same table. ChildrenOf has already collected the older records, so
// inserting and deleting here does not disturb the loop.
void CKelDatastruct::ConvertOldBvSelections()
{
    CTable* table = GetTable(QStringLiteral("REGVALV_TAB"));
    for (CDS_SelManBv* old : ChildrenOf<CDS_SelManBv>(table)) {
        const IDPTR product = old->GetIDPtr();
        if (const CDB_Product* p = ProductOf(product)) {
            auto* bv = CreateInTable<CDS_SSelBv>(*this, table, QStringLiteral("CDS_SSelBv"));
            if (!bv)
                continue;
            bv->SetProductIDPtr(product);
            bv->SetTypeIDPtr(p->GetTypeIDPtr());
            TakeHydroPart(*this, *old, *bv);
        }
        // Also reached when the catalogue does not hold the product: the record then goes without
        // a successor. Only a failed creation, through the continue above, keeps it.
        DeleteFromTable(*this, table, old);
    }
}

// The controller, not the valve, decides whether a successor is made: without a resolved
// controller the older record is simply deleted. The record's ordinary product ID is the valve,
// and it is handed on even when empty.
void CKelDatastruct::ConvertOldDpCSelections()
{
    CTable* table = GetTable(QStringLiteral("DPCONTR_TAB"));
    for (CDS_SelDpC* old : ChildrenOf<CDS_SelDpC>(table)) {
        const IDPTR controller = old->GetDpCIDPtr();
        if (controller.MP) {
            auto* dpc = CreateInTable<CDS_SSelDpC>(*this, table, QStringLiteral("CDS_SSelDpC"));
            if (!dpc)
                continue;
            dpc->SetDpCIDPtr(controller);
            // Both modes are integers in the older record. Zero means stabilising on the branch
            // and a valve outside; any other value, not just 1, means on the control valve and
            // inside.
            dpc->SetDpStab(old->m_iStabMode != 0 ? CDS_SSelDpC::eDpStabOnCv : CDS_SSelDpC::eDpStabOnBranch);
            dpc->SetMvLoc(old->m_iMvLoc != 0 ? CDS_SSelDpC::eMvLocInside : CDS_SSelDpC::eMvLocOutside);
            dpc->SetDpToStabilize(old->m_dBranchDp);
            dpc->SetKvsCv(old->m_dCvKvs);
            dpc->SetProductIDPtr(old->GetIDPtr());
            TakeHydroPart(*this, *old, *dpc);
        }
        DeleteFromTable(*this, table, old);
    }
}

// In an older radiator set the second ID is the supply valve and the ordinary product ID is the
// return valve. The supply valve becomes the product of the new record, so a set whose supply
// valve does not resolve is left as it is, not deleted.
void CKelDatastruct::ConvertOldRadSetSelections()
{
    CTable* table = GetTable(QStringLiteral("RADSET_TAB"));
    for (CDS_SelRadSet* old : ChildrenOf<CDS_SelRadSet>(table)) {
        const IDPTR supplyRef = old->GetSecondIDPtr();
        const CDB_KelProduct* supply = KelProductOf(supplyRef);
        if (!supply)
            continue;
        auto* set = CreateInTable<CDS_SSelRadSet>(*this, table, QStringLiteral("CDS_SSelRadSet"));
        if (!set)
            continue;
        set->SetProductIDPtr(supplyRef);
        set->SetFamilyIDPtr(supply->GetFamilyIDPtr());
        set->SetTypeIDPtr(supply->GetTypeIDPtr());
        set->SetVersionIDPtr(supply->GetVersionIDPtr());
        // Both valves of the set take their connection from GetConn2IDPtr, whereas direct
        // selections use GetConnectIDPtr.
        set->SetConnectIDPtr(supply->GetConn2IDPtr());
        set->SetActuatorIDPtr(IDPTR()); // the thermostatic head
        set->SetSupplyValveDp(old->m_dSupplyDp);
        set->SetSetting(old->m_dSetSetting);
        const IDPTR returnRef = old->GetIDPtr();
        // The return valve is optional. If it does not resolve, all four of its references are
        // emptied together, so that no family or version remains without a valve.
        if (const CDB_KelProduct* rv = KelProductOf(returnRef)) {
            set->SetReturnValveIDPtr(returnRef);
            set->SetRVFamilyIDPtr(rv->GetFamilyIDPtr());
            set->SetRVVersionIDPtr(rv->GetVersionIDPtr());
            set->SetRVConnectIDPtr(rv->GetConn2IDPtr());
            set->SetReturnValveSetting(old->m_dSetting);
            set->SetReturnValveDp(old->m_dDp2);
        } else {
            set->SetReturnValveIDPtr(IDPTR());
            set->SetRVFamilyIDPtr(IDPTR());
            set->SetRVVersionIDPtr(IDPTR());
            set->SetRVConnectIDPtr(IDPTR());
        }
        set->SetRVMode(old->m_iReturnMode);
        set->GetRVAccessoryList().Remove(-1);
        // Actuator type 2 and radiator valve type 0 are also the starting values in
        // IndividualSelectionParameters. Actuator, insert, power and temperature difference are
        // not taken from the older record, so they get fixed or empty values here.
        set->SetActuatorType(2);
        set->SetRadValveType(0);
        set->SetInsertName(QString());
        set->SetActrTypeIDPtr(IDPTR());
        set->SetActrFamilyIDPtr(IDPTR());
        set->SetActrVersionIDPtr(IDPTR());
        set->SetDp(old->m_dDpSel);
        set->SetPower(0);
        set->SetDT(0);
        set->SetSelectedAsAPackage(false);
        set->SetDirectSelection(false);
        TakeHydroPart(*this, *old, *set);
        DeleteFromTable(*this, table, old);
    }
}

// The catalogue table that owns the product decides the new class and its project table: a product
// owned by DPCONTR_TAB becomes a CDS_SSelDpC in the project's DPCONTR_TAB. Only TakeThingPart is
// used, because a direct selection has no flow, setting or pipe to hand over.
void CKelDatastruct::ConvertDirectSelections()
{
    CTable* source = GetTable(QStringLiteral("DIRSEL_TAB"));
    struct Target {
        const char* catalogueTable; // the catalogue table that holds the product
        const char* className;
        const char* projectTable;
    };
    static const Target targets[] = {
        {"REGVALV_TAB", "CDS_SSelBv", "REGVALV_TAB"},
        {"DPCONTR_TAB", "CDS_SSelDpC", "DPCONTR_TAB"},
        {"TRVALV_TAB", "CDS_SSelRadSet", "TRVALV_TAB"},
    };
    // Records are noted here and deleted after the loop. Those with an unresolved product, an
    // owner table not in the list, or a failed creation are never added and so stay in DIRSEL_TAB.
    std::vector<CDS_DirectSel*> converted;
    for (CDS_DirectSel* old : ChildrenOf<CDS_DirectSel>(source)) {
        const IDPTR productRef = old->GetIDPtr();
        const CDB_KelProduct* product = KelProductOf(productRef);
        const CTable* owner = product ? product->GetOwnerTable() : nullptr;
        if (!owner)
            continue;
        const Target* target = nullptr;
        for (const Target& t : targets)
            if (owner->GetID() == QLatin1String(t.catalogueTable))
                target = &t;
        if (!target)
            continue;
        auto* sel = CreateInTable<CDS_SSel>(*this, GetTable(QLatin1String(target->projectTable)),
                                            QLatin1String(target->className));
        if (!sel)
            continue;
        sel->SetDirectSelection(true);
        sel->SetTypeIDPtr(product->GetTypeIDPtr());
        sel->SetFamilyIDPtr(product->GetFamilyIDPtr());
        sel->SetMaterialIDPtr(product->GetBodyMaterialIDPtr());
        sel->SetConnectIDPtr(product->GetConnectIDPtr());
        sel->SetVersionIDPtr(product->GetVersionIDPtr());
        const IDPTR pn = product->GetPNIDPtr(true);
        sel->SetPNIDPtr(pn);
        TakeThingPart(*old, *sel);
        // In a controller record the product reference means the accompanying valve, as in
        // ConvertOldDpCSelections. A directly selected controller therefore goes into the
        // controller reference and the product is emptied.
        if (auto* dpc = dynamic_cast<CDS_SSelDpC*>(sel)) {
            dpc->SetProductIDPtr(IDPTR());
            dpc->SetDpCIDPtr(productRef);
        } else {
            sel->SetProductIDPtr(productRef);
        }
        converted.push_back(old);
    }
    for (CDS_DirectSel* old : converted)
        DeleteFromTable(*this, source, old);
}

// Puts fluids that belong to no table and no other object into WC_TAB. Candidates are collected
// over the whole index before the first insert, since inserting changes the ownership that the
// test looks at.
void CKelDatastruct::GatherLooseFluids()
{
    CTable* fluids = GetTable(QStringLiteral("WC_TAB"));
    if (!fluids)
        return;
    std::vector<IDPTR> loose;
    for (int i = 0; i < GetIndex().GetCount(); ++i) {
        CData* p = GetIndex().At(i);
        if (p->IsClass(CDS_WaterCharacteristic::StaticClassName()) && !p->GetOwnerTable() && !p->HasOwners())
            loose.push_back(p->GetIDPtr());
    }
    for (const IDPTR& ref : loose)
        fluids->Insert(ref, true);
}

void CKelDatastruct::FixRZ45Selections()
{
    CTable* table = GetTable(QStringLiteral("DPCONTR_TAB"));
    // The article IDs of four controller families changed: the last character of the older
    // article becomes that of the current one.
    static const struct {
        const char* pattern;
        char16_t replacement;
    } families[] = {{"RZ45_???J", u'I'}, {"RZ45_???L", u'K'}, {"RZ45_???N", u'M'}, {"RZ45_???P", u'O'}};
    for (CDS_SSelDpC* sel : ChildrenOf<CDS_SSelDpC>(table)) {
        // This is a copy of the ID; the record changes only through SetDpCIDPtr at the end. For
        // example RZ45_123J becomes RZ45_123I, and the loop goes on with the new text. No
        // replacement letter is itself a letter to be replaced, so an ID is rewritten at most
        // once.
        QString ID = sel->GetDpCIDPtr().ID;
        if (!ID.startsWith(QLatin1String("RZ45_")))
            continue;
        bool missing = false;
        for (const auto& family : families) {
            if (!MatchWildcard(ID, QLatin1String(family.pattern)))
                continue;
            // Only the last character: the same letter elsewhere in the ID is part of the size.
            ID[ID.size() - 1] = QChar(family.replacement);
            missing = !FollowRef(ID, GetCatalogueDatabase()).MP;
            if (missing)
                break;
        }
        if (missing)
            continue; // the record keeps its article; the others are still converted
        // An RZ45 ID that fits none of the four patterns also gets here. It changes only if
        // FollowRef leads to an existing object under a different ID; an unchanged ID avoids a
        // needless set.
        const IDPTR current = FollowRef(ID, GetCatalogueDatabase());
        if (current.MP && current.ID != sel->GetDpCIDPtr().ID)
            sel->SetDpCIDPtr(current);
    }
}
