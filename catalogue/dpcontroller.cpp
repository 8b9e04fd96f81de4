/*
 * Implements the differential-pressure controller as a catalogue product with a referenced
 * characteristic and a location. The capacity and pressure-range queries resolve the
 * characteristic on each call and answer -1 without one, and the range text is built from the same
 * queries. Text and binary storage put the product's own part first, then the ID, then the
 * location, and the readers rely on that order. Loading stores only the ID; the object behind it
 * is looked up when a getter first needs it.
 */
#include "catalogue/dpcontroller.h"

#include "catalogue/flowchar.h"
#include "catalogue/bodylines.h"
#include "catalogue/techparams.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/units.h"

TV_IMPLEMENT_CLASS(CDB_DpController)

using namespace bodylines;

namespace {
// Version 2 added the location behind the ID; version 1 records are still read.
constexpr quint8 kDpControllerVersion = 2;

// Indexed by the location value, so the order must follow the eDpCLoc constants.
const char* const kLocNames[] = {"#eDpCLoc_DownStream", "#eDpCLoc_UpStream", "#eDpCLoc_None"};

void LeaveOwnerList(const CData* pOwner, const QString& id)
{
    // Takes the owner off the entry's owner list; without an ID, a database or an entry there is
    // nothing to do.
    if (IsNoID(id) || !pOwner->GetDB())
        return;
    if (CData* p = pOwner->GetDB()->Get(id).MP)
        p->RemoveOwner(pOwner->GetIDPtr());
}
} // namespace

CDB_DpController::CDB_DpController(CDataBase* pDB, const QString& ID) : CDB_KelProduct(pDB, ID) {}
CDB_DpController::~CDB_DpController() = default;

QString CDB_DpController::DpCLocName(int loc)
{
    // Keeps the array index in range. Loaded locations are not range-checked, so odd values such
    // as the INT_MAX from ReadText do arrive here and get an empty name.
    if (loc < eDpCLoc_DownStream || loc > eDpCLoc_None)
        return QString();
    return QLatin1String(kLocNames[loc]);
}

void CDB_DpController::SetCharactID(const QString& ID) { m_Charact.Set(this, ID); }

CDB_DpCCharacteristic* CDB_DpController::GetDpCCharacteristic() const
{
    return dynamic_cast<CDB_DpCCharacteristic*>(m_Charact.Get(this));
}

CDB_Characteristic* CDB_DpController::GetCharacteristic() const { return GetDpCCharacteristic(); }

double CDB_DpController::GetKvm() const
{
    const CDB_DpCCharacteristic* p = GetDpCCharacteristic();
    return p ? p->GetKvm() : -1.0;
}

double CDB_DpController::GetDplmin() const
{
    const CDB_DpCCharacteristic* p = GetDpCCharacteristic();
    return p ? p->GetDplmin() : -1.0;
}

double CDB_DpController::GetDplmax() const
{
    const CDB_DpCCharacteristic* p = GetDpCCharacteristic();
    return p ? p->GetDplmax() : -1.0;
}

double CDB_DpController::GetDplPlusPB(double Dp) const
{
    // Without a project (or its technical parameters) the band is not asked for.
    const ITechParams* pTech = FindTechParams(GetProjectDatabase());
    if (!pTech || pTech->GetCvUseDpCPBand() == 0)
        return Dp;
    CDB_DpCCharacteristic* p = GetDpCCharacteristic();
    // Without a characteristic the set point comes back unchanged, not as -1.
    if (!p)
        return Dp;
    const double pb = p->GetPB(Dp);
    // A band curve that is missing gives -1: a relative band of -1 would make the set point 0.
    if (pb == -1.0)
        return -1.0;
    // An absolute band is a pressure, a relative one a fraction: at a Dp of 10000 Pa, a band of
    // 2000 Pa and one of 0.2 both give 12000 Pa.
    return p->IsPBAbsolute() ? Dp + pb : Dp * (1.0 + pb);
}

QString CDB_DpController::FormatDplRange(bool withUnit) const
{
    const bool hasChar = GetDpCCharacteristic() != nullptr;
    auto end = [&](double v) {
        if (!hasChar || v == -1.0)
            return QStringLiteral("x");
        // The explicit QString gives both returns of the lambda the same type, which its deduced
        // return type needs, and copies the text before the next end is formatted.
        return QString(FormatPhysValue(PHYS_DIFFPRESS, v, false, -1, -1, true));
    };
    QString text = u'[' + end(GetDplmin()) + u'-' + end(GetDplmax()) + QStringLiteral("] ");
    if (withUnit)
        text += CreateUnitDB().GetDefaultUnitName(PHYS_DIFFPRESS);
    return text;
}

void CDB_DpController::GetName(QString& out, bool withUnit) const
{
    out = GetName() + u' ' + FormatDplRange(withUnit);
}

bool CDB_DpController::CrossCheck()
{
    return CDB_KelProduct::CrossCheck() && NamesClassOrNone(GetDB(), m_Charact.ID, "CDB_DpCCharacteristic");
}

void CDB_DpController::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_DpController*>(pTarget);
    // Tested before the base copy, so a target of another class is not changed even in part.
    if (!t)
        return;
    CDB_KelProduct::Copy(pTarget);
    t->SetCharactID(m_Charact.ID);
    t->m_iDpCLoc = m_iDpCLoc;
}

void CDB_DpController::DropReferences()
{
    CDB_KelProduct::DropReferences();
    m_Charact.Drop(this);
    // The connection IDs count only where a connection table is named.
    if (!IsNoID(GetConnTabID())) {
        LeaveOwnerList(this, GetConnectID());
        LeaveOwnerList(this, GetConn2ID());
    }
}

bool CDB_DpController::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName());
    if (!key.Named())
        return CDB_KelProduct::SetKeyValue(line);
    if (key.Is("::CharactID=")) {
        SetCharactID(Unquote(key.Value()));
        return true;
    }
    if (key.Is("::DpCLoc=")) {
        // The constant needs the database to be evaluated. Without one the location keeps its
        // value, yet the line still counts as handled.
        if (GetDB())
            m_iDpCLoc = GetDB()->EvalConstExpr(key.Value().trimmed());
        return true;
    }
    return false;
}

void CDB_DpController::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadKelProductBlock(in, lineCounter);
    // The ID is stored without SetCharactID, which leaves the lookup to the first
    // GetDpCCharacteristic.
    m_Charact.ID = CutID(Unquote(ReadDbTextLine(in, lineCounter, true)));
    m_iDpCLoc = GetDB() ? GetDB()->ReadConstExpr(in, lineCounter) : INT_MAX;
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

void CDB_DpController::WriteText(CBinOStream& out, const QString& indent) const
{
    // A derived class writes its own heading and only nests this block.
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_KelProduct::WriteText(out, inner);
    WriteTextValue(out, IDLine(m_Charact.ID), inner);
    // A location without a constant name goes as its number: an empty line would be skipped
    // by the reader and shift every following line.
    const QString loc = DpCLocName(m_iDpCLoc);
    // The constant for upstream goes out as #eDpCLoc_UpStream, while INT_MAX goes out as
    // 2147483647.
    if (loc.isEmpty())
        WriteTextInt(out, m_iDpCLoc, inner);
    else
        WriteTextValue(out, loc, inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_DpController::Write(CBinOStream& out) const
{
    out.WriteU8(kDpControllerVersion);
    CDB_KelProduct::Write(out);
    WriteBinString(out, m_Charact.ID);
    out.WriteI32(m_iDpCLoc);
}

bool CDB_DpController::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kDpControllerVersion || !CDB_KelProduct::Read(in))
        return false;
    QString id;
    if (!ReadBinString(in, id, kBinIDCapacity))
        return false;
    // Version 1 records hold no location and so load as downstream.
    qint32 loc = eDpCLoc_DownStream;
    if (version >= 2 && !in.ReadI32(loc))
        return false;
    // The controller's own members change only after every read has succeeded, though the product
    // part may already have been replaced when a later read fails.
    m_Charact.Set(this, QString());
    m_Charact.ID = id;
    m_iDpCLoc = loc;
    return true;
}
