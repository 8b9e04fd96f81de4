#pragma once
// Helpers of the curve and characteristic tests: a catalogue database filled from text
// snippets, hand-built record parts, and text and binary round trips.

#include "catalogue/registercatalogue.h"
#include "core/binstream.h"
#include "core/classfactory.h"
#include "core/data.h"
#include "core/database.h"
#include "core/test_support.h"
#include "core/xmltab.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A database that reads text-database snippets (constant and object lines).
class CharDb {
public:
    CharDb()
    {
        RegisterCatalogueClasses();
        m_DB.Init();
    }
    // Reads the objects (lines end with LF or CR LF as given); returns the first other line.
    QString Read(const QString& text)
    {
        CBinIStream in(Utf16File(text, true, false));
        int counter = 0;
        return m_DB.ReadTextObjects(in, counter);
    }
    template <class T>
    T* Get(const QString& ID)
    {
        return dynamic_cast<T*>(m_DB.Get(ID).MP);
    }
    // A new empty object of the class, as the binary loader makes it.
    CData* Create(const QString& className, const QString& ID)
    {
        IDPTR ref;
        return m_DB.CreateObject(ref, className, ID) ? ref.MP : nullptr;
    }
    CDataBase& DB() { return m_DB; }

private:
    CDataBase m_DB;
};

// The text entry of an object, as a file's lines after the byte-order mark.
inline QString TextOf(const CData& obj)
{
    CBinOStream out;
    obj.WriteText(out, QString());
    const QByteArray& b = out.Data();
    return QString(reinterpret_cast<const QChar*>(b.constData()), b.size() / 2);
}

inline QByteArray RecordOf(const CData& obj)
{
    CBinOStream out;
    obj.Write(out);
    EXPECT_FALSE(out.Fail()) << qPrintable(obj.GetID());
    return out.Data();
}

// Reads a record into a fresh object of the class; null when the read fails or leaves bytes.
template <class T>
T* ReadRecord(CharDb& db, const QString& className, const QByteArray& bytes, const QString& ID = QStringLiteral("R"))
{
    CData* p = db.Create(className, ID);
    if (!p)
        return nullptr;
    CBinIStream in(bytes);
    if (!p->Read(in) || !in.AtEnd())
        return nullptr;
    return dynamic_cast<T*>(p);
}

// A CData part of version 4 without owners.
inline void PutCDataPart(CBinOStream& out)
{
    out.WriteU16(4);
    out.WriteU8(0); // deleted
    out.WriteU8(1); // available
    out.WriteU8(0); // hidden
    out.WriteU8(0); // known to the instrument
    out.WriteI32(0);
}

// The characteristic record, version 1.
inline void PutCharacteristicPart(CBinOStream& out, qint32 discrete, qint32 multiTurn)
{
    out.WriteU8(1);
    PutCDataPart(out);
    out.WriteI32(discrete);
    out.WriteI32(multiTurn);
}

inline void PutPoints(CBinOStream& out, std::initializer_list<std::initializer_list<double>> points)
{
    for (const auto& p : points)
        for (double v : p)
            out.WriteDouble(v);
}

// A catalogue text table of the given "IDS_" entries, loaded for the test's lifetime.
class IdsTabFixture {
public:
    explicit IdsTabFixture(std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<root>\n");
        for (const auto& [key, text] : entries)
            xml += QStringLiteral("<string><IDS>%1</IDS><en>%2</en></string>\n").arg(QLatin1String(key), QLatin1String(text));
        xml += QStringLiteral("</root>\n");
        const QString path = QDir(m_Dir.path()).filePath(QStringLiteral("ids.xml"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(Utf16File(xml));
        f.close();
        GetIdsTab().Load(path, QStringLiteral("en"));
    }
    ~IdsTabFixture() { GetIdsTab().Load(QDir(m_Dir.path()).filePath(QStringLiteral("none.xml")), QStringLiteral("en")); }

private:
    QTemporaryDir m_Dir;
};
