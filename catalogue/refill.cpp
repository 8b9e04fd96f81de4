/*
 * Looks up a value in a table of row and column bands, and holds one cartridge product with its
 * capacity calculation, display texts and storage. Both classes read a line-based text form and a
 * binary form that starts with a version byte. The band table takes its data through SetTable, so
 * it is either complete or empty, and GetValue relies on that. The cartridge turns each line of
 * its text body into a keyed line and hands it to SetKeyValue, so one place parses the fields. Key
 * list, text writer and reader have to keep the same order, and so do Write and Read.
 */
#include "catalogue/refill.h"

#include "catalogue/bodylines.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/binstream.h"
#include "core/numformat.h"
#include "core/textdb.h"
#include "core/textwriter.h"
#include "core/units.h"

TV_IMPLEMENT_CLASS(CDB_TotalHardnessCharacteristic)
TV_IMPLEMENT_CLASS(CDB_BrumoRefill)

namespace {
// Write puts this number first and Read refuses any other, so a changed layout needs a new number
// and a decision about the old data.
constexpr quint8 kHardnessVersion = 1;
// A table bigger than this is a damaged source, not a hardness table.
constexpr int kMaxBands = 10000;

// Bands are stored as low, high pairs, so band i sits at 2i and 2i+1. The upper end belongs to the
// next band: with 0-50 and 50-200, v = 50 gives index 1 and v = 200 gives -1. Where bands overlap,
// the first one wins.
int BandIndex(const QVector<double>& bands, int count, double v)
{
    for (int i = 0; i < count; ++i)
        if (bands[2 * i] <= v && v < bands[2 * i + 1])
            return i;
    return -1;
}
} // namespace

bool CDB_TotalHardnessCharacteristic::IsFilled() const
{
    // The indexing in GetValue is valid only when the three sizes fit the counts: 3 rows and 2
    // columns need 6 row limits, 4 column limits and 6 values.
    return m_iRows > 0 && m_iCols > 0 && m_RowBands.size() == 2 * m_iRows && m_ColBands.size() == 2 * m_iCols &&
           m_Values.size() == qsizetype(m_iRows) * m_iCols;
}

void CDB_TotalHardnessCharacteristic::Clear()
{
    m_iRows = m_iCols = 0;
    m_RowBands.clear();
    m_ColBands.clear();
    m_Values.clear();
}

// Takes the table over whole or not at all. The vectors must not be this object's own, because
// Clear empties them before they are copied.
void CDB_TotalHardnessCharacteristic::SetTable(int rows, int cols, const QVector<double>& rowBands,
                                               const QVector<double>& colBands, const QVector<double>& values)
{
    // Clearing comes first, so a refused table leaves the object empty instead of keeping the
    // former data.
    Clear();
    if (rows < 1 || cols < 1 || rowBands.size() != 2 * rows || colBands.size() != 2 * cols ||
        values.size() != qsizetype(rows) * cols)
        return;
    m_iRows = rows;
    m_iCols = cols;
    m_RowBands = rowBands;
    m_ColBands = colBands;
    m_Values = values;
}

double CDB_TotalHardnessCharacteristic::GetValue(double x, double y) const
{
    if (!IsFilled())
        return -1;
    const int i = BandIndex(m_RowBands, m_iRows, x);
    if (i < 0)
        return -1;
    const int j = BandIndex(m_ColBands, m_iCols, y);
    if (j < 0)
        return -1;
    // Values lie row after row: with 3 columns, row 2 and column 1 give index 2 * 3 + 1 = 7.
    return m_Values[qsizetype(i) * m_iCols + j];
}

void CDB_TotalHardnessCharacteristic::CopyFrom(const CDB_TotalHardnessCharacteristic& other)
{
    Clear();
    if (other.IsFilled())
        SetTable(other.m_iRows, other.m_iCols, other.m_RowBands, other.m_ColBands, other.m_Values);
}

void CDB_TotalHardnessCharacteristic::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_TotalHardnessCharacteristic*>(pTarget);
    // A target of another class is left untouched, including its base part.
    if (!t)
        return;
    CData::Copy(pTarget);
    t->CopyFrom(*this);
}

void CDB_TotalHardnessCharacteristic::ReadText(CBinIStream& in, int& lineCounter)
{
    Clear();
    const QString first = ReadDbTextLine(in, lineCounter, true);
    // An inherited body is skipped up to its closing line, so the stream stands at the next object
    // and this table stays empty.
    if (first.startsWith(QLatin1String("Inherited"))) {
        while (!in.AtEnd() && !ReadDbTextLine(in, lineCounter, true).startsWith(u'}')) {
        }
        return;
    }
    const int rows = LeadingInt(ReadDbTextLine(in, lineCounter, true));
    const int cols = LeadingInt(ReadDbTextLine(in, lineCounter, true));
    // The counts size the vectors below, so they are checked before anything is allocated. The
    // table is already cleared and stays empty here.
    if (rows < 1 || cols < 1 || rows > kMaxBands || cols > kMaxBands) {
        ReadDbTextLine(in, lineCounter, true); // the closing line
        return;
    }
    // Missing parts read as 0, as the number readers do with an empty text.
    auto part = [](const QStringList& parts, qsizetype k) {
        return k < parts.size() ? LeadingNumber(parts[k]) : 0.0;
    };
    QVector<double> colBands(2 * cols), rowBands(2 * rows), values(qsizetype(rows) * cols);
    // The first two parts of the head line stand above the row limits and are skipped. With 2
    // columns, parts 2 to 5 are the low and high ends of the two column bands.
    const QStringList head = ReadDbTextLine(in, lineCounter, true).split(u'\\');
    for (int j = 0; j < 2 * cols; ++j)
        colBands[j] = part(head, 2 + j);
    for (int i = 0; i < rows; ++i) {
        // A row line holds the low end, the high end and then one value per column: 0\50\3\2 gives
        // the band 0-50 with the values 3 and 2.
        const QStringList row = ReadDbTextLine(in, lineCounter, true).split(u'\\');
        rowBands[2 * i] = part(row, 0);
        rowBands[2 * i + 1] = part(row, 1);
        for (int j = 0; j < cols; ++j)
            values[qsizetype(i) * cols + j] = part(row, 2 + j);
    }
    ReadDbTextLine(in, lineCounter, true); // the closing line
    SetTable(rows, cols, rowBands, colBands, values);
}

void CDB_TotalHardnessCharacteristic::Write(CBinOStream& out) const
{
    out.WriteU8(kHardnessVersion);
    CData::Write(out);
    // The counts are written as 0 unless the whole table is consistent, so the counts never
    // announce numbers that do not follow.
    const bool filled = IsFilled();
    out.WriteI32(filled ? m_iRows : 0);
    out.WriteI32(filled ? m_iCols : 0);
    if (!filled)
        return;
    // Row limits, column limits, values: Read fills its vectors in this same order, and nothing in
    // the stream marks where one ends.
    for (double v : m_RowBands)
        WriteBinDouble(out, v);
    for (double v : m_ColBands)
        WriteBinDouble(out, v);
    for (double v : m_Values)
        WriteBinDouble(out, v);
}

bool CDB_TotalHardnessCharacteristic::Read(CBinIStream& in)
{
    Clear();
    quint8 version = 0;
    qint32 rows = 0, cols = 0;
    // The conditions run from left to right, so the base data and the counts are read only after
    // the version has matched.
    if (!in.ReadU8(version) || version != kHardnessVersion || !CData::Read(in) || !in.ReadI32(rows) ||
        !in.ReadI32(cols) || rows < 1 || cols < 1 || rows > kMaxBands || cols > kMaxBands)
        return false;
    // Widened to qsizetype before multiplying, so large counts cannot overflow an int. 3 rows and
    // 2 columns need 6 + 4 + 6 = 16 doubles, that is 128 bytes; a shorter stream is refused before
    // the vectors are allocated.
    const qsizetype doubles = 2 * qsizetype(rows) + 2 * qsizetype(cols) + qsizetype(rows) * cols;
    if (in.Remaining() < doubles * 8)
        return false;
    QVector<double> rowBands(2 * rows), colBands(2 * cols), values(qsizetype(rows) * cols);
    // The numbers go into local vectors, so a read that fails halfway leaves the table empty, not
    // partly filled.
    for (QVector<double>* a : {&rowBands, &colBands, &values})
        for (double& v : *a)
            if (!ReadBinDouble(in, v))
                return false;
    SetTable(rows, cols, rowBands, colBands, values);
    return true;
}

// ---- CDB_BrumoRefill

namespace {
constexpr quint8 kRefillVersion = 1;
// The order of the lines in the text body after the product block. ReadText pairs the keys with
// the lines by position alone, so WriteText has to write its values in exactly this order.
const char* const kRefillKeys[] = {
    "::Functions=", "::Capacity=",     "::MaxFlow=",   "::MaxSupplyWaterP=", "::MinSupplyWaterP=",
    "::InConnectID=", "::InSizeID=",   "::OutConnectID=", "::OutSizeID=",    "::Height=",
    "::WidthWoConnect=", "::WidthWConnect=", "::Weight=",
};
} // namespace

// Capacity is volume times hardness, so dividing by the hardness removed gives a volume. Softening
// removes only the difference: capacity 100 with 20 in and 5 out gives 100 / 15, about 6.67.
// Without that bit the full inlet hardness counts: 100 / 20 = 5.
double CDB_BrumoRefill::GetTreatedVolume(double inletHardness, double outletHardness) const
{
    // Besides turning away meaningless input, this keeps both divisors below above zero.
    if (m_dCapacity <= 0 || inletHardness <= 0 || outletHardness <= 0 || inletHardness <= outletHardness)
        return -1;
    // A bit test, so a cartridge with both treatments (3) is calculated as softening too.
    if (m_iFunctions & kSoftening)
        return m_dCapacity / (inletHardness - outletHardness);
    return m_dCapacity / inletHardness;
}

QString CDB_BrumoRefill::GetFunctionsStr() const
{
    // The text IDs follow the values of m_iFunctions without a gap: 2 gives 24579 and 3 gives
    // 24580.
    constexpr int kIdsNone = 24577; // then softening, desalination, both
    const int id = (m_iFunctions >= 0 && m_iFunctions <= 3) ? kIdsNone + m_iFunctions : kIdsNone;
    return AppServices().LoadLocalizedString(id);
}

QString CDB_BrumoRefill::GetCapacityStr(bool withUnit) const
{
    // Exactly -1 marks an undefined capacity; other values, 0 included, are formatted.
    if (m_dCapacity == -1)
        return QStringLiteral("-");
    // The capacity is a product of two quantities, so the volume conversion is applied to the
    // number and the hardness conversion enters as a factor, found by converting 1.0. If the
    // factors were 1000 and 10, a capacity of 2 would show as 20000.
    const double volume = ConvertSIToUser(PHYS_VOLUME, m_dCapacity);
    const double hardness = ConvertSIToUser(PHYS_WATERHARDNESS, 1.0);
    if (hardness == 0)
        return QStringLiteral("-");
    QString text = FormatDouble(volume * hardness, 3, 2, false);
    if (withUnit) {
        const CUnitDatabase& units = CreateUnitDB();
        text += u' ' + units.GetDefaultUnitName(PHYS_VOLUME) + u'/' + units.GetDefaultUnitName(PHYS_WATERHARDNESS);
    }
    return text;
}

QString CDB_BrumoRefill::GetSupplyWaterPressRangeStr() const
{
    // The formatter's result is one shared string: copy the first end before the second.
    const QString low = FormatPhysValue(PHYS_PRESSURE, m_dMinSupplyWaterP, false);
    return low + u'/' + FormatPhysValue(PHYS_PRESSURE, m_dMaxSupplyWaterP, false);
}

QString CDB_BrumoRefill::GetInConnect() const { return TextOrDash(GetInConnectIDPtr()); }
QString CDB_BrumoRefill::GetInSize() const { return TextOrDash(GetInSizeIDPtr()); }
QString CDB_BrumoRefill::GetOutConnect() const { return TextOrDash(GetOutConnectIDPtr()); }
QString CDB_BrumoRefill::GetOutSize() const { return TextOrDash(GetOutSizeIDPtr()); }

namespace {
QString ConnectWithSize(const QString& connect, const QString& size)
{
    // A size without a connection is dropped, while a connection without a size stands alone.
    if (connect == QLatin1String("-"))
        return connect;
    return size == QLatin1String("-") ? connect : connect + u' ' + size;
}
} // namespace

QString CDB_BrumoRefill::GetInConnectStr() const { return ConnectWithSize(GetInConnect(), GetInSize()); }
QString CDB_BrumoRefill::GetOutConnectStr() const { return ConnectWithSize(GetOutConnect(), GetOutSize()); }

bool CDB_BrumoRefill::SetKeyValue(const QString& line)
{
    // A line that does not name this class belongs to the product part and goes to the base class.
    const bodylines::CKeyLine key(line, StaticClassName(), true);
    if (!key.Named())
        return CDB_Product::SetKeyValue(line);
    using bodylines::EKeyKind;
    // Plain fields are filled through their addresses. The four references are left to the chain
    // below, since they have to go through their setters.
    if (key.Apply(this, {{"::Functions=", EKeyKind::Constant, &m_iFunctions},
                         {"::Capacity=", EKeyKind::Number, &m_dCapacity},
                         {"::MaxFlow=", EKeyKind::Number, &m_dMaxFlow},
                         {"::MaxSupplyWaterP=", EKeyKind::Number, &m_dMaxSupplyWaterP},
                         {"::MinSupplyWaterP=", EKeyKind::Number, &m_dMinSupplyWaterP},
                         {"::Height=", EKeyKind::Number, &m_dHeight},
                         {"::WidthWoConnect=", EKeyKind::Number, &m_dWidthWoConnect},
                         {"::WidthWConnect=", EKeyKind::Number, &m_dWidthWConnect},
                         {"::Weight=", EKeyKind::Number, &m_dWeight}}))
        return true;
    const QString& value = key.Value();
    if (key.Is("::InConnectID="))
        SetInConnectID(value);
    else if (key.Is("::InSizeID="))
        SetInSizeID(value);
    else if (key.Is("::OutConnectID="))
        SetOutConnectID(value);
    else if (key.Is("::OutSizeID="))
        SetOutSizeID(value);
    else
        return false;
    return true;
}

void CDB_BrumoRefill::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    // An inherited body is dealt with completely by this call, so none of the positional lines
    // below may be read after it.
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadProductBlock(in, lineCounter);
    for (const char* key : kRefillKeys) {
        QString line = bodylines::PositionalLine(key, ReadDbTextLine(in, lineCounter, true));
        // The qualified call keeps a derived class's override out: these lines carry the keys of
        // this class.
        CDB_BrumoRefill::SetKeyValue(line);
    }
    ReadDbTextLine(in, lineCounter, true); // the closing line
}

// The whole body, so that a cartridge written out reads back with its own fields.
void CDB_BrumoRefill::WriteText(CBinOStream& out, const QString& indent) const
{
    // Only an object of exactly this class gets its header line here; for a derived class the body
    // alone is written.
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    CDB_Product::WriteText(out, inner);
    auto number = [&](double v) { WriteTextValue(out, FormatTextDouble(v, false), inner); };
    WriteTextInt(out, m_iFunctions, inner);
    number(m_dCapacity);
    number(m_dMaxFlow);
    number(m_dMaxSupplyWaterP);
    number(m_dMinSupplyWaterP);
    // The references are stored by ID, in the order connection, size for the inlet and then for
    // the outlet, as in kRefillKeys.
    for (const IDPTR* r : {&m_InConnectID, &m_InSizeID, &m_OutConnectID, &m_OutSizeID})
        WriteTextValue(out, IDLine(r->ID), inner);
    number(m_dHeight);
    number(m_dWidthWoConnect);
    number(m_dWidthWConnect);
    number(m_dWeight);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

void CDB_BrumoRefill::Write(CBinOStream& out) const
{
    out.WriteU8(kRefillVersion);
    CDB_Product::Write(out);
    out.WriteI32(m_iFunctions);
    for (double v : {m_dCapacity, m_dMaxFlow, m_dMaxSupplyWaterP, m_dMinSupplyWaterP})
        WriteBinDouble(out, v);
    for (const IDPTR* r : {&m_InConnectID, &m_InSizeID, &m_OutConnectID, &m_OutSizeID})
        WriteBinString(out, r->ID);
    // The width with connections comes first here, the reverse of the text form. Read assigns d[5]
    // and d[6] to match.
    for (double v : {m_dHeight, m_dWidthWConnect, m_dWidthWoConnect, m_dWeight})
        WriteBinDouble(out, v);
}

bool CDB_BrumoRefill::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version != kRefillVersion || !CDB_Product::Read(in))
        return false;
    qint32 functions = 0;
    // Everything is read into locals first, so a failure below leaves this class's own fields as
    // they were; the product part has been read by then.
    double d[8] = {};
    QString ids[4];
    if (!in.ReadI32(functions))
        return false;
    // d[0] to d[3] stand before the IDs in the stream and d[4] to d[7] after them, hence the two
    // loops.
    for (int k = 0; k < 4; ++k)
        if (!ReadBinDouble(in, d[k]))
            return false;
    for (QString& id : ids)
        if (!ReadBinString(in, id, kBinIDCapacity))
            return false;
    for (int k = 4; k < 8; ++k)
        if (!ReadBinDouble(in, d[k]))
            return false;
    m_iFunctions = functions;
    m_dCapacity = d[0];
    m_dMaxFlow = d[1];
    m_dMaxSupplyWaterP = d[2];
    m_dMinSupplyWaterP = d[3];
    SetInConnectID(ids[0]);
    SetInSizeID(ids[1]);
    SetOutConnectID(ids[2]);
    SetOutSizeID(ids[3]);
    m_dHeight = d[4];
    m_dWidthWConnect = d[5];
    m_dWidthWoConnect = d[6];
    m_dWeight = d[7];
    return true;
}

void CDB_BrumoRefill::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_BrumoRefill*>(pTarget);
    // The classes must be equal, not merely related, so a copy never fills just the cartridge part
    // of a derived object.
    if (!t || t->GetClassName() != GetClassName())
        return;
    CDB_Product::Copy(pTarget);
    t->m_iFunctions = m_iFunctions;
    t->m_dCapacity = m_dCapacity;
    t->m_dMaxFlow = m_dMaxFlow;
    t->m_dMaxSupplyWaterP = m_dMaxSupplyWaterP;
    t->m_dMinSupplyWaterP = m_dMinSupplyWaterP;
    // References are passed on as IDs, and the target's getters then follow them in the target's
    // own database.
    t->SetInConnectID(GetInConnectIDPtr().ID);
    t->SetInSizeID(GetInSizeIDPtr().ID);
    t->SetOutConnectID(GetOutConnectIDPtr().ID);
    t->SetOutSizeID(GetOutSizeIDPtr().ID);
    t->m_dHeight = m_dHeight;
    t->m_dWidthWoConnect = m_dWidthWoConnect;
    t->m_dWidthWConnect = m_dWidthWConnect;
    t->m_dWeight = m_dWeight;
}

bool CDB_BrumoRefill::CrossCheck()
{
    if (!CDB_Product::CrossCheck())
        return false;
    const CDataBase* pDB = GetDB();
    using bodylines::NamesClassOrNone;
    // Both connections must name a CDB_Connect and both sizes a CDB_StringID, or nothing at all;
    // the first mismatch fails the check.
    return NamesClassOrNone(pDB, m_InConnectID.ID, "CDB_Connect") && NamesClassOrNone(pDB, m_OutConnectID.ID, "CDB_Connect") &&
           NamesClassOrNone(pDB, m_InSizeID.ID, "CDB_StringID") && NamesClassOrNone(pDB, m_OutSizeID.ID, "CDB_StringID");
}
