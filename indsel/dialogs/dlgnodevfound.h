#pragma once
// The "No Device Found" dialog of the shut-off valve, balancing-valve and Dp controller
// selections (template 335): given the suggestions of a widened search, it offers in six
// cascading lists (Type, Family, Material, Connection, Version, PN) the combinations for which
// those products exist, and on OK writes the catalogue IDs of the chosen entries into the
// caller's six strings (empty for an all-values entry).
//
// Invariant: every list entry of a value carries its CDB_StringID as item data, the all-values
// entry (first, only in a list of two or more) carries null; a list holds one entry per sort
// key (the value's first ID text read as a whole number, else 0), the first one met in the
// suggestions' order. The Type choice narrows nothing; each lower list holds the values of the
// products whose values above are the very objects chosen. PN shows each product's highest
// nominal pressure, sorted by text. The list, the strings and the products belong to the caller.
// GUI thread only.

#include "indsel/dialogs/dlgnodevbase.h"

class CDB_KelProduct;
class CExtComboBox;
class CSelectedProductList;

class CDlgNoDevFound : public CDlgNoDevBase {
    Q_OBJECT
public:
    enum : int { IDD = 335 };
    enum : int {
        IDC_COMBOTYPE = 1631,
        IDC_COMBOFAMILY = 1185,
        IDC_COMBOMATERIAL = 1778,
        IDC_COMBOCONNECT = 1045,
        IDC_COMBOVERSION = 1050,
        IDC_COMBOPN = 1108,
        kListCount = 6,
    };

    explicit CDlgNoDevFound(QWidget* parent = nullptr);
    ~CDlgNoDevFound() override;

    // The list and the six strings (not owned; any may be null) the IDs go to, in the order
    // Type, Family, Material, Connection, Version, PN. Fills the lists on their first entries.
    void SetParams(CSelectedProductList* list, QString* typeID, QString* familyID, QString* materialID,
                   QString* connectID, QString* versionID, QString* PNID);
    CSelectedProductList* GetList() const { return Source(); }
    // Runs the dialog; IDOK: the IDs are in the strings; IDCANCEL: they are left as they were.
    int DoModal() { return exec(); }

    // The list at an index of the order above.
    CExtComboBox* GetpCombo(int index) const { return ListCombo(index); }
    // A list's change handler: refills every list below it.
    void OnCbnSelChange(int index);

private:
    // Refills the list at index from the products matching the lists above it.
    void Refill(int index);
};
