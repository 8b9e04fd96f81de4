#pragma once
// What the output tests share: a handler that records the container's notifications, column
// definitions of the usual kinds, and the real frame whose tools pane carries the batch
// library's output pages (the calculation output on the first tab, the graphs on the third).
// BatchKindTest adds the shipped catalogue (compiled once per suite) and a batch kind's dialog in
// batch mode in the Selection tab with its result view, flows in l/h; the boxes asked are
// answered from m_Answers. BatchBvTest is that of the balancing valves, BatchSepTest that of the
// separators and air vents, BatchBCvTest that of the balancing-and-control valves, BatchDpCTest
// that of the Dp controllers, BatchPICvTest that of the pressure-independent control valves.

#include "helpers/criteriacombos.h"
#include "helpers/shippedsuite.h"
#include "app/app_support.h"
#include "app/lefttabctrl.h"
#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "app/selectiontab.h"
#include "app/toolsdockablepane.h"
#include "batch/output/dlgbatchselectionoutput.h"
#include "batch/selection/dlgbatchselbcv.h"
#include "batch/selection/dlgbatchselbv.h"
#include "batch/selection/dlgbatchseldpc.h"
#include "batch/selection/dlgbatchselpicv.h"
#include "batch/selection/dlgbatchselseparator.h"
#include "catalogue/registercatalogue.h"
#include "core/table.h"
#include "core/units.h"
#include "catalogue/actuator.h"
#include "indsel/views/rviewsselctrl.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "helpers/shippedcopy.h"
#include "indsel/views/rviewsselbcv.h"
#include "indsel/views/rviewsselbv.h"
#include "indsel/views/rviewsseldpc.h"
#include "indsel/views/rviewsselpicv.h"
#include "indsel/views/rviewsselseparator.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "selection/keldatabase.h"
#include "selection/selectedproducts.h"
#include "ui/ctrlmessages.h"
#include "batch/output/dlghmcompilationoutput.h"
#include "batch/output/dlgpmgraphsoutput.h"
#include "batch/output/dlgoutputspreadcontainer.h"
#include "batch/registerbatch.h"
#include "core/appservices.h"
#include "core/xmltab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// Services that answer the shipped English texts while they live.
class ShippedTexts : public CAppServices {
public:
    ShippedTexts()
    {
        CXmlRcTab table;
        table.Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        for (const auto& [id, text] : table.GetTexts())
            SetLocalizedString(id, text);
        SetAppServices(this);
    }
    ~ShippedTexts() override { SetAppServices(nullptr); }
};

class CRecordingHandler : public CDlgOutputSpreadContainer::INotificationHandler {
public:
    void OnCellDoubleClick(int, int columnId, int row, int, int, const ParamCells& params) override
    {
        Record("dblclick", columnId, row, params);
    }
    void OnCellClick(int, int columnId, int row, int, int, const ParamCells& params) override
    {
        Record("click", columnId, row, params);
    }
    void OnCellRightClick(int, int columnId, int row, int, int, const ParamCells& params) override
    {
        Record("rclick", columnId, row, params);
    }
    void OnEditModeChange(int, int columnId, int row, bool) override { calls.push_back({"edit", columnId, row, 0}); }
    void OnClipboardKey(int, int shortcut) override { calls.push_back({"clipboard", -1, 0, shortcut}); }
    void OnGridKeyDown(int, int key) override { calls.push_back({"key", -1, 0, key}); }

    struct Call {
        QString what;
        int columnId;
        int row;
        int value; // the shortcut, the key, or the first parameter cell's value
    };
    std::vector<Call> calls;

private:
    void Record(const char* what, int columnId, int row, const ParamCells& params)
    {
        calls.push_back({QString::fromLatin1(what), columnId, row, params.empty() ? -1 : params.front()->m_iParam});
    }
};

// A column of the kind, width in column units, in a group (-1: none).
inline DlgOutputHelper::CColumnDef OutputColumn(qint32 kind, double width = 10.0, qint32 groupRow = -1,
                                                qint32 groupId = -1)
{
    return DlgOutputHelper::CColumnDef(kind, width, groupRow, groupId, false, true, true, true, false, false,
                                       false, false, false);
}

// The network sheet as the calculation output sees it: the rows it was asked to select.
class CRowSelectingHMCalcView : public CFakeHMCalcEditView {
public:
    using CFakeHMCalcEditView::CFakeHMCalcEditView;
    bool SelectModuleRow(CHydroModBase* module) override
    {
        selectedRows.push_back(module);
        return true;
    }
    std::vector<CHydroModBase*> selectedRows;
};

// The project tab's frame, made after the batch library registered its tool pages, with a
// network sheet that records its row selections; the pages registered before are given back at
// the end.
class OutputFrameTest : public ProjectTabTest {
protected:
    void PrepareDatabases() override
    {
        ProjectTabTest::PrepareDatabases();
        RegisterRightView(5, [](QWidget* parent) { return new CRowSelectingHMCalcView(parent); });
        for (int tab = 0; tab < CToolsDockablePane::kToolTabCount; ++tab)
            m_SavedPages[tab] = RegisterToolPage(tab, {});
        m_SavedBvDialog = GetSelectionDialogFactory(CDlgBatchSelBv::kKind);
        m_SavedSepDialog = GetSelectionDialogFactory(CDlgBatchSelSeparator::kKind);
        m_SavedBCvDialog = GetSelectionDialogFactory(CDlgBatchSelBCv::kKind);
        m_SavedDpCDialog = GetSelectionDialogFactory(CDlgBatchSelDpC::kKind);
        m_SavedPICvDialog = GetSelectionDialogFactory(CDlgBatchSelPICv::kKind);
        RegisterBatchLibrary();
    }
    void TearDown() override
    {
        ProjectTabTest::TearDown();
        for (int tab = 0; tab < CToolsDockablePane::kToolTabCount; ++tab)
            RegisterToolPage(tab, m_SavedPages[tab]);
        RegisterSelectionDialog(CDlgBatchSelBv::kKind, m_SavedBvDialog);
        RegisterSelectionDialog(CDlgBatchSelSeparator::kKind, m_SavedSepDialog);
        RegisterSelectionDialog(CDlgBatchSelBCv::kKind, m_SavedBCvDialog);
        RegisterSelectionDialog(CDlgBatchSelDpC::kKind, m_SavedDpCDialog);
        RegisterSelectionDialog(CDlgBatchSelPICv::kKind, m_SavedPICvDialog);
    }
    CRowSelectingHMCalcView* NetworkSheet() const
    {
        return dynamic_cast<CRowSelectingHMCalcView*>(m_Frame->GetExistingRightView(5));
    }
    CDlgHMCompilationOutput* HMOutput() const
    {
        return qobject_cast<CDlgHMCompilationOutput*>(m_Frame->GetToolsPane()->GetToolPage(CToolsDockablePane::TabHMCalc));
    }

    ToolPageFactory m_SavedPages[CToolsDockablePane::kToolTabCount];
    SelectionDialogFactory m_SavedBvDialog;
    SelectionDialogFactory m_SavedSepDialog;
    SelectionDialogFactory m_SavedBCvDialog;
    SelectionDialogFactory m_SavedDpCDialog;
    SelectionDialogFactory m_SavedPICvDialog;
};

// The records of class TRecord in the project table `tableId`, in table order (defined below).
template <class TRecord>
std::vector<TRecord*> StoredRecords(CDataBase& project, const char* tableId);

// Dlg: the batch kind's dialog; View: its result view; Category: its product category in the
// ribbon gallery.
template <class Dlg, class View, int Category>
class BatchKindTest : public ShippedSuite<OutputFrameTest>, public CriteriaComboSteps {
protected:
    using DialogType = Dlg;
    using ViewType = View;
    static constexpr int kCategory = Category;
    // Indexes in the unit table (core/units.cpp).
    static constexpr int kUnitCubicMetresPerHour = 1;
    static constexpr int kUnitLitresPerHour = 4;
    static constexpr int kUnitKiloPascal = 1;
    static constexpr int kUnitKelvin = 3;

    void PrepareDatabases() override
    {
        ASSERT_TRUE(s_bCompiled);
        OutputFrameTest::PrepareDatabases();
        m_pPreviousCatalogue = GetCatalogueDatabase();
        m_pPreviousPipes = GetUserPipeDatabase();
        SetpKELDB(s_pDB.get());
        SetUserPipeDatabase(s_pDB.get());
        CreateUnitDB().ResetDefaultUnits();
        CreateUnitDB().SetDefaultUnitIndex(PHYS_FLOW, kUnitLitresPerHour);
        CreateUnitDB().SetDefaultUnitIndex(PHYS_DIFFPRESS, kUnitKiloPascal);
        CreateUnitDB().SetDefaultUnitIndex(PHYS_DIFFTEMP, kUnitKelvin);
        // The kind's result view, where a row's product is chosen again.
        RegisterRightView(View::kRightViewIndex, [](QWidget* parent) -> QWidget* { return new View(parent); });
    }
    void SetUp() override
    {
        OutputFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Frame->resize(1200, 900);
        m_Frame->show();
        m_pTab = GetDlgLeftTabSelManager();
        ASSERT_NE(m_pTab, nullptr);
        m_Frame->GetLeftTabCtrl()->ActivateTab(CDlgLeftTabSelManager::kTabIndex);
        m_pTab->ChangeProductCategory(Category);
        // What the program sends once its first project is there.
        SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
        SendBatchMode(true);
        m_pDlg = dynamic_cast<Dlg*>(m_pTab->GetDialogByKey(Dlg::kKind));
        ASSERT_NE(m_pDlg, nullptr);
        ASSERT_TRUE(m_pDlg->isVisible());
    }
    void TearDown() override
    {
        OutputFrameTest::TearDown();
        RegisterRightView(View::kRightViewIndex, {});
        CreateUnitDB().ResetDefaultUnits();
        SetUserPipeDatabase(m_pPreviousPipes);
        SetCatalogueDatabase(m_pPreviousCatalogue);
    }

    void SendBatchMode(bool on)
    {
        CWindowMessage message(WM_USER_BATCHMODECHANGE, on ? 1 : 0, 0);
        QCoreApplication::sendEvent(m_pTab, &message);
        QCoreApplication::processEvents();
    }
    CDlgBatchSelectionOutput* BatchOutput() const
    {
        return qobject_cast<CDlgBatchSelectionOutput*>(m_Frame->GetToolsPane()->GetToolPage(CToolsDockablePane::TabBatch));
    }
    CDlgOutputSpreadContainer* Grid() const { return BatchOutput()->GetContainer(Dlg::kKind); }
    CSSheet* Sheet() const { return Grid() ? Grid()->GetSheet() : nullptr; }
    // The grid column of a column id, 0 when it is not shown.
    int GridColumn(qint32 id) const
    {
        int column = 0;
        return m_pDlg->GetBatchSelData()->GetColumnIndex(id, &column, Dlg::kKind) ? column : 0;
    }
    // The dialog's optional column menu in its order: the texts ("--" for a separator) and the
    // column ids; its keys count up from 0.
    struct SColumnMenu {
        QStringList texts;
        std::vector<qint32> ids;
    };
    SColumnMenu ColumnMenu() const
    {
        CDlgBatchSelectionOutput::ColumnMenuList menu;
        m_pDlg->GetOptionalColumns(&menu);
        SColumnMenu read;
        qint32 expectedKey = 0;
        for (const auto& [key, entry] : menu) {
            EXPECT_EQ(key, expectedKey++);
            read.texts.append(entry.bSeparator ? QStringLiteral("--") : entry.strText);
            read.ids.push_back(entry.iColumnId);
        }
        return read;
    }
    // Hidden, the dialog offers no column menus.
    void ExpectNoColumnMenuWhenHidden()
    {
        m_pDlg->hide();
        CDlgBatchSelectionOutput::ColumnMenuList menu;
        m_pDlg->GetOptionalColumns(&menu);
        EXPECT_TRUE(menu.empty());
    }
    BatchSelData* Data() const { return m_pDlg->GetBatchSelData(); }
    BatchSelRow& Row(int dataRow) { return Data()->m_mapRows[dataRow]; }
    // The row's chosen product as a T; null without one or for another class.
    template <class T> T* ChosenAs(int dataRow)
    {
        const BatchSelRow& row = Row(dataRow);
        return row.m_pSelected ? dynamic_cast<T*>(row.m_pSelected->GetIDPtr().MP) : nullptr;
    }
    qint64 ForeColour(qint32 columnId, int dataRow) const
    {
        return Sheet()->GetForeColor(GridColumn(columnId), Grid()->LastHeaderRow() + dataRow);
    }
    CDS_TechnicalParameter* Tech()
    {
        return dynamic_cast<CDS_TechnicalParameter*>(m_Project.Get(QStringLiteral("PARAM_TECH")).MP);
    }
    CDS_WaterCharacteristic* Water()
    {
        return dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PARAM_WC")).MP);
    }
    // The row as a Suggest leaves one of several valves: none chosen.
    void LeaveSeveralValves(BatchSelRow& row)
    {
        row.m_iStatus = 2;
        row.m_pSelected = nullptr;
        row.m_pActuator = nullptr;
        Data()->m_bSomeFound = false;
        Data()->m_bSomeSeveral = true;
    }
    // In the control-valve result view the first valve chosen, and its first actuator when the
    // valve brings none, as the user clicks them; then Apply is enabled and clicked.
    void ChooseFirstValveAndActuatorAndApply(View& view, CDB_Actuator*& actuator)
    {
        view.SelectRow(0);
        if (!view.GetSelectedActuator() && view.GetActuatorRow(0) >= 0)
            view.OnCellClicked(view.Sheets().GetSheetDescription(CRViewSSelCtrl::kActuatorSheet),
                               CRViewSSelCtrl::ActColName, view.GetActuatorRow(0));
        actuator = view.GetSelectedActuator();
        ASSERT_NE(actuator, nullptr);
        m_pDlg->OnRViewSSelSelectionChanged(view.GetSelectedCv() != nullptr);
        ASSERT_TRUE(m_pDlg->GetValidateButton()->isEnabled());
        m_pDlg->GetValidateButton()->click();
    }
    // The applied row holds the view's valve and the actuator, shows them with the one-valve
    // icon, and Validate stores a record of the actuator.
    template <class Record>
    void ExpectAppliedAndStored(BatchSelRow& row, View& view, const CDB_Actuator* actuator, qint32 actNameColumn,
                                int iconOne)
    {
        EXPECT_EQ(row.m_iStatus, 1);
        ASSERT_NE(row.m_pSelected, nullptr);
        EXPECT_EQ(row.m_pSelected->GetIDPtr().MP, view.GetSelectedCv());
        EXPECT_EQ(row.m_pActuator, actuator);
        EXPECT_EQ(DataCell(actNameColumn, 1), actuator->GetName());
        EXPECT_EQ(StatusIcon(1), iconOne);
        m_pDlg->GetValidateButton()->click();
        const std::vector<Record*> stored = StoredRecords<Record>(m_Project, "CTRLVALVE_TAB");
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0]->GetActuatorIDPtr().MP, actuator);
    }
    // The two header lines of a shown column, "first|second".
    QString Header(qint32 id) const
    {
        const int first = Grid()->FirstHeaderRow(), last = Grid()->LastHeaderRow();
        const int col = GridColumn(id);
        return col ? Sheet()->GetCellText(col, first) + u'|' + Sheet()->GetCellText(col, last) : QString();
    }
    // The headers of the shown columns from Reference 1 to Kvs, in grid order.
    QStringList InputHeaders() const
    {
        std::map<int, QString> byColumn;
        for (qint32 id = CDlgBatchSelBase::ColRef1; id <= CDlgBatchSelBase::ColKvs; ++id)
            if (const int col = GridColumn(id))
                byColumn[col] = Header(id);
        QStringList out;
        for (const auto& [col, text] : byColumn)
            out.append(text);
        return out;
    }
    // Types the text into a cell of the last (empty) row as the user would.
    void TypeInEmptyRow(qint32 columnId, const QString& text)
    {
        CSSheet* sheet = Sheet();
        ASSERT_TRUE(SSSetActiveCell(sheet, GridColumn(columnId), Grid()->GridRows()));
        sheet->setFocus();
        QTest::keyClicks(sheet, text);
        ASSERT_TRUE(SSSetEditMode(sheet, false));
    }
    // Types the text into a data row's cell, replacing what it held, as the user would.
    void TypeInCell(qint32 columnId, int dataRow, const QString& text)
    {
        CSSheet* sheet = Sheet();
        ASSERT_TRUE(SSSetActiveCell(sheet, GridColumn(columnId), Grid()->LastHeaderRow() + dataRow));
        sheet->setFocus();
        QTest::keyClicks(sheet, text);
        ASSERT_TRUE(SSSetEditMode(sheet, false));
    }
    // Pastes the text from the clipboard at a data row's cell through the grid's context menu.
    void PasteAt(qint32 columnId, int dataRow, const QString& text)
    {
        CDlgBatchSelectionOutput::_sOutputState* state = BatchOutput()->GetOutputState(Dlg::kKind);
        ASSERT_NE(state, nullptr);
        state->iClickedColumn = columnId;
        state->iClickedRow = Grid()->LastHeaderRow() + dataRow;
        QGuiApplication::clipboard()->setText(text);
        BatchOutput()->OnCommand(CDlgBatchSelectionOutput::ID_PASTE);
    }
    // ---- What the user does with the mouse and keys ----
    // The grid row of a data row; 0 or less is the grid's empty last row.
    int GridRowOf(int dataRow) const { return dataRow > 0 ? Grid()->LastHeaderRow() + dataRow : Grid()->GridRows(); }
    // The cell's rectangle in the grid's viewport, scrolled into view first.
    QRect CellRect(qint32 columnId, int dataRow) const
    {
        const int col = GridColumn(columnId), row = GridRowOf(dataRow);
        SSShowCell(Sheet(), col, row, SS_SHOW_NEAREST);
        QRect rect;
        EXPECT_TRUE(SSGetCellRect(Sheet(), col, row, &rect)) << columnId << "," << dataRow;
        return rect;
    }
    void ClickCell(qint32 columnId, int dataRow, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Sheet()->viewport(), button, {}, CellRect(columnId, dataRow).center());
        QCoreApplication::processEvents();
    }
    // A double click as the mouse sends it: a click, then the double click.
    void DoubleClickCell(qint32 columnId, int dataRow)
    {
        ClickCell(columnId, dataRow);
        QTest::mouseDClick(Sheet()->viewport(), Qt::LeftButton, {}, CellRect(columnId, dataRow).center());
        QCoreApplication::processEvents();
    }
    // A click on the cell, the text typed and Return; dataRow 0 types into the empty last row.
    void TypeAt(qint32 columnId, int dataRow, const QString& text)
    {
        ClickCell(columnId, dataRow);
        QTest::keyClicks(Sheet(), text);
        QTest::keyClick(Sheet(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The menu a right click on the cell opens; null when none shows.
    QMenu* RightClickCell(qint32 columnId, int dataRow)
    {
        ClickCell(columnId, dataRow, Qt::RightButton);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    // "Add all columns" chosen as the user does: a right click on the row's cell, the first
    // submenu opened by a click, then its item; false when a step finds nothing to click.
    bool AddAllColumnsByMenu(qint32 columnId, int dataRow)
    {
        QMenu* menu = RightClickCell(columnId, dataRow);
        QAction* submenu = nullptr;
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->menu() && action->isEnabled()) {
                submenu = action;
                break;
            }
        if (!submenu)
            return false;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(submenu).center());
        QCoreApplication::processEvents();
        return ChooseItem(submenu->menu(), QStringLiteral("Add all columns"));
    }
    // The texts of the menu's enabled items, separators and submenus left out.
    static QStringList EnabledItems(const QMenu* menu)
    {
        QStringList texts;
        if (menu)
            for (const QAction* action : menu->actions())
                if (!action->isSeparator() && !action->menu() && action->isEnabled())
                    texts.append(action->text());
        return texts;
    }
    // Clicks the menu's item of the text; false when it has no such enabled item.
    static bool ChooseItem(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->text() == text && action->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                QCoreApplication::processEvents();
                return true;
            }
        return false;
    }
    // The text pasted at the cell through the clipboard and the grid's context menu.
    void PasteByMenu(qint32 columnId, int dataRow, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        QMenu* menu = RightClickCell(columnId, dataRow);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(ChooseItem(menu, QStringLiteral("Paste"))) << EnabledItems(menu).join(u',').toStdString();
    }
    // The shown button of the text below the widget; null when there is none.
    static QAbstractButton* ButtonOf(QWidget* root, const QString& text)
    {
        for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text() == text)
                return button;
        return nullptr;
    }
    // Clicks the shown, enabled button of the text; false when there is none.
    static bool ClickButton(QWidget* root, const QString& text)
    {
        QAbstractButton* button = ButtonOf(root, text);
        if (!button || !button->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        return true;
    }
    // The background of a data row's cell (COLORREF), -1 when there is none.
    qint64 BackColour(qint32 columnId, int dataRow) const
    {
        return Sheet()->GetBackColor(GridColumn(columnId), Grid()->LastHeaderRow() + dataRow);
    }
    // The icon of a data row's status cell, -1 when it has none.
    qint32 StatusIcon(int dataRow) const
    {
        CDlgOutputSpreadContainer::RowCells cells;
        if (!m_pDlg->GetBatchSelData()->GetRow(&cells, dataRow, Dlg::kKind)
            || !cells.count(CDlgBatchSelBase::ColStatus))
            return -1;
        return cells[CDlgBatchSelBase::ColStatus]->GetBitmapId();
    }
    // The text tip the grid shows over a data row's cell, empty when none.
    QString TipOf(qint32 columnId, int dataRow) const
    {
        CGridTextTipNotify n;
        n.Col = GridColumn(columnId);
        n.Row = Grid()->LastHeaderRow() + dataRow;
        emit Sheet()->TextTipFetch(n);
        return n.Show ? n.Text : QString();
    }
    QString DataCell(qint32 columnId, int dataRow) const
    {
        const int last = Grid()->LastHeaderRow();
        return Sheet()->GetCellText(GridColumn(columnId), last + dataRow);
    }
    int CountBoxes(int id) const
    {
        return int(std::count_if(m_Boxes.begin(), m_Boxes.end(), [id](const SAskedBox& b) { return b.id == id; }));
    }

    CDataBase* m_pPreviousCatalogue = nullptr;
    CDataBase* m_pPreviousPipes = nullptr;
    CDlgLeftTabSelManager* m_pTab = nullptr;
    Dlg* m_pDlg = nullptr;
};

// What the batch kinds' tests read back and undo.
// The colour value of a cell without a text colour of its own.
constexpr qint64 kNoCellColour = -1;
// The text colours of a result cell (COLORREF): red for an error, the orange of a technical limit.
constexpr qint64 kResultRed = 0x0000FF;
constexpr qint64 kResultOrange = 0x0066FF;

template <class TRecord>
std::vector<TRecord*> StoredRecords(CDataBase& project, const char* tableId)
{
    std::vector<TRecord*> out;
    auto* table = dynamic_cast<CTable*>(project.Get(QLatin1String(tableId)).MP);
    if (!table)
        return out;
    for (IDPTR id = table->GetFirst(); id.MP; id = table->GetNext())
        if (auto* record = dynamic_cast<TRecord*>(id.MP))
            out.push_back(record);
    return out;
}

// The text a cell shows: a number cell's own text, else the cell's.
inline QString ShownCellText(const DlgOutputHelper::CCellBase* cell)
{
    const auto* number = dynamic_cast<const DlgOutputHelper::CCellNumber*>(cell);
    return number ? number->GetNumberText() : cell->GetText();
}

// The colour a message cell overrides its column's with, kNoCellColour when none.
inline qint64 CellTextColour(const DlgOutputHelper::CCellBase* cell)
{
    quint32 colour = 0;
    return cell && cell->GetTextColor(&colour) ? qint64(colour) : kNoCellColour;
}

// A written result cell: its text colour, the text it shows (a null text is not compared) and
// its SI value (NaN is not compared).
inline void ExpectResultCell(const DlgOutputHelper::CCellBase& cell, qint64 colour, const QString& text, double value)
{
    EXPECT_EQ(CellTextColour(&cell), colour);
    if (!text.isNull()) {
        EXPECT_EQ(ShownCellText(&cell), text);
    }
    if (!std::isnan(value)) {
        double si = 0;
        EXPECT_EQ(cell.GetValue(&si), 2);
        EXPECT_NEAR(si, value, std::fabs(value) * 1e-9);
    }
}

// Undoes its steps in reverse order when it goes: the catalogue is shared by the suite.
class CatalogueChanges {
public:
    ~CatalogueChanges()
    {
        for (auto it = m_Undo.rbegin(); it != m_Undo.rend(); ++it)
            (*it)();
    }
    void Add(std::function<void()> undo) { m_Undo.push_back(std::move(undo)); }

private:
    std::vector<std::function<void()>> m_Undo;
};

// Hides the shown children of class T of the catalogue table that `which` picks, until the
// changes go.
template <class T>
void HideCatalogueItems(CDataBase& db, const char* tableID, CatalogueChanges& changes,
                        const std::function<bool(const T&)>& which)
{
    auto* table = dynamic_cast<CTable*>(db.Get(QLatin1String(tableID)).MP);
    ASSERT_NE(table, nullptr);
    for (IDPTR id = table->GetFirst(); id.MP; id = table->GetNext())
        if (auto* item = dynamic_cast<T*>(id.MP); item && !item->IsHidden() && which(*item)) {
            item->SetHidden(true);
            changes.Add([item] { item->SetHidden(false); });
        }
}

// A kind's dialog that counts what its cascade ends in without suggesting: the Suggests (with
// the results shown at the last one), the results cleared and the result view's activations.
template <class Dlg>
class CountingBatch : public Dlg {
public:
    using Dlg::Dlg;
    void Suggest() override
    {
        ++suggestions;
        resultsAtSuggest = this->GetBatchSelData()->m_iResults;
    }
    void OnClearResults() override
    {
        ++clears;
        Dlg::OnClearResults();
    }
    void ActivateResultView() override
    {
        ++activations;
        Dlg::ActivateResultView();
    }
    int suggestions = 0;
    int clears = 0;
    int activations = 0;
    int resultsAtSuggest = -1;
};

using BatchBvTest = BatchKindTest<CDlgBatchSelBv, CRViewSSelBv, 0>;
using BatchSepTest = BatchKindTest<CDlgBatchSelSeparator, CRViewSSelSeparator, 8>;
using BatchBCvTest = BatchKindTest<CDlgBatchSelBCv, CRViewSSelBCv, 3>;
using BatchDpCTest = BatchKindTest<CDlgBatchSelDpC, CRViewSSelDpC, 1>;
using BatchPICvTest = BatchKindTest<CDlgBatchSelPICv, CRViewSSelPICv, CRViewSSelPICv::kCategory>;
