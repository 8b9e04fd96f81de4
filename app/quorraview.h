#pragma once
// The right-hand view of the document itself (index 0, an empty form) and the placeholder that
// stands in a right-hand slot whose view no library has registered yet.

#include <QWidget>

class QLabel;

class CQuorraView : public QWidget {
    Q_OBJECT
public:
    explicit CQuorraView(QWidget* parent = nullptr);

    // The first update: the frame lays itself out and creates the other right views, the left
    // pane is pinned, and the view takes the left tabs' dark shadow colour as its background.
    // Runs once; later calls return at once.
    void OnInitialUpdate();
    bool IsInitialized() const { return m_bInitialized; }

private:
    bool m_bInitialized = false;
};

// Shows "<name>: not available yet" (the text 23864 with the view's name).
class CRightViewPlaceholder : public QWidget {
    Q_OBJECT
public:
    CRightViewPlaceholder(int index, const QString& name, QWidget* parent = nullptr);
    int GetIndex() const { return m_iIndex; }
    QString GetText() const;

private:
    int m_iIndex;
    QLabel* m_pLabel;
};
