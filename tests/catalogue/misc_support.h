#pragma once
// Helpers of the catalogue tests: objects made through the factory, text and binary round trips.

#include "catalogue/registercatalogue.h"

#include "core/binstream.h"
#include "core/readreport.h"
#include "core/database.h"
#include "core/textdb.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace misc_test {

// The bytes of a UTF-16LE text with byte-order mark, LF written as CR LF.
inline QByteArray Utf16Text(const QString& text, bool bom = true)
{
    QString t = text;
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    CBinOStream out;
    if (bom)
        out.WriteU16(0xFEFF);
    out.WriteUtf16(t);
    return out.TakeData();
}

template <class T>
T* Make(CDataBase& db, const QString& cls, const QString& id)
{
    RegisterCatalogueClasses();
    IDPTR ref;
    EXPECT_TRUE(db.CreateObject(ref, cls, id)) << qPrintable(cls);
    return dynamic_cast<T*>(ref.MP);
}

// Reads the text-database lines ("new:..." entries) into the database; the line after the
// entries is returned. The readers report to report when given, else to the log.
inline QString ReadObjects(CDataBase& db, const QString& text, CReadReport* report = nullptr)
{
    RegisterCatalogueClasses();
    CBinIStream in(Utf16Text(text));
    in.SetReport(report);
    int counter = 0;
    return db.ReadTextObjects(in, counter);
}

// The object's text entry, read back into another database.
template <class T>
T* TextRoundTrip(const CData& obj, CDataBase& target)
{
    CBinOStream out;
    out.WriteU16(0xFEFF);
    obj.WriteText(out, QString());
    out.WriteUtf16(QStringLiteral("\r\nEND\r\n"));
    RegisterCatalogueClasses();
    CBinIStream in(out.TakeData());
    int counter = 0;
    EXPECT_EQ(target.ReadTextObjects(in, counter), QStringLiteral("END"));
    return dynamic_cast<T*>(target.Get(obj.GetID()).MP);
}

inline QByteArray BinaryOf(const CData& obj)
{
    CBinOStream out;
    obj.Write(out);
    return out.TakeData();
}

// The object's binary record read into a new object of its class in the target database.
template <class T>
T* BinaryRoundTrip(const CData& obj, CDataBase& target)
{
    T* copy = Make<T>(target, obj.GetClassName(), obj.GetID());
    if (!copy)
        return nullptr;
    CBinIStream in(BinaryOf(obj));
    EXPECT_TRUE(copy->Read(in));
    EXPECT_TRUE(in.AtEnd());
    return copy;
}

// The CData record of an object without owners, for hand-built records.
inline void WriteDataRecord(CBinOStream& out)
{
    out.WriteU16(4);
    out.WriteU8(0);
    out.WriteU8(1);
    out.WriteU8(0);
    out.WriteU8(0);
    out.WriteI32(0);
}

} // namespace misc_test
