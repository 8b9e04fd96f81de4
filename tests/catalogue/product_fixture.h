#pragma once
// A small demonstration catalogue for the product tests: lookup tables (PN, types, families,
// versions, sizes, connections, body materials), documents, a PN range, accessories with their
// rule table, two valves (the second inheriting from the first) and a pipe series. The main
// file is read with CDataBase::ReadText, the products file with ReadTextObjects, as the
// catalogue build does.

#include "catalogue/accessory.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/ruledtable.h"
#include "catalogue/values.h"
#include "catalogue_support.h"
#include "core/table.h"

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
