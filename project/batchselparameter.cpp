#include "project/batchselparameter.h"

#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "core/binstream.h"
#include "core/sortedlist.h"
#include "platform/settings.h"
#include "project/defaultqueries.h"
#include "project/prjparams.h"

#include <climits>

TV_IMPLEMENT_CLASS(CDS_BatchSelParameter)

namespace {
using S = BatchSelectionParameters;

// Every profile key in the order the profile stores them: the field, the CPrjParams entry whose
// catalogue default a criterion takes (-1 for the other values) and the record version that
// brought it. An ID field is a QString member, every other an int.
struct SKey {
    const char* key;
    QString S::*text = nullptr;
    int S::*number = nullptr;
    int defaultIndex = -1;
    quint8 since = 1;
    SKey(const char* k, QString S::*t, int index, int v) : key(k), text(t), defaultIndex(index), since(quint8(v)) {}
    SKey(const char* k, int S::*n, int index, int v) : key(k), number(n), defaultIndex(index), since(quint8(v)) {}
    QString Name() const { return QString::fromLatin1(key); }
    bool IsCriterion() const { return defaultIndex >= 0; }
};
const SKey kKeys[CDS_BatchSelParameter::kKeyCount] = {
    {"PipeSeriesID", &S::m_PipeSeriesID, -1, 1},
    {"PipeSizeID", &S::m_PipeSizeID, -1, 1},
    {"BvRadioFlow", &S::m_iBvRadioFlow, -1, 1},
    {"BvCheckDp", &S::m_iBvCheckDp, -1, 1},
    {"BvTypeBelow65ID", &S::m_BvTypeBelow65ID, 0, 1},
    {"BvFamilyBelow65ID", &S::m_BvFamilyBelow65ID, 24, 1},
    {"BvMaterialBelow65ID", &S::m_BvMaterialBelow65ID, 25, 1},
    {"BvConnectBelow65ID", &S::m_BvConnectBelow65ID, 1, 1},
    {"BvVersionBelow65ID", &S::m_BvVersionBelow65ID, 2, 1},
    {"BvPNBelow65ID", &S::m_BvPNBelow65ID, 3, 1},
    {"BvTypeAbove50ID", &S::m_BvTypeAbove50ID, 4, 1},
    {"BvFamilyAbove50ID", &S::m_BvFamilyAbove50ID, 26, 1},
    {"BvMaterialAbove50ID", &S::m_BvMaterialAbove50ID, 27, 1},
    {"BvConnectAbove50ID", &S::m_BvConnectAbove50ID, 5, 1},
    {"BvVersionAbove50ID", &S::m_BvVersionAbove50ID, 6, 1},
    {"BvPNAbove50ID", &S::m_BvPNAbove50ID, 7, 1},
    {"PICvRadioFlow", &S::m_iPICvRadioFlow, -1, 2},
    {"PICvCBCtrlType", &S::m_iPICvCBCtrlType, -1, 2},
    {"PICvTypeBelow65ID", &S::m_PICvTypeBelow65ID, 42, 2},
    {"PICvFamilyBelow65ID", &S::m_PICvFamilyBelow65ID, 43, 2},
    {"PICvMaterialBelow65ID", &S::m_PICvMaterialBelow65ID, 44, 2},
    {"PICvConnectBelow65ID", &S::m_PICvConnectBelow65ID, 45, 2},
    {"PICvVersionBelow65ID", &S::m_PICvVersionBelow65ID, 46, 2},
    {"PICvPNBelow65ID", &S::m_PICvPNBelow65ID, 47, 2},
    {"PICvTypeAbove50ID", &S::m_PICvTypeAbove50ID, 48, 2},
    {"PICvFamilyAbove50ID", &S::m_PICvFamilyAbove50ID, 49, 2},
    {"PICvMaterialAbove50ID", &S::m_PICvMaterialAbove50ID, 50, 2},
    {"PICvConnectAbove50ID", &S::m_PICvConnectAbove50ID, 51, 2},
    {"PICvVersionAbove50ID", &S::m_PICvVersionAbove50ID, 52, 2},
    {"PICvPNAbove50ID", &S::m_PICvPNAbove50ID, 53, 2},
    {"PICvActPowerSupplyID", &S::m_PICvActPowerSupplyID, -1, 2},
    {"PICvActInputSignalID", &S::m_PICvActInputSignalID, -1, 2},
    {"PICvFailSafeFct", &S::m_iPICvFailSafeFct, -1, 2},
    {"BCvRadioFlow", &S::m_iBCvRadioFlow, -1, 3},
    {"BCvCheckDp", &S::m_iBCvCheckDp, -1, 3},
    {"BCvCB2W3W", &S::m_iBCvCB2W3W, -1, 6},
    {"BCvCBCtrlType", &S::m_iBCvCBCtrlType, -1, 3},
    {"BCvTypeBelow65ID", &S::m_BCvTypeBelow65ID, 55, 3},
    {"BCvFamilyBelow65ID", &S::m_BCvFamilyBelow65ID, 56, 3},
    {"BCvMaterialBelow65ID", &S::m_BCvMaterialBelow65ID, 57, 3},
    {"BCvConnectBelow65ID", &S::m_BCvConnectBelow65ID, 58, 3},
    {"BCvVersionBelow65ID", &S::m_BCvVersionBelow65ID, 59, 3},
    {"BCvPNBelow65ID", &S::m_BCvPNBelow65ID, 60, 3},
    {"BCvTypeAbove50ID", &S::m_BCvTypeAbove50ID, 61, 3},
    {"BCvFamilyAbove50ID", &S::m_BCvFamilyAbove50ID, 62, 3},
    {"BCvMaterialAbove50ID", &S::m_BCvMaterialAbove50ID, 63, 3},
    {"BCvConnectAbove50ID", &S::m_BCvConnectAbove50ID, 64, 3},
    {"BCvVersionAbove50ID", &S::m_BCvVersionAbove50ID, 65, 3},
    {"BCvPNAbove50ID", &S::m_BCvPNAbove50ID, 66, 3},
    {"BCvActPowerSupplyID", &S::m_BCvActPowerSupplyID, -1, 3},
    {"BCvActInputSignalID", &S::m_BCvActInputSignalID, -1, 3},
    {"BCvFailSafeFct", &S::m_iBCvFailSafeFct, -1, 3},
    {"SepRadioFlow", &S::m_iSepRadioFlow, -1, 4},
    {"SepTypeID", &S::m_SepTypeID, 69, 4},
    {"SepFamilyID", &S::m_SepFamilyID, 70, 4},
    {"SepConnectID", &S::m_SepConnectID, 71, 4},
    {"SepVersionID", &S::m_SepVersionID, 72, 4},
    {"DpCRadioFlow", &S::m_iDpCRadioFlow, -1, 5},
    {"DpCCheckDpKvs", &S::m_iDpCCheckDpKvs, -1, 5},
    {"DpCCheckDpMax", &S::m_iDpCCheckDpMax, -1, 5},
    {"DpCDpStab", &S::m_iDpCDpStab, -1, 5},
    {"DpCDpCLocation", &S::m_iDpCDpCLocation, -1, 5},
    {"DpCMvLocation", &S::m_iDpCMvLocation, -1, 5},
    {"DpCTypeBelow65ID", &S::m_DpCTypeBelow65ID, 8, 5},
    {"DpCFamilyBelow65ID", &S::m_DpCFamilyBelow65ID, 28, 5},
    {"DpCMaterialBelow65ID", &S::m_DpCMaterialBelow65ID, 29, 5},
    {"DpCConnectBelow65ID", &S::m_DpCConnectBelow65ID, 9, 5},
    {"DpCVersionBelow65ID", &S::m_DpCVersionBelow65ID, 30, 5},
    {"DpCPNBelow65ID", &S::m_DpCPNBelow65ID, 10, 5},
    {"DpCTypeAbove50ID", &S::m_DpCTypeAbove50ID, 11, 5},
    {"DpCFamilyAbove50ID", &S::m_DpCFamilyAbove50ID, 31, 5},
    {"DpCMaterialAbove50ID", &S::m_DpCMaterialAbove50ID, 32, 5},
    {"DpCConnectAbove50ID", &S::m_DpCConnectAbove50ID, 12, 5},
    {"DpCVersionAbove50ID", &S::m_DpCVersionAbove50ID, 33, 5},
    {"DpCPNAbove50ID", &S::m_DpCPNAbove50ID, 13, 5},
    {"DpCBvTypeBelow65ID", &S::m_DpCBvTypeBelow65ID, 0, 5},
    {"DpCBvFamilyBelow65ID", &S::m_DpCBvFamilyBelow65ID, 24, 5},
    {"DpCBvMaterialBelow65ID", &S::m_DpCBvMaterialBelow65ID, 25, 5},
    {"DpCBvConnectBelow65ID", &S::m_DpCBvConnectBelow65ID, 1, 5},
    {"DpCBvVersionBelow65ID", &S::m_DpCBvVersionBelow65ID, 2, 5},
    {"DpCBvPNBelow65ID", &S::m_DpCBvPNBelow65ID, 3, 5},
    {"DpCBvTypeAbove50ID", &S::m_DpCBvTypeAbove50ID, 4, 5},
    {"DpCBvFamilyAbove50ID", &S::m_DpCBvFamilyAbove50ID, 26, 5},
    {"DpCBvMaterialAbove50ID", &S::m_DpCBvMaterialAbove50ID, 27, 5},
    {"DpCBvConnectAbove50ID", &S::m_DpCBvConnectAbove50ID, 5, 5},
    {"DpCBvVersionAbove50ID", &S::m_DpCBvVersionAbove50ID, 6, 5},
    {"DpCBvPNAbove50ID", &S::m_DpCBvPNAbove50ID, 7, 5},
};

const SKey& KeyOf(int S::*member)
{
    for (const SKey& k : kKeys)
        if (k.number == member)
            return k;
    return kKeys[0];
}

// The catalogue's default products alone; the profile section "DialogTechParam" is not read.
struct SDefaults {
    std::unique_ptr<CPrjParams> pParams;
    QString Of(const SKey& k, const QString& current) const
    {
        return pParams ? pParams->GetIDStr(k.defaultIndex) : current;
    }
};
} // namespace

std::unique_ptr<CPrjParams> CDS_BatchSelParameter::CatalogueDefaults()
{
    std::unique_ptr<CPrjParams> p(new CPrjParams(nullptr, false));
    p->SetDefaults(true);
    return p;
}

// ---- Column layout -------------------------------------------------------------------------------

using Batch = CDS_BatchSelParameter;

Batch::CCWBatchSelSheet::~CCWBatchSelSheet() { m_mapColumns.clear(); }

bool Batch::CCWBatchSelSheet::Read(CBinIStream& in)
{
    qint32 format = 0;
    if (!in.ReadI32(format) || format != kFormatVersion)
        return false;
    for (;;) {
        quint16 column = 0;
        if (!in.ReadU16(column))
            return false;
        if (column == kEndMark)
            return true;
        quint8 shown = 0;
        SColumn c;
        if (!in.ReadU8(shown) || !in.ReadI32(c.iWidth) || !in.ReadI32(c.iPrevColumn))
            return false;
        c.bShown = shown != 0;
        if (c.bShown && c.iWidth < 1)
            c.iWidth = kShownMinWidth;
        m_mapColumns[column] = c;
    }
}

bool Batch::CCWBatchSelSheet::ReadLegacy(CBinIStream& in)
{
    CCWSheet scratch(GetSheetID());
    return scratch.ReadLegacy(in);
}

void Batch::CCWBatchSelSheet::Write(CBinOStream& out) const
{
    out.WriteI32(kFormatVersion);
    for (const auto& [column, c] : m_mapColumns) {
        out.WriteU16(column);
        out.WriteU8(c.bShown ? 1 : 0);
        out.WriteI32(c.iWidth);
        out.WriteI32(c.iPrevColumn);
    }
    out.WriteU16(kEndMark);
}

// ---- Record ----------------------------------------------------------------------------------------

const QString& CDS_BatchSelParameter::SectionName()
{
    static const QString name = QStringLiteral("DlgBatchSelection");
    return name;
}

CDS_BatchSelParameter::CDS_BatchSelParameter(CDataBase* pDB, const QString& ID) : CDS_SelParameterBase(1, pDB, ID)
{
    SetSectionName(SectionName());
    SetCWContainer(std::make_unique<CCWBatchSelContainer>());
}

void CDS_BatchSelParameter::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CData::Write(out);
    const S& s = *this;
    // "BCvCB2W3W" came last, with version 6.
    auto put = [&](const SKey& k) {
        if (k.text)
            WriteBinString(out, s.*k.text);
        else
            out.WriteI32(s.*k.number);
    };
    for (const SKey& k : kKeys)
        if (k.number != &S::m_iBCvCB2W3W)
            put(k);
    put(KeyOf(&S::m_iBCvCB2W3W));
}

bool CDS_BatchSelParameter::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadRecordStart(in, kVersion, version))
        return false;
    S& s = *this;
    auto take = [&](const SKey& k) {
        if (version < k.since)
            return true;
        if (k.text) {
            QString text;
            if (!ReadBinString(in, text, kBinIDCapacity))
                return ReportBadText(in, kBinIDCapacity);
            s.*k.text = text;
        } else {
            qint32 v = 0;
            if (!in.ReadI32(v))
                return ReportCut(in);
            s.*k.number = v;
        }
        return true;
    };
    for (const SKey& k : kKeys)
        if (k.number != &S::m_iBCvCB2W3W && !take(k))
            return false;
    return take(KeyOf(&S::m_iBCvCB2W3W));
}

void CDS_BatchSelParameter::WriteToRegistry()
{
    CDS_SelParameterBase::WriteToRegistry();
    const QString& section = GetSectionName();
    const S& s = *this;
    for (const SKey& k : kKeys) {
        if (k.text)
            settings::WriteProfileString(section, k.Name(), s.*k.text);
        else
            settings::WriteProfileInt(section, k.Name(), s.*k.number);
    }
}

void CDS_BatchSelParameter::ReadFromRegistry()
{
    CDS_SelParameterBase::ReadFromRegistry();
    // The section read once: the control types settled in between write nothing to it.
    const settings::CProfileSnapshot profile(GetSectionName());
    const SDefaults defaults{CatalogueDefaults()};
    S& s = *this;
    for (const SKey& k : kKeys) {
        if (k.text) {
            const QString def = k.IsCriterion() ? defaults.Of(k, s.*k.text) : s.*k.text;
            s.*k.text = profile.GetString(k.Name(), def).left(kBinIDCapacity);
            continue;
        }
        s.*k.number = profile.GetInt(k.Name(), s.*k.number);
        if (k.number == &S::m_iPICvFailSafeFct && m_iPICvCBCtrlType == kUndeterminedCtrlType)
            DetermineCtrlType(false);
        else if (k.number == &S::m_iBCvFailSafeFct && m_iBCvCBCtrlType == kUndeterminedCtrlType)
            DetermineCtrlType(true);
    }
}

void CDS_BatchSelParameter::RefreshFromRegistry()
{
    const QString& section = GetSectionName();
    const SDefaults defaults{CatalogueDefaults()};
    S& s = *this;
    // Only an empty field takes the profile's value (a criterion with its catalogue default).
    auto fill = [&](const SKey& k) {
        if (k.text && (s.*k.text).isEmpty()) {
            const QString def = k.IsCriterion() ? defaults.Of(k, s.*k.text) : s.*k.text;
            s.*k.text = settings::GetProfileString(section, k.Name(), def).left(kBinIDCapacity);
        }
    };
    auto fillGroup = [&](const char* prefix) {
        const QString p = QString::fromLatin1(prefix);
        for (const SKey& k : kKeys) {
            const QString name = k.Name();
            // The DpC criteria of "DpC" exclude those of its balancing valve ("DpCBv").
            if (k.IsCriterion() && name.startsWith(p) && !(p == QLatin1String("DpC") && name.startsWith(QLatin1String("DpCBv"))))
                fill(k);
        }
    };
    fillGroup("Bv");
    for (const bool bcv : {false, true}) {
        int S::*ctrlType = bcv ? &S::m_iBCvCBCtrlType : &S::m_iPICvCBCtrlType;
        s.*ctrlType = settings::GetProfileInt(section, KeyOf(ctrlType).Name(), kUndeterminedCtrlType);
        fillGroup(bcv ? "BCv" : "PICv");
        const QString S::*actuators[2] = {bcv ? &S::m_BCvActPowerSupplyID : &S::m_PICvActPowerSupplyID,
                                          bcv ? &S::m_BCvActInputSignalID : &S::m_PICvActInputSignalID};
        for (const SKey& k : kKeys)
            if (k.text == actuators[0] || k.text == actuators[1])
                fill(k);
        if (s.*ctrlType == kUndeterminedCtrlType)
            DetermineCtrlType(bcv);
    }
    fillGroup("Sep");
    fillGroup("DpC");
    fillGroup("DpCBv");
}

void CDS_BatchSelParameter::DetermineCtrlType(bool bcv)
{
    const CDefaultProductQueries* q = GetDefaultProductQueries();
    if (!q)
        return;
    const QString& type = bcv ? m_BCvTypeBelow65ID : m_PICvTypeBelow65ID;
    const QString& family = bcv ? m_BCvFamilyBelow65ID : m_PICvFamilyBelow65ID;
    const QString& material = bcv ? m_BCvMaterialBelow65ID : m_PICvMaterialBelow65ID;
    const QString& connect = bcv ? m_BCvConnectBelow65ID : m_PICvConnectBelow65ID;
    const QString& version = bcv ? m_BCvVersionBelow65ID : m_PICvVersionBelow65ID;
    const QString& pn = bcv ? m_BCvPNBelow65ID : m_PICvPNBelow65ID;
    CSortedList list;
    q->GetCvList(&list, bcv ? 6 : 2, false, false, 3, type, family, material, connect, version, pn, 4, -1, 3, 0,
                 INT_MAX, 0, 0, false);
    QString text;
    void* data = nullptr;
    if (!list.GetFirst(text, data))
        return;
    const auto* valve = dynamic_cast<const CDB_ControlValve*>(static_cast<CData*>(data));
    const CDB_ControlProperties* props = valve ? valve->GetCtrlProp() : nullptr;
    if (!props)
        return;
    if (bcv) {
        m_iBCvCBCtrlType = props->GetCtrlType();
        m_iBCvCB2W3W = props->GetCvFunc();
    } else {
        m_iPICvCBCtrlType = props->GetCtrlType();
    }
}
