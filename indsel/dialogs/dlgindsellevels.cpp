/*
 * Runs a chain of combos in which the choices at one level are filtered by the IDs picked above
 * it. A change refills the levels below one after the other and ends by clearing the results found
 * under the old criteria. The levels, their texts, the linked view and the edit message come from
 * the kind's description, while derived classes supply the selection and the editing of a record.
 * BuildLevelControls has to run before a combo is used.
 */
#include "indsel/dialogs/dlgindsellevels.h"

#include "app/mainframe.h"
#include "core/appservices.h"
#include "core/sortedlist.h"
#include "indsel/views/rviewssel.h"
#include "platform/ui/winmessage.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"

#include <QVBoxLayout>

// Both vectors take their size from m_Kind, because the parameter has been moved from by then;
// this relies on m_Kind being declared before them.
CDlgIndSelLevelsBase::CDlgIndSelLevelsBase(int selectionKind, int dialogId, const SClearingRules& rules,
                                           SLevelsKind kind, QWidget* parent)
    : CDlgIndSelClearingBase(selectionKind, dialogId, rules, parent), m_Kind(std::move(kind)),
      m_Combos(m_Kind.levels.size(), nullptr), m_IDs(m_Kind.levels.size())
{
}

CDlgIndSelLevelsBase::~CDlgIndSelLevelsBase() = default;

void CDlgIndSelLevelsBase::BuildLevelControls(int groupId, const int* ids, const int (*labels)[2])
{
    CreateInputBlock();
    // No Dp input: the flow alone chooses.
    delete GetpGroupDp();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LayoutFlowPowerGroup());
    CXGroupBox* group = LayoutCriteriaCombos(groupId, LevelCount(), ids, labels, m_Combos.data());
    for (int i = 0; i < LevelCount(); ++i)
        connect(m_Combos[size_t(i)], &QComboBox::activated, this, [this, i] { OnLevelChange(i); });
    layout->addWidget(group);
    layout->addLayout(LayoutButtonRow());
    layout->addStretch(1);
}

QString CDlgIndSelLevelsBase::GetDlgCaption() const { return AppServices().LoadLocalizedString(m_Kind.captionText); }

CRViewSSelSS* CDlgIndSelLevelsBase::GetLinkedRView() const
{
    const CMainFrame* frame = GetMainFrame();
    return frame ? qobject_cast<CRViewSSelSS*>(frame->GetExistingRightView(m_Kind.rightViewIndex)) : nullptr;
}

QString CDlgIndSelLevelsBase::ShownID(int level) const { return LevelCombo(level)->GetCBCurSelIDPtr().ID; }

// ---- The criteria cascade -------------------------------------------------------------------

void CDlgIndSelLevelsBase::FillLevel(int level, const QString& ID)
{
    SChoiceRequest request{.kind = m_Kind.product, .context = m_Kind.context};
    for (int i = 0; i < level; ++i) {
        QString* field = nullptr;
        switch (m_Kind.levels[size_t(i)]) {
        case EChoiceLevel::Type: field = &request.type; break;
        case EChoiceLevel::Family: field = &request.family; break;
        case EChoiceLevel::BodyMaterial: field = &request.bodyMaterial; break;
        case EChoiceLevel::Connect: field = &request.connect; break;
        case EChoiceLevel::Version: field = &request.version; break;
        case EChoiceLevel::PN: break;
        }
        // A PN level sets no field, so it narrows nothing below it. With the levels type, family,
        // connection and version, filling index 2 sets type and family only.
        if (field)
            *field = m_IDs[size_t(i)];
    }
    CSortedList list;
    if (m_pProductDB)
        m_pProductDB->GetChoiceList(&list, m_Kind.levels[size_t(level)], request);
    CExtComboBox* combo = LevelCombo(level);
    combo->clear();
    combo->FillInCombo(list, ID, m_Kind.allTexts[size_t(level)]);
    TakeShownID(level);
    if (level == 0)
        UpdateTip(combo);
}

void CDlgIndSelLevelsBase::OnLevelChange(int level)
{
    for (int i = 0; i <= level; ++i)
        TakeShownID(i);
    if (level == 0)
        UpdateTip(LevelCombo(0));
    // The recursion ends here: with six levels, a change at level 3 refills 4, then 5, and the
    // call for 5 clears the results once.
    if (level == LevelCount() - 1) {
        ClearResults();
        return;
    }
    FillLevel(level + 1, QString());
    OnLevelChange(level + 1);
}

// ---- Suggest and the edit of a stored record ------------------------------------------------

void CDlgIndSelLevelsBase::OnBnClickedSuggest()
{
    if (!IsOwnTabCurrent())
        return;
    // Cleared before the inputs are checked, so a refused Suggest leaves no earlier results on
    // show.
    ClearResults();
    if (!CheckSuggestInputs())
        return;
    SuggestFromCriteria();
}

bool CDlgIndSelLevelsBase::event(QEvent* e)
{
    // The message counts as handled even when no record is resolved from it; the sender gets 0 in
    // both cases.
    if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == m_Kind.editMessage) {
        CData* record = ResolveEditedRecord(*m);
        m->Result = 0;
        if (record)
            EditRecord(record);
        return true;
    }
    return CDlgIndSelBase::event(e);
}
