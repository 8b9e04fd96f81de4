/*
 * Declares a database record that refers to its power supplies, signals and frequency by ID, not
 * by owning them. The public getters for the three lists all go through two private helpers,
 * Element for access by index and Holds for membership, so a change there reaches all of them.
 * Callers can fetch single values, ask for display strings, or pass a CMatchCriteria to IsMatching
 * for one yes-or-no answer.
 */
#pragma once
// Electric actuators: the actuator data plus actuating times, protection classes, power
// supplies, frequency, input and output signals and the fail-safe function by which the
// selection chooses an actuator for a control valve.

#include "catalogue/actuator.h"

#include <QString>
#include <vector>

class CDB_ElectroActuator : public CDB_Actuator {
    TV_DECLARE_CLASS(CDB_ElectroActuator)
public:
    static constexpr int kMaxIPxx = 7;
    // The most actuating times a copy takes.
    static constexpr size_t kMaxCopiedTimes = 10;

    // What the selection asks of an actuator.
    struct CMatchCriteria {
        IDPTR powerSupply;     // empty: any
        IDPTR inputSignal;     // empty: decided by the signal kind
        int requestedFailSafe = 3; // 3: any
        int resultingFailSafe = 0; // what the valve gets with this actuator
        int signalKind = 0;
        bool extended = false;
    };

    CDB_ElectroActuator(CDataBase* pDB, const QString& ID);
    ~CDB_ElectroActuator() override;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;
    double GetListKey() override;

    int GetDefaultTimeIndex() const { return m_iDefaultTime; }
    const std::vector<double>& GetActuatingTimes() const { return m_ActuatingTimes; }
    // The stored default is an index, so it takes the same path as any other index: with times 60
    // and 120 and a default index of 1, this asks for entry 1, the 120.
    double GetDefaultActuatingTime() const { return GetActuatingTime(m_iDefaultTime); }
    double GetActuatingTime(int index) const;
    QString GetActuatingTimesStr(double stroke, bool withUnit) const;
    QString GetIPxxAuto() const { return m_IPxxAuto; }
    QString GetSecondIPxx() const { return m_SecondIPxx; }
    QString GetIPxxFull() const;
    IDPTR GetPowerSupplyIDPtr(int index) const { return Element(m_PowerSupplyIDs, index); }
    IDPTR GetInputSignalIDPtr(int index) const { return Element(m_InputSignalIDs, index); }
    IDPTR GetOutputSignalIDPtr(int index) const { return Element(m_OutputSignalIDs, index); }
    int GetPowerSupplyCount() const { return int(m_PowerSupplyIDs.size()); }
    int GetInputSignalCount() const { return int(m_InputSignalIDs.size()); }
    int GetOutputSignalCount() const { return int(m_OutputSignalIDs.size()); }
    bool HasPowerSupply(const CData* p) const { return Holds(m_PowerSupplyIDs, p); }
    bool HasInputSignal(const CData* p) const { return Holds(m_InputSignalIDs, p); }
    bool HasOutputSignal(const CData* p) const { return Holds(m_OutputSignalIDs, p); }
    // Looked up again on each call from the ID alone and in this object's own database; the
    // database held in m_FrequencyID plays no part.
    IDPTR GetFrequencyIDPtr() const { return FollowRef(m_FrequencyID.ID, GetDB()); }
    int GetFailSafe() const { return m_iFailSafe; }
    QString GetPowerSupplyStr() const;
    QString GetSignalsStr(bool input) const;
    bool HasSignalKind(int kind, bool extended) const;
    // Takes the criteria by value, so the caller's struct stays as it was and can be used for the
    // next actuator.
    bool IsMatching(CMatchCriteria criteria) const;
    static QString GetFailSafeStr(int value, bool plain);

private:
    // Const, yet takes the list by non-const reference; this is why the three ID lists are
    // declared mutable.
    IDPTR Element(std::vector<IDPTR>& list, int index) const;
    bool Holds(std::vector<IDPTR>& list, const CData* p) const;
    void ParseActuatingTimes(const QString& text);
    void ReadIDList(std::vector<IDPTR>& list, const QString& text);

    // Position in m_ActuatingTimes, not a time; it has to be kept in step when that list is
    // reordered or shortened.
    qint32 m_iDefaultTime = 0;
    std::vector<double> m_ActuatingTimes;
    QString m_IPxxAuto;
    QString m_SecondIPxx;
    mutable std::vector<IDPTR> m_PowerSupplyIDs;
    mutable IDPTR m_FrequencyID;
    mutable std::vector<IDPTR> m_InputSignalIDs;
    mutable std::vector<IDPTR> m_OutputSignalIDs;
    qint32 m_iFailSafe = 0;
};
