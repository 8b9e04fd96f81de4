#pragma once
// The question of the direct selection's text export (template 2093): every object ("All":
// deleted, hidden and unavailable ones too) or only the available ones. Both buttons accept the
// dialog; closing it otherwise cancels the export. GUI thread only.

#include "ui/dialogext.h"

class QPushButton;

class CDlgDirSelExport : public CDialogExt {
    Q_OBJECT
public:
    static constexpr int IDD = 2093;
    enum : int { IDC_STATICQUESTION = 1361, IDC_BUTTONALL = 1362, IDC_BUTTONAVAILABLE = 1363 };

    explicit CDlgDirSelExport(QWidget* parent = nullptr);
    ~CDlgDirSelExport() override;

    void OnBnClickedAll();
    void OnBnClickedAvailable();
    // True after "All"; false after construction and after "Available".
    bool IsExportAll() const { return m_bExportAll; }

    QPushButton* GetAllButton() const { return m_pAll; }
    QPushButton* GetAvailableButton() const { return m_pAvailable; }

private:
    bool m_bExportAll = false;
    QPushButton* m_pAll;
    QPushButton* m_pAvailable;
};
