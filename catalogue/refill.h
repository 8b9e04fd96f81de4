#pragma once
// Water make-up cartridges, and the total-hardness band table: the permitted hardness of the fill water by installed power
// (row bands) and specific system volume (column bands).

#include "catalogue/bodylines.h"
#include "catalogue/product.h"
#include "core/data.h"

#include <QString>
#include <QVector>

class CDB_TotalHardnessCharacteristic : public CData {
    TV_DECLARE_CLASS(CDB_TotalHardnessCharacteristic)
public:
    CDB_TotalHardnessCharacteristic(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}
    ~CDB_TotalHardnessCharacteristic() override = default;

    void Copy(CData* pTarget) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    // The value of the band x and y fall in (bands are half-open); -1 outside the table.
    double GetValue(double x, double y) const;
    void CopyFrom(const CDB_TotalHardnessCharacteristic& other);
    void Clear();
    // Rows and columns as (low, high) pairs; values row after row.
    void SetTable(int rows, int cols, const QVector<double>& rowBands, const QVector<double>& colBands,
                  const QVector<double>& values);

    int GetRows() const { return m_iRows; }
    int GetCols() const { return m_iCols; }

private:
    bool IsFilled() const;

    int m_iRows = 0;
    int m_iCols = 0;
    QVector<double> m_RowBands;
    QVector<double> m_ColBands;
    QVector<double> m_Values;
};

// A water-treatment cartridge of a make-up unit: its treatment, capacity, pressures,
// connections and dimensions.
class CDB_BrumoRefill : public CDB_Product {
    TV_DECLARE_CLASS(CDB_BrumoRefill)
public:
    enum { kSoftening = 1, kDesalination = 2 };

    CDB_BrumoRefill(CDataBase* pDB, const QString& ID) : CDB_Product(pDB, ID) {}
    ~CDB_BrumoRefill() override = default;

    bool CrossCheck() override;
    void Copy(CData* pTarget) const override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;
    bool SetKeyValue(const QString& line) override;

    // Capacity as volume times hardness in the user's units (with their names when asked);
    // "-" when undefined or the hardness unit is degenerate.
    QString GetCapacityStr(bool withUnit) const;
    // "min/max" in the user's pressure unit without its name.
    QString GetSupplyWaterPressRangeStr() const;
    // Translated texts of the connections and sizes; "-" when a reference does not resolve.
    QString GetInConnect() const;
    QString GetInSize() const;
    QString GetOutConnect() const;
    QString GetOutSize() const;
    // The connection followed by its size when there is one; "-" without a connection.
    QString GetInConnectStr() const;
    QString GetOutConnectStr() const;

    // The water one cartridge treats between the two hardnesses; -1 when it cannot be told.
    double GetTreatedVolume(double inletHardness, double outletHardness) const;
    // The treatment's text; an unknown value reads as "none".
    QString GetFunctionsStr() const;
    double GetWidth(bool withConnections) const { return withConnections ? m_dWidthWConnect : m_dWidthWoConnect; }
    void SetWidth(double v, bool withConnections) { (withConnections ? m_dWidthWConnect : m_dWidthWoConnect) = v; }

    void SetInConnectID(const QString& ID) { bodylines::SetRef(m_InConnectID, ID); }
    void SetInSizeID(const QString& ID) { bodylines::SetRef(m_InSizeID, ID); }
    void SetOutConnectID(const QString& ID) { bodylines::SetRef(m_OutConnectID, ID); }
    void SetOutSizeID(const QString& ID) { bodylines::SetRef(m_OutSizeID, ID); }
    IDPTR GetInConnectIDPtr() const { return FollowRef(m_InConnectID.ID, GetDB()); }
    IDPTR GetInSizeIDPtr() const { return FollowRef(m_InSizeID.ID, GetDB()); }
    IDPTR GetOutConnectIDPtr() const { return FollowRef(m_OutConnectID.ID, GetDB()); }
    IDPTR GetOutSizeIDPtr() const { return FollowRef(m_OutSizeID.ID, GetDB()); }

    int m_iFunctions = 0;
    double m_dCapacity = 0;
    double m_dMaxFlow = 0;
    double m_dMaxSupplyWaterP = 0;
    double m_dMinSupplyWaterP = 0;
    double m_dHeight = 0;
    double m_dWidthWoConnect = 0;
    double m_dWidthWConnect = 0;
    double m_dWeight = 0;

private:
    mutable IDPTR m_InConnectID;
    mutable IDPTR m_InSizeID;
    mutable IDPTR m_OutConnectID;
    mutable IDPTR m_OutSizeID;
};
