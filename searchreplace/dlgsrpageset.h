#pragma once
// The set page of "Search and Replace": splits valve-actuator sets of the checked circuits or
// selections into separate products, or groups valves and actuators into catalogue sets. The
// page finds nothing itself: the dialog marks what fits the chosen operation, and Start hands
// the fitting ones to Apply.
//
// Invariant: every change of operation is told to the handler (when one is set), which re-marks
// its tree. GUI thread only.

#include "dialogs/proppages/dlgctrlproppage.h"

#include <vector>

class CDS_HydroMod;
class CSRButtonText;
class QLabel;
class QRadioButton;

class CDlgSRPageSet : public CDlgCtrlPropPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 2076;
    enum : int { IDC_STATIC_OPERATION = 1286, IDC_GROUPBOX = 1259, IDC_SPLIT = 1257, IDC_GROUP = 1258 };

    class IDlgSRPageSetNotificationHandler {
    public:
        virtual ~IDlgSRPageSetNotificationHandler() = default;
        virtual void OnSplitSelected() = 0;
        virtual void OnGroupSelected() = 0;
        virtual void OnShowItem(CDS_HydroMod* module) = 0;
    };

    explicit CDlgSRPageSet(QWidget* parent = nullptr);
    ~CDlgSRPageSet() override;

    void SetNotificationHandler(IDlgSRPageSetNotificationHandler* handler) { m_pNotify = handler; }

    // The texts, split checked.
    bool OnInitDialog() override;
    // Hands the scope and the matches (2 items) to the replacement window; false when none was
    // shown.
    bool Apply(const std::vector<quintptr>& params) override;

    bool IsSplitChecked() const;
    bool IsGroupChecked() const;

protected:
    bool event(QEvent* e) override;

private:
    IDlgSRPageSetNotificationHandler* m_pNotify = nullptr;
    QLabel* m_pOperationLabel;
    QRadioButton* m_pRadioSplit;
    QRadioButton* m_pRadioGroup;
    CSRButtonText* m_pSplitText;
    CSRButtonText* m_pGroupText;
};
