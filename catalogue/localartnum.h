#pragma once
// Local article numbers: some markets sell the catalogue's articles under numbers of their own.
// The catalogue build reads them from "DATA\LanTab.txt" into the map object "LOCALARTNUM" under
// "ROOT_TABLE" of the product database, which then answers without the file.

#include <QString>

class CDB_MapStrStr;

class CLocArtNumTab {
public:
    virtual ~CLocArtNumTab() = default;

    // Creates "LOCALARTNUM" in the product database and fills it from the UTF-16 text file, one
    // "article number;local number" per line. Nothing happens without the file, without
    // "ROOT_TABLE", or when the map object cannot be created (it exists already).
    virtual void Load(const QString& path);

    // The local number of an article; for a combined article ("article&component") that of the
    // article. Empty when there is none.
    QString GetLocalArtNum(const QString& artNum) const;

private:
    // Looked up on each query: the product database may be reloaded, and a kept pointer would
    // outlive the object it names.
    static CDB_MapStrStr* FindMap();
};

// The program's one instance.
CLocArtNumTab& GetLocArtNumTab();
