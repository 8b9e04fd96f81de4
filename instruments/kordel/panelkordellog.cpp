/*
 * Shows the loggings waiting in TMPLOGDATA_TAB, lets the user tick and rename them, and on Finish
 * moves the ticked ones into LOGDATA_TAB. A row keeps a plain pointer to its CLog, so the list is
 * a view of the temporary table and a rename goes straight into the object. Activation rebuilds
 * the rows under m_bFilling, the flag that keeps the edit handler away from changes made by the
 * code itself. Finish checks the ticked names first and moves afterwards, so a refusal leaves both
 * tables as they were.
 */
#include "instruments/kordel/panelkordellog.h"

#include "core/appservices.h"
#include "core/files.h"
#include "core/table.h"
#include "project/datastruct.h"
#include "project/logdata.h"
#include "instruments/kordel/kordelproject.h"
#include "instruments/kordel/wizardkordel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kLogNoData = 22231;
constexpr int kLogInstruction = 22063;
constexpr int kLogNameTaken = 22084;
constexpr int kLogStampPattern = 22119;
constexpr int kLogStatePicture = 646;
// Column headings and widths in per cent of the list.
constexpr int kLogColumns[6][2] = {{22054, 20}, {22057, 20}, {22064, 20}, {22055, 15}, {22056, 15}, {22058, 10}};

// The pointer sits as void* in the user role of column 0 and does not own the logging. It is null
// once OnFinish has moved the logging, so callers have to test it.
CLog* LogOf(const QTreeWidgetItem* item)
{
    return static_cast<CLog*>(item->data(0, Qt::UserRole).value<void*>());
}
} // namespace

CPanelKordelLog::CPanelKordelLog(CWizardKordel* wizard) : CDlgWizard(IDD, wizard), m_pWizard(wizard) {}

bool CPanelKordelLog::OnInitDialog()
{
    CDlgWizard::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    m_pInfo = new QPlainTextEdit(this);
    m_pInfo->setProperty("controlId", int(IDC_INFO_LOG));
    m_pInfo->setReadOnly(true);
    m_pInfo->setMaximumHeight(60);
    QPalette pal = m_pInfo->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    m_pInfo->setPalette(pal);
    m_pList = new QTreeWidget(this);
    m_pList->setProperty("controlId", int(IDC_LIST));
    m_pList->setRootIsDecorated(false);
    m_pList->setColumnCount(6);
    QStringList headers;
    for (const auto& c : kLogColumns)
        headers << AppServices().LoadLocalizedString(c[0]);
    m_pList->setHeaderLabels(headers);
    m_pList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    UseKordelStatePicture(m_pList, kLogStatePicture);
    QList<int> percents;
    for (const auto& c : kLogColumns)
        percents << c[1];
    m_pColumns = new CKordelColumnFitter(m_pList, percents);
    // itemChanged fires for renames and ticks alike, whether the user or the code made them, which
    // is why the handler has to filter what it gets.
    connect(m_pList, &QTreeWidget::itemChanged, this, &CPanelKordelLog::OnEndLabelEdit);
    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton(AppServices().LoadLocalizedString(22062), this);
    all->setProperty("controlId", int(IDC_SELECTALL));
    auto* none = new QPushButton(AppServices().LoadLocalizedString(22061), this);
    none->setProperty("controlId", int(IDC_UNSELECTALL));
    connect(all, &QPushButton::clicked, this, [this] { TickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { TickAll(false); });
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    layout->addWidget(m_pInfo);
    layout->addWidget(m_pList, 1);
    layout->addLayout(buttons);
    return true;
}

void CPanelKordelLog::GetMinMaxInfo(QSize& minimum, QSize& maximum)
{
    minimum = QSize(400, 400);
    maximum = QSize();
}

bool CPanelKordelLog::OnActivate()
{
    m_bFilling = true;
    m_pList->clear();
    CKelDatastruct* project = m_pWizard->GetProject();
    CTable* tmp = project ? project->GetTable(QStringLiteral("TMPLOGDATA_TAB")) : nullptr;
    // The loggings are collected before a row is built because the info text depends on whether
    // there are any. A missing project or table gives an empty list and the "no data" text, not an
    // error.
    QList<CLog*> logs;
    for (IDPTR p = tmp ? tmp->GetFirst() : IDPTR(); p.MP; p = tmp->GetNext()) {
        if (auto* log = dynamic_cast<CLog*>(p.MP))
            logs << log;
    }
    m_pInfo->setPlainText(KordelText(logs.isEmpty() ? kLogNoData : kLogInstruction));
    for (CLog* log : logs) {
        auto* item = new QTreeWidgetItem;
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        item->setText(0, log->GetName());
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(log));
        qint64 start = 0;
        // The start time is that of sample 0; a logging that cannot supply one gets an empty cell.
        item->setText(1, log->GetSampleTime(0, start) ? FormatDateTime(std::time_t(start), kLogStampPattern, false) : QString());
        item->setText(2, log->GetPlantName());
        item->setText(3, log->GetModuleName());
        item->setText(4, QString::number(log->GetValveIndex()));
        item->setText(5, QString::number(log->GetCount()));
        item->setCheckState(0, Qt::Checked);
        m_pList->insertTopLevelItem(0, item); // the last in ID order on top
    }
    m_pColumns->Fit();
    m_pColumns->WidenWindowToFit();
    m_bFilling = false;
    return true;
}

void CPanelKordelLog::TickAll(bool tick)
{
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        m_pList->topLevelItem(i)->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
}

void CPanelKordelLog::OnEndLabelEdit(QTreeWidgetItem* item, int column)
{
    CLog* log = item ? LogOf(item) : nullptr;
    // A tick also arrives as a change of column 0; its text still equals the stored name, so it
    // ends here. The null test covers rows whose logging has already left for the project.
    if (m_bFilling || column != 0 || !log || item->text(0) == log->GetName())
        return;
    log->SetName(item->text(0));
    // The list shows the name as stored (a long one cut by the logging).
    m_bFilling = true;
    item->setText(0, log->GetName());
    m_bFilling = false;
    m_pColumns->Fit();
}

int CPanelKordelLog::OnFinish()
{
    CKelDatastruct* project = m_pWizard->GetProject();
    CTable* tmp = project ? project->GetTable(QStringLiteral("TMPLOGDATA_TAB")) : nullptr;
    CTable* logs = project ? project->GetTable(QStringLiteral("LOGDATA_TAB")) : nullptr;
    if (!tmp || !logs)
        return CDlgWizard::OnFinish();
    // Names are compared exactly, so "Log 1" and "log 1" count as two different names.
    QSet<QString> taken;
    for (IDPTR p = logs->GetFirst(); p.MP; p = logs->GetNext()) {
        if (auto* log = dynamic_cast<CLog*>(p.MP))
            taken.insert(log->GetName());
    }
    QList<QTreeWidgetItem*> ticked;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pList->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked && LogOf(item))
            ticked << item;
    }
    // With rows A, B, A ticked, the first two enter this set and the third is refused, even when
    // the project has no A. The loop changes no table, so returning 0 here needs no undoing.
    QSet<QString> names;
    for (QTreeWidgetItem* item : ticked) {
        const QString name = LogOf(item)->GetName();
        if (taken.contains(name) || names.contains(name)) {
            KordelMessage(kLogNameTaken, MB_OK | MB_ICONWARNING, name);
            return 0;
        }
        names.insert(name);
    }
    for (QTreeWidgetItem* item : ticked) {
        CLog* log = LogOf(item);
        // The reference is fetched while the logging is still in the temporary table, because it
        // is looked up there by ID. The same reference then goes into LOGDATA_TAB.
        const IDPTR ref = tmp->GetIDPtr(log->GetID());
        tmp->Remove(ref);
        logs->Insert(ref, true);
        // The row lets go of the moved logging. Otherwise another Finish would pick it again and
        // find its own name among those already taken.
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(nullptr));
    }
    if (!ticked.isEmpty())
        project->Modified();
    return CDlgWizard::OnFinish();
}
