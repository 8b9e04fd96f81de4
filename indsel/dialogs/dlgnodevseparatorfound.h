#pragma once
// The "No Device Found" dialog of the separator and air-vent selection (template 2089): given the
// suggestions of a search widened to the chosen type, it offers in four cascading lists (Type,
// Family, Connection, Version) the combinations for which those products exist, and on OK writes
// the catalogue IDs of the chosen entries into the caller's four strings (empty for an
// all-values entry).
//
// Invariant: every value entry carries its catalogue object as item data, the all-values entry
// (first, only in a list of two or more) null; a list holds one entry per sort key (the value's
// first ID text as a whole number, else 0), the first met in the list's order; suggestions that
// are not catalogue products are skipped. The type choice narrows nothing; connections follow
// the family, versions the family and the connection, values compared as the very objects. The
// list and the strings belong to the caller. GUI thread only.

#include "indsel/dialogs/dlgnodevbase.h"

class CExtComboBox;
class CSelectedProductList;

class CDlgNoDevSeparatorFound : public CDlgNoDevBase {
    Q_OBJECT
public:
    enum : int {
        IDD = 2089,
        IDC_COMBOTYPE = 1631,
        IDC_COMBOFAMILY = 1185,
        IDC_COMBOCONNECT = 1045,
        IDC_COMBOVERSION = 1050,
    };

    explicit CDlgNoDevSeparatorFound(QWidget* parent = nullptr);
    ~CDlgNoDevSeparatorFound() override;

    // The list whose suggestions are offered and the four strings (not owned; any may be null)
    // for the type, family, connection and version IDs; fills the lists on their first entries.
    void SetData(CSelectedProductList* list, QString* typeID, QString* familyID, QString* connectID,
                 QString* versionID);
    // Runs the dialog; IDOK: the IDs are in the strings; IDCANCEL: they are left as they were.
    int DoModal() { return exec(); }

    CExtComboBox* GetpComboType() const { return ListCombo(0); }
    CExtComboBox* GetpComboFamily() const { return ListCombo(1); }
    CExtComboBox* GetpComboConnect() const { return ListCombo(2); }
    CExtComboBox* GetpComboVersion() const { return ListCombo(3); }

    // Each fills its level and runs the next one, so every level below a change is refilled.
    void FillTypeCombo();
    void OnCbnSelChangeType();
    void OnCbnSelChangeFamily();
    void OnCbnSelChangeConnect();

private:
    // The suggestions' values of the level (0 type .. 3 version) whose family (from level 2) and
    // connection (from level 3) are the chosen ones, into that level's combo.
    void Refill(int level);
};
