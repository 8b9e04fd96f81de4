#include "reports/views/rviewlogdata.h"

#include "app/dlgexportlogged.h"
#include "app/loggeddataexport.h"
#include "app/mainframe.h"
#include "platform/ui/winmessage.h"
#include "reports/views/loginfo.h"
#include "reports/views/sheetlogdata.h"
#include "ui/ctrlmessages.h"

#include <QPainter>
#include <QSaveFile>
#include <QTextStream>

namespace {
constexpr int kLogDataTemplate = 901;

// The list as the export dialog writes it as text: the shown columns of the point rows, the
// heading and unit of each as the header line.
class CLogListExport : public ILoggedDataExport {
public:
    CLogListExport(const CLog* log, CSSheetLogData* sheet) : m_pLog(log), m_pSheet(sheet) {}
    QString GetName() const override { return m_pLog ? m_pLog->GetName() : QString(); }
    bool ExportText(const QString& path, bool pointIndex, bool header, const QString& delimiter) override
    {
        if (!m_pLog || !m_pSheet)
            return false;
        QList<int> cols;
        for (int col = pointIndex ? 2 : 3; col <= CSSheetLogData::kColumns; ++col)
            if (!SSIsColHidden(m_pSheet, col))
                cols << col;
        // A failed write leaves an earlier file at the path as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        QTextStream out(&file);
        const auto line = [&](const std::function<QString(int)>& cell) {
            QStringList texts;
            for (int col : cols)
                texts << cell(col);
            out << texts.join(delimiter) << '\n';
        };
        if (header)
            line([&](int col) {
                const QString unit = m_pSheet->GetCellText(col, 11);
                return m_pSheet->GetCellText(col, 10) + (unit.isEmpty() ? QString() : QStringLiteral(" [") + unit + u']');
            });
        for (int i = 0; i < m_pLog->GetLength(); ++i)
            line([&](int col) { return m_pSheet->GetCellText(col, CSSheetLogData::kFirstPointRow + i); });
        out.flush();
        return out.status() == QTextStream::Ok && file.commit();
    }

private:
    const CLog* m_pLog;
    CSSheetLogData* m_pSheet;
};
} // namespace

CRViewLogData::CRViewLogData(QWidget* parent) : CFormViewEx(kLogDataTemplate, parent), m_pSheet(new CSSheetLogData)
{
    m_bRelayout = true;
    m_pSheet->setParent(viewport());
    if (m_pSheet->Create(SS_WS_VISIBLE, QRect(QPoint(0, 0), viewport()->size()), viewport(), kSheetId) != 1)
        m_pSheet->hide();
}

void CRViewLogData::Redraw(const CLog* log)
{
    if (!m_pSheet->IsCreated())
        return;
    m_bRelayout = true;
    m_pLog = log;
    m_pSheet->Init(log, false);
    viewport()->update();
}

void CRViewLogData::RefreshForProjectItem(int, CData* object) { Redraw(AsLog(object)); }

void CRViewLogData::ExportList()
{
    if (!m_pSheet->IsCreated() || !m_pLog)
        return;
    SSSetSheetName(m_pSheet, SSGetSheet(m_pSheet), m_pLog->GetName());
    CLogListExport data(m_pLog, m_pSheet);
    CDlgExportLdlist dialog(this);
    dialog.DoModalForList(m_pSheet, &data, m_pLog->GetName());
}

bool CRViewLogData::event(QEvent* event)
{
    if (const CWindowMessage* m = AsWindowMessage(event)) {
        if (m->Message() == WM_USER_NEWDOCUMENT) {
            m_pLog = nullptr;
            return true;
        }
        if (m->Message() == WM_COMMAND && int(m->WParam() & 0xFFFF) == kExportCommand) {
            ExportList();
            return true;
        }
    }
    return CFormViewEx::event(event);
}

void CRViewLogData::resizeEvent(QResizeEvent* event)
{
    CFormViewEx::resizeEvent(event);
    m_bRelayout = true;
    viewport()->update();
}

void CRViewLogData::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    if (m_pLog && m_bRelayout)
        m_pSheet->setGeometry(QRect(QPoint(0, 0), viewport()->size()));
    m_bRelayout = false;
    m_pSheet->update();
}

void RegisterLogDataView()
{
    RegisterRightView(CRViewLogData::kRightViewIndex, [](QWidget* parent) { return new CRViewLogData(parent); });
}
