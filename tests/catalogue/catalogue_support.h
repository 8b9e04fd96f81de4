#pragma once
// Helpers of the catalogue tests: hand-built record parts, reading objects from text and the
// write-then-read round trips.

#include "catalogue/registercatalogue.h"
#include "core/binstream.h"
#include "core/data.h"
#include "core/database.h"
#include "core/test_support.h"
#include "core/xmltab.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <utility>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The CData part of a record: version 4, deleted, available, hidden, instrument flags, no owners.
inline void PutCDataPart(CBinOStream& out, quint8 deleted = 0, quint8 available = 1, quint8 hidden = 0)
{
    out.WriteU16(4);
    out.WriteU8(deleted);
    out.WriteU8(available);
    out.WriteU8(hidden);
    out.WriteU8(0);
    out.WriteI32(0);
}

// Reads constant and object lines of a text snippet into the database; the first other line.
inline QString ReadSnippet(CDataBase& db, const QString& text)
{
    CBinIStream in = Utf16Stream(text);
    int counter = 0;
    return db.ReadTextObjects(in, counter);
}

// Creates an object of the class and lets it read the record; null when the read fails or
// leaves bytes over.
inline CData* ReadRecord(CDataBase& db, const QString& className, const QByteArray& bytes, const QString& ID = QStringLiteral("REC"))
{
    IDPTR ref;
    if (!db.CreateObject(ref, className, ID))
        return nullptr;
    CBinIStream in(bytes);
    if (!ref.MP->Read(in) || !in.AtEnd())
        return nullptr;
    return ref.MP;
}

// Writes the object as a text entry and reads it into another database.
inline CData* TextRoundTrip(const CData* p, CDataBase& target)
{
    CBinOStream out;
    out.WriteU16(0xFEFF);
    p->WriteText(out, QString());
    out.WriteUtf16(QStringLiteral("\r\n"));
    CBinIStream in(out.TakeData());
    int counter = 0;
    target.ReadTextObjects(in, counter);
    return target.Get(p->GetID()).MP;
}

// Writes the object's record and reads it into a new object of the same class.
inline CData* BinaryRoundTrip(const CData* p, CDataBase& target)
{
    CBinOStream out;
    p->Write(out);
    return ReadRecord(target, p->GetClassName(), out.Data(), p->GetID());
}

// A catalogue text table of the given key/text pairs, loaded while the object lives.
class ScopedIdsTab {
public:
    explicit ScopedIdsTab(std::initializer_list<std::pair<const char*, const char*>> texts)
    {
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<root>\n");
        for (const auto& [key, text] : texts)
            xml += QStringLiteral("<string><IDS>%1</IDS><en>%2</en></string>\n")
                       .arg(QString::fromUtf8(key), QString::fromUtf8(text));
        xml += QStringLiteral("</root>\n");
        const QString path = m_Dir.filePath(QStringLiteral("KELdbST.xml"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(Utf16File(xml));
        f.close();
        GetIdsTab().Load(path, QStringLiteral("en"));
    }
    ~ScopedIdsTab() { GetIdsTab().Load(m_Dir.filePath(QStringLiteral("none.xml")), QStringLiteral("en")); }

private:
    QTemporaryDir m_Dir;
};
