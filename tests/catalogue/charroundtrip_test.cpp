// Every curve and characteristic class written as text and as a record reads back to the same
// object: the same text and the same record again.

#include "catalogue_support.h"

namespace {
// A lost digit or field shows in these values: 0.00033333333333333332 carries the 17 significant
// digits a double needs to read back exactly. Some classes appear more than once for their
// different shapes. In QDP0, QDP1 and QDPU the fourth number after the inner block is 0, 1 or -1,
// and what follows it is one number, two points or nothing. DPCBCV and DPC_CURVE refer to CURVE by
// name.
const QString kAll = QStringLiteral(R"(
new:CDB_Curve(CURVE)->
{
	2
	0.0001\2000\0.1
	0.00033333333333333332\6000.5\0.2
}
new:CDB_DromelCurve(DROMEL)->
{
	{
		2
		0\300000\350000
		0.002\250000\300000
	}
	0.0005\0.002
	100000\400000
	"IDS_UNIT CURVE"
}
new:CDB_Characteristic(CHAR)->
{
	1
	0
}
new:CDB_ValveCharacteristic(VALVE)->
{
	{
		0
		1
	}
	0.25
	1.5
	4
	0.5\0.2\0.3\1000\0.2
	1\0.5\0.3\1000\0.5
	4\2\0.3\1000\2
}
new:CDB_ValveCharacteristic(VALVE_NONE)->
{
	{
		2
		2
	}
	0
	0
	0
}
new:CDB_ThermoCharacteristic(THERMO)->
{
	{
		{
			1
			1
		}
		0
		2
		1
		1\0.1
		6\0.9
	}
	1\0.05\0.07\-1
	6\0.45\0.63\0.6
}
new:CDB_ThermoCharacteristic(THERMO_ONE)->
{
	{
		{
			1
			1
		}
		0
		0
		1
		1\0.1
		6\0.9
	}
	1\0.05
	6\0.45
}
new:CDB_PICVCharacteristic(PICV)->
{
	{
		{
			0
			1
		}
		0
		0
		1
		0\0.5
		4\2
	}
	1.5
	20000
	0.0005
	2
	1\0.0001\15000
	3\0.0004\25000
}
new:CDB_FLCVCharacteristic(FLCV)->
{
	{
		{
			0
			1
		}
		0
		0
		1
		1\0.5
		4\2
	}
	7
	10000
	0.0001
	0.0003
	20000
	0.0002
	0.0005
	1\0.0001
	4\0.0006
}
new:CDB_DpCBCVCharacteristic(DPCBCV)->
{
	{
		{
			0
			0
		}
		0
		0
		1
		1\0.5
		5\3
	}
	3
	0.0001
	0.0004
	5000
	CURVE
	NO_ID
}
new:CDB_DpCCharacteristic(DPC)->
{
	{
		0
		0
	}
	0.5\4
	1
	5000.25
	10000\60000
	0\-1
	10000\1
	60000\8
}
new:CDB_DpCCharacteristic(DPC_CURVE)->
{
	{
		0
		0
	}
	0.5\4
	2
	CURVE
	10000\60000
	0\0
	10000\1
	60000\8
}
new:CDB_QDpCharacteristic(QDP0)->
{
	{
		0
		0
	}
	0.0001
	0.0003
	0.0005
	0
	5
}
new:CDB_QDpCharacteristic(QDP1)->
{
	{
		0
		0
	}
	0.0001
	0.0003
	0.0005
	1
	0.0001\1000
	0.0005\25000
}
new:CDB_QDpCharacteristic(QDPU)->
{
	{
		0
		0
	}
	-1
	-1
	-1
	-1
}
new:CDB_FixOCharacteristic(FIXO)->
{
	2.5
	40
}
new:CDB_VenturiCharacteristic(VENTURI)->
{
	12.5
}
)");

// These must match the names in kAll. A name without an object stops the test at its first lookup,
// while an object added to the text but not listed here is read and never compared.
const char* const kIDs[] = {"CURVE",  "DROMEL", "CHAR",   "VALVE", "VALVE_NONE", "THERMO", "THERMO_ONE",
                            "PICV",   "FLCV",   "DPCBCV", "DPC",   "DPC_CURVE",  "QDP0",   "QDP1",
                            "QDPU",   "FIXO",   "VENTURI"};
} // namespace

// The source object gives the reference text and record. Each form is then read into a database of
// its own and written out in both forms, so a field that only one of the two formats carries shows
// up as a difference.
TEST(CharacteristicRoundTrip, EveryClassThroughTextAndRecord)
{
    CharDb source;
    WarningCapture warnings;
    source.Read(kAll);
    EXPECT_TRUE(warnings.Get().isEmpty()) << qPrintable(warnings.Get().join(u'\n'));
    for (const char* id : kIDs) {
        SCOPED_TRACE(id);
        const CData* original = source.DB().Get(QLatin1String(id)).MP;
        ASSERT_TRUE(original);
        const QString text = TextOf(*original);
        const QByteArray record = RecordOf(*original);

        // The text read here holds this one object only, so DPCBCV and DPC_CURVE must give back
        // the name CURVE without its curve in the same text.
        CharDb fromText;
        fromText.Read(text);
        const CData* readText = fromText.DB().Get(QLatin1String(id)).MP;
        ASSERT_TRUE(readText);
        EXPECT_EQ(readText->GetClassName(), original->GetClassName());
        EXPECT_EQ(TextOf(*readText), text);
        EXPECT_EQ(RecordOf(*readText), record);

        // The record is read with the class name and ID passed beside it, so the text can match
        // only if both are given back to the new object.
        CharDb fromRecord;
        const CData* readRecord = ReadRecord<CData>(fromRecord, original->GetClassName(), record, QLatin1String(id));
        ASSERT_TRUE(readRecord);
        EXPECT_EQ(RecordOf(*readRecord), record);
        EXPECT_EQ(TextOf(*readRecord), text);
    }
    // Nothing in the text needed a warning to be read back either.
    EXPECT_TRUE(warnings.Get().isEmpty()) << qPrintable(warnings.Get().join(u'\n'));
}

TEST(CharacteristicRoundTrip, EveryClassIsRegistered)
{
    RegisterCatalogueClasses();
    for (const char* name :
         {"CDB_Curve", "CDB_DromelCurve", "CDB_Characteristic", "CDB_ValveCharacteristic", "CDB_ThermoCharacteristic",
          "CDB_PICVCharacteristic", "CDB_FLCVCharacteristic", "CDB_DpCBCVCharacteristic", "CDB_DpCCharacteristic",
          "CDB_QDpCharacteristic", "CDB_FixOCharacteristic", "CDB_VenturiCharacteristic"}) {
        // The object is made without a database and belongs to the caller. The smart pointer frees
        // it even when an assertion leaves the test early.
        std::unique_ptr<CData> p(CClassFactory::Instance().Create(QLatin1String(name), nullptr, QStringLiteral("X")));
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(p->GetClassName(), QLatin1String(name));
    }
}
