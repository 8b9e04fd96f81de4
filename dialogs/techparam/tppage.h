#pragma once
// The pattern every technical-parameter page follows: the page holds a copy of the fields of the
// project's PARAM_TECH it edits (SI values, integer flags), fills it from the project or from the
// catalogue's defaults (Init), judges the entries (Verify) and stores the copy into the project
// and the profile (Save). Save writes every key of the page from the project's record, also when
// the page's window was never created (then without changing the record): doubles as text of 14
// significant digits, flags as integers, through the settings layer, whose value names compare
// without regard to case. Labels take their texts in OnInitDialog; the template texts are
// placeholders. GUI thread only.

#include "dialogs/proppages/dlgctrlproppage.h"
#include "project/techparam.h"

#include <initializer_list>

class CDataBase;
class QCheckBox;
class QGridLayout;
class QLabel;

class CDlgTPPage : public CDlgCtrlPropPage {
    Q_OBJECT
public:
    using TP = CDS_TechnicalParameter;
    // The messages of Verify.
    static constexpr int kIdsInvalidValue = 21468;  // "The value you typed is not valid.\r\nPlease type a positive numerical value."
    static constexpr int kIdsMinAboveMax = 21481;   // "The minimum value should be lower than the maximum value.\r\nPlease, type another value."
    // The lowest Dp a Dp edit accepts, Pa.
    static constexpr double kMinDp = 1000;

    // A field the page writes under its profile key.
    struct SKey {
        TP::Field field;
        const char* key;
    };

    explicit CDlgTPPage(int templateId);
    ~CDlgTPPage() override;

    // The page's database becomes the project database.
    bool OnInitDialog() override;

protected:
    // PARAM_TECH of the catalogue (true) or of the page's database; null when missing.
    TP* SourceTech(bool fromCatalogue) const;
    // PARAM_TECH of the page's database (the project's once initialised); null when missing.
    TP* ProjectTech() const;
    // Writes the keys from the project's record: doubles as text, every other type as integer.
    void WriteKeys(const QString& section, std::initializer_list<SKey> keys) const;

    // A row of the page's grid: label, edit, unit label (null for a unit-less quantity).
    CExtEdit* AddEditRow(QGridLayout* grid, int row, int labelId, int editId, int unitLabelId, int quantity);
    QCheckBox* AddCheckRow(QGridLayout* grid, int row, int checkId);
    // The label of a control id.
    QLabel* Label(int controlId) const;
    void SetText(int controlId, int textId) const;
    // A number edit: real, no negative values, the quantity and optional SI limits.
    static void ConfigureEdit(CExtEdit* edit, int quantity, double minimum, double maximum);
    // The unit label shows the name of the user's current unit of the quantity.
    void ShowUnit(int unitLabelId, int quantity) const;
    // The edit shows the SI value in the user's unit.
    static void ShowValue(CExtEdit* edit, double si);
    // An edit's number in its displayed unit: PARSE_EMPTY, PARSE_INVALID or PARSE_VALID.
    static int ReadEntry(const CExtEdit* edit, double& displayed);
    // The text of an accepted entry in the user's format: 3 significant digits, 1 decimal.
    // The value it stands for becomes the edit's value.
    static void RewriteEntry(CExtEdit* edit, double displayed);
    // As ReadEntry; an entry that is not a number gives the kept SI value in the displayed unit.
    static int ReadOrKept(const CExtEdit* edit, double keptSI, double& displayed);
    // One edit: empty shows 21468 (false); a number is rewritten and its SI value stored; a text
    // that is not a number is left, si unchanged (true).
    static bool VerifyEntry(CExtEdit* edit, double& si);
    // A minimum/maximum pair, the maximum or the minimum examined first: the first edit empty
    // shows 21468, the minimum above the maximum aboveId; otherwise it is rewritten and stored.
    // Then the second edit: empty shows 21468 (false); a minimum above the maximum refuses
    // without a second message; otherwise it is rewritten and stored. A text that is not a
    // number is left and the kept value stands for it in the comparison.
    static bool VerifyMinMax(CExtEdit* minEdit, CExtEdit* maxEdit, bool maxFirst, double& minSI, double& maxSI,
                             int aboveId = kIdsMinAboveMax);
    static void ShowMessage(int textId);
    // The focus notifications of a minimum/maximum pair go to CheckMinMaxEdits; never consumes.
    static void WatchMinMaxFocus(QObject* watched, QEvent* e, CExtEdit* minEdit, CExtEdit* maxEdit);
    // Checked for 1, unchecked otherwise; and back.
    static void ShowFlag(QCheckBox* check, int flag);

    // The database the page was filled from (the project's, set in OnInitDialog).
    CDataBase* m_pTADB = nullptr;
};
