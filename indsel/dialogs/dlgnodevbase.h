#pragma once
// What the three no-device dialogs share: a plain QDialog (not the program's coloured dialog
// base) with OK and Cancel, where OK takes effect only while the keyboard focus is on the OK
// button, so that Enter pressed in a list closes nothing; and the list helper that orders
// entries by their texts, as a sorted combo shows them.
//
// Invariant: TakeResults runs only on an accepted OK, right before the dialog closes with
// IDOK; Cancel and Escape leave the caller's data untouched. GUI thread only.

#include <QDialog>
#include <QString>

class CData;
class CSortedList;
class QKeyEvent;
class QLabel;
class QPushButton;

class CDlgNoDevBase : public QDialog {
    Q_OBJECT
public:
    explicit CDlgNoDevBase(QWidget* parent = nullptr);
    ~CDlgNoDevBase() override;

    QPushButton* GetpButtonOK() const { return m_pOK; }
    QPushButton* GetpButtonCancel() const { return m_pCancel; }
    // The OK handler: nothing unless the OK button has the focus; else TakeResults, IDOK.
    void OnOK();

protected:
    // Copies the chosen combination into the caller's data.
    virtual void TakeResults() {}
    void keyPressEvent(QKeyEvent* e) override;
    // A label with its control id and the localised text of the string id.
    QLabel* AddLabel(int controlId, int stringId);
    // The localised text of a string id.
    static QString Text(int stringId);

private:
    QPushButton* m_pOK;
    QPushButton* m_pCancel;
};

// The entries of in, ordered by their texts (letter case ignored, as a sorted combo box orders
// them), into out with keys 0, 1, 2 ...; equal texts keep their order in.
void SortEntriesByText(const CSortedList& in, CSortedList& out);

// The translated text of a catalogue value (its ID when it has none), as the lists show it.
QString NoDevValueText(const CData* value);
// The sort key of a catalogue value: its first ID text read as a whole number, else 0.
double NoDevValueKey(const CData* value);
