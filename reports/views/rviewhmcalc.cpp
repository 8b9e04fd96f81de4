#include "reports/views/rviewhmcalc.h"

#include "core/appservices.h"
#include "core/database.h"
#include "network/module/hydromod.h"
#include "network_ui/grid/sheethmcalc.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "reports/devicecaps.h"
#include "ui/ctrlmessages.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>

#include <utility>

namespace {
constexpr int kHMCalcTemplate = 901;
enum : int { kIdsFrozen = 22518 };
// The grid top before the first heading is measured: the measurement sheet's band is lower.
constexpr int kInitialGridTop = 180, kInitialGridTopMeasurements = 152;

QPointer<CRViewHMCalc> g_pRViewHMCalc;

bool IsProjectFrozen()
{
    const auto* project = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    const CDS_ProjectParams* params = project ? project->GetpPrjParams() : nullptr;
    return params && params->IsFreezeHMCalc();
}
} // namespace

CRViewHMCalc* GetRViewHMCalc() { return g_pRViewHMCalc.data(); }

CRViewHMCalc::CRViewHMCalc(QWidget* parent) : CFormViewEx(kHMCalcTemplate, parent)
{
    g_pRViewHMCalc = this;
    setObjectName(QStringLiteral("RViewHMCalc"));
    m_iGridTop = kInitialGridTop;
    auto* sheet = new CSheetHMCalc(viewport());
    if (sheet->Create(SS_WS_VISIBLE, QRect(QPoint(0, m_iGridTop), viewport()->size()), viewport(), kHMCalcGridId) != 1) {
        // The view stays empty without its grid.
        delete sheet;
        return;
    }
    m_pSheet = sheet;
    ConnectGrid();
}

CRViewHMCalc::~CRViewHMCalc()
{
    // The grid's filters go first: its destruction sends events this view must not see.
    if (CSheetHMCalc* sheet = std::exchange(m_pSheet, nullptr)) {
        sheet->removeEventFilter(this);
        sheet->viewport()->removeEventFilter(this);
        delete sheet;
    }
    // A module clipboard left behind by this view's cut or copy dies with it.
    if (auto* project = dynamic_cast<CKelDatastruct*>(GetProjectDatabase()); project && project->CountClipboardHM() > 0)
        project->ClearClipboard();
}

bool CRViewHMCalc::HasGrid() const { return m_pSheet && m_pSheet->IsCreated(); }

void CRViewHMCalc::ConnectGrid()
{
    // The row selection follows the active cell (leave-cell notice); a right press reaches the
    // grid, which selects the row, and its context menu event comes to the view's filter.
    m_pSheet->ConnectEditNotifications();
    connect(m_pSheet, &TSpread::SheetChanged, this, [this](CGridSheetNotify& n) {
        viewport()->update();
        m_pSheet->OnSheetChanged(n.OldSheet, n.NewSheet);
        Relayout();
    });
    // A scroll: the grid keeps its top-left cell of the active sheet for the next rebuild.
    connect(m_pSheet, &TSpread::Command, this, [this](CGridNotify& n) {
        if (n.Code < SSN_CMD_TOPLEFTCOL || n.Code > SSN_CMD_TOPLEFTBOTH)
            return;
        int col = 0, row = 0;
        if (SSGetTopLeftCell(m_pSheet, &col, &row))
            m_pSheet->SetTopLeftCell(col, row);
    });
    m_pSheet->installEventFilter(this);
    m_pSheet->viewport()->installEventFilter(this);
}

int CRViewHMCalc::DrawHeading(QPainter* dc, bool draw)
{
    if (!dc || IsPrintingDC(dc) || !HasGrid())
        return m_iGridTop;
    const QSize client = viewport()->size();
    m_iMargin = 3;
    m_rcPage = CSheetRect{0, 0, std::max(client.width(), kMinimumWidth), client.height()};
    m_rcPage.top = m_iGridTop;
    m_rcPage.bottom = m_iGridTop + m_pSheet->GetSheetSizeInPixels(false).Height();
    if (draw)
        dc->fillRect(QRect(0, 0, m_rcPage.right, std::max(m_rcPage.bottom, client.height())), Qt::white);
    CDS_HydroMod* hm = m_pSheet->GetShownModule();
    if (!hm)
        return m_iGridTop;
    QString title = hm->GetHMName();
    if (IsProjectFrozen() && AppServices().IsCircuitCalcMode())
        title += u' ' + AppServices().LoadLocalizedString(kIdsFrozen);
    const int sheet = m_pSheet->GetLogicalSheet(m_pSheet->GetActiveSheetNumber());
    const bool balancing = sheet == CSheetHMCalc::SheetMeasurements || sheet == CSheetHMCalc::SheetDiagnostic;
    const int width = m_rcPage.right - m_rcPage.left;
    const int spacing = DesignToDevice(m_iSpacing);
    // The band is centred in what the view shows, however wide the page below it is laid out.
    const auto drawBand = [&](int top, bool really) {
        const int pageRight = std::exchange(m_rcPage.right, std::max(0, client.width() - 2 * m_iMargin));
        const int bottom = DrawTitleBand(dc, m_iMargin, top, title, m_BandColor, really);
        m_rcPage.right = pageRight;
        return bottom;
    };
    // The full heading, measured first; where it would leave the sheet less than its rows' room,
    // the band goes to the top edge and the block takes its compact form.
    int y = drawBand(0, false) + spacing;
    y = DrawModuleInfo(dc, hm, m_iMargin, y, width, false, balancing, false) + spacing;
    if (client.height() - y >= SheetRoomNeeded()) {
        if (draw) {
            y = drawBand(0, true) + spacing;
            y = DrawModuleInfo(dc, hm, m_iMargin, y, width, true, balancing, false) + spacing;
        }
        return y;
    }
    const int gap = spacing / 4;
    y = drawBand(gap - Gap(), draw) + gap;
    return DrawModuleInfoCompact(dc, hm, m_iMargin, y, width, draw, balancing) + gap;
}

int CRViewHMCalc::SheetRoomNeeded() const
{
    // The header rows, the module's row and its separator, kShownCircuitRows circuit rows, and
    // the sheet tabs and the horizontal bar below them.
    int header = 0;
    for (int row = 1; row < CSheetHMCalc::kFirstModuleRow; ++row) {
        int pixels = 0;
        if (SSGetRowHeightInPixels(m_pSheet, row, &pixels))
            header += pixels;
    }
    int rowPixels = 0;
    if (!SSGetRowHeightInPixels(m_pSheet, CSheetHMCalc::kFirstModuleRow, &rowPixels) || rowPixels <= 0)
        rowPixels = m_pSheet->fontMetrics().height() + 4;
    const int bars = 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return header + (2 + kShownCircuitRows) * rowPixels + bars;
}

void CRViewHMCalc::Relayout()
{
    if (!HasGrid())
        return;
    // Measured on an image of the viewport's resolution: the same fonts as the paint.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(viewport()->logicalDpiX() / 0.0254));
    probe.setDotsPerMeterY(qRound(viewport()->logicalDpiY() / 0.0254));
    QPainter painter(&probe);
    if (m_pSheet->GetShownModule())
        m_iGridTop = DrawHeading(&painter, false);
    PlaceGrid();
}

void CRViewHMCalc::PlaceGrid()
{
    const QSize client = viewport()->size();
    const QRect target(0, m_iGridTop, client.width(), std::max(0, client.height() - m_iGridTop));
    if (m_pSheet->geometry() != target)
        m_pSheet->setGeometry(target);
}

void CRViewHMCalc::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    if (!HasGrid())
        return;
    const int top = DrawHeading(&painter, true);
    if (m_pSheet->GetShownModule() && top != m_iGridTop) {
        m_iGridTop = top;
        PlaceGrid();
        m_pSheet->viewport()->update();
    }
}

void CRViewHMCalc::resizeEvent(QResizeEvent* event)
{
    CFormViewEx::resizeEvent(event);
    if (!HasGrid())
        return;
    m_iMargin = 3;
    if (!m_pSheet->GetShownModule()) {
        const int sheet = m_pSheet->GetLogicalSheet(m_pSheet->GetActiveSheetNumber());
        m_iGridTop = sheet == CSheetHMCalc::SheetMeasurements ? kInitialGridTopMeasurements : kInitialGridTop;
    }
    Relayout();
}

bool CRViewHMCalc::event(QEvent* event)
{
    if (const CWindowMessage* m = AsWindowMessage(event); m && m->Message() == WM_USER_NEWDOCUMENT) {
        BindToProject(GetProjectDatabase());
        return true;
    }
    if (event->type() == QEvent::FocusOut && HasGrid())
        m_pSheet->SetRedraw(true);
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) && HasGrid()
        && PreTranslateKey(static_cast<QKeyEvent*>(event)))
        return true;
    return CFormViewEx::event(event);
}

bool CRViewHMCalc::eventFilter(QObject* watched, QEvent* event)
{
    if (HasGrid() && (watched == m_pSheet || watched == m_pSheet->viewport())) {
        if (event->type() == QEvent::KeyPress && PreTranslateKey(static_cast<QKeyEvent*>(event)))
            return true;
        // Ctrl+Tab is the view's, not the focus chain's.
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier)) {
                event->accept();
                return true;
            }
        }
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            m_bRightClickAllowed = !m_pSheet->IsEditing();
        // Taken on its way to the viewport: the scroll area would hand it to the grid's own
        // handler, past any menu policy of the viewport.
        if (event->type() == QEvent::ContextMenu && watched == m_pSheet->viewport()) {
            ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return CFormViewEx::eventFilter(watched, event);
}

bool CRViewHMCalc::PreTranslateKey(const QKeyEvent* key)
{
    if (key->type() != QEvent::KeyPress)
        return false;
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier)) {
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        m_pSheet->ActivateNextSheet(!back);
        return true;
    }
    // Esc drops a pending cut: its marks and the module clipboard; a copy keeps both.
    if (key->key() == Qt::Key_Escape && m_iCutCopyMode == 0 && HasMarkedModules()) {
        ClearSheetMarks();
        if (auto* project = dynamic_cast<CKelDatastruct*>(GetProjectDatabase()))
            project->ClearClipboard();
        m_iCutCopyMode = -1;
        RebuildSheet(m_pSheet->GetShownModule());
    }
    return false;
}

void CRViewHMCalc::RebuildSheet(CDS_HydroMod* module)
{
    if (!HasGrid())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    m_pSheet->SaveState();
    m_pSheet->Reset(false);
    m_pSheet->InitForModule(module, false, 0, false);
    m_pSheet->RestoreState();
    // The grid takes the focus, but not from where the user works elsewhere in the window (the
    // project tree walked with the arrows shows each module here).
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window() || focus == this || isAncestorOf(focus) || !focus->isVisible())
        m_pSheet->setFocus();
    setUpdatesEnabled(true);
    Relayout();
    viewport()->update();
    QApplication::restoreOverrideCursor();
}

void CRViewHMCalc::RefreshForProjectItem(int kind, CData* object)
{
    if (!HasGrid() || (kind != 4 && kind != 5))
        return;
    auto* hm = dynamic_cast<CDS_HydroMod*>(object);
    if (!hm) {
        m_pSheet->Reset(true);
        viewport()->update();
        return;
    }
    // The module already shown, refreshed after the user changed it in the sheet: the sheet
    // stays where the user works, so the cell under the mouse is still the one just edited.
    const bool refresh = m_pSheet->GetShownModule() == hm;
    RebuildSheet(hm);
    int col = 0, row = 0;
    const bool keep = refresh && SSGetTopLeftCell(m_pSheet, &col, &row);
    SelectModuleRow(hm);
    if (keep)
        SSShowCell(m_pSheet, col, row, SS_SHOW_TOPLEFT);
}

bool CRViewHMCalc::HasMarkedModules() const
{
    if (const CDlgLeftTabProject* tab = GetLeftTabProject(); tab && tab->HasCutMarks())
        return true;
    return HasGrid() && m_pSheet->HasMarkedRows();
}

void CRViewHMCalc::ClearSheetMarks() { ClearSheetMarksAndTell(); }

bool CRViewHMCalc::ClearSheetMarksAndTell()
{
    if (CDlgLeftTabProject* tab = GetLeftTabProject())
        tab->ClearCutMarks();
    return HasGrid() && m_pSheet->ClearMarkedRows();
}

void CRViewHMCalc::MarkModules(const QList<CHydroModBase*>& modules)
{
    if (!HasGrid())
        return;
    QList<CDS_HydroMod*> list;
    for (CHydroModBase* m : modules)
        if (auto* hm = dynamic_cast<CDS_HydroMod*>(m))
            list.append(hm);
    m_pSheet->SetMarkedRows(&list);
    if (CDlgLeftTabProject* tab = GetLeftTabProject())
        tab->MarkCutModules(modules);
}

void CRViewHMCalc::SelectModule(CHydroModBase* module)
{
    if (!HasGrid() || !SelectModuleRow(module))
        return;
    m_pSheet->EditCircuitWithWizard();
}

bool CRViewHMCalc::SelectModuleRow(CHydroModBase* module)
{
    if (!HasGrid())
        return false;
    auto* hm = dynamic_cast<CDS_HydroMod*>(module);
    QList<CDS_HydroMod*> shown;
    m_pSheet->GetShownModules(shown);
    if (!hm || !shown.contains(hm))
        return false;
    m_pSheet->UnSelectRow(-1, true, false);
    return m_pSheet->SelectModuleRow(hm);
}
