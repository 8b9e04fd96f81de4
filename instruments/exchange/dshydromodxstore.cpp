// The stored forms of the instrument module record and its sub-records, every older version
// included. The records come from the instrument: counts are checked against the bytes left,
// map keys must be locations met once, and a failed sub-record leaves nothing behind.

#include "instruments/exchange/dshydromodx.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/controlvalve.h"
#include "core/binstream.h"
#include "network/hmxpipe.h"

namespace {
// Writes the module and its sub-records in the newest layout and reads back each version from 1 up
// to that one. Every record starts with its own version byte, and a valve record holds a second
// one for the CBase part inside it, so the two layouts can change separately. Write and Read have
// no field names to go by, so their order must match exactly. The module's Read takes the
// measurements before the valves, because an old valve record borrows its date from measurement 1.
// Conversions that need the whole record, the combined valve and the scheme, come last.
constexpr int kIdLength = 23;
constexpr int kTextLength = 9999;
// The least bytes of a keyed measurement (key and version-1 or -2 record) and of a keyed valve
// (key, a version-1 valve byte, a version-1 base record with an empty ID, its own fields).
constexpr qsizetype kMinMeasEntry = 4 + 110;
// Comes to 58 bytes: 4 for the key, 1 for the valve version, 37 for the base record, then 4 + 4 +
// 8 for m_Loc, m_Mode and m_dKv.
constexpr qsizetype kMinValveEntry = 4 + 1 + (1 + 4 + 4 * 8) + 4 + 4 + 8;

void WriteID(CBinOStream& out, const IDPTR& ref) { WriteBinString(out, ref.ID); }

bool ReadID(CBinIStream& in, IDPTR& ref)
{
    QString id;
    if (!ReadBinString(in, id, kIdLength))
        return false;
    // Starting from an empty reference keeps nothing of the former target beside the new ID. It
    // happens after the read, so a failed read leaves ref unchanged.
    ref = IDPTR();
    ref.SetID(id);
    return true;
}

bool ReadTextField(CBinIStream& in, QString& s) { return ReadBinString(in, s, kTextLength); }

// Dividing the bytes left avoids the overflow that multiplying a huge count could cause. With 228
// bytes left and a least entry of 114, a count of 2 passes and 3 is refused; 0 always passes.
bool ValidCount(CBinIStream& in, qint32 n, qsizetype least) { return n >= 0 && qsizetype(n) <= in.Remaining() / least; }
} // namespace

// ---- CMeasData

void CDS_HydroModX::CMeasData::Write(CBinOStream& out) const
{
    // CMeasData::Read applies one layout to all versions it accepts, so a field added here needs a
    // version test there.
    out.WriteU8(kVersion);
    out.WriteI32(m_Loc);
    out.WriteI32(m_iRefTemp);
    out.WriteI32(m_MeasDate);
    out.WriteI32(m_BalDate);
    out.WriteI32(m_QMFlags);
    for (double t : m_dT)
        out.WriteDouble(t);
    out.WriteI32(m_UsedDTSensor[0]);
    out.WriteI32(m_UsedDTSensor[1]);
    out.WriteDouble(m_dMeasDp);
    out.WriteDouble(m_dMeasDpl);
    out.WriteU8(m_bFlag);
    out.WriteDouble(m_dBalMeasDp2);
    out.WriteDouble(m_dBalDistribDp);
    out.WriteDouble(m_dBalCircuitDp);
    out.WriteI32(m_eBalanced);
    out.WriteI32(m_iBalState);
}

bool CDS_HydroModX::CMeasData::Read(CBinIStream& in)
{
    quint8 v = 0;
    if (!in.ReadU8(v) || v < 1 || v > kVersion)
        return false;
    // Fields go into a local record with the same owner, and *this is assigned only when all of
    // them have been read, so a short stream changes nothing.
    CMeasData r(m_pOwner);
    bool ok = in.ReadI32(r.m_Loc) && in.ReadI32(r.m_iRefTemp) && in.ReadI32(r.m_MeasDate) && in.ReadI32(r.m_BalDate) &&
              in.ReadI32(r.m_QMFlags);
    // Once ok is false, the && skips every later read, so the loop needs no exit of its own.
    for (double& t : r.m_dT)
        ok = ok && in.ReadDouble(t);
    ok = ok && in.ReadI32(r.m_UsedDTSensor[0]) && in.ReadI32(r.m_UsedDTSensor[1]) && in.ReadDouble(r.m_dMeasDp) &&
         in.ReadDouble(r.m_dMeasDpl) && in.ReadU8(r.m_bFlag) && in.ReadDouble(r.m_dBalMeasDp2) &&
         in.ReadDouble(r.m_dBalDistribDp) && in.ReadDouble(r.m_dBalCircuitDp) && in.ReadI32(r.m_eBalanced) &&
         in.ReadI32(r.m_iBalState);
    if (!ok)
        return false;
    *this = r;
    return true;
}

// ---- Valve records

void CDS_HydroModX::CBase::Write(CBinOStream& out) const
{
    // This byte is the version of the base part alone; the derived Write has already put its own
    // in front.
    out.WriteU8(CBase::kVersion);
    WriteID(out, m_ProductIDPtr);
    out.WriteDouble(m_dDesignQ);
    out.WriteDouble(m_dDesignOpening);
    out.WriteDouble(m_dCurOpening);
    out.WriteDouble(m_dMeasDpV);
    out.WriteI32(m_iMeasDateV);
    out.WriteDouble(m_dBalOpening1);
    out.WriteDouble(m_dBalMeasDp1);
    out.WriteDouble(m_dBalOpeningResult);
    out.WriteDouble(m_dBalValue);
    out.WriteI32(m_iBalParam);
    out.WriteI32(qint32(m_Blob.size()));
    out.WriteBytes(m_Blob);
}

// Reads straight into the members, so a failure can leave the object half filled. ReadOptional and
// ReadValves therefore read into new objects and drop those that fail.
bool CDS_HydroModX::CBase::ReadBase(CBinIStream& in)
{
    quint8 v = 0;
    if (!in.ReadU8(v) || v < 1 || v > CBase::kVersion)
        return false;
    if (!ReadID(in, m_ProductIDPtr) || !in.ReadDouble(m_dDesignQ) || !in.ReadDouble(m_dDesignOpening) ||
        !in.ReadDouble(m_dCurOpening) || !in.ReadDouble(m_dMeasDpV))
        return false;
    if (v >= 2) {
        if (!in.ReadI32(m_iMeasDateV))
            return false;
    } else {
        // Version 1 stored no date of its own, so the date of the owner's measurement at location
        // 1 stands in, or 0 without one. This works only if the module has read its measurements
        // already.
        const CMeasData* m = m_pOwner ? m_pOwner->GetMeasData(1) : nullptr;
        m_iMeasDateV = m ? m->m_MeasDate : 0;
    }
    if (v >= 3 && !(in.ReadDouble(m_dBalOpening1) && in.ReadDouble(m_dBalMeasDp1) && in.ReadDouble(m_dBalOpeningResult) &&
                    in.ReadDouble(m_dBalValue)))
        return false;
    if (v >= 4) {
        qint32 length = 0;
        if (!in.ReadI32(m_iBalParam) || !in.ReadI32(length))
            return false;
        if (length > 0) {
            // The length is checked before the resize, so a false length cannot cause a large
            // allocation.
            if (length > in.Remaining())
                return false;
            m_Blob.resize(length);
            if (!in.ReadBytes(m_Blob.data(), length))
                return false;
        }
    }
    return true;
}

bool CDS_HydroModX::CBase::Read(CBinIStream& in) { return ReadBase(in); }

void CDS_HydroModX::CBV::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CBase::Write(out);
    out.WriteI32(m_Loc);
    out.WriteI32(m_Mode);
    out.WriteDouble(m_dKv);
}

bool CDS_HydroModX::CBV::Read(CBinIStream& in)
{
    quint8 v = 0;
    if (!in.ReadU8(v) || v < 1 || v > kVersion || !ReadBase(in))
        return false;
    if (!in.ReadI32(m_Loc) || !in.ReadI32(m_Mode) || !in.ReadDouble(m_dKv))
        return false;
    // Valve versions 1 and 2 kept the balancing values behind the valve's own fields, not in the
    // base part. Version 1 has three such doubles, version 2 a fourth, and from version 3 none
    // follow.
    if (v <= 2 && !(in.ReadDouble(m_dBalOpening1) && in.ReadDouble(m_dBalMeasDp1) && in.ReadDouble(m_dBalOpeningResult)))
        return false;
    if (v == 2 && !in.ReadDouble(m_dBalValue))
        return false;
    return true;
}

void CDS_HydroModX::CDpC::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CBase::Write(out);
    out.WriteI32(m_iDpCParam1);
    out.WriteI32(m_iDpCParam2);
}

bool CDS_HydroModX::CDpC::Read(CBinIStream& in)
{
    quint8 v = 0;
    // Only the current version is accepted, unlike the valve and control valve records. Raising
    // kVersion without a branch here would make stored records unreadable.
    return in.ReadU8(v) && v == kVersion && ReadBase(in) && in.ReadI32(m_iDpCParam1) && in.ReadI32(m_iDpCParam2);
}

void CDS_HydroModX::CCv::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CBase::Write(out);
    out.WriteI32(m_iCvParam);
}

bool CDS_HydroModX::CCv::Read(CBinIStream& in)
{
    quint8 v = 0;
    if (!in.ReadU8(v) || v < 1 || v > kVersion || !ReadBase(in))
        return false;
    // A version 1 record ends with the base part, so m_iCvParam keeps the value it had from
    // construction.
    return v < 2 || in.ReadI32(m_iCvParam);
}

void CDS_HydroModX::CShutoffValve::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CBase::Write(out);
}

bool CDS_HydroModX::CShutoffValve::Read(CBinIStream& in)
{
    quint8 v = 0;
    return in.ReadU8(v) && v == kVersion && ReadBase(in);
}

// ---- The module

namespace {
template <typename T>
void WriteOptional(CBinOStream& out, const T* p)
{
    // The byte is written for a null pointer too, because ReadOptional expects one for each slot.
    out.WriteU8(p ? 1 : 0);
    if (p)
        p->Write(out);
}
} // namespace

void CDS_HydroModX::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CTable::Write(out);
    WriteBinString(out, m_HMName);
    WriteBinString(out, m_Description);
    // Read falls back on this kind when the stored scheme ID yields no scheme.
    out.WriteI32(GetCircuitKind());
    out.WriteI32(m_Pos);
    WriteID(out, m_WaterCharIDPtr);
    WriteBinString(out, m_SourceHMID);
    out.WriteU8(m_bCirIndex);
    out.WriteU8(m_bModule);
    out.WriteI32(qint32(m_mapMeasData.size()));
    for (const auto& [loc, m] : m_mapMeasData) {
        out.WriteI32(loc);
        m.Write(out);
    }
    out.WriteI16(m_sReserved16);
    out.WriteDouble(m_dValvMinDp);
    out.WriteU8(m_ucExportFlags);
    out.WriteDouble(m_dDesignQ);
    out.WriteI32(m_uid);
    out.WriteI32(qint32(m_mapValves.size()));
    for (const auto& [loc, v] : m_mapValves) {
        out.WriteI32(loc);
        v->Write(out);
    }
    WriteOptional(out, m_pDpC.get());
    WriteOptional(out, m_pCv.get());
    WriteOptional(out, m_pPipe[0].get());
    WriteOptional(out, m_pPipe[1].get());
    WriteOptional(out, m_pTerminalUnit.get());
    WriteID(out, m_SchemeIDPtr);
    out.WriteI32(m_ReturnType);
    out.WriteDouble(m_dQSec);
    out.WriteDouble(m_dTsSec);
    out.WriteDouble(m_dTrSec);
    WriteBinString(out, m_strQMID);
    // Index 1 goes before index 0, and Read takes them in the same order; swapping them on one
    // side only would exchange the two valves.
    WriteOptional(out, m_pShutoffValve[1].get());
    WriteOptional(out, m_pShutoffValve[0].get());
    WriteOptional(out, m_pPipe[2].get());
    WriteOptional(out, m_pPipe[3].get());
}

// A presence byte and, when present, the record into a fresh sub-record that replaces the slot's
// only once it has read; a failed one is dropped.
template <typename T, typename... Args>
bool CDS_HydroModX::ReadOptional(CBinIStream& in, std::unique_ptr<T>& slot, Args... args)
{
    quint8 present = 0;
    if (!in.ReadU8(present))
        return false;
    // Any byte other than 1 means that no record follows: nothing more is read and the slot is not
    // touched.
    if (present != 1)
        return true;
    auto made = std::make_unique<T>(args...);
    if (!made->Read(in))
        return false;
    slot = std::move(made);
    return true;
}

// Reads the single measurement that module versions below 10 stored inline, without key or version
// byte, and puts it at location 1. It is built in a local record, and the target is fetched only
// after the last read has succeeded.
bool CDS_HydroModX::ReadOldMeasurement(CBinIStream& in, int version)
{
    CMeasData m(this);
    m.Clear();
    m.m_Loc = 1;
    // The old form may hold fewer than four temperatures. With a count of 2, m_dT[0] and m_dT[1]
    // are read and the other two stay kNoTemp.
    for (double& t : m.m_dT)
        t = kNoTemp;
    qint32 count = 0;
    if (!in.ReadI32(m.m_iRefTemp) || !in.ReadI32(count) || count < 0 || count > 4)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!in.ReadDouble(m.m_dT[i]))
            return false;
    }
    if (!in.ReadI32(m.m_UsedDTSensor[0]) || !in.ReadI32(m.m_UsedDTSensor[1]) || !in.ReadDouble(m.m_dMeasDp))
        return false;
    if (version >= 7 && !in.ReadDouble(m.m_dMeasDpl))
        return false;
    if (!in.ReadU8(m.m_bFlag) || !in.ReadI32(m.m_MeasDate) || !in.ReadI32(m.m_BalDate) || !in.ReadI32(m.m_QMFlags) ||
        !in.ReadDouble(m.m_dBalMeasDp2))
        return false;
    // Before version 8 both values were single bytes. In either width the state comes first, the
    // reverse of the order in CMeasData::Write.
    if (version < 8) {
        quint8 state = 0, method = 0;
        if (!in.ReadU8(state) || !in.ReadU8(method))
            return false;
        m.m_iBalState = state;
        m.m_eBalanced = method;
    } else if (!in.ReadI32(m.m_iBalState) || !in.ReadI32(m.m_eBalanced)) {
        return false;
    }
    CMeasData* target = GetOrCreateMeasData(1);
    *target = m;
    return true;
}

bool CDS_HydroModX::ReadValves(CBinIStream& in)
{
    qint32 count = 0;
    if (!in.ReadI32(count) || !ValidCount(in, count, kMinValveEntry))
        return false;
    // Collected apart and moved in at the end, so a bad entry, a key outside 1 to 3 or a repeated
    // key leaves the present valves alone.
    std::map<int, std::unique_ptr<CBV>> valves;
    for (int i = 0; i < count; ++i) {
        qint32 key = 0;
        if (!in.ReadI32(key) || key < 1 || key > 3 || valves.count(key))
            return false;
        auto v = std::make_unique<CBV>(this, key, 0);
        if (!v->Read(in))
            return false;
        valves[key] = std::move(v);
    }
    m_mapValves = std::move(valves);
    return true;
}

// Each version test below admits fields that later versions added, so new fields need a higher
// kVersion and a test of their own. Top-level fields go straight into the module, so a false
// return can come after some of them have been replaced.
bool CDS_HydroModX::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion || !CTable::Read(in))
        return false;
    qint32 storedKind = 0;
    if (!ReadTextField(in, m_HMName) || !ReadTextField(in, m_Description) || !in.ReadI32(storedKind) || !in.ReadI32(m_Pos) ||
        !ReadID(in, m_WaterCharIDPtr) || !ReadBinString(in, m_SourceHMID, kIdLength) || !in.ReadU8(m_bCirIndex) ||
        !in.ReadU8(m_bModule))
        return false;
    if (version < 10) {
        if (!ReadOldMeasurement(in, version))
            return false;
    } else {
        qint32 count = 0;
        if (!in.ReadI32(count) || !ValidCount(in, count, kMinMeasEntry))
            return false;
        std::map<int, CMeasData> read;
        for (int i = 0; i < count; ++i) {
            qint32 key = 0;
            if (!in.ReadI32(key) || key < 1 || key > 3 || read.count(key))
                return false;
            CMeasData m(this);
            if (!m.Read(in))
                return false;
            read.emplace(key, m);
        }
        m_mapMeasData = std::move(read);
    }
    if (version >= 2 && !in.ReadI16(m_sReserved16))
        return false;
    if (version >= 3 && !in.ReadDouble(m_dValvMinDp))
        return false;
    if (version >= 4 && !(in.ReadU8(m_ucExportFlags) && in.ReadDouble(m_dDesignQ)))
        return false;
    if (version >= 5 && !in.ReadI32(m_uid))
        return false;
    if (version >= 6 && version <= 9) {
        // Versions 6 to 9 stored these two values here, behind the inline measurement, so they
        // complete the record that ReadOldMeasurement has just placed at location 1.
        CMeasData* m = GetOrCreateMeasData(1);
        if (!in.ReadDouble(m->m_dBalDistribDp) || !in.ReadDouble(m->m_dBalCircuitDp))
            return false;
    }
    if (!ReadValves(in) || !ReadOptional(in, m_pDpC, this, 0) || !ReadOptional(in, m_pCv, this, 0) ||
        !ReadOptional(in, m_pPipe[0], static_cast<IHydroModX*>(this), 0) ||
        !ReadOptional(in, m_pPipe[1], static_cast<IHydroModX*>(this), 1))
        return false;
    if (version >= 7 && !ReadOptional(in, m_pTerminalUnit, static_cast<IHydroModX*>(this)))
        return false;
    if (version >= 9 && !(ReadID(in, m_SchemeIDPtr) && in.ReadI32(m_ReturnType)))
        return false;
    if (version >= 12 && !(in.ReadDouble(m_dQSec) && in.ReadDouble(m_dTsSec) && in.ReadDouble(m_dTrSec)))
        return false;
    if (version >= 13 && !ReadTextField(in, m_strQMID))
        return false;
    if (version >= 14 && !(ReadOptional(in, m_pShutoffValve[1], this) && ReadOptional(in, m_pShutoffValve[0], this)))
        return false;
    if (version >= 16 && !ReadOptional(in, m_pPipe[2], static_cast<IHydroModX*>(this), 2))
        return false;
    if (version >= 17 && !ReadOptional(in, m_pPipe[3], static_cast<IHydroModX*>(this), 3))
        return false;
    // Version 15 adds no field; it marks the point from which a combined valve is no longer moved.
    // The move must follow the reading of m_pCv, which would otherwise replace its result.
    if (version <= 14)
        MoveCombinedValveToCv();
    // Versions below 9 carry no scheme ID, so the scheme is derived from the stored kind and the
    // two CDpC parameters, with 0 for each when there is no CDpC.
    if (!GetScheme()) {
        const int p1 = m_pDpC ? m_pDpC->m_iDpCParam1 : 0;
        const int p2 = m_pDpC ? m_pDpC->m_iDpCParam2 : 0;
        SetSchemeForKind(nullptr, storedKind, p1, p2, false, false, false);
    }
    return true;
}

// Turns the valve at location 1 into the control valve when its product is a control valve for
// which IsBCv holds. With no valve, no resolved product or another kind of product, nothing
// changes.
void CDS_HydroModX::MoveCombinedValveToCv()
{
    CBV* bv = GetValve(1);
    auto* product = bv ? dynamic_cast<const CDB_ControlValve*>(bv->GetIDPtr().MP) : nullptr;
    if (!product || !product->IsBCv())
        return;
    CCv* cv = GetOrCreateCv(1);
    cv->m_iCvParam = 1;
    cv->m_ProductIDPtr = bv->m_ProductIDPtr;
    cv->m_dDesignQ = bv->m_dDesignQ;
    cv->m_dMeasDpV = bv->m_dMeasDpV;
    cv->m_dDesignOpening = bv->m_dDesignOpening;
    cv->m_dCurOpening = bv->m_dCurOpening;
    cv->m_iMeasDateV = bv->m_iMeasDateV;
    cv->m_dBalOpening1 = bv->m_dBalOpening1;
    cv->m_dBalMeasDp1 = bv->m_dBalMeasDp1;
    cv->m_dBalOpeningResult = bv->m_dBalOpeningResult;
    cv->m_dBalValue = bv->m_dBalValue;
    cv->m_iBalParam = bv->m_iBalParam;
    // Must stay last: the map owns the valve, so erasing it earlier would leave bv dangling during
    // the copies.
    m_mapValves.erase(1);
}
