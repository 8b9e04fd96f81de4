#pragma once
// A frame whose check box says whether a differential pressure is given, with the edit of the
// value and its unit's label: the Dp max and the Dp to stabilise of the control-valve kinds.
// The value lives in the dialog (SI, Pa; 0 for none) and the frame reads and shows it.
//
// Invariant: every text the frame writes into the edit is written while the dialog's
// refreshing flag is set, so the dialog's change handlers pass it by. GUI thread only.

class CExtEdit;
class CUnitDatabase;
class CXGroupBox;
class QLabel;
class QString;
class QVBoxLayout;
class QWidget;

class CCheckedDpFrame {
public:
    // The frame (with a check box), its edit of positive Dps in the user's unit and the unit
    // label, made in parent under these ids; value and refreshing are the dialog's.
    CCheckedDpFrame(QWidget* parent, int groupId, int editId, int unitId, double& value, bool& refreshing);

    CXGroupBox* Group() const { return m_pGroup; }
    CExtEdit* Edit() const { return m_pEdit; }
    QLabel* Unit() const { return m_pUnit; }

    // Edit and unit side by side in the frame; the frame added to layout.
    void AddTo(QVBoxLayout* layout) const;
    // The frame's title, its box unchecked.
    void Init(const QString& title) const;
    bool IsChecked() const;
    // After the box changed: checked, the edit open, focused and empty; unchecked, the value 0
    // and the edit closed, reading unknownText. The unit label follows the box.
    void ApplyCheck(const QString& unknownText) const;
    // The edit in the user's unit into the value (0 for an invalid text or one not above 0);
    // true exactly for a value above 0.
    bool Read() const;
    // The value into the edit in the user's unit; empty for 0.
    void Show() const;
    // The unit label in the user's unit; a value above 0 shown anew (an unchecked one keeps
    // its "Unknown").
    void ShowInUnit(const CUnitDatabase* unitDB) const;
    // A text change the user made: not the program's own, in the focused edit.
    bool IsUserEdit() const;

private:
    CXGroupBox* m_pGroup = nullptr;
    CExtEdit* m_pEdit = nullptr;
    QLabel* m_pUnit = nullptr;
    double& m_dValue;
    bool& m_bRefreshing;
};
