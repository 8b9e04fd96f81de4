#pragma once
// The hub selection view (right view 16): while the hub dialog configures a hub it shows the
// hub's two pictures at the top (CHubPicture, at 0.35 of their size) and below them the hub sheet
// (grid id 1745) and the station sheet (grid id 1024) of reports/hub/sheetsorvane.h. It keeps its
// own scroll bars over pictures and sheets, over a width of at least 900 pixels, and offers the
// context menu of the sheets' rows: delete a station, accessories, locks, the catalogue sheet.
//
// Invariant: the sheets are made at the view's first show or the first asking (a redraw, the
// accessors below), not with the view; a grid window that could not be made leaves the view
// inert (Redraw does nothing). No menu and no row highlighting while the hub dialog waits
// for the application choice. GUI thread only.

#include "indsel/dialogs/dlgindselhub.h"
#include "reports/drawset.h"
#include "ui/formviewex.h"

#include <QImage>
#include <QSet>

class CDS_HmHub;
class CSSheetSorvane;

class CRViewSSelHub : public CFormViewEx, public CDrawSet, public IHubResultView {
    Q_OBJECT
public:
    enum : int { kRightViewIndex = CDlgIndSelHub::kRightViewIndex, kHubSheetId = 1745, kStationSheetId = 1024 };
    static constexpr int kMinimumWidth = 900;
    static constexpr double kPictureScale = 0.35;
    // Context menu commands.
    enum : int {
        ID_DELETE = 9862, ID_COPY = 9864, ID_PASTE = 9865, ID_EDITACCESSORIES = 9867, ID_COPYACCESSORIES = 9868,
        ID_PASTEACCESSORIES = 9869, ID_LOCK = 9870, ID_UNLOCK = 9871, ID_LOCKCOLUMN = 9872, ID_UNLOCKCOLUMN = 9873,
        ID_LOCKALL = 9874, ID_UNLOCKALL = 9875, ID_CATALOGUESHEET = 9881,
    };

    explicit CRViewSSelHub(QWidget* parent = nullptr);
    ~CRViewSSelHub() override;

    // Both grid windows exist (the sheets made first).
    bool IsCreated();
    // IHubResultView: the dialog's temporary hub built again into both sheets.
    void Redraw() override;
    CDS_HmHubStation* GetPendingStationFlow(double& q) override;
    void CommitPendingEdit() override;
    // Both sheets built again for the hub (nothing while a grid window is missing).
    void Redraw(CDS_HmHub* hub);
    // Rows filled again, pictures drawn again, layout.
    void RefreshAll();
    // The hub dialog still waits for the application choice ("Select One").
    static bool IsHubDialogWaiting();
    void UpdateDialogSelectButton(CDS_HmHub* hub);
    void RefillMeasuringValveList();

    // The sheets, made on the first asking.
    CSSheetSorvane* GetHubSheet();
    CSSheetSorvane* GetStationSheet();
    const QImage& GetHubPicture() const { return m_HubPicture; }
    const QImage& GetSchemePicture() const { return m_SchemePicture; }
    // Where the pictures are painted in the view's content, before scrolling; empty without one.
    QRect GetHubPictureRect() const;
    QRect GetSchemePictureRect() const;
    // The hub sheet's top in the content: below both pictures.
    int SheetsTop() const;

    // The view scrolled by its bars until the sheet's active cell shows whole (its start first
    // where the view is smaller): the sheets do not scroll themselves, and the cell the user
    // moved to by a key or a click is where the next keys are typed.
    void ShowActiveCell(CSSheetSorvane* sheet);

    // The menu for the cell of the sheet (its row and column become the menu cell): false when
    // no menu is shown (dialog waiting, header row, a row without module); the enabled commands
    // then answer IsCommandEnabled.
    bool PrepareContextMenu(CSSheetSorvane* sheet, int col, int row);
    bool IsCommandEnabled(int id) const { return m_Enabled.contains(id); }
    // Runs a command of the menu on the menu cell; nothing when it is not enabled.
    void RunCommand(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The sheets made once, and laid out; whether both grid windows exist.
    bool MakeSheets();
    void CreateSheets();
    void ConnectSheet(CSSheetSorvane* sheet);
    void DrawPictures(CDS_HmHub* hub);
    void LayoutSheets();
    void UpdateScrollBars();
    void Relayout();
    void DeleteStation();
    void EditAccessories();
    void CopyAccessories();
    void PasteAccessories();
    void LockCell(bool lock);
    void LockColumn(bool lock);
    void LockAll(bool lock);
    void ShowCatalogueSheet();
    CDS_HydroMod* MenuModule() const;
    // The station valve of a station, the partner valve of the hub: its catalogue product.
    CData* MenuProduct() const;

    CSSheetSorvane* m_pHubSheet = nullptr;     // owned (child of the viewport)
    CSSheetSorvane* m_pStationSheet = nullptr; // owned (child of the viewport)
    CSSheetSorvane* m_pCurrent = nullptr;      // not owned
    QImage m_HubPicture;
    QImage m_SchemePicture;
    int m_iMenuRow = 0, m_iMenuCol = 0;
    bool m_bCreated = false;
    QSet<int> m_Enabled;
};

// The hub view the frame made (its constructor sets it); null before and after it lives.
extern CRViewSSelHub* pRViewSSelHub;

// The view's registration with the frame as right view 16.
void RegisterHubSelectionView();
