#pragma once
// The rows of the set replacement window's two lists ("Article number", "Description"), written
// in blocks, one block per product: the control valve (or the valve-actuator set with its valve),
// each accessory, the adapter, the actuator, and a selection's quantity. Each block ends with an
// empty separator row. Colours tell the state: red on white for a product not available or
// deleted, grey text on the button face for what has been applied (the applied colour of a
// product that is also greyed is RGB(196, 158, 154)).
//
// Invariant: column-0 and column-1 lines of a block are written below the block's first row,
// each column from its own counter; a block ends when both have caught up. GUI thread only.

#include <QString>

#include <vector>

class CDB_Actuator;
class CDB_ControlValve;
class CDB_Product;
class CDB_Set;
class CData;
class CExtListCtrl;

class CSRSetListWriter {
public:
    // applied: the rows picture a change already made (the right list of an applied match).
    CSRSetListWriter(CExtListCtrl* list, bool applied);

    // Starts the valve block: the article lines, and "(deleted)" / "(not available)" when greyed.
    void WriteProductArticleRows(const CDB_Product* valve);
    // Starts the set block: its reference, name and "Set", a separator, then "-" beside the valve
    // lines that follow.
    void WriteSetRows(const CDB_Set* set);
    // Continues the block: the valve's name and properties; then ends the block.
    void WriteValveRows(const CDB_ControlValve* valve);
    void WriteAccessoryRows(const CDB_Product* accessory, bool inSet, bool byPair);
    void WriteAdapterRows(const CDB_Product* adapter, bool inSet);
    void WriteActuatorRows(const CDB_Actuator* actuator, const CDB_ControlValve* valve, bool inSet);
    // An empty row, then every built-in accessory of the set's accessory table as inside the set;
    // each listed one is appended to shown. Nothing without such accessories.
    void WriteSetAccessoryRows(const CDB_Set* set, std::vector<CDB_Product*>& shown);
    void WriteQuantityRows(int quantity);

    // The set written last is not available or deleted.
    bool IsSetGreyed() const { return m_bSetGreyed; }

    // The article lines of a number by the local-article-number settings: the maker's number
    // (split at "&" for a valve), then the prefixed local one; only the local one when the
    // maker's numbers are hidden and a local one exists.
    static QStringList ArticleLines(const QString& number, bool splitParts);
    static bool IsGreyed(const CData* product);

private:
    void StartBlock();
    void EndBlock();
    void SetColours(bool greyed, bool valveArticleRows = false);
    void Col0(const QString& text, bool bold);
    void Col1(const QString& text, bool bold = false);
    void Cell(int row, int column, const QString& text, bool bold);
    void Labelled(int textId, const QString& value);
    void WriteArticleColumn(const QString& number, bool splitParts, bool greyed, const CData* product, bool inSet);

    CExtListCtrl* m_pList;
    bool m_bApplied;
    int m_iBlockFirstRow = 0;
    int m_iNextRowCol0 = 0;
    int m_iNextRowCol1 = 0;
    bool m_bSetGreyed = false;
    quint32 m_crText = 0;
    quint32 m_crBack = 0xFFFFFF;
};
