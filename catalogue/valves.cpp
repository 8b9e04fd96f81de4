#include "catalogue/valves.h"

#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/flowchar.h"
#include "catalogue/keyline.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/textdb.h"
#include "core/textwriter.h"

#include <initializer_list>
#include <utility>

TV_IMPLEMENT_CLASS(CDB_RegulatingValve)
TV_IMPLEMENT_CLASS(CDB_FixedOrifice)
TV_IMPLEMENT_CLASS(CDB_CommissioningSet)
TV_IMPLEMENT_CLASS(CDB_VenturiValve)
TV_IMPLEMENT_CLASS(CDB_ShutoffValve)

using namespace keyline;

namespace {
constexpr quint8 kValveVersion = 1;

// An ID that names something must name an object of exactly that class.
bool RefIsOfClass(const CData* pOwner, const QString& id, const char* className)
{
    if (IsNoID(id))
        return true;
    const CDataBase* pDB = pOwner->GetDB();
    const CData* p = pDB ? pDB->Get(id).MP : nullptr;
    return p && p->IsClass(QLatin1String(className));
}

// The own lines of a positional body, one ID per line; then the closing line. The writer quotes
// most IDs, so surrounding quotes are dropped for the ID to read back as written.
void ReadOwnLines(CBinIStream& in, int& lineCounter, std::initializer_list<QString*> ids)
{
    for (QString* id : ids)
        *id = CutID(Unquote(ReadDbTextLine(in, lineCounter, true)));
    ReadDbTextLine(in, lineCounter, true);
}

// Takes a key line that names the class; applies every key found in it.
bool ApplyKeys(QString& line, const char* className,
               std::initializer_list<std::pair<const char*, CCharRef*>> keys, const CData* pOwner, bool& taken)
{
    taken = TakeLine(line, QLatin1String(className), false);
    if (!taken)
        return false;
    const QString value = ValueOf(line);
    bool found = false;
    for (const auto& [key, ref] : keys) {
        if (line.contains(QLatin1String(key))) {
            ref->Set(pOwner, value);
            found = true;
        }
    }
    return found;
}

bool ReadIDs(CBinIStream& in, std::initializer_list<QString*> ids)
{
    for (QString* id : ids)
        if (!ReadBinString(in, *id, kBinIDCapacity))
            return false;
    return true;
}

void WriteOwnLine(CBinOStream& out, const QString& id, const QString& indent, bool quoted)
{
    WriteTextValue(out, IDLine(id), indent, quoted);
}
} // namespace

CData* CCharRef::Get(const CData* pOwner) const
{
    if (!pObj && !IsNoID(ID) && pOwner->GetDB()) {
        CData* p = pOwner->GetDB()->Get(ID).MP;
        if (p) {
            pObj = p;
            p->AddOwner(pOwner->GetIDPtr());
        }
    }
    return pObj;
}

void CCharRef::Set(const CData* pOwner, const QString& id)
{
    ID = CutID(id);
    if (pObj)
        pObj->RemoveOwner(pOwner->GetIDPtr());
    pObj = nullptr;
    Get(pOwner);
}

void CCharRef::Drop(const CData* pOwner) const
{
    if (CData* p = Get(pOwner))
        p->RemoveOwner(pOwner->GetIDPtr());
    pObj = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Regulating valve

CDB_RegulatingValve::CDB_RegulatingValve(CDataBase* pDB, const QString& ID) : CDB_KelProduct(pDB, ID) {}
CDB_RegulatingValve::~CDB_RegulatingValve() = default;

void CDB_RegulatingValve::SetCharactID(const QString& ID) { m_Charact.Set(this, ID); }

CDB_ValveCharacteristic* CDB_RegulatingValve::GetValveCharacteristic() const
{
    return dynamic_cast<CDB_ValveCharacteristic*>(m_Charact.Get(this));
}

CDB_Characteristic* CDB_RegulatingValve::GetCharacteristic() const { return GetValveCharacteristic(); }

double CDB_RegulatingValve::GetKvs() const
{
    const CDB_ValveCharacteristic* p = GetValveCharacteristic();
    return p ? p->GetKvMax(0) : -1.0;
}

bool CDB_RegulatingValve::IsCtrlPropMatching(int valveFunction, int secondCode) const
{
    const CDB_ControlProperties* p = GetCtrlProp();
    if (!p)
        return false;
    return (valveFunction > 2 || valveFunction == p->GetCvFunc()) &&
           (secondCode > 3 || secondCode == p->GetSecondCode());
}

bool CDB_RegulatingValve::CrossCheck()
{
    return CDB_KelProduct::CrossCheck() && RefIsOfClass(this, m_Charact.ID, "CDB_ValveCharacteristic");
}

void CDB_RegulatingValve::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_RegulatingValve*>(pTarget);
    if (!t)
        return;
    CDB_KelProduct::Copy(pTarget);
    t->SetCharactID(m_Charact.ID);
}

void CDB_RegulatingValve::DropReferences()
{
    CData::DropReferences();
    m_Charact.Drop(this);
}

bool CDB_RegulatingValve::SetKeyValue(QString& line)
{
    bool taken = false;
    const bool found = ApplyKeys(line, "CDB_RegulatingValve", {{"::CharactID=", &m_Charact}}, this, taken);
    return taken ? found : CDB_KelProduct::SetKeyValue(line);
}

void CDB_RegulatingValve::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadKelProductBlock(in, lineCounter);
    ReadOwnLines(in, lineCounter, {&m_Charact.ID});
    m_Charact.pObj = nullptr;
}

void CDB_RegulatingValve::WriteText(CBinOStream& out, const QString& indent) const
{
    if (GetClassName() == QLatin1String("CDB_RegulatingValve"))
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_KelProduct::WriteText(out, inner);
    WriteOwnLine(out, m_Charact.ID, inner, false);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_RegulatingValve::Write(CBinOStream& out) const
{
    out.WriteU8(kValveVersion);
    CDB_KelProduct::Write(out);
    WriteBinString(out, m_Charact.ID);
}

bool CDB_RegulatingValve::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != kValveVersion || !CDB_KelProduct::Read(in))
        return false;
    QString id;
    if (!ReadIDs(in, {&id}))
        return false;
    m_Charact.Set(this, QString());
    m_Charact.ID = id;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Fixed orifice

CDB_FixedOrifice::CDB_FixedOrifice(CDataBase* pDB, const QString& ID) : CDB_KelProduct(pDB, ID) {}
CDB_FixedOrifice::~CDB_FixedOrifice() = default;

void CDB_FixedOrifice::SetFixOCharID(const QString& ID) { m_FixO.Set(this, ID); }

CDB_FixOCharacteristic* CDB_FixedOrifice::GetFixOCharacteristic() const
{
    return dynamic_cast<CDB_FixOCharacteristic*>(m_FixO.Get(this));
}

CDB_Characteristic* CDB_FixedOrifice::GetCharacteristic() const
{
    // The fixed-orifice characteristic is no CDB_Characteristic, so this gives null; callers
    // take GetFixOCharacteristic.
    return dynamic_cast<CDB_Characteristic*>(m_FixO.Get(this));
}

double CDB_FixedOrifice::GetKvSignal() const
{
    const CDB_FixOCharacteristic* p = GetFixOCharacteristic();
    return p ? p->GetKvSignal() : -1.0;
}

double CDB_FixedOrifice::GetKvOrifice() const
{
    const CDB_FixOCharacteristic* p = GetFixOCharacteristic();
    return p ? p->GetKv() : -1.0;
}

bool CDB_FixedOrifice::CrossCheck()
{
    return CDB_KelProduct::CrossCheck() && RefIsOfClass(this, m_FixO.ID, "CDB_FixOCharacteristic");
}

void CDB_FixedOrifice::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_FixedOrifice*>(pTarget);
    if (!t)
        return;
    CDB_KelProduct::Copy(pTarget);
    t->SetFixOCharID(m_FixO.ID);
}

void CDB_FixedOrifice::DropReferences()
{
    CData::DropReferences();
    m_FixO.Drop(this);
}

bool CDB_FixedOrifice::SetKeyValue(QString& line)
{
    bool taken = false;
    const bool found = ApplyKeys(line, "CDB_FixedOrifice", {{"::FixOCharID=", &m_FixO}}, this, taken);
    return taken ? found : CDB_KelProduct::SetKeyValue(line);
}

void CDB_FixedOrifice::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadKelProductBlock(in, lineCounter);
    ReadOwnLines(in, lineCounter, {&m_FixO.ID});
    m_FixO.pObj = nullptr;
}

void CDB_FixedOrifice::WriteText(CBinOStream& out, const QString& indent) const
{
    if (GetClassName() == QLatin1String("CDB_FixedOrifice"))
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_KelProduct::WriteText(out, inner);
    WriteOwnLine(out, m_FixO.ID, inner, true);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_FixedOrifice::Write(CBinOStream& out) const
{
    out.WriteU8(kValveVersion);
    CDB_KelProduct::Write(out);
    WriteBinString(out, m_FixO.ID);
}

bool CDB_FixedOrifice::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != kValveVersion || !CDB_KelProduct::Read(in))
        return false;
    QString id;
    if (!ReadIDs(in, {&id}))
        return false;
    m_FixO.Set(this, QString());
    m_FixO.ID = id;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Commissioning set

CDB_CommissioningSet::CDB_CommissioningSet(CDataBase* pDB, const QString& ID) : CDB_KelProduct(pDB, ID) {}
CDB_CommissioningSet::~CDB_CommissioningSet() = default;

void CDB_CommissioningSet::SetFixOCharID(const QString& ID) { m_FixO.Set(this, ID); }
void CDB_CommissioningSet::SetDrvCurveID(const QString& ID) { m_DrvCurve.Set(this, ID); }

CDB_FixOCharacteristic* CDB_CommissioningSet::GetFixOCharacteristic() const
{
    return dynamic_cast<CDB_FixOCharacteristic*>(m_FixO.Get(this));
}

CDB_ValveCharacteristic* CDB_CommissioningSet::GetDrvCurve() const
{
    return dynamic_cast<CDB_ValveCharacteristic*>(m_DrvCurve.Get(this));
}

CDB_Characteristic* CDB_CommissioningSet::GetCharacteristic() const { return GetDrvCurve(); }

double CDB_CommissioningSet::GetKvSignal() const
{
    const CDB_FixOCharacteristic* p = GetFixOCharacteristic();
    return p ? p->GetKvSignal() : -1.0;
}

double CDB_CommissioningSet::GetKvOrifice() const
{
    const CDB_FixOCharacteristic* p = GetFixOCharacteristic();
    return p ? p->GetKv() : -1.0;
}

bool CDB_CommissioningSet::CrossCheck()
{
    return CDB_KelProduct::CrossCheck() && RefIsOfClass(this, m_FixO.ID, "CDB_FixOCharacteristic") &&
           RefIsOfClass(this, m_DrvCurve.ID, "CDB_ValveCharacteristic");
}

void CDB_CommissioningSet::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_CommissioningSet*>(pTarget);
    if (!t)
        return;
    CDB_KelProduct::Copy(pTarget);
    t->SetFixOCharID(m_FixO.ID);
    t->SetDrvCurveID(m_DrvCurve.ID);
}

void CDB_CommissioningSet::DropReferences()
{
    CData::DropReferences();
    m_FixO.Drop(this);
    m_DrvCurve.Drop(this);
}

bool CDB_CommissioningSet::SetKeyValue(QString& line)
{
    bool taken = false;
    const bool found = ApplyKeys(line, "CDB_CommissioningSet",
                                 {{"::FixOCharID=", &m_FixO}, {"::DrvCurveID=", &m_DrvCurve}}, this, taken);
    return taken ? found : CDB_KelProduct::SetKeyValue(line);
}

void CDB_CommissioningSet::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadKelProductBlock(in, lineCounter);
    ReadOwnLines(in, lineCounter, {&m_FixO.ID, &m_DrvCurve.ID});
    m_FixO.pObj = nullptr;
    m_DrvCurve.pObj = nullptr;
}

void CDB_CommissioningSet::WriteText(CBinOStream& out, const QString& indent) const
{
    if (GetClassName() == QLatin1String("CDB_CommissioningSet"))
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_KelProduct::WriteText(out, inner);
    WriteOwnLine(out, m_FixO.ID, inner, true);
    WriteOwnLine(out, m_DrvCurve.ID, inner, true);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_CommissioningSet::Write(CBinOStream& out) const
{
    out.WriteU8(kValveVersion);
    CDB_KelProduct::Write(out);
    WriteBinString(out, m_FixO.ID);
    WriteBinString(out, m_DrvCurve.ID);
}

bool CDB_CommissioningSet::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != kValveVersion || !CDB_KelProduct::Read(in))
        return false;
    QString fixo, drv;
    if (!ReadIDs(in, {&fixo, &drv}))
        return false;
    m_FixO.Set(this, QString());
    m_DrvCurve.Set(this, QString());
    m_FixO.ID = fixo;
    m_DrvCurve.ID = drv;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Venturi valve

CDB_VenturiValve::CDB_VenturiValve(CDataBase* pDB, const QString& ID) : CDB_KelProduct(pDB, ID) {}
CDB_VenturiValve::~CDB_VenturiValve() = default;

void CDB_VenturiValve::SetVenturiCharID(const QString& ID) { m_Venturi.Set(this, ID); }
void CDB_VenturiValve::SetVvCurveID(const QString& ID) { m_VvCurve.Set(this, ID); }

CDB_VenturiCharacteristic* CDB_VenturiValve::GetVenturiCharacteristic() const
{
    return dynamic_cast<CDB_VenturiCharacteristic*>(m_Venturi.Get(this));
}

CDB_ValveCharacteristic* CDB_VenturiValve::GetVvCurve() const
{
    return dynamic_cast<CDB_ValveCharacteristic*>(m_VvCurve.Get(this));
}

CDB_Characteristic* CDB_VenturiValve::GetCharacteristic() const { return GetVvCurve(); }

double CDB_VenturiValve::GetKvSignal() const
{
    const CDB_VenturiCharacteristic* p = GetVenturiCharacteristic();
    return p ? p->GetKvSignal() : -1.0;
}

bool CDB_VenturiValve::CrossCheck()
{
    return CDB_KelProduct::CrossCheck() && RefIsOfClass(this, m_VvCurve.ID, "CDB_ValveCharacteristic") &&
           RefIsOfClass(this, m_Venturi.ID, "CDB_VenturiCharacteristic");
}

void CDB_VenturiValve::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_VenturiValve*>(pTarget);
    if (!t)
        return;
    CDB_KelProduct::Copy(pTarget);
    t->SetVenturiCharID(m_Venturi.ID);
    t->SetVvCurveID(m_VvCurve.ID);
}

void CDB_VenturiValve::DropReferences()
{
    CData::DropReferences();
    m_Venturi.Drop(this);
    m_VvCurve.Drop(this);
}

bool CDB_VenturiValve::SetKeyValue(QString& line)
{
    bool taken = false;
    const bool found = ApplyKeys(line, "CDB_VenturiValve",
                                 {{"::VenturiCharID=", &m_Venturi}, {"::VvCurveID=", &m_VvCurve}}, this, taken);
    return taken ? found : CDB_KelProduct::SetKeyValue(line);
}

void CDB_VenturiValve::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadKelProductBlock(in, lineCounter);
    ReadOwnLines(in, lineCounter, {&m_Venturi.ID, &m_VvCurve.ID});
    m_Venturi.pObj = nullptr;
    m_VvCurve.pObj = nullptr;
}

void CDB_VenturiValve::WriteText(CBinOStream& out, const QString& indent) const
{
    if (GetClassName() == QLatin1String("CDB_VenturiValve"))
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_KelProduct::WriteText(out, inner);
    WriteOwnLine(out, m_Venturi.ID, inner, true);
    WriteOwnLine(out, m_VvCurve.ID, inner, true);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_VenturiValve::Write(CBinOStream& out) const
{
    out.WriteU8(kValveVersion);
    CDB_KelProduct::Write(out);
    WriteBinString(out, m_Venturi.ID);
    WriteBinString(out, m_VvCurve.ID);
}

bool CDB_VenturiValve::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != kValveVersion || !CDB_KelProduct::Read(in))
        return false;
    QString venturi, curve;
    if (!ReadIDs(in, {&venturi, &curve}))
        return false;
    m_Venturi.Set(this, QString());
    m_VvCurve.Set(this, QString());
    m_Venturi.ID = venturi;
    m_VvCurve.ID = curve;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Shut-off valve

CDB_ShutoffValve::CDB_ShutoffValve(CDataBase* pDB, const QString& ID) : CDB_KelProduct(pDB, ID) {}
CDB_ShutoffValve::~CDB_ShutoffValve() = default;

void CDB_ShutoffValve::SetValveCurveID(const QString& ID) { m_ValveCurve.Set(this, ID); }

CDB_ValveCharacteristic* CDB_ShutoffValve::GetValveCharacteristic() const
{
    return dynamic_cast<CDB_ValveCharacteristic*>(m_ValveCurve.Get(this));
}

CDB_Characteristic* CDB_ShutoffValve::GetCharacteristic() const { return GetValveCharacteristic(); }

double CDB_ShutoffValve::GetKvs() const
{
    const CDB_ValveCharacteristic* p = GetValveCharacteristic();
    return p ? p->GetKvMax(0) : -1.0;
}

double CDB_ShutoffValve::GetDp(double q, double rho) const
{
    if (q == 0 || rho == 0)
        return 0;
    const double kvs = GetKvs();
    if (kvs == -1.0)
        return -1.0;
    return CalcDpFromQKv(q, kvs, rho);
}

bool CDB_ShutoffValve::CrossCheck()
{
    return CDB_KelProduct::CrossCheck() && RefIsOfClass(this, m_ValveCurve.ID, "CDB_ValveCharacteristic");
}

void CDB_ShutoffValve::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_ShutoffValve*>(pTarget);
    if (!t)
        return;
    CDB_KelProduct::Copy(pTarget);
    t->SetValveCurveID(m_ValveCurve.ID);
}

void CDB_ShutoffValve::DropReferences()
{
    CData::DropReferences();
    m_ValveCurve.Drop(this);
}

bool CDB_ShutoffValve::SetKeyValue(QString& line)
{
    bool taken = false;
    const bool found = ApplyKeys(line, "CDB_ShutoffValve", {{"::ValveCurveID=", &m_ValveCurve}}, this, taken);
    return taken ? found : CDB_KelProduct::SetKeyValue(line);
}

void CDB_ShutoffValve::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadKelProductBlock(in, lineCounter);
    QString id;
    ReadOwnLines(in, lineCounter, {&id});
    SetValveCurveID(id);
}

void CDB_ShutoffValve::WriteText(CBinOStream& out, const QString& indent) const
{
    if (GetClassName() == QLatin1String("CDB_ShutoffValve"))
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_KelProduct::WriteText(out, inner);
    WriteOwnLine(out, m_ValveCurve.ID, inner, true);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_ShutoffValve::Write(CBinOStream& out) const
{
    out.WriteU8(kValveVersion);
    CDB_KelProduct::Write(out);
    WriteBinString(out, m_ValveCurve.ID);
}

bool CDB_ShutoffValve::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != kValveVersion || !CDB_KelProduct::Read(in))
        return false;
    QString id;
    if (!ReadIDs(in, {&id}))
        return false;
    m_ValveCurve.Set(this, QString());
    m_ValveCurve.ID = id;
    return true;
}
