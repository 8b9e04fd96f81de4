/*
 * Builds, writes and reads two binary databases, one for the instrument exchange and one for
 * metadata. Writing puts signature, header and objects on the stream in that order; reading passes
 * ReadFramed a function that parses only the header, so that function must consume exactly the
 * fields WriteHeader emits. CreateTables works through constant entry lists, the parameter table
 * first because its records are created beneath it. The exchange header embeds a copy of the
 * PLANT_INFO record, so that object must exist before a write can succeed.
 */
#include "project/keldatastructx.h"

#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/table.h"

namespace {
constexpr quint16 kExchangeHeaderVersion = 2;
constexpr quint16 kMetaHeaderVersion = 1;
constexpr int kMaxHeaderText = 1023;
constexpr int kMaxShortText = 255;
const char kShortInfo[] = "ShortInfo";
const char kMetaHeaderText[] = "Vantrix MetaData:";

struct Entry {
    const char* id;
    const char* className;
    const char* name; // null for records
};

const Entry kParamTab = {"PARAM_TAB", "CTable", "Parameter table"};
const Entry kExchangeParamRecords[] = {
    {"PARAM_WC", "CDS_WaterCharacteristic", nullptr},
    {"PARAM_HMXWC", "CDS_WaterCharacteristic", nullptr},
    {"PARAM_TECH", "CDS_TechnicalParameter", nullptr},
    {"PLANT_INFO", "CDS_PlantX", nullptr},
};
const Entry kTables[] = {
    {"WC_TAB", "CTable", "Water char table QM and Log"},
    {"PIPING_TAB", "CDS_HMXTable", "Piping table"},
    {"QUICKMEAS_TAB", "CDS_QMTable", "Quick measurement table"},
    {"QMTEMP_TAB", "CDS_QMTable", "Temporary QM table"},
    {"LOGGEDDATA_TAB", "CDS_LogTable", "Logged data table"},
};

// Parameter records have a null name, which becomes an empty string for CreateTableIfMissing.
QString Name(const Entry& e) { return e.name ? QString::fromLatin1(e.name) : QString(); }
} // namespace

// Init empties the database first, so calling this on a filled one discards its contents. A null
// MP from CreateTableIfMissing is the failure signal at each step.
bool CKelDataStructX::CreateTables()
{
    if (!Init())
        return false;
    const IDPTR params = CreateTableIfMissing(GetpRootTable()->GetIDPtr(), QString::fromLatin1(kParamTab.id), QString::fromLatin1(kParamTab.className),
                                              Name(kParamTab));
    if (!params.MP)
        return false;
    for (const Entry& e : kExchangeParamRecords) {
        if (!CreateTableIfMissing(params, QString::fromLatin1(e.id), QString::fromLatin1(e.className), Name(e)).MP)
            return false;
    }
    // The title is set only if the object really is a multi-string; otherwise creation goes on
    // without it.
    if (auto* plant = dynamic_cast<CDB_MultiString*>(Get(QStringLiteral("PLANT_INFO")).MP))
        plant->SetString(0, AppServices().LoadLocalizedString(kIdsUntitledProject));
    Modified();
    for (const Entry& e : kTables) {
        if (!CreateTableIfMissing(GetpRootTable()->GetIDPtr(), QString::fromLatin1(e.id), QString::fromLatin1(e.className), Name(e)).MP)
            return false;
    }
    return true;
}

bool CKelDataStructX::Write(CBinOStream& out)
{
    WriteSignature(out, kFileVersion);
    WriteHeader(out);
    WriteObjects(out);
    return !out.Fail();
}

void CKelDataStructX::WriteHeader(CBinOStream& out)
{
    out.WriteU16(kExchangeHeaderVersion);
    WriteBinString(out, GetUniqueID());
    WriteBinString(out, QString());
    out.WriteU8(1);
    WriteBinString(out, QString::fromLatin1(kShortInfo));
    const CData* plant = Get(QStringLiteral("PLANT_INFO")).MP;
    if (!plant) {
        // A header without its plant summary would not read back.
        out.SetFail();
        return;
    }
    plant->Write(out);
}

bool CKelDataStructX::Read(CBinIStream& in)
{
    return ReadFramed(in, [this](CBinIStream& s, int) {
        quint16 version = 0;
        if (!s.ReadU16(version) || (version != 1 && version != 2))
            return false;
        QString uniqueID;
        QString dropped;
        // Version 1 has one text and version 2 has two. For version 1 this read is skipped,
        // uniqueID stays empty, and SetUniqueID below therefore clears any identifier the database
        // had.
        if (version == 2 && !ReadBinString(s, uniqueID, kMaxHeaderText))
            return false;
        if (!ReadBinString(s, dropped, kMaxShortText))
            return false;
        SetUniqueID(uniqueID);
        // The plant summary is only for a quick look; it is read into a passing object.
        IDPTR plant;
        if (!CreateObject(plant, QStringLiteral("CDS_PlantX")))
            return false;
        quint8 blockVersion = 0;
        // The block version and the label are read only to advance the stream; their values are
        // not compared. The result is kept in ok so that the temporary plant is deleted on success
        // and on failure alike.
        const bool ok = s.ReadU8(blockVersion) && ReadBinString(s, dropped, kMaxShortText) && plant.MP->Read(s);
        DeleteObject(plant, true);
        return ok;
    });
}

bool CKelMetaData::Write(CBinOStream& out)
{
    WriteSignature(out, kFileVersion);
    WriteHeader(out);
    WriteObjects(out);
    return !out.Fail();
}

void CKelMetaData::WriteHeader(CBinOStream& out)
{
    out.WriteU16(kMetaHeaderVersion);
    WriteBinString(out, QString::fromLatin1(kMetaHeaderText));
    WriteBinString(out, QString());
}

bool CKelMetaData::Read(CBinIStream& in)
{
    return ReadFramed(in, [](CBinIStream& s, int) {
        quint16 version = 0;
        QString text;
        // The && chain fixes the read order and stops at the first failure. Both texts go into the
        // same variable because neither is kept.
        return s.ReadU16(version) && version > 0 && ReadBinString(s, text, kMaxHeaderText) &&
               ReadBinString(s, text, kMaxHeaderText);
    });
}
