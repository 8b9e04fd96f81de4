#pragma once
// Additional piping of the system-volume estimate: pipes by series, size and length, each with
// the water content of its inner cross-section.
//
// Invariant: the total volume is the sum of the pipes' contents (m3). Pipes are looked up in
// the user pipe database given at construction (the process-wide one, GetUserPipeDatabase,
// when none is given); a pipe it does not know holds 0 m3.

#include <QString>

#include <vector>

class CBinIStream;
class CBinOStream;
class CDataBase;

class CPipeList {
public:
    static constexpr quint8 kVersion = 1;
    struct Item {
        QString seriesID;
        QString pipeID;
        double length = 0; // m
        double content = 0; // m3
    };

    explicit CPipeList(CDataBase* pPipeDB = nullptr) : m_pPipeDB(pPipeDB) {}
    virtual ~CPipeList() = default;

    // Total and pipes of the other (this list keeps its own database); null does nothing.
    void CopyFrom(const CPipeList* pOther);
    // False, list unchanged, for an empty ID or a negative length.
    bool AddPipe(const QString& seriesID, const QString& pipeID, double length);
    // False for an index out of range; the total follows the new content.
    bool UpdatePipe(int index, const QString& seriesID, const QString& pipeID, double length);
    // -1 empties the list; false for an index at or beyond the count.
    bool RemoveAt(int index);
    const Item* GetItem(int index) const;
    int GetCount() const { return int(m_Items.size()); }
    const Item* GetFirst();
    const Item* GetNext();
    double GetTotalVolume() const { return m_dTotalVolume; }

    // -1 when the length is not above 0.
    double GetContent(const QString& pipeID, double length) const;
    // Di^2 x pi / 4 x length, m3; 0 for a pipe the database does not know.
    double ComputeContent(const QString& pipeID, double length) const;
    // Every pipe's series and pipe ID are in the database (true for an empty list).
    bool ArePipesKnown() const;

    void Write(CBinOStream& out) const;
    // Version 1 only; false for another or an unreadable string, the pipes read so far kept.
    bool Read(CBinIStream& in);

private:
    CDataBase* PipeDB() const;

    CDataBase* m_pPipeDB;
    double m_dTotalVolume = 0;
    std::vector<Item> m_Items;
    size_t m_Next = 0;
};
