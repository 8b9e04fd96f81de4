#pragma once
// The no-device dialog of the balancing valves for now: given the selection list of the widened
// search, it answers as scripted, Cancel by default, without showing anything. Accepted, the six
// out strings hold the type, family, body-material, connection, version and PN IDs of the
// alternative: those of the first suggestion of the list (an empty PN: any). The choice among
// the alternatives comes with the full dialog.
//
// Invariant: the scripted answer is process-wide; whoever changes it restores it
// (CScopedNoDevFoundAnswer). GUI thread only.

#include <QString>

#include <functional>

class CSelectedProductList;

class CDlgNoDevFound {
public:
    enum : int { IDD = 335 };
    using Answerer = std::function<int(CDlgNoDevFound&)>;

    CDlgNoDevFound() = default;
    // The list and the six strings (not owned) the alternative goes to.
    void SetData(CSelectedProductList* list, QString* typeID, QString* familyID, QString* materialID,
                 QString* connectID, QString* versionID, QString* PNID);
    CSelectedProductList* GetList() const { return m_pList; }
    // IDOK: the alternative is in the six strings; IDCANCEL: they are left as they were.
    int DoModal();

    static Answerer SetAnswerer(Answerer answerer);

private:
    void TakeFirstAlternative();

    CSelectedProductList* m_pList = nullptr;
    QString* m_pOut[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
};

class CScopedNoDevFoundAnswer {
public:
    explicit CScopedNoDevFoundAnswer(CDlgNoDevFound::Answerer a) : m_Previous(CDlgNoDevFound::SetAnswerer(std::move(a))) {}
    ~CScopedNoDevFoundAnswer() { CDlgNoDevFound::SetAnswerer(std::move(m_Previous)); }
    CScopedNoDevFoundAnswer(const CScopedNoDevFoundAnswer&) = delete;
    CScopedNoDevFoundAnswer& operator=(const CScopedNoDevFoundAnswer&) = delete;

private:
    CDlgNoDevFound::Answerer m_Previous;
};
