/*
 * Shows one logged-data record as a list filling the view and exports that list. An object picked
 * in the tree goes through AsLog to Redraw, which keeps a borrowed pointer and fills the sheet;
 * the next paint places the sheet if m_bRelayout is set. For an export the dialog asks a small
 * adapter, which tries the record's own writer first and then the view's, and the latter reads the
 * cells back from the sheet. Record and sheet contents must therefore match, which is why Redraw
 * sets both together.
 */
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

#include <functional>

namespace {
constexpr int kLogDataTemplate = 901;

// What the export dialog asks of the list: the record's name and the view's text export.
class CLogListExport : public ILoggedDataExport {
public:
    explicit CLogListExport(CRViewLogData& view) : m_View(view) {}
    QString GetName() const override { return m_View.GetLog() ? m_View.GetLog()->GetName() : QString(); }
    // The record's own text; a record that writes none is exported as the list shows it.
    bool ExportText(const QString& path, bool pointIndex, bool header, const QString& delimiter) override
    {
        auto* log = const_cast<CLog*>(m_View.GetLog());
        if (log && log->ExportText(path, pointIndex, header, delimiter))
            return true;
        return m_View.ExportText(path, pointIndex, header, delimiter);
    }

private:
    CRViewLogData& m_View;
};
} // namespace

CRViewLogData::CRViewLogData(QWidget* parent) : CFormViewEx(kLogDataTemplate, parent)
{
    m_bRelayout = true;
}

CSSheetLogData* CRViewLogData::Sheet()
{
    if (m_pSheet)
        return m_pSheet;
    // The pointer is stored before the window is made, so a failed Create is not tried again:
    // later calls get the same hidden sheet, and callers test IsCreated. The viewport owns it as
    // its parent.
    m_pSheet = new CSSheetLogData;
    m_pSheet->setParent(viewport());
    if (m_pSheet->Create(SS_WS_VISIBLE, QRect(QPoint(0, 0), viewport()->size()), viewport(), kSheetId) != 1)
        m_pSheet->hide();
    return m_pSheet;
}

void CRViewLogData::showEvent(QShowEvent* event)
{
    // The list waits for the view's first show.
    Sheet();
    CFormViewEx::showEvent(event);
}

void CRViewLogData::Redraw(const CLog* log)
{
    if (!Sheet()->IsCreated())
        return;
    m_bRelayout = true;
    m_pLog = log;
    m_pSheet->Init(log, false);
    viewport()->update();
}

void CRViewLogData::RefreshForProjectItem(int, CData* object) { Redraw(AsLog(object)); }

bool CRViewLogData::ExportText(const QString& path, bool pointIndex, bool header, const QString& delimiter)
{
    if (!m_pLog || !Sheet()->IsCreated())
        return false;
    QList<int> cols;
    // Column 2 is the point index, so leaving it out means starting at 3. Column 1 is never
    // exported.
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
            // Row 10 holds the heading and row 11 the unit: "Flow" and "l/s" give "Flow [l/s]",
            // and an empty unit leaves just "Flow".
            const QString unit = m_pSheet->GetCellText(col, 11);
            return m_pSheet->GetCellText(col, 10) + (unit.isEmpty() ? QString() : QStringLiteral(" [") + unit + u']');
        });
    for (int i = 0; i < m_pLog->GetLength(); ++i)
        line([&](int col) { return m_pSheet->GetCellText(col, CSSheetLogData::kFirstPointRow + i); });
    out.flush();
    return out.status() == QTextStream::Ok && file.commit();
}

void CRViewLogData::ExportList()
{
    if (!m_pLog || !Sheet()->IsCreated())
        return;
    SSSetSheetName(m_pSheet, SSGetSheet(m_pSheet), m_pLog->GetName());
    CLogListExport data(*this);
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
        // The low word of WPARAM is the command id and the high word a notification code, so
        // 0x00012397 still gives 9111.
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
    // The flag is cleared even without a record; Redraw sets it again, so a record that arrives
    // later is still placed.
    if (m_pLog && m_bRelayout)
        Sheet()->setGeometry(QRect(QPoint(0, 0), viewport()->size()));
    m_bRelayout = false;
    Sheet()->update();
}

void RegisterLogDataView()
{
    RegisterRightView(CRViewLogData::kRightViewIndex, [](QWidget* parent) { return new CRViewLogData(parent); });
}
