#pragma once
// The design rules of a project ("PARAM_TECH"): Dp limits of valves, pipe sizing targets, size
// shifts, default temperatures, currency, default pipe series and pressure-maintenance defaults.
// The catalogue holds the maker's defaults; every project holds its own copy.

#include "catalogue/techparams.h"
#include "core/data.h"

#include <QString>
#include <array>

class CDB_Currency;
class CDB_KelProduct;

class CDS_TechnicalParameter : public CData, public ITechParams {
    TV_DECLARE_CLASS(CDS_TechnicalParameter)
public:
    static constexpr quint8 kVersion = 26;
    static constexpr int kFieldCount = 74;

    // The stored fields, numbered in record order (1 to 74).
    enum Field {
        eValvMinDp = 1,
        eValvRefDp,
        eValvMaxDp,
        eFoMinDp,
        eFoMaxDp,
        eVtriMinDp,
        eVtriMaxDp,
        eSizeShiftAbove,
        eSizeShift,
        eMaxSizeShift,
        ePipeMinDp,
        ePipeMaxDp,
        ePipeMinVel,
        ePipeMaxVel,
        ePipeTargDp,
        ePipeTargVel,
        ePipeVtargUsed,
        eTrvMinDpRatio,
        eTrvDefDpTot,
        eTrvDefRoomT,
        eTrvDefSupplyT,
        eRadDefDp,
        eCvMinAuthor,
        eCvMinAuthCstFlow,
        eCVMinDpOnoff,
        eCVMinDpProp,
        eCVDefKvReynard,
        eDpCMinDp,
        eDpCHide,
        eHubMvLocLocked,
        eDpCMvFullyOpen,
        eCurrencyID,
        eDefaultPipeSerieID,
        eCvDpEntryLimit,
        eCVMaxDpProp,
        ePICvMinDp,
        ePICvHide,
        eFurtherValue1,
        eFurtherValue2,
        eMvWithSameSize,
        eProjectType,
        eDefaultPrjCoolingDT,
        eDefaultPrjHeatingDT,
        eDefaultPrjCoolingTps,
        eDefaultPrjHeatingTps,
        eCvUseDpCPBand,
        eApplicationType,
        eDefaultISCoolingDT,
        eDefaultISHeatingDT,
        eDefaultISCoolingTps,
        eDefaultISHeatingTps,
        ePMPressureMargin,
        eMaxNumberOfVesselsInParallel,
        eUseVesselPressureVolumeLimit,
        ePressureVolumeLimit,
        ePressureVolumeLimitEditable,
        ePMPneumaticStep,
        ePMPumpStep,
        ePMCoolingFillT,
        ePMFurtherSwitch,
        ePMMakeUpWaterT,
        ePMCoolingMaxT,
        ePMHeatingMinT,
        ePMSolarMinT,
        ePMSafetyValvePressure,
        ePMSafetyTempLimiter,
        ePMNormID,
        ePMBreakTank,
        ePMWaterNetworkPressure,
        ePMAppTypes,
        eMaxNumberOfSkeloInParallel,
        eWaterHardness,
        eDpCBCVDpcmin,
        eVesselSelectionRangePercentage,
    };

    enum class Type : quint8 { F64, I32, U8, String };

    // One row per field: how it is stored, its default, the record version that brought it,
    // the "DialogTechParam" value that overrides it (null for none) and a short name.
    struct FieldDesc {
        Type type;
        double defValue;
        const char* defText;
        quint8 since;
        const char* registryKey;
        const char* name;
    };
    static const FieldDesc& Describe(Field f);

    CDS_TechnicalParameter(CDataBase* pDB, const QString& ID);
    ~CDS_TechnicalParameter() override;

    void SetDefaults();

    void Copy(CData* pTarget) const override;
    void DropReferences() override {}
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    // The body in the positional layout ReadText reads.
    void WriteText(CBinOStream& out, const QString& indent) const override;
    using CData::Compare;
    // 0 when every stored field equals the other's, -1 otherwise or for another class.
    virtual int Compare(const CData* pOther) const;

    // Any field by its number: numbers give their value as a double, texts their text.
    double GetValue(Field f) const;
    int GetInt(Field f) const { return int(GetValue(f)); }
    QString GetText(Field f) const;
    // Numbers are stored in the field's type (integers truncated); a text field takes the text.
    // Only a different value is stored, and then the database is marked modified.
    void SetValue(Field f, double v);
    void SetText(Field f, const QString& text);

    // Held in memory only: the margin within which the PICV selection prefers a smaller or
    // further-opened valve.
    double GetPicvDpMargin() const { return m_dPicvDpMargin; }
    void SetPicvDpMargin(double v) { m_dPicvDpMargin = v; }

    // "RVTYPE_VV" and "RVTYPE_FO" have their own limits; every other type the balancing valves'.
    double GetValveMinDp(const QString& typeID) const;
    double GetValveTypeMaxDp(const QString& typeID) const;
    // The product's own largest Dp when it has one, else the limit of its type; without a
    // product the balancing valves' limit.
    double GetValveMaxDp(const CDB_KelProduct* pProduct) const;
    // The individual selections' temperature difference of the current application type.
    double GetDefaultISDT() const;
    // The network's temperature difference of the current application type.
    double GetDefaultPrjDT() const;
    void SetDefaultISDT(double dT);
    // Text ids: 1 heating, 2 cooling, 4 solar; 0 for any other.
    static int GetAppTypeTextID(int type);
    // Text ids: 1 pump discharge, 0 pump suction; 0 for any other.
    static int GetPressPointTextID(int point);
    QString GetCurrencyID() const { return GetText(eCurrencyID); }
    QString GetPMNormID() const { return GetText(ePMNormID); }
    QString GetDefaultPipeSerieID() const { return GetText(eDefaultPipeSerieID); }
    // The catalogue's CURRENCY_TAB entry of the currency ID; null when absent.
    CDB_Currency* GetCurrency() const;
    // Its display text, empty when absent.
    QString GetCurrencyText() const;
    // The series of the default pipe series ID in the user pipe database's PIPE_TAB, made visible
    // with its pipes when hidden; _NULL_IDPTR for an empty ID or an absent series.
    IDPTR GetDefaultPipeSeries() const;
    // That series' display name, empty when there is none.
    QString GetDefaultPipeSeriesName() const;
    // The vessel pressure-volume limit in the user's pressure unit times the user's volume unit:
    // "3000 bar.l".
    QString GetPressureVolumeLimitText() const;
    // A pressure times a volume (Pa m3) written the same way.
    static QString FormatPressureVolume(double pressureVolume);

    std::int32_t GetCvUseDpCPBand() const override { return GetInt(eCvUseDpCPBand); }
    double GetDpCBCVDpcmin() const override { return GetValue(eDpCBCVDpcmin); }

private:
    struct Value {
        double number = 0;
        QString text;
    };
    using Values = std::array<Value, kFieldCount>;
    static Value Stored(Type type, double v);
    static Values DefaultValues();
    // Stores a number in the field's type; true when it differed.
    bool StoreValue(Field f, double v);
    void MarkModified();
    Value& At(Field f) { return m_Values[size_t(f - 1)]; }
    const Value& At(Field f) const { return m_Values[size_t(f - 1)]; }

    Values m_Values;
    double m_dPicvDpMargin = 15000;
};
