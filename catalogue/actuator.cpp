#include "catalogue/actuator.h"

#include "catalogue/bodylines.h"
#include "catalogue/multistring.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/fieldtab.h"
#include "core/numformat.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/units.h"

TV_IMPLEMENT_CLASS(CDB_Actuator)
TV_IMPLEMENT_CLASS(CDB_ThermostaticActuator)

using namespace bodylines;

namespace {
constexpr quint8 kActuatorVersion = 3;
constexpr quint8 kThermoVersion = 1;
// A record's list count above this is damage, not data.
constexpr qint32 kMaxForceValues = 4096;




QString NoQuotes(QString text) { return text.remove(u'"'); }

void ResolvedRef(IDPTR& ref, const QString& ID, CDataBase* pDB)
{
    SetRef(ref, ID);
    ref.DB = pDB;
    ref.Resolve();
}

void UnresolvedRef(IDPTR& ref, const QString& ID, CDataBase* pDB)
{
    SetRef(ref, ID);
    ref.DB = pDB;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CDB_Actuator

CDB_Actuator::CDB_Actuator(CDataBase* pDB, const QString& ID) : CDB_Thing(pDB, ID) { SetKordexVersion(0); }

CDB_Actuator::~CDB_Actuator() = default;

QString CDB_Actuator::GetName() const { return bodylines::TranslatedOrKey(m_Name); }
QString CDB_Actuator::GetDescription() const { return bodylines::TranslatedOrKey(m_Description); }
QString CDB_Actuator::GetFamily() const { return TextOf(GetFamilyIDPtr()); }
QString CDB_Actuator::GetType() const { return TextOf(GetTypeIDPtr()); }
QString CDB_Actuator::GetVersion() const { return TextOf(GetVersionIDPtr()); }
QString CDB_Actuator::GetArtNum(bool) const { return m_Reference; }

double CDB_Actuator::GetMaxForceTorque(int index) const
{
    if (index < 0 || size_t(index) >= m_MaxForceTorque.size())
        return -1;
    return m_MaxForceTorque[size_t(index)];
}

QString CDB_Actuator::GetMaxForceTorqueStr(int index, bool withUnit) const
{
    const double v = GetMaxForceTorque(index);
    if (!(v > 0))
        return QStringLiteral("-");
    return FormatPhysValue(m_iOpeningType != 0 ? PHYS_TORQUE : PHYS_FORCE, v, withUnit);
}

double CDB_Actuator::GetListKey() { return m_MaxForceTorque.empty() ? -1 : m_MaxForceTorque.front(); }

bool CDB_Actuator::HasDocumentation() const { return AppServices().FindDocReference(m_Reference) != 0; }

bool CDB_Actuator::IsQrsAvailable() const
{
    if (m_QrsFileID.left(kBinIDCapacity) == QLatin1String("NO_ID") || !GetDB())
        return false;
    const CDB_MultiString* pDoc = dynamic_cast<const CDB_MultiString*>(GetDB()->Get(m_QrsFileID).MP);
    return pDoc && pDoc->GetString(2) == QLatin1String("1");
}

bool CDB_Actuator::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName());
    if (!key.Named())
        return CDB_Thing::SetKeyValue(line);
    if (key.Apply(this, {{"::Reference=", EKeyKind::Text, &m_Reference},
                         {"::Name=", EKeyKind::Text, &m_Name},
                         {"::Description=", EKeyKind::Text, &m_Description},
                         {"::OpeningType=", EKeyKind::Constant, &m_iOpeningType},
                         {"::Stroke=", EKeyKind::Double, &m_dStroke}}))
        return true;
    const QString& value = key.Value();
    CDataBase* pDB = GetDB();
    if (key.Is("::FamilyID=")) {
        ResolvedRef(m_FamilyID, value, pDB);
    } else if (key.Is("::CatFileID=")) {
        m_CatFileID = CutID(value);
    } else if (key.Is("::QrsFileID=")) {
        m_QrsFileID = CutID(value);
    } else if (key.Is("::TypeID=")) {
        ResolvedRef(m_TypeID, value, pDB);
    } else if (key.Is("::VersionID=")) {
        ResolvedRef(m_VersionID, value, pDB);
    } else if (key.Is("::MaxForceTorque=")) {
        m_MaxForceTorque.clear();
        ReadDoubleArray(m_MaxForceTorque, value);
    } else if (key.Is("::ActAccessGroupID=")) {
        UnresolvedRef(m_ActAccessGroupID, value, pDB);
    } else if (key.Is("::ActAdapterGroupID=")) {
        UnresolvedRef(m_ActAdapterGroupID, value, pDB);
    } else {
        return false;
    }
    return true;
}

void CDB_Actuator::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadActuatorRest(in, lineCounter);
}

void CDB_Actuator::ReadActuatorBlock(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // the opening line
    ReadActuatorRest(in, lineCounter);
}

void CDB_Actuator::ReadActuatorRest(CBinIStream& in, int& lineCounter)
{
    CDB_Thing::ReadText(in, lineCounter);
    auto next = [&] { return ReadDbTextLine(in, lineCounter, true); };
    m_Reference = NoQuotes(next());
    m_Name = NoQuotes(next());
    m_Description = NoQuotes(next());
    CDataBase* pDB = GetDB();
    ResolvedRef(m_FamilyID, next(), pDB);
    m_CatFileID = CutID(next());
    m_QrsFileID = CutID(next());
    ResolvedRef(m_TypeID, next(), pDB);
    ResolvedRef(m_VersionID, next(), pDB);
    if (pDB) {
        m_iOpeningType = pDB->ReadConstExpr(in, lineCounter);
    } else {
        next();
        m_iOpeningType = 0;
    }
    m_MaxForceTorque.clear();
    ReadDoubleArray(m_MaxForceTorque, next());
    m_dStroke = LeadingNumber(next());
    UnresolvedRef(m_ActAccessGroupID, next(), pDB);
    UnresolvedRef(m_ActAdapterGroupID, next(), pDB);
    next(); // the closing line
}

void CDB_Actuator::WriteActuatorBlock(CBinOStream& out, const QString& indent) const
{
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_Thing::WriteText(out, inner);
    WriteTextValue(out, m_Reference, inner, true);
    WriteTextValue(out, m_Name, inner, true);
    WriteTextValue(out, m_Description, inner, true);
    WriteTextValue(out, IDLine(m_FamilyID.ID), inner);
    WriteTextValue(out, IDLine(m_CatFileID), inner);
    WriteTextValue(out, IDLine(m_QrsFileID), inner);
    WriteTextValue(out, IDLine(m_TypeID.ID), inner);
    WriteTextValue(out, IDLine(m_VersionID.ID), inner);
    QString opening;
    if (m_iOpeningType == 0)
        opening = QStringLiteral("#eOPENTYPE_Linear");
    else if (m_iOpeningType == 1)
        opening = QStringLiteral("#eOPENTYPE_Circular");
    WriteTextValue(out, opening, inner);
    QStringList forces;
    for (double v : m_MaxForceTorque)
        forces << FormatTextDouble(v, false);
    WriteTextValue(out, forces.join(QStringLiteral(" \\ ")), inner);
    WriteTextValue(out, FormatTextDouble(m_dStroke, false), inner);
    WriteTextValue(out, IDLine(m_ActAccessGroupID.ID), inner);
    WriteTextValue(out, IDLine(m_ActAdapterGroupID.ID), inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_Actuator::WriteText(CBinOStream& out, const QString& indent) const
{
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    WriteActuatorBlock(out, indent);
}

void CDB_Actuator::Write(CBinOStream& out) const
{
    out.WriteU8(kActuatorVersion);
    CDB_Thing::Write(out);
    WriteBinString(out, m_Reference);
    WriteBinString(out, m_Name);
    WriteBinString(out, m_Description);
    WriteBinString(out, m_FamilyID.ID);
    WriteBinString(out, m_CatFileID);
    WriteBinString(out, m_QrsFileID);
    WriteBinString(out, m_TypeID.ID);
    WriteBinString(out, m_VersionID.ID);
    out.WriteI32(m_iOpeningType);
    WriteBinDouble(out, m_dStroke);
    WriteBinString(out, m_ActAccessGroupID.ID);
    WriteBinString(out, m_ActAdapterGroupID.ID);
    out.WriteI32(qint32(m_MaxForceTorque.size()));
    for (double v : m_MaxForceTorque)
        WriteBinDouble(out, v);
}

bool CDB_Actuator::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kActuatorVersion)
        return false;
    if (!CDB_Thing::Read(in))
        return false;
    QString reference, name, description, family, cat, qrs, type, versionID, access, adapter;
    qint32 opening = 0;
    double stroke = 0, oldForce = 0;
    if (!ReadBinCString(in, reference) || !ReadBinCString(in, name) || !ReadBinCString(in, description) ||
        !ReadID(in, family) || !ReadID(in, cat) || !ReadID(in, qrs) || !ReadID(in, type) ||
        !ReadID(in, versionID) || !in.ReadI32(opening))
        return false;
    if (version < 3 && !ReadBinDouble(in, oldForce))
        return false;
    if (!ReadBinDouble(in, stroke) || !ReadID(in, access))
        return false;
    if (version >= 2 && !ReadID(in, adapter))
        return false;
    std::vector<double> forces;
    if (version >= 3) {
        qint32 count = 0;
        if (!in.ReadI32(count) || count < 0 || count > kMaxForceValues)
            return false;
        // Each value takes 8 bytes: a count beyond what is left is damage.
        if (qint64(count) * 8 > in.Remaining())
            return false;
        forces.resize(size_t(count));
        for (double& v : forces)
            if (!ReadBinDouble(in, v))
                return false;
    } else {
        forces.push_back(oldForce);
    }
    m_Reference = std::move(reference);
    m_Name = std::move(name);
    m_Description = std::move(description);
    SetRef(m_FamilyID, std::move(family));
    m_CatFileID = std::move(cat);
    m_QrsFileID = std::move(qrs);
    SetRef(m_TypeID, std::move(type));
    SetRef(m_VersionID, std::move(versionID));
    m_iOpeningType = opening;
    m_dStroke = stroke;
    SetRef(m_ActAccessGroupID, std::move(access));
    SetRef(m_ActAdapterGroupID, std::move(adapter));
    m_MaxForceTorque = std::move(forces);
    return true;
}

void CDB_Actuator::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_Actuator*>(pTarget);
    if (!t)
        return;
    CDB_Thing::Copy(pTarget);
    t->m_Reference = m_Reference;
    t->m_Name = GetName();
    t->m_Description = GetDescription();
    t->m_FamilyID = GetFamilyIDPtr();
    t->m_TypeID = GetTypeIDPtr();
    t->m_VersionID = GetVersionIDPtr();
    t->m_ActAccessGroupID = GetActAccessGroupIDPtr();
    t->m_ActAdapterGroupID = GetActAdapterGroupIDPtr();
    t->m_CatFileID = m_CatFileID;
    t->m_QrsFileID = m_QrsFileID;
    t->m_iOpeningType = m_iOpeningType;
    t->m_dStroke = m_dStroke;
    t->m_MaxForceTorque = m_MaxForceTorque;
}

bool CDB_Actuator::CrossCheck()
{
    const CDataBase* pDB = GetDB();
    for (const QString* id : {&m_CatFileID, &m_QrsFileID})
        if (*id != QLatin1String("NO_ID") && !NamesClass(pDB, *id, "CDB_Doc"))
            return false;
    for (const QString* id : {&m_FamilyID.ID, &m_TypeID.ID, &m_VersionID.ID})
        if (!NamesClassOrNone(pDB, *id, "CDB_StringID"))
            return false;
    return true;
}

void CDB_Actuator::ApplyFilterFlags(CFieldTab* pTab, const QString& line)
{
    if (!pTab || line.isEmpty())
        return;
    const QString kind = pTab->GetFieldAt(3, line, 0);
    if (kind.compare(QLatin1String("EDIT"), Qt::CaseInsensitive) != 0)
        return;
    const QString family = pTab->GetNextField(line);
    const QString flags = pTab->GetNextField(line);
    if (!family.isEmpty() && family != m_FamilyID.ID)
        return;
    if (flags.size() > 0 && (flags[0] == u'0' || flags[0] == u'1'))
        SetAvailable(flags[0] == u'1');
    if (flags.size() > 2 && (flags[2] == u'0' || flags[2] == u'1'))
        SetHidden(flags[2] == u'1');
}

// ---------------------------------------------------------------------------------------------
// CDB_ThermostaticActuator

CDB_ThermostaticActuator::CDB_ThermostaticActuator(CDataBase* pDB, const QString& ID) : CDB_Actuator(pDB, ID) {}

CDB_ThermostaticActuator::~CDB_ThermostaticActuator() = default;

bool CDB_ThermostaticActuator::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName());
    if (!key.Named())
        return CDB_Actuator::SetKeyValue(line);
    return key.Apply(this, {{"::MinSetting=", EKeyKind::Int, &m_iMinSetting},
                            {"::MaxSetting=", EKeyKind::Int, &m_iMaxSetting},
                            {"::CapillaryLength=", EKeyKind::Int, &m_iCapillaryLength},
                            {"::Hysteresis=", EKeyKind::Number, &m_dHysteresis},
                            {"::FrostProtection=", EKeyKind::Int, &m_iFrostProtection}});
}

void CDB_ThermostaticActuator::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadActuatorBlock(in, lineCounter);
    auto next = [&] { return ReadDbTextLine(in, lineCounter, true); };
    m_iMinSetting = LeadingInt(next());
    m_iMaxSetting = LeadingInt(next());
    m_iCapillaryLength = LeadingInt(next());
    m_dHysteresis = LeadingNumber(next());
    m_iFrostProtection = LeadingInt(next());
    next(); // the closing line
}

void CDB_ThermostaticActuator::WriteText(CBinOStream& out, const QString& indent) const
{
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    WriteActuatorBlock(out, inner);
    WriteTextInt(out, m_iMinSetting, inner);
    WriteTextInt(out, m_iMaxSetting, inner);
    WriteTextInt(out, m_iCapillaryLength, inner);
    WriteTextValue(out, QString::asprintf("%f", m_dHysteresis), inner);
    WriteTextInt(out, m_iFrostProtection, inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_ThermostaticActuator::Write(CBinOStream& out) const
{
    out.WriteU8(kThermoVersion);
    CDB_Actuator::Write(out);
    out.WriteI32(m_iMinSetting);
    out.WriteI32(m_iMaxSetting);
    out.WriteI32(m_iCapillaryLength);
    WriteBinDouble(out, m_dHysteresis);
    out.WriteI32(m_iFrostProtection);
}

bool CDB_ThermostaticActuator::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != kThermoVersion)
        return false;
    if (!CDB_Actuator::Read(in))
        return false;
    qint32 minS = 0, maxS = 0, cap = 0, frost = 0;
    double hyst = 0;
    if (!in.ReadI32(minS) || !in.ReadI32(maxS) || !in.ReadI32(cap) || !ReadBinDouble(in, hyst) ||
        !in.ReadI32(frost))
        return false;
    m_iMinSetting = minS;
    m_iMaxSetting = maxS;
    m_iCapillaryLength = cap;
    m_dHysteresis = hyst;
    m_iFrostProtection = frost;
    return true;
}

void CDB_ThermostaticActuator::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_ThermostaticActuator*>(pTarget);
    if (!t)
        return;
    CDB_Actuator::Copy(pTarget);
    t->m_iMinSetting = m_iMinSetting;
    t->m_iMaxSetting = m_iMaxSetting;
    t->m_iCapillaryLength = m_iCapillaryLength;
    t->m_dHysteresis = m_dHysteresis;
    t->m_iFrostProtection = m_iFrostProtection;
}
