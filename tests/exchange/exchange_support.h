/*
 * Sets up catalogue and exchange data for the tests and builds module records byte by byte.
 * ExchangeTest::SetUp turns the scheme table into catalogue text, reads it into m_Catalogue,
 * installs that as the current catalogue and then creates the tables of m_X. A test adds modules
 * to m_X with Add, writes one with Bytes and reads it into m_Other with ReadBack.
 * ModuleBytes::Build supplies records of older versions for the same reading path. The current
 * catalogue and the time zone are shared beyond one object, so the fixture and ScopedTimeZone put
 * them back when they end.
 */
#pragma once
// The exchange suites' fixture: a small catalogue (scheme categories, circuit schemes with their
// attributes, a balancing valve whose Kv equals its setting 0..4, a combined balancing and
// control valve), an exchange database, and a writer of instrument module records of any
// version, as older instruments wrote them.

#include <QFile>

#include "catalogue/circuitscheme.h"
#include "catalogue/controlvalve.h"
#include "catalogue/valves.h"
#include "core/binstream.h"
#include "core/classfactory.h"
#include "core/database.h"
#include "helpers/cataloguetext.h"
#include "network/hmxpipe.h"
#include "project/keldatastructx.h"
#include "project/tablehm.h"
#include "project/waterchar.h"
#include "instruments/exchange/dshydromodx.h"
#include "instruments/exchange/plantx.h"
#include "instruments/exchange/registerexchange.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

namespace exchange_test {

// A circuit scheme: its category, attributes A..D of the first group, G1..S of the second and
// its anchor points ("*" marks an optional one).
struct SchemeDef {
    const char* id;
    const char* categ;
    int a[4];
    int g[5];
    const char* anchors;
};

// The first arg call fills %1 and %2 together; each later one fills the lowest marker left, so the
// call order is the field order. For W2_DPC the numbers come out as 2, 1, 0, 0, then NO_ID, then
// 1, 0, 0, 0, 1, with the anchors last.
inline QString SchemeLines(const SchemeDef& s)
{
    return QStringLiteral("new:CDB_CircuitScheme(%1)->CIRCSCHEME_TAB\n{\n%2\n\"\"\n\"\"\n%3\n%4\n%5\n%6\nNO_ID\n%7\n%8\n%9\n%10\n%11\n%12\n}\n")
        .arg(QLatin1String(s.id), QLatin1String(s.categ))
        .arg(s.a[0])
        .arg(s.a[1])
        .arg(s.a[2])
        .arg(s.a[3])
        .arg(s.g[0])
        .arg(s.g[1])
        .arg(s.g[2])
        .arg(s.g[3])
        .arg(s.g[4])
        .arg(QLatin1String(s.anchors));
}

// The injection value is the last field of the record; the other fields are the same for each
// category.
inline QString CategoryLines(const char* id, int injection)
{
    return QStringLiteral("new:CDB_CircSchemeCateg(%1)->CIRCSCHCAT_TAB\n{\n1\n\"N\"\n\"D\"\n1\n1\n1\n0\n%2\n}\n").arg(QLatin1String(id)).arg(injection);
}

// A catalogue object (a circuit scheme) by its ID.
inline const IDPTR Scheme(const char* ID) { return FollowRef(QLatin1String(ID), GetCatalogueDatabase()); }

// A failed ASSERT leaves just this helper, not its caller, so SetUp goes on after a reading error
// and the test is marked as failed.
inline void ReadObjects(CDataBase& db, const QString& text)
{
    ASSERT_EQ(ReadCatalogueLines(db, text), QStringLiteral("END"));
}

// The schemes of the catalogue, in ID order within each category.
inline const SchemeDef kSchemes[] = {
    {"DC_BV", "SCHCATEG_DC", {1, 0, 0, 0}, {0, 0, 0, 0, 2}, "BV_P"},
    {"DC_CV", "SCHCATEG_DC", {1, 0, 0, 3}, {0, 0, 0, 2, 2}, "CV_P"},
    {"SP_ANY", "SCHCATEG_SP", {0, 0, 0, 0}, {0, 0, 0, 0, 2}, "BV_P"},
    {"W2_DPC", "SCHCATEG_2WD", {2, 1, 0, 0}, {1, 0, 0, 0, 1}, "BV_P;DpC;CV_P;*SV"},
    {"W2_PICV", "SCHCATEG_2WD", {2, 2, 0, 3}, {0, 0, 0, 4, 2}, "PICV"},
    {"W2_PLAIN", "SCHCATEG_2WD", {2, 0, 0, 0}, {0, 0, 0, 0, 2}, "BV_P;CV_P"},
    {"INJ", "SCHCATEG_INJ", {1, 0, 0, 0}, {0, 0, 0, 0, 2}, "BV_P;*BV_S"},
};

class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes first because the objects below are created by their class names.
        RegisterExchangeClasses();
        // The two tables lead the text, then the categories, then the schemes, so that what a
        // record names stands before it.
        QString text = QStringLiteral("new:CTable(CIRCSCHEME_TAB)\n{\n\"Schemes\"\n}\nnew:CTable(CIRCSCHCAT_TAB)\n{\n\"Categories\"\n}\n");
        for (auto [id, inj] : {std::pair{"SCHCATEG_DC", 0}, std::pair{"SCHCATEG_2WD", 0}, std::pair{"SCHCATEG_SP", 0},
                               std::pair{"SCHCATEG_INJ", 1}})
            text += CategoryLines(id, inj);
        for (const SchemeDef& s : kSchemes)
            text += SchemeLines(s);
        CatalogueText more;
        // The points of VC_LIN pair each setting with an equal flow value, 2 with 2 and 4 with 4,
        // which gives the valve the Kv that equals its setting.
        more.ValveChar("VC_LIN", {"0\\0", "2\\2", "4\\4"}).CtrlProps("CP_BCV", 0, 2, 2);
        text += more.Get();
        // A characteristic whose flow depends on the fluid's viscosity (Reynolds-corrected).
        text += QStringLiteral("new:CDB_ValveCharacteristic(VC_RE)->\n{\n{\n0\n0\n}\n0\n0\n4\n"
                               "0.5\\0.2\\0.3\\1000\\0.2\n1\\0.5\\0.3\\1000\\0.5\n2\\1\\0.3\\1000\\1\n"
                               "3\\1.6\\0.3\\1000\\1.6\n4\\2\\0.3\\1000\\2\n}\n");
        ReadObjects(m_Catalogue, text);
        IDPTR ref;
        // The ASSERT guards the cast below: without a created object there is nothing to set the
        // characteristic on.
        ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_RegulatingValve"), QStringLiteral("BV_LIN")));
        static_cast<CDB_RegulatingValve*>(ref.MP)->SetCharactID(QStringLiteral("VC_LIN"));
        ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_RegulatingValve"), QStringLiteral("BV_RE")));
        static_cast<CDB_RegulatingValve*>(ref.MP)->SetCharactID(QStringLiteral("VC_RE"));
        ASSERT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_ControlValve"), QStringLiteral("BCV_15")));
        static_cast<CDB_ControlValve*>(ref.MP)->SetCtrlPropID(QStringLiteral("CP_BCV"));
        // The current catalogue is a plain pointer to this member, so it is set once the contents
        // are in place and must be taken back before the fixture dies.
        SetCatalogueDatabase(&m_Catalogue);
        ASSERT_TRUE(m_X.CreateTables());
    }
    // Runs before the members are destroyed, so the current catalogue never points at a dead
    // database.
    void TearDown() override { SetCatalogueDatabase(nullptr); }

    // A new instrument module under the parent (the exchange network when null).
    CDS_HydroModX* Add(CTable* parent = nullptr, const QString& ID = QString())
    {
        IDPTR ref;
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a pointer.
        EXPECT_TRUE(m_X.CreateObject(ref, CDS_HydroModX::StaticClassName(), ID));
        CTable* table = parent ? parent : Piping();
        table->Insert(ref, true);
        return static_cast<CDS_HydroModX*>(ref.MP);
    }
    // Null when the object is missing or of another class; the same holds for Fluid.
    CDS_HMXTable* Piping() { return dynamic_cast<CDS_HMXTable*>(m_X.Get(QStringLiteral("PIPING_TAB")).MP); }
    CDS_WaterCharacteristic* Fluid() { return dynamic_cast<CDS_WaterCharacteristic*>(m_X.Get(QStringLiteral("PARAM_HMXWC")).MP); }

    // A module that reads the bytes, in a database of its own.
    std::unique_ptr<CDS_HydroModX> ReadBack(const QByteArray& bytes, bool* ok)
    {
        // The module is built on m_Other, so its ID and what it reads do not mix with the objects
        // of m_X. It is returned even when Read fails, with the outcome in ok, which must not be
        // null.
        auto m = std::make_unique<CDS_HydroModX>(&m_Other, QStringLiteral("BACK"));
        CBinIStream in(bytes);
        *ok = m->Read(in);
        return m;
    }
    static QByteArray Bytes(const CData& d)
    {
        CBinOStream out;
        d.Write(out);
        return out.TakeData();
    }

    CDataBase m_Catalogue;
    CKelDataStructX m_X;
    CDataBase m_Other;
};

// What an older instrument wrote of a module. Fields a version lacks are left out.
struct ModuleBytes {
    // Decides which fields Build writes and in which form; the default is the current version.
    int version = CDS_HydroModX::kVersion;
    QString name = QStringLiteral("M");
    qint32 kind = 0;
    QString scheme;
    // Versions before 10: the single measurement's temperatures.
    std::vector<double> temps;
    // Keys and versions of the measurements (versions from 10).
    std::vector<std::pair<qint32, int>> meas = {{1, 2}};
    std::optional<qint32> measCount; // none: as many as listed
    // The valves: key, valve version, base version, product.
    struct Valve {
        qint32 key;
        int version;
        // Versioned apart from the valve itself: WriteBase adds fields by this number, Build by
        // the other one.
        int baseVersion;
        QString product;
        // Written as it stands from base version 4, but bytes follow it only for 1 to 99. A test
        // can thus state a length that has no data behind it.
        qint32 blockLength = 0;
    };
    std::vector<Valve> valves;
    // Overrides the written count without changing the list, as measCount does, so the two can be
    // made to disagree.
    std::optional<qint32> valveCount;
    // When set, a record holding this number follows its presence byte; when empty, that byte is 0
    // and nothing follows.
    std::optional<qint32> dpcParam1;

    // The record has no field tags, so the order of the writes is the format. A step moved or
    // given a wrong version limit shifts everything after it.
    QByteArray Build() const
    {
        CBinOStream out;
        out.WriteU8(quint8(version));
        CTable table(nullptr, QStringLiteral("T"));
        table.Write(out);
        WriteBinString(out, name);
        WriteBinString(out, QString());
        out.WriteI32(kind);
        out.WriteI32(0);
        WriteBinString(out, QString());
        WriteBinString(out, QString());
        out.WriteU8(0);
        out.WriteU8(0);
        // Before version 10 a single measurement lies directly in the record, without a key or a
        // version byte of its own; from 10 on there is a counted list.
        if (version < 10) {
            out.WriteI32(-1);
            out.WriteI32(qint32(temps.size()));
            for (double t : temps)
                out.WriteDouble(t);
            out.WriteI32(0);
            out.WriteI32(1);
            out.WriteDouble(1500.0);
            if (version >= 7)
                out.WriteDouble(0.0);
            out.WriteU8(0);
            out.WriteI32(1000);
            out.WriteI32(0);
            out.WriteI32(1);
            out.WriteDouble(0.0);
            // The same two fields take 2 bytes before version 8 and 8 bytes from then on.
            if (version < 8) {
                out.WriteU8(0);
                out.WriteU8(0);
            } else {
                out.WriteI32(0);
                out.WriteI32(0);
            }
        } else {
            out.WriteI32(measCount.value_or(qint32(meas.size())));
            for (auto [key, v] : meas) {
                out.WriteI32(key);
                CDS_HydroModX::CMeasData m;
                m.m_Loc = key;
                // As a new record's measurement: nothing measured, no sensors.
                for (double& t : m.m_dT)
                    t = -273.15;
                m.m_UsedDTSensor[0] = m.m_UsedDTSensor[1] = -1;
                // The measurement is written in its present layout and then just its first byte is
                // replaced by the wanted version; the bytes after it do not change with that
                // number.
                CBinOStream rec;
                m.Write(rec);
                QByteArray b = rec.TakeData();
                b[0] = char(v);
                out.WriteBytes(b);
            }
        }
        if (version >= 2)
            out.WriteI16(0);
        if (version >= 3)
            out.WriteDouble(3000.0);
        if (version >= 4) {
            out.WriteU8(0);
            out.WriteDouble(0.0);
        }
        if (version >= 5)
            out.WriteI32(0);
        // These two numbers exist in versions 6 to 9 only. The optional fields from here back to
        // the version 2 one take 39 bytes in version 9 and 23 in version 10.
        if (version >= 6 && version <= 9) {
            out.WriteDouble(0.0);
            out.WriteDouble(0.0);
        }
        out.WriteI32(valveCount.value_or(qint32(valves.size())));
        for (const Valve& v : valves) {
            out.WriteI32(v.key);
            out.WriteU8(quint8(v.version));
            WriteBase(out, v);
            out.WriteI32(v.key);
            out.WriteI32(0);
            out.WriteDouble(0.0);
            // Version 1 valves end with three extra numbers, version 2 valves with four, and from
            // version 3 there are none.
            if (v.version <= 2)
                for (int i = 0; i < (v.version == 2 ? 4 : 3); ++i)
                    out.WriteDouble(7.0);
        }
        out.WriteU8(dpcParam1 ? 1 : 0);
        if (dpcParam1) {
            out.WriteU8(1);
            // Base version 4 with an empty product and no block, so the full set of base fields
            // precedes the parameter.
            WriteBase(out, Valve{0, 1, 4, QString()});
            out.WriteI32(*dpcParam1);
            out.WriteI32(0);
        }
        out.WriteU8(0); // control valve
        out.WriteU8(0); // pipe 0
        out.WriteU8(0); // pipe 1
        if (version >= 7)
            out.WriteU8(0);
        // A scheme set for a version below 9 is silently left out.
        if (version >= 9) {
            WriteBinString(out, scheme);
            out.WriteI32(0);
        }
        if (version >= 12)
            for (int i = 0; i < 3; ++i)
                out.WriteDouble(0.0);
        if (version >= 13)
            WriteBinString(out, QString());
        if (version >= 14) {
            out.WriteU8(0);
            out.WriteU8(0);
        }
        if (version >= 16)
            out.WriteU8(0);
        if (version >= 17)
            out.WriteU8(0);
        return out.TakeData();
    }

    // Shared by the valves and the record behind dpcParam1. After the product come 32 bytes in
    // each version; version 2 adds 4, version 3 another 32, and version 4 adds 8 and the block.
    static void WriteBase(CBinOStream& out, const Valve& v)
    {
        out.WriteU8(quint8(v.baseVersion));
        WriteBinString(out, v.product);
        for (double d : {0.0004, 2.0, 1.5, 9000.0})
            out.WriteDouble(d);
        if (v.baseVersion >= 2)
            out.WriteI32(1234);
        if (v.baseVersion >= 3)
            for (double d : {1.0, 11000.0, 2.5, 0.0})
                out.WriteDouble(d);
        if (v.baseVersion >= 4) {
            out.WriteI32(2);
            out.WriteI32(v.blockLength);
            // The limits keep a negative or huge length from being used as the size of a real
            // array.
            if (v.blockLength > 0 && v.blockLength < 100)
                out.WriteBytes(QByteArray(v.blockLength, 'b'));
        }
    }
};

// The text of a UTF-16LE file after its byte-order mark; raw gets the file's bytes.
inline QString ReadUtf16(const QString& path, QByteArray* raw = nullptr)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Filled before the length check, so the caller gets the bytes of a file too short to hold
    // text as well.
    if (raw)
        *raw = bytes;
    if (bytes.size() < 2)
        return QString();
    // Skips one 16-bit unit, the mark, without checking it: a file of 10 bytes has 5 units and
    // gives 4 characters.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()) + 1, bytes.size() / 2 - 1);
}

// Pins the process's time zone for the life of the object.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz)
    {
        const char* old = std::getenv("TZ");
        // The value is copied because the pointer from getenv may not survive the setenv below. An
        // empty optional means the variable was unset, which differs from set but empty.
        if (old)
            m_Old = old;
        setenv("TZ", tz, 1);
        // The C library takes up the changed variable here; the destructor needs the same call
        // after restoring it.
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_Old)
            setenv("TZ", m_Old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_Old;
};

} // namespace exchange_test
