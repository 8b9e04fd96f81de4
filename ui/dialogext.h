#pragma once
// The base of the program's dialogs: a QDialog that remembers its resource id and paints the
// program's shared dialog background colour. The colour is one setting of the grid and control
// layer that the shell's looks change; dialogs built after a change take the new colour.
// GUI thread only.

#include <QColor>
#include <QDialog>
#include <QString>

// The background colour dialogs take when they ask for the program's; RGB(240, 240, 240) until set.
QColor DialogBackgroundColor();
void SetDialogBackgroundColor(const QColor& colour);

class CDialogExt : public QDialog {
    Q_OBJECT
public:
    // The program's colour as background, or RGB(240, 240, 240) without it.
    explicit CDialogExt(int dialogId, QWidget* parent = nullptr, bool programColour = true);
    ~CDialogExt() override;

    int GetDialogId() const { return m_iDialogId; }
    // Runs once when the window is made; false when the dialog cannot be set up.
    virtual bool OnInitDialog();
    // Hook of the derived pages that colour their controls; nothing here.
    virtual void SetBackColor(const QColor& colour);

protected:
    // Paints the background colour behind every child that does not paint its own.
    void SetBackground(const QColor& colour);

    bool m_bInitialized = false;
    // The profile section that keeps the placement; empty: nothing is remembered.
    QString m_strSectionName;

private:
    int m_iDialogId = 0;
};
