#pragma once
// The valve pages of the technical parameters: balancing valves, control valves, Dp controllers,
// pressure-independent control valves and fixed orifices. Each edits its Dp limits (and the
// control valves' authorities and flags) in PARAM_TECH on the pattern of CDlgTPPage. The edits
// refuse values below 1000 Pa while the user types (and, on the control page, above the record's
// Dp entry limit; the authorities above 1). GUI thread only.

#include "dialogs/techparam/tppage.h"

class QCheckBox;

// Balancing valves (template 346): minimum and maximum Dp, the maximum judged first.
class CDlgTPPageBv : public CDlgTPPage {
    Q_OBJECT
public:
    enum : int { IDC_EDIT_MIN = 1156, IDC_EDIT_MAX = 1157 };
    CDlgTPPageBv();
    bool OnInitDialog() override;
    void Init(bool fromCatalogue) override;
    void Save(const QString& section) override;
    bool Verify() override;
    CExtEdit* GetMinEdit() const { return m_pMin; }
    CExtEdit* GetMaxEdit() const { return m_pMax; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    CExtEdit* m_pMin;
    CExtEdit* m_pMax;
    double m_dValvMinDp = 0;
    double m_dValvMaxDp = 0;
};

// Control valves (template 405): the two target authorities, three Dp minima and maxima and the
// two flags; the Dp edits go up to the record's Dp entry limit, which the page does not change.
class CDlgTPPageCv : public CDlgTPPage {
    Q_OBJECT
public:
    enum : int {
        IDC_EDIT_AUTHOR = 1799,
        IDC_EDIT_AUTHCSTFLOW = 1807,
        IDC_EDIT_DPONOFF = 1798,
        IDC_EDIT_MINDPPROP = 1795,
        IDC_EDIT_MAXDPPROP = 1797,
        IDC_CHECK_REYNARD = 1794,
        IDC_CHECK_DPCPBAND = 1796,
    };
    CDlgTPPageCv();
    bool OnInitDialog() override;
    void Init(bool fromCatalogue) override;
    void Save(const QString& section) override;
    bool Verify() override;
    CExtEdit* GetEdit(int id) const;
    QCheckBox* GetReynardCheck() const { return m_pReynard; }
    QCheckBox* GetDpCPBandCheck() const { return m_pDpCPBand; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool VerifyAuthorities();
    bool VerifyDps();

    CExtEdit* m_pAuthor;
    CExtEdit* m_pAuthCstFlow;
    CExtEdit* m_pDpOnOff;
    CExtEdit* m_pMinDpProp;
    CExtEdit* m_pMaxDpProp;
    QCheckBox* m_pReynard;
    QCheckBox* m_pDpCPBand;
    double m_dCvMinAuthor = 0;
    double m_dCvMinAuthCstFlow = 0;
    double m_dCvMinDpOnOff = 0;
    double m_dCvMinDpProp = 0;
    double m_dCvMaxDpProp = 0;
    int m_iCvDefKvReynard = 0;
    int m_iCvUseDpCPBand = 0;
};

// Dp controllers (template 382): the lowest Dp of a fully open controller, hiding those below
// it, measuring valves of the controller's size only.
class CDlgTPPageDpC : public CDlgTPPage {
    Q_OBJECT
public:
    enum : int { IDC_EDIT_MINDP = 1635, IDC_CHECK_HIDE = 1638, IDC_CHECK_SAMESIZE = 1148 };
    // Dp controllers and pressure-independent valves accept at most 50 kPa.
    static constexpr double kMaxDp = 50000;
    CDlgTPPageDpC();
    bool OnInitDialog() override;
    void Init(bool fromCatalogue) override;
    void Save(const QString& section) override;
    bool Verify() override;
    CExtEdit* GetMinDpEdit() const { return m_pMinDp; }
    QCheckBox* GetHideCheck() const { return m_pHide; }
    QCheckBox* GetSameSizeCheck() const { return m_pSameSize; }

private:
    CExtEdit* m_pMinDp;
    QCheckBox* m_pHide;
    QCheckBox* m_pSameSize;
    double m_dDpCMinDp = 0;
    int m_iDpCHide = 0;
    int m_iMvWithSameSize = 0;
};

// Pressure-independent control valves (template 803): the lowest Dp of the fully open Dp
// control part, hiding the valves below it.
class CDlgTPPagePICv : public CDlgTPPage {
    Q_OBJECT
public:
    enum : int { IDC_EDIT_MINDP = 1635, IDC_CHECK_HIDE = 1638 };
    CDlgTPPagePICv();
    bool OnInitDialog() override;
    void Init(bool fromCatalogue) override;
    void Save(const QString& section) override;
    bool Verify() override;
    CExtEdit* GetMinDpEdit() const { return m_pMinDp; }
    QCheckBox* GetHideCheck() const { return m_pHide; }

private:
    CExtEdit* m_pMinDp;
    QCheckBox* m_pHide;
    double m_dPICvMinDp = 0;
    int m_iPICvHide = 0;
};

// Fixed orifices (template 347): minimum and maximum signal, the minimum judged first.
class CDlgTPPageFo : public CDlgTPPage {
    Q_OBJECT
public:
    enum : int { IDC_EDIT_MIN = 1159, IDC_EDIT_MAX = 1160 };
    CDlgTPPageFo();
    bool OnInitDialog() override;
    void Init(bool fromCatalogue) override;
    void Save(const QString& section) override;
    bool Verify() override;
    CExtEdit* GetMinEdit() const { return m_pMin; }
    CExtEdit* GetMaxEdit() const { return m_pMax; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    CExtEdit* m_pMin;
    CExtEdit* m_pMax;
    double m_dFoMinDp = 0;
    double m_dFoMaxDp = 0;
};
