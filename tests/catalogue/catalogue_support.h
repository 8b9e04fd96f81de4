#pragma once
// The one fixture header of the catalogue tests. Helpers: hand-built record parts, objects made
// through the factory, text snippets read into a database, a record read into a new object, and
// the text and binary round trips, each in one form. Fixtures: a small demonstration catalogue
// (ProductCatalogue) with control valves (CvCatalogue) and pressure maintenance
// (PressureMaintenance) over it, and a plain snippet database (CharDb).

#include "helpers/qstringprint.h"
#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/dromel.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/productset.h"
#include "catalogue/registercatalogue.h"
#include "catalogue/ruledtable.h"
#include "catalogue/values.h"
#include "catalogue/vessel.h"
#include "core/binstream.h"
#include "core/classfactory.h"
#include "core/data.h"
#include "core/database.h"
#include "core/dbcompare.h"
#include "core/readreport.h"
#include "core/table.h"
#include "core/test_support.h"
#include "core/textdb.h"
#include "core/xmltab.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>

// Readable texts in failure messages.

// ---- Hand-built record parts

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

// ---- Objects, snippets, records and round trips

// A new empty object of the class in the database, as the binary loader makes it; null when the
// class is unknown or the ID taken.
template <class T = CData>
T* Make(CDataBase& db, const QString& className, const QString& ID)
{
    RegisterCatalogueClasses();
    IDPTR ref;
    if (!db.CreateObject(ref, className, ID))
        return nullptr;
    return dynamic_cast<T*>(ref.MP);
}

// Reads the text-database lines (constants and "new:..." entries; LF written as CR LF) into the
// database; the first other line is returned. The readers report to report when given, else to
// the log.
inline QString ReadObjects(CDataBase& db, const QString& text, CReadReport* report = nullptr)
{
    RegisterCatalogueClasses();
    CBinIStream in(Utf16File(text));
    in.SetReport(report);
    int counter = 0;
    return db.ReadTextObjects(in, counter);
}

// Creates an object of the class and lets it read the record; null when the read fails or
// leaves bytes over.
template <class T = CData>
T* ReadRecord(CDataBase& db, const QString& className, const QByteArray& bytes, const QString& ID = QStringLiteral("REC"))
{
    CData* p = Make<CData>(db, className, ID);
    if (!p)
        return nullptr;
    CBinIStream in(bytes);
    if (!p->Read(in) || !in.AtEnd())
        return nullptr;
    return dynamic_cast<T*>(p);
}

// The text entry of an object, as a file's lines after the byte-order mark.
inline QString TextOf(const CData& obj)
{
    CBinOStream out;
    obj.WriteText(out, QString());
    const QByteArray& b = out.Data();
    return QString(reinterpret_cast<const QChar*>(b.constData()), b.size() / 2);
}

// The entry from its body on: the header names the parent table, which another database may lack.
inline QString BodyText(const CData& obj)
{
    const QString text = TextOf(obj);
    return text.mid(text.indexOf(u'{'));
}

// The object's binary record.
inline QByteArray RecordOf(const CData& obj)
{
    CBinOStream out;
    obj.Write(out);
    EXPECT_FALSE(out.Fail()) << qPrintable(obj.GetID());
    return out.Data();
}

// The object's text entry read into another database; the whole entry must be read.
template <class T = CData>
T* TextRoundTrip(const CData& obj, CDataBase& target)
{
    CBinOStream out;
    out.WriteU16(0xFEFF);
    obj.WriteText(out, QString());
    out.WriteUtf16(QStringLiteral("\r\nEND\r\n"));
    RegisterCatalogueClasses();
    CBinIStream in(out.TakeData());
    int counter = 0;
    EXPECT_EQ(target.ReadTextObjects(in, counter), QStringLiteral("END")) << qPrintable(obj.GetID());
    return dynamic_cast<T*>(target.Get(obj.GetID()).MP);
}

// The object's binary record read into a new object of its class in the target database; null
// when the read fails or leaves bytes over.
template <class T = CData>
T* BinaryRoundTrip(const CData& obj, CDataBase& target)
{
    return ReadRecord<T>(target, obj.GetClassName(), RecordOf(obj), obj.GetID());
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

// ---- Fixtures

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
    operator CDataBase&() { return m_DB; }

private:
    CDataBase m_DB;
};

// A small demonstration catalogue for the product tests: lookup tables (PN, types, families,
// versions, sizes, connections, body materials), documents, a PN range, accessories with their
// rule table, two valves (the second inheriting from the first) and a pipe series. The main
// file is read with CDataBase::ReadText, the products file with ReadTextObjects, as the
// catalogue build does.
inline const char* const kMainCatalogue = R"(KELDB(TEST-1.0)
##PART_A=1
##PART_B=4
##MEAS_DP=2
##MEAS_Q=8
new:CTable(ROOT_TABLE)
{
"Root"
}
new:CTable(PN_TAB)->ROOT_TABLE
{
"IDS_PN_TAB"
}
new:CDB_StringID(PN_1)->PN_TAB
{
{
"PN 1"
}
100000
0
}
new:CDB_StringID(PN_6)->PN_TAB
{
{
"PN 6"
}
600000
0
}
new:CDB_StringID(PN_10)->PN_TAB
{
{
"PN 10"
}
1000000
0
}
new:CDB_StringID(PN_16)->PN_TAB
{
{
"PN 16"
}
1600000
0
}
new:CDB_StringID(PN_25)->PN_TAB
{
{
"PN 25"
}
2500000
0
}
new:CTable(TYPE_TAB)->ROOT_TABLE
{
"Types"
}
new:CDB_StringID(TYPE_BV)->TYPE_TAB
{
{
"IDS_TYPE_BV"
}
3
0
}
new:CDB_StringID(TYPE_ACC)->TYPE_TAB
{
{
"Accessory"
}
9
0
}
new:CTable(FAM_TAB)->ROOT_TABLE
{
"Families"
}
new:CDB_StringID(FAM_A)->FAM_TAB
{
{
"Family A"
}
7
0
}
new:CDB_StringID(FAM_B)->FAM_TAB
{
{
"Family B"
}
9
0
}
new:CDB_StringID(VER_STD)->FAM_TAB
{
{
"Standard"
}
2
0
}
new:CTable(SIZE_TAB)->ROOT_TABLE
{
"Sizes"
}
new:CDB_StringID(DN15)->SIZE_TAB
{
{
"DN 15"
}
15
0
}
new:CDB_StringID(DN20)->SIZE_TAB
{
{
"DN 20"
}
20
0
}
new:CDB_StringID(CONN_THR)->SIZE_TAB
{
{
"Thread"
}
4
0
}
new:CDB_StringID(BODY_BRZ)->SIZE_TAB
{
{
"Bronze"
}
1
0
}
new:CTable(DOC_TAB)->ROOT_TABLE
{
"Documents"
}
new:CDB_Doc(DOC_CAT)->DOC_TAB
{
{
"Catalogue sheet"
"cat.pdf"
"0"
}
1
}
new:CDB_Doc(DOC_QRS)->DOC_TAB
{
{
"Quick reference"
"qrs.pdf"
"1"
}
2
}
new:CDB_RuledTable(PNR_6_16)->ROOT_TABLE
{
"PN 6 to 16"
PN_6
PN_10
PN_16
}
KELDB(ROOT_TABLE)
)";

inline const char* const kProductsFile = R"(// accessories, their rule table, valves, a pipe series
new:CTable(ACC_TAB)->ROOT_TABLE
{
"Accessories"
}
new:CDB_Accessory(ACC_CAP)->ACC_TAB
{
	{
		{
		0
		1
		0
		0
		0
		0
		}
		d600000\1600000
		NO_ID
		120
		-10
	}
	"CAP-1"
	"  IDS_ACC_CAP  "
	"Protection cap"
	TYPE_ACC
	FAM_A
	NO_ID
	"0"
}
new:CDB_Accessory(ACC_PLUG)->ACC_TAB
Inherited(ACC_CAP)
{
CDB_Accessory::Reference="PLUG-1"
CDB_Accessory::isAttached="1"
}
}
new:CDB_Accessory(ACC_GAUGE)->ACC_TAB
Inherited(ACC_CAP)
{
::Reference="GAUGE-1"
}
}
new:CDB_RuledTable(ACC_GROUP)->ROOT_TABLE
{
"IDS_ACC_GROUP"
*ACC_CAP\!ACC_PLUG
&ACC_GAUGE\&ACC_CAP
}
new:CTable(BV_TAB)->ROOT_TABLE
{
"Balancing valves"
}
new:CDB_KelProduct(BV_15)->BV_TAB
{
	{
		{
			{
			0
			1
			0
			1
			0
			0
			}
			1600000\1600000
			NO_ID
			DBL_MAX
			DBL_MIN
		}
		"BV-15"
		"  IDS_BV_15 "
		TYPE_BV
		FAM_A
		VER_STD
		DOC_CAT
		DOC_QRS
		2
		"IDS_COMMENT"
		"IMG_BV"
		ACC_GROUP
		#PART_A|#PART_B
		12.5
	}
	BODY_BRZ
	DN15
	CONN_THR
	NO_ID
	NO_ID
	"STAD"
	"15"
	"1/2"
	3
	"A1"
	150000
	#MEAS_DP|#MEAS_Q
	#MEAS_Q
}
new:CDB_KelProduct(BV_20)->BV_TAB
Inherited(BV_15)
{
CDB_Product::Reference="BV-20"
CDB_KelProduct::SizeID=DN20
CDB_HydroThing::Pmax=d600000\1600000
CDB_Thing::Hidden=1
CDB_Product::Price=20
CDB_KelProduct::Dpmax=200000
}
}
new:CDB_KelProduct(BV_PNR)->BV_TAB
Inherited(BV_15)
{
CDB_Product::Reference="BV-PNR"
CDB_HydroThing::PNRange=PNR_6_16
}
}
new:CTable(PIPE_STEEL)->ROOT_TABLE
{
"IDS_STEEL"
}
new:CDB_Pipe(STEEL_15)->PIPE_STEEL
{
	{
		{
		0
		1
		0
		0
		0
		0
		}
		0\1000000
		NO_ID
		120
		-10
	}
	"IDS_STEEL_15"
	DN15
	0.0161
	4.5e-5
}
new:CDB_Pipe(STEEL_20)->PIPE_STEEL
Inherited(STEEL_15)
{
CDB_Pipe::Name="IDS_STEEL_20"
CDB_Pipe::SizeID=DN20
CDB_Pipe::Di=0.0216
}
}
)";

// The demonstration catalogue, installed as the process-wide catalogue while the test runs.
class ProductCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCatalogueClasses();
        m_pPrevious = GetCatalogueDatabase();
        SetCatalogueDatabase(&db);
        CBinIStream main = Utf16Stream(QString::fromUtf8(kMainCatalogue));
        db.ReadText(main);
        CBinIStream products = Utf16Stream(QString::fromUtf8(kProductsFile));
        int counter = 0;
        db.ReadTextObjects(products, counter);
        db.ClearConstants();
    }
    void TearDown() override { SetCatalogueDatabase(m_pPrevious); }

    template <typename T>
    T* Get(const char* ID)
    {
        return dynamic_cast<T*>(db.Get(QString::fromLatin1(ID)).MP);
    }
    CDB_KelProduct* Kel(const char* ID) { return Get<CDB_KelProduct>(ID); }

    // A database for the copies of round trips, installed as the catalogue while used, since
    // PN ranges always resolve there.
    CDataBase db;
    CDataBase copies;

private:
    CDataBase* m_pPrevious = nullptr;
};

// A small catalogue of control valves over the product test catalogue: control properties,
// valve and special characteristics, a close-off characteristic, actuators with their adapter
// groups, actuator sets, and the bodies of control valves built from their fields.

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
        ReadObjects(db, text);
    }

    CDB_ControlValve* AddValve(const char* ID, const char* table, const CvFields& f)
    {
        ReadObjects(db, ControlValveObject(ID, table, f));
        return Get<CDB_ControlValve>(ID);
    }
};

// Pressure-maintenance pieces over the demonstration catalogue: vessel and unit types, the
// expansion-pipe sizes, a connection, power supplies, a unit curve, a make-up table and a
// refill group.

// A lookup entry of the test catalogue.
inline QString StringIDEntry(const QString& ID, const QString& table, const QString& text)
{
    return QStringLiteral("new:CDB_StringID(%1)->%2\n{\n{\n\"%3\"\n}\n0\n0\n}\n").arg(ID, table, text);
}

// The CDB_Product block (thing and hydro-thing blocks inside) of a product of that type.
inline QString ProductBlock(const QString& reference, const QString& typeID)
{
    return QStringLiteral("{\n{\n{\n0\n1\n0\n0\n0\n0\n}\n0\\1000000\nNO_ID\n110\n-10\n}\n"
                          "\"%1\"\n\"Name %1\"\n%2\nNO_ID\nNO_ID\nNO_ID\nNO_ID\n1\n\"\"\n\"\"\nNO_ID\n0\n100\n}\n")
        .arg(reference, typeID);
}

class PressureMaintenance : public ProductCatalogue {
protected:
    void SetUp() override
    {
        ProductCatalogue::SetUp();
        QString text = QStringLiteral("##PM_A=1\n##PM_B=4\n##PM_FN=7\n"
                                      "new:CTable(PM_TYPE_TAB)->ROOT_TABLE\n{\n\"PM types\"\n}\n");
        for (const char* t : {"VSSLTYPE_PRIM", "VSSLTYPE_SEC", "VSSLTYPE_ORVATO", "DROMELTYPE_DRAVANO",
                              "DROMELTYPE_MELTIRO_T", "DROMELTYPE_MELTIRO_MQ", "DROMELTYPE_BRUMO"})
            text += StringIDEntry(QString::fromLatin1(t), QStringLiteral("PM_TYPE_TAB"), QString::fromLatin1(t));
        text += QStringLiteral("new:CTable(PM_DN_TAB)->ROOT_TABLE\n{\n\"Sizes\"\n}\n");
        for (const char* dn : {"DN_20", "DN_25", "DN_32", "DN_40", "DN_50", "DN_65", "DN_80", "DN_100"})
            text += StringIDEntry(QString::fromLatin1(dn), QStringLiteral("PM_DN_TAB"), QString::fromLatin1(dn));
        text += StringIDEntry(QStringLiteral("PS_230"), QStringLiteral("PM_DN_TAB"), QStringLiteral("230 V"));
        text += StringIDEntry(QStringLiteral("PS_400"), QStringLiteral("PM_DN_TAB"), QStringLiteral("400 V"));
        text += StringIDEntry(QStringLiteral("FREQ_50"), QStringLiteral("PM_DN_TAB"), QStringLiteral("50 Hz"));
        text += QStringLiteral(
            "new:CDB_Connect(CONN_PM)->PM_DN_TAB\n{\n{\n{\n\"Rp\"\n}\n1\n0\n}\nNO_ID\nNO_ID\n}\n"
            "new:CTable(BRUMO_TAB)->ROOT_TABLE\n{\n\"Make-up units\"\n}\n"
            "new:CDB_RuledTable(REFILL_GRP)->ROOT_TABLE\n{\n\"Refill\"\n}\n"
            "new:CDB_DromelCurve(CURVE_T)->ROOT_TABLE\n{\n{\n2\n0\\300000\\350000\n0.002\\250000\\300000\n}\n"
            "0.0005\\0.002\n100000\\400000\n\"IDS_CURVE\"\n}\n");
        ReadObjects(db, text);
    }

    // A product as the sources give it: without documents, of the type when given.
    template <typename T>
    T* MakeProduct(const char* className, const char* ID, const char* typeID = nullptr)
    {
        T* p = Make<T>(db, className, ID);
        if (!p)
            return nullptr;
        p->SetCatFileID(QStringLiteral("NO_ID"));
        p->SetQrsFileID(QStringLiteral("NO_ID"));
        if (typeID)
            p->SetTypeID(QString::fromLatin1(typeID));
        return p;
    }
};
