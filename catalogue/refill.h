#pragma once
// The total-hardness band table: the permitted hardness of the fill water by installed power
// (row bands) and specific system volume (column bands).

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
