#pragma once
// The modeless "Information on selection" window (template 24526) beside the combined Dp
// controller and balancing-control valve selection: the connection scheme of the valve the result
// view suggests, with the shut-off valve of "With VRS" when one is chosen, and on it the Dpl (the
// typed Dp, else "Dp branch" with the valve's Dpl range), Hmin, the valve's Dpmin, the shut-off
// valve's Dp and, with a shut-off valve, the presetting in turns. The scheme pieces come from the
// registered scheme picture (app/dpcschemepicture.h); this window writes texts and lines on it.
//
// The picture is built lying on its side (x to the right, y downwards) and shown turned a
// quarter and scaled, aspect kept. Enter and Escape (and the close box) post 2879 with 1 or 2 to
// the owner, which destroys the window; without an owner they simply hide it.
// Invariant: nothing is painted until a Reset after the last Clear; values SI (Pa, m3/s,
// kg/m3); every Reset forgets the valve and the shut-off valve. GUI thread only.

#include "core/data.h"
#include "dialogs/tools/dlginfossel.h"
#include "indsel/dialogs/dlgindseldpcbcv.h"

#include <QImage>
#include <QString>

class CDB_DpCBCValve;
class CDB_DpCBCVCharacteristic;
class CDB_ShutoffValve;
class IDpCSchemePicture;

class CDlgInfoSSelDpCBCV : public CDlgInfoSSel, public IDpCBCVInfoWindow {
    Q_OBJECT
public:
    static constexpr int kTemplate = 24526;
    // Anchor functions of the combined valve and the shut-off valve in the scheme.
    static constexpr int kFuncDpCBCV = 9;
    static constexpr int kFuncShutoff = 8;

    explicit CDlgInfoSSelDpCBCV(QWidget* owner);
    ~CDlgInfoSSelDpCBCV() override;

    bool HasWindow() const override { return m_bWindow; }
    void CreateInfoWindow() override { CreateModeless(); }
    // Hides the window and forgets the valve; nothing without window.
    void DestroyInfoWindow() override;
    // Reset again with the stored Dp branch and scheme flag; then the owner's result view gives
    // its chosen valve and shut-off valve again.
    void Refresh() override;

    // Every value back to its start: no valve, no shut-off valve, scheme flag 1, nothing painted.
    void Clear();
    // Clears, keeps the Dp branch (Pa; 0 none) and the scheme flag (1: the scheme with the
    // shut-off valve), allows painting and redraws the window when it exists.
    void Reset(double dpBranch, int schemeFlag);
    // The valve with its Dp (Pa), whether its values hold, the flow (m3/s) and density (kg/m3);
    // null forgets the valve only. No redraw.
    void SetDpCBCV(CDB_DpCBCValve* valve, double valveDp, bool valuesValid, double q, double rho);
    // The shut-off valve with its Dp (Pa); null forgets it only. No redraw.
    void SetShutoffValve(CDB_ShutoffValve* valve, double dp);

    // The codes of "DPCBCVSCHEME_TAB" the scheme flag asks for: (0, 0) for 1, else (0, 2).
    std::pair<int, int> SchemeCodes() const { return {0, m_iSchemeFlag == 1 ? 0 : 2}; }
    // Hmin (Pa): the valve's Dpmin at the flow with the shut-off valve's Dp; 0 for no combined
    // valve or a flow not above 0.
    double Hmin() const;
    // The scheme with its texts on the picture; false (the picture to be discarded) when there is
    // no picture or no scheme for the codes.
    bool DrawScheme(IDpCSchemePicture* picture) const;
    // The same on a new picture of the registered builder; a null image when none is drawn.
    QImage BuildPicture() const;
    // What the window shows: the picture turned a quarter and fitted to the client size; null
    // before a reset or without scheme.
    QImage RenderedPicture() const override;
    bool IsRepaintSet() const { return m_bRepaint; }
    bool IsDpCBCVSet() const { return m_bValveSet; }
    bool IsShutoffValveSet() const { return m_bShutoffSet; }
    const IDPTR& GetShutoffIDPtr() const { return m_ShutoffIDPtr; }
    const IDPTR& GetDpCBCVIDPtr() const { return m_ValveIDPtr; }
    // The presetting text with " turns"; empty without characteristic.
    QString PresettingText() const;

private:
    IDPTR m_ValveIDPtr;
    IDPTR m_ShutoffIDPtr;
    int m_iSchemeFlag = 1;
    double m_dQ = 0;
    double m_dRho = 0;
    double m_dValveDp = 0;
    double m_dDpBranch = 0;
    double m_dShutoffDp = 0;
    bool m_bValveSet = false;
    bool m_bShutoffSet = false;
    bool m_bValuesValid = false;
    CDB_DpCBCVCharacteristic* m_pChar = nullptr;
    QString m_strDplRange;
    bool m_bRepaint = false;
};
