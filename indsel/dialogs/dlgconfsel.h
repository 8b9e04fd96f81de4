#pragma once
// The confirmation of a selection for now: it takes the record and answers as scripted, OK by
// default, without showing anything; the references, quantity and remark of the full dialog
// come with it.
//
// Invariant: the scripted answer is process-wide; whoever changes it restores it
// (CScopedConfSelAnswer). GUI thread only.

#include <functional>

class CDS_SSelBv;

class CDlgConfSel {
public:
    enum : int { IDD = 339 };
    // The answer of every run; null: IDOK.
    using Answerer = std::function<int(CDlgConfSel&)>;

    CDlgConfSel() = default;
    // The new or edited balancing-valve record (not owned).
    void SetSSelBv(CDS_SSelBv* record) { m_pSSelBv = record; }
    CDS_SSelBv* GetSSelBv() const { return m_pSSelBv; }
    // IDOK when the user confirms.
    int DoModal();

    static Answerer SetAnswerer(Answerer answerer);

private:
    CDS_SSelBv* m_pSSelBv = nullptr;
};

// Scripts the answer while it lives.
class CScopedConfSelAnswer {
public:
    explicit CScopedConfSelAnswer(CDlgConfSel::Answerer a) : m_Previous(CDlgConfSel::SetAnswerer(std::move(a))) {}
    ~CScopedConfSelAnswer() { CDlgConfSel::SetAnswerer(std::move(m_Previous)); }
    CScopedConfSelAnswer(const CScopedConfSelAnswer&) = delete;
    CScopedConfSelAnswer& operator=(const CScopedConfSelAnswer&) = delete;

private:
    CDlgConfSel::Answerer m_Previous;
};
