#pragma once
// The project overview views of the right-hand area: general information (view 2), the network
// summary (view 3) and the logged-data summary (view 6). Each hosts one sheet of
// reports/views/reportsheets.h over its whole client area, its columns fitted to the client's
// width, never narrower than their texts need (the grid scrolls below that), always on white.
//
// Invariant: a view refills its sheet only through Redraw, which the project tree's pick calls
// (and the first showing); a summary without content hides its sheet and shows its message in
// a title band instead. The sheet is made at the first Redraw or asking (GetSheet), not with
// the view. GUI thread only.

#include "app/lefttabproject.h"
#include "reports/drawset.h"
#include "ui/formviewex.h"

#include <functional>

class CReportSheet;
class CSSheetGen;
class CSSheetHMSumm;
class CSSheetLDSumm;

class CRViewSheet : public CFormViewEx, public CDrawSet, public IProjectItemView {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 900;

    // Makes the view's sheet object (its window not yet made).
    using SheetMaker = std::function<CReportSheet*()>;

    // The view over the sheet that makeSheet makes (owned, a child of the viewport), shown under
    // the sheet's window id; emptyMessage is the text shown without content (0: the sheet is
    // always shown).
    CRViewSheet(SheetMaker makeSheet, int sheetId, int emptyMessage, QWidget* parent);

    // Refills the sheet and fits it to the client width; nothing before the sheet's window exists.
    void Redraw();
    // The project tree picked the view's item.
    void RefreshForProjectItem(int kind, CData* object) override;
    // The sheet, made with its window on the first asking.
    CReportSheet* GetSheet();

protected:
    // The sheet's fill; true when it found something to show.
    virtual bool FillSheet() = 0;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void MeasureClient();
    // The width the sheet's columns have: the client's, less the sheet's frame and its vertical
    // bar where its rows are taller than the client.
    int SheetRoom() const;
    void PlaceSheet();

    SheetMaker m_MakeSheet;
    CReportSheet* m_pSheet = nullptr;
    int m_iSheetId;
    int m_iEmptyMessage;
    bool m_bFilled = false;
};

class CRViewGen : public CRViewSheet {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 2;
    explicit CRViewGen(QWidget* parent = nullptr);
    CSSheetGen* Sheet();

protected:
    bool FillSheet() override;
};

class CRViewHMSumm : public CRViewSheet {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 3;
    explicit CRViewHMSumm(QWidget* parent = nullptr);
    CSSheetHMSumm* Sheet();

protected:
    bool FillSheet() override;
};

class CRViewLDSumm : public CRViewSheet {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 6;
    explicit CRViewLDSumm(QWidget* parent = nullptr);
    CSSheetLDSumm* Sheet();

protected:
    bool FillSheet() override;
};

// The three views' registrations with the frame.
void RegisterOverviewViews();
