#pragma once
// A small catalogue of control valves over the product test catalogue: control properties,
// valve and special characteristics, a close-off characteristic, actuators with their adapter
// groups, actuator sets, and the bodies of control valves built from their fields.

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/productset.h"
#include "product_fixture.h"

#include <QStringList>

// The text entry of an object, as a file's lines after the byte-order mark.
inline QString EntryText(const CData& obj)
{
    CBinOStream out;
    obj.WriteText(out, QString());
    const QByteArray& b = out.Data();
    return QString(reinterpret_cast<const QChar*>(b.constData()), b.size() / 2);
}

// The entry from its body on: the header names the parent table, which another database may lack.
inline QString BodyText(const CData& obj)
{
    const QString text = EntryText(obj);
    return text.mid(text.indexOf(u'{'));
}

inline QByteArray RecordBytes(const CData& obj)
{
    CBinOStream out;
    obj.Write(out);
    EXPECT_FALSE(out.Fail()) << qPrintable(obj.GetID());
    return out.Data();
}

// The fields of a control valve's positional body; the product part is that of a plain valve.
struct CvFields {
    QString reference = QStringLiteral("CV-1");
    int partOfaSet = 0;
    QString charactID = QStringLiteral("NO_ID");
    QString kvs = QStringLiteral("2.5");
    QString stroke = QStringLiteral("0.005");
    QString rangeability = QStringLiteral("\">100\"");
    QString leakage = QStringLiteral("0.0001");
    QString closeOffID = QStringLiteral("NO_ID");
    QString actuatorGroupID = QStringLiteral("NO_ID");
    QString adapterGroupID = QStringLiteral("NO_ID");
    QString ctrlPropID = QStringLiteral("NO_ID");
    QString adapterListMode = QStringLiteral("#eCVAdapterListNormal");
};

// The maker's product block (with its opening line) of a valve with the reference.
inline QString KelBlock(const QString& reference, int partOfaSet)
{
    return QStringLiteral("{\n{\n{\n{\n0\n1\n0\n0\n0\n0\n}\n1600000\\1600000\nNO_ID\n120\n-10\n}\n"
                          "\"%1\"\n\"IDS_CV\"\nTYPE_BV\nFAM_A\nVER_STD\nNO_ID\nNO_ID\n1\n\"\"\n\"\"\nNO_ID\n%2\n0\n}\n"
                          "BODY_BRZ\nDN15\nCONN_THR\nNO_ID\nNO_ID\n\"\"\n\"\"\n\"\"\n0\n\"\"\n0\n0\n0\n}\n")
        .arg(reference)
        .arg(partOfaSet);
}

// The control valve's block (with its opening line), as a control valve's body or a nested one.
inline QString ControlValveBlock(const CvFields& f)
{
    const QStringList lines = {f.kvs, f.stroke, f.rangeability, f.leakage, f.closeOffID, f.actuatorGroupID,
                               f.adapterGroupID, f.ctrlPropID, f.adapterListMode};
    return QStringLiteral("{\n{\n") + KelBlock(f.reference, f.partOfaSet) + f.charactID + QStringLiteral("\n}\n") +
           lines.join(u'\n') + QStringLiteral("\n}\n");
}

inline QString ControlValveObject(const char* ID, const char* table, const CvFields& f)
{
    return QStringLiteral("new:CDB_ControlValve(%1)->%2\n").arg(QLatin1String(ID), QLatin1String(table)) +
           ControlValveBlock(f);
}

inline QString ActuatorObject(const char* ID, const char* adapterGroup)
{
    return QStringLiteral("new:CDB_Actuator(%1)->ACTR_ALL\n{\n{\n0\n1\n0\n0\n0\n0\n}\n\"R-%1\"\n\"N\"\n\"\"\nNO_ID\n"
                          "NO_ID\nNO_ID\nNO_ID\nNO_ID\n0\n1000\n0.005\nNO_ID\n%2\n}\n")
        .arg(QLatin1String(ID), QLatin1String(adapterGroup));
}

inline QString AdapterObject(const char* ID, int available)
{
    return QStringLiteral("new:CDB_Accessory(%1)->ADAPTERS\nInherited(ACC_CAP)\n{\nCDB_Accessory::Reference=\"%1\"\n"
                          "CDB_Thing::Available=%2\n}\n}\n")
        .arg(QLatin1String(ID))
        .arg(available);
}

inline QString SetObject(const char* table, const char* ID, const char* first, const char* second, const char* group)
{
    return QStringLiteral("new:CDB_Set(%1)->%2\n{\n{\n0\n1\n0\n0\n0\n0\n}\n\"SET-%1\"\n\"IDS_SET\"\n%3\n%4\n%5\n\"\"\n}\n")
        .arg(QLatin1String(ID), QLatin1String(table), QLatin1String(first), QLatin1String(second),
             QLatin1String(group));
}

// Characteristics, control properties and actuators that the valves of the tests refer to.
inline const char* const kCvSupport = R"(##eCVAdapterListNA=-1
##eCVAdapterListNormal=0
##eCVAdapterListSpecial=1
new:CTable(CV_SUPPORT)->ROOT_TABLE
{
"Support"
}
// two-way control valve, fail-safe direction 1
new:CDB_ControlProperties(CP_CV)->CV_SUPPORT
{
0
1
1
0
1
0
}
// three-way balancing control valve, fail-safe direction 0
new:CDB_ControlProperties(CP_BCV)->CV_SUPPORT
{
1
3
1
0
0
0
}
new:CDB_ValveCharacteristic(VC_CURVE)->CV_SUPPORT
{
{
0
1
}
0
0
1
0\0.5
4\3.15
}
new:CDB_ValveCharacteristic(VC_NONE)->CV_SUPPORT
{
{
2
2
}
0
0
0
}
new:CDB_CloseOffChar(COC)->CV_SUPPORT
{
0
0
100\400000
500\150000
}
new:CTable(ADAPTERS)->ROOT_TABLE
{
"Adapters"
}
)";

class CvCatalogue : public ProductCatalogue {
protected:
    void SetUp() override
    {
        ProductCatalogue::SetUp();
        QString text = QString::fromUtf8(kCvSupport);
        text += AdapterObject("ADP_A", 1) + AdapterObject("ADP_B", 1) + AdapterObject("ADP_C", 1) +
                AdapterObject("ADP_OFF", 0);
        // The valve's adapters and the actuators' adapters meet in ADP_B and ADP_C.
        text += QStringLiteral("new:CDB_RuledTable(CV_ADAPT)->ROOT_TABLE\n{\n\"Valve adapters\"\nADP_A\nADP_C\nADP_B\nADP_OFF\n}\n");
        text += QStringLiteral("new:CDB_RuledTable(ACT_ADAPT)->ROOT_TABLE\n{\n\"Actuator adapters\"\nADP_C\nADP_B\nADP_OFF\n}\n");
        text += QStringLiteral("new:CTable(ACTR_ALL)->ROOT_TABLE\n{\n\"Actuators\"\n}\n");
        text += ActuatorObject("ACT_1", "ACT_ADAPT") + ActuatorObject("ACT_2", "ACT_ADAPT") +
                ActuatorObject("ACT_3", "NO_ID");
        text += QStringLiteral("new:CTable(CV_ACTR)->ROOT_TABLE\n{\n\"Fitting actuators\"\nACT_2\nACT_1\n}\n");
        for (const char* table : {"CTRLVALV_TAB", "BALCTRLVALV_TAB", "PICTRLVALV_TAB", "TRVALV_TAB",
                                  "DPCBALCTRLVALV_TAB", "OTHER_TAB"})
            text += QStringLiteral("new:CTable(%1)->ROOT_TABLE\n{\n\"%1\"\n}\n").arg(QLatin1String(table));
        ReadSnippet(db, text);
    }

    CDB_ControlValve* AddValve(const char* ID, const char* table, const CvFields& f)
    {
        ReadSnippet(db, ControlValveObject(ID, table, f));
        return Get<CDB_ControlValve>(ID);
    }
};
