#pragma once
// The base of the individual selection kinds chosen by the flow alone through criteria combos
// that narrow the catalogue level by level (separators: type, family, connection, version;
// shut-off valves: type, family, body material, connection, version, PN): the combos with the
// IDs they show and their cascade, the caption, the linked result view, the run of Suggest and
// the edit of a stored record. A kind adds its texts, its candidates and selection list, what it
// stores and remembers, and how an alternative of the no-device dialog is taken.
//
// Invariant: after every fill the remembered ID of a level is that of the item its combo shows
// (empty for an all-entries item), so the levels below are filtered by what the user sees.
// GUI thread only.

#include "indsel/dialogs/dlgindselclearing.h"
#include "project/defaultqueries.h"

#include <vector>

class CExtComboBox;

class CDlgIndSelLevelsBase : public CDlgIndSelClearingBase {
    Q_OBJECT
public:
    // What differs between the kinds: the catalogue's product kind and context of the lists, the
    // choice level of each combo in order, the all-entries text of each (0: none), the caption
    // text, the linked right view and the message that edits a stored record.
    struct SLevelsKind {
        EProductKind product;
        int context;
        std::vector<EChoiceLevel> levels;
        std::vector<int> allTexts;
        int captionText;
        int rightViewIndex;
        quint32 editMessage;
    };

    ~CDlgIndSelLevelsBase() override;

    QString GetDlgCaption() const override;
    CRViewSSelSS* GetLinkedRView() const override;
    // Nothing off the kind's tab; the results cleared, then, once CheckSuggestInputs passes, the
    // kind's Suggest.
    void OnBnClickedSuggest() override;

    // The handler of a level: takes the IDs of it and those above; the last level clears the
    // results, another refills the next on its first item and runs its handler.
    void OnLevelChange(int level);

    int LevelCount() const { return int(m_Combos.size()); }
    CExtComboBox* LevelCombo(int level) const { return m_Combos[size_t(level)]; }
    const QString& LevelID(int level) const { return m_IDs[size_t(level)]; }

protected:
    CDlgIndSelLevelsBase(int selectionKind, int dialogId, const SClearingRules& rules, SLevelsKind kind,
                         QWidget* parent);

    // The input block without its Dp group, the flow group, the criteria group of the combos
    // (ids and labels per level, see LayoutCriteriaCombos) and the buttons, laid out.
    void BuildLevelControls(int groupId, const int* ids, const int (*labels)[2]);
    // The catalogue's choices of a level under the IDs of the levels above, the given ID's item
    // selected (else the first), then the level's ID taken from it; the type's tip follows.
    void FillLevel(int level, const QString& ID);
    // The ID of the item the level's combo shows, and that ID taken as the level's.
    QString ShownID(int level) const;
    void TakeShownID(int level) { m_IDs[size_t(level)] = ShownID(level); }

    // What Suggest asks before it runs: a flow here.
    virtual bool CheckSuggestInputs() { return CheckFlowGiven(); }
    // The kind's Suggest under the criteria shown.
    virtual void SuggestFromCriteria() = 0;
    // The stored record the edit message names, still there.
    virtual void EditRecord(CData* record) = 0;

    bool event(QEvent* e) override;

private:
    SLevelsKind m_Kind;
    std::vector<CExtComboBox*> m_Combos;
    std::vector<QString> m_IDs;
};
