#pragma once
// The databases of the newer instrument's exchange: the exchange file "keldsx.vtr" (file version
// 4030) with its plants, instrument modules, quick measurements, logged data and fluids, and the
// metadata file "MetaFile.kmd" (file version 4002). Both are binary databases of the object store
// with a header of their own.
//
// The files come from the instrument, so every part of them is checked: a bad signature fails
// before anything changes, every length is checked against its limit and the bytes left, and a
// header, plant summary or object part that does not read fails the whole read with the database
// as it was.

#include "project/datastruct.h"

class CKelDataStructX : public CDatastruct {
public:
    static constexpr int kFileVersion = 4030;

    // Initialises the database and creates, under the root: PARAM_TAB with PARAM_WC and
    // PARAM_HMXWC (default water), PARAM_TECH (defaults) and PLANT_INFO (text 0 the localised
    // "Untitled"), then WC_TAB, PIPING_TAB, QUICKMEAS_TAB, QMTEMP_TAB, LOGGEDDATA_TAB. False at
    // the first object that cannot be created; those created before stay.
    bool CreateTables();
    // Empties the database before a transfer fills it again.
    void InitDatabase() { Init(); }

    // Signature 4030; header u16 2, the unique identifier, an empty text, then u8 1, "ShortInfo"
    // and PLANT_INFO's record; the objects. Without PLANT_INFO the stream is marked failed and
    // false returned: its reader needs the plant summary.
    bool Write(CBinOStream& out) override;
    void WriteHeader(CBinOStream& out) override;
    // Header version 1 (a text, dropped: no unique identifier) or 2 (the unique identifier of at
    // most 1023 characters, a text of at most 255); the plant summary read into a temporary plant
    // object and dropped; the objects. False, the database unchanged, when any part fails or no
    // plant object can be created.
    bool Read(CBinIStream& in) override;
};

class CKelMetaData : public CDataBase {
public:
    static constexpr int kFileVersion = 4002;

    // Signature 4002; header u16 1, "Vantrix MetaData:", an empty text; the objects.
    bool Write(CBinOStream& out) override;
    void WriteHeader(CBinOStream& out) override;
    // Header version above 0 and two texts of at most 1023 characters; the objects. False, the
    // database unchanged, when any part fails.
    bool Read(CBinIStream& in) override;
};
