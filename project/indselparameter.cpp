#include "project/indselparameter.h"

#include "core/binstream.h"
#include "core/numformat.h"
#include "platform/settings.h"
#include "project/datastruct.h"
#include "project/techparam.h"

#include <variant>

TV_IMPLEMENT_CLASS(CDS_IndSelParameter)

namespace {
using S = IndividualSelectionParameters;
using Member = std::variant<std::monostate, QString S::*, int S::*, bool S::*, double S::*>;

constexpr int kNameCapacity = 31;
const char* const kInsertName = "TrvSVInsertName";
const char* const kInsertInKv = "TrvSVInsertInKv";
// Significant digits of the doubles kept as profile texts.
constexpr int kDoubleDigits = 14;

// Every profile key in the order of the structure.
struct SKey {
    const char* key;
    Member member;
};
const SKey kKeys[] = {
    {"PipeNameID", &S::m_PipeNameID},
    {"PipeSizeID", &S::m_PipeSizeID},
    {"BvRadioFlowPowerDT", &S::m_iBvRadioFlowPowerDT},
    {"BvDpCheckBox", &S::m_iBvDpCheckBox},
    {"BvTypeID", &S::m_BvTypeID},
    {"BvFamilyID", &S::m_BvFamilyID},
    {"BvMaterialID", &S::m_BvMaterialID},
    {"BvConnectID", &S::m_BvConnectID},
    {"BvVersionID", &S::m_BvVersionID},
    {"BvPNID", &S::m_BvPNID},
    {"DpCRadioFlowPowerDT", &S::m_iDpCRadioFlowPowerDT},
    {"DpCDpStab", &S::m_iDpCDpStab},
    {"DpCMvLoc", &S::m_iDpCMvLoc},
    {"DpCLoc", &S::m_iDpCLoc},
    {"DpCDpChecked", &S::m_iDpCDpChecked},
    {"DpCDpMaxChecked", &S::m_iDpCDpMaxChecked},
    {"DpCTypeID", &S::m_DpCTypeID},
    {"DpCFamilyID", &S::m_DpCFamilyID},
    {"DpCMaterialID", &S::m_DpCMaterialID},
    {"DpCConnectID", &S::m_DpCConnectID},
    {"DpCVersionID", &S::m_DpCVersionID},
    {"DpCPNID", &S::m_DpCPNID},
    {"DpCPackageChecked", &S::m_iDpCPackageChecked},
    {"DpCInfoWnd", &S::m_iDpCInfoWnd},
    {"TrvDpCheckBox", &S::m_iTrvDpCheckBox},
    {"TrvActuatorType", &S::m_iTrvActuatorType},
    {"TrvRadiatorValveType", &S::m_iTrvRadiatorValveType},
    {"TrvFamilyID", &S::m_TrvFamilyID},
    {"TrvVersionID", &S::m_TrvVersionID},
    {"TrvConnectID", &S::m_TrvConnectID},
    {"TrvRVFamilyID", &S::m_TrvRVFamilyID},
    {"TrvRVVersionID", &S::m_TrvRVVersionID},
    {"TrvRVConnectID", &S::m_TrvRVConnectID},
    {"TrvSVInsertName", &S::m_TrvSVInsertName},
    {"TrvSVInsertFamilyID", &S::m_TrvSVInsertFamilyID},
    {"TrvSVInsertTypeID", &S::m_TrvSVInsertTypeID},
    {"TrvSVInsertInKv", &S::m_bTrvSVInsertInKv},
    {"TrvSVInsertKvValue", &S::m_dTrvSVInsertKvValue},
    {"TrvRVInsertFamilyID", &S::m_TrvRVInsertFamilyID},
    {"TrvActuatorTypeID", &S::m_TrvActuatorTypeID},
    {"TrvActuatorFamilyID", &S::m_TrvActuatorFamilyID},
    {"TrvActuatorVersionID", &S::m_TrvActuatorVersionID},
    {"TrvRVMode", &S::m_iTrvRVMode},
    {"CvRadioFlowPowerDT", &S::m_iCvRadioFlowPowerDT},
    {"CvCB2W3W", &S::m_iCvCB2W3W},
    {"CvCBCtrlType", &S::m_iCvCBCtrlType},
    {"CvCheckDpKvs", &S::m_iCvCheckDpKvs},
    {"CvRadioKvs", &S::m_iCvRadioKvs},
    {"CvCBTypeID", &S::m_CvCBTypeID},
    {"CvFamilyID", &S::m_CvFamilyID},
    {"CvMaterialID", &S::m_CvMaterialID},
    {"CvConnectID", &S::m_CvConnectID},
    {"CvVersionID", &S::m_CvVersionID},
    {"CvPNID", &S::m_CvPNID},
    {"CvActPowerSupplyID", &S::m_CvActPowerSupplyID},
    {"CvActInputSignalID", &S::m_CvActInputSignalID},
    {"CvFailSafeFct", &S::m_iCvFailSafeFct},
    {"CvPackageChecked", &S::m_iCvPackageChecked},
    {"PICvRadioFlowPowerDT", &S::m_iPICvRadioFlowPowerDT},
    {"PICvCBCtrlType", &S::m_iPICvCBCtrlType},
    {"PICvCBTypeID", &S::m_PICvCBTypeID},
    {"PICvFamilyID", &S::m_PICvFamilyID},
    {"PICvMaterialID", &S::m_PICvMaterialID},
    {"PICvConnectID", &S::m_PICvConnectID},
    {"PICvVersionID", &S::m_PICvVersionID},
    {"PICvPNID", &S::m_PICvPNID},
    {"PICvActPowerSupplyID", &S::m_PICvActPowerSupplyID},
    {"PICvActInputSignalID", &S::m_PICvActInputSignalID},
    {"PICvFailSafeFct", &S::m_iPICvFailSafeFct},
    {"PICvPackageChecked", &S::m_iPICvPackageChecked},
    {"PICvDpMaxChecked", &S::m_iPICvDpMaxChecked},
    {"BCVRadioFlowPowerDT", &S::m_iBCVRadioFlowPowerDT},
    {"BCVDpChecked", &S::m_iBCVDpChecked},
    {"BCVCB2W3W", &S::m_iBCVCB2W3W},
    {"BCVCBCtrlType", &S::m_iBCVCBCtrlType},
    {"BCVCBTypeID", &S::m_BCVCBTypeID},
    {"BCVCBFamilyID", &S::m_BCVCBFamilyID},
    {"BCVCBMaterialID", &S::m_BCVCBMaterialID},
    {"BCVCBConnectID", &S::m_BCVCBConnectID},
    {"BCVCBVersionID", &S::m_BCVCBVersionID},
    {"BCVCBPNID", &S::m_BCVCBPNID},
    {"BCVActPowerSupplyID", &S::m_BCVActPowerSupplyID},
    {"BCVActInputSignalID", &S::m_BCVActInputSignalID},
    {"BCVFailSafeFct", &S::m_iBCVFailSafeFct},
    {"BCVPackageChecked", &S::m_iBCVPackageChecked},
    {"SepRadioFlowPowerDT", &S::m_iSepRadioFlowPowerDT},
    {"SeparatorTypeID", &S::m_SeparatorTypeID},
    {"SeparatorFamilyID", &S::m_SeparatorFamilyID},
    {"SeparatorConnectID", &S::m_SeparatorConnectID},
    {"SeparatorVersionID", &S::m_SeparatorVersionID},
    {"PMApplicationType", &S::m_iPMApplicationType},
    {"PMPressureMaintenanceTypeID", &S::m_PMPressureMaintenanceTypeID},
    {"PMWaterMakeUpID", &S::m_PMWaterMakeUpID},
    {"PMDegassingChecked", &S::m_iPMDegassingChecked},
    {"PMNorm", &S::m_PMNorm},
    {"PMPressOn", &S::m_iPMPressOn},
    {"PMWaterMakeupBreakTank", &S::m_bPMWaterMakeupBreakTank},
    {"ShowAllPriorities", &S::m_bShowAllPriorities},
    {"DpCBCVRadioFlowPowerDT", &S::m_iDpCBCVRadioFlowPowerDT},
    {"DpCBCVCBCtrlType", &S::m_iDpCBCVCBCtrlType},
    {"DpCBCVCBTypeID", &S::m_DpCBCVCBTypeID},
    {"DpCBCVFamilyID", &S::m_DpCBCVFamilyID},
    {"DpCBCVMaterialID", &S::m_DpCBCVMaterialID},
    {"DpCBCVConnectID", &S::m_DpCBCVConnectID},
    {"DpCBCVVersionID", &S::m_DpCBCVVersionID},
    {"DpCBCVPNID", &S::m_DpCBCVPNID},
    {"DpCBCVActPowerSupplyID", &S::m_DpCBCVActPowerSupplyID},
    {"DpCBCVActInputSignalID", &S::m_DpCBCVActInputSignalID},
    {"DpCBCVFailSafeFct", &S::m_iDpCBCVFailSafeFct},
    {"DpCBCVPackageChecked", &S::m_iDpCBCVPackageChecked},
    {"DpCBCVDpToStabilizeChecked", &S::m_iDpCBCVDpToStabilizeChecked},
    {"SvRadioFlowPowerDT", &S::m_iSvRadioFlowPowerDT},
    {"SvCBTypeID", &S::m_SvCBTypeID},
    {"SvFamilyID", &S::m_SvFamilyID},
    {"SvMaterialID", &S::m_SvMaterialID},
    {"SvConnectID", &S::m_SvConnectID},
    {"SvVersionID", &S::m_SvVersionID},
    {"SvPNID", &S::m_SvPNID},
    {"DpCBCVWithVRSChecked", &S::m_iDpCBCVWithVRSChecked},
    {"DpCBCVInfoWnd", &S::m_iDpCBCVInfoWnd},
};

// The binary record, entry by entry: encoding, field, the first version that carries it, the
// last one (retired entries) and the first version whose value is kept.
enum class E { I32, U8, F64, Str, Name, Rad, Reserved, RetStr, RetI32 };
struct SStep {
    E enc;
    Member member;
    quint8 since;
    quint8 last = 255;
    quint8 keepFrom = 0;
};
const SStep kSteps[] = {
    {E::I32, &S::m_iBvDpCheckBox, 1},
    {E::Str, &S::m_BvTypeID, 1},
    {E::Str, &S::m_BvFamilyID, 8},
    {E::Str, &S::m_BvMaterialID, 8},
    {E::Str, &S::m_BvConnectID, 1},
    {E::Str, &S::m_BvVersionID, 1},
    {E::Str, &S::m_BvPNID, 1},
    {E::Str, &S::m_PipeNameID, 1},
    {E::Str, &S::m_PipeSizeID, 1},
    {E::I32, &S::m_iDpCDpStab, 1},
    {E::I32, &S::m_iDpCMvLoc, 1},
    {E::I32, &S::m_iDpCDpChecked, 1},
    {E::RetStr, Member{}, 1, 5},
    {E::RetStr, Member{}, 1, 5},
    {E::I32, &S::m_iTrvDpCheckBox, 1},
    {E::RetStr, Member{}, 1, 5},
    {E::RetStr, Member{}, 1, 5},
    {E::Str, &S::m_TrvFamilyID, 1},
    {E::Str, &S::m_TrvRVFamilyID, 1},
    {E::Str, &S::m_TrvVersionID, 1},
    {E::Str, &S::m_TrvRVVersionID, 1},
    {E::Str, &S::m_TrvConnectID, 1},
    {E::Str, &S::m_TrvRVConnectID, 1},
    {E::I32, &S::m_iTrvRVMode, 1},
    {E::Str, &S::m_DpCTypeID, 2},
    {E::Str, &S::m_DpCConnectID, 2},
    {E::Str, &S::m_DpCPNID, 2},
    {E::I32, &S::m_iCvCheckDpKvs, 3},
    {E::I32, &S::m_iCvRadioKvs, 3},
    {E::I32, &S::m_iCvCB2W3W, 3},
    {E::Str, &S::m_CvCBTypeID, 3},
    {E::I32, &S::m_iCvCBCtrlType, 3},
    {E::Str, &S::m_CvFamilyID, 3},
    {E::Str, &S::m_CvMaterialID, 3},
    {E::Str, &S::m_CvConnectID, 3},
    {E::Str, &S::m_CvVersionID, 3},
    {E::Str, &S::m_CvPNID, 3},
    {E::RetStr, Member{}, 3, 5},
    {E::RetStr, Member{}, 3, 5},
    {E::Reserved, Member{}, 4},
    {E::Str, &S::m_PICvCBTypeID, 5},
    {E::I32, &S::m_iPICvCBCtrlType, 5},
    {E::Str, &S::m_PICvFamilyID, 5},
    {E::Str, &S::m_PICvMaterialID, 5},
    {E::Str, &S::m_PICvConnectID, 5},
    {E::Str, &S::m_PICvVersionID, 5},
    {E::Str, &S::m_PICvPNID, 5},
    {E::RetStr, Member{}, 5, 5},
    {E::RetStr, Member{}, 5, 5},
    {E::I32, &S::m_iBCVCB2W3W, 6},
    {E::Str, &S::m_BCVCBTypeID, 6},
    {E::I32, &S::m_iBCVCBCtrlType, 6},
    {E::Str, &S::m_BCVCBFamilyID, 6},
    {E::Str, &S::m_BCVCBMaterialID, 6},
    {E::Str, &S::m_BCVCBConnectID, 6},
    {E::Str, &S::m_BCVCBVersionID, 6},
    {E::Str, &S::m_BCVCBPNID, 7},
    {E::U8, &S::m_bShowAllPriorities, 7},
    {E::Str, &S::m_DpCFamilyID, 9},
    {E::Str, &S::m_DpCMaterialID, 9},
    {E::Str, &S::m_DpCVersionID, 9},
    {E::I32, &S::m_iDpCPackageChecked, 9},
    {E::I32, &S::m_iDpCLoc, 11},
    {E::I32, &S::m_iDpCInfoWnd, 11},
    {E::Rad, Member{}, 12},
    {E::I32, &S::m_iTrvActuatorType, 13},
    {E::I32, &S::m_iTrvRadiatorValveType, 13, 255, 15},
    {E::Name, &S::m_TrvSVInsertName, 13},
    {E::Str, &S::m_TrvSVInsertFamilyID, 13},
    {E::Str, &S::m_TrvSVInsertTypeID, 13},
    {E::U8, &S::m_bTrvSVInsertInKv, 13},
    {E::F64, &S::m_dTrvSVInsertKvValue, 13},
    {E::Str, &S::m_TrvRVInsertFamilyID, 13},
    {E::Str, &S::m_TrvActuatorTypeID, 13},
    {E::Str, &S::m_TrvActuatorFamilyID, 13},
    {E::Str, &S::m_TrvActuatorVersionID, 13},
    {E::Str, &S::m_CvActPowerSupplyID, 14},
    {E::Str, &S::m_CvActInputSignalID, 14},
    {E::I32, &S::m_iCvFailSafeFct, 14},
    {E::I32, &S::m_iCvPackageChecked, 14},
    {E::Str, &S::m_BCVActPowerSupplyID, 14},
    {E::Str, &S::m_BCVActInputSignalID, 14},
    {E::I32, &S::m_iBCVFailSafeFct, 14},
    {E::I32, &S::m_iBCVPackageChecked, 14},
    {E::Str, &S::m_PICvActPowerSupplyID, 14},
    {E::Str, &S::m_PICvActInputSignalID, 14},
    {E::I32, &S::m_iPICvFailSafeFct, 14},
    {E::I32, &S::m_iPICvPackageChecked, 14},
    {E::Str, &S::m_SeparatorTypeID, 16},
    {E::Str, &S::m_SeparatorFamilyID, 16},
    {E::Str, &S::m_SeparatorConnectID, 16},
    {E::Str, &S::m_SeparatorVersionID, 16},
    {E::I32, &S::m_iBvRadioFlowPowerDT, 17},
    {E::I32, &S::m_iDpCRadioFlowPowerDT, 17},
    {E::I32, &S::m_iCvRadioFlowPowerDT, 17},
    {E::I32, &S::m_iPICvRadioFlowPowerDT, 17},
    {E::I32, &S::m_iBCVRadioFlowPowerDT, 17},
    {E::I32, &S::m_iBCVDpChecked, 17},
    {E::I32, &S::m_iSepRadioFlowPowerDT, 17},
    {E::I32, &S::m_iPMApplicationType, 18},
    {E::Str, &S::m_PMPressureMaintenanceTypeID, 18},
    {E::RetI32, Member{}, 18, 19},
    {E::I32, &S::m_iPMDegassingChecked, 18},
    {E::Str, &S::m_PMNorm, 18},
    {E::I32, &S::m_iPMPressOn, 18},
    {E::U8, &S::m_bPMWaterMakeupBreakTank, 18},
    {E::I32, &S::m_iDpCDpMaxChecked, 19},
    {E::I32, &S::m_iPICvDpMaxChecked, 19},
    {E::Str, &S::m_PMWaterMakeUpID, 20},
    {E::I32, &S::m_iDpCBCVRadioFlowPowerDT, 21},
    {E::I32, &S::m_iDpCBCVCBCtrlType, 21},
    {E::Str, &S::m_DpCBCVCBTypeID, 21},
    {E::Str, &S::m_DpCBCVFamilyID, 21},
    {E::Str, &S::m_DpCBCVMaterialID, 21},
    {E::Str, &S::m_DpCBCVConnectID, 21},
    {E::Str, &S::m_DpCBCVVersionID, 21},
    {E::Str, &S::m_DpCBCVPNID, 21},
    {E::Str, &S::m_DpCBCVActPowerSupplyID, 21},
    {E::Str, &S::m_DpCBCVActInputSignalID, 21},
    {E::I32, &S::m_iDpCBCVFailSafeFct, 21},
    {E::I32, &S::m_iDpCBCVPackageChecked, 21},
    {E::I32, &S::m_iDpCBCVDpToStabilizeChecked, 21},
    {E::I32, &S::m_iSvRadioFlowPowerDT, 22},
    {E::Str, &S::m_SvCBTypeID, 22},
    {E::Str, &S::m_SvFamilyID, 22},
    {E::Str, &S::m_SvMaterialID, 22},
    {E::Str, &S::m_SvConnectID, 22},
    {E::Str, &S::m_SvVersionID, 22},
    {E::Str, &S::m_SvPNID, 22},
    {E::I32, &S::m_iDpCBCVWithVRSChecked, 23},
    {E::I32, &S::m_iDpCBCVInfoWnd, 23},
};

QString DoubleText(double v) { return FormatDouble(v, kDoubleDigits, 0, true); }

// A profile double: only a valid number that is not 0 replaces the value.
void ReadProfileDouble(const settings::CProfileSnapshot& profile, const QString& key, double& value)
{
    double parsed = 0;
    if (ReadDoubleText(profile.GetString(key), parsed) == PARSE_VALID && parsed != 0)
        value = parsed;
}
} // namespace

const QString& CDS_IndSelParameter::SectionName()
{
    static const QString name = QStringLiteral("DlgIndSelection");
    return name;
}

CDS_IndSelParameter::CDS_IndSelParameter(CDataBase* pDB, const QString& ID) : CDS_SelParameterBase(0, pDB, ID)
{
    SetSectionName(SectionName());
    SetCWContainer(std::make_unique<CCWContainer>());
}

void CDS_IndSelParameter::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    CData::Write(out);
    const S& s = *this;
    for (const SStep& step : kSteps) {
        if (step.last < kVersion)
            continue;
        switch (step.enc) {
        case E::I32: out.WriteI32(s.*std::get<int S::*>(step.member)); break;
        case E::U8: out.WriteU8(s.*std::get<bool S::*>(step.member) ? 1 : 0); break;
        case E::F64: out.WriteDouble(s.*std::get<double S::*>(step.member)); break;
        case E::Str:
        case E::Name: WriteBinString(out, s.*std::get<QString S::*>(step.member)); break;
        case E::Rad: s.m_RadInfos.Write(out); break;
        case E::Reserved: out.WriteI32(0); break;
        case E::RetStr:
        case E::RetI32: break;
        }
    }
}

bool CDS_IndSelParameter::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!ReadRecordStart(in, kVersion, version))
        return false;
    S& s = *this;
    for (const SStep& step : kSteps) {
        if (version < step.since || version > step.last)
            continue;
        const bool keep = version >= step.keepFrom;
        switch (step.enc) {
        case E::I32:
        case E::Reserved:
        case E::RetI32: {
            qint32 v = 0;
            if (!in.ReadI32(v))
                return ReportCut(in);
            if (keep && step.enc == E::I32)
                s.*std::get<int S::*>(step.member) = v;
            break;
        }
        case E::U8: {
            quint8 v = 0;
            if (!in.ReadU8(v))
                return ReportCut(in);
            s.*std::get<bool S::*>(step.member) = v != 0;
            break;
        }
        case E::F64: {
            double v = 0;
            if (!in.ReadDouble(v))
                return ReportCut(in);
            s.*std::get<double S::*>(step.member) = v;
            break;
        }
        case E::Str:
        case E::Name:
        case E::RetStr: {
            QString text;
            const int capacity = step.enc == E::Name ? kNameCapacity : kBinIDCapacity;
            if (!ReadBinString(in, text, capacity))
                return ReportBadText(in, capacity);
            if (step.enc != E::RetStr)
                s.*std::get<QString S::*>(step.member) = text;
            break;
        }
        case E::Rad:
            if (!s.m_RadInfos.Read(in))
                return ReportCut(in);
            break;
        }
    }
    return true;
}

void CDS_IndSelParameter::WriteToRegistry()
{
    CDS_SelParameterBase::WriteToRegistry();
    const QString& section = GetSectionName();
    const S& s = *this;
    for (const SKey& k : kKeys) {
        const QString key = QString::fromLatin1(k.key);
        if (auto p = std::get_if<int S::*>(&k.member))
            settings::WriteProfileInt(section, key, s.**p);
        else if (auto b = std::get_if<bool S::*>(&k.member))
            settings::WriteProfileInt(section, key, s.**b ? 1 : 0);
        else if (auto t = std::get_if<QString S::*>(&k.member))
            settings::WriteProfileString(section, key, s.**t);
        else if (auto d = std::get_if<double S::*>(&k.member))
            settings::WriteProfileString(section, key, DoubleText(s.**d));
    }
    const QString rad = section + QStringLiteral("\\RadInfos");
    settings::WriteProfileString(rad, QStringLiteral("Flow"), DoubleText(m_RadInfos.dFlow));
    settings::WriteProfileInt(rad, QStringLiteral("AvailableDpChecked"), m_RadInfos.bAvailableDpChecked ? 1 : 0);
    for (const RadInfos::DoubleKey& d : RadInfos::kDoubles)
        settings::WriteProfileString(rad, QString::fromLatin1(d.key), DoubleText(m_RadInfos.*d.member));
}

void CDS_IndSelParameter::ReadFromRegistry()
{
    CDS_SelParameterBase::ReadFromRegistry();
    // Each section read once: nothing here writes to them.
    const settings::CProfileSnapshot profile(GetSectionName());
    const CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(GetDB());
    S& s = *this;
    for (const SKey& k : kKeys) {
        const QString key = QString::fromLatin1(k.key);
        if (auto p = std::get_if<int S::*>(&k.member)) {
            s.**p = profile.GetInt(key, s.**p);
        } else if (auto b = std::get_if<bool S::*>(&k.member)) {
            if (key == QLatin1String(kInsertInKv)) {
                s.**b = profile.GetInt(key, 0) == 1;
                continue;
            }
            // The break tank starts from the technical parameters.
            if (&(s.**b) == &m_bPMWaterMakeupBreakTank && tech)
                s.**b = tech->GetInt(CDS_TechnicalParameter::ePMBreakTank) != 0;
            s.**b = profile.GetInt(key, s.**b ? 1 : 0) != 0;
        } else if (auto t = std::get_if<QString S::*>(&k.member)) {
            const int capacity = key == QLatin1String(kInsertName) ? kNameCapacity : kBinIDCapacity;
            // The norm defaults to the technical parameters', not to the current value.
            const QString def = &(s.**t) == &m_PMNorm && tech ? tech->GetPMNormID() : s.**t;
            s.**t = profile.GetString(key, def).left(capacity);
        } else if (auto d = std::get_if<double S::*>(&k.member)) {
            ReadProfileDouble(profile, key, s.**d);
        }
    }
    if (m_iPMApplicationType != 1 && m_iPMApplicationType != 2 && m_iPMApplicationType != 4)
        m_iPMApplicationType = 1;
    const settings::CProfileSnapshot rad(GetSectionName() + QStringLiteral("\\RadInfos"));
    ReadProfileDouble(rad, QStringLiteral("Flow"), m_RadInfos.dFlow);
    m_RadInfos.bAvailableDpChecked =
        rad.GetInt(QStringLiteral("AvailableDpChecked"), m_RadInfos.bAvailableDpChecked ? 1 : 0) != 0;
    for (const RadInfos::DoubleKey& d : RadInfos::kDoubles)
        ReadProfileDouble(rad, QString::fromLatin1(d.key), m_RadInfos.*d.member);
}
