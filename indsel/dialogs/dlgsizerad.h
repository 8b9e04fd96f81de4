#pragma once
// The radiator-sizing tool as the radiator-valve dialog reaches it, for now a small modeless
// dialog (template 363): the user types a flow and, when known, an available Dp with its check,
// then takes the data over (2832) or closes (2831, wparam 2). Both messages are posted to the
// receiver, which reads the radiator block with GetRadInfos. It is replaced by the full
// radiator-sizing dialog of the engineering tools.
//
// Invariant: m_RadInfos holds SI values (m3/s, Pa) and changes only on take-over or
// ResetRadInfos; the receiver is looked up by its window id, so a receiver that has gone gets
// nothing. GUI thread only.

#include "project/radinfos.h"

#include <QDialog>
#include <QString>

class CDataBase;
class QCheckBox;
class QLineEdit;
class QLabel;
class QPushButton;

// Posted by the sizing dialog to its receiver.
constexpr quint32 WM_USER_CLOSERADSIZING = 2831;
constexpr quint32 WM_USER_APPLYRADSIZING = 2832;

// What the radiator-valve dialog hands the sizing dialog: its valve type (-1 none) and seven
// catalogue IDs (family, type, connection, version, return family, connection, version).
struct RadSizingTexts {
    static constexpr int kTextCount = 7;
    int iIndex = -1;
    QString strTexts[kTextCount];

    RadSizingTexts() { Reset(); }
    ~RadSizingTexts() = default;
    void Reset();
};

class CDlgSizeRad : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 363, IDC_EDITFLOW = 1038, IDC_EDITDP = 1039, IDC_CHECKDP = 1053 };

    // The receiver of 2831 and 2832 is the dialog's parent.
    explicit CDlgSizeRad(QWidget* receiver);
    ~CDlgSizeRad() override;

    // The project the sizing works for (not owned; kept only).
    void SetProjectDatabase(CDataBase* db) { m_pProjectDB = db; }
    // The radiator block all zero.
    void ResetRadInfos() { m_RadInfos = RadInfos(); }
    const RadInfos& GetRadInfos() const { return m_RadInfos; }
    // Makes and shows the window; true.
    bool Create();
    bool IsCreated() const { return m_bCreated; }
    // The valve choices of the caller, kept and marked as given.
    void SetRadSizingTexts(const RadSizingTexts& texts);
    const RadSizingTexts& GetRadSizingTexts() const { return m_Texts; }
    bool AreTextsGiven() const { return m_bTextsGiven; }

    QLineEdit* GetpEditFlow() const { return m_pFlow; }
    QLineEdit* GetpEditDp() const { return m_pDp; }
    QCheckBox* GetpCheckDp() const { return m_pCheckDp; }
    QPushButton* GetpButtonApply() const { return m_pApply; }
    QPushButton* GetpButtonClose() const { return m_pClose; }

    // The typed flow and Dp (user units) into the block, then 2832 posted; an unreadable or
    // non-positive flow stops with message 21468.
    void OnApply();
    // 2831 with wparam 2 posted; the receiver hides the window.
    void OnCloseSizing();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    quint32 m_ReceiverId = 0;
    CDataBase* m_pProjectDB = nullptr;
    RadInfos m_RadInfos;
    RadSizingTexts m_Texts;
    bool m_bTextsGiven = false;
    bool m_bCreated = false;
    QLineEdit* m_pFlow;
    QLineEdit* m_pDp;
    QCheckBox* m_pCheckDp;
    QLabel* m_pFlowUnit;
    QLabel* m_pDpUnit;
    QPushButton* m_pApply;
    QPushButton* m_pClose;
};
