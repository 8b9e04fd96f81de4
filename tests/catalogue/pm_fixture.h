/*
 * Extends the product catalogue fixture with the entries that pressure-maintenance tests refer to
 * by ID. SetUp first runs the base fixture, then builds one long catalogue text and reads it into
 * db in a single call. Tests add their own products afterwards, either as text with the two helper
 * functions or as objects through Make.
 */
#pragma once
// Pressure-maintenance pieces over the demonstration catalogue: vessel and unit types, the
// expansion-pipe sizes, a connection, power supplies, a unit curve, a make-up table and a
// refill group.

#include "catalogue/dromel.h"
#include "catalogue/vessel.h"
#include "product_fixture.h"

#include <QStringList>

// A lookup entry of the test catalogue.
inline QString StringIDEntry(const QString& ID, const QString& table, const QString& text)
{
    return QStringLiteral("new:CDB_StringID(%1)->%2\n{\n{\n\"%3\"\n}\n0\n0\n}\n").arg(ID, table, text);
}

// The CDB_Product block (thing and hydro-thing blocks inside) of a product of that type.
inline QString ProductBlock(const QString& reference, const QString& typeID)
{
    // The reference serves twice, as the reference and within the name: P1 gives "P1" and "Name
    // P1". Values are told apart by position, so a line added or dropped shifts all that follow.
    return QStringLiteral("{\n{\n{\n0\n1\n0\n0\n0\n0\n}\n0\\1000000\nNO_ID\n110\n-10\n}\n"
                          "\"%1\"\n\"Name %1\"\n%2\nNO_ID\nNO_ID\nNO_ID\nNO_ID\n1\n\"\"\n\"\"\nNO_ID\n0\n100\n}\n")
        .arg(reference, typeID);
}

class PressureMaintenance : public ProductCatalogue {
protected:
    void SetUp() override
    {
        ProductCatalogue::SetUp();
        // Throughout this text a table stands ahead of the entries that name it as their parent.
        QString text = QStringLiteral("##PM_A=1\n##PM_B=4\n##PM_FN=7\n"
                                      "new:CTable(PM_TYPE_TAB)->ROOT_TABLE\n{\n\"PM types\"\n}\n");
        for (const char* t : {"VSSLTYPE_PRIM", "VSSLTYPE_SEC", "VSSLTYPE_ORVATO", "DROMELTYPE_DRAVANO",
                              "DROMELTYPE_MELTIRO_T", "DROMELTYPE_MELTIRO_MQ", "DROMELTYPE_BRUMO"})
            text += StringIDEntry(QString::fromLatin1(t), QStringLiteral("PM_TYPE_TAB"), QString::fromLatin1(t));
        text += QStringLiteral("new:CTable(PM_DN_TAB)->ROOT_TABLE\n{\n\"Sizes\"\n}\n");
        for (const char* dn : {"DN_20", "DN_25", "DN_32", "DN_40", "DN_50", "DN_65", "DN_80", "DN_100"})
            text += StringIDEntry(QString::fromLatin1(dn), QStringLiteral("PM_DN_TAB"), QString::fromLatin1(dn));
        // Supplies and frequency share the table of the pipe sizes.
        text += StringIDEntry(QStringLiteral("PS_230"), QStringLiteral("PM_DN_TAB"), QStringLiteral("230 V"));
        text += StringIDEntry(QStringLiteral("PS_400"), QStringLiteral("PM_DN_TAB"), QStringLiteral("400 V"));
        text += StringIDEntry(QStringLiteral("FREQ_50"), QStringLiteral("PM_DN_TAB"), QStringLiteral("50 Hz"));
        text += QStringLiteral(
            "new:CDB_Connect(CONN_PM)->PM_DN_TAB\n{\n{\n{\n\"Rp\"\n}\n1\n0\n}\nNO_ID\nNO_ID\n}\n"
            "new:CTable(BRUMO_TAB)->ROOT_TABLE\n{\n\"Make-up units\"\n}\n"
            "new:CDB_RuledTable(REFILL_GRP)->ROOT_TABLE\n{\n\"Refill\"\n}\n"
            "new:CDB_DromelCurve(CURVE_T)->ROOT_TABLE\n{\n{\n2\n0\\300000\\350000\n0.002\\250000\\300000\n}\n"
            "0.0005\\0.002\n100000\\400000\n\"IDS_CURVE\"\n}\n");
        ReadSnippet(db, text);
    }

    // className decides what is created and T must fit it; a failed creation or a mismatch gives
    // nullptr, though a mismatched object has by then been created in db. T needs the product
    // setters used below. Without typeID the type stays as created.
    template <typename T>
    T* Make(const char* className, const char* ID, const char* typeID = nullptr)
    {
        IDPTR ref;
        if (!db.CreateObject(ref, QString::fromLatin1(className), QString::fromLatin1(ID)))
            return nullptr;
        T* p = dynamic_cast<T*>(ref.MP);
        if (!p)
            return nullptr;
        // As the sources give a product without documents.
        p->SetCatFileID(QStringLiteral("NO_ID"));
        p->SetQrsFileID(QStringLiteral("NO_ID"));
        if (typeID)
            p->SetTypeID(QString::fromLatin1(typeID));
        return p;
    }
};
