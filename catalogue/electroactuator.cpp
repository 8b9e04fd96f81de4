/*
 * Keeps the actuating times, supplies, signals and fail-safe value of an actuator, reads and
 * writes them as text and binary, formats them for display and matches them against criteria.
 * Times are held per unit of travel; for opening type 1 the text forms convert by 90, so the
 * opening type must be known before times are parsed. Supplies, frequency and signals are
 * references to CDB_StringID entries, whose ID1 number gives the signal kind for matching and a
 * part of the list key. Reader and writer of each form share one field order and must change
 * together.
 */
#include "catalogue/electroactuator.h"

#include "catalogue/bodylines.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/units.h"
#include "core/xmltab.h"

#include <QStringList>
#include <algorithm>

TV_IMPLEMENT_CLASS(CDB_ElectroActuator)

using namespace bodylines;

namespace {
// Read accepts exactly this value, so raising it shuts out all records written with the old one
// unless Read learns to take both.
constexpr quint8 kElectroVersion = 1;
// A record's list count above this is damage, not data.
constexpr qint32 kMaxListCount = 4096;



// Asks for exactly this class, not for one derived from it. Without a database no ID can be
// confirmed, and the answer is false.
bool NamesStringID(const CDataBase* pDB, const QString& ID)
{
    const CData* p = pDB ? pDB->Get(ID).MP : nullptr;
    return p && p->GetClassName() == CDB_StringID::StaticClassName();
}

// The ID1 text of a lookup entry as an integer; an entry whose ID1 is not one has kind -1.
int KindOf(const IDPTR& ref)
{
    // The cast also gives null for a null object, so a reference that was not found has kind -1
    // like one to another class.
    const CDB_StringID* p = dynamic_cast<const CDB_StringID*>(ref.MP);
    if (!p)
        return -1;
    bool ok = false;
    const int v = p->GetID1().trimmed().toInt(&ok);
    return ok ? v : -1;
}

void WriteIDList(CBinOStream& out, const std::vector<IDPTR>& list)
{
    // The count goes first, then only the ID of each entry; the object it refers to is not part of
    // the record.
    out.WriteI32(qint32(list.size()));
    for (const IDPTR& r : list)
        WriteBinString(out, r.ID);
}

bool ReadIDList(CBinIStream& in, std::vector<IDPTR>& list, CDataBase* pDB)
{
    qint32 count = 0;
    // Each ID string takes at least its 4-byte count.
    if (!in.ReadI32(count) || count < 0 || count > kMaxListCount || qint64(count) * 4 > in.Remaining())
        return false;
    // Cleared only once the count has passed its checks. A failure further on leaves the list
    // partly filled, which is why Read passes local lists and takes them over at the end.
    list.clear();
    for (qint32 i = 0; i < count; ++i) {
        IDPTR r;
        if (!ReadBinString(in, r.ID, kBinIDCapacity))
            return false;
        r.DB = pDB;
        list.push_back(r);
    }
    return true;
}

QString JoinIDs(const std::vector<IDPTR>& list)
{
    QStringList ids;
    for (const IDPTR& r : list)
        ids << r.ID;
    // An empty list still needs its line in the positional text, so NO_ID holds the place.
    return list.empty() ? QStringLiteral("NO_ID") : ids.join(QStringLiteral(" \\ "));
}
} // namespace

CDB_ElectroActuator::CDB_ElectroActuator(CDataBase* pDB, const QString& ID) : CDB_Actuator(pDB, ID) {}

CDB_ElectroActuator::~CDB_ElectroActuator() = default;

IDPTR CDB_ElectroActuator::Element(std::vector<IDPTR>& list, int index) const
{
    if (index < 0 || size_t(index) >= list.size())
        return IDPTR();
    return FollowRef(list[size_t(index)].ID, GetDB());
}

// Compares the objects by address and not by ID. Null is ruled out first, because an entry that
// finds nothing would otherwise count as equal to it.
bool CDB_ElectroActuator::Holds(std::vector<IDPTR>& list, const CData* p) const
{
    if (!p)
        return false;
    for (IDPTR& r : list)
        if (FollowRef(r.ID, GetDB()).MP == p)
            return true;
    return false;
}

double CDB_ElectroActuator::GetActuatingTime(int index) const
{
    // An index outside the list gives -1, which cannot be mistaken for a time: Copy, too, takes a
    // negative value as no time.
    if (index < 0 || size_t(index) >= m_ActuatingTimes.size())
        return -1;
    return m_ActuatingTimes[size_t(index)];
}

// A positive stroke turns the stored times into running times: 1.5 per degree over a stroke of 90
// gives 135. Without a stroke the times are shown per degree or per mm, with a unit text to match.
QString CDB_ElectroActuator::GetActuatingTimesStr(double stroke, bool withUnit) const
{
    const CUnitDatabase* pUnits = GetUnitDB();
    QString unit = pUnits ? pUnits->GetDefaultUnitName(PHYS_TIME) : QString();
    double factor = stroke;
    // Put as a negation so that a stroke that is not a number comes here as well.
    if (!(stroke > 0)) {
        const QString key = m_iOpeningType != 0 ? QStringLiteral("IDS_ACTUATING_TIME_SDEG")
                                                : QStringLiteral("IDS_ACTUATING_TIME_SMM");
        // For opening type 0 a stored 7500 becomes 7.5 per mm; for the other types the stored
        // value is used as it is.
        factor = m_iOpeningType != 0 ? 1.0 : 0.001;
        const QString text = GetIdsTab().GetText(key);
        // If the text is missing, the name of the default time unit stays.
        if (!text.isNull())
            unit = text;
    }
    QStringList parts;
    for (size_t i = 0; i < m_ActuatingTimes.size(); ++i) {
        QString v = FormatPhysValue(PHYS_TIME, m_ActuatingTimes[i] * factor, false);
        // The star marks the default time, but only where there are at least two times to choose
        // from.
        if (m_ActuatingTimes.size() >= 2 && int(i) == m_iDefaultTime)
            v += u'*';
        parts << v;
    }
    QString result = parts.join(QStringLiteral("; "));
    if (withUnit)
        result += u' ' + unit;
    return result;
}

QString CDB_ElectroActuator::GetIPxxFull() const
{
    if (m_SecondIPxx.isEmpty())
        return m_IPxxAuto;
    // The second text follows in brackets: IP54 and IP65 give IP54(IP65).
    return m_IPxxAuto + u'(' + m_SecondIPxx + u')';
}

QString CDB_ElectroActuator::GetPowerSupplyStr() const
{
    QStringList texts;
    // Supplies that the database does not find are left out, so the result can be empty; there is
    // no dash as in GetSignalsStr.
    for (IDPTR& r : m_PowerSupplyIDs)
        if (FollowRef(r.ID, GetDB()).MP)
            texts << TextOf(r);
    return texts.join(QStringLiteral("; "));
}

// Shows only the six signal IDs named below, in that fixed order and not in the order of the list.
// A list without IDs gives a dash, one that holds only other IDs an empty text.
QString CDB_ElectroActuator::GetSignalsStr(bool input) const
{
    std::vector<IDPTR>& list = input ? m_InputSignalIDs : m_OutputSignalIDs;
    QStringList ids;
    for (const IDPTR& r : list) {
        if (r.ID == QLatin1String("NO_ID"))
            continue;
        // Taking out an earlier occurrence before adding keeps each ID in the list once.
        ids.removeAll(r.ID);
        ids << r.ID;
    }
    if (ids.isEmpty())
        return QStringLiteral("-");
    auto text = [this, &ids](const char* ID) -> QString {
        const QString id = QLatin1String(ID);
        // An ID that is not listed gives an empty text, which the last loop drops.
        if (!ids.contains(id) || !GetDB())
            return QString();
        IDPTR r;
        r.ID = id;
        return TextOf(FollowRef(r.ID, GetDB()));
    };
    auto listed = [&ids](const char* ID) { return ids.contains(QLatin1String(ID)); };
    // A range signal that also exists in its raised-zero form shows both in one text.
    auto pair = [&](const char* full, const char* raised) -> QString {
        if (listed(full)) {
            QString t = text(full);
            const QString r = text(raised);
            // If the texts were "0%1-10 V" and "2-10 V", both signals together would show "0(2)-10
            // V" and the first alone "0-10 V".
            t.replace(QLatin1String("%1"), listed(raised) && !r.isEmpty() ? u'(' + r.left(1) + u')' : QString());
            return t;
        }
        return listed(raised) ? text(raised) : QString();
    };
    const QString parts[] = {text("SIG_ON-OFF"), text("SIG_3POINT"), pair("SIG_0-10V", "SIG_2-10V"),
                             pair("SIG_0-20mA", "SIG_4-20mA")};
    QStringList shown;
    for (const QString& p : parts)
        if (!p.isEmpty())
            shown << p;
    return shown.join(QStringLiteral("; "));
}

// Takes the kind of each input signal from its ID1 number and stops at the first that fits.
// Normally the kinds must be equal. With extended, a signal of kind 0 serves any request, and one
// of kind 2 also serves a request for kind 1. A signal with another number, or without one, does
// not fit.
bool CDB_ElectroActuator::HasSignalKind(int kind, bool extended) const
{
    for (IDPTR& r : m_InputSignalIDs) {
        switch (KindOf(FollowRef(r.ID, GetDB()))) {
        case 0:
            if (kind == 0 || extended)
                return true;
            break;
        case 1:
            if (kind == 1)
                return true;
            break;
        case 2:
            if (kind == 2 || (extended && kind == 1))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

bool CDB_ElectroActuator::IsMatching(CMatchCriteria c) const
{
    // Either fail-safe value being -1 or 4 rules out a match before anything else is looked at.
    auto invalid = [](int v) { return v == -1 || v == 4; };
    if (invalid(c.requestedFailSafe) || invalid(c.resultingFailSafe))
        return false;
    auto inList = [](const std::vector<IDPTR>& list, const QString& ID) {
        return std::any_of(list.begin(), list.end(), [&ID](const IDPTR& r) { return r.ID == ID; });
    };
    // An empty supply ID sets no condition.
    const bool supply = c.powerSupply.ID.isEmpty() || inList(m_PowerSupplyIDs, c.powerSupply.ID);
    // A signal asked for by ID is sought by that ID alone; the kind counts only when no ID is
    // given.
    const bool signal = !c.inputSignal.ID.isEmpty() ? inList(m_InputSignalIDs, c.inputSignal.ID)
                                                    : HasSignalKind(c.signalKind, false);
    // A request of 3 takes any result that was not ruled out above. Otherwise the two values of
    // the criteria must be equal.
    const bool failSafe = c.requestedFailSafe == 3 || c.requestedFailSafe == c.resultingFailSafe;
    if (supply && signal && failSafe)
        return true;
    // A second try for the signal only, by the wider rule for kinds. It is also made when a signal
    // was asked for by ID and not found.
    if (supply && failSafe && c.extended)
        return HasSignalKind(c.signalKind, true);
    return false;
}

QString CDB_ElectroActuator::GetFailSafeStr(int value, bool plain)
{
    const char* key = nullptr;
    switch (value) {
    case 0:
        key = plain ? "IDS_ELECTROACTRFAILSAFE_NONE" : "IDS_ELECTROACTRFAILSAFE_NONEACTR";
        break;
    case 1:
        key = plain ? "IDS_ELECTROACTRFAILSAFE_EXT" : "IDS_ELECTROACTRFAILSAFE_EXTACTR";
        break;
    case 2:
        key = plain ? "IDS_ELECTROACTRFAILSAFE_RET" : "IDS_ELECTROACTRFAILSAFE_RETACTR";
        break;
    default:
        // Values other than 0, 1 and 2 have no text and give a null string.
        return QString();
    }
    return bodylines::TranslatedOrKey(QLatin1String(key));
}

// Packs fail-safe value, force and supply into one number. The fail-safe groups lie 5e8 apart, so
// forces well below that do not mix them; within a group a greater force gives a smaller key.
// Fail-safe 0, force 500 and a smallest supply number of 24 give 1e8 - 500 + 2e9 = 2'099'999'500,
// then + 1 - 2.4 = 2'099'999'498.6.
double CDB_ElectroActuator::GetListKey()
{
    const double base = m_iFailSafe == 0 ? 2e9 : (m_iFailSafe == 2 ? 1.5e9 : 1e9);
    const double f = m_MaxForceTorque.empty() ? -1 : m_MaxForceTorque.front();
    double key = 1e8 - f + base;
    bool any = false;
    int smallest = 0;
    for (IDPTR& r : m_PowerSupplyIDs) {
        const CDB_StringID* p = dynamic_cast<const CDB_StringID*>(FollowRef(r.ID, GetDB()).MP);
        if (!p)
            continue;
        const int n = p->GetID1().trimmed().toInt();
        // The flag tells the first supply from the later ones, since 0 is a possible number. Text
        // that is not a number also counts as 0 here, while KindOf gives -1 for it.
        smallest = any ? std::min(smallest, n) : n;
        any = true;
    }
    if (any)
        key = key + 1 - smallest / 10.0;
    return key;
}

void CDB_ElectroActuator::ParseActuatingTimes(const QString& text)
{
    int count = 0;
    const QStringList parts = SplitAtBackslash(text, count);
    m_ActuatingTimes.clear();
    for (QString part : parts) {
        part = part.trimmed();
        // An empty part (two backslashes in a row) names no time.
        if (part.isEmpty())
            continue;
        if (part.endsWith(u'*')) {
            part.chop(1);
            // The size before the push is the index this time will get, so skipped empty parts do
            // not shift the default.
            m_iDefaultTime = int(m_ActuatingTimes.size());
        }
        double v = LeadingNumber(part);
        if (m_iOpeningType == 1)
            v /= 90.0;
        m_ActuatingTimes.push_back(v);
    }
}

void CDB_ElectroActuator::ReadIDList(std::vector<IDPTR>& list, const QString& text)
{
    // The new text replaces the list and does not add to it.
    list.clear();
    ReadIDPtrArray(this, list, text);
}

bool CDB_ElectroActuator::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName());
    if (!key.Named())
        return CDB_Actuator::SetKeyValue(line);
    if (key.Apply(this, {{"::FailSafe=", EKeyKind::Constant, &m_iFailSafe}}))
        return true;
    const QString& value = key.Value();
    if (key.Is("::ActuatingTimes=")) {
        // Uses the opening type as it is at this moment, so a line that sets the type has to come
        // before this one.
        ParseActuatingTimes(value);
    } else if (key.Is("::PowerSupplyIDs=")) {
        ReadIDList(m_PowerSupplyIDs, value);
    } else if (key.Is("::FrequencyID=")) {
        SetRef(m_FrequencyID, value);
        m_FrequencyID.DB = GetDB();
    } else if (key.Is("::InputSignalIDs=")) {
        ReadIDList(m_InputSignalIDs, value);
    } else if (key.Is("::OutputSignalIDs=")) {
        ReadIDList(m_OutputSignalIDs, value);
    } else if (key.Is("::IPxxAuto=")) {
        m_IPxxAuto = QString(value).remove(u'"').left(kMaxIPxx);
    } else {
        return false;
    }
    return true;
}

void CDB_ElectroActuator::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    // Must come first: the times parsed next depend on the opening type, which is not read at this
    // level.
    ReadActuatorBlock(in, lineCounter);
    auto next = [&] { return ReadDbTextLine(in, lineCounter, true); };
    ParseActuatingTimes(next());
    m_IPxxAuto = Unquote(next()).left(kMaxIPxx);
    m_SecondIPxx = Unquote(next()).left(kMaxIPxx);
    ReadIDList(m_PowerSupplyIDs, next());
    SetRef(m_FrequencyID, next());
    m_FrequencyID.DB = GetDB();
    ReadIDList(m_InputSignalIDs, next());
    ReadIDList(m_OutputSignalIDs, next());
    // ReadConstExpr takes its line from the stream itself. Without a database the line is still
    // read and dropped, so that the last read meets the closing line.
    if (GetDB()) {
        m_iFailSafe = GetDB()->ReadConstExpr(in, lineCounter);
    } else {
        next();
        m_iFailSafe = 0;
    }
    next(); // the closing line
}

void CDB_ElectroActuator::WriteText(CBinOStream& out, const QString& indent) const
{
    // Only an object of exactly this class gets the CData part here; a derived class has to write
    // its own.
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    WriteActuatorBlock(out, inner);
    QStringList times;
    for (size_t i = 0; i < m_ActuatingTimes.size(); ++i) {
        // The reader divides rotary times by 90 again.
        const double v = m_iOpeningType == 1 ? m_ActuatingTimes[i] * 90.0 : m_ActuatingTimes[i];
        QString t = FormatTextDouble(v, false);
        if (m_iDefaultTime != 0 && int(i) == m_iDefaultTime)
            t += u'*';
        times << t;
    }
    WriteTextValue(out, times.join(QStringLiteral(" \\ ")), inner);
    WriteTextValue(out, m_IPxxAuto, inner, true);
    WriteTextValue(out, m_SecondIPxx, inner, true);
    WriteTextValue(out, JoinIDs(m_PowerSupplyIDs), inner);
    WriteTextValue(out, IDLine(m_FrequencyID.ID), inner);
    WriteTextValue(out, JoinIDs(m_InputSignalIDs), inner);
    WriteTextValue(out, JoinIDs(m_OutputSignalIDs), inner);
    WriteTextInt(out, m_iFailSafe, inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_ElectroActuator::Write(CBinOStream& out) const
{
    out.WriteU8(kElectroVersion);
    CDB_Actuator::Write(out);
    out.WriteI32(m_iDefaultTime);
    out.WriteI32(qint32(m_ActuatingTimes.size()));
    // The times go out as they are held, per degree for opening type 1, so Read must not divide by
    // 90 as the text reader does.
    for (double v : m_ActuatingTimes)
        WriteBinDouble(out, v);
    WriteBinString(out, m_IPxxAuto);
    WriteBinString(out, m_SecondIPxx);
    WriteIDList(out, m_PowerSupplyIDs);
    WriteBinString(out, m_FrequencyID.ID);
    WriteIDList(out, m_InputSignalIDs);
    WriteIDList(out, m_OutputSignalIDs);
    out.WriteI32(m_iFailSafe);
}

bool CDB_ElectroActuator::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != kElectroVersion)
        return false;
    if (!CDB_Actuator::Read(in))
        return false;
    qint32 defaultTime = 0, count = 0, failSafe = 0;
    // The count is checked before the vector is sized, with 8 bytes for each double, so a damaged
    // count cannot ask for more than the stream could hold.
    if (!in.ReadI32(defaultTime) || !in.ReadI32(count) || count < 0 || count > kMaxListCount ||
        qint64(count) * 8 > in.Remaining())
        return false;
    std::vector<double> times(static_cast<size_t>(count));
    for (double& v : times)
        if (!ReadBinDouble(in, v))
            return false;
    QString ip, ip2, frequency;
    std::vector<IDPTR> supplies, inputs, outputs;
    CDataBase* pDB = GetDB();
    // The leading :: is needed because the member ReadIDList, which parses text, hides the binary
    // helper of the same name inside the class.
    if (!ReadBinString(in, ip, kMaxIPxx) || !ReadBinString(in, ip2, kMaxIPxx) ||
        !::ReadIDList(in, supplies, pDB) || !ReadBinString(in, frequency, kBinIDCapacity) ||
        !::ReadIDList(in, inputs, pDB) || !::ReadIDList(in, outputs, pDB) || !in.ReadI32(failSafe))
        return false;
    // All reads have worked at this point, so the fields of this level change together. The base
    // part was stored earlier by its own Read.
    m_iDefaultTime = defaultTime;
    m_ActuatingTimes = std::move(times);
    m_IPxxAuto = std::move(ip);
    m_SecondIPxx = std::move(ip2);
    m_PowerSupplyIDs = std::move(supplies);
    SetRef(m_FrequencyID, std::move(frequency));
    m_FrequencyID.DB = pDB;
    m_InputSignalIDs = std::move(inputs);
    m_OutputSignalIDs = std::move(outputs);
    m_iFailSafe = failSafe;
    return true;
}

void CDB_ElectroActuator::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_ElectroActuator*>(pTarget);
    if (!t)
        return;
    CDB_Actuator::Copy(pTarget);
    t->m_iDefaultTime = m_iDefaultTime;
    t->m_ActuatingTimes.clear();
    for (double v : m_ActuatingTimes) {
        // A negative time ends the list: 1.0, -1, 2.0 copies only 1.0. Times beyond
        // kMaxCopiedTimes are dropped as well.
        if (v < 0 || t->m_ActuatingTimes.size() >= kMaxCopiedTimes)
            break;
        t->m_ActuatingTimes.push_back(v);
    }
    t->m_IPxxAuto = m_IPxxAuto;
    t->m_SecondIPxx = m_SecondIPxx;
    // Looks each entry up in the database of this object, not in that of the target.
    auto copyList = [this](std::vector<IDPTR>& from, std::vector<IDPTR>& to) {
        to.clear();
        for (IDPTR& r : from)
            to.push_back(FollowRef(r.ID, GetDB()));
    };
    copyList(m_PowerSupplyIDs, t->m_PowerSupplyIDs);
    copyList(m_InputSignalIDs, t->m_InputSignalIDs);
    copyList(m_OutputSignalIDs, t->m_OutputSignalIDs);
    t->m_FrequencyID = GetFrequencyIDPtr();
    t->m_iFailSafe = m_iFailSafe;
}

bool CDB_ElectroActuator::CrossCheck()
{
    if (!CDB_Actuator::CrossCheck())
        return false;
    const CDataBase* pDB = GetDB();
    // A reference may be left open, but an ID that is given must name a CDB_StringID entry.
    // Without a database every given ID therefore fails.
    auto ok = [pDB](const QString& ID) { return IsNoID(ID) || NamesStringID(pDB, ID); };
    for (const std::vector<IDPTR>* list : {&m_PowerSupplyIDs, &m_InputSignalIDs, &m_OutputSignalIDs})
        for (const IDPTR& r : *list)
            if (!ok(r.ID))
                return false;
    return ok(m_FrequencyID.ID);
}
