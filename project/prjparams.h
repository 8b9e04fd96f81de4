#pragma once
// The project parameters: CPrjParams, the 85 default catalogue IDs of the network per product
// kind and size range ("Blw65": sizes up to DN 50, "Abv50": from DN 65) with the actuator and
// calculation switches; CDS_ProjectParams, the stored project object GENERAL_PARAMS that owns
// one and adds the project-wide switches of the network (module counter, pipe safety factor,
// names for the older instrument). Entries 14, 15 and 54 name pipe series of the user pipe
// database, all others objects of the product catalogue. Setters mark the owner's database
// modified only when a value changes; a failed read leaves the object as it was.

#include "core/data.h"

#include <array>
#include <memory>

class CDS_ProjectParams;
class CTable;

class CPrjParams {
public:
    static constexpr int kIDCount = 85;
    static constexpr quint8 kVersion = 11;
    // The section of the user's profile that overrides the catalogue's defaults.
    static const QString& ProfileSection();

    // Entries by index; the profile key under "DialogTechParam" is the name (33-37 unused).
    enum Index : int {
        BvBlw65TypeID = 0, BvBlw65ConnectID, BvBlw65VersionID, BvBlw65PNID,
        BvAbv50TypeID, BvAbv50ConnectID, BvAbv50VersionID, BvAbv50PNID,
        DpCBlw65TypeID, DpCBlw65ConnectID, DpCBlw65PNID,
        DpCAbv50TypeID, DpCAbv50ConnectID, DpCAbv50PNID,
        PipeCircSerieID, PipeDistSupplySerieID,
        CvBlw65TypeID, CvBlw65ConnectID, CvBlw65VersionID, CvBlw65PNID,
        CvAbv50TypeID, CvAbv50ConnectID, CvAbv50VersionID, CvAbv50PNID,
        BvBlw65FamilyID, BvBlw65BdyMatID, BvAbv50FamilyID, BvAbv50BdyMatID,
        DpCBlw65FamilyID, DpCBlw65BdyMatID, DpCBlw65VersionID, DpCAbv50FamilyID, DpCAbv50BdyMatID,
        CvBlw65FamilyID = 38, CvBlw65BdyMatID, CvAbv50FamilyID, CvAbv50BdyMatID,
        PICvBlw65TypeID, PICvBlw65FamilyID, PICvBlw65BdyMatID, PICvBlw65ConnectID, PICvBlw65VersionID, PICvBlw65PNID,
        PICvAbv50TypeID, PICvAbv50FamilyID, PICvAbv50BdyMatID, PICvAbv50ConnectID, PICvAbv50VersionID, PICvAbv50PNID,
        PipeDistReturnSerieID,
        BCvBlw65TypeID, BCvBlw65FamilyID, BCvBlw65BdyMatID, BCvBlw65ConnectID, BCvBlw65VersionID, BCvBlw65PNID,
        BCvAbv50TypeID, BCvAbv50FamilyID, BCvAbv50BdyMatID, BCvAbv50ConnectID, BCvAbv50VersionID, BCvAbv50PNID,
        ActuatorPowerSupplyID, ActuatorInputSignalID,
        SepTypeID, SepFamilyID, SepConnectID, SepVersionID,
        DpCBCValveBlw65TypeID, DpCBCValveBlw65FamilyID, DpCBCValveBlw65BdyMatID, DpCBCValveBlw65ConnectID,
        DpCBCValveBlw65VersionID, DpCBCValveBlw65PNID,
        DpCBCValveAbv50TypeID, DpCBCValveAbv50FamilyID, DpCBCValveAbv50BdyMatID, DpCBCValveAbv50ConnectID,
        DpCBCValveAbv50VersionID, DpCBCValveAbv50PNID,
    };

    // One default: the object's reference and, for a lookup entry (CDB_StringID), its first ID
    // text read as a C integer (leading blanks and a sign; trailing characters ignored), else 0.
    struct sID {
        IDPTR IDPtr;
        int iNum = 0;
    };

    // Empty entries and the switches' defaults, then SetDefaults(0). owner may be null (a
    // temporary instance marks nothing).
    explicit CPrjParams(CDS_ProjectParams* pOwner);
    virtual ~CPrjParams() = default;
    CPrjParams(const CPrjParams&) = delete;
    CPrjParams& operator=(const CPrjParams&) = delete;

    // The profile key of an entry; empty for 33-37 and outside 0..84.
    static QString GetKey(int index);

    // Takes the ID when it names an object (user pipe database for 14, 15, 54, else the product
    // catalogue); for 5, 12 and 21 a connection whose second size is at most DN 50 is refused.
    // An empty text or an index outside 0..84 changes nothing; a non-empty text sets the
    // ID-offered flag even when refused.
    void SetID(int index, const QString& ID);
    // A copy of the entry; _NULL_IDPTR outside 0..84.
    IDPTR GetID(int index) const;
    // The entry's ID text; empty when unset or outside 0..84.
    QString GetIDStr(int index) const;
    // The entry's number (see sID); 0 outside 0..84.
    int GetIDNum(int index) const;

    // The defaults of the catalogue's network queries, group by group; with catalogueOnly false
    // the profile section "DialogTechParam" overrides each candidate. An empty list, or no
    // catalogue queries, leaves an entry as it was.
    void SetDefaults(bool catalogueOnly);
    // Every non-empty ID through the target's SetID, then the switches (marking the target's
    // owner when they change) and the calculation mode (unmarked).
    void CopyTo(CPrjParams* pTarget) const;

    // Record version 11.
    void Write(CBinOStream& out) const;
    // Versions 1 to 11; false for others or a damaged record, object unchanged.
    bool Read(CBinIStream& in);

    bool IsIDOffered() const { return m_bIDOffered; }
    int GetUseKelValves() const { return m_iUseKelValves; }
    void SetUseKelValves(int v);
    int GetOnOffControl() const { return m_iOnOffControl; }
    void SetOnOffControl(int v);
    int GetFurtherSwitch() const { return m_iFurtherSwitch; }
    void SetFurtherSwitch(int v);
    bool IsActuatorAutomaticallySelected() const { return m_ucActrAutoSelect != 0; }
    void SetActuatorAutomaticallySelected(bool b);
    bool IsActuatorSelectedByPackage() const { return m_ucActrByPackage != 0; }
    void SetActuatorSelectedByPackage(bool b);
    // -1 until set.
    int GetActuatorFailSafe() const { return m_iActrFailSafe; }
    void SetActuatorFailSafe(int v);
    // The version of the record read; below 9 the project needs converting before the
    // circuit-calculation mode can be used.
    int GetVersion() const { return m_ucVersion; }
    int GetHMCalcMode() const { return m_ucHMCalcMode; }
    void SetHMCalcMode(int mode) { m_ucHMCalcMode = quint8(mode); }

private:
    friend class CDS_ProjectParams;
    // Builds a scratch instance of the catalogue's defaults alone.
    friend class CDS_BatchSelParameter;
    // Without defaults: the scratch copy a record is read into.
    CPrjParams(CDS_ProjectParams* pOwner, bool computeDefaults);
    // Every field but the owner.
    void AssignFrom(const CPrjParams& other);
    void MarkModified() const;

    CDS_ProjectParams* m_pOwner;
    bool m_bIDOffered = false;
    std::array<sID, kIDCount> m_arIDs;
    qint32 m_iUseKelValves = 1;
    qint32 m_iOnOffControl = 1;
    qint32 m_iFurtherSwitch = 1;
    quint8 m_ucActrAutoSelect = 1;
    quint8 m_ucActrByPackage = 1;
    qint32 m_iActrFailSafe = -1;
    quint8 m_ucVersion = kVersion;
    quint8 m_ucHMCalcMode = 0;
};

class CDS_ProjectParams : public CData {
    TV_DECLARE_CLASS(CDS_ProjectParams)
public:
    static constexpr quint8 kVersion = 5;
    // Files before this version cannot hold the instrument switch: it reads as off.
    static constexpr int kFirstKordelFileVersion = 4017;

    // Marks the database modified; the defaults are computed at once.
    CDS_ProjectParams(CDataBase* pDB, const QString& ID);
    ~CDS_ProjectParams() override;

    // Only onto another CDS_ProjectParams: the stored-object part, the counter, the safety
    // factor, the three switches, then the defaults (CPrjParams::CopyTo).
    void Copy(CData* pTarget) const override;
    void DropReferences() override {}
    // u8 5; the stored-object part; u16 next uid; the CPrjParams record; f64 safety factor; u8
    // instrument names; u8 freeze; u8 automatic check.
    void Write(CBinOStream& out) const override;
    // Versions 1 to 5; a failed part (the CPrjParams record included) fails the whole read and
    // leaves the object as it was.
    bool Read(CBinIStream& in) override;

    // Gives every module of the table's branch whose uid is 0 the next uid, in table order,
    // descending into modules that hold sub-modules.
    void AssignModuleUids(CTable* pTable);

    CPrjParams* GetpPrjParams() const { return m_pPrjParams.get(); }
    quint16 GetNextModuleUid() const { return m_usNextModuleUid; }
    void SetNextModuleUid(quint16 uid);
    // The counter's value, which then grows by one.
    quint16 TakeNextModuleUid();
    // A factor on pipe pressure drops (1.05).
    double GetSafetyFactor() const { return m_dSafetyFactor; }
    void SetSafetyFactor(double f);
    bool IsFreezeHMCalc() const { return m_ucFreezeHMCalc != 0; }
    void SetFreezeHMCalc(bool b);
    // True when the freeze and automatic-check switches came from a record that stores them
    // (version 5 and later); an older record leaves the freeze switch to the opening rule.
    bool HasStoredSwitches() const { return m_bStoredSwitches; }
    // Project and module names the older instrument can take (module names of 10 units).
    bool IsKordelCompatible() const { return m_ucKordelCompatible != 0; }
    void SetKordelCompatible(bool b);
    bool IsAutoCheckHM() const { return m_ucAutoCheckHM != 0; }
    void SetAutoCheckHM(bool b);

private:
    void MarkModified() const;

    quint16 m_usNextModuleUid = 1;
    std::unique_ptr<CPrjParams> m_pPrjParams;
    double m_dSafetyFactor = 1.05;
    quint8 m_ucFreezeHMCalc = 1;
    quint8 m_ucKordelCompatible = 0;
    quint8 m_ucAutoCheckHM = 1;
    bool m_bStoredSwitches = false;

    friend class CPrjParams;
};
