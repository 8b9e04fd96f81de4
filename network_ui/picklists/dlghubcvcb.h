#pragma once
// The hub station's control-valve pop-up: dropped under the station's control-valve cell of the
// hub selection sheet, five drop-down lists define the valve (none, given by its Kv or Cv value,
// or a product of the catalogue range; its control type; for the range its connection, version
// and pressure class). There is no OK button: the choice is written into the station each time
// the pop-up loses activation, and the host then hears through CSSheet::OnSpreadComboClosed,
// always with modified false (it reads the station again).
//
// Invariant: every change of an upper list refills the lists below it; a list with one entry is
// selected and disabled, an empty one disabled. One object per host sheet, reused for every
// station. GUI thread only.

#include "ui/dlgspreadcb.h"

class CDS_HmHubStation;
class CExtComboBox;
class QLabel;

class CDlgHubCvCB : public CDlgSpreadCB {
    Q_OBJECT
public:
    // The five lists and their labels; no window yet.
    explicit CDlgHubCvCB(CSSheet* host);
    ~CDlgHubCvCB() override;

    // Stores the station and the cell and opens the pop-up, or initialises the open window
    // again for this station. False, nothing shown, without station or for a cell outside the
    // host.
    bool OpenAtCell(CDS_HmHubStation* station, int col, int row);
    bool OnInitDialog() override;
    // Just below the host cell at the pop-up's own size (GetCellScreenRect).
    void PositionAndShow() override;
    // On losing activation the choice is saved before the base closes the pop-up.
    void OnActivate(int state) override;

    // Writes the lists' values into the station (CDS_HmHubStation::SetCvMode), which re-sizes.
    void SaveChoice();

    enum Combo { CvChoice, CtrlType, Connection, Version, PN, ComboCount };
    CExtComboBox* GetCombo(Combo which) const { return m_pCombo[which]; }
    QLabel* GetLabel(Combo which) const { return m_pLabel[which]; }
    CDS_HmHubStation* GetStation() const { return m_pStation; }

private:
    void FillCvChoices();
    void OnCvChoiceChanged();
    void FillCtrlTypes();
    void OnCtrlTypeChanged();
    void FillConnections();
    void FillVersions();
    void FillPNs();
    // The list and its label enabled only when there is more than one entry; the first selected.
    void EndFill(Combo which);
    // The selected entry's item data as an int, or as a catalogue record; -1 / null when none.
    int SelectedValue(Combo which) const;
    CData* SelectedRecord(Combo which) const;
    void Select(Combo which, const QVariant& data);
    bool CircuitPipeHasProduct() const;

    CDS_HmHubStation* m_pStation = nullptr;
    CExtComboBox* m_pCombo[ComboCount] = {};
    QLabel* m_pLabel[ComboCount] = {};
    // Refills run by the code itself do not chain through the selection signals.
    bool m_bFilling = false;
};
