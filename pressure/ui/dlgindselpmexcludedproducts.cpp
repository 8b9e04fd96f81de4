/*
 * Builds and runs a modal grid of the rejected products of one kind, with a count of each
 * product's rejection texts. DoModal runs OnInitDialog, which has the view write its own header
 * and rows into the grid, adds the counts in a column at the end, moves that column to the front
 * and only then records the column widths. Later resizes share out the space from those recorded
 * widths. The product pointer in the count cell leads from a hovered row back to its texts.
 */
#include "pressure/ui/dlgindselpmexcludedproducts.h"

#include "core/appservices.h"
#include "indsel/views/pm/rviewsselpm.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/gridnotify.h"
#include "platform/ui/winmessage.h"
#include "pressure/select/selectpmlist.h"
#include "ui/ssheet.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>

namespace {
constexpr int kIdsExcludedCaption = 24419;  // "Excluded products"
constexpr int kIdsExcludedClose = 21688;    // "Close"
constexpr int kIdsExcludeReasonNumber = 24430; // "Exclude reason number"
// Rows 1 to 4 are the header: the count column's title goes into row 3 and the header's lower
// border under row 4.
constexpr int kExcludedFirstRow = 5;
constexpr quint32 kExcludedBlack = 0x000000;

// The template's geometry in dialog units of the 8-point face (an average character is 4 x 8
// units, 6 x 13 pixels).
int ExcludedDluX(int x) { return x * 3 / 2; }
// Integer division drops the fraction: the dialog's 250 units of height give 3250 / 8 = 406
// pixels, its 411 units of width 1233 / 2 = 616.
int ExcludedDluY(int y) { return y * 13 / 8; }

// The view's sheet of each product kind, whose column widths the header takes.
constexpr int kExcludedSheetOfKind[CSelectPMList::eListCount] = {
    CRViewSSelPM::kVesselSheet,        CRViewSSelPM::kMembraneSheet, CRViewSSelPM::kIntermediateSheet,
    CRViewSSelPM::kDravanoSheet,       CRViewSSelPM::kDravanoVesselSheet, CRViewSSelPM::kMeltiroSheet,
    CRViewSSelPM::kMeltiroVesselSheet, CRViewSSelPM::kBrumoSheet, CRViewSSelPM::kRefillSheet,
    CRViewSSelPM::kSkeloSheet};

// Collects the texts up to the first empty one, which ends the walk; null gives an empty list. The
// product itself keeps the position between the two calls, so walks over one product must not be
// interleaved.
QStringList ExcludedTextsOf(CSelectedPMBase* p)
{
    QStringList texts;
    if (!p)
        return texts;
    for (QString t = p->GetFirstMessage(); !t.isEmpty(); t = p->GetNextMessage())
        texts << t;
    return texts;
}

// Null counts as zero, so a combination with only one of its two parts can still be counted.
int ExcludedCountOf(CSelectedPMBase* p) { return p ? p->GetMessageCount() : 0; }
} // namespace

// Only stores the arguments and makes the button; OnInitDialog checks list, view and kind before
// anything uses them.
CDlgIndSelPMExcludedProducts::CDlgIndSelPMExcludedProducts(CSelectPMList* list, int kind, CRViewSSelPM* view)
    : CDialogExt(kTemplateId, view), m_pList(list), m_pView(view), m_iKind(kind)
{
    // This string is the key under which place and size are kept, so a changed spelling would no
    // longer find the saved values.
    m_strSectionName = QStringLiteral("DlgIndSelPMExludedProducts");
    setSizeGripEnabled(true);
    setMinimumSize(kMinWidth, kMinHeight);
    m_pClose = new QPushButton(this);
    SetDlgCtrlID(m_pClose, IDC_BUTTONCLOSE);
    m_pClose->setGeometry(ExcludedDluX(354), ExcludedDluY(229), ExcludedDluX(50), ExcludedDluY(14));
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(ExcludedDluX(411), ExcludedDluY(250));
}

CDlgIndSelPMExcludedProducts::~CDlgIndSelPMExcludedProducts()
{
    // The descriptions let their grid go; the grid, a child, goes with the dialog.
    if (CSheetDescription* sheet = m_ViewDescription.GetFirstSheetDescription())
        sheet->SetSSheetPointer(nullptr);
    m_ViewDescription.RemoveAll();
}

int CDlgIndSelPMExcludedProducts::Margin() const { return ExcludedDluX(7); }

bool CDlgIndSelPMExcludedProducts::OnInitDialog()
{
    // The range check also protects the lookup in kExcludedSheetOfKind, which FillSheet indexes
    // with the kind.
    if (!m_pList || !m_pView || m_iKind < 0 || m_iKind >= CSelectPMList::eListCount)
        return false;
    CDialogExt::OnInitDialog();
    SetTitleById(kIdsExcludedCaption);
    m_pClose->setText(AppServices().LoadLocalizedString(kIdsExcludedClose));
    FillSheet();
    ResizeControls(width(), height());
    ResizeColumns();
    return true;
}

int CDlgIndSelPMExcludedProducts::DoModal()
{
    if (!OnInitDialog())
        return IDCANCEL;
    // The result of exec is not used: the close button and the Escape key both end in IDOK.
    exec();
    return IDOK;
}

// If the grid or its description cannot be made, m_pSheet goes back to null; the resize and tip
// methods test for that, and the dialog then opens without a grid.
void CDlgIndSelPMExcludedProducts::FillSheet()
{
    m_pSheet = new CSSheet(this);
    if (m_pSheet->Create(SS_WS_VISIBLE, QRect(Margin(), ExcludedDluY(7), ExcludedDluX(397), ExcludedDluY(216)), this,
                         IDC_GRID) != 1) {
        delete m_pSheet;
        m_pSheet = nullptr;
        return;
    }
    m_pSheet->Reset();
    m_pSheet->SetRedraw(false);
    CSheetDescription* sheet =
        m_ViewDescription.AddSheetDescription(kExcludedSheetOfKind[m_iKind], -1, m_pSheet, 0, 0);
    if (!sheet) {
        delete m_pSheet;
        m_pSheet = nullptr;
        return;
    }
    // The view sets up its columns first, because the number of the count column is derived from
    // them below.
    m_pView->InitProductSheet(m_iKind, sheet);
    SSSetRowHeight(m_pSheet, 3, 33.15);
    SSSetBool(m_pSheet, 29, false);
    SSSetBool(m_pSheet, 10, true);
    SSSetBool(m_pSheet, 11, true);
    SSSetBool(m_pSheet, 20, false);
    SSSetTextTip(m_pSheet, 2, 250, m_pSheet->font(), 0xC4FFFF, kExcludedBlack);
    connect(m_pSheet, &TSpread::TextTipFetch, this, &CDlgIndSelPMExcludedProducts::OnTextTipFetch);

    // The count column starts behind the view's own columns, since FillProductRow writes by the
    // view's column numbers. Only when all rows are filled can it move to the front.
    const int countCol = SSGetMaxCols(m_pSheet) + 1;
    SSSetMaxCols(m_pSheet, countCol);
    const int lastRow = FillRows(countCol);
    m_pSheet->SetBorder(2, lastRow, SSGetMaxCols(m_pSheet), lastRow, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID,
                        kExcludedBlack);
    MoveCountColumnFirst(countCol, lastRow);
    m_pSheet->SetRedraw(true);

    // Recorded after the columns have moved, so the keys are the final column numbers. Hidden
    // columns get an entry but stay out of the sum.
    m_Widths.clear();
    m_iWidthSum = 0;
    for (int col = 1; col <= SSGetMaxCols(m_pSheet); ++col) {
        const int pixels = m_pSheet->GetColWidthInPixels(col);
        m_Widths[col] = pixels;
        if (!SSIsColHidden(m_pSheet, col))
            m_iWidthSum += pixels;
    }
}

// Writes one product after another and returns the last row in use. A product may take several
// rows: one that starts in row 5 and ends in row 6 puts the next in row 7.
int CDlgIndSelPMExcludedProducts::FillRows(int countCol)
{
    CSheetDescription* sheet = m_ViewDescription.GetFirstSheetDescription();
    int row = kExcludedFirstRow;
    for (CSelectedPMBase* p = m_pList->GetFirstProductInOrder(m_iKind, true); p;
         p = m_pList->GetNextProductInOrder(m_iKind, true)) {
        const long last = m_pView->FillProductRow(m_iKind, sheet, row, p);
        // A skipped product leaves row unchanged, so the next one is written at the same place.
        if (last < 0)
            continue;
        int count = 0;
        if (p->GetProductKind() == CSelectedPMBase::eWaterTreatmentCombination) {
            auto* combination = dynamic_cast<CSelectedWaterTreatmentCombination*>(p);
            if (!combination || !combination->GetSet())
                continue;
            // Both parts are counted together, matching the texts CollectTexts gathers for the
            // tip.
            count = ExcludedCountOf(combination->GetMakeUpPart()) + ExcludedCountOf(combination->GetRefillPart());
        } else {
            count = p->GetMessageCount();
        }
        // A product without texts is not listed: the next one takes its row.
        if (count == 0)
            continue;
        m_pSheet->SetTextPattern(5);
        m_pSheet->SetCellText(countCol, row, QString::asprintf("%i", count));
        // Stored as a CSelectedPMBase pointer, the same type CollectTexts casts back to; a pointer
        // to a derived class could hold another address.
        m_pSheet->SetCellParam(countCol, row, quintptr(p));
        row = int(last) + 1;
    }
    // Rows an unlisted last product wrote go.
    SSSetMaxRows(m_pSheet, std::max(row - 1, kExcludedFirstRow - 1));
    // With nothing listed this is 4, the last header row, and the copying loop in
    // MoveCountColumnFirst does not run.
    return row - 1;
}

// Inserts a column at 2, copies the counts into it and deletes the surplus columns. With countCol
// 12 the insertion pushes the counts to 13; then 13, 12 and 1 are deleted, from right to left so
// that no deletion shifts a number still needed, and the counts end up in column 1.
void CDlgIndSelPMExcludedProducts::MoveCountColumnFirst(int countCol, int lastRow)
{
    CSSheet* grid = m_pSheet;
    // A spare column at the end takes what the proportional widths leave.
    SSSetMaxCols(grid, countCol + 1);
    SSInsCol(grid, 2);
    SSSetColWidth(grid, 2, 7);
    const int moved = countCol + 1;
    // The title moves with its column: its span starts again at the new column.
    SSRemoveCellSpan(grid, 3, 2);
    SSCopyRange(grid, 3, 2, 3, 2, 2, 2);
    grid->AddCellSpan(2, 2, SSGetMaxCols(grid) - 3, 1);
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    grid->SetTextPatternProperty(TP_WORDWRAP, 1);
    grid->SetCellTextByID(2, 3, kIdsExcludeReasonNumber);
    grid->SetBorder(2, 4, 2, 4, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kExcludedBlack);
    grid->SetBorder(2, lastRow, 2, lastRow, true, SS_BORDER_BOTTOM, SS_BORDER_STYLE_SOLID, kExcludedBlack);
    for (int row = kExcludedFirstRow; row <= lastRow; ++row) {
        grid->SetTextPattern(5);
        grid->SetCellText(2, row, grid->GetCellText(moved, row));
        // The product pointer has to move with its count: after the deletions this cell is in
        // column 1, where OnTextTipFetch reads it.
        grid->SetCellParam(2, row, grid->GetCellParam(moved, row));
    }
    // The count column's old place, the view's focus column and its first column go.
    SSDelCol(grid, moved);
    SSDelCol(grid, countCol);
    SSDelCol(grid, 1);
}

bool CDlgIndSelPMExcludedProducts::CollectTexts(quintptr param, QStringList* texts) const
{
    auto* p = reinterpret_cast<CSelectedPMBase*>(param);
    if (!p)
        return false;
    if (p->GetProductKind() == CSelectedPMBase::eWaterTreatmentCombination) {
        auto* combination = dynamic_cast<CSelectedWaterTreatmentCombination*>(p);
        if (!combination || !combination->GetSet())
            return false;
        *texts << ExcludedTextsOf(combination->GetMakeUpPart()) << ExcludedTextsOf(combination->GetRefillPart());
        return true;
    }
    *texts << ExcludedTextsOf(p);
    return true;
}

void CDlgIndSelPMExcludedProducts::OnTextTipFetch(CGridTextTipNotify& tip)
{
    // Set first, so that each early return below leaves the tip hidden.
    tip.Show = 0;
    tip.MultiLine = 2;
    if (!m_pSheet)
        return;
    QStringList texts;
    // Reads column 1 whatever column the mouse is over, so the whole row gives the same tip.
    if (!CollectTexts(m_pSheet->GetCellParam(1, tip.Row), &texts) || texts.isEmpty())
        return;
    const QString prefix = texts.size() > 1 ? QStringLiteral(" - ") : QString();
    QString text;
    for (const QString& t : texts) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += prefix + t;
    }
    tip.Width = qint16(m_pSheet->GetTipTextWidth(text));
    // The grid's tip holds 1024 characters with its terminating zero.
    tip.Text = text.left(SS_TIP_TEXT_MAX - 1);
    tip.Show = 1;
}

void CDlgIndSelPMExcludedProducts::resizeEvent(QResizeEvent* e)
{
    CDialogExt::resizeEvent(e);
    ResizeControls(e->size().width(), e->size().height());
}

void CDlgIndSelPMExcludedProducts::ResizeControls(int width, int height)
{
    const int m = Margin();
    setUpdatesEnabled(false);
    m_pClose->move(width - m - m_pClose->width(), height - m - m_pClose->height());
    if (m_pSheet) {
        // Three margins are taken off the height, for above, between and below. At 616 x 406 with
        // a margin of 10 and a button 22 high, the grid becomes 596 x 354.
        m_pSheet->resize(std::max(0, width - 2 * m), std::max(0, height - 3 * m - m_pClose->height()));
        m_pSheet->ProcessPendingMessages();
    }
    ResizeColumns();
    setUpdatesEnabled(true);
    update();
}

void CDlgIndSelPMExcludedProducts::ResizeColumns()
{
    const int cols = m_pSheet ? SSGetMaxCols(m_pSheet) : 0;
    // The sum is zero until FillSheet has recorded the widths, so earlier resize events stop here
    // and the division below never meets a zero.
    if (cols < 1 || m_iWidthSum <= 0)
        return;
    QRect cells;
    SSGetClientRect(m_pSheet, &cells);
    // A client area narrower than the grid is taken as a visible scroll bar, whose width the
    // columns must not use.
    const int scrollBar =
        cells.width() < m_pSheet->rect().width() ? m_pSheet->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int available = std::max(width() - 2 * Margin() - scrollBar, m_iWidthSum);
    m_pSheet->SetRedraw(false);
    int total = 0;
    for (int col = 1; col < cols; ++col) {
        if (SSIsColHidden(m_pSheet, col))
            continue;
        // Computed from the recorded widths, not the current ones, so rounding does not build up
        // over many resizes. Widths 60, 100 and 40 over 301 pixels give 90 and 150, and the last
        // column takes the remaining 61. The 64-bit product avoids overflow.
        const int pixels = int(qint64(available) * m_Widths[col] / m_iWidthSum);
        SSSetColWidthInPixels(m_pSheet, col, pixels);
        total += pixels;
    }
    SSSetColWidthInPixels(m_pSheet, cols, available - total);
    m_pSheet->SetRedraw(true);
}
