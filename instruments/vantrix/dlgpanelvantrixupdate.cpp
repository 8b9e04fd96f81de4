#include "instruments/vantrix/dlgpanelvantrixupdate.h"

#include "core/appservices.h"
#include "core/files.h"
#include "core/numformat.h"
#include "platform/ui/picturelib.h"
#include "ui/extedit.h"
#include "ui/smallctrls.h"
#include "ui/xgroupbox.h"
#include "wizards/frame/wizardmanager.h"
#include "instruments/vantrix/dlgwizvantrix.h"
#include "instruments/vantrix/link/instrumentcommands.h"
#include "instruments/vantrix/link/instrumentfolders.h"
#include "instruments/vantrix/link/instrumentport.h"

#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

int g_iPauseScalePercent = 100;

QString UpdateText(int id)
{
    // Multi-line texts carry CR LF; a label breaks at the LF alone.
    return AppServices().LoadLocalizedString(id).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Dialog units of the 8-point face to pixels (6 x 13 pixels an average character).
QRect Units(int x, int y, int w, int h)
{
    return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

// The file name of an install path: what follows its last separator, lower case.
QString NameOf(const QString& installPath)
{
    const qsizetype at = std::max(installPath.lastIndexOf(QLatin1Char('\\')), installPath.lastIndexOf(QLatin1Char('/')));
    return installPath.mid(at + 1).toLower();
}

// A version text cut before its last '.'.
QString CutLastPart(const QString& version)
{
    const qsizetype at = version.lastIndexOf(QLatin1Char('.'));
    return at < 0 ? version : version.left(at);
}

int CategoryOf(const QString& name)
{
    if (name == QLatin1String("app.bin") || name == QLatin1String("handheld.srec"))
        return CDlgPanelVantrixUpdate::kHandheldCategory;
    if (name == QLatin1String("keldb.xdb") || name == QLatin1String("keldbstx.xml"))
        return CDlgPanelVantrixUpdate::kDatabaseCategory;
    if (name == QLatin1String("sensorunit.srec"))
        return CDlgPanelVantrixUpdate::kSensorCategory;
    return CDlgPanelVantrixUpdate::kOtherCategory;
}

constexpr int kCategoryOrder[] = {CDlgPanelVantrixUpdate::kHandheldCategory, CDlgPanelVantrixUpdate::kDatabaseCategory,
    CDlgPanelVantrixUpdate::kSensorCategory, CDlgPanelVantrixUpdate::kOtherCategory, CDlgPanelVantrixUpdate::kFirmwareCategory};

// The four row pictures of the strip, black taken as transparent.
QList<QIcon> RowPictures()
{
    QList<QIcon> icons;
    QPixmap strip = ProgramPicture(CDlgPanelVantrixUpdate::kRowPictures);
    if (!strip.isNull())
        strip.setMask(strip.createMaskFromColor(Qt::black));
    for (int i = 0; i < 4; ++i)
        icons << (strip.isNull() ? QIcon() : QIcon(strip.copy(i * 16, 0, 16, 16)));
    return icons;
}

// The cable picture on the button-face colour.
QPixmap CablePicture(const QColor& face)
{
    const QPixmap picture = ProgramPicture(CDlgPanelVantrixUpdate::kCablePicture);
    if (picture.isNull())
        return picture;
    QPixmap out(picture.size());
    out.fill(face);
    QPainter p(&out);
    p.drawPixmap(0, 0, picture);
    return out;
}

// A check box keeps its whole text: when a line is wider than the box, the words are laid
// out again on as many lines as its width needs, and the box grows downwards to hold them.
void FitCheckBoxText(QCheckBox* box)
{
    const QFontMetrics fm(box->font());
    const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
        + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) + 12;
    const int width = box->width() - indicator;
    QStringList lines;
    for (const QString& word : box->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && fm.horizontalAdvance(lines.last() + u' ' + word) <= width)
            lines.last() += u' ' + word;
        else
            lines << word;
    }
    if (box->sizeHint().width() <= box->width())
        return; // the text's own lines fit
    box->setText(lines.join(u'\n'));
    // A single word wider than the box still shows whole: the box then grows to the left.
    const QSize wanted = box->sizeHint().expandedTo(box->size());
    box->setGeometry(box->x() + box->width() - wanted.width(), box->y(), wanted.width(), wanted.height());
}

} // namespace

CDlgPanelVantrixUpdate::CDlgPanelVantrixUpdate(CDlgWizVantrix* wizard)
    : CDlgWizard(IDD)
    , m_pWizard(wizard)
{
}

CDlgPanelVantrixUpdate::~CDlgPanelVantrixUpdate() = default;

void CDlgPanelVantrixUpdate::SetPauseScalePercent(int percent)
{
    g_iPauseScalePercent = std::max(0, percent);
}

void CDlgPanelVantrixUpdate::BuildControls()
{
    const auto place = [](QWidget* w, int id, const QRect& r) {
        w->setProperty("controlId", id);
        w->setGeometry(r);
        return w;
    };
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    auto* band = new QFrame(this);
    band->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    band->setAutoFillBackground(true);
    band->setPalette(white);
    place(band, IDC_TITLEBAND, Units(0, 0, 417, 37));
    auto* title = new CExtEdit(this);
    title->setReadOnly(true);
    title->setFocusPolicy(Qt::NoFocus);
    title->setFrame(false);
    title->setPalette(white);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    place(title, IDC_INFO, Units(3, 7, 357, 26));
    auto* header = new CStaticImg(this);
    header->SetImage(kHeaderPicture);
    place(header, IDC_HEADERPICTURE, Units(371, 3, 42, 31));

    m_pCurrentGroup = new CXGroupBox(this, IDC_CURRENT);
    place(m_pCurrentGroup, IDC_CURRENT, Units(3, 43, 132, 53));
    m_pAvailableGroup = new CXGroupBox(this, IDC_AVAILABLE);
    place(m_pAvailableGroup, IDC_AVAILABLE, Units(139, 43, 132, 53));
    const int lines[2][4] = {{IDC_CURHANDHELD, IDC_CURDATABASE, IDC_CURWIRELESS, IDC_CURSENSOR},
        {IDC_NEWHANDHELD, IDC_NEWDATABASE, IDC_NEWWIRELESS, IDC_NEWSENSOR}};
    for (int column = 0; column < 2; ++column) {
        for (int i = 0; i < 4; ++i)
            place(new QLabel(this), lines[column][i], Units(column == 0 ? 8 : 143, 53 + 10 * i, 122, 9));
    }

    m_pList = new QTreeWidget(this);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::NoSelection);
    m_pList->setFocusPolicy(Qt::NoFocus);
    m_pList->setIconSize(QSize(16, 16));
    m_pList->setHeaderLabels({UpdateText(23177), UpdateText(23178)});
    m_pList->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_pList->header()->setStretchLastSection(false);
    m_pList->setColumnWidth(0, 290);
    m_pList->setColumnWidth(1, 100);
    place(m_pList, IDC_CATEGORIES, Units(3, 101, 268, 70));
    m_pCategoryBar = new QProgressBar(this);
    m_pOverallBar = new QProgressBar(this);
    for (QProgressBar* bar : {m_pCategoryBar, m_pOverallBar}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    place(m_pCategoryBar, IDC_CATEGORYBAR, Units(3, 174, 268, 9));
    place(m_pOverallBar, IDC_OVERALLBAR, Units(3, 184, 268, 9));

    auto* cable = new QLabel(this);
    cable->setAlignment(Qt::AlignCenter);
    cable->setPixmap(CablePicture(palette().color(QPalette::Button)).scaled(Units(0, 0, 128, 86).size(), Qt::KeepAspectRatio,
        Qt::SmoothTransformation));
    place(cable, IDC_CABLE, Units(281, 47, 128, 86));
    auto* info = new CXGroupBox(this, IDC_INFOFRAME);
    info->SetText(UpdateText(26700));
    place(info, IDC_INFOFRAME, Units(3, 198, 268, 39));
    for (int id : {int(IDC_ACTION), int(IDC_CABLEWARNING)}) {
        auto* l = new QLabel(this);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(l, id, id == IDC_ACTION ? Units(10, 209, 225, 21) : Units(280, 146, 131, 52));
    }
    m_pBackup = new QCheckBox(this);
    place(m_pBackup, IDC_BACKUP, Units(280, 204, 127, 33));
    for (CXGroupBox* box : {m_pCurrentGroup, m_pAvailableGroup, info})
        box->lower();
    band->lower();
}

bool CDlgPanelVantrixUpdate::OnInitDialog()
{
    BuildControls();
    CDlgWizard::OnInitDialog();
    m_bUpdating = false;
    SetDlgItemTextById(IDC_INFO, 23188);
    m_pCurrentGroup->SetText(UpdateText(23181));
    m_pAvailableGroup->SetText(UpdateText(23260));
    qobject_cast<QLabel*>(GetDlgItem(IDC_CABLEWARNING))->setText(UpdateText(23240));
    m_pBackup->setText(UpdateText(23363));
    m_pBackup->setChecked(true);
    FitCheckBoxText(m_pBackup);
    m_RowPictures = RowPictures();
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(kTimerMs);
    connect(m_pTimer, &QTimer::timeout, this, &CDlgPanelVantrixUpdate::OnTimer);
    StartTimer();
    return true;
}

void CDlgPanelVantrixUpdate::GetMinMaxInfo(QSize& minimum, QSize& maximum)
{
    minimum = Units(0, 0, 417, 243).size();
    maximum = QSize();
}

void CDlgPanelVantrixUpdate::StartTimer()
{
    if (m_pTimer)
        m_pTimer->start();
}

void CDlgPanelVantrixUpdate::StopTimer()
{
    if (m_pTimer)
        m_pTimer->stop();
}

void CDlgPanelVantrixUpdate::Pause(int ms)
{
    m_pWizard->Wait(ms * g_iPauseScalePercent / 100);
}

QString CDlgPanelVantrixUpdate::NotConnected() const
{
    return QStringLiteral(" ") + UpdateText(23170);
}

QString CDlgPanelVantrixUpdate::VersionLine(int textId, const QString& value) const
{
    QString line;
    FormatStringById1(line, textId, value);
    return line;
}

void CDlgPanelVantrixUpdate::SetLine(int controlId, const QString& text)
{
    if (auto* l = qobject_cast<QLabel*>(GetDlgItem(controlId)))
        l->setText(text);
}

QString CDlgPanelVantrixUpdate::LineText(int controlId) const
{
    const auto* l = qobject_cast<QLabel*>(GetDlgItem(controlId));
    return l ? l->text() : QString();
}

// ---- The list --------------------------------------------------------------------------------

void CDlgPanelVantrixUpdate::AddToCategory(int textId, CFileTable::POSITION position, double size)
{
    for (CategoryItem& c : m_arCategories) {
        if (c.iTextId == textId) {
            if (position)
                c.aPositions << position;
            c.dTotalSize += size;
            return;
        }
    }
    CategoryItem item;
    item.iTextId = textId;
    if (position)
        item.aPositions << position;
    item.dTotalSize = size;
    m_arCategories << item;
}

void CDlgPanelVantrixUpdate::FillUpdateList()
{
    m_pList->clear();
    m_dTotalBytes = 0;
    m_arCategories.clear();
    SetLine(IDC_ACTION, QString());
    for (int id : {IDC_NEWHANDHELD, IDC_NEWDATABASE, IDC_NEWWIRELESS, IDC_NEWSENSOR})
        SetLine(id, QString());
    CFileTable* list = m_pWizard->GetUpdateList();
    if (!list)
        return;
    bool firmware = false;
    for (CFileTable::POSITION position = list->GetHeadPosition(), next = nullptr; position; position = next) {
        list->GetAt(position);
        next = list->GetCursor();
        const CFileTable::SRecord& r = list->GetCurrent();
        const QString name = NameOf(r.szInstallPath);
        if (name == QLatin1String("app.bin"))
            SetLine(IDC_NEWHANDHELD, VersionLine(23182, CFileTable::FormatVersion(r.dVersion, 0)));
        else if (name == QLatin1String("handheld.srec"))
            SetLine(IDC_NEWWIRELESS, VersionLine(23184, CFileTable::FormatVersion(r.dVersion, 1)));
        else if (name == QLatin1String("sensorunit.srec"))
            SetLine(IDC_NEWSENSOR, VersionLine(23185, CFileTable::FormatVersion(r.dVersion, 1)));
        else if (name == QLatin1String("keldb.xdb"))
            SetLine(IDC_NEWDATABASE, VersionLine(23183, CutLastPart(CFileTable::FormatVersion(r.dVersion, 0)) + u'-'
                + AppServices().GetMarketKey()));
        firmware = firmware || name == QLatin1String("handheld.srec") || name == QLatin1String("sensorunit.srec");
        AddToCategory(CategoryOf(name), position, r.nSize);
    }
    if (firmware && !m_pWizard->m_bBootMode)
        AddToCategory(kFirmwareCategory, nullptr, 0);
    std::stable_sort(m_arCategories.begin(), m_arCategories.end(), [](const CategoryItem& a, const CategoryItem& b) {
        const auto rank = [](int id) { return std::find(std::begin(kCategoryOrder), std::end(kCategoryOrder), id) - std::begin(kCategoryOrder); };
        return rank(a.iTextId) < rank(b.iTextId);
    });
    for (const CategoryItem& c : m_arCategories) {
        auto* row = new QTreeWidgetItem(m_pList, {UpdateText(c.iTextId), UpdateText(23196)});
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        row->setIcon(0, m_RowPictures.value(kRowWaiting));
        m_dTotalBytes += c.dTotalSize;
    }
}

void CDlgPanelVantrixUpdate::SetRow(int row, int picture, const QString& status)
{
    if (QTreeWidgetItem* item = m_pList->topLevelItem(row)) {
        item->setIcon(0, m_RowPictures.value(picture));
        item->setText(1, status);
    }
}

bool CDlgPanelVantrixUpdate::IsFirmwareRow(int row) const
{
    return row >= 0 && row < m_arCategories.size() && m_arCategories.at(row).iTextId == kFirmwareCategory;
}

// ---- Versions and progress -------------------------------------------------------------------

void CDlgPanelVantrixUpdate::ResetVersionTexts()
{
    m_pWizard->ResetVersions();
    SetLine(IDC_CURHANDHELD, VersionLine(23182, QString()));
    SetLine(IDC_CURDATABASE, VersionLine(23183, QString()));
    SetLine(IDC_CURWIRELESS, VersionLine(23184, QString()));
    SetLine(IDC_CURSENSOR, VersionLine(23185, NotConnected()));
}

double CDlgPanelVantrixUpdate::ProgressPercent(double done, double total, bool finished)
{
    if (total <= 0)
        return finished ? 100.0 : 0.0;
    return std::clamp(done / total * 100.0, 0.0, 100.0);
}

QString CDlgPanelVantrixUpdate::FormatCategoryStatus(double totalSize, double percent)
{
    return QString::asprintf("%3.1f/%3.1f kB", totalSize * percent / 102400.0, totalSize / 1024.0);
}

void CDlgPanelVantrixUpdate::OnTimer()
{
    if (m_bUpdating)
        ShowProgressTick();
    else
        ShowIdleVersions();
}

void CDlgPanelVantrixUpdate::ShowIdleVersions()
{
    CDlgWizVantrix& w = *m_pWizard;
    CWizardManager* frame = GetWizardManager();
    if (m_bRunning || w.m_bPortOpen)
        return; // a cancelled update still ends its step
    w.ReadVersions();
    const auto& v = w.m_arVersions;
    if (v[CDlgWizVantrix::kHandheld].isEmpty() && !w.m_bBootMode) {
        frame->DisableButtons(WIZ_NEXT);
        const QString none = VersionLine(23182, NotConnected());
        if (LineText(IDC_CURHANDHELD) != none) {
            SetLine(IDC_CURHANDHELD, none);
            SetLine(IDC_CURDATABASE, VersionLine(23183, QStringLiteral("-")));
            SetLine(IDC_CURWIRELESS, VersionLine(23184, QStringLiteral("-")));
            SetLine(IDC_CURSENSOR, VersionLine(23185, QStringLiteral("-")));
        }
        return;
    }
    frame->EnableButtons(WIZ_NEXT);
    const QString handheld = VersionLine(23182, v[CDlgWizVantrix::kHandheld]);
    if (LineText(IDC_CURHANDHELD) != handheld) {
        SetLine(IDC_CURHANDHELD, handheld);
        SetLine(IDC_CURDATABASE, VersionLine(23183, CutLastPart(v[CDlgWizVantrix::kDatabase]) + u'-' + v[CDlgWizVantrix::kKey]));
    }
    SetLine(IDC_CURWIRELESS, VersionLine(23184, v[CDlgWizVantrix::kWireless]));
    const QString sensor = v[CDlgWizVantrix::kSensor];
    SetLine(IDC_CURSENSOR, VersionLine(23185, sensor == QLatin1String("-") ? NotConnected() : sensor));
}

void CDlgPanelVantrixUpdate::ShowProgressTick()
{
    const bool firmware = m_iHandheldFirmwareState == kFirmwareRunning || m_iSensorFirmwareState == kFirmwareRunning;
    if (firmware) {
        if (m_pWizard->m_dProgress > 100)
            m_pWizard->m_dProgress = 0;
        m_pCategoryBar->setValue(int(m_pWizard->m_dProgress));
        return;
    }
    if (m_bSendingTable) {
        m_pCategoryBar->setValue(0);
        return;
    }
    if (m_iCurrentCategory < 0 || m_iCurrentCategory >= m_arCategories.size() || IsFirmwareRow(m_iCurrentCategory))
        return;
    const CategoryItem& c = m_arCategories.at(m_iCurrentCategory);
    const double sent = m_dFileSize * m_pWizard->m_dProgress / 100.0;
    const double percent = ProgressPercent(sent + m_dCategoryBytesDone, c.dTotalSize, false);
    m_pCategoryBar->setValue(int(percent));
    SetRow(m_iCurrentCategory, kRowRunning, FormatCategoryStatus(c.dTotalSize, percent));
    m_pOverallBar->setValue(int(ProgressPercent(sent + m_dBytesDone, m_dTotalBytes, false)));
}

// ---- The update ------------------------------------------------------------------------------

bool CDlgPanelVantrixUpdate::AskCancel()
{
    const bool yes = AppServices().MessageBoxById(23191, MB_ICONERROR | MB_YESNO) == IDYES;
    if (yes) {
        g_bCancelTransfer = true;
        m_bCancelled = true;
        CWizardManager* frame = GetWizardManager();
        frame->SetButtonText(WIZ_NEXT, 23179);
        frame->EnableButtons(WIZ_FINISH);
        m_bUpdating = false;
    }
    StartTimer();
    return yes;
}

int CDlgPanelVantrixUpdate::OnNext()
{
    if (!m_bUpdating && !m_bRunning && m_pWizard->m_bPortOpen)
        return 0; // another exchange runs; the update would find the line taken
    m_pWizard->m_bAutoCheck = false;
    StopTimer();
    if (m_bUpdating || m_bRunning)
        AskCancel(); // a press during an update never starts another
    else
        RunUpdate();
    return 0;
}

void CDlgPanelVantrixUpdate::RunUpdate()
{
    CWizardManager* frame = GetWizardManager();
    m_bRunning = true;
    m_bCancelled = false;
    g_bCancelTransfer = false;
    frame->SetButtonText(WIZ_NEXT, 23180);
    m_bUpdating = true;
    frame->DisableButtons(WIZ_FINISH);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FillUpdateList();
    if (!m_pWizard->Backup(m_pBackup->isChecked()))
        AskCancel(); // No goes on with the update, Yes ends it as cancelled
    StartTimer();
    m_pOverallBar->show();
    SetLine(IDC_ACTION, UpdateText(23202));
    m_iHandheldFirmwareState = m_iSensorFirmwareState = kNoFirmware;
    m_bSendingTable = false;
    // Only a failed file transfer or a cancel stops before the restart: after a failed table or
    // firmware step the handheld still restarts onto what it holds.
    bool good = SendCategories();
    if (good && m_bUpdating) {
        m_bSendingTable = true;
        good = SendPackTable();
        m_bSendingTable = false;
        if (m_bUpdating && !m_pWizard->m_bBootMode)
            good = RunFirmwareSteps() && good;
        if (m_bUpdating)
            RestartHandheld();
    }
    EndUpdate(good && !m_bCancelled, m_bCancelled);
}

bool CDlgPanelVantrixUpdate::SendCategories()
{
    if (!m_pWizard->GetUpdateList())
        return true;
    m_dBytesDone = 0;
    bool good = true;
    for (int i = 0; i < m_arCategories.size() && m_bUpdating && good; ++i) {
        m_iCurrentCategory = i;
        m_dCategoryBytesDone = 0;
        SetRow(i, kRowRunning, m_pList->topLevelItem(i)->text(1));
        m_pCategoryBar->setValue(0);
        if (IsFirmwareRow(i))
            break; // its row carries the firmware steps
        const CategoryItem c = m_arCategories.at(i);
        for (CFileTable::POSITION position : c.aPositions) {
            if (!good || !m_bUpdating)
                break;
            good = SendFile(position);
        }
        if (good)
            SetRow(i, kRowDone, UpdateText(23197));
        else
            SetRow(i, kRowFailed, QString());
        m_pCategoryBar->setValue(100);
    }
    return good;
}

bool CDlgPanelVantrixUpdate::SendFile(CFileTable::POSITION position)
{
    CFileTable* list = m_pWizard->GetUpdateList();
    if (!list || list->GetAt(position))
        return true;
    const CFileTable::SRecord r = list->GetCurrent();
    // The path as the table gives it: the pack's folders keep their case on this file system.
    const QString source = ExpandDocumentsPath(r.szInstallPath);
    const QString name = NameOf(r.szInstallPath);
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return true; // missing on the PC: skipped, not counted
    bool update = true;
    for (const auto& [file, state] : {std::pair {QLatin1String("handheld.srec"), &m_iHandheldFirmwareState},
             std::pair {QLatin1String("sensorunit.srec"), &m_iSensorFirmwareState}}) {
        if (!name.contains(file))
            continue;
        if (m_pWizard->m_bBootMode)
            return true; // firmware waits for a running application
        const bool compatible = m_pWizard->GetVersionNumber(CDlgWizVantrix::kHandheld) >= r.dCompatVersion;
        *state = compatible ? kFirmwareDue : kFirmwarePostponed;
        update = !compatible;
    }
    if (name.contains(QLatin1String(".vnb")))
        update = false;
    const QString maintenance = GetInstrumentMaintenanceFolder();
    if (maintenance.isEmpty())
        return false;
    const QString copy = QDir(maintenance).filePath(name);
    ForceCopyFile(source, copy, false);
    m_dFileSize = r.nSize;
    m_pWizard->m_dProgress = 0;
    const bool sent = QFileInfo(copy).size() == QFileInfo(source).size() && (!update || AppendCrc16Trailer(copy) == 2)
        && m_pWizard->PutFile(copy, update, false);
    if (sent)
        Pause(500);
    m_dBytesDone += r.nSize;
    m_dCategoryBytesDone += r.nSize;
    m_dFileSize = 0;
    ForceDeleteFile(copy);
    return sent;
}

bool CDlgPanelVantrixUpdate::SendPackTable()
{
    const QString table = GetPackTablePath();
    if (table.isEmpty() || !QFileInfo(table).isFile())
        return true;
    return m_pWizard->PutFile(table, false, false);
}

bool CDlgPanelVantrixUpdate::RunFirmwareSteps()
{
    CWizardManager* frame = GetWizardManager();
    if (m_iHandheldFirmwareState == kFirmwarePostponed || m_iSensorFirmwareState == kFirmwarePostponed)
        AppServices().MessageBoxById(23413, MB_ICONWARNING | MB_OK);
    if (m_iHandheldFirmwareState != kFirmwareDue && m_iSensorFirmwareState != kFirmwareDue)
        return true;
    frame->DisableButtons(WIZ_NEXT);
    if (IsFirmwareRow(m_iCurrentCategory))
        SetRow(m_iCurrentCategory, kRowRunning, UpdateText(23211));
    // The handheld's step does not depend on the sensor's; Next stays disabled through the
    // restart that follows, until the update has ended.
    bool good = true;
    if (m_iSensorFirmwareState == kFirmwareDue && m_bUpdating)
        good = RunSensorFirmware();
    if (m_iHandheldFirmwareState == kFirmwareDue && m_bUpdating)
        good = RunHandheldFirmware() && good;
    if (IsFirmwareRow(m_iCurrentCategory)) {
        const bool failed = m_iHandheldFirmwareState == kFirmwareFailed || m_iSensorFirmwareState == kFirmwareFailed;
        SetRow(m_iCurrentCategory, failed ? kRowFailed : kRowDone, UpdateText(failed ? 23199 : 23197));
        m_pCategoryBar->setValue(100);
    }
    return good;
}

bool CDlgPanelVantrixUpdate::RunSensorFirmware()
{
    CDlgWizVantrix& w = *m_pWizard;
    m_pOverallBar->hide();
    SetLine(IDC_ACTION, UpdateText(23203));
    w.ReadVersions();
    const auto absent = [&w] {
        const QString& s = w.m_arVersions[CDlgWizVantrix::kSensor];
        return s.isEmpty() || s == QLatin1String("-");
    };
    while (absent()) {
        if (AppServices().MessageBoxById(23209, MB_ICONWARNING | MB_RETRYCANCEL) != IDRETRY)
            return true; // the step stays undone
        w.ReadVersions();
    }
    SetLine(IDC_CURSENSOR, VersionLine(23185, w.m_arVersions[CDlgWizVantrix::kSensor]));
    m_pCategoryBar->setValue(0);
    w.m_dProgress = 0;
    m_iSensorFirmwareState = kFirmwareRunning;
    m_iSensorFirmwareState = w.UpdateFirmware(false) ? kFirmwareDone : kFirmwareFailed;
    return m_iSensorFirmwareState == kFirmwareDone;
}

bool CDlgPanelVantrixUpdate::RunHandheldFirmware()
{
    m_pCategoryBar->setValue(0);
    m_pWizard->m_dProgress = 0;
    m_iHandheldFirmwareState = kFirmwareRunning;
    SetLine(IDC_ACTION, UpdateText(23204));
    Pause(1000);
    m_iHandheldFirmwareState = m_pWizard->UpdateFirmware(true) ? kFirmwareDone : kFirmwareFailed;
    StopTimer();
    Pause(3000);
    return m_iHandheldFirmwareState == kFirmwareDone;
}

void CDlgPanelVantrixUpdate::RestartHandheld()
{
    ResetVersionTexts();
    StopTimer();
    Pause(500);
    SetLine(IDC_ACTION, UpdateText(23205));
    m_pWizard->SendSystemCommand(0);
    Pause(10000);
}

void CDlgPanelVantrixUpdate::EndUpdate(bool good, bool cancelled)
{
    CWizardManager* frame = GetWizardManager();
    SetLine(IDC_ACTION, UpdateText(good ? 23207 : cancelled ? 23208 : 23206));
    m_bUpdating = false;
    m_bRunning = false;
    g_bCancelTransfer = false;
    StartTimer();
    frame->EnableButtons(WIZ_NEXT);
    frame->ShowButtons(WIZ_NEXT, false);
    frame->SetButtonText(WIZ_NEXT, 23179);
    m_pWizard->m_bAutoCheck = true;
    QApplication::restoreOverrideCursor();
    m_pCategoryBar->setValue(0);
    m_pOverallBar->setValue(0);
    if (const EAfterRun after = std::exchange(m_AfterRun, EAfterRun::Stay); after != EAfterRun::Stay) {
        StopTimer();
        after == EAfterRun::Close ? m_pWizard->EndWizard() : void(OnFinish());
        return;
    }
    if (m_iHandheldFirmwareState == kFirmwarePostponed || m_iSensorFirmwareState == kFirmwarePostponed) {
        const QString outcome = LineText(IDC_ACTION);
        OnActivated(); // the second pass, once the handheld has restarted
        SetLine(IDC_ACTION, outcome);
    } else {
        frame->EnableButtons(WIZ_FINISH);
    }
}

// ---- Wizard operations -----------------------------------------------------------------------

int CDlgPanelVantrixUpdate::OnCancelPanel()
{
    if (m_bUpdating || m_bRunning) {
        OnNext();
        if (m_bRunning) {
            // Confirmed: the wizard closes once the update has ended its step; not confirmed: it stays.
            if (!m_bUpdating)
                m_AfterRun = EAfterRun::Close;
            return 0;
        }
    }
    StopTimer();
    return CDlgWizard::OnCancelPanel();
}

int CDlgPanelVantrixUpdate::OnFinish()
{
    if (m_bRunning) {
        m_AfterRun = EAfterRun::Start;
        return 0;
    }
    StopTimer();
    m_pWizard->ResetVersions();
    m_pWizard->GoToPanel(CDlgWizVantrix::kStartPanel);
    return 0;
}

bool CDlgPanelVantrixUpdate::OnActivated()
{
    CDlgWizard::OnActivated();
    CWizardManager* frame = GetWizardManager();
    frame->ShowButtons(WIZ_BACK, false);
    frame->SetButtonText(WIZ_NEXT, 23179);
    FillUpdateList();
    frame->ShowButtons(WIZ_NEXT, true);
    frame->DisableButtons(WIZ_NEXT); // until the timer hears the instrument
    ResetVersionTexts();
    StartTimer();
    return true;
}
