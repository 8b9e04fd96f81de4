#pragma once
// The information window of the Dp-controller selection for now: a modeless window beside its
// owner dialog that lists, as plain lines, the installation and values the owner last gave
// (SetSelectionData) and the chosen controller and measuring valve. Its OK and Cancel (and the
// window's close button) hide it and post 2825 to the owner. The schematic window of the engineering
// tools replaces it.
//
// Invariant: the object lives as long as its owner; "the window exists" means it is shown. Values
// SI (Pa; a Kvs in m3/h at 1 bar). GUI thread only.

#include "ui/dialogext.h"

#include <QPointer>

class CDB_Product;
class QLabel;
class QPushButton;

// Posted to the owner dialog when the information window closes itself.
constexpr quint32 WM_USER_DPCINFOWNDCLOSED = 2825;

class CDlgInfoSSelDpC : public CDialogExt {
    Q_OBJECT
public:
    explicit CDlgInfoSSelDpC(QWidget* owner);
    ~CDlgInfoSSelDpC() override;

    // Shows the window; true.
    bool CreateModeless();
    // Hides the window without telling the owner.
    void DestroyWindow();
    bool HasWindow() const { return isVisible(); }

    // What the owner shows: Dp stabilised on (0 branch, 1 control valve), measuring valve (0
    // primary, 1 secondary), DpC location (0 return, 1 supply, 2 any), whether the Dp or Kvs is
    // known, the Dp to draw (Pa, 0 for none) and the Dp (Pa) or Kvs entered.
    void SetSelectionData(int dpStab, int mvLoc, int dpcLoc, bool dpKnown, double dpToDraw, double dpOrKvs);
    // The chosen controller and measuring valve; null for none.
    void SetProducts(const CDB_Product* dpc, const CDB_Product* mv);

    // The lines shown, top down.
    QStringList GetLines() const;
    QPushButton* GetpButtonOK() const { return m_pOK; }
    QPushButton* GetpButtonCancel() const { return m_pCancel; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Refresh();
    void CloseAndTell();

    QPointer<QWidget> m_pOwner;
    QLabel* m_pText;
    QPushButton* m_pOK;
    QPushButton* m_pCancel;
    QStringList m_Values;
    QStringList m_Products;
};
