#pragma once
// The modal "Excluded products" (template 2135) of the pressure-maintenance result view: the
// rejected products of one product kind in a grid laid out like the view's product sheet, with a
// first column that counts each product's rejection texts; hovering a row shows the texts as a
// tip. Resizable down to 400 x 400 pixels; the columns share the width in proportion to their
// widths at filling. The place and size live in the profile section
// "DlgIndSelPMExludedProducts".
//
// Invariant: a listed row's count cell holds the product (the combination itself for make-up)
// as its parameter; the products belong to the selection list, which outlives the dialog. The
// recorded widths are those of the filled grid and never change afterwards. GUI thread only.

#include "ui/dialogext.h"
#include "ui/viewdescription.h"

#include <map>

class CRViewSSelPM;
class CSelectPMList;
class CSSheet;
class QPushButton;
struct CGridTextTipNotify;

class CDlgIndSelPMExcludedProducts : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 2135;
    enum : int { IDC_BUTTONCLOSE = 8, IDC_GRID = 1150 };
    static constexpr int kMinWidth = 400, kMinHeight = 400; // pixels

    // kind: the index of the product list (0 to 9). Neither list nor view is owned.
    CDlgIndSelPMExcludedProducts(CSelectPMList* list, int kind, CRViewSSelPM* view);
    ~CDlgIndSelPMExcludedProducts() override;

    // Caption, button, grid and layout; false without list or view (the dialog does not open).
    bool OnInitDialog() override;
    // OnInitDialog, then modal: IDOK, or IDCANCEL when it cannot open.
    int DoModal();

    // The grid: the view's header of the kind, one row per rejected product with texts, the
    // count column first.
    void FillSheet();
    // The tip of a row: its product's rejection texts, one bare, several each on a line after
    // " - " (a combination: its make-up device's, then its cartridge's); none without texts.
    void OnTextTipFetch(CGridTextTipNotify& tip);
    // Close button at the bottom right, the grid filling the rest; then the columns.
    void ResizeControls(int width, int height);
    // Every visible column widened in proportion to its recorded width over the width there is
    // (never below the recorded sum); the last one takes what the integer division leaves.
    void ResizeColumns();

    CSSheet* GetSheet() const { return m_pSheet; }
    QPushButton* GetCloseButton() const { return m_pClose; }
    // Column to width (pixels) as filled, and the sum of those not hidden.
    const std::map<int, int>& GetRecordedWidths() const { return m_Widths; }
    int GetRecordedSum() const { return m_iWidthSum; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // The rejection texts of a row's product in order (both parts for a combination); false
    // when the parameter is no product or a combination without set.
    bool CollectTexts(quintptr param, QStringList* texts) const;
    // Steps 4 to 8 of the filling: rows from 5 with their counts; the count column moved first.
    int FillRows(int countCol);
    void MoveCountColumnFirst(int countCol, int lastRow);
    // Horizontal margin: 7 dialog units in pixels.
    int Margin() const;

    CSelectPMList* m_pList;
    CRViewSSelPM* m_pView;
    int m_iKind;
    CSSheet* m_pSheet = nullptr;
    CViewDescription m_ViewDescription;
    QPushButton* m_pClose = nullptr;
    std::map<int, int> m_Widths;
    int m_iWidthSum = 0;
};
