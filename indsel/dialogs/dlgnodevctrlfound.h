#pragma once
// The "No Device Found" dialog of the control-valve kinds (template 818): given the candidates
// of a widened search, it offers in seven cascading lists (Type, Ctrl Type, Family, Material,
// Connection, Version, PN) the combinations for which those control valves exist, and on OK
// writes the texts of the chosen entries into the caller's seven strings, whole.
//
// Invariant: only control valves with control properties take part. Type, Family, Material,
// Connection and Version hold one entry per text (letter case ignored) ordered by the value's
// sort number (leading number of its first ID text), the later added first among equal
// numbers; Ctrl Type one entry per rank (proportional and none 0, three-point 1, on-off 2); PN
// one entry per text, sorted by text. A list of two or more values (not Type, not Ctrl Type)
// has its all-values entry first with null data; a list of at most one entry is disabled.
// Changing a list refills every list below it on its first entry. The list and the strings
// belong to the caller. GUI thread only.

#include "indsel/dialogs/dlgnodevbase.h"

#include <QVariant>

#include <vector>

class CDB_ControlValve;
class CExtComboBox;
class CSortedList;

class CDlgNoDevCtrlFound : public CDlgNoDevBase {
    Q_OBJECT
public:
    enum : int { IDD = 818 };
    enum : int {
        IDC_COMBOTYPE = 1631,
        IDC_COMBOCTRLTYPE = 1055,
        IDC_COMBOFAMILY = 1185,
        IDC_COMBOMATERIAL = 1778,
        IDC_COMBOCONNECT = 1045,
        IDC_COMBOVERSION = 1050,
        IDC_COMBOPN = 1108,
        kListCount = 7,
    };
    enum List : int { eType, eCtrlType, eFamily, eMaterial, eConnect, eVersion, ePN };

    explicit CDlgNoDevCtrlFound(QWidget* parent = nullptr);
    ~CDlgNoDevCtrlFound() override;

    // The candidates (entries whose data is a product), the caller's kind (0 control valve,
    // 2 pressure-independent, 3 balancing and control, 7 Dp controller and balancing-control;
    // kept only), the seven strings (not owned; none null) holding the caller's choices, and
    // whether on-off valves are offered characterised ones instead. Fills the lists on the
    // caller's texts (whole, letter case ignored), each list on its first entry where its
    // text is not among the entries.
    void SetParams(CSortedList* list, int kind, QString* type, QString* ctrlType, QString* family, QString* material,
                   QString* connect, QString* version, QString* PN, bool onOff);
    int GetKind() const { return m_iKind; }
    // Runs the dialog; IDOK: the texts are in the strings (empty for the all-values entry of
    // Version and PN); IDCANCEL: they are left as they were.
    int DoModal() { return exec(); }

    CExtComboBox* GetpCombo(int list) const { return m_pCombo[list]; }
    // A list's change handler: refills every list below it.
    void OnCbnSelChange(int list);

protected:
    void TakeResults() override;

private:
    struct Entry {
        QString text;
        double key;
        QVariant data;
    };
    // Refills the list (1..6) from the valves matching the lists above it, on its first entry.
    void Refill(int list);
    void FillCtrlType();
    void FillValues(int list);
    void FillPN();
    // Entries into the combo in the order given, the all-values text first when allTextId is
    // set and there are two or more; enabled only with more than one entry.
    void Show(int list, const std::vector<Entry>& entries, int allTextId);
    // The candidates that are control valves with control properties and match lists 0..below-1.
    std::vector<CDB_ControlValve*> Matching(int below) const;
    bool Matches(const CDB_ControlValve* valve, int list) const;
    // The entry whose text is the text (letter case ignored), else the first.
    void SelectText(int list, const QString& text);

    CExtComboBox* m_pCombo[kListCount] = {};
    QLabel* m_pFirstLine = nullptr;
    QLabel* m_pSecondLine = nullptr;
    CSortedList* m_pList = nullptr;
    QString* m_pText[kListCount] = {};
    int m_iKind = 0;
    bool m_bOnOff = false;
};
