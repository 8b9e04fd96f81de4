#pragma once
// The state a batch selection dialog keeps beside its grid: the facade to the kind's batch grid
// (the output index is the dialog's selection kind), the columns the kind knows, the rows that
// hold input, the criteria and the flags of the last Suggest.
//
// Invariant: a column's m_bShown follows the grid; m_mapColumns keeps every column the kind
// knows for the life of the dialog, shown or not. Base column ids are 0 to 10 (0 margin, 1
// status, 2 and 3 references, 4 flow, 5 power, 6 DT, 7 Dp, 8 Dp branch, 9 Kvs, 10 separator);
// the kinds' result columns start at 11. GUI thread only.

#include "batch/output/dlgbatchselectionoutput.h"
#include "core/units.h"
#include "selection/batchselcriteria.h"

#include <QString>

#include <map>
#include <memory>

// One column of a batch grid.
struct BatchSelColumn {
    qint32 m_iID = 0;
    bool m_bInAll = true;        // shown by "Add all columns"
    bool m_bFixed = false;       // not in the column submenus, kept by "Remove all columns"
    bool m_bShown = false;       // in the grid now
    qint32 m_iUserChoice = -1;   // last submenu choice: 1 added, 0 removed, -1 never chosen
    DlgOutputHelper::CColumnDef m_HeaderDef;
    DlgOutputHelper::CFontDef m_HeaderFont;
    DlgOutputHelper::CColumnDef m_DataDef;
    DlgOutputHelper::CFontDef m_DataFont;
    QString m_strHeader;         // first header line
    qint32 m_iPhysType = -1;     // quantity of the values (PhysType), -1 none
    QString m_strUnit;           // second header line
    bool m_bUnitUnderline = false;
    // The unit the column's input cells were last written in; the cells' texts are converted
    // from it when the user's unit changes, so that a typed value keeps its meaning.
    UnitDesc m_ShownUnit;
};

class CBatchSelectBaseList;
class CDB_Actuator;
class CSelectedBase;
class CDS_SSel;

// One grid row that holds input. Its cells and its selection list are shared by the copies of
// the record; the chosen suggestion belongs to the list.
struct BatchSelRow {
    qint32 m_iRow = 1;    // data row, from 1 (the map key)
    std::map<qint32, std::shared_ptr<DlgOutputHelper::CCellBase>> m_mapCells; // as last read
    qint32 m_iStatus = 0; // 0 not suggested, 1 one product, 2 several, 3 none; +16 relaxed
    std::shared_ptr<CBatchSelectBaseList> m_pSelectList; // the suggestions of the last Suggest
    CSelectedBase* m_pSelected = nullptr;                // the chosen one, in m_pSelectList
    CDB_Actuator* m_pActuator = nullptr; // the chosen product's actuator, the catalogue's; null none
    CSelectedBase* m_pSelectedSecond = nullptr;          // a kind's second choice (a DpC's measuring valve)
    CDS_SSel* m_pSSel = nullptr; // the project's record made to edit the row; in no table yet
    double m_dFlow = -1.0;     // m3/s
    double m_dDp = -1.0;       // Pa
    double m_dPower = -1.0;    // W
    double m_dDT = -1.0;       // K
    double m_dKvs = -1.0;
    double m_dDpBranch = -1.0; // Pa
};

struct BatchSelData : public CDlgBatchSelectionOutput::CBSInterface {
    bool m_bOutputReady = false;
    bool m_bFlowMode = true;
    bool m_bDpColumn = false;
    bool m_bSomeFound = false;
    bool m_bSomeSeveral = false;
    bool m_bSomeNone = false;
    bool m_bSomeRelaxed = false;
    bool m_bDeleteConfirmed = false;
    bool m_bNoCascade = false;
    bool m_bFlowPowerEnabled = true;
    BatchSelCriteria m_Criteria;
    std::map<qint32, BatchSelRow> m_mapRows;
    std::map<qint32, BatchSelColumn> m_mapColumns;
    qint32 m_iInputState = 0; // 0 unchecked, 1 all rows valid, 2 some cell invalid, 3 no input
    qint32 m_iResults = 0;    // 1 while results of a Suggest are shown
    qint32 m_iValidated = 0;  // 1 once the results were validated
    BatchSelRow* m_pCurrentRow = nullptr; // the row edited in the result view; not owned

    // The output index of the facade (the dialog's selection kind).
    void SetOutputIndex(int index) { m_iOutputIndex = index; }
    int GetOutputIndex() const { return m_iOutputIndex; }
};
