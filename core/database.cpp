#include "core/database.h"

#include <atomic>

#include "core/classfactory.h"
#include "core/letters.h"
#include "core/table.h"

#include <atomic>
#include <unordered_set>

namespace {

QStringList SnapshotIDs(const CDataIndex& index)
{
    QStringList ids;
    ids.reserve(index.GetCount());
    for (int i = 0; i < index.GetCount(); ++i)
        ids.append(index.At(i)->GetID());
    return ids;
}
} // namespace

void CDataBase::NewRemovalStamp()
{
    static std::atomic<quint64> s_uLastStamp{0};
    m_uRemovalStamp = ++s_uLastStamp;
    NoteReferencesChanged();
}

CDataBase::CDataBase()
{
    NewRemovalStamp();
    // A database cannot exist without its root table's class.
    RegisterCoreClasses();
    Init();
}

CDataBase::~CDataBase() { DeleteAll(); }

bool CDataBase::Init()
{
    DeleteAll();
    m_bChanged = 1;
    m_bUnsaved = 0;
    m_Version.clear();
    m_UniqueID = MakeTimeStampID();
    IDPTR root;
    if (!CreateObject(root, QStringLiteral("CTable"), kRootTableID))
        return false;
    m_pRoot = static_cast<CTable*>(root.MP);
    m_pRoot->AddOwner(m_pRoot->GetIDPtr());
    return true;
}

const IDPTR& CDataBase::Get(const QString& ID) const
{
    if (ID.isEmpty())
        return _NULL_IDPTR;
    return m_Index.Find(ID);
}

bool CDataBase::CreateObject(IDPTR& out, const QString& className, const QString& ID)
{
    CData* p = MakeObject(className, ID);
    if (!p)
        return false;
    out = p->GetIDPtr();
    return true;
}

namespace {
constexpr int kOutOfOrderForTable = 32;
constexpr int kCountForTable = 64;

// Where this thread's last object with a given ID went.
thread_local struct {
    const CDataBase* pDB = nullptr;
    int at = -1;
} t_Made;
} // namespace

CData* CDataBase::MakeObject(QStringView className, const QString& ID)
{
    if (className.isEmpty())
        return nullptr;
    QString generated;
    int pos = -1;
    if (!ID.isEmpty()) {
        if (ID.size() > kMaxIDLength)
            return nullptr;
        // Objects made in the order of their sources mostly follow the one made before them:
        // the place is looked for from there, a comparison or two instead of a bisection. The
        // place is only where the search starts, so one kept for another database does no harm.
        int near = t_Made.pDB == this ? t_Made.at : -1;
        if (m_Index.FindInRun(ID, near).MP)
            return nullptr;
        pos = near + 1;
        Modified();
    } else {
        Modified();
        generated = m_Index.GenerateUniqueID();
        if (generated.isEmpty())
            return nullptr;
    }
    const QString& id = ID.isEmpty() ? generated : ID;
    // Refused before anything is made, so that a full database says so instead of losing objects.
    if (m_Index.IsFull()) {
        qWarning("A database holds at most %d objects; %s \"%s\" is not created", int(CDataIndex::kMaxCount),
                 qPrintable(className.toString()), qPrintable(id));
        return nullptr;
    }
    // A constructor that changes the index makes the place found above be looked for again.
    const quint32 stamp = m_Index.GetStamp();
    CData* p = CClassFactory::Instance().Create(className, this, id);
    if (!p)
        return nullptr;
    if (!(pos >= 0 ? m_Index.InsertAt(p->GetIDPtr(), pos, stamp) : m_Index.Insert(p->GetIDPtr()))) {
        delete p;
        return nullptr;
    }
    NoteReferencesChanged(); // an owner table a lookup missed may be this one
    if (pos >= 0)
        t_Made = {this, pos};
    // Objects made out of ID order (a text compile makes them in the order of its sources) are
    // looked up out of order too: past a few, the index keeps a table by ID.
    if (pos >= 0 && pos + 1 < m_Index.GetCount() && !m_Index.HasTableByID()
        && ++m_iOutOfOrder >= kOutOfOrderForTable && m_Index.GetCount() >= kCountForTable)
        m_Index.KeepTableByID();
    return p;
}

void CDataBase::Destroy(CData* p)
{
    // No table may keep a pointer to a destroyed object, whether it owns the object or not.
    const std::vector<CTable*> holders = p->TakeHolders();
    for (CTable* t : holders) {
        int pos;
        if (t->m_Children.Search(p->GetID(), pos)) {
            t->m_Children.Remove(p->GetIDPtr());
            if (pos <= t->m_Children.GetCursor())
                t->m_Children.SetCursor(t->m_Children.GetCursor() - 1);
        }
    }
    m_Index.Remove(p->GetIDPtr());
    NewRemovalStamp();
    if (p == m_pRoot)
        m_pRoot = nullptr;
    delete p;
}

bool CDataBase::DeleteObject(IDPTR& ref, bool force)
{
    CData* p = Get(ref.ID).MP;
    if (!p)
        return false;
    if (!force && p->HasOwners())
        return false;
    Destroy(p);
    ref.Clear();
    Modified();
    return true;
}

bool CDataBase::DeleteTree(CData* pObject, bool force)
{
    if (!pObject)
        return false;
    if (pObject->IsTable()) {
        // By ID, since deleting one subtree may destroy another child of this table.
        const QStringList children = SnapshotIDs(static_cast<CTable*>(pObject)->m_Children);
        for (const QString& id : children) {
            CData* c = static_cast<CTable*>(pObject)->m_Children.Find(id).MP;
            if (c)
                DeleteTree(c, force);
        }
    }
    if (!force && pObject->HasOwners())
        return false;
    if (CTable* owner = pObject->GetOwnerTable())
        owner->Remove(pObject->GetIDPtr());
    IDPTR ref = pObject->GetIDPtr();
    return DeleteObject(ref, force);
}

void CDataBase::DeleteList(std::vector<CData*>& objects)
{
    std::unordered_set<CData*> done;
    for (CData* p : objects) {
        if (!p || done.count(p))
            continue;
        if (CTable* owner = p->GetOwnerTable())
            owner->Remove(p->GetIDPtr());
        if (!p->HasOwners()) {
            done.insert(p);
            Destroy(p);
            Modified();
        }
    }
    objects.clear();
}

void CDataBase::DestroyAll(CDataIndex& index)
{
    // The objects of the index go together, so what they hold of one another (owner lists,
    // tables' children) is not taken apart piece by piece: marked first, they are passed over.
    // Tables still let go of every child that stays (of another database, or not indexed), so
    // that no destructor meets a freed child and no survivor keeps a freed table as holder.
    for (int i = 0; i < index.GetCount(); ++i)
        index.At(i)->m_bGoing = 1;
    for (int i = 0; i < index.GetCount(); ++i) {
        CData* p = index.At(i);
        if (p->IsTable())
            static_cast<CTable*>(p)->ReleaseChildren(true);
    }
    CDataIndex doomed;
    doomed.Swap(index);
    for (int i = 0; i < doomed.GetCount(); ++i) {
        CData* p = doomed.At(i);
        p->ClearHolders();
        delete p;
    }
}

void CDataBase::DeleteAll()
{
    // DestroyAll lets every object drop its references first.
    if (m_pRoot) {
        m_pRoot->RemoveOwner(m_pRoot->GetIDPtr());
        m_pRoot = nullptr;
    }
    DestroyAll(m_Index);
    ++m_uGeneration;
    NewRemovalStamp();
    Modified();
    m_Version.clear();
}

void CDataBase::DeleteOrphans()
{
    const QStringList ids = SnapshotIDs(m_Index);
    int near = -1; // the IDs ascend: each is looked for from the last
    for (const QString& id : ids) {
        CData* p = m_Index.FindNear(id, near).MP;
        if (p && !p->HasOwners()) {
            Destroy(p);
            Modified();
        }
    }
}

bool CDataBase::CheckReferences(IDPTR& failed)
{
    const QStringList ids = SnapshotIDs(m_Index);
    int near = -1; // the IDs ascend: each is looked for from the last
    for (const QString& id : ids) {
        CData* p = m_Index.FindNear(id, near).MP;
        if (p && p->IsAvailable(0) && !p->CrossCheck()) {
            failed = p->GetIDPtr();
            return false;
        }
    }
    return true;
}

namespace {
CDataBase* g_pCatalogue = nullptr;
CDataBase* g_pProject = nullptr;
CDataBase* g_pUser = nullptr;
CDataBase* g_pUserPipe = nullptr;
}

CDataBase* GetCatalogueDatabase() { return g_pCatalogue; }
void SetCatalogueDatabase(CDataBase* pDB) { g_pCatalogue = pDB; }
CDataBase* GetProjectDatabase() { return g_pProject; }
void SetProjectDatabase(CDataBase* pDB) { g_pProject = pDB; }
CDataBase* GetUserDatabase() { return g_pUser; }
void SetUserDatabase(CDataBase* pDB) { g_pUser = pDB; }
CDataBase* GetUserPipeDatabase() { return g_pUserPipe; }
void SetUserPipeDatabase(CDataBase* pDB) { g_pUserPipe = pDB; }

namespace {
ShowOldValvesFn g_ShowOldValvesFn = nullptr;
KordelNamesFn g_KordelNamesFn = nullptr;
} // namespace

void SetShowOldValvesFn(ShowOldValvesFn fn) { g_ShowOldValvesFn = fn; }

bool IsShowOldValves()
{
    const CDataBase* project = GetProjectDatabase();
    if (!project || !g_ShowOldValvesFn)
        return false;
    const CData* p = project->Get(QStringLiteral("PERSIST_DATA")).MP;
    return p && g_ShowOldValvesFn(p);
}

void SetKordelNamesFn(KordelNamesFn fn) { g_KordelNamesFn = fn; }

bool IsKordelNamesProject()
{
    const CDataBase* project = GetProjectDatabase();
    if (!project || !g_KordelNamesFn)
        return false;
    const CData* p = project->Get(QStringLiteral("GENERAL_PARAMS")).MP;
    return p && g_KordelNamesFn(p);
}
