#pragma once
// What the output grid tests share: a handler that records the container's notifications, and
// column definitions of the usual kinds.

#include "batch/output/dlgoutputspreadcontainer.h"

#include <QString>

#include <vector>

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
