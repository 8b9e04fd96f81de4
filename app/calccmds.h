#pragma once
// What the frame's calculation, fluid, technical-parameter and pressure-maintenance commands ask
// of the windows of the libraries above the shell, and what their notifications carry. The
// windows implement the interfaces; the frame finds them by asking its views and windows.
//
// The tree refresh is the project tab's WM_USER_PROJTAB_REFRESH with both parameters 0.
// 2873 (WM_USER_PMPREFCHANGE): wParam the code (0 combined functions, 1 the redundancy choice,
// 2 to 11 preferences 1 to 10, 12 the preferences dialog), lParam the new state of a preference
// (1 set, 0 clear; 0 for codes 1 and 12); with code 1 the payload is the chosen entry's ID (a
// QString, empty when none chosen).
//
// Launchers (RegisterCommandLauncher): 9018 and 9034 run the water characteristics dialog on
// the project fluid (mode 1) or the individual-selection fluid (mode 2); 9075 runs the
// pressure-maintenance preferences dialog on the selection tab's preferences and answers IDOK
// exactly when it changed them. GUI thread only.

#include <QtGlobal>

// The selected-products view (right view 9).
class CSelProdPages {
public:
    virtual ~CSelProdPages() = default;
    virtual void RefreshPages() = 0;
    // As RefreshPages, the pages taking the order the selections are stored in.
    virtual void RefreshPagesInStoredOrder() { RefreshPages(); }
    // Brings the page to the front; false when it is not shown.
    virtual bool ActivatePage(int page) { (void)page; return false; }
};

// The selected-products view's GAEB 90 export (D81, or D82 with prices), for the Results tab.
class CSelProdGaebExport {
public:
    virtual ~CSelProdGaebExport() = default;
    virtual void ExportGaeb(bool d82) = 0;
};

// The modeless diversity-factor window: its controls follow the project parameters and the
// frame's mode again.
class CDiversityFactorState {
public:
    virtual ~CDiversityFactorState() = default;
    virtual void UpdateState() = 0;
};
