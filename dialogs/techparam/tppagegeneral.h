#pragma once
// The pages under "General" of the technical parameters besides the valve pages: the root page
// (old valves, the valve picture style), device sizes, radiator valves, pipes, and with the
// pressure-maintenance category the pressure-maintenance and water-quality pages. Each follows
// CDlgTPPage: a copy of its PARAM_TECH fields filled by Init, judged by Verify, stored and
// written to the profile by Save. GUI thread only.

#include "dialogs/techparam/tppage.h"

class CXGroupBox;
class QCheckBox;
class QRadioButton;
class QSpinBox;

// The root page "General" (template 1889): the project's switch that shows old valves
// (PERSIST_DATA) and the application's valve image type. It has no catalogue default.
class CDlgTPPageGen : public CDlgTPPage {
    Q_OBJECT
public:
    enum : int {
        IDC_CHECK_OLDVALVES = 1103,
        IDC_RADIO_IMAGES = 1104,
        IDC_RADIO_HVAC = 1105,
        IDC_RADIO_LOCHVAC = 1106,
        IDC_GROUP = 1107,
    };
    CDlgTPPageGen();
    bool OnInitDialog() override;
    // From the project only: true does nothing.
    void Init(bool fromCatalogue) override;
    // The switch and the image type from the controls (window created), then the image type as
    // the profile integer "Valve image type".
    void Save(const QString& section) override;
    QCheckBox* GetOldValvesCheck() const { return m_pOldValves; }
    QRadioButton* GetRadio(int id) const;

private:
    QCheckBox* m_pOldValves;
    CXGroupBox* m_pGroup;
    QRadioButton* m_pImages;
    QRadioButton* m_pHvac;
    QRadioButton* m_pLocHvac;
};

// Device sizes (template 348): how many sizes above and below its pipe a valve may have. The
// page shows both as counts of 0 or more; the record keeps SizeShiftAbove >= 0 and SizeShift
// <= 0 (sizes below as a negative shift). "only with the same size" stores 0 and 0.
class CDlgTPPageDevSize : public CDlgTPPage {
    Q_OBJECT
public:
    enum : int {
        IDC_RADIO_SAME = 1169,
        IDC_RADIO_UPTO = 1170,
        IDC_EDIT_ABOVE = 1282,
        IDC_EDIT_BELOW = 1280,
    };
    CDlgTPPageDevSize();
    bool OnInitDialog() override;
    void Init(bool fromCatalogue) override;
    void Save(const QString& section) override;
    QRadioButton* GetSameRadio() const { return m_pSame; }
    QRadioButton* GetUptoRadio() const { return m_pUpto; }
    // The counts with their up-down arrows: 1282 above, 1280 below the pipe size.
    QSpinBox* GetAboveSpin() const { return m_pAbove; }
    QSpinBox* GetBelowSpin() const { return m_pBelow; }

private:
    void EnableCounts(bool on);
    void ReadCounts();

    QRadioButton* m_pSame;
    QRadioButton* m_pUpto;
    QSpinBox* m_pAbove;
    QSpinBox* m_pBelow;
    int m_iSizeShiftAbove = 0;
    int m_iSizeShift = 0;
};

// Radiator valves (template 367): default available Dp, room and supply temperature.
class CDlgTPPageRad : public CDlgTPPage {
    Q_OBJECT
public:
    enum : int { IDC_EDIT_DP = 1552, IDC_EDIT_ROOMT = 1554, IDC_EDIT_SUPPLYT = 1558 };
    CDlgTPPageRad();
    bool OnInitDialog() override;
    void Init(bool fromCatalogue) override;
    void Save(const QString& section) override;
    // Every edit judged in turn; each empty one shows its own 21468.
    bool Verify() override;
    CExtEdit* GetEdit(int id) const;

private:
    CExtEdit* m_pDp;
    CExtEdit* m_pRoomT;
    CExtEdit* m_pSupplyT;
    double m_dTrvDefDpTot = 0;
    double m_dTrvDefRoomT = 0;
    double m_dTrvDefSupplyT = 0;
};

// Pipes (template 349): target and maximum linear Dp (Pa/m) and velocity (m/s), the target
// velocity optional. While it is unused, lowering the maximum velocity below the target pulls
// the (disabled) target down on focus loss, and Verify does not compare the two.
class CDlgTPPagePipes : public CDlgTPPage {
    Q_OBJECT
public:
    // "The target value should be lower than the maximum value.\r\nPlease, type another value."
    static constexpr int kIdsTargetAboveMax = 22485;
    enum : int {
        IDC_EDIT_TARGDP = 1161,
        IDC_EDIT_MAXDP = 1162,
        IDC_EDIT_TARGVEL = 1163,
        IDC_EDIT_MAXVEL = 1164,
        IDC_CHECK_VTARG = 1718,
    };
    CDlgTPPagePipes();
    bool OnInitDialog() override;
    void Init(bool fromCatalogue) override;
    void Save(const QString& section) override;
    // All four edits judged, also after a failure.
    bool Verify() override;
    CExtEdit* GetEdit(int id) const;
    QCheckBox* GetTargetVelocityCheck() const { return m_pVtargUsed; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void EnableTargetVelocity();
    void OnMaxVelocityLeft();
    bool VerifyVelocities();

    CExtEdit* m_pTargDp;
    CExtEdit* m_pMaxDp;
    CExtEdit* m_pTargVel;
    CExtEdit* m_pMaxVel;
    QCheckBox* m_pVtargUsed;
    double m_dPipeTargDp = 0;
    double m_dPipeMaxDp = 0;
    double m_dPipeTargVel = 0;
    double m_dPipeMaxVel = 0;
    int m_iPipeVtargUsed = 0;
};

// Pressure maintenance (template 2096): vessels and vacuum degassers in parallel, the vessels'
// pressure·volume limit (shown in the user's pressure unit times volume unit) and the accepted
// derogation from the nominal volume (%). The counts and the derogation are plain numbers.
// Verify refuses only an empty edit.
class CDlgTPPagePM : public CDlgTPPage {
    Q_OBJECT
public:
    enum : int {
        IDC_CHECK_PVLIMIT = 1146,
        IDC_EDIT_PVLIMIT = 1389,
        IDC_EDIT_VESSELS = 1388,
        IDC_EDIT_DEGASSERS = 1392,
        IDC_EDIT_DEROGATION = 1435,
    };
    // The highest derogation, %.
    static constexpr double kMaxDerogation = 5.0;
    CDlgTPPagePM();
    bool OnInitDialog() override;
    void Init(bool fromCatalogue) override;
    // An entry that was changed but does not read, or lies outside its edit's limits, keeps the
    // value the edit last accepted.
    void Save(const QString& section) override;
    bool Verify() override;
    CExtEdit* GetEdit(int id) const;
    QCheckBox* GetLimitCheck() const { return m_pUseLimit; }

private:
    void EnableLimit();

    QCheckBox* m_pUseLimit;
    CExtEdit* m_pLimit;
    CExtEdit* m_pVessels;
    CExtEdit* m_pDegassers;
    CExtEdit* m_pDerogation;
    // The texts Init showed: an edit whose text is unchanged keeps the record's exact value.
    QString m_strShownLimit;
    QString m_strShownDerogation;
    double m_dPressureVolumeLimit = 0;
    double m_dDerogation = 0;
};

// Water quality (template 2101): the make-up water hardness of the project. New projects take
// theirs from the product database, not from the profile value this page writes.
class CDlgTPPageWQ : public CDlgTPPage {
    Q_OBJECT
public:
    enum : int { IDC_EDIT_HARDNESS = 1387 };
    // The hardness limits, mol/m³ (0 to 1572.4 °dH).
    static constexpr double kMaxHardness = 280.39479587;
    // "New projects take their make-up water hardness from the product database."
    static constexpr int kIdsHardnessTip = 24607;
    CDlgTPPageWQ();
    bool OnInitDialog() override;
    void Init(bool fromCatalogue) override;
    void Save(const QString& section) override;
    bool Verify() override;
    CExtEdit* GetHardnessEdit() const { return m_pHardness; }

private:
    CExtEdit* m_pHardness;
    QString m_strShown;
    double m_dHardness = 0;
};
