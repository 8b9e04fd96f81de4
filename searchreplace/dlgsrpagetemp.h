#pragma once
// The temperature page of "Search and Replace": among the checked injection circuits of the
// dialog's tree it finds a pair of secondary supply and return temperatures (or all) and puts
// the typed pair in place, circuit by circuit through the "Replace" window; each replacement
// re-sizes the circuit and is logged, and the network is computed once when the window closes.
//
// Invariant: Start and Replace act only while both edits hold numbers inside -273.15 to 374.1
// degC; the matches are consumed from the front, so Find Next never returns to a skipped
// circuit within a run. GUI thread only.

#include "searchreplace/srpopuppage.h"

#include <vector>

class CExtComboBox;
class QLineEdit;

class CDlgSRPageTemp : public CDlgSRPopupPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 2165;
    enum : int { IDC_FIND = 1642, IDC_SUPPLY = 1431, IDC_RETURN = 1252 };
    // The temperatures water can have in the network, degC.
    static constexpr double kMinTemp = -273.15;
    static constexpr double kMaxTemp = 374.1;

    explicit CDlgSRPageTemp(QWidget* parent = nullptr);
    ~CDlgSRPageTemp() override;

    bool OnInitDialog() override;
    void SetTree(CHMTreeListCtrl* tree) override;
    bool Apply(const std::vector<quintptr>& params) override;

    // The text as the edit keeps it while the user types: an out-of-range temperature loses its
    // last character; characters that make no number are removed, but a text on its way to a
    // number ("12a" is not, "1e-", "-" and "." are) stays as typed.
    static QString FilterTemperatureText(const QString& text);

private:
    void BuildControls();
    void RefillFind();
    void CollectMatches();
    void UpdateStart();
    // Both edits hold valid temperatures; the values in degC.
    bool ReadTemperatures(double& supply, double& ret) const;
    void OnEdited(QLineEdit* edit);
    void OnSelChange() override;
    void OnFindNext() override;
    void ShowCircuit();
    void OnReplace() override;
    void AppendLog();
    void OnReplaceAll() override;
    void OnReplaceClosed() override;

    CExtComboBox* m_pComboFind;
    QLineEdit* m_pEditSupply;
    QLineEdit* m_pEditReturn;
    CHMTreeListCtrl* m_pTree = nullptr;
    std::vector<CDS_HydroMod*> m_vecMatches;
    CDS_HydroMod* m_pCurrent = nullptr;
};
