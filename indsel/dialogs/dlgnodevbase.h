#pragma once
// What the three no-device dialogs share: a plain QDialog (not the program's coloured dialog
// base) with OK and Cancel, where OK takes effect only while the keyboard focus is on the OK
// button, so that Enter pressed in a list closes nothing; the cascading lists of catalogue
// values of the suggested products under two texts, with the chosen values' IDs going to the
// caller's strings; and the list helper that orders entries by their texts, as a sorted combo
// shows them.
//
// Invariant: TakeResults runs only on an accepted OK, right before the dialog closes with
// IDOK; Cancel and Escape leave the caller's data untouched. Every value entry carries its
// catalogue object as item data, the all-values entry null. GUI thread only.

#include <QDialog>
#include <QString>

#include <initializer_list>
#include <vector>

class CData;
class CDB_KelProduct;
class CExtComboBox;
class CSelectedProductList;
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
    // One list: its combo's control id, its label (control id, text id), the text of its
    // all-values entry and the product's value it lists.
    struct SValueList {
        int comboId;
        int labelId;
        int labelText;
        int allText;
        const CData* (*value)(const CDB_KelProduct* product);
    };
    // The product's catalogue values the lists show.
    static const CData* TypeOf(const CDB_KelProduct* product);
    static const CData* FamilyOf(const CDB_KelProduct* product);
    static const CData* BodyMaterialOf(const CDB_KelProduct* product);
    static const CData* ConnectOf(const CDB_KelProduct* product);
    static const CData* VersionOf(const CDB_KelProduct* product);
    // The highest PN.
    static const CData* PNOf(const CDB_KelProduct* product);

    // The lists' combos (220 pixels wide at least) beside their labels in a grid, under the two
    // texts of labels 1394 and 1396 (the second wrapped), OK and Cancel below on the right; OK
    // has the focus.
    void BuildLists(std::initializer_list<SValueList> lists, int firstText, int secondText);
    CExtComboBox* ListCombo(int index) const { return m_Combos[size_t(index)]; }
    // The products offered (not owned) and the strings (not owned; any may be null) the chosen
    // IDs go to, by list.
    void SetSource(CSelectedProductList* list, std::initializer_list<QString*> outs);
    CSelectedProductList* Source() const { return m_pSource; }
    // List index refilled with the values of the suggested products that match the chosen
    // entries of the lists from firstFilter to the one above it, one entry per sort key (the
    // first met), ordered by their texts with byText; suggestions that are no products are
    // passed by.
    void RefillList(int index, int firstFilter, bool byText = false);
    // Each list's chosen value's ID into its string; empty for the all-values entry.
    virtual void TakeResults();
    void keyPressEvent(QKeyEvent* e) override;
    // A label with its control id and the localised text of the string id.
    QLabel* AddLabel(int controlId, int stringId);
    // The localised text of a string id.
    static QString Text(int stringId);

private:
    QPushButton* m_pOK;
    QPushButton* m_pCancel;
    std::vector<SValueList> m_Lists;
    std::vector<CExtComboBox*> m_Combos;
    CSelectedProductList* m_pSource = nullptr;
    std::vector<QString*> m_Outs;
};

// The entries of in, ordered by their texts (letter case ignored, as a sorted combo box orders
// them), into out with keys 0, 1, 2 ...; equal texts keep their order in.
void SortEntriesByText(const CSortedList& in, CSortedList& out);

// The translated text of a catalogue value (its ID when it has none), as the lists show it.
QString NoDevValueText(const CData* value);
// The sort key of a catalogue value: its first ID text read as a whole number, else 0.
double NoDevValueKey(const CData* value);
