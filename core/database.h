#pragma once
// The in-memory object database: owns every stored object of one data set.

#include "core/data.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

class CBinIStream;
class CBinOStream;
class CTable;

// The header of a binary database file.
class CDBFileHeader {
public:
    void Write(CBinOStream& out) const;
    bool Read(CBinIStream& in, int fileVersion);
    // The creator text written into new files, from the program, market key and catalogue versions.
    QString ComposeCreatorText();

    QString m_VersionID; // at most 31 characters
    QString m_UniqueID;
    QString m_CreatorText; // as read from a file; not interpreted
    QString m_ProgramName = QStringLiteral("Tarvello");
    QString m_ProgramVersion;
    QString m_DbVersion0;
    QString m_DbVersion1;
    QString m_HubLibName = QStringLiteral("Ostrell.dll");
};

// The ID of every database's root table.
inline const QString kRootTableID = QStringLiteral("{ROOT_TABLE}");

class CDataBase {
public:
    CDataBase();
    CDataBase(const CDataBase&) = delete;
    CDataBase& operator=(const CDataBase&) = delete;
    virtual ~CDataBase();

    // Binary file (database_file.cpp). Save and load report success; a failed save leaves the
    // previous file, a failed load leaves the database as it was. A project database saves only
    // bytes that CheckDbFileHeader accepts, and reads only a file whose root is its own root
    // table "{ROOT_TABLE}" with nothing after it.
    virtual bool Write(CBinOStream& out);
    virtual bool SaveFile(const QString& path);
    virtual void WriteHeader(CBinOStream& out);
    virtual void WriteObjects(CBinOStream& out);
    virtual bool Read(CBinIStream& in);
    virtual bool LoadFile(const QString& path);
    virtual bool ReadObjects(CBinIStream& in, int fileVersion);
    void WriteSignature(CBinOStream& out, int version);
    // The file version, or 0 for a bad signature; sets the legacy 8-bit switch.
    int ReadSignature(CBinIStream& in);
    bool ReadFileHeader(CBinIStream& in, int fileVersion);
    CDBFileHeader& GetFileHeader() { return m_Header; }
    // Project files get the class renames of old project versions.
    bool IsProjectDatabase() const { return m_bProjectDatabase; }

    // Back to the empty state with only the root table "{ROOT_TABLE}".
    bool Init();

    // The object's own reference, or _NULL_IDPTR.
    const IDPTR& Get(const QString& ID) const;
    // Creates an object of a registered class; a null or empty ID generates one.
    bool CreateObject(IDPTR& out, const QString& className, const QString& ID = QString());
    // The same, giving the new object itself (null when refused), so no reference is copied.
    CData* MakeObject(QStringView className, const QString& ID = QString());
    CData* MakeObject(const QString& className, const QString& ID = QString())
    {
        return MakeObject(QStringView(className), ID);
    }
    // Lookups by ID through a table from now on (see CDataIndex::KeepTableByID).
    bool KeepTableByID() { return m_Index.KeepTableByID(); }
    // Without force an object that still has owners is kept; the reference is cleared on success.
    bool DeleteObject(IDPTR& ref, bool force);
    bool DeleteTree(CData* pObject, bool force);
    void DeleteList(std::vector<CData*>& objects);
    void DeleteAll();
    void DeleteOrphans();
    // Cross-checks every available object in ID order; stops at the first that fails.
    bool CheckReferences(IDPTR& failed);

    // Grows each time every object goes at once (Init, a completed load): whoever keeps object
    // addresses across calls compares it to know that they are gone.
    quint64 GetGeneration() const { return m_uGeneration; }
    // Changes whenever an object may have gone from the database (one destroyed, all detached or
    // replaced), and no two databases of the process ever share one: an object found under an
    // equal stamp is still there.
    quint64 GetRemovalStamp() const { return m_uRemovalStamp; }
    QString GetUniqueID() const { return m_UniqueID; }
    void SetUniqueID(const QString& id) { m_UniqueID = id; }
    CTable* GetpRootTable() const { return m_pRoot; }
    void SetRootTable(CTable* pRoot) { m_pRoot = pRoot; }
    const QString& GetVersion() const { return m_Version; }
    void SetVersion(const QString& v) { m_Version = v.left(31); }

    CDataIndex& GetIndex() { return m_Index; }
    const CDataIndex& GetIndex() const { return m_Index; }
    int GetObjectCount() const { return m_Index.GetCount(); }

    // Set by every change; the database never clears "changed" itself.
    void Modified() { m_bChanged = 1; m_bUnsaved = 1; }
    bool IsChanged() const { return m_bChanged != 0; }
    void ResetChanged() { m_bChanged = 0; }
    bool IsUnsaved() const { return m_bUnsaved != 0; }
    void ClearUnsaved() { m_bUnsaved = 0; }

    bool IsShowEverything() const { return m_bShowEverything != 0; }
    void SetShowEverything(bool b) { m_bShowEverything = b; }

    // The named constants of the text database, by lower-case name.
    QHash<QString, int>& Constants() { return m_Constants; }

    // Text database (UTF-16LE sources of the catalogue), in database_text.cpp.
    // Reads a whole main file into the emptied database.
    void ReadText(CBinIStream& in);
    // Reads constant and object lines; returns the first other line (null at the end).
    QString ReadTextObjects(CBinIStream& in, int& lineCounter);
    void ClearConstants() { m_Constants.clear(); }
    // One constant, or several joined by '|'; INT_MAX when any is undefined.
    int EvalConstExpr(const QString& text) const;
    int ReadConstExpr(CBinIStream& in, int& lineCounter) const;
    bool SplitConstAndText(const QString& text, int& value, QString& out) const;
    // Applies the global filter table to every object.
    void ApplyFilter();
    // The developers' diagnostic dump of the whole tree, as 8-bit text.
    void Dump(CBinOStream& out) const;

protected:
    // The shared frame of every reader: the signature (0 fails before anything changes), the
    // previous content put aside, the version text in decimal, the reader's header part, then the
    // objects. When the header part or the objects fail, the database is given back as it was.
    bool ReadFramed(CBinIStream& in, const std::function<bool(CBinIStream&, int)>& readHeader);

    bool m_bProjectDatabase = false;

private:
    struct Detached;
    void Destroy(CData* pObject);
    void DetachTo(Detached& d);
    void ReattachFrom(Detached& d);
    static void DestroyAll(CDataIndex& index);
    CDBFileHeader m_Header;

    QHash<QString, int> m_Constants;
    quint8 m_bChanged = 0;
    quint8 m_bUnsaved = 0;
    CTable* m_pRoot = nullptr;
    CDataIndex m_Index;
    int m_iOutOfOrder = 0; // objects made before the end of the index, until it keeps a table by ID
    QString m_Version;
    QString m_UniqueID;
    quint8 m_bShowEverything = 0;
    quint64 m_uGeneration = 0;
    quint64 m_uRemovalStamp = 0;
    void NewRemovalStamp();
};

// The process-wide product catalogue, installed by the application object at start-up; core code
// reaches it through this, the catalogue queries through GetpKELDB.
CDataBase* GetCatalogueDatabase();
void SetCatalogueDatabase(CDataBase* pDB);
// The process-wide project database, installed by the project data store; null before.
CDataBase* GetProjectDatabase();
void SetProjectDatabase(CDataBase* pDB);
// The user's own database (user tables, page setup, glossary) and the user pipe database (the
// user's pipe series "PIPE_TAB"), installed by the application object; null before.
CDataBase* GetUserDatabase();
void SetUserDatabase(CDataBase* pDB);
CDataBase* GetUserPipeDatabase();
void SetUserPipeDatabase(CDataBase* pDB);

// Reads text i of the catalogue's version object "KELDB_VERSION"; installed by the catalogue
// classes, since the object's class lives there. Empty texts until installed.
using CatalogueVersionTextFn = QString (*)(const CData* pVersionObject, int index);
void SetCatalogueVersionTextFn(CatalogueVersionTextFn fn);
QString GetCatalogueVersionText(int index);

// Reads the switch of the project's persistent data "PERSIST_DATA" that shows old products deleted
// from the range; installed by the project data store, since the record's class lives there.
using ShowOldValvesFn = bool (*)(const CData* pPersistData);
void SetShowOldValvesFn(ShowOldValvesFn fn);
// That switch of the project database; false without project, record or reader.
bool IsShowOldValves();

// Reads the switch of the project parameters "GENERAL_PARAMS" that asks for names the older
// instrument can show; installed by the project data store, since the record's class lives there.
using KordelNamesFn = bool (*)(const CData* pProjectParams);
void SetKordelNamesFn(KordelNamesFn fn);
// That switch of the project database; false without project, record or reader.
bool IsKordelNamesProject();

// While on, only objects known to both instruments are written (the instrument subset file).
bool IsInstrumentSubsetMode();
void SetInstrumentSubsetMode(bool on);

// One object record after its '&'.
bool ReadObjectRecord(CBinIStream& in, CDataBase* pDB);
// Quick check of a project file: 0 good, 1 legacy form, -1 invalid or truncated, -2 newer program.
int CheckDbFileHeader(CBinIStream& in);
int CheckDbFileHeader(const QString& path);
// Removes the temporaries that saves of the file at path left when they were killed before their
// rename ("." + name + ".saving-" + six letters or digits, regular files beside it); nothing else.
void RemoveStaleSaveTemporaries(const QString& path);
