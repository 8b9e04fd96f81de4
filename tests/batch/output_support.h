#pragma once
// What the output tests share: a handler that records the container's notifications, column
// definitions of the usual kinds, and the real frame whose tools pane carries the batch
// library's output pages (the calculation output on the first tab, the graphs on the third).

#include "app/app_support.h"
#include "app/toolsdockablepane.h"
#include "batch/output/dlghmcompilationoutput.h"
#include "batch/output/dlgpmgraphsoutput.h"
#include "batch/output/dlgoutputspreadcontainer.h"
#include "batch/registerbatch.h"
#include "core/appservices.h"
#include "core/xmltab.h"

#include <QString>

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
        RegisterBatchLibrary();
    }
    void TearDown() override
    {
        ProjectTabTest::TearDown();
        for (int tab = 0; tab < CToolsDockablePane::kToolTabCount; ++tab)
            RegisterToolPage(tab, m_SavedPages[tab]);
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
};
