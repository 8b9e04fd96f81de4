#include "dialogs/project/dlgribbondatetime.h"

#include "core/appservices.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {
enum : int { kDateCaption = 23075, kDateReset = 23076, kDateStart = 10137, kDateEnd = 10138, kDateOk = 21932, kDateCancel = 21933 };
const QDateTime kDateEpoch(QDate(1899, 12, 30), QTime(0, 0));

QString DateText(int id) { return AppServices().LoadLocalizedString(id); }
} // namespace

QDateTime CDlgRibbonDateTime::ToDateTime(const SMeasurementDate& date)
{
    if (!date.bValid)
        return QDateTime();
    return kDateEpoch.addMSecs(qint64(std::llround(date.dDays * 86400000.0)));
}

SMeasurementDate CDlgRibbonDateTime::FromDateTime(const QDateTime& when)
{
    if (!when.isValid())
        return {0, false};
    return {double(kDateEpoch.msecsTo(when)) / 86400000.0, true};
}

CDlgRibbonDateTime::CDlgRibbonDateTime(const SMeasurementDate& start, const SMeasurementDate& end, const SMeasurementDate& earliest,
                                       const SMeasurementDate& latest, QWidget* parent)
    : QDialog(parent), m_Start(start), m_End(end), m_Earliest(earliest), m_Latest(latest), m_pStartDate(new QDateEdit(this)),
      m_pEndDate(new QDateEdit(this)), m_pStartTime(new QTimeEdit(this)), m_pEndTime(new QTimeEdit(this)),
      m_pReset(new QPushButton(DateText(kDateReset), this))
{
    setWindowTitle(DateText(kDateCaption));
    for (QDateEdit* date : {m_pStartDate, m_pEndDate}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    }
    for (QTimeEdit* time : {m_pStartTime, m_pEndTime})
        time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(DateText(kDateStart), this), 0, 0);
    grid->addWidget(m_pStartDate, 0, 1);
    grid->addWidget(m_pStartTime, 0, 2);
    grid->addWidget(new QLabel(DateText(kDateEnd), this), 1, 0);
    grid->addWidget(m_pEndDate, 1, 1);
    grid->addWidget(m_pEndTime, 1, 2);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(DateText(kDateOk), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(DateText(kDateCancel), QDialogButtonBox::RejectRole);
    buttons->addButton(m_pReset, QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pReset, &QPushButton::clicked, this, [this] { Show(m_Earliest, m_Latest); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    Show(m_Start, m_End);
}

QWidget* CDlgRibbonDateTime::GetItem(int id) const
{
    switch (id) {
    case IDC_STARTDATE: return m_pStartDate;
    case IDC_ENDDATE: return m_pEndDate;
    case IDC_STARTTIME: return m_pStartTime;
    case IDC_ENDTIME: return m_pEndTime;
    case IDC_RESET: return m_pReset;
    default: return nullptr;
    }
}

void CDlgRibbonDateTime::Show(const SMeasurementDate& start, const SMeasurementDate& end)
{
    const QDateTime from = ToDateTime(start), to = ToDateTime(end);
    m_pStartDate->setDate(from.date());
    m_pStartTime->setTime(from.time());
    m_pEndDate->setDate(to.date());
    m_pEndTime->setTime(to.time());
}

void CDlgRibbonDateTime::accept()
{
    // Whole seconds: the pickers show no milliseconds.
    const auto read = [](const QDateEdit* date, const QTimeEdit* time) {
        const QTime t = time->time();
        return QDateTime(date->date(), QTime(t.hour(), t.minute(), t.second()));
    };
    const QDateTime start = read(m_pStartDate, m_pStartTime), end = read(m_pEndDate, m_pEndTime);
    if (start.isValid() && end.isValid() && start < end) {
        const QDateTime earliest = ToDateTime(m_Earliest), latest = ToDateTime(m_Latest);
        m_Start = FromDateTime(earliest.isValid() && start <= earliest ? earliest : start);
        m_End = FromDateTime(latest.isValid() && end >= latest ? latest : end);
    }
    QDialog::accept();
}
