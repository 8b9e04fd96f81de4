#pragma once
// The modeless "Information on selection" window (template 352) beside the Dp-controller
// selection: the installation of the Dp-controlled circuit for the chosen arrangement, with
// dimension arrows and texts for the pressure drops, Hmin, the settings in turns, the
// controller's Dpl range and, when the Dp is stabilised across a control valve, the valve's
// coefficient and its authority. The scheme pieces come from the registered Dp-controller
// scheme picture (app/dpcschemepicture.h); this window writes only texts and arrows on it.
//
// The picture is built lying on its side (x to the right, y downwards) and shown turned a
// quarter counter-clockwise, so texts written at -90 degrees read across the screen. Enter and
// Escape (and the close box) post 2825 with 1 or 2 to the owner and leave the window to it;
// without an owner they simply hide it. A windowless instance builds the same picture for a
// still image. Invariant: values SI (Pa; the typed value a Pa or a Kv in m3/h); the products
// count only while their flag is set, and SetSelectionData clears both. GUI thread only.

#include "core/data.h"
#include "dialogs/tools/dlginfossel.h"

#include <QImage>
#include <QString>

class CDB_DpCCharacteristic;
class CDB_DpController;
class IDpCSchemePicture;

// Posted to the owner when the user closes the window: wParam 1 OK, 2 Cancel.
constexpr quint32 WM_USER_DPCINFOCLOSE = 2825;

class CDlgInfoSSelDpC : public CDlgInfoSSel {
    Q_OBJECT
public:
    static constexpr int kTemplate = 352;

    explicit CDlgInfoSSelDpC(QWidget* owner);
    ~CDlgInfoSSelDpC() override;

    // Hides the window; the selection data stay, the products are forgotten.
    void DestroyWindow();

    // Dp stabilised (0 across the branch, 1 across the control valve), measuring valve (0
    // primary, 1 secondary), controller (0 return, 1 supply pipe), Dp known, the stabilised Dp
    // (Pa) and the typed value (the branch Dp in Pa, or the control valve's Kv). Forgets both
    // products, sets the paint flag and redraws the window when it exists.
    void SetSelectionData(int dpStab, int mvLoc, int dpcLoc, bool dpKnown, double dp, double typed);
    // The measuring valve with its Dp at the setting, its Dp fully open (Pa) and the setting
    // (turns). No redraw.
    void SetProduct(const IDPTR& measuringValve, double mvDp, double mvDp100, double setting);
    // The controller with its Dp min (Pa) and whether its range suits the selection; none only
    // clears the characteristic. No redraw.
    void SetDpController(CDB_DpController* dpc, double dpmin, bool ok);
    // SetSelectionData again with the stored values: the products are forgotten.
    void Refresh();

    // The scheme with its texts and arrows on the picture; false (the picture as the builder
    // left it, to be discarded) when there is no picture or no scheme for the arrangement.
    bool BuildPicture(IDpCSchemePicture* picture) const;
    // The same on a new picture of the registered builder, taken as an image; a null image
    // when there is none.
    QImage BuildPicture() const;
    // The picture fitted to the window once SetSelectionData gave the values; null before.
    QImage RenderedPicture() const override;
    bool IsPaintSet() const { return m_bPaint; }
    // The stabilised Dp given last (Pa), and whether the products are set.
    double GetDp() const { return m_dDp; }
    bool IsDpCSet() const { return m_bDpCSet; }
    bool IsMvSet() const { return m_bMvSet; }

protected:
    // Only the position is remembered: the window keeps its size.
    void resizeEvent(QResizeEvent* e) override;

private:
    class Writer;
    void Reset();
    double Hmin() const;
    void DrawBranch(Writer& w) const;
    void DrawControlValve(Writer& w) const;
    // The setting of the controller for the Dpl as text with " turns"; "-" outside its curve.
    QString DpCSetting(double dpl, int decimals, bool removeZeros) const;

    IDPTR m_DpCIDPtr;
    IDPTR m_MvIDPtr;
    int m_iDpStab = 0;
    int m_iMvLoc = 0;
    int m_iDpCLoc = 0;
    bool m_bDpKnown = false;
    double m_dDp = 0;
    double m_dTyped = 0;
    double m_dMvDp = 0;
    double m_dMvDp100 = 0;
    double m_dMvSetting = 0;
    bool m_bDpCSet = false;
    bool m_bMvSet = false;
    double m_dDpmin = 0;
    bool m_bDpCOk = false;
    CDB_DpCCharacteristic* m_pDpCChar = nullptr;
    double m_dPB = 0;
    bool m_bPBAbsolute = false;
    QString m_strRange;
    bool m_bPaint = false;
};
