#pragma once
// The "No Device Found" dialog of the radiator-valve selection (template 409): given the
// selection list of a widened search (family kept, the other filters dropped), it offers in
// three cascading lists the families, connections and versions of the retained products and on
// OK writes the catalogue IDs of the chosen entries into the caller's three strings (empty for
// an all-values entry).
//
// Invariant: every value entry carries its catalogue object as item data, the all-values entry
// (first, only in a list of two or more) null; a list holds one entry per sort key (the value's
// first ID text as a whole number, else 0), the first met in the list's order; retained entries
// that are not products are skipped. The family list's all-values entry reads "** All types **".
// The list and the strings belong to the caller. GUI thread only.

#include "indsel/dialogs/dlgnodevbase.h"

class CDB_KelProduct;
class CExtComboBox;
class CSelectTrvList;

class CDlgNoDevTrvFound : public CDlgNoDevBase {
    Q_OBJECT
public:
    enum : int { IDD = 409, IDC_COMBOFAMILY = 1185, IDC_COMBOCONNECT = 1045, IDC_COMBOVERSION = 1050 };

    explicit CDlgNoDevTrvFound(QWidget* parent = nullptr);
    ~CDlgNoDevTrvFound() override;

    // The list whose retained products are offered and the three strings (not owned; any may
    // be null) for the family, connection and version IDs; fills the lists on their first
    // entries.
    void Init(CSelectTrvList* list, QString* familyID, QString* connectID, QString* versionID);
    // Runs the dialog; IDOK: the IDs are in the strings; IDCANCEL: they are left as they were.
    int DoModal() { return exec(); }

    CExtComboBox* GetpComboFamily() const { return ListCombo(0); }
    CExtComboBox* GetpComboConnect() const { return ListCombo(1); }
    CExtComboBox* GetpComboVersion() const { return ListCombo(2); }

    // One entry per family, then the connections refilled.
    void FillFamilyCombo();
    // The connections of the chosen family's products (all for the all-values entry), then the
    // versions refilled.
    void OnCbnSelChangeFamily();
    // The versions of the products matching the chosen family and connection.
    void OnCbnSelChangeConnect();
};
