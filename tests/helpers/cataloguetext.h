#pragma once
// Text-database lines of a small catalogue, written as the catalogue sources write them, for the
// suites that read a hand-made catalogue (ReadTextObjects over a UTF-16 stream of Get()).

#include "core/binstream.h"
#include "core/database.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <vector>

// Text-database lines of a catalogue, one object at a time.
class CatalogueText {
public:
    // A table named by its ID unless a display name is given.
    CatalogueText& Table(const char* ID, const char* owner = "ROOT_TABLE", const char* name = nullptr,
                         const char* className = "CTable")
    {
        return Add(QStringLiteral("new:%4(%1)->%2\n{\n\"%3\"\n}\n")
                       .arg(QLatin1String(ID), QLatin1String(owner), QString::fromUtf8(name ? name : ID),
                            QLatin1String(className)));
    }
    // A lookup entry: its text and its two ID texts.
    CatalogueText& Entry(const char* ID, const char* table, const char* text, const char* ID1, const char* ID2 = "NO_ID")
    {
        return Add(QStringLiteral("new:CDB_StringID(%1)->%2\n{\n{\n\"%3\"\n}\n%4\n%5\n}\n")
                       .arg(QLatin1String(ID), QLatin1String(table), QString::fromUtf8(text), QLatin1String(ID1),
                            QLatin1String(ID2)));
    }
    // An object in the inheriting form without base: its class defaults, then the key lines.
    CatalogueText& Object(const char* className, const char* ID, const char* table, std::initializer_list<const char*> keys)
    {
        return Object(className, ID, table, std::vector<QByteArray>(keys.begin(), keys.end()));
    }
    CatalogueText& Object(const char* className, const char* ID, const char* table, const std::vector<QByteArray>& keys)
    {
        QString s = QStringLiteral("new:%1(%2)->%3\nInherited()\n{\n")
                        .arg(QLatin1String(className), QLatin1String(ID), QLatin1String(table));
        for (const QByteArray& k : keys)
            s += QString::fromUtf8(k) + u'\n';
        return Add(s + QStringLiteral("}\n}\n"));
    }
    // A valve characteristic with one Kv curve of "setting\\Kv" points (none: no curve);
    // discrete 1 takes whole steps only; minRec is the minimum recommended setting.
    CatalogueText& ValveChar(const char* ID, std::initializer_list<const char*> points = {}, int discrete = 0,
                             double minRec = 0)
    {
        QString s = QStringLiteral("new:CDB_ValveCharacteristic(%1)->\n{\n{\n%3\n0\n}\n0\n%4\n%2\n")
                        .arg(QLatin1String(ID))
                        .arg(points.size() ? 1 : 0)
                        .arg(discrete)
                        .arg(minRec);
        for (const char* p : points)
            s += QString::fromLatin1(p) + u'\n';
        return Add(s + QStringLiteral("}\n"));
    }
    // A PICV characteristic: Kv from 0.1 at setting 0 to kvMax at setting 4, a Kvd so large that
    // Dpmin is Fc (Pa), Qmax in m3/s and the minimum recommended setting.
    CatalogueText& PicvChar(const char* ID, double kvMax, double Fc, double qMax = 0.002, double minRec = 0)
    {
        return Add(QStringLiteral("new:CDB_PICVCharacteristic(%1)->\n{\n{\n{\n0\n0\n}\n0\n%2\n1\n0\\0.1\n4\\%3\n}\n"
                                  "10000\n%4\n%5\n0\n}\n")
                       .arg(QLatin1String(ID))
                       .arg(minRec, 0, 'g', 17)
                       .arg(kvMax, 0, 'g', 17)
                       .arg(Fc, 0, 'g', 17)
                       .arg(qMax, 0, 'g', 17));
    }
    // Control properties: valve function, control-property type, control capability.
    CatalogueText& CtrlProps(const char* ID, int function, int type, int capability)
    {
        return Add(QStringLiteral("new:CDB_ControlProperties(%1)->\n{\n%2\n%3\n%4\n0\n-1\n0\n}\n")
                       .arg(QLatin1String(ID))
                       .arg(function)
                       .arg(type)
                       .arg(capability));
    }
    CatalogueText& Add(const QString& lines)
    {
        m_Text += lines;
        return *this;
    }
    const QString& Get() const { return m_Text; }

private:
    QString m_Text;
};

// Reads the lines into db as a catalogue source is read: an "END" line appended, CR LF line ends,
// UTF-16 after a byte-order mark. The text reading stopped at: "END" when every object was read.
inline QString ReadCatalogueLines(CDataBase& db, const QString& text)
{
    QString t = text + QStringLiteral("END\n");
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    CBinOStream bytes;
    bytes.WriteU16(0xFEFF);
    bytes.WriteUtf16(t);
    CBinIStream in(bytes.TakeData());
    int counter = 0;
    return db.ReadTextObjects(in, counter);
}
