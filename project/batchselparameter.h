#pragma once
// The last choices of the batch-selection dialogs (PARAM_BATCHSEL), kept in the project as a
// binary record (version 6, every older version read) and in the profile section
// "DlgBatchSelection", with the column layout of the batch grid (shown columns, widths, order).
// Criteria come in groups of six (type, family, body material, connection, version, PN), one
// for the small sizes ("Below65") and one for the large ones ("Above50").
//
// Invariant: IDs hold at most 23 UTF-16 characters, an empty ID means nothing chosen; a control
// type of 3 means "not yet determined" until a profile read settles it from the catalogue.

#include "project/selparameter.h"

#include <QString>
#include <map>
#include <memory>

class CPrjParams;

// Every remembered value, known by its profile key (the member's name without its prefix).
struct BatchSelectionParameters {
    QString m_PipeSeriesID = QStringLiteral("STEEL_GEN_PIPES");
    QString m_PipeSizeID;
    int m_iBvRadioFlow = 1; // a new project starts with flows, as the dialog does
    int m_iBvCheckDp = 0;
    QString m_BvTypeBelow65ID;
    QString m_BvFamilyBelow65ID;
    QString m_BvMaterialBelow65ID;
    QString m_BvConnectBelow65ID;
    QString m_BvVersionBelow65ID;
    QString m_BvPNBelow65ID;
    QString m_BvTypeAbove50ID;
    QString m_BvFamilyAbove50ID;
    QString m_BvMaterialAbove50ID;
    QString m_BvConnectAbove50ID;
    QString m_BvVersionAbove50ID;
    QString m_BvPNAbove50ID;
    int m_iPICvRadioFlow = 1; // a new project starts with flows, as the dialog does
    int m_iPICvCBCtrlType = 0;
    QString m_PICvTypeBelow65ID;
    QString m_PICvFamilyBelow65ID;
    QString m_PICvMaterialBelow65ID;
    QString m_PICvConnectBelow65ID;
    QString m_PICvVersionBelow65ID;
    QString m_PICvPNBelow65ID;
    QString m_PICvTypeAbove50ID;
    QString m_PICvFamilyAbove50ID;
    QString m_PICvMaterialAbove50ID;
    QString m_PICvConnectAbove50ID;
    QString m_PICvVersionAbove50ID;
    QString m_PICvPNAbove50ID;
    QString m_PICvActPowerSupplyID;
    QString m_PICvActInputSignalID;
    int m_iPICvFailSafeFct = -1;
    int m_iBCvRadioFlow = 1; // a new project starts with flows, as the dialog does
    int m_iBCvCheckDp = 0;
    int m_iBCvCB2W3W = 0;
    int m_iBCvCBCtrlType = 0;
    QString m_BCvTypeBelow65ID;
    QString m_BCvFamilyBelow65ID;
    QString m_BCvMaterialBelow65ID;
    QString m_BCvConnectBelow65ID;
    QString m_BCvVersionBelow65ID;
    QString m_BCvPNBelow65ID;
    QString m_BCvTypeAbove50ID;
    QString m_BCvFamilyAbove50ID;
    QString m_BCvMaterialAbove50ID;
    QString m_BCvConnectAbove50ID;
    QString m_BCvVersionAbove50ID;
    QString m_BCvPNAbove50ID;
    QString m_BCvActPowerSupplyID;
    QString m_BCvActInputSignalID;
    int m_iBCvFailSafeFct = -1;
    int m_iSepRadioFlow = 1; // a new project starts with flows, as the dialog does
    QString m_SepTypeID;
    QString m_SepFamilyID;
    QString m_SepConnectID;
    QString m_SepVersionID;
    int m_iDpCRadioFlow = 1; // a new project starts with flows, as the dialog does
    int m_iDpCCheckDpKvs = 0;
    int m_iDpCCheckDpMax = 0;
    int m_iDpCDpStab = 0;
    int m_iDpCDpCLocation = 0;
    int m_iDpCMvLocation = 0;
    QString m_DpCTypeBelow65ID;
    QString m_DpCFamilyBelow65ID;
    QString m_DpCMaterialBelow65ID;
    QString m_DpCConnectBelow65ID;
    QString m_DpCVersionBelow65ID;
    QString m_DpCPNBelow65ID;
    QString m_DpCTypeAbove50ID;
    QString m_DpCFamilyAbove50ID;
    QString m_DpCMaterialAbove50ID;
    QString m_DpCConnectAbove50ID;
    QString m_DpCVersionAbove50ID;
    QString m_DpCPNAbove50ID;
    QString m_DpCBvTypeBelow65ID;
    QString m_DpCBvFamilyBelow65ID;
    QString m_DpCBvMaterialBelow65ID;
    QString m_DpCBvConnectBelow65ID;
    QString m_DpCBvVersionBelow65ID;
    QString m_DpCBvPNBelow65ID;
    QString m_DpCBvTypeAbove50ID;
    QString m_DpCBvFamilyAbove50ID;
    QString m_DpCBvMaterialAbove50ID;
    QString m_DpCBvConnectAbove50ID;
    QString m_DpCBvVersionAbove50ID;
    QString m_DpCBvPNAbove50ID;
};

class CDS_BatchSelParameter : public CDS_SelParameterBase, public BatchSelectionParameters {
    TV_DECLARE_CLASS(CDS_BatchSelParameter)
public:
    static constexpr quint8 kVersion = 6;
    static constexpr int kKeyCount = 87;
    // The control type that a profile read determines from the catalogue.
    static constexpr int kUndeterminedCtrlType = 3;
    static const QString& SectionName();

    // One column of the batch grid: shown, its width (-1 when not shown) and the shown column
    // before it (-1 for the first shown one and for columns not shown).
    struct SColumn {
        bool bShown = false;
        qint32 iWidth = -1;
        qint32 iPrevColumn = -1;
        bool operator==(const SColumn&) const = default;
    };

    // A sheet of the batch grid: its columns instead of the base's widths.
    class CCWBatchSelSheet : public CCWSheet {
    public:
        static constexpr qint32 kFormatVersion = 1;
        // The width a shown column narrower than 1 gets.
        static constexpr qint32 kShownMinWidth = 50;

        explicit CCWBatchSelSheet(quint16 sheetID) : CCWSheet(sheetID) {}
        ~CCWBatchSelSheet() override;

        // i32 format 1, then per column u16 ID, u8 shown, i32 width, i32 preceding column, then
        // u16 0xFFFF. Another format stops at once (false) and leaves the columns as they were.
        bool Read(CBinIStream& in) override;
        // The older value's sheets keep nothing here; their bytes are passed over.
        bool ReadLegacy(CBinIStream& in) override;
        void Write(CBinOStream& out) const override;

        std::map<quint16, SColumn>& GetColumns() { return m_mapColumns; }
        const std::map<quint16, SColumn>& GetColumns() const { return m_mapColumns; }

    private:
        std::map<quint16, SColumn> m_mapColumns;
    };

    class CCWBatchSelWindow : public CCWWindow {
    public:
        explicit CCWBatchSelWindow(quint16 windowID) : CCWWindow(windowID) {}
        CCWSheet* CreateSheet(quint16 sheetID) override { return new CCWBatchSelSheet(sheetID); }
    };

    class CCWBatchSelContainer : public CCWContainer {
    public:
        CCWWindow* CreateWindow(quint16 windowID) override { return new CCWBatchSelWindow(windowID); }
    };

    // Section "DlgBatchSelection", kind 1, the defaults, an empty batch column container.
    CDS_BatchSelParameter(CDataBase* pDB, const QString& ID);

    void DropReferences() override {}
    // Version 6.
    void Write(CBinOStream& out) const override;
    // Versions 1 to 6. False for another version, a failing CData part or a string over 23
    // characters; the fields read before keep their new values.
    bool Read(CBinIStream& in) override;

    // The column layout, then the 87 keys.
    void WriteToRegistry() override;
    // The column layout, then every key: criteria default to the catalogue's default products
    // (CPrjParams::SetDefaults(1)), every other value to its current one; IDs cut to 23
    // characters. A control type of 3 is settled from the first matching valve right after
    // its fail-safe key.
    void ReadFromRegistry() override;
    // After opening an older project: only empty criteria and actuator IDs are filled from the
    // profile (criteria with the catalogue defaults); both control types are always replaced
    // by the profile's (3 when absent) and then settled.
    void RefreshFromRegistry();

    // As CDS_IndSelParameter::CheckPipeSeriesID, for "PipeSeriesID".
    QString& CheckPipeSeriesID(QString& ID) const { return CheckPipeSeries(ID); }

private:
    // A scratch CPrjParams holding the catalogue's default products alone (SetDefaults(1)).
    static std::unique_ptr<CPrjParams> CatalogueDefaults();
    // Settles a control type of 3 (PICV kind 2, BCV kind 6) from the first valve matching the
    // small-size criteria that has control properties; BCV also takes its valve function.
    void DetermineCtrlType(bool bcv);
};
