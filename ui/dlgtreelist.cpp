#include "ui/dlgtreelist.h"

#include "core/appservices.h"
#include "platform/ui/winmessage.h"
#include "ui/imagelist.h"
#include "ui/mytooltipctrl.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kSharedListId = 0;
constexpr int kSelectAllIcon = 13;
constexpr int kUnselectAllIcon = 14;
} // namespace

CDlgTreeList::CDlgTreeList(QWidget* parent)
    : CDialogExt(kDialogId, parent, false), m_pSelectAll(new QPushButton(this)), m_pTree(new QTreeWidget(this)),
      m_pUnselectAll(new QPushButton(this)), m_pToolTip(new CMyToolTipCtrl(this)), m_pOk(new QPushButton(this)),
      m_pCancel(new QPushButton(this))
{
    SetDlgCtrlID(m_pSelectAll, IDC_BUTTON_SELECTALL);
    SetDlgCtrlID(m_pTree, IDC_TREE);
    SetDlgCtrlID(m_pUnselectAll, IDC_BUTTON_UNSELECTALL);
    SetDlgCtrlID(m_pOk, 1);
    SetDlgCtrlID(m_pCancel, 2);
    m_pTree->setHeaderHidden(true);
    m_pTree->setColumnCount(1);
    m_pTree->setAllColumnsShowFocus(true);
    m_pTree->setDragEnabled(false);
    for (QPushButton* b : {m_pSelectAll, m_pUnselectAll}) {
        b->setFixedSize(22, 22);
        b->setIconSize(QSize(16, 16));
        b->setAutoDefault(false);
    }
    m_pOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pSelectAll);
    buttons->addWidget(m_pUnselectAll);
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTree, 1);
    layout->addLayout(buttons);
    // 329 x 189 dialog units at the dialog font.
    resize(494, 307);
    connect(m_pSelectAll, &QPushButton::clicked, this, &CDlgTreeList::OnSelectAll);
    connect(m_pUnselectAll, &QPushButton::clicked, this, &CDlgTreeList::OnUnselectAll);
    connect(m_pOk, &QPushButton::clicked, this, &CDlgTreeList::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CDlgTreeList::reject);
    connect(m_pTree, &QTreeWidget::itemChanged, this, &CDlgTreeList::OnItemChanged);
}

CDlgTreeList::~CDlgTreeList() = default;

void CDlgTreeList::AddEntry(const QString& text, const QString& value)
{
    m_Entries.append(CStrData(text, value));
}

int CDlgTreeList::DoModalWithCaption(int captionId)
{
    return DoModalWithCaption(AppServices().LoadLocalizedString(captionId));
}

int CDlgTreeList::DoModalWithCaption(const QString& caption)
{
    m_strCaption = caption;
    return exec();
}

bool CDlgTreeList::OnInitDialog()
{
    CDialogExt::OnInitDialog();
    m_bInitialized = true;
    m_pOk->setText(AppServices().LoadLocalizedString(21932));
    m_pCancel->setText(AppServices().LoadLocalizedString(21933));
    if (const CImageList* list = SharedImageList(kSharedListId)) {
        m_pSelectAll->setIcon(list->GetIcon(kSelectAllIcon));
        m_pUnselectAll->setIcon(list->GetIcon(kUnselectAllIcon));
    }
    m_pToolTip->AddToolForWindow(m_pSelectAll, AppServices().LoadLocalizedString(22274));
    m_pToolTip->AddToolForWindow(m_pUnselectAll, AppServices().LoadLocalizedString(22308));
    setWindowTitle(m_strCaption);
    m_bSettingChecks = true;
    m_pTree->clear();
    for (const CStrData& entry : m_Entries) {
        auto* item = new QTreeWidgetItem(m_pTree, {entry.GetText()});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    m_bSettingChecks = false;
    m_pOk->setEnabled(false);
    return true;
}

void CDlgTreeList::showEvent(QShowEvent* e)
{
    if (!m_bInitialized)
        OnInitDialog();
    CDialogExt::showEvent(e);
}

void CDlgTreeList::SetCheckRecursive(QTreeWidgetItem* item, bool check)
{
    item->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < item->childCount(); ++i)
        SetCheckRecursive(item->child(i), check);
}

void CDlgTreeList::OnSelectAll()
{
    m_bSettingChecks = true;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        SetCheckRecursive(m_pTree->topLevelItem(i), true);
    m_bSettingChecks = false;
    // OK follows the ticks whoever set them: all ticked by the button may be confirmed at once.
    OnCheckChanged();
}

void CDlgTreeList::OnUnselectAll()
{
    m_bSettingChecks = true;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        SetCheckRecursive(m_pTree->topLevelItem(i), false);
    m_bSettingChecks = false;
    OnCheckChanged();
}

void CDlgTreeList::OnItemChanged(QTreeWidgetItem* item)
{
    // The tree has toggled the box already; the state before travels for the record.
    if (!m_bSettingChecks && item)
        PostWindowMessage(this, WM_USER_CHECKCHANGED, item->checkState(0) == Qt::Checked ? 0 : 1, 0);
}

bool CDlgTreeList::event(QEvent* e)
{
    if (CWindowMessage* m = AsWindowMessage(e); m && m->Message() == WM_USER_CHECKCHANGED) {
        OnCheckChanged();
        return true;
    }
    return CDialogExt::event(e);
}

void CDlgTreeList::OnCheckChanged()
{
    bool anyChecked = false;
    for (int i = 0; i < m_pTree->topLevelItemCount() && !anyChecked; ++i)
        anyChecked = m_pTree->topLevelItem(i)->checkState(0) == Qt::Checked;
    m_pOk->setEnabled(anyChecked);
}

void CDlgTreeList::accept()
{
    // Items and entries pair by position: entries of the same text stay apart.
    for (int i = std::min(int(m_Entries.size()), m_pTree->topLevelItemCount()) - 1; i >= 0; --i)
        if (m_pTree->topLevelItem(i)->checkState(0) != Qt::Checked)
            m_Entries.removeAt(i);
    CDialogExt::accept();
}

void CDlgTreeList::reject()
{
    m_Entries.clear();
    CDialogExt::reject();
}
