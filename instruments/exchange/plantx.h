#pragma once
// CDS_PlantX: the plant summary of an exchange file (PLANT_INFO) and of the plants the
// instrument lists: the plant's texts, the instrument's 30-byte header (its file name first), the
// upload time, and three sections - the quick-measurement days, the network statistics and the
// list of loggings. The summary named PLANT_INFO writes the sections as computed from its own
// database; any other writes what it holds. Each section is behind a marker, so that a reader
// skips what a writer left out.

#include "catalogue/multistring.h"
#include "project/tablehm.h"

#include <QByteArray>
#include <array>
#include <vector>

class CDS_PlantX : public CDB_MultiString {
    TV_DECLARE_CLASS(CDS_PlantX)
public:
    static constexpr quint8 kVersion = 5;
    static constexpr qint32 kMarker = qint32(0x55AA55AA);
    static constexpr int kHeaderSize = 30;

    CDS_PlantX(CDataBase* pDB, const QString& ID) : CDB_MultiString(pDB, ID) {}

    void Write(CBinOStream& out) const override;
    // Versions 1 to 5; false for another, a short record, or a section its marker announces that
    // does not read. A missing third marker ends the record.
    bool Read(CBinIStream& in) override;

    // The plant's file name on the instrument: the header up to its first zero byte, at most 30.
    QString GetFileName() const;
    // Stored in the header as 8-bit text, cut to 29 bytes and zero-terminated; the rest kept.
    void SetFileName(const QString& name);

    QMDayMap m_mapQMDays;
    PlantStats m_PlantStats;
    std::vector<SLogInfo> m_vecLogInfo;
    std::array<quint8, kHeaderSize> m_aucHeader{};
    qint32 m_iPlantParam = 0;

private:
    bool ReadSections(CBinIStream& in, int version);
};
