/*
 * Implements four kinds of control valve, each the plain control valve plus a reference to one
 * special characteristic and, for two of them, a description. A kind keeps the characteristic's ID
 * in a CCharRef and resolves it anew in each query, so a reference that leads nowhere or to
 * another class gives null, and the numeric queries then answer -1. Text and binary storage run
 * through shared helpers that wrap the control valve's own block or record and add the ID and the
 * description behind it. The readers go by position, so reader and writer helpers must keep the
 * same order of fields.
 */
#include "catalogue/cvkinds.h"

#include "catalogue/bodylines.h"
#include "catalogue/productset.h"
#include "catalogue/specialchar.h"
#include "catalogue/techparams.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/hydraulics.h"
#include "core/numformat.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/units.h"

TV_IMPLEMENT_CLASS(CDB_PIControlValve)
TV_IMPLEMENT_CLASS(CDB_ThermostaticValve)
TV_IMPLEMENT_CLASS(CDB_FlowLimitedControlValve)
TV_IMPLEMENT_CLASS(CDB_DpCBCValve)

using namespace bodylines;

namespace {
// The highest version the pressure-independent valve reads and the one it writes. Versions 1 to 3
// are all read with the same layout, while the other kinds accept only their single version.
constexpr quint8 kPICVVersion = 3;
constexpr quint8 kKindVersion = 1;


// Key lines of a kind: the class name, the ID key and, where the class has one, the description.
bool ApplyKindKeys(const QString& line, const QString& className, const char* IDKey, const CData* pOwner, CCharRef& ref,
                   QString* pDescription, bool& taken)
{
    const CKeyLine key(line, className);
    // Two answers leave this function: taken says that the line belongs to this class, the return
    // value that its key was known. A line of this class with an unknown key gives taken true and
    // false returned, and the callers then do not offer it to the base class.
    taken = key.Named();
    if (!taken)
        return false;
    if (key.Is(IDKey)) {
        ref.Set(pOwner, key.Value());
        return true;
    }
    // A kind without a description passes null, and the key then counts as unknown.
    if (pDescription && key.Is("::Description=")) {
        *pDescription = Unquote(key.Value());
        return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The parts the four kinds share

bool CDB_ControlValve::ReadKindText(CBinIStream& in, int& lineCounter, QString& ID, QString* pDescription)
{
    // The first line decides the form. When ReadInheritedForm takes it, false goes back and
    // neither ID nor description has been touched; otherwise the line is passed over as the
    // opening of the block that WriteKindText writes.
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return false;
    ReadControlValveBlock(in, lineCounter);
    // Lines are told apart by position alone, so a kind must pass pDescription here exactly when
    // it passes one to WriteKindText. Otherwise the closing line would be read as the description,
    // or the description as the closing line.
    ID = ReadDbTextLine(in, lineCounter, true);
    if (pDescription)
        *pDescription = Unquote(ReadDbTextLine(in, lineCounter, true));
    ReadDbTextLine(in, lineCounter, true); // the closing line
    return true;
}

void CDB_ControlValve::WriteKindText(CBinOStream& out, const QString& indent, const char* className,
                                     const QString& ID, const QString* pDescription) const
{
    // Only the object's own class writes the heading. When a class derived from a kind reaches
    // this through its base call, the names differ and just the nested block is written.
    if (GetClassName() == QLatin1String(className))
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    // The qualified call is essential: a plain virtual call would land in the kind's own
    // WriteText, which calls this helper again without end. The same holds for Write and Read of
    // the record helpers.
    CDB_ControlValve::WriteText(out, inner);
    WriteTextValue(out, IDLine(ID), inner);
    if (pDescription)
        WriteTextValue(out, *pDescription, inner, true);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_ControlValve::WriteKindRecord(CBinOStream& out, quint8 version, const QString& ID,
                                       const QString* pDescription) const
{
    // The kind's version byte stands before the control valve's record, so the reader can refuse a
    // record before it touches the base part.
    out.WriteU8(version);
    CDB_ControlValve::Write(out);
    WriteBinString(out, ID);
    if (pDescription)
        WriteBinString(out, *pDescription);
}

bool CDB_ControlValve::ReadKindRecord(CBinIStream& in, quint8 maxVersion, bool exact, CCharRef& ref,
                                      QString* pDescription)
{
    quint8 version = 0;
    // With exact set, only maxVersion passes; otherwise everything from 1 to maxVersion does. For
    // the pressure-independent valve with maxVersion 3, versions 1, 2 and 3 pass while 0 and 4
    // fail. The test order matters: the base record is read only once the version is accepted.
    if (!in.ReadU8(version) || version < (exact ? maxVersion : 1) || version > maxVersion ||
        !CDB_ControlValve::Read(in))
        return false;
    // Both strings are read into locals first, so a record that breaks off here leaves the
    // reference and the description as they were. The control valve's part has already been read
    // by then, so an object whose Read failed can be half changed.
    QString ID;
    QString description;
    if (!ReadBinString(in, ID, kBinIDCapacity) || (pDescription && !ReadBinWString(in, description)))
        return false;
    // The new ID is not handed to Set but stored bare behind an empty Set. It stays unresolved
    // until a getter calls Get on the reference.
    ref.Set(this, QString());
    ref.ID = ID;
    if (pDescription)
        *pDescription = description;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Pressure-independent control valve

CDB_PIControlValve::CDB_PIControlValve(CDataBase* pDB, const QString& ID) : CDB_ControlValve(pDB, ID) {}
CDB_PIControlValve::~CDB_PIControlValve() = default;

CDB_PICVCharacteristic* CDB_PIControlValve::GetPICVCharacteristic() const
{
    // The cast gives null both for a reference without an object and for an object of another
    // class, so callers need only the one null test.
    return dynamic_cast<CDB_PICVCharacteristic*>(m_PICV.Get(this));
}

CDB_ValveCharacteristic* CDB_PIControlValve::GetValveCharacteristic() const { return GetPICVCharacteristic(); }
CDB_Characteristic* CDB_PIControlValve::GetCharacteristic() const { return GetPICVCharacteristic(); }

CTableSet* CDB_PIControlValve::GetActrSetTab() const
{
    // A valve without a database, a missing table and an entry that is no CTableSet all end as
    // null, because dynamic_cast passes a null pointer through.
    return GetDB() ? dynamic_cast<CTableSet*>(GetDB()->Get(QStringLiteral("PICVACTSET_TAB")).MP) : nullptr;
}

double CDB_PIControlValve::GetKvd() const
{
    const CDB_PICVCharacteristic* ch = GetPICVCharacteristic();
    return ch ? ch->GetKvd() : -1.0;
}

double CDB_PIControlValve::GetQmax() const
{
    const CDB_PICVCharacteristic* ch = GetPICVCharacteristic();
    return ch ? ch->GetQmax() : -1.0;
}

double CDB_PIControlValve::GetFc() const
{
    const CDB_PICVCharacteristic* ch = GetPICVCharacteristic();
    // With a minimum-pressure curve there is no single Fc to report. GetDpmin takes its curve
    // branch before it asks for this value.
    return ch && !ch->HasDpminCurve() ? ch->GetFc() : -1.0;
}

double CDB_PIControlValve::GetMaxSetting() const
{
    const CDB_PICVCharacteristic* ch = GetPICVCharacteristic();
    if (!ch)
        return -1.0;
    // On the curve the setting is the x axis, so its largest x is the largest setting; without a
    // curve the characteristic's own figure counts.
    if (ch->HasQmaxCurve()) {
        const CCurveSpline* pCurve = ch->GetQmaxDpminCurve();
        return pCurve ? pCurve->GetMaxX() : -1.0;
    }
    return ch->GetMaxSetting();
}

double CDB_PIControlValve::GetDpmin(double q, double rho) const
{
    const CDB_PICVCharacteristic* ch = GetPICVCharacteristic();
    if (!ch || q > ch->GetQmax())
        return -1.0;
    // One curve carries both quantities over the setting: y column 0 is the flow, column 1 the
    // minimum differential pressure. So q is first turned into the setting that gives it, and the
    // pressure is read at that setting.
    if (ch->HasDpminCurve()) {
        const CCurveSpline* pCurve = ch->GetQmaxDpminCurve();
        return pCurve ? pCurve->GetY(ch->GetSettingForQmax(q), 1) : -1.0;
    }
    const double Fc = GetFc();
    const double Kvd = GetKvd();
    // The sentinels must be caught before the sum: 4000 Pa plus an Fc of -1 would give 3999 Pa,
    // which looks like a valid result.
    if (Fc == -1.0 || Kvd == -1.0)
        return -1.0;
    // The drop through the valve at Kvd is added to the constant share Fc. With a drop of 4000 Pa
    // and an Fc of 12000 Pa the valve needs 16000 Pa.
    return CalcDpFromQKv(q, Kvd, rho) + Fc;
}

double CDB_PIControlValve::GetPresetting(double q, double rho, double nu) const
{
    const CDB_PICVCharacteristic* ch = GetPICVCharacteristic();
    if (!ch || q > ch->GetQmax())
        return -1.0;
    if (ch->HasQmaxCurve()) {
        const CCurveSpline* pCurve = ch->GetQmaxDpminCurve();
        if (!pCurve)
            return -1.0;
        // The curve may end below the Qmax tested above. A flow beyond the curve's largest one
        // then gets the largest setting instead of a lookup outside the curve.
        if (q > pCurve->GetMaxY(0))
            return pCurve->GetMaxX();
        return ch->GetSettingForQmax(q);
    }
    const double Fc = GetFc();
    const double smax = ch->GetMaxSetting();
    // Without a curve, the flow at the largest setting under the pressure Fc is computed first. If
    // that is 0.0005 m3/s, a q of 0.0006 returns the largest setting at once, while 0.0004 goes on
    // to the search below. A negative result counts as no answer and does not cut the search
    // short.
    double qfull = 0;
    ch->GetFlow(&qfull, Fc, smax, rho, nu, 0);
    if (qfull >= 0 && q > qfull)
        return smax;
    // Starts at -1, so a search that leaves it untouched reports that there is no setting. Where
    // GetDiscrete gives 1, the result is to be rounded to the nearest setting.
    double setting = -1.0;
    const int rounding = ch->GetDiscrete() == 1 ? CDB_ValveCharacteristic::eRoundNearest : 1;
    ch->GetSettingFromQDp(q, Fc, &setting, rho, nu, rounding);
    return setting;
}

bool CDB_PIControlValve::CrossCheck()
{
    // The characteristic's class is checked only after the control valve's own check has passed.
    return CDB_ControlValve::CrossCheck() && NamesClassOrNone(GetDB(), m_PICV.ID, "CDB_PICVCharacteristic");
}

void CDB_PIControlValve::Copy(CData* pTarget) const
{
    // The target's class is tested before anything is copied, so a target of another class stays
    // wholly unchanged. The ID then goes through the target's setter, which registers the
    // reference with the target as owner and not with this valve.
    auto* t = dynamic_cast<CDB_PIControlValve*>(pTarget);
    if (!t)
        return;
    CDB_ControlValve::Copy(pTarget);
    t->SetPICVCharID(m_PICV.ID);
}

void CDB_PIControlValve::DropReferences()
{
    CDB_ControlValve::DropReferences();
    m_PICV.Drop(this);
    // The connection IDs are asked for after the base class has dropped its references, so that
    // call must leave them readable. An empty ID or one without an entry is skipped.
    if (HasConnTab() && GetDB()) {
        for (const QString& ID : {GetConnectID(), GetConn2ID()})
            if (CData* p = IsNoID(ID) ? nullptr : GetDB()->Get(ID).MP)
                p->RemoveOwner(GetIDPtr());
    }
}

bool CDB_PIControlValve::SetKeyValue(const QString& keyLine)
{
    bool taken = false;
    const bool found = ApplyKindKeys(keyLine, StaticClassName(), "::PICVCharID=", this, m_PICV, nullptr, taken);
    // A line of this class ends here even if its key is unknown; every other line goes on to the
    // control valve.
    return taken ? found : CDB_ControlValve::SetKeyValue(keyLine);
}

void CDB_PIControlValve::ReadText(CBinIStream& in, int& lineCounter)
{
    QString ID;
    // After an inherited form ID is still empty, and setting it would replace the characteristic
    // that form may have brought.
    if (ReadKindText(in, lineCounter, ID, nullptr))
        SetPICVCharID(ID);
}

void CDB_PIControlValve::WriteText(CBinOStream& out, const QString& indent) const
{
    WriteKindText(out, indent, "CDB_PIControlValve", m_PICV.ID, nullptr);
}

void CDB_PIControlValve::Write(CBinOStream& out) const { WriteKindRecord(out, kPICVVersion, m_PICV.ID, nullptr); }

bool CDB_PIControlValve::Read(CBinIStream& in) { return ReadKindRecord(in, kPICVVersion, false, m_PICV, nullptr); }

// ---------------------------------------------------------------------------------------------
// Thermostatic valve

CDB_ThermostaticValve::CDB_ThermostaticValve(CDataBase* pDB, const QString& ID) : CDB_ControlValve(pDB, ID) {}
CDB_ThermostaticValve::~CDB_ThermostaticValve() = default;

CDB_ThermoCharacteristic* CDB_ThermostaticValve::GetThermoCharacteristic() const
{
    return dynamic_cast<CDB_ThermoCharacteristic*>(m_Thermo.Get(this));
}

// Both base-class queries lead to the same object, so code that knows only the control valve works
// with the thermostatic characteristic.
CDB_ValveCharacteristic* CDB_ThermostaticValve::GetValveCharacteristic() const { return GetThermoCharacteristic(); }
CDB_Characteristic* CDB_ThermostaticValve::GetCharacteristic() const { return GetThermoCharacteristic(); }

QString CDB_ThermostaticValve::GetDescription() const { return bodylines::TranslatedOrKey(m_Description); }

// Stores the raw text, which GetDescription translates on each call. The load paths and
// SetKeyValue write m_Description directly and so bypass the mark set here.
void CDB_ThermostaticValve::SetDescription(const QString& text)
{
    m_Description = text;
    MarkModified();
}

bool CDB_ThermostaticValve::CrossCheck()
{
    return CDB_ControlValve::CrossCheck() && NamesClassOrNone(GetDB(), m_Thermo.ID, "CDB_ThermoCharacteristic");
}

void CDB_ThermostaticValve::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_ThermostaticValve*>(pTarget);
    if (!t)
        return;
    CDB_ControlValve::Copy(pTarget);
    t->SetThermoCharID(m_Thermo.ID);
    // The raw text is handed over, not the translated one, so the copy still holds the key for the
    // text table.
    t->SetDescription(m_Description);
}

void CDB_ThermostaticValve::DropReferences()
{
    CDB_ControlValve::DropReferences();
    m_Thermo.Drop(this);
}

bool CDB_ThermostaticValve::SetKeyValue(const QString& keyLine)
{
    bool taken = false;
    const bool found = ApplyKindKeys(keyLine, StaticClassName(), "::ThermoCharID=", this, m_Thermo, &m_Description, taken);
    return taken ? found : CDB_ControlValve::SetKeyValue(keyLine);
}

void CDB_ThermostaticValve::ReadText(CBinIStream& in, int& lineCounter)
{
    QString ID;
    // The description goes straight into the member, while the ID takes the detour through the
    // setter so that the reference gets its owner.
    if (ReadKindText(in, lineCounter, ID, &m_Description))
        SetThermoCharID(ID);
}

void CDB_ThermostaticValve::WriteText(CBinOStream& out, const QString& indent) const
{
    WriteKindText(out, indent, "CDB_ThermostaticValve", m_Thermo.ID, &m_Description);
}

void CDB_ThermostaticValve::Write(CBinOStream& out) const
{
    WriteKindRecord(out, kKindVersion, m_Thermo.ID, &m_Description);
}

bool CDB_ThermostaticValve::Read(CBinIStream& in)
{
    return ReadKindRecord(in, kKindVersion, true, m_Thermo, &m_Description);
}

// ---------------------------------------------------------------------------------------------
// Flow-limited control valve

CDB_FlowLimitedControlValve::CDB_FlowLimitedControlValve(CDataBase* pDB, const QString& ID) : CDB_ControlValve(pDB, ID)
{
}
CDB_FlowLimitedControlValve::~CDB_FlowLimitedControlValve() = default;

CDB_FLCVCharacteristic* CDB_FlowLimitedControlValve::GetFLCVCharacteristic() const
{
    return dynamic_cast<CDB_FLCVCharacteristic*>(m_FLCV.Get(this));
}

// GetValveCharacteristic is not overridden in this kind, so the two base-class queries can give
// different objects here, unlike in the other three kinds.
CDB_Characteristic* CDB_FlowLimitedControlValve::GetCharacteristic() const { return GetFLCVCharacteristic(); }

QString CDB_FlowLimitedControlValve::GetDescription() const { return bodylines::TranslatedOrKey(m_Description); }

void CDB_FlowLimitedControlValve::SetDescription(const QString& text)
{
    m_Description = text;
    MarkModified();
}

bool CDB_FlowLimitedControlValve::CrossCheck()
{
    return CDB_ControlValve::CrossCheck() && NamesClassOrNone(GetDB(), m_FLCV.ID, "CDB_FLCVCharacteristic");
}

void CDB_FlowLimitedControlValve::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_FlowLimitedControlValve*>(pTarget);
    if (!t)
        return;
    CDB_ControlValve::Copy(pTarget);
    t->SetFLCVCharID(m_FLCV.ID);
    t->SetDescription(m_Description);
}

void CDB_FlowLimitedControlValve::DropReferences()
{
    CDB_ControlValve::DropReferences();
    m_FLCV.Drop(this);
}

bool CDB_FlowLimitedControlValve::SetKeyValue(const QString& keyLine)
{
    bool taken = false;
    const bool found = ApplyKindKeys(keyLine, StaticClassName(), "::FLCVCharID=", this, m_FLCV, &m_Description, taken);
    return taken ? found : CDB_ControlValve::SetKeyValue(keyLine);
}

void CDB_FlowLimitedControlValve::ReadText(CBinIStream& in, int& lineCounter)
{
    // Left unresolved: the flow limiter's characteristic resolves on first use.
    QString ID;
    // Must return before the reference is touched, or an inherited characteristic would be cleared
    // below.
    if (!ReadKindText(in, lineCounter, ID, &m_Description))
        return;
    m_FLCV.Set(this, QString());
    m_FLCV.ID = CutID(ID);
}

void CDB_FlowLimitedControlValve::WriteText(CBinOStream& out, const QString& indent) const
{
    WriteKindText(out, indent, "CDB_FlowLimitedControlValve", m_FLCV.ID, &m_Description);
}

void CDB_FlowLimitedControlValve::Write(CBinOStream& out) const
{
    WriteKindRecord(out, kKindVersion, m_FLCV.ID, &m_Description);
}

bool CDB_FlowLimitedControlValve::Read(CBinIStream& in)
{
    return ReadKindRecord(in, kKindVersion, true, m_FLCV, &m_Description);
}

// ---------------------------------------------------------------------------------------------
// Combined differential-pressure controller, balancing and control valve

CDB_DpCBCValve::CDB_DpCBCValve(CDataBase* pDB, const QString& ID) : CDB_ControlValve(pDB, ID) {}
CDB_DpCBCValve::~CDB_DpCBCValve() = default;

CDB_DpCBCVCharacteristic* CDB_DpCBCValve::GetDpCBCVCharacteristic() const
{
    return dynamic_cast<CDB_DpCBCVCharacteristic*>(m_DpCBCV.Get(this));
}

CDB_ValveCharacteristic* CDB_DpCBCValve::GetValveCharacteristic() const { return GetDpCBCVCharacteristic(); }
CDB_Characteristic* CDB_DpCBCValve::GetCharacteristic() const { return GetDpCBCVCharacteristic(); }

CTableSet* CDB_DpCBCValve::GetActrSetTab() const
{
    return GetDB() ? dynamic_cast<CTableSet*>(GetDB()->Get(QStringLiteral("DPCBCVACTSET_TAB")).MP) : nullptr;
}

// Every query resolves the characteristic itself: after a binary load nothing has resolved it
// yet, and a query must not answer -1 only because no other call came first.
double CDB_DpCBCValve::DeltaPk(double q) const
{
    const CDB_DpCBCVCharacteristic* ch = GetDpCBCVCharacteristic();
    return ch ? ch->GetDeltaPk(q) : -1.0;
}

double CDB_DpCBCValve::GetDpFullyOpen(double q, double rho) const
{
    const CDB_DpCBCVCharacteristic* ch = GetDpCBCVCharacteristic();
    // A flow of zero has no answer here, not a drop of 0. The test of Kvm keeps a division by zero
    // out of the calculation, and it must come after the null test.
    if (q <= 0 || rho <= 0 || !ch || ch->GetKvm() <= 0)
        return -1.0;
    return CalcDpFromQKv(q, ch->GetKvm(), rho);
}

double CDB_DpCBCValve::GetDpmin(double q, double rho, double extraDp) const
{
    const double dpk = DeltaPk(q);
    if (dpk == -1.0)
        return -1.0;
    const double dp = GetDpFullyOpen(q, rho);
    if (dp == -1.0)
        return -1.0;
    // With 3000 Pa through the open valve, a rise of 15000 Pa and 2000 Pa extra the result is
    // 20000 Pa; an extra of -500 Pa leaves it at 18000 Pa. A q of zero never gets this far, since
    // GetDpFullyOpen has already answered -1.
    return dp + dpk + (extraDp > 0 ? extraDp : 0.0);
}

double CDB_DpCBCValve::GetDplmin() const
{
    const CDB_DpCBCVCharacteristic* ch = GetDpCBCVCharacteristic();
    return ch ? ch->GetDplmin() : -1.0;
}

double CDB_DpCBCValve::GetDpExcess(double q) const
{
    if (q <= 0)
        return -1.0;
    const ITechParams* pTech = FindTechParams(GetCatalogueDatabase());
    if (!pTech)
        return -1.0;
    const double dpk = DeltaPk(q);
    if (dpk == -1.0)
        return -1.0;
    const double t = pTech->GetDpCBCVDpcmin();
    // The rise must lie strictly above the limit t. With t at 5000 Pa, a rise of 12000 Pa gives
    // 7000, while a rise of exactly 5000 gives -1 and not 0. FormatDplRange shows this result as
    // the upper end of its range.
    if (t <= 0 || dpk <= t)
        return -1.0;
    return dpk - t;
}

double CDB_DpCBCValve::GetDpAbove(double q, double Dp) const
{
    const double dpk = DeltaPk(q);
    // What is left of the controller's rise after Dp: a rise of 12000 Pa and a Dp of 10000 Pa give
    // 2000. A Dp equal to the rise already gives -1, so a valid result is always positive.
    return dpk != -1.0 && Dp < dpk ? dpk - Dp : -1.0;
}

double CDB_DpCBCValve::GetDpReduced(double q, double rho, double Dp) const
{
    const double a = GetDpFullyOpen(q, rho);
    const double b = GetDpAbove(q, Dp);
    // Both parts must be positive, which keeps a -1 from either out of the sum. An open-valve drop
    // of 3000 Pa and a remainder of 2000 Pa give 5000 Pa.
    return a > 0 && b > 0 ? a + b : -1.0;
}

double CDB_DpCBCValve::GetSettingForQ(double q, double rho, double Dp) const
{
    const CDB_DpCBCVCharacteristic* ch = GetDpCBCVCharacteristic();
    const double dpk = ch ? ch->GetDeltaPk(q) : -1.0;
    if (dpk == -1.0 || Dp >= dpk || dpk - Dp == -1.0)
        return -1.0;
    // The setting is sought for the part of the rise that Dp leaves over, so at a rise of 12000 Pa
    // and a Dp of 10000 Pa the characteristic is asked for 2000 Pa at q. q and rho go on to it
    // unchecked.
    return ch->GetSetting(dpk - Dp, q, rho);
}

double CDB_DpCBCValve::GetMaxSetting() const
{
    const CDB_DpCBCVCharacteristic* ch = GetDpCBCVCharacteristic();
    return ch ? ch->GetMaxSetting() : -1.0;
}

double CDB_DpCBCValve::GetQmax() const
{
    const CDB_DpCBCVCharacteristic* ch = GetDpCBCVCharacteristic();
    return ch ? ch->GetQmax() : -1.0;
}

QString CDB_DpCBCValve::FormatDplRange(double q, bool withUnit) const
{
    // The formatter's result is one shared string: each end is copied before the next.
    auto end = [](double v) {
        return v < 0 ? QStringLiteral("x") : QString(FormatPhysValue(PHYS_DIFFPRESS, v, false, -1, -1, true));
    };
    // The blank behind the bracket separates the unit and stays when none is asked for. Without a
    // characteristic both ends are -1 and the text is "[x-x] ".
    QString text = u'[' + end(GetDplmin()) + u'-' + end(GetDpExcess(q)) + QStringLiteral("] ");
    if (withUnit)
        text += CreateUnitDB().GetDefaultUnitName(PHYS_DIFFPRESS);
    return text;
}

bool CDB_DpCBCValve::CrossCheck()
{
    return CDB_ControlValve::CrossCheck() && NamesClassOrNone(GetDB(), m_DpCBCV.ID, "CDB_DpCBCVCharacteristic");
}

void CDB_DpCBCValve::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_DpCBCValve*>(pTarget);
    if (!t)
        return;
    CDB_ControlValve::Copy(pTarget);
    // This kind has no description, so the reference is all it adds to the control valve's copy.
    t->SetDPCBCVCharID(m_DpCBCV.ID);
}

void CDB_DpCBCValve::DropReferences()
{
    CDB_ControlValve::DropReferences();
    m_DpCBCV.Drop(this);
}

bool CDB_DpCBCValve::SetKeyValue(const QString& keyLine)
{
    bool taken = false;
    const bool found = ApplyKindKeys(keyLine, StaticClassName(), "::DPCBCVCharID=", this, m_DpCBCV, nullptr, taken);
    return taken ? found : CDB_ControlValve::SetKeyValue(keyLine);
}

void CDB_DpCBCValve::ReadText(CBinIStream& in, int& lineCounter)
{
    QString ID;
    if (ReadKindText(in, lineCounter, ID, nullptr))
        SetDPCBCVCharID(ID);
}

void CDB_DpCBCValve::WriteText(CBinOStream& out, const QString& indent) const
{
    WriteKindText(out, indent, "CDB_DpCBCValve", m_DpCBCV.ID, nullptr);
}

void CDB_DpCBCValve::Write(CBinOStream& out) const { WriteKindRecord(out, kKindVersion, m_DpCBCV.ID, nullptr); }

bool CDB_DpCBCValve::Read(CBinIStream& in) { return ReadKindRecord(in, kKindVersion, true, m_DpCBCV, nullptr); }
