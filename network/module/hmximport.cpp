// The module's import from the instrument's record of it (CDS_HydroModX, read through
// IHydroModX), and its description of the older instrument's valve.

#include "catalogue/characteristic.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/product.h"
#include "core/anchorpt.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/measdata.h"
#include "network/components/pipes.h"
#include "network/components/sv.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "network/hmxpipe.h"
#include "network/module/hydromod.h"
#include "network/module/hydromodx.h"
#include "network/module/schemeroles.h"
#include "project/prjparams.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kPipePlaces = ePipePrim | ePipeSec | ePipeDistS | ePipeDistR;
constexpr double kNoTemp = -273.15;

// The stored fluid object of the ID in the database; null when there is none.
CDS_WaterCharacteristic* StoredFluid(CDataBase* pDB, const QString& ID)
{
    return pDB && !ID.isEmpty() ? dynamic_cast<CDS_WaterCharacteristic*>(pDB->Get(ID).MP) : nullptr;
}

// The first pipe of the series the project names at the index of its default products, in the
// user pipe database; the empty reference when it has none.
IDPTR FirstPipeOfDefaultSeries(const CDS_ProjectParams* pPrj, int index)
{
    const CPrjParams* params = pPrj ? pPrj->GetpPrjParams() : nullptr;
    if (!params)
        return IDPTR();
    auto* series = dynamic_cast<CTable*>(FollowRef(params->GetIDStr(index), GetUserPipeDatabase()).MP);
    if (!series)
        return IDPTR();
    const IDPTR first = FollowRef(series->GetFirst().ID, GetUserPipeDatabase());
    return first.MP ? first : IDPTR();
}

// The older instrument's compatibility data of a valve are met by its firmware and database.
bool KordelCompatible(const CDB_KelProduct* p, const QString& firmware, int dbVersion)
{
    return p && firmware >= p->GetKordelVersion() && dbVersion >= p->GetKordelCompatibilityIndex();
}
} // namespace

bool CDS_HydroMod::CopyFromHMX(IHydroModX* pHmx, int level, bool existing)
{
    if (!pHmx)
        return false;
    m_bEventsEnabled = false;
    SyncStructureFromHMX(pHmx, level, existing);
    // A module made from the record keeps what was set on site: a later computation may only size
    // its pipes. One that existed keeps the locks its designer gave it, which the record does not
    // hold.
    if (!existing) {
        SetLock(eALL, true, false, true);
        SetLock(kPipePlaces, false, false, true);
    }
    ImportKindFromHMX(pHmx);
    ImportFromHMX(pHmx, eALL);
    ImportMeasDataFromHMX(pHmx);
    m_bEventsEnabled = true;
    return true;
}

void CDS_HydroMod::SyncStructureFromHMX(IHydroModX* pHmx, int level, bool existing)
{
    const auto* scheme = pHmx ? dynamic_cast<const CDB_CircuitScheme*>(pHmx->GetSchemeIDPtr().MP) : nullptr;
    if (!scheme)
        return;

    // 1. The components the record's scheme asks for.
    struct BvPoint {
        int function;
        ComponentLocation location;
        int code;
    };
    const BvPoint bvPoints[] = {{CAnchorPt::BV_P, eBVprim, 1}, {CAnchorPt::BV_Byp, eBVbyp, 3}, {CAnchorPt::BV_S, eBVsec, 2}};
    const int cvPoints[] = {CAnchorPt::CV_P, CAnchorPt::PICV, CAnchorPt::DPCBCV};
    if (existing) {
        for (const BvPoint& b : bvPoints) {
            if (scheme->IsAnchorPtExist(b.function))
                CreateBv(b.location);
            else
                DeleteBv(b.location);
        }
        if (scheme->IsAnchorPtExist(CAnchorPt::DpC))
            CreateDpC();
        else
            DeleteDpC();
        if (scheme->IsAnchorPtExist(CAnchorPt::PUMP))
            CreatePump();
        else
            DeletePump();
        // Optional shut-off valves the record has none of stay as the module has them: the
        // export leaves out a module without them, and valves made here would have no product,
        // be locked, and be reported by every computation.
        // Only the sides the record has: the scheme's side of a two-way circuit carries one.
        if (scheme->IsAnchorPtExist(CAnchorPt::SV)) {
            if (pHmx->GetSv(1))
                CreateSv(eSVsupply);
            if (pHmx->GetSv(0))
                CreateSv(eSVreturn);
        } else {
            DeleteSv(eSVsupply);
            DeleteSv(eSVreturn);
        }
        bool cv = false;
        for (int f : cvPoints)
            cv = cv || scheme->IsAnchorPtExist(f);
        if (cv)
            CreateCv(schemerole::CvLocationCode(scheme));
        else
            DeleteCv();
    } else {
        for (const BvPoint& b : bvPoints) {
            if (scheme->IsAnchorPtOptional(b.function) && !pHmx->GetValve(b.code))
                DeleteBv(b.location);
        }
        bool optionalCv = false;
        for (int f : cvPoints)
            optionalCv = optionalCv || scheme->IsAnchorPtOptional(f);
        if (optionalCv && !pHmx->GetCv())
            DeleteCv();
        if (scheme->IsAnchorPtOptional(CAnchorPt::DpC) && !pHmx->GetDpC())
            DeleteDpC();
    }

    // 2. Fluid: into the fluid parameters and the module's own; one that cannot exist is left
    // out (the download tells the user).
    const auto* recordFluid = dynamic_cast<const CDS_WaterCharacteristic*>(pHmx->GetWaterCharIDPtr().MP);
    if (GetpWC() && recordFluid && recordFluid->GetpWC()->IsWithinPhysicalRanges()) {
        if (CDS_WaterCharacteristic* params = StoredFluid(GetDB(), QStringLiteral("PARAM_WC")))
            params->SetWC(*recordFluid->GetpWC());
        CDS_WaterCharacteristic* own = StoredFluid(GetDB(), m_WaterCharID);
        if (!own)
            own = StoredFluid(GetDB(), QStringLiteral("PROJ_WC"));
        if (own)
            own->SetWC(*recordFluid->GetpWC());
    }

    // 3. Name, level and position.
    const QString name = pHmx->GetName();
    if (pHmx->IsNameAuto() && !HMName.isEmpty()) {
        const bool automatic = HMName.startsWith(QLatin1Char('*'));
        if (!automatic || HMName.mid(1) != name)
            SetHMName(name);
    } else {
        SetHMName(pHmx->IsNameAuto() ? QStringLiteral("*") + name : name);
        SetLevel(level);
        SetPos(pHmx->GetPos());
    }

    // 4. and 5. Description and uid.
    // The project record keeps at most kMaxDescription characters: a longer text would not load.
    SetDescription(pHmx->GetDescription().left(kMaxDescription));
    if (pHmx->GetUid() != 0)
        SetUid(pHmx->GetUid());
    else if (m_pPrjParams)
        SetUid(m_pPrjParams->TakeNextModuleUid());
    if (!m_pPrjParams)
        return;

    // 6. Flags, scheme and pipes.
    SetModule(pHmx->IsModule());
    SetSchemeID(scheme->GetID());
    SetCirIndex(pHmx->IsCirIndex());
    CreatePipes(true, kPipePlaces);

    // 7. Pipes: the record's pipe or the project's default series, its length, flow and fittings.
    struct PipePlace {
        CPipes* segment;
        int record;
        int defaultSeries;
    };
    const PipePlace pipes[] = {{m_pDistSupplyPipe, 0, 15}, {m_pDistReturnPipe, 2, 54}, {m_pCircuitPipe, 1, 14}, {m_pSecondaryPipe, 3, 14}};
    for (const PipePlace& p : pipes) {
        if (!p.segment)
            continue;
        CHMXPipe* rec = pHmx->GetPipe(p.record);
        if (!rec) {
            p.segment->SetRealQ(m_qd);
            continue;
        }
        // The record's pipe; one it does not name keeps the segment's own (a segment without pipe
        // stays without), and only a new segment takes the default series' first.
        IDPTR pipe = rec->GetPipeIDPtr();
        if (pipe.MP) {
            if (pipe.ID != p.segment->GetIDPtr().ID)
                p.segment->SetIDPtr(pipe, true);
        } else if (!existing && !p.segment->GetPipeSerie()) {
            p.segment->SetIDPtr(FirstPipeOfDefaultSeries(m_pPrjParams, p.defaultSeries), true);
        }
        p.segment->SetLength(rec->GetLength(), false);
        p.segment->SetRealQ(rec->GetQ());
        if (!rec->GetBlob().isEmpty())
            p.segment->ReadFromMemFile(rec->GetBlob().constData(), rec->GetBlob().size());
    }

    // 8. The terminal unit.
    CreateTermUnit();
    if (m_pTermUnit) {
        // An injection circuit's unit carries the secondary flow, which the import gives it from
        // the record; the design flow is its primary one.
        if (!dynamic_cast<CDS_HmInj*>(this))
            m_pTermUnit->SetQ(m_qd, true);
        m_pTermUnit->SetParentIsModule(pHmx->IsModule());
    }
}

void CDS_HydroMod::ImportFromHMX(IHydroModX* pHmx, int mask)
{
    if (!pHmx)
        return;
    m_bEventsEnabled = false;
    const double rho = GetpWC()->GetDens();
    IHydroModX::IValve* primary = pHmx->GetValve(1);

    // The older instrument's description of the valve from a record valve: the design flow, the
    // presetting and the design Dp through the valve's Kv at that presetting (the product's
    // characteristic, or the record's Kv in Kv mode; Dpd kept when no Kv above 0 is known).
    auto describe = [&](const IHydroModX::IValveData& v) {
        // A description the record leaves as it was (the flow, and the setting of the module's
        // valve) stays whole: the record holds no Dp.
        const int type = v.IsKvMode() ? edt_KvCv : edt_KELDBValve;
        const double setting = v.GetFirstSetting();
        const bool sameFlow = std::abs(m_qd - v.GetQ()) <= 1e-9 * std::max(std::abs(m_qd), std::abs(v.GetQ()));
        const bool unchanged = sameFlow && VDescrType == type
                               && (Presetting == setting || (m_pBv && m_pBv->GetSetting() == setting));
        if (unchanged)
            return;
        if (m_qd != v.GetQ()) {
            m_qd = v.GetQ();
            MarkModified();
        }
        double kv = 0.0;
        if (v.IsKvMode()) {
            kv = v.GetKv();
        } else if (const auto* p = dynamic_cast<const CDB_KelProduct*>(v.GetIDPtr().MP)) {
            if (const CDB_ValveCharacteristic* ch = p->GetValveCharacteristic())
                kv = ch->GetKv(v.GetFirstSetting(), 0);
        }
        if (kv > 0.0)
            SetDpd(CalcDpFromQKv(v.GetQ(), kv, rho));
        SetPresetting(v.GetFirstSetting());
        SetVDescrType(type);
    };
    // A balancing valve takes the record valve's product, first setting and place.
    auto takeBv = [pHmx](CBV* bv, const IHydroModX::IValve& v) {
        bv->SetIDPtr(v.GetIDPtr());
        bv->SetSetting(v.GetFirstSetting());
        bv->ImportFromHMX(pHmx);
    };

    // 1. The controller.
    if ((mask & eDpC) && m_pDpC) {
        if (IHydroModX::IDpCRecord* rec = pHmx->GetDpC()) {
            m_pDpC->SetIDPtr(rec->GetIDPtr());
            m_pDpC->SetBestDpCIDPtr(rec->GetIDPtr());
            m_pDpC->SetMvLoc(rec->IsMvSecondary() ? CDpC::MvLocSecondary : CDpC::MvLocPrimary);
            m_pDpC->SetMvLocLocked(false);
        }
    }
    // 2. and 3. The primary valve, and the older instrument's description from it.
    if ((mask & eBVprim) && m_pBv && primary)
        takeBv(m_pBv, *primary);
    if (primary) {
        const auto* p = dynamic_cast<const CDB_KelProduct*>(primary->GetIDPtr().MP);
        if (p && !p->GetKordelType().isEmpty())
            SetKordelValveID(p->GetID());
        describe(*primary);
        if (primary->IsKvMode())
            SetKvCv(primary->GetKv());
    }
    // 4. The control valve.
    IHydroModX::ICvRecord* cvRecord = pHmx->GetCv();
    bool resizeCv = false;
    if ((mask & eCV) && m_pCv) {
        if (cvRecord) {
            if (cvRecord->IsKvMode()) {
                m_pCv->SetKelCv(false);
                const double dp = m_pTechParams ? m_pTechParams->GetValue(CDS_TechnicalParameter::eCVMinDpProp) : 0.0;
                m_pCv->SetKvs(CalcKvFromQDp(cvRecord->GetQ(), dp, rho));
            } else {
                m_pCv->SetKelCv(true);
            }
            m_pCv->SetCvLocation(cvRecord->GetLocation());
            m_pCv->SetCvIDPtr(cvRecord->GetIDPtr());
            m_pCv->SetSetting(cvRecord->GetFirstSetting());
            m_pCv->SetQ(cvRecord->GetQ());
            if (const auto* valve = dynamic_cast<const CDB_ControlValve*>(cvRecord->GetIDPtr().MP)) {
                if (const CDB_ControlProperties* props = valve->GetCtrlProp())
                    m_pCv->SetCtrlType(props->GetCtrlType());
            }
            m_pCv->ImportFromHMX(pHmx);
            if (!primary)
                describe(*cvRecord);
        } else {
            resizeCv = true;
        }
    }
    // 5. The shut-off valves.
    if ((mask & eSVsupply) && m_pSvSupply) {
        if (IHydroModX::ISvRecord* rec = pHmx->GetSv(1))
            m_pSvSupply->SetIDPtr(rec->GetIDPtr());
    }
    if ((mask & eSVreturn) && m_pSvReturn) {
        if (IHydroModX::ISvRecord* rec = pHmx->GetSv(0))
            m_pSvReturn->SetIDPtr(rec->GetIDPtr());
    }
    // 6. The secondary valve and the terminal unit's flow and block.
    if (IsInjectionCircuit()) {
        if ((mask & eBVsec) && m_pBvSecondary) {
            // The module's presetting stays the primary valve's.
            if (IHydroModX::IValve* v = pHmx->GetValve(2)) {
                const double presetting = Presetting;
                takeBv(m_pBvSecondary, *v);
                SetPresetting(presetting);
            } else {
                DeleteBv(eBVsec);
            }
        }
        if (m_pTermUnit && dynamic_cast<CDS_HmInj*>(this))
            m_pTermUnit->SetQ(pHmx->ComputeFlow(2), false);
    } else if (m_pTermUnit) {
        m_pTermUnit->SetQ(pHmx->ComputeFlow(1), false);
    }
    if (m_pTermUnit) {
        const CHMXTU* unit = pHmx->GetTerminalUnit();
        if (unit && !unit->GetBlob().isEmpty())
            m_pTermUnit->ReadFromMemFile(unit->GetBlob().constData(), unit->GetBlob().size());
    }
    // 7. The bypass valve.
    if ((mask & eBVbyp) && m_pBvBypass) {
        if (IHydroModX::IValve* v = pHmx->GetValve(3))
            takeBv(m_pBvBypass, *v);
        else
            DeleteBv(eBVbyp);
    }
    // 8. A control valve the instrument did not know is sized again.
    if (resizeCv) {
        SetLock(eCV, false, false, true);
        m_bEventsEnabled = true;
        OnComponentChanged(eceCV, nullptr);
    }
    // 9.
    m_bComputeAllInCourse = false;
    m_bEventsEnabled = true;
}

void CDS_HydroMod::ImportMeasDataFromHMX(IHydroModX* pHmx)
{
    if (!pHmx)
        return;
    for (int location : {1, 2}) {
        const IHydroModX::IMeasRecord* m = pHmx->GetMeasData(location);
        if (!m)
            continue;
        m_CurrentMeasDataIndex = 0;
        const int method = m->GetBalMethod();
        if (m->GetMeasDate() == 0 && !m->IsCompleted() && method != 1 && method != 3)
            continue;
        // A measurement taken over before (same dates at the same place) is not added again.
        bool known = false;
        for (const CMeasData* e : m_vecMeasData) {
            known = known
                    || (e->m_MeasDateAndTime == m->GetMeasDate() && e->m_KelBalDateAndTime == m->GetBalDate()
                        && e->m_Locate == location);
        }
        if (known)
            continue;

        CMeasData* md = CreateMeasData();
        md->m_MeasDateAndTime = m->GetMeasDate();
        md->m_KelBalDateAndTime = m->GetBalDate();
        md->m_Instrument = CMeasData::VANTRIX;
        md->m_QMType = m->GetQMType();
        md->m_Locate = location;
        const IHydroModX::IValveData* measured = pHmx->GetMeasuringValve(location);
        const IHydroModX::IValveData* cv = pHmx->GetCv();
        const IHydroModX::IValveData* bv = pHmx->GetValve(location);
        if (measured && (measured == cv || measured == bv)) {
            md->m_Mode = measured->IsKvMode() ? CMeasData::Kvmode : CMeasData::Kelmode;
            md->m_KelPID = measured->GetIDPtr().ID.left(kBinIDCapacity);
            md->m_dCurOpening = measured->GetSecondSetting();
            md->m_dDesignQ = measured->GetQ();
            md->m_dDesignOpening = measured->GetFirstSetting();
            md->m_dKelBalOpening_1 = measured->GetBalOpening1();
            md->m_dKelBalMeasDp_1 = measured->GetBalMeasDp1();
            md->m_dKelBalOpeningResult = measured->GetBalOpeningResult();
            if (measured == bv) {
                md->m_dKv = measured->GetKv();
                md->m_DpPVKelBal = m->GetBalMeasDp2();
            }
        }
        md->m_WaterChar.Copy(*GetpWC());
        md->m_dMeasDp = m->GetMeasDp();
        md->m_dMeasDpl = m->GetMeasDpl();
        for (int n = 0; n < 4; ++n)
            md->m_dT[CMeasData::InstrumentSensor(n)] = pHmx->GetMeasTemperature(location, n);
        for (int role = 0; role < 2; ++role) {
            const int index = pHmx->GetTempIndex(location, role);
            md->m_UsedDTSensor[role] = index >= 0 && index <= 3 ? CMeasData::InstrumentSensor(index) : -1;
        }
        md->m_eBalanced = method;
        md->m_bKelBalMeasCompleted = m->IsCompleted();
        md->m_dKelBalDistribDp = m->GetBalDistribDp();
        md->m_dKelBalCircuitDp = m->GetBalCircuitDp();
        md->m_dKelBalMeasDp_2 = m->GetBalMeasDp2();
        if (const CHMXPipe* p = pHmx->GetPipe(0))
            p->CopyTo(md->GetDistribPipeX());
        if (const CHMXPipe* p = pHmx->GetPipe(1))
            p->CopyTo(md->GetCircuitPipeX());
        if (const CHMXTU* u = pHmx->GetTerminalUnit())
            u->CopyTo(md->GetTermUnitX());
        // The measurement outlives the instrument's record it came from: its copies keep no
        // pointer to it.
        for (CHMXPipe* copy : {md->GetDistribPipeX(), md->GetCircuitPipeX()})
            if (copy)
                copy->SetOwner(nullptr);
        if (CHMXTU* copy = md->GetTermUnitX())
            copy->SetOwner(nullptr);

        // The fluid at the measured reference temperature.
        const int ref = pHmx->GetRefTempIndex(location);
        if (ref >= 0 && ref < 3) {
            const double t = pHmx->GetMeasTemperature(location, ref);
            if (t > kNoTemp) {
                md->m_WaterChar.SetTemp(t);
                if (StoredFluid(GetDB(), m_WaterCharID) || StoredFluid(GetDB(), QStringLiteral("PROJ_WC")))
                    md->m_WaterChar.UpdateFluidProps(t);
            }
        }
    }
}

IDPTR CDS_HydroMod::GetKordelValveIDPtr() const
{
    if (m_KordelValveIDPtr.ID.isEmpty() || !GetCatalogueDatabase())
        return _NULL_IDPTR;
    const IDPTR ref = FollowRef(m_KordelValveIDPtr.ID, GetCatalogueDatabase());
    return ref.MP ? ref : _NULL_IDPTR;
}

bool CDS_HydroMod::IsValveDescribed() const
{
    switch (VDescrType) {
    case edt_KELDBValve: return GetKordelValveIDPtr().MP != nullptr;
    case edt_KordelSizeValve:
    case edt_KordelSizeInchValve: return !KordelType.isEmpty();
    case edt_KvCv: return KvCv > 0.0;
    default: return false;
    }
}

int CDS_HydroMod::IsValveKnownToKordel(const QString& firmware, int dbVersion) const
{
    switch (VDescrType) {
    case edt_KvCv: return KvCv > 0.0 ? 1 : 0;
    case edt_KordelSizeValve:
    case edt_KordelSizeInchValve: {
        if (KordelType.isEmpty())
            return 0;
        CKelDatabase* db = GetpKELDB();
        CRankList list;
        if (!db || !db->GetKordelValveList(&list, KordelType, KordelSize))
            return 2;
        QString text;
        void* data = nullptr;
        for (int more = list.GetFirst(text, data); more; more = list.GetNext(text, data)) {
            if (KordelCompatible(dynamic_cast<const CDB_KelProduct*>(static_cast<CData*>(data)), firmware, dbVersion))
                return 1;
        }
        return 0;
    }
    case edt_KELDBValve:
        return KordelCompatible(dynamic_cast<const CDB_KelProduct*>(GetKordelValveIDPtr().MP), firmware, dbVersion) ? 1 : 0;
    default: return 0;
    }
}
