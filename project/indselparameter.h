#pragma once
// The last choices of the individual-selection dialogs (PARAM_INDSEL), kept in the project as a
// binary record (version 23, every older version read) and in the profile section
// "DlgIndSelection" (radiator data in "DlgIndSelection\RadInfos"), so that a new project starts
// with them. The record holds data only: the dialogs read and write the fields directly.
//
// Invariant: IDs hold at most 23 UTF-16 characters, the insert name at most 31; an empty ID means
// nothing chosen. Profile reads take the current value as each key's default and never look IDs
// up in the catalogue; CheckPipeSeriesID repairs the pipe series when a document starts.

#include "project/radinfos.h"
#include "project/selparameter.h"

#include <QString>

// Every remembered value, known by its profile key (the member's name without its prefix).
struct IndividualSelectionParameters {
    QString m_PipeNameID = QStringLiteral("STEEL_GEN_PIPES");
    QString m_PipeSizeID;
    int m_iBvRadioFlowPowerDT = 0;
    int m_iBvDpCheckBox = 0;
    QString m_BvTypeID = QStringLiteral("RVTYPE_BV");
    QString m_BvFamilyID;
    QString m_BvMaterialID;
    QString m_BvConnectID;
    QString m_BvVersionID;
    QString m_BvPNID;
    int m_iDpCRadioFlowPowerDT = 0;
    int m_iDpCDpStab = 0;
    int m_iDpCMvLoc = 0;
    int m_iDpCLoc = 0;
    int m_iDpCDpChecked = 0;
    int m_iDpCDpMaxChecked = 0;
    QString m_DpCTypeID;
    QString m_DpCFamilyID;
    QString m_DpCMaterialID;
    QString m_DpCConnectID;
    QString m_DpCVersionID;
    QString m_DpCPNID;
    int m_iDpCPackageChecked = 0;
    int m_iDpCInfoWnd = 1;
    int m_iTrvDpCheckBox = 0;
    int m_iTrvActuatorType = 2;
    int m_iTrvRadiatorValveType = 0;
    QString m_TrvFamilyID;
    QString m_TrvVersionID;
    QString m_TrvConnectID;
    QString m_TrvRVFamilyID;
    QString m_TrvRVVersionID;
    QString m_TrvRVConnectID;
    QString m_TrvSVInsertName;
    QString m_TrvSVInsertFamilyID;
    QString m_TrvSVInsertTypeID;
    bool m_bTrvSVInsertInKv = false;
    double m_dTrvSVInsertKvValue = 0;
    QString m_TrvRVInsertFamilyID;
    QString m_TrvActuatorTypeID;
    QString m_TrvActuatorFamilyID;
    QString m_TrvActuatorVersionID;
    int m_iTrvRVMode = 2;
    int m_iCvRadioFlowPowerDT = 0;
    int m_iCvCB2W3W = 0;
    int m_iCvCBCtrlType = 0;
    int m_iCvCheckDpKvs = 0;
    int m_iCvRadioKvs = 1;
    QString m_CvCBTypeID;
    QString m_CvFamilyID;
    QString m_CvMaterialID;
    QString m_CvConnectID;
    QString m_CvVersionID;
    QString m_CvPNID;
    QString m_CvActPowerSupplyID;
    QString m_CvActInputSignalID;
    int m_iCvFailSafeFct = -1;
    int m_iCvPackageChecked = 0;
    int m_iPICvRadioFlowPowerDT = 0;
    int m_iPICvCBCtrlType = 0;
    QString m_PICvCBTypeID;
    QString m_PICvFamilyID;
    QString m_PICvMaterialID;
    QString m_PICvConnectID;
    QString m_PICvVersionID;
    QString m_PICvPNID;
    QString m_PICvActPowerSupplyID;
    QString m_PICvActInputSignalID;
    int m_iPICvFailSafeFct = -1;
    int m_iPICvPackageChecked = 0;
    int m_iPICvDpMaxChecked = 0;
    int m_iBCVRadioFlowPowerDT = 0;
    int m_iBCVDpChecked = 0;
    int m_iBCVCB2W3W = 0;
    int m_iBCVCBCtrlType = 0;
    QString m_BCVCBTypeID;
    QString m_BCVCBFamilyID;
    QString m_BCVCBMaterialID;
    QString m_BCVCBConnectID;
    QString m_BCVCBVersionID;
    QString m_BCVCBPNID;
    QString m_BCVActPowerSupplyID;
    QString m_BCVActInputSignalID;
    int m_iBCVFailSafeFct = -1;
    int m_iBCVPackageChecked = 0;
    int m_iSepRadioFlowPowerDT = 0;
    QString m_SeparatorTypeID;
    QString m_SeparatorFamilyID;
    QString m_SeparatorConnectID;
    QString m_SeparatorVersionID;
    int m_iPMApplicationType = 1;
    QString m_PMPressureMaintenanceTypeID;
    QString m_PMWaterMakeUpID;
    int m_iPMDegassingChecked = 0;
    QString m_PMNorm;
    int m_iPMPressOn = 0;
    bool m_bPMWaterMakeupBreakTank = false;
    bool m_bShowAllPriorities = false;
    int m_iDpCBCVRadioFlowPowerDT = 0;
    int m_iDpCBCVCBCtrlType = 0;
    QString m_DpCBCVCBTypeID;
    QString m_DpCBCVFamilyID;
    QString m_DpCBCVMaterialID;
    QString m_DpCBCVConnectID;
    QString m_DpCBCVVersionID;
    QString m_DpCBCVPNID;
    QString m_DpCBCVActPowerSupplyID;
    QString m_DpCBCVActInputSignalID;
    int m_iDpCBCVFailSafeFct = -1;
    int m_iDpCBCVPackageChecked = 0;
    int m_iDpCBCVDpToStabilizeChecked = 0;
    int m_iSvRadioFlowPowerDT = 0;
    QString m_SvCBTypeID;
    QString m_SvFamilyID;
    QString m_SvMaterialID;
    QString m_SvConnectID;
    QString m_SvVersionID;
    QString m_SvPNID;
    int m_iDpCBCVWithVRSChecked = 0;
    int m_iDpCBCVInfoWnd = 1;
    // The thermostatic-valve dialog's radiator data.
    RadInfos m_RadInfos;
};

class CDS_IndSelParameter : public CDS_SelParameterBase, public IndividualSelectionParameters {
    TV_DECLARE_CLASS(CDS_IndSelParameter)
public:
    static constexpr quint8 kVersion = 23;
    static const QString& SectionName();

    // Section "DlgIndSelection", kind 0, the defaults, an empty column-width container.
    CDS_IndSelParameter(CDataBase* pDB, const QString& ID);

    void DropReferences() override {}
    // Version 23.
    void Write(CBinOStream& out) const override;
    // Versions 1 to 23. False for another version, a failing CData part or a string over its
    // capacity; the fields read before keep their new values.
    bool Read(CBinIStream& in) override;

    // The column widths, then every field but the radiator data into the section and the
    // radiator data into its "RadInfos" subsection; doubles as 14-digit texts.
    void WriteToRegistry() override;
    // The column widths, then every key with the current value as default: IDs cut to 23
    // characters (the name to 31); doubles only when valid and not 0 ("," taken as "."); bools
    // true for any non-zero value, "TrvSVInsertInKv" only for exactly 1; "PMApplicationType"
    // other than 1, 2 or 4 becomes 1; "PMNorm" and "PMWaterMakeupBreakTank" default to the
    // project's technical parameters.
    void ReadFromRegistry() override;

    // The ID unchanged when it names a selectable pipe series, else the default pipe series of
    // the record's project technical parameters (23 characters at most).
    QString& CheckPipeSeriesID(QString& ID) const { return CheckPipeSeries(ID); }
};
