#pragma once
// The in-memory object database: owns every stored object of one data set.

#include "core/data.h"

#include <QHash>
#include <QString>
#include <vector>

class CTable;

class CDataBase {
public:
    CDataBase();
    CDataBase(const CDataBase&) = delete;
    CDataBase& operator=(const CDataBase&) = delete;
    virtual ~CDataBase();

    // Back to the empty state with only the root table "{ROOT_TABLE}".
    bool Init();

    // The object's own reference, or _NULL_IDPTR.
    const IDPTR& Get(const QString& ID) const;
    // Creates an object of a registered class; a null or empty ID generates one.
    bool CreateObject(IDPTR& out, const QString& className, const QString& ID = QString());
    // Without force an object that still has owners is kept; the reference is cleared on success.
    bool DeleteObject(IDPTR& ref, bool force);
    bool DeleteTree(CData* pObject, bool force);
    void DeleteList(std::vector<CData*>& objects);
    void DeleteAll();
    void DeleteOrphans();
    // Cross-checks every available object in ID order; stops at the first that fails.
    bool CheckReferences(IDPTR& failed);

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

private:
    void Destroy(CData* pObject);

    QHash<QString, int> m_Constants;
    quint8 m_bChanged = 0;
    quint8 m_bUnsaved = 0;
    CTable* m_pRoot = nullptr;
    CDataIndex m_Index;
    QString m_Version;
    QString m_UniqueID;
    quint8 m_bShowEverything = 0;
};

// The process-wide product catalogue, installed by the application object at start-up; core code
// reaches it through this, the catalogue queries through GetpKELDB.
CDataBase* GetCatalogueDatabase();
void SetCatalogueDatabase(CDataBase* pDB);
