/*
 * Implements valve products that add one or two characteristic IDs to CDB_KelProduct. An ID
 * arrives through a setter, a key line, a text body or a binary record, and the object behind it
 * is fetched and cast to the expected class when a Kv value or the characteristic is asked for.
 * Storage runs through shared helpers that tell the IDs apart by position alone, so a class must
 * list them in the same order for reading and writing. The two measuring valves share one
 * template, to which the concrete class supplies its class name and keys.
 */
#include "catalogue/valves.h"

#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/flowchar.h"
#include "catalogue/bodylines.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/textdb.h"
#include "core/textwriter.h"

#include <initializer_list>
#include <utility>
#include <vector>

TV_IMPLEMENT_CLASS(CDB_RegulatingValve)
TV_IMPLEMENT_CLASS(CDB_FixedOrifice)
TV_IMPLEMENT_CLASS(CDB_CommissioningSet)
TV_IMPLEMENT_CLASS(CDB_VenturiValve)
TV_IMPLEMENT_CLASS(CDB_ShutoffValve)

using namespace bodylines;

namespace {
// Shared by the records of all the valve classes here, so a new layout for one of them affects the
// others too.
constexpr quint8 kValveVersion = 1;

// The own lines of a positional body, one ID per line; then the closing line. The writer quotes
// most IDs, so surrounding quotes are dropped for the ID to read back as written.
void ReadOwnLines(CBinIStream& in, int& lineCounter, std::initializer_list<QString*> ids)
{
    // Quotes are removed before the cut, so they do not use up the capacity of the ID.
    for (QString* id : ids)
        *id = CutID(Unquote(ReadDbTextLine(in, lineCounter, true)));
    ReadDbTextLine(in, lineCounter, true);
}

bool ReadIDs(CBinIStream& in, std::initializer_list<QString*> ids)
{
    // IDs read before a failure are already stored in their targets, which is why ReadValveRecord
    // passes locals.
    for (QString* id : ids)
        if (!ReadBinString(in, *id, kBinIDCapacity))
            return false;
    return true;
}

void WriteOwnLine(CBinOStream& out, const QString& id, const QString& indent, bool quoted)
{
    WriteTextValue(out, IDLine(id), indent, quoted);
}

// The valve classes below add only referenced IDs to the product; their stored forms share
// these. The text block: the class line when the object is of exactly `ownClass`, then the
// product's lines and one line an ID (quoted as flagged).
void WriteValveText(const CDB_KelProduct& valve, const QString& ownClass, CBinOStream& out, const QString& indent,
                    std::initializer_list<std::pair<QString, bool>> ids)
{
    // An object of a further derived class gets no class line here, since this level is then only
    // a part of its body.
    if (valve.GetClassName() == ownClass)
        valve.CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    // The qualified call is essential: a plain virtual call would land in the valve's own
    // WriteText and recurse without end. The product's lines form a block inside this one,
    // indented one tab deeper.
    valve.CDB_KelProduct::WriteText(out, inner);
    for (const auto& [id, quoted] : ids)
        WriteOwnLine(out, id, inner, quoted);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

// The binary record: the version, the product's fields, the IDs.
void WriteValveRecord(const CDB_KelProduct& valve, CBinOStream& out, std::initializer_list<QString> ids)
{
    out.WriteU8(kValveVersion);
    // Qualified for the same reason as in WriteValveText; the virtual Write would come straight
    // back here.
    valve.CDB_KelProduct::Write(out);
    for (const QString& id : ids)
        WriteBinString(out, id);
}

// The binary record back; the references take the IDs only when all were read.
bool ReadValveRecord(CDB_KelProduct& valve, CBinIStream& in, std::initializer_list<CCharRef*> refs)
{
    quint8 version = 0;
    // The product's fields are taken at this step, so a record that breaks off in the IDs leaves
    // the new product data beside the old references.
    if (!in.ReadU8(version) || version != kValveVersion || !valve.CDB_KelProduct::Read(in))
        return false;
    // One local for each reference, in the same order, which also keeps the iterator below within
    // range.
    std::vector<QString> ids(refs.size());
    for (QString& id : ids)
        if (!ReadIDs(in, {&id}))
            return false;
    // The old references are let go through Set first, because the assignment below changes
    // nothing but the ID text.
    for (CCharRef* ref : refs)
        ref->Set(&valve, QString());
    auto id = ids.cbegin();
    for (CCharRef* ref : refs)
        ref->ID = *id++;
    return true;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Regulating valve

CDB_RegulatingValve::CDB_RegulatingValve(CDataBase* pDB, const QString& ID) : CDB_KelProduct(pDB, ID) {}
CDB_RegulatingValve::~CDB_RegulatingValve() = default;

// The valve passes itself as the owner of the reference; Get and Drop are given the same owner.
void CDB_RegulatingValve::SetCharactID(const QString& ID) { m_Charact.Set(this, ID); }

CDB_ValveCharacteristic* CDB_RegulatingValve::GetValveCharacteristic() const
{
    // Null also when the ID leads to an object of another class, so callers have to test the
    // result.
    return dynamic_cast<CDB_ValveCharacteristic*>(m_Charact.Get(this));
}

CDB_Characteristic* CDB_RegulatingValve::GetCharacteristic() const { return GetValveCharacteristic(); }

double CDB_RegulatingValve::GetKvs() const
{
    const CDB_ValveCharacteristic* p = GetValveCharacteristic();
    // -1 marks a valve without a usable characteristic and must not enter a calculation as a Kv
    // value.
    return p ? p->GetKvMax(0) : -1.0;
}

bool CDB_RegulatingValve::IsCtrlPropMatching(int valveFunction, int secondCode) const
{
    const CDB_ControlProperties* p = GetCtrlProp();
    if (!p)
        return false;
    // Values above 2 and 3 work as wildcards, and both conditions must hold. With valveFunction 3
    // any function passes; with 1 only a valve whose GetCvFunc is 1 does. A valve without control
    // properties has already failed, even for two wildcards.
    return (valveFunction > 2 || valveFunction == p->GetCvFunc()) &&
           (secondCode > 3 || secondCode == p->GetSecondCode());
}

bool CDB_RegulatingValve::CrossCheck()
{
    // The class named here has to stay the one GetValveCharacteristic casts to, or a reference
    // could pass the check and still give null.
    return CDB_KelProduct::CrossCheck() && NamesClassOrNone(GetDB(), m_Charact.ID, "CDB_ValveCharacteristic");
}

void CDB_RegulatingValve::Copy(CData* pTarget) const
{
    // A target of another class is left untouched, the product's fields included.
    auto* t = dynamic_cast<CDB_RegulatingValve*>(pTarget);
    if (!t)
        return;
    CDB_KelProduct::Copy(pTarget);
    // Goes through the target's setter, so that the target and not this valve becomes the owner of
    // its reference.
    t->SetCharactID(m_Charact.ID);
}

void CDB_RegulatingValve::DropReferences()
{
    // The product lets go of its own references first; this level then adds the one it holds.
    CDB_KelProduct::DropReferences();
    m_Charact.Drop(this);
}

bool CDB_RegulatingValve::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName());
    // A line naming this class is settled here, even when its key is unknown; only lines naming
    // another class go on to the product and from there down the bases.
    return key.Named() ? key.Apply(this, {{"::CharactID=", EKeyKind::ID, &m_Charact}}) : CDB_KelProduct::SetKeyValue(line);
}

void CDB_RegulatingValve::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    // ReadInheritedForm reads nothing when it returns false. The line in first was then the
    // opening brace, so the product's block follows directly.
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadKelProductBlock(in, lineCounter);
    ReadOwnLines(in, lineCounter, {&m_Charact.ID});
}

// Reads the valve as a block whose opening line has not been consumed yet. Unlike ReadText it does
// not look for the inherited form.
void CDB_RegulatingValve::ReadRegulatingValveBlock(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // the opening line
    ReadKelProductBlock(in, lineCounter);
    ReadOwnLines(in, lineCounter, {&m_Charact.ID});
}

void CDB_RegulatingValve::WriteText(CBinOStream& out, const QString& indent) const
{
    // The false flag writes this ID without quotes, while the other valve classes here quote
    // theirs.
    WriteValveText(*this, StaticClassName(), out, indent, {{m_Charact.ID, false}});
}

void CDB_RegulatingValve::Write(CBinOStream& out) const { WriteValveRecord(*this, out, {m_Charact.ID}); }

bool CDB_RegulatingValve::Read(CBinIStream& in) { return ReadValveRecord(*this, in, {&m_Charact}); }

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
    // -1 when no fixed-orifice characteristic can be reached; GetKvOrifice uses the same mark.
    return p ? p->GetKvSignal() : -1.0;
}

double CDB_FixedOrifice::GetKvOrifice() const
{
    const CDB_FixOCharacteristic* p = GetFixOCharacteristic();
    return p ? p->GetKv() : -1.0;
}

bool CDB_FixedOrifice::CrossCheck()
{
    // Must name the class GetFixOCharacteristic casts to.
    return CDB_KelProduct::CrossCheck() && NamesClassOrNone(GetDB(), m_FixO.ID, "CDB_FixOCharacteristic");
}

void CDB_FixedOrifice::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_FixedOrifice*>(pTarget);
    if (!t)
        return;
    CDB_KelProduct::Copy(pTarget);
    // Only the ID travels to the copy, which then holds a reference of its own.
    t->SetFixOCharID(m_FixO.ID);
}

void CDB_FixedOrifice::DropReferences()
{
    CDB_KelProduct::DropReferences();
    m_FixO.Drop(this);
}

bool CDB_FixedOrifice::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName());
    // One key is known at this level; a line that names a base class is left to the product.
    return key.Named() ? key.Apply(this, {{"::FixOCharID=", EKeyKind::ID, &m_FixO}}) : CDB_KelProduct::SetKeyValue(line);
}

void CDB_FixedOrifice::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadKelProductBlock(in, lineCounter);
    ReadOwnLines(in, lineCounter, {&m_FixO.ID});
}

void CDB_FixedOrifice::WriteText(CBinOStream& out, const QString& indent) const
{
    WriteValveText(*this, StaticClassName(), out, indent, {{m_FixO.ID, true}});
}

void CDB_FixedOrifice::Write(CBinOStream& out) const { WriteValveRecord(*this, out, {m_FixO.ID}); }

bool CDB_FixedOrifice::Read(CBinIStream& in) { return ReadValveRecord(*this, in, {&m_FixO}); }

// ---------------------------------------------------------------------------------------------
// Measuring valves with a signal characteristic and a valve curve

template <class Derived, class TSignal>
TSignal* CDB_SignalCurveValve<Derived, TSignal>::SignalChar() const
{
    // TSignal is the only type that differs between the two measuring valves; an object of any
    // other class gives null.
    return dynamic_cast<TSignal*>(m_Signal.Get(this));
}

template <class Derived, class TSignal>
CDB_ValveCharacteristic* CDB_SignalCurveValve<Derived, TSignal>::CurveChar() const
{
    return dynamic_cast<CDB_ValveCharacteristic*>(m_Curve.Get(this));
}

// Of the two references the valve curve serves as the product's characteristic. The signal one is
// reached through SignalChar and supplies only the measuring values.
template <class Derived, class TSignal>
CDB_Characteristic* CDB_SignalCurveValve<Derived, TSignal>::GetCharacteristic() const
{
    return CurveChar();
}

template <class Derived, class TSignal>
double CDB_SignalCurveValve<Derived, TSignal>::GetKvSignal() const
{
    const TSignal* p = SignalChar();
    return p ? p->GetKvSignal() : -1.0;
}

template <class Derived, class TSignal>
bool CDB_SignalCurveValve<Derived, TSignal>::CrossCheck()
{
    // kSignalClass has to name the same class as the TSignal argument, since SignalChar casts to
    // that type.
    return CDB_KelProduct::CrossCheck() && NamesClassOrNone(GetDB(), m_Signal.ID, Derived::kSignalClass) &&
           NamesClassOrNone(GetDB(), m_Curve.ID, "CDB_ValveCharacteristic");
}

template <class Derived, class TSignal>
void CDB_SignalCurveValve<Derived, TSignal>::Copy(CData* pTarget) const
{
    // The cast is to Derived, not to the template: a commissioning set is not copied into a
    // Venturi valve, although both hold a signal and a curve.
    auto* t = dynamic_cast<Derived*>(pTarget);
    if (!t)
        return;
    CDB_KelProduct::Copy(pTarget);
    t->m_Signal.Set(t, m_Signal.ID);
    t->m_Curve.Set(t, m_Curve.ID);
}

template <class Derived, class TSignal>
void CDB_SignalCurveValve<Derived, TSignal>::DropReferences()
{
    CDB_KelProduct::DropReferences();
    m_Signal.Drop(this);
    m_Curve.Drop(this);
}

template <class Derived, class TSignal>
bool CDB_SignalCurveValve<Derived, TSignal>::SetKeyValue(const QString& line)
{
    // The template has no class name of its own, so key lines name the concrete class, and both
    // keys belong to that one level.
    const CKeyLine key(line, Derived::StaticClassName());
    return key.Named() ? key.Apply(this, {{Derived::kSignalKey, EKeyKind::ID, &m_Signal}, {Derived::kCurveKey, EKeyKind::ID, &m_Curve}}) : CDB_KelProduct::SetKeyValue(line);
}

template <class Derived, class TSignal>
void CDB_SignalCurveValve<Derived, TSignal>::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadKelProductBlock(in, lineCounter);
    // Signal first, curve second, as in WriteText. The lines carry no names, so a changed order
    // would silently exchange the two IDs.
    ReadOwnLines(in, lineCounter, {&m_Signal.ID, &m_Curve.ID});
}

template <class Derived, class TSignal>
void CDB_SignalCurveValve<Derived, TSignal>::WriteText(CBinOStream& out, const QString& indent) const
{
    WriteValveText(*this, Derived::StaticClassName(), out, indent, {{m_Signal.ID, true}, {m_Curve.ID, true}});
}

template <class Derived, class TSignal>
void CDB_SignalCurveValve<Derived, TSignal>::Write(CBinOStream& out) const
{
    WriteValveRecord(*this, out, {m_Signal.ID, m_Curve.ID});
}

template <class Derived, class TSignal>
bool CDB_SignalCurveValve<Derived, TSignal>::Read(CBinIStream& in)
{
    // The same order as in Write, for the same reason: the record does not say which ID is which.
    return ReadValveRecord(*this, in, {&m_Signal, &m_Curve});
}

// The member definitions live in this source file, so these instantiations provide them to the
// rest of the program. They must stand after the definitions, and a further valve class built on
// the template needs a line of its own.
template class CDB_SignalCurveValve<CDB_CommissioningSet, CDB_FixOCharacteristic>;
template class CDB_SignalCurveValve<CDB_VenturiValve, CDB_VenturiCharacteristic>;

CDB_CommissioningSet::CDB_CommissioningSet(CDataBase* pDB, const QString& ID) : CDB_SignalCurveValve(pDB, ID) {}
CDB_CommissioningSet::~CDB_CommissioningSet() = default;

double CDB_CommissioningSet::GetKvOrifice() const
{
    // Only this measuring valve offers the value, because its signal characteristic is the
    // fixed-orifice one.
    const CDB_FixOCharacteristic* p = GetFixOCharacteristic();
    return p ? p->GetKv() : -1.0;
}

CDB_VenturiValve::CDB_VenturiValve(CDataBase* pDB, const QString& ID) : CDB_SignalCurveValve(pDB, ID) {}
CDB_VenturiValve::~CDB_VenturiValve() = default;

// ---------------------------------------------------------------------------------------------
// Shut-off valve

CDB_ShutoffValve::CDB_ShutoffValve(CDataBase* pDB, const QString& ID) : CDB_KelProduct(pDB, ID) {}
CDB_ShutoffValve::~CDB_ShutoffValve() = default;

void CDB_ShutoffValve::SetValveCurveID(const QString& ID) { m_ValveCurve.Set(this, ID); }

CDB_ValveCharacteristic* CDB_ShutoffValve::GetValveCharacteristic() const
{
    // Null without a curve or with an object of another class, which GetKvs turns into -1.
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
    // Tested before the Kv value, so a valve without a curve gives 0 at zero flow and -1 only at a
    // real flow. The test also keeps a zero density out of the calculation.
    if (q == 0 || rho == 0)
        return 0;
    const double kvs = GetKvs();
    // The exact comparison works because GetKvs returns this very literal when there is no curve.
    if (kvs == -1.0)
        return -1.0;
    return CalcDpFromQKv(q, kvs, rho);
}

bool CDB_ShutoffValve::CrossCheck()
{
    // Keeps the reference to the class GetValveCharacteristic expects.
    return CDB_KelProduct::CrossCheck() && NamesClassOrNone(GetDB(), m_ValveCurve.ID, "CDB_ValveCharacteristic");
}

void CDB_ShutoffValve::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_ShutoffValve*>(pTarget);
    if (!t)
        return;
    CDB_KelProduct::Copy(pTarget);
    // The target registers the curve under itself; nothing resolved here is shared with it.
    t->SetValveCurveID(m_ValveCurve.ID);
}

void CDB_ShutoffValve::DropReferences()
{
    CDB_KelProduct::DropReferences();
    m_ValveCurve.Drop(this);
}

bool CDB_ShutoffValve::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName());
    return key.Named() ? key.Apply(this, {{"::ValveCurveID=", EKeyKind::ID, &m_ValveCurve}}) : CDB_KelProduct::SetKeyValue(line);
}

void CDB_ShutoffValve::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadKelProductBlock(in, lineCounter);
    QString id;
    ReadOwnLines(in, lineCounter, {&id});
    // Read into a local first, because the setter takes the ID together with this valve as the
    // owner of the reference.
    SetValveCurveID(id);
}

void CDB_ShutoffValve::WriteText(CBinOStream& out, const QString& indent) const
{
    WriteValveText(*this, StaticClassName(), out, indent, {{m_ValveCurve.ID, true}});
}

void CDB_ShutoffValve::Write(CBinOStream& out) const { WriteValveRecord(*this, out, {m_ValveCurve.ID}); }

bool CDB_ShutoffValve::Read(CBinIStream& in) { return ReadValveRecord(*this, in, {&m_ValveCurve}); }
