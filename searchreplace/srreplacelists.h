#pragma once
// The two-column product lists of the actuator and set replacement windows ("Article number",
// "Description"): one block of rows per product (the control valve or its set with the valve, each
// accessory, the adapter, the actuator, the quantity of a selection), coloured by state: red for
// what is not available or deleted, grey on the button face for what has been applied.
//
// Invariant: a writer appends below what the list holds; each block ends with one empty separator
// row; column 0 and column 1 of a block grow independently and the block ends below the longer.
// Colours are COLORREF values (red in the low byte). GUI thread only.

#include "core/data.h"

#include <QString>

#include <vector>

class CData;
class CDB_Actuator;
class CDB_ControlValve;
class CDB_Product;
class CDB_Set;
class CExtListCtrl;

// How article numbers show: with the switch on, the local number is the prefix and the local
// article number; mode 0 both (maker's first), 1 the local one when there is one, 2 only it.
struct SArtNumDisplay {
    bool bUsed = false;
    int iMode = 0;
    QString strPrefix;

    // The application's switch, its prefix, and mode 2 when the maker's numbers are hidden.
    static SArtNumDisplay FromApplication();
};

// "[reference] name", with a local number "[reference(local)] name": the texts of the history.
QString SRProductText(const QString& reference, const QString& name);
QString SRProductText(const CDB_Product* valve);
QString SRProductText(const CDB_Actuator* actuator);
// The set's text followed by " (Set)" (text 23792 when added, 23814 when removed).
QString SRProductText(const CDB_Set* set, bool added);

// What the set window writes differently from the actuator window.
struct SSRListOptions {
    // The valve's "Control type" line.
    bool bValveControlType = true;
    // The red input-signal line and the "Functionality higher than required" row.
    bool bHigherFunctionalityMarks = true;
    // Applied valve article rows on the button face instead of the menu colour.
    bool bValveRowsOnBtnFace = false;
};

class CSRReplaceListWriter {
public:
    static constexpr quint32 kBlack = 0x000000;
    static constexpr quint32 kWhite = 0xFFFFFF;
    static constexpr quint32 kRed = 0x0000FF;
    // RGB(196, 158, 154): what is greyed once applied.
    static constexpr quint32 kAppliedGreyed = 0x9A9EC4;

    // The list is not owned; applied: the list shows a match whose change was applied.
    CSRReplaceListWriter(CExtListCtrl* list, bool applied, const SSRListOptions& options = SSRListOptions(),
                         const SArtNumDisplay& display = SArtNumDisplay::FromApplication());

    // The two columns "Article number" (93 px) and "Description" (236 px), titled by the text ids
    // (the two windows keep ids of their own), report style, the selection not drawn.
    static constexpr int kIdsArticleNumber = 23812;
    static constexpr int kIdsDescription = 23813;
    static void SetupList(CExtListCtrl* list, int articleTitleId = kIdsArticleNumber,
                          int descriptionTitleId = kIdsDescription);
    // Widens the columns to their longest texts (never below the widths SetupList gives), so that
    // every line is whole; the list scrolls sideways when it is narrower.
    static void FitColumns(CExtListCtrl* list);
    // Empties the list and its styles; the cursor back to the first row.
    void Clear();

    // The valve's article lines (one per part of an article joined with "&") and its state line,
    // starting the valve block.
    void WriteProductArticleRows(const CDB_Product* valve);
    // The set's reference, name and "Set" as one block; then "-" beside the valve rows that follow.
    void WriteSetRows(const CDB_Set* set);
    // The valve description in column 1 (continuing the block above); ends the block.
    void WriteValveRows(const CDB_ControlValve* valve);
    void WriteAccessoryRows(const CData* accessory, bool inSet, bool byPair);
    void WriteAdapterRows(const CData* adapter, bool inSet);
    // higherOnly: the actuator was found only with a higher functionality; the input-signal line
    // is marked when it lacks the chosen signal (an empty one marks nothing).
    void WriteActuatorRows(const CDB_Actuator* actuator, const CDB_ControlValve* valve, bool inSet,
                           bool higherOnly = false, const IDPTR& chosenInputSignal = IDPTR());
    // "Functionality higher than required", bold, then a separator.
    void WriteHigherFunctionalityRow();
    // An empty row, then every built-in accessory of the set's accessory table as inside the
    // set; the accessories written are appended to shown (when given).
    void WriteSetAccessoryRows(const CDB_Set* set, std::vector<CData*>* shown = nullptr);
    void WriteQuantityRows(int quantity);

    // The set written last is not available or deleted.
    bool IsSetGreyed() const { return m_bSetGreyed; }
    int GetRowCount() const;

    // The article lines of the text under the settings (empty lines for mode 2 without local
    // number: none, or one empty line when keepEmpty).
    static QStringList ArticleLines(const QString& article, const SArtNumDisplay& display, bool keepEmpty);

private:
    void StartBlock();
    void EndBlock();
    void SetColours(bool greyed, bool valveArticle = false);
    void Col0(const QString& text, bool bold);
    void Col1(const QString& text, bool bold = false);
    void WriteCell(int row, int column, const QString& text, bool bold);
    // Column 0 of an accessory, adapter or actuator: "-" inside the set, else its article lines
    // and state line.
    void WriteMemberArticle(const CData* product, const QString& article, bool inSet, bool greyed);
    void WriteStateLine(const CData* product);
    void WriteElectricLines(const CDB_Actuator* actuator, const CDB_ControlValve* valve, bool higherOnly,
                            const IDPTR& chosenInputSignal);
    void WriteThermostaticLines(const CDB_Actuator* actuator);

    CExtListCtrl* m_pList;
    bool m_bApplied;
    SSRListOptions m_Options;
    SArtNumDisplay m_Display;
    int m_iBlockFirstRow = 0;
    int m_iNextRowCol0 = 0;
    int m_iNextRowCol1 = 0;
    bool m_bSetGreyed = false;
    quint32 m_crText = kBlack;
    quint32 m_crBack = kWhite;
};

// Greyed: not available (mode 0) or deleted.
bool SRIsGreyed(const CData* product);
