#pragma once
// The tooltip control dialogs own to give their controls hover texts: each registration adds
// one tool for a window, with its own copy of the text; the control watches the tool window and
// shows the text of its first tool when the pointer rests on it.
//
// Invariant: tools are kept in registration order; a tool whose window is destroyed stays
// registered but shows nothing. GUI thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class CMyToolTipCtrl : public QObject {
    Q_OBJECT
public:
    struct Tool {
        QPointer<QWidget> Window; // the tool window, also the tool's id
        QPointer<QWidget> Owner;  // the tool window's parent at registration, null when none
        QString Text;
    };

    explicit CMyToolTipCtrl(QObject* parent = nullptr);
    ~CMyToolTipCtrl() override;

    // Registers one more tool for the window; false (nothing registered) for a null window.
    bool AddToolForWindow(QWidget* window, const QString& text);
    const std::vector<Tool>& GetTools() const { return m_Tools; }
    int GetToolCount() const { return int(m_Tools.size()); }
    // The text the window's first tool shows; empty when it has none.
    QString GetToolText(const QWidget* window) const;
    // Replaces the text of the window's first tool; false (nothing changed) when it has none.
    bool UpdateTipText(const QWidget* window, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<Tool> m_Tools;
};
