#pragma once
// The circuit replacement window of "Search and Replace": one found circuit at a time, its
// picture on the left and, on the right, one catalogue scheme that may replace its scheme, a
// scroll bar stepping through these candidates. Apply puts a new module of the shown scheme in
// the circuit's place (data and child circuits taken over); Apply All does the same and lets the
// page go on by itself with the later circuits of a kind already answered; Next leaves the
// circuit; Close (Escape, the close box) computes every network a replacement touched, once.
//
// The page owns the walk: the window asks it for the next circuit (2845) and reports each
// replacement (2846, 2847) as the index of a record of this window, naming the old and the new
// circuit by their IDs: the old one is gone, and a new module may sit at its address.
// Invariant: the candidates belong to the current circuit; the remembered choices only grow.
// GUI thread only.

#include <QDialog>
#include <QString>

#include <map>
#include <set>
#include <vector>

class CDB_CircuitScheme;
class CDS_HydroMod;
class CDlgCtrlPropPage;
class CSSheet;
class CSchemePictureLibrary;
class QFrame;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTextEdit;

// The messages of the window to its page.
constexpr quint32 WM_USER_SRFINDNEXT = 2845;
constexpr quint32 WM_USER_SRREPLACE = 2846;
constexpr quint32 WM_USER_SRREPLACEALL = 2847;
constexpr quint32 WM_USER_SRCLOSED = 2862;

// A kind of circuit: the target of a replacement or the circuit a choice was made for. Values:
// balancing 0 straight pipes, 1 manual, 2 Dp control, 3 not given; circuit 0 two-way, 1
// three-way, 3 distribution; work for valves 0 Kvs, 1 catalogue valve, 2 not applicable;
// control type as the valve holds it, 3 not given; valve type 0 none .. 3 combined, 4 not given.
struct sCircuitProfile {
    bool bBalType = false, bCircuitType = false, bWorkForCv = false, bCtrlType = false, bCvType = false;
    int iBalType = 3, iCircuitType = 3, iWorkForCv = 2, iCtrlType = 3, iCvType = 4;
    CDB_CircuitScheme* pScheme = nullptr;

    // The circuit as a source of a choice; the default profile for a circuit without scheme.
    void InitFromHydroMod(const CDS_HydroMod* hm);
    // The circuit has a scheme with a category and every flagged value of the profile holds.
    bool IsMatching(const CDS_HydroMod* hm) const;
};

struct sReplaceChoice {
    sCircuitProfile source;
    sCircuitProfile target;
};

// What a replacement message names: the circuit shown and what took its place (both the same ID
// when nothing was replaced).
struct sReplacementRecord {
    QString oldID;
    QString newID;
};

class CDlgSearchAndReplaceCircuits : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 2040;
    enum : int {
        IDC_EDIT_CIRCUIT = 1694,
        IDC_EDIT_CATEGORY = 1695,
        IDC_FRAME_CURRENT = 1160,
        IDC_FRAME_CANDIDATE = 1159,
        IDC_SCROLL = 1163,
        IDC_LOG = 1262,
        IDC_APPLY = 1158,
        IDC_APPLYALL = 1157,
        IDC_NEXT = 1161,
        IDC_CLOSE = 1167,
        IDC_SHEET = 1022,
    };

    explicit CDlgSearchAndReplaceCircuits(CDlgCtrlPropPage* page);
    ~CDlgSearchAndReplaceCircuits() override;

    // Makes the circuit current; once shown, draws it and rebuilds its candidates.
    void SetHydroMod(CDS_HydroMod* hm);
    void SetCriteriaFlags(bool balType, bool circuitType, bool workForCv, bool ctrlType, bool cvType);
    // The page passes 3, 3, 2, 3, 4 for a criterion it did not fix.
    void SetCriteriaValues(int balType, int circuitType, int workForCv, int ctrlType, int cvType);
    // Screen coordinates of the window's top-left corner at opening.
    void SetPosition(int x, int y) { m_iX = x, m_iY = y; }
    // The pictures' library (not owned); the application's while null.
    void SetPictureLibrary(CSchemePictureLibrary* library) { m_pLibrary = library; }
    void DisableNextAndApplyAll();
    void DisableAllActions();
    // In apply-all mode: replaces the current circuit by the remembered candidate and posts 2847;
    // nothing (the user decides) when no remembered choice fits.
    void ApplyIfRemembered();

    // The record a replacement message carries as wParam; null for an unknown index.
    const sReplacementRecord* GetRecord(quintptr index) const;
    int GetRecordCount() const { return int(m_vecRecords.size()); }
    CDS_HydroMod* GetHydroMod() const { return m_pHM; }
    int GetCandidateCount() const { return int(m_mapCandidates.size()); }
    int GetCurrentCandidate() const { return m_iCurrentCandidate; }
    const sCircuitProfile* GetCandidate(int index) const;
    QScrollBar* GetScrollBar() const { return m_pScroll; }
    QString GetLog() const;
    // The networks (root modules) computed at the last Close.
    int GetComputedNetworkCount() const { return m_iComputed; }

    // The candidates for the current circuit, the remembered one preselected.
    void FillCandidateSchemes();
    // -1 without candidates or without a remembered choice fitting the circuit; else the first
    // candidate equal to that choice's target, -1 when none is.
    int FindRememberedCandidate() const;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override { OnClose(); }

private:
    void BuildControls();
    bool OnInitDialog();
    CSSheet* CreatePictureSheet(QFrame* frame);
    void DrawCurrentCircuit();
    void DrawCandidateScheme(int index);
    // The picture (or, when the library has none, a framed text) in the one cell of the sheet.
    void ShowPicture(CSSheet* sheet, QFrame* frame, const QImage& image, const QString& fallback);
    bool AcceptScheme(const CDB_CircuitScheme& scheme, sCircuitProfile& working) const;
    bool PassesControlTests(const CDB_CircuitScheme& scheme, sCircuitProfile& working) const;
    bool CatalogueHasValveFor(const CDB_CircuitScheme& scheme) const;
    void UpdateScrollBar();
    void OnScroll(int action);
    // Replaces the current circuit by the candidate shown; false when nothing was replaced.
    bool ApplyReplacement();
    void Remember(const sCircuitProfile& target);
    void AppendLog(const QString& line);
    quintptr NoteRecord(const QString& oldID);
    void OnApply(quint32 message);
    void OnNext();
    void OnClose();

    CDlgCtrlPropPage* m_pPage;
    CSchemePictureLibrary* m_pLibrary = nullptr;
    CDS_HydroMod* m_pHM = nullptr;
    sCircuitProfile m_Requested;
    int m_iX = 0, m_iY = 0;
    bool m_bInitDone = false;
    CSSheet* m_pSheetCurrent = nullptr;
    CSSheet* m_pSheetCandidate = nullptr;
    int m_iCurrentCandidate = 0;
    std::map<int, sCircuitProfile> m_mapCandidates;
    std::map<int, sReplaceChoice> m_mapChoices;
    std::vector<sReplacementRecord> m_vecRecords;
    // The networks the replacements changed, by the ID of their root module.
    std::set<QString> m_setTouchedRoots;
    int m_iComputed = 0;

    QLineEdit* m_pEditCircuit;
    QLineEdit* m_pEditCategory;
    QFrame* m_pFrameCurrent;
    QFrame* m_pFrameCandidate;
    QScrollBar* m_pScroll;
    QTextEdit* m_pEditLog;
    QPushButton* m_pBtnApply;
    QPushButton* m_pBtnApplyAll;
    QPushButton* m_pBtnNext;
    QPushButton* m_pBtnClose;
};
