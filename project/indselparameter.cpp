/*
 * Keeps a set of selection settings in two stores: the versioned binary record of the project and
 * a profile section of the settings. Two tables of member pointers drive the work, so the read and
 * write methods are loops without a line per field. kSteps fixes the byte order of the binary
 * record and the versions that carry each value, and serves Write and Read; kIndSelKeys pairs
 * profile keys with fields and serves WriteToRegistry and ReadFromRegistry. The radiator data in
 * m_RadInfos goes its own way in both stores: as one step of the record, and as a nested profile
 * section. A field missing from one of the tables is not kept by that store.
 */
#include "project/indselparameter.h"

#include "core/binstream.h"
#include "core/numformat.h"
#include "platform/settings.h"
#include "project/datastruct.h"
#include "project/techparam.h"

#include <variant>

TV_IMPLEMENT_CLASS(CDS_IndSelParameter)

namespace {
using IS = IndividualSelectionParameters;
using Member = std::variant<std::monostate, QString IS::*, int IS::*, bool IS::*, double IS::*>;

// Limit of the insert name in both stores: Read passes it to ReadBinString for the E::Name step,
// and ReadFromRegistry cuts the profile text to it. The other texts use kBinIDCapacity.
constexpr int kNameCapacity = 31;
// ReadFromRegistry compares the table's keys with these two texts to find the entries it treats
// differently. Each must stay equal to its key in kIndSelKeys, otherwise the entry silently falls
// back to the general treatment.
const char* const kInsertName = "TrvSVInsertName";
const char* const kInsertInKv = "TrvSVInsertInKv";
// Significant digits of the doubles kept as profile texts.
constexpr int kDoubleDigits = 14;

// Every profile key in the order of the structure.
struct SIndSelKey {
    // Converted with QString::fromLatin1, so Latin-1 text only. Renaming a key orphans the value
    // users have already stored under it.
    const char* key;
    // The alternative held here selects the profile form: int as a number, bool as 1 or 0, QString
    // as it is, double as formatted text. An empty member would be passed over without a message.
    Member member;
};
// The order has no effect on the result, since each value is found by its key and not by its
// position. This is unlike kSteps, where the order is the format itself.
const SIndSelKey kIndSelKeys[] = {
    {"PipeNameID", &IS::m_PipeNameID},
    {"PipeSizeID", &IS::m_PipeSizeID},
    {"BvRadioFlowPowerDT", &IS::m_iBvRadioFlowPowerDT},
    {"BvDpCheckBox", &IS::m_iBvDpCheckBox},
    {"BvTypeID", &IS::m_BvTypeID},
    {"BvFamilyID", &IS::m_BvFamilyID},
    {"BvMaterialID", &IS::m_BvMaterialID},
    {"BvConnectID", &IS::m_BvConnectID},
    {"BvVersionID", &IS::m_BvVersionID},
    {"BvPNID", &IS::m_BvPNID},
    {"DpCRadioFlowPowerDT", &IS::m_iDpCRadioFlowPowerDT},
    {"DpCDpStab", &IS::m_iDpCDpStab},
    {"DpCMvLoc", &IS::m_iDpCMvLoc},
    {"DpCLoc", &IS::m_iDpCLoc},
    {"DpCDpChecked", &IS::m_iDpCDpChecked},
    {"DpCDpMaxChecked", &IS::m_iDpCDpMaxChecked},
    {"DpCTypeID", &IS::m_DpCTypeID},
    {"DpCFamilyID", &IS::m_DpCFamilyID},
    {"DpCMaterialID", &IS::m_DpCMaterialID},
    {"DpCConnectID", &IS::m_DpCConnectID},
    {"DpCVersionID", &IS::m_DpCVersionID},
    {"DpCPNID", &IS::m_DpCPNID},
    {"DpCPackageChecked", &IS::m_iDpCPackageChecked},
    {"DpCInfoWnd", &IS::m_iDpCInfoWnd},
    {"TrvDpCheckBox", &IS::m_iTrvDpCheckBox},
    {"TrvActuatorType", &IS::m_iTrvActuatorType},
    {"TrvRadiatorValveType", &IS::m_iTrvRadiatorValveType},
    {"TrvFamilyID", &IS::m_TrvFamilyID},
    {"TrvVersionID", &IS::m_TrvVersionID},
    {"TrvConnectID", &IS::m_TrvConnectID},
    {"TrvRVFamilyID", &IS::m_TrvRVFamilyID},
    {"TrvRVVersionID", &IS::m_TrvRVVersionID},
    {"TrvRVConnectID", &IS::m_TrvRVConnectID},
    {"TrvSVInsertName", &IS::m_TrvSVInsertName},
    {"TrvSVInsertFamilyID", &IS::m_TrvSVInsertFamilyID},
    {"TrvSVInsertTypeID", &IS::m_TrvSVInsertTypeID},
    {"TrvSVInsertInKv", &IS::m_bTrvSVInsertInKv},
    {"TrvSVInsertKvValue", &IS::m_dTrvSVInsertKvValue},
    {"TrvRVInsertFamilyID", &IS::m_TrvRVInsertFamilyID},
    {"TrvActuatorTypeID", &IS::m_TrvActuatorTypeID},
    {"TrvActuatorFamilyID", &IS::m_TrvActuatorFamilyID},
    {"TrvActuatorVersionID", &IS::m_TrvActuatorVersionID},
    {"TrvRVMode", &IS::m_iTrvRVMode},
    {"CvRadioFlowPowerDT", &IS::m_iCvRadioFlowPowerDT},
    {"CvCB2W3W", &IS::m_iCvCB2W3W},
    {"CvCBCtrlType", &IS::m_iCvCBCtrlType},
    {"CvCheckDpKvs", &IS::m_iCvCheckDpKvs},
    {"CvRadioKvs", &IS::m_iCvRadioKvs},
    {"CvCBTypeID", &IS::m_CvCBTypeID},
    {"CvFamilyID", &IS::m_CvFamilyID},
    {"CvMaterialID", &IS::m_CvMaterialID},
    {"CvConnectID", &IS::m_CvConnectID},
    {"CvVersionID", &IS::m_CvVersionID},
    {"CvPNID", &IS::m_CvPNID},
    {"CvActPowerSupplyID", &IS::m_CvActPowerSupplyID},
    {"CvActInputSignalID", &IS::m_CvActInputSignalID},
    {"CvFailSafeFct", &IS::m_iCvFailSafeFct},
    {"CvPackageChecked", &IS::m_iCvPackageChecked},
    {"PICvRadioFlowPowerDT", &IS::m_iPICvRadioFlowPowerDT},
    {"PICvCBCtrlType", &IS::m_iPICvCBCtrlType},
    {"PICvCBTypeID", &IS::m_PICvCBTypeID},
    {"PICvFamilyID", &IS::m_PICvFamilyID},
    {"PICvMaterialID", &IS::m_PICvMaterialID},
    {"PICvConnectID", &IS::m_PICvConnectID},
    {"PICvVersionID", &IS::m_PICvVersionID},
    {"PICvPNID", &IS::m_PICvPNID},
    {"PICvActPowerSupplyID", &IS::m_PICvActPowerSupplyID},
    {"PICvActInputSignalID", &IS::m_PICvActInputSignalID},
    {"PICvFailSafeFct", &IS::m_iPICvFailSafeFct},
    {"PICvPackageChecked", &IS::m_iPICvPackageChecked},
    {"PICvDpMaxChecked", &IS::m_iPICvDpMaxChecked},
    {"BCVRadioFlowPowerDT", &IS::m_iBCVRadioFlowPowerDT},
    {"BCVDpChecked", &IS::m_iBCVDpChecked},
    {"BCVCB2W3W", &IS::m_iBCVCB2W3W},
    {"BCVCBCtrlType", &IS::m_iBCVCBCtrlType},
    {"BCVCBTypeID", &IS::m_BCVCBTypeID},
    {"BCVCBFamilyID", &IS::m_BCVCBFamilyID},
    {"BCVCBMaterialID", &IS::m_BCVCBMaterialID},
    {"BCVCBConnectID", &IS::m_BCVCBConnectID},
    {"BCVCBVersionID", &IS::m_BCVCBVersionID},
    {"BCVCBPNID", &IS::m_BCVCBPNID},
    {"BCVActPowerSupplyID", &IS::m_BCVActPowerSupplyID},
    {"BCVActInputSignalID", &IS::m_BCVActInputSignalID},
    {"BCVFailSafeFct", &IS::m_iBCVFailSafeFct},
    {"BCVPackageChecked", &IS::m_iBCVPackageChecked},
    {"SepRadioFlowPowerDT", &IS::m_iSepRadioFlowPowerDT},
    {"SeparatorTypeID", &IS::m_SeparatorTypeID},
    {"SeparatorFamilyID", &IS::m_SeparatorFamilyID},
    {"SeparatorConnectID", &IS::m_SeparatorConnectID},
    {"SeparatorVersionID", &IS::m_SeparatorVersionID},
    {"PMApplicationType", &IS::m_iPMApplicationType},
    {"PMPressureMaintenanceTypeID", &IS::m_PMPressureMaintenanceTypeID},
    {"PMWaterMakeUpID", &IS::m_PMWaterMakeUpID},
    {"PMDegassingChecked", &IS::m_iPMDegassingChecked},
    {"PMNorm", &IS::m_PMNorm},
    {"PMPressOn", &IS::m_iPMPressOn},
    {"PMWaterMakeupBreakTank", &IS::m_bPMWaterMakeupBreakTank},
    {"ShowAllPriorities", &IS::m_bShowAllPriorities},
    {"DpCBCVRadioFlowPowerDT", &IS::m_iDpCBCVRadioFlowPowerDT},
    {"DpCBCVCBCtrlType", &IS::m_iDpCBCVCBCtrlType},
    {"DpCBCVCBTypeID", &IS::m_DpCBCVCBTypeID},
    {"DpCBCVFamilyID", &IS::m_DpCBCVFamilyID},
    {"DpCBCVMaterialID", &IS::m_DpCBCVMaterialID},
    {"DpCBCVConnectID", &IS::m_DpCBCVConnectID},
    {"DpCBCVVersionID", &IS::m_DpCBCVVersionID},
    {"DpCBCVPNID", &IS::m_DpCBCVPNID},
    {"DpCBCVActPowerSupplyID", &IS::m_DpCBCVActPowerSupplyID},
    {"DpCBCVActInputSignalID", &IS::m_DpCBCVActInputSignalID},
    {"DpCBCVFailSafeFct", &IS::m_iDpCBCVFailSafeFct},
    {"DpCBCVPackageChecked", &IS::m_iDpCBCVPackageChecked},
    {"DpCBCVDpToStabilizeChecked", &IS::m_iDpCBCVDpToStabilizeChecked},
    {"SvRadioFlowPowerDT", &IS::m_iSvRadioFlowPowerDT},
    {"SvCBTypeID", &IS::m_SvCBTypeID},
    {"SvFamilyID", &IS::m_SvFamilyID},
    {"SvMaterialID", &IS::m_SvMaterialID},
    {"SvConnectID", &IS::m_SvConnectID},
    {"SvVersionID", &IS::m_SvVersionID},
    {"SvPNID", &IS::m_SvPNID},
    {"DpCBCVWithVRSChecked", &IS::m_iDpCBCVWithVRSChecked},
    {"DpCBCVInfoWnd", &IS::m_iDpCBCVInfoWnd},
};

// The binary record, entry by entry: encoding, field, the first version that carries it, the
// last one (retired entries) and the first version whose value is kept.
enum class E { I32, U8, F64, Str, Name, Rad, Reserved, RetStr, RetI32 };
// One value of the binary record. The encoding and the type of the member must agree: I32 with
// int, U8 with bool, F64 with double, Str and Name with QString. The compiler does not check this;
// a mismatch makes std::get throw std::bad_variant_access when the step runs. Reserved, retired
// and Rad steps carry an empty member, which is never passed to std::get.
struct SStep {
    E enc;
    Member member;
    quint8 since;
    // The default 255 is the largest quint8, so such a step never expires. With 1 and 5, as on the
    // first retired texts, records of versions 1 to 5 hold the value and version 6 no longer does.
    quint8 last = 255;
    // Consulted for I32 steps only. The radiator valve type has since 13 and keepFrom 15: in
    // versions 13 and 14 its four bytes are read but dropped, and from 15 on the value is stored.
    quint8 keepFrom = 0;
};
// The sequence is the layout: the steps store no key or tag, so moving an entry or changing its
// encoding shifts everything behind it in existing records. A version 7 record goes from BvTypeID
// straight to BvConnectID, because the two steps between them start at 8. A new field needs a
// since equal to a newly raised kVersion; a dropped one keeps its place as a retired step with its
// last version set.
const SStep kSteps[] = {
    {E::I32, &IS::m_iBvDpCheckBox, 1},
    {E::Str, &IS::m_BvTypeID, 1},
    {E::Str, &IS::m_BvFamilyID, 8},
    {E::Str, &IS::m_BvMaterialID, 8},
    {E::Str, &IS::m_BvConnectID, 1},
    {E::Str, &IS::m_BvVersionID, 1},
    {E::Str, &IS::m_BvPNID, 1},
    {E::Str, &IS::m_PipeNameID, 1},
    {E::Str, &IS::m_PipeSizeID, 1},
    {E::I32, &IS::m_iDpCDpStab, 1},
    {E::I32, &IS::m_iDpCMvLoc, 1},
    {E::I32, &IS::m_iDpCDpChecked, 1},
    {E::RetStr, Member{}, 1, 5},
    {E::RetStr, Member{}, 1, 5},
    {E::I32, &IS::m_iTrvDpCheckBox, 1},
    {E::RetStr, Member{}, 1, 5},
    {E::RetStr, Member{}, 1, 5},
    {E::Str, &IS::m_TrvFamilyID, 1},
    {E::Str, &IS::m_TrvRVFamilyID, 1},
    {E::Str, &IS::m_TrvVersionID, 1},
    {E::Str, &IS::m_TrvRVVersionID, 1},
    {E::Str, &IS::m_TrvConnectID, 1},
    {E::Str, &IS::m_TrvRVConnectID, 1},
    {E::I32, &IS::m_iTrvRVMode, 1},
    {E::Str, &IS::m_DpCTypeID, 2},
    {E::Str, &IS::m_DpCConnectID, 2},
    {E::Str, &IS::m_DpCPNID, 2},
    {E::I32, &IS::m_iCvCheckDpKvs, 3},
    {E::I32, &IS::m_iCvRadioKvs, 3},
    {E::I32, &IS::m_iCvCB2W3W, 3},
    {E::Str, &IS::m_CvCBTypeID, 3},
    {E::I32, &IS::m_iCvCBCtrlType, 3},
    {E::Str, &IS::m_CvFamilyID, 3},
    {E::Str, &IS::m_CvMaterialID, 3},
    {E::Str, &IS::m_CvConnectID, 3},
    {E::Str, &IS::m_CvVersionID, 3},
    {E::Str, &IS::m_CvPNID, 3},
    {E::RetStr, Member{}, 3, 5},
    {E::RetStr, Member{}, 3, 5},
    {E::Reserved, Member{}, 4},
    {E::Str, &IS::m_PICvCBTypeID, 5},
    {E::I32, &IS::m_iPICvCBCtrlType, 5},
    {E::Str, &IS::m_PICvFamilyID, 5},
    {E::Str, &IS::m_PICvMaterialID, 5},
    {E::Str, &IS::m_PICvConnectID, 5},
    {E::Str, &IS::m_PICvVersionID, 5},
    {E::Str, &IS::m_PICvPNID, 5},
    {E::RetStr, Member{}, 5, 5},
    {E::RetStr, Member{}, 5, 5},
    {E::I32, &IS::m_iBCVCB2W3W, 6},
    {E::Str, &IS::m_BCVCBTypeID, 6},
    {E::I32, &IS::m_iBCVCBCtrlType, 6},
    {E::Str, &IS::m_BCVCBFamilyID, 6},
    {E::Str, &IS::m_BCVCBMaterialID, 6},
    {E::Str, &IS::m_BCVCBConnectID, 6},
    {E::Str, &IS::m_BCVCBVersionID, 6},
    {E::Str, &IS::m_BCVCBPNID, 7},
    {E::U8, &IS::m_bShowAllPriorities, 7},
    {E::Str, &IS::m_DpCFamilyID, 9},
    {E::Str, &IS::m_DpCMaterialID, 9},
    {E::Str, &IS::m_DpCVersionID, 9},
    {E::I32, &IS::m_iDpCPackageChecked, 9},
    {E::I32, &IS::m_iDpCLoc, 11},
    {E::I32, &IS::m_iDpCInfoWnd, 11},
    {E::Rad, Member{}, 12},
    {E::I32, &IS::m_iTrvActuatorType, 13},
    {E::I32, &IS::m_iTrvRadiatorValveType, 13, 255, 15},
    {E::Name, &IS::m_TrvSVInsertName, 13},
    {E::Str, &IS::m_TrvSVInsertFamilyID, 13},
    {E::Str, &IS::m_TrvSVInsertTypeID, 13},
    {E::U8, &IS::m_bTrvSVInsertInKv, 13},
    {E::F64, &IS::m_dTrvSVInsertKvValue, 13},
    {E::Str, &IS::m_TrvRVInsertFamilyID, 13},
    {E::Str, &IS::m_TrvActuatorTypeID, 13},
    {E::Str, &IS::m_TrvActuatorFamilyID, 13},
    {E::Str, &IS::m_TrvActuatorVersionID, 13},
    {E::Str, &IS::m_CvActPowerSupplyID, 14},
    {E::Str, &IS::m_CvActInputSignalID, 14},
    {E::I32, &IS::m_iCvFailSafeFct, 14},
    {E::I32, &IS::m_iCvPackageChecked, 14},
    {E::Str, &IS::m_BCVActPowerSupplyID, 14},
    {E::Str, &IS::m_BCVActInputSignalID, 14},
    {E::I32, &IS::m_iBCVFailSafeFct, 14},
    {E::I32, &IS::m_iBCVPackageChecked, 14},
    {E::Str, &IS::m_PICvActPowerSupplyID, 14},
    {E::Str, &IS::m_PICvActInputSignalID, 14},
    {E::I32, &IS::m_iPICvFailSafeFct, 14},
    {E::I32, &IS::m_iPICvPackageChecked, 14},
    {E::Str, &IS::m_SeparatorTypeID, 16},
    {E::Str, &IS::m_SeparatorFamilyID, 16},
    {E::Str, &IS::m_SeparatorConnectID, 16},
    {E::Str, &IS::m_SeparatorVersionID, 16},
    {E::I32, &IS::m_iBvRadioFlowPowerDT, 17},
    {E::I32, &IS::m_iDpCRadioFlowPowerDT, 17},
    {E::I32, &IS::m_iCvRadioFlowPowerDT, 17},
    {E::I32, &IS::m_iPICvRadioFlowPowerDT, 17},
    {E::I32, &IS::m_iBCVRadioFlowPowerDT, 17},
    {E::I32, &IS::m_iBCVDpChecked, 17},
    {E::I32, &IS::m_iSepRadioFlowPowerDT, 17},
    {E::I32, &IS::m_iPMApplicationType, 18},
    {E::Str, &IS::m_PMPressureMaintenanceTypeID, 18},
    {E::RetI32, Member{}, 18, 19},
    {E::I32, &IS::m_iPMDegassingChecked, 18},
    {E::Str, &IS::m_PMNorm, 18},
    {E::I32, &IS::m_iPMPressOn, 18},
    {E::U8, &IS::m_bPMWaterMakeupBreakTank, 18},
    {E::I32, &IS::m_iDpCDpMaxChecked, 19},
    {E::I32, &IS::m_iPICvDpMaxChecked, 19},
    {E::Str, &IS::m_PMWaterMakeUpID, 20},
    {E::I32, &IS::m_iDpCBCVRadioFlowPowerDT, 21},
    {E::I32, &IS::m_iDpCBCVCBCtrlType, 21},
    {E::Str, &IS::m_DpCBCVCBTypeID, 21},
    {E::Str, &IS::m_DpCBCVFamilyID, 21},
    {E::Str, &IS::m_DpCBCVMaterialID, 21},
    {E::Str, &IS::m_DpCBCVConnectID, 21},
    {E::Str, &IS::m_DpCBCVVersionID, 21},
    {E::Str, &IS::m_DpCBCVPNID, 21},
    {E::Str, &IS::m_DpCBCVActPowerSupplyID, 21},
    {E::Str, &IS::m_DpCBCVActInputSignalID, 21},
    {E::I32, &IS::m_iDpCBCVFailSafeFct, 21},
    {E::I32, &IS::m_iDpCBCVPackageChecked, 21},
    {E::I32, &IS::m_iDpCBCVDpToStabilizeChecked, 21},
    {E::I32, &IS::m_iSvRadioFlowPowerDT, 22},
    {E::Str, &IS::m_SvCBTypeID, 22},
    {E::Str, &IS::m_SvFamilyID, 22},
    {E::Str, &IS::m_SvMaterialID, 22},
    {E::Str, &IS::m_SvConnectID, 22},
    {E::Str, &IS::m_SvVersionID, 22},
    {E::Str, &IS::m_SvPNID, 22},
    {E::I32, &IS::m_iDpCBCVWithVRSChecked, 23},
    {E::I32, &IS::m_iDpCBCVInfoWnd, 23},
};

// Shared by the table's doubles and the radiator data, so both have one text form. 14 significant
// digits are fewer than the 17 that reproduce any double exactly, so a value may differ in its
// last digits after a trip through the profile; the binary record stores the double itself.
QString DoubleText(double v) { return FormatDouble(v, kDoubleDigits, 0, true); }

// A profile double: only a valid number that is not 0 replaces the value.
void ReadProfileDouble(const settings::CProfileSnapshot& profile, const QString& key, double& value)
{
    // An empty, malformed or zero text leaves the caller's value alone. With 2.5 held, a stored 0
    // keeps 2.5, while a stored 4 replaces it.
    double parsed = 0;
    if (ReadDoubleText(profile.GetString(key), parsed) == PARSE_VALID && parsed != 0)
        value = parsed;
}
} // namespace

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// The text is the place in the settings where existing values lie; changing it would leave them
// behind.
const QString& CDS_IndSelParameter::SectionName()
{
    static const QString name = QStringLiteral("DlgIndSelection");
    return name;
}

CDS_IndSelParameter::CDS_IndSelParameter(CDataBase* pDB, const QString& ID) : CDS_SelParameterBase(0, pDB, ID)
{
    // Both registry methods take their section from GetSectionName, so it has to be set before
    // either is called.
    SetSectionName(SectionName());
    // The container is handed over as a unique_ptr, so the base owns it from here on.
    SetCWContainer(std::make_unique<CCWContainer>());
}

// Writes the current layout only; there is no way to ask for an older one. Read must be able to
// follow the same steps in the same order.
void CDS_IndSelParameter::Write(CBinOStream& out) const
{
    // The version goes first because Read needs it before it can tell which steps the record
    // contains.
    out.WriteU8(kVersion);
    CData::Write(out);
    const IS& s = *this;
    for (const SStep& step : kSteps) {
        // Only the end of a step's life is tested here, not its since. kVersion therefore must not
        // be lower than the highest since in the table, 23, or values would be written that Read
        // then skips.
        if (step.last < kVersion)
            continue;
        switch (step.enc) {
        case E::I32: out.WriteI32(s.*std::get<int IS::*>(step.member)); break;
        case E::U8: out.WriteU8(s.*std::get<bool IS::*>(step.member) ? 1 : 0); break;
        case E::F64: out.WriteDouble(s.*std::get<double IS::*>(step.member)); break;
        // Identifiers and the insert name are written alike; the two encodings differ only in the
        // capacity Read allows.
        case E::Str:
        case E::Name: WriteBinString(out, s.*std::get<QString IS::*>(step.member)); break;
        case E::Rad: s.m_RadInfos.Write(out); break;
        // The slot has no field any more, but readers expect four bytes here from version 4 on, so
        // a 0 holds the place.
        case E::Reserved: out.WriteI32(0); break;
        // Listed to complete the switch: a retired step whose last version lies below kVersion has
        // already been skipped above, and it has no member to write.
        case E::RetStr:
        case E::RetI32: break;
        }
    }
}

// Reads records of older versions as well, by running just the steps their version carries. Fields
// are assigned as the loop goes: a field the version lacks keeps the value it had before the call,
// and after a failure the steps already done stay in effect, so a caller should not use the object
// as if it were unchanged.
bool CDS_IndSelParameter::Read(CBinIStream& in)
{
    quint8 version = 0;
    // Supplies the version stored in the record, which steers the loop below. When it answers
    // false, no step is run.
    if (!ReadRecordStart(in, kVersion, version))
        return false;
    IS& s = *this;
    for (const SStep& step : kSteps) {
        // Both bounds are inclusive. The retired number with 18 and 19 is consumed from records of
        // exactly these two versions; its successor, the PMWaterMakeUpID text, is read from
        // version 20 on.
        if (version < step.since || version > step.last)
            continue;
        // A value that is not kept must still be read, or the stream would stand at the wrong
        // place for the next step.
        const bool keep = version >= step.keepFrom;
        switch (step.enc) {
        // The three share one read because each occupies four bytes in the record, whether or not
        // the value is still wanted.
        case E::I32:
        case E::Reserved:
        case E::RetI32: {
            qint32 v = 0;
            if (!in.ReadI32(v))
                return ReportCut(in);
            // The test of the encoding comes before std::get, since reserved and retired steps
            // have no int member to fetch.
            if (keep && step.enc == E::I32)
                s.*std::get<int IS::*>(step.member) = v;
            break;
        }
        case E::U8: {
            quint8 v = 0;
            if (!in.ReadU8(v))
                return ReportCut(in);
            // Write produces 1 or 0, but any other non-zero byte counts as true too.
            s.*std::get<bool IS::*>(step.member) = v != 0;
            break;
        }
        case E::F64: {
            double v = 0;
            if (!in.ReadDouble(v))
                return ReportCut(in);
            s.*std::get<double IS::*>(step.member) = v;
            break;
        }
        case E::Str:
        case E::Name:
        case E::RetStr: {
            QString text;
            // Retired texts are limited like identifiers. The capacity is also given to
            // ReportBadText when the text cannot be read.
            const int capacity = step.enc == E::Name ? kNameCapacity : kBinIDCapacity;
            if (!ReadBinString(in, text, capacity))
                return ReportBadText(in, capacity);
            // A retired text has been consumed from the stream and is dropped here.
            if (step.enc != E::RetStr)
                s.*std::get<QString IS::*>(step.member) = text;
            break;
        }
        // The radiator data reads its own contents, so its layout has to stay in step with
        // RadInfos::Write, which Write calls at the same position.
        case E::Rad:
            if (!s.m_RadInfos.Read(in))
                return ReportCut(in);
            break;
        }
    }
    return true;
}

// Stores the base's values first, then the table's, then the radiator data. The keys and text
// forms have to match what ReadFromRegistry expects.
void CDS_IndSelParameter::WriteToRegistry()
{
    CDS_SelParameterBase::WriteToRegistry();
    const QString& section = GetSectionName();
    const IS& s = *this;
    for (const SIndSelKey& k : kIndSelKeys) {
        const QString key = QString::fromLatin1(k.key);
        // The pointer p leads to the variant's content, which is itself a pointer to a member: the
        // first star belongs to the operator .* and the second dereferences p. The result is the
        // field of this object.
        if (auto p = std::get_if<int IS::*>(&k.member))
            settings::WriteProfileInt(section, key, s.**p);
        else if (auto b = std::get_if<bool IS::*>(&k.member))
            settings::WriteProfileInt(section, key, s.**b ? 1 : 0);
        else if (auto t = std::get_if<QString IS::*>(&k.member))
            settings::WriteProfileString(section, key, s.**t);
        else if (auto d = std::get_if<double IS::*>(&k.member))
            settings::WriteProfileString(section, key, DoubleText(s.**d));
    }
    // The doubled backslash is one character in the text, so the radiator data lies in a section
    // nested below the main one. ReadFromRegistry builds the same path.
    const QString rad = section + QStringLiteral("\\RadInfos");
    settings::WriteProfileString(rad, QStringLiteral("Flow"), DoubleText(m_RadInfos.dFlow));
    settings::WriteProfileInt(rad, QStringLiteral("AvailableDpChecked"), m_RadInfos.bAvailableDpChecked ? 1 : 0);
    for (const RadInfos::DoubleKey& d : RadInfos::kDoubles)
        settings::WriteProfileString(rad, QString::fromLatin1(d.key), DoubleText(m_RadInfos.*d.member));
}

// Overlays the stored settings on the present values: in general the field's own value serves as
// the default, so a key that is absent changes nothing. The insert's Kv switch, the break tank and
// the norm have other defaults.
void CDS_IndSelParameter::ReadFromRegistry()
{
    CDS_SelParameterBase::ReadFromRegistry();
    // Each section read once: nothing here writes to them.
    const settings::CProfileSnapshot profile(GetSectionName());
    // May be null, as the tests below allow for; the break tank and the norm then default to their
    // current values like the other fields.
    const CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(GetDB());
    IS& s = *this;
    for (const SIndSelKey& k : kIndSelKeys) {
        const QString key = QString::fromLatin1(k.key);
        if (auto p = std::get_if<int IS::*>(&k.member)) {
            s.**p = profile.GetInt(key, s.**p);
        } else if (auto b = std::get_if<bool IS::*>(&k.member)) {
            // Stricter than the other switches: the default is off whatever the object held, and
            // only exactly 1 turns it on. A stored 2 gives false here but true for
            // ShowAllPriorities.
            if (key == QLatin1String(kInsertInKv)) {
                s.**b = profile.GetInt(key, 0) == 1;
                continue;
            }
            // The break tank starts from the technical parameters.
            if (&(s.**b) == &m_bPMWaterMakeupBreakTank && tech)
                s.**b = tech->GetInt(CDS_TechnicalParameter::ePMBreakTank) != 0;
            // A stored value still wins over the default, including the one just taken from the
            // technical parameters for the break tank.
            s.**b = profile.GetInt(key, s.**b ? 1 : 0) != 0;
        } else if (auto t = std::get_if<QString IS::*>(&k.member)) {
            // The same two limits as in the binary record, but here a longer text is cut and not
            // refused: an insert name of 40 characters keeps its first 31.
            const int capacity = key == QLatin1String(kInsertName) ? kNameCapacity : kBinIDCapacity;
            // The norm defaults to the technical parameters', not to the current value.
            const QString def = &(s.**t) == &m_PMNorm && tech ? tech->GetPMNormID() : s.**t;
            // The cut applies to the default as well, so a norm taken from the technical
            // parameters obeys the same limit.
            s.**t = profile.GetString(key, def).left(capacity);
        } else if (auto d = std::get_if<double IS::*>(&k.member)) {
            // Does not go through a default: the field is replaced only by a valid text other than
            // zero.
            ReadProfileDouble(profile, key, s.**d);
        }
    }
    // Only 1, 2 and 4 are accepted; a 0 or 3 becomes 1. The test follows the loop so that it
    // covers both a stored number and a value the object already held when the key was absent.
    if (m_iPMApplicationType != 1 && m_iPMApplicationType != 2 && m_iPMApplicationType != 4)
        m_iPMApplicationType = 1;
    // A second snapshot is needed because the radiator data has its own section.
    const settings::CProfileSnapshot rad(GetSectionName() + QStringLiteral("\\RadInfos"));
    ReadProfileDouble(rad, QStringLiteral("Flow"), m_RadInfos.dFlow);
    m_RadInfos.bAvailableDpChecked =
        rad.GetInt(QStringLiteral("AvailableDpChecked"), m_RadInfos.bAvailableDpChecked ? 1 : 0) != 0;
    // Walks the same RadInfos::kDoubles list as WriteToRegistry, so a double added to that list is
    // stored and read back without a change here.
    for (const RadInfos::DoubleKey& d : RadInfos::kDoubles)
        ReadProfileDouble(rad, QString::fromLatin1(d.key), m_RadInfos.*d.member);
}
