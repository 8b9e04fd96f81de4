/*
 * Lets the user tick hubs of the open project and packs them into one archive. The constructor
 * builds the widgets, then fills the project fields and the rows; after that, changes of the
 * checks end in UpdateSelection(), which reads the list again instead of keeping a selection of
 * its own. Rows hold hub ids only, and HubOfRow() looks them up in the project database at the
 * moment of use. Exporting runs from OnExport() through Export() to AddPicturesAndStylesheet():
 * loose files are written beside the target, packed, and removed once the archive is closed.
 */
#include "app/dlgexportconfigfile.h"

#include "app/hubconfigxml.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "core/database.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/numformat.h"
#include "core/table.h"
#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"
#include "platform/ui/waitcursor.h"
#include "platform/ziparchive.h"
#include "project/persistdata.h"
#include "ui/imagelist.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
enum : int {
    kCfgCaption = 22642, kCfgExportSelected = 22627, kCfgExportAll = 22628, kCfgProjectName = 22629, kCfgProjectInfo = 22630,
    kCfgCustomerName = 22631, kCfgColDescription = 22643, kCfgColStations = 22644, kCfgColLabel = 22646, kCfgSelectedFrame = 22654,
    kCfgTextMany = 22655, kCfgTextOneOfMany = 22656, kCfgTextOneOfOne = 22657, kCfgExportButton = 22690, kCfgCancel = 21933,
    kCfgSelectAllTip = 22274, kCfgUnselectAllTip = 22308, kCfgModifyRefTip = 22194, kCfgZipFilter = 22744,
    // Our own: the export failed on the named file; a hub's picture could not be drawn.
    kCfgExportFailed = 24960, kCfgPictureSkipped = 24961,
};
constexpr int kCfgProjectRefCommand = 9016;
constexpr int kCfgHubRole = Qt::UserRole;

QString CfgText(int id)
{
    return AppServices().LoadLocalizedString(id);
}

// Reads one string of the project's PROJECT_REF object. No open project, no such object or one of
// another type all give an empty string, so the callers need no check.
QString CfgProjectRefText(int index)
{
    CDataBase* project = GetProjectDatabase();
    const auto* ref = project ? dynamic_cast<CDS_ProjectRef*>(project->Get(QStringLiteral("PROJECT_REF")).MP) : nullptr;
    return ref ? ref->GetString(index) : QString();
}

// Without a shared image list the button is still made, with its tooltip but no icon.
QPushButton* CfgIconButton(QWidget* parent, int icon, int tip)
{
    auto* button = new QPushButton(parent);
    if (const CImageList* list = SharedImageList(0))
        button->setIcon(QIcon(list->GetIcon(icon)));
    button->setToolTip(CfgText(tip));
    return button;
}

// Removes the files an export made when it cannot finish.
void CfgRemoveFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        ForceDeleteFile(path);
}
} // namespace

DlgExportConfigFile::DlgExportConfigFile(QWidget* parent) : QDialog(parent)
{
    // The order matters: both fill methods write into widgets that BuildLayout() creates, and
    // FillList() ends in UpdateSelection(), which needs the selection label and the export button.
    BuildLayout();
    FillProjectInfo();
    FillList();
}

DlgExportConfigFile::~DlgExportConfigFile() = default;

void DlgExportConfigFile::BuildLayout()
{
    setWindowTitle(CfgText(kCfgCaption));
    m_pAll = new QRadioButton(CfgText(kCfgExportAll), this);
    m_pSelected = new QRadioButton(CfgText(kCfgExportSelected), this);
    // The handlers below listen to clicked, which setChecked() does not emit. That is why
    // FillList() itself disables the two check buttons to match this starting choice.
    m_pAll->setChecked(true);
    m_pList = new QTreeWidget(this);
    m_pList->setRootIsDecorated(false);
    m_pList->setHeaderLabels({CfgText(kCfgColLabel), CfgText(kCfgColDescription), CfgText(kCfgColStations)});
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setMinimumSize(267, 170);
    m_pPicture = new QLabel(this);
    m_pPicture->setFrameShape(QFrame::Box);
    m_pPicture->setMinimumSize(287, 153);
    m_pPicture->setAlignment(Qt::AlignCenter);
    m_pSelectAll = CfgIconButton(this, 13, kCfgSelectAllTip);
    m_pUnselectAll = CfgIconButton(this, 14, kCfgUnselectAllTip);
    m_pModifyRef = CfgIconButton(this, 20, kCfgModifyRefTip);
    auto* selectedBox = new QGroupBox(CfgText(kCfgSelectedFrame), this);
    m_pSelectionText = new QLabel(selectedBox);
    (new QVBoxLayout(selectedBox))->addWidget(m_pSelectionText);
    auto* infoBox = new QGroupBox(CfgText(kCfgProjectInfo), this);
    m_pProjectName = new QLineEdit(infoBox);
    m_pCustomer = new QLineEdit(infoBox);
    // Both fields only display the project data; the button beside the name opens the command that
    // edits it.
    m_pProjectName->setEnabled(false);
    m_pCustomer->setEnabled(false);
    auto* info = new QGridLayout(infoBox);
    info->addWidget(new QLabel(CfgText(kCfgProjectName), infoBox), 0, 0);
    info->addWidget(m_pProjectName, 1, 0);
    info->addWidget(m_pModifyRef, 1, 1);
    info->addWidget(new QLabel(CfgText(kCfgCustomerName), infoBox), 2, 0);
    info->addWidget(m_pCustomer, 3, 0);
    m_pExport = new QPushButton(CfgText(kCfgExportButton), this);
    m_pExport->setDefault(true);
    auto* cancel = new QPushButton(CfgText(kCfgCancel), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_pAll, 0, 0);
    grid->addWidget(m_pSelected, 1, 0);
    grid->addWidget(m_pList, 2, 0);
    grid->addWidget(m_pPicture, 2, 1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_pSelectAll);
    checks->addWidget(m_pUnselectAll);
    checks->addStretch(1);
    grid->addLayout(checks, 3, 0);
    grid->addWidget(selectedBox, 4, 0);
    grid->addWidget(infoBox, 3, 1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pExport);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0, 1, 2);

    connect(m_pSelectAll, &QPushButton::clicked, this, [this] { SetAllChecks(true); });
    connect(m_pUnselectAll, &QPushButton::clicked, this, [this] { SetAllChecks(false); });
    // Going back to "Export all" drops any partial choice: every row is checked again and the two
    // check buttons are locked.
    connect(m_pAll, &QRadioButton::clicked, this, [this] {
        m_pSelectAll->setEnabled(false);
        m_pUnselectAll->setEnabled(false);
        SetAllChecks(true);
    });
    // The checks stay as they are, so after "Export all" the user starts from a full list and
    // takes hubs out.
    connect(m_pSelected, &QRadioButton::clicked, this, [this] {
        m_pSelectAll->setEnabled(true);
        m_pUnselectAll->setEnabled(true);
        UpdateSelection();
    });
    // trigger() runs the command's handlers before it returns, so the fields are read again
    // afterwards and show what was changed by then. With no main frame or no such command this is
    // just a refresh.
    connect(m_pModifyRef, &QPushButton::clicked, this, [this] {
        if (CMainFrame* frame = GetMainFrame())
            if (QAction* command = frame->GetCommand(kCfgProjectRefCommand))
                command->trigger();
        FillProjectInfo();
    });
    // setCheckState() on a listed row raises this signal once per changed row. The flag lets
    // SetAllChecks() change 50 rows with one update at its end instead of 50, each of which would
    // look up the checked hubs again.
    connect(m_pList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int) {
        if (!m_bFilling)
            UpdateSelection();
    });
    connect(m_pList, &QTreeWidget::itemClicked, this, &DlgExportConfigFile::OnItemClicked);
    // Follows the keyboard as well as the mouse. While m_iCurrentRow is -1 no picture has been
    // shown, and changes of the current item are ignored; showEvent() draws the first one when the
    // frame has its real size. A row that is already current is not drawn twice.
    connect(m_pList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const int row = item ? m_pList->indexOfTopLevelItem(item) : -1;
        if (m_iCurrentRow >= 0 && row >= 0 && row != m_iCurrentRow)
            ShowHubPicture(row);
    });
    connect(m_pExport, &QPushButton::clicked, this, &DlgExportConfigFile::OnExport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Strings 0 and 3 of PROJECT_REF are the project name and the customer. Called at construction and
// again after the project command has run.
void DlgExportConfigFile::FillProjectInfo()
{
    m_pProjectName->setText(CfgProjectRefText(0));
    m_pCustomer->setText(CfgProjectRefText(3));
}

void DlgExportConfigFile::FillList()
{
    m_bFilling = true;
    m_pList->clear();
    CDataBase* project = GetProjectDatabase();
    auto* table = project ? dynamic_cast<CTable*>(project->Get(QStringLiteral("SELHUB_TAB")).MP) : nullptr;
    if (table) {
        // GetNext() takes no position, so the walk's place is kept by the table itself; do not
        // start another walk of the same table inside this loop.
        for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext()) {
            // Entries of other types get no row and so do not count in the "of n" texts.
            auto* hub = dynamic_cast<CDS_HmHub*>(p.MP);
            if (!hub)
                continue;
            // Each hub goes on top: the newest stands first.
            auto* item = new QTreeWidgetItem({hub->GetHMName(), hub->GetDescription(), QString::number(hub->GetItemCount())});
            // The id is stored rather than the pointer, so a row whose hub is no longer in the
            // project gives null in HubOfRow() instead of a dangling pointer.
            item->setData(0, kCfgHubRole, hub->GetID());
            item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
            item->setCheckState(0, Qt::Checked);
            m_pList->insertTopLevelItem(0, item);
        }
    }
    m_bFilling = false;
    m_pSelectAll->setEnabled(false);
    m_pUnselectAll->setEnabled(false);
    UpdateSelection();
}

// Column fitting and picture scaling both depend on final widget sizes, which the constructor does
// not have yet. A later show keeps the row that was current; the first one takes row 0.
void DlgExportConfigFile::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FitColumns();
    if (m_pList->topLevelItemCount() > 0)
        ShowHubPicture(m_iCurrentRow >= 0 ? m_iCurrentRow : 0);
}

void DlgExportConfigFile::FitColumns()
{
    // Each column as wide as its title and its widest value, the first beside its check box;
    // what the list has more goes to them as they need it, and a list too narrow scrolls.
    QStyle* style = m_pList->style();
    // Room for the cell's margins on both sides plus 4 spare pixels: a style margin of 2 gives 2 *
    // (2 + 1) + 4 = 10. Since every title adds this margin, the sum is above zero when it is
    // divided by below.
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_pList) + 1) + 4;
    const int check = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_pList) + 4;
    const QFontMetrics header = m_pList->header()->fontMetrics();
    const QFontMetrics cells = m_pList->fontMetrics();
    int widths[3];
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
        int widest = header.horizontalAdvance(m_pList->headerItem()->text(c)) + margin;
        for (int row = 0; row < m_pList->topLevelItemCount(); ++row)
            widest = std::max(widest, cells.horizontalAdvance(m_pList->topLevelItem(row)->text(c)) + margin +
                                          (c == 0 ? check : 0));
        sum += widths[c] = widest;
    }
    const int room = m_pList->viewport()->width() - 4;
    // Spare room is shared in proportion. Widths 80, 100 and 20 need 200; with room for 300 the
    // factor is 1.5 and they become 120, 150 and 30. If they need 400 the factor stays 1.0 and the
    // list scrolls. The cast to int rounds down, so scaled columns never exceed the room.
    const double scale = sum < room ? double(room) / sum : 1.0;
    // A stretched last section would take its width from the header and override the one computed
    // for it.
    m_pList->header()->setStretchLastSection(false);
    for (int c = 0; c < 3; ++c)
        m_pList->setColumnWidth(c, int(widths[c] * scale));
}

// The flag holds back the per-row updates; the single UpdateSelection() at the end then sees the
// final state of all rows. It must come after the flag is cleared and the loop is done.
void DlgExportConfigFile::SetAllChecks(bool checked)
{
    m_bFilling = true;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        m_pList->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    m_bFilling = false;
    UpdateSelection();
}

void DlgExportConfigFile::OnItemClicked(QTreeWidgetItem* item, int)
{
    // With "Export all" a click on the box puts its check back.
    if (m_pAll->isChecked() && item->checkState(0) != Qt::Checked) {
        m_bFilling = true;
        item->setCheckState(0, Qt::Checked);
        m_bFilling = false;
    }
    const int row = m_pList->indexOfTopLevelItem(item);
    // A press on another row has normally drawn its picture through currentItemChanged before the
    // click arrives; the comparison avoids drawing it a second time.
    if (row != m_iCurrentRow)
        ShowHubPicture(row);
    UpdateSelection();
}

// Chooses the text from n listed rows and k checked hubs. With n = 5, k = 3 gives the "many" text
// with 3 and 5, while k = 1 and also k = 0 give the "one of many" text with 5. A single checked
// row has its own text; a single unchecked row or an empty list clears the label.
void DlgExportConfigFile::UpdateSelectionText()
{
    const int n = m_pList->topLevelItemCount();
    const int k = int(CheckedHubs().size());
    QString text;
    if (n > 1 && k < 2)
        FormatStringById1(text, kCfgTextOneOfMany, QString::number(n));
    else if (n > 1)
        FormatStringById2(text, kCfgTextMany, QString::number(k), QString::number(n));
    else if (n == 1 && k == 1)
        text = CfgText(kCfgTextOneOfOne);
    m_pSelectionText->setText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void DlgExportConfigFile::UpdateSelection()
{
    UpdateSelectionText();
    // Decided by hubs that can be found, not by check marks alone: a checked row whose hub has
    // gone from the project does not enable the button.
    m_pExport->setEnabled(!CheckedHubs().empty());
}

// Null for a row outside the list, since topLevelItem() returns null there, and also without a
// project or when the stored id no longer leads to a hub. Callers must check the result.
CDS_HmHub* DlgExportConfigFile::HubOfRow(int row) const
{
    QTreeWidgetItem* item = m_pList->topLevelItem(row);
    CDataBase* project = GetProjectDatabase();
    if (!item || !project)
        return nullptr;
    return dynamic_cast<CDS_HmHub*>(project->Get(item->data(0, kCfgHubRole).toString()).MP);
}

// The pointers come from the project database and stay its property; the callers use them at once
// and do not keep them. Their order is the row order, which Export() relies on to pair hubs with
// picture names.
std::vector<CDS_HmHub*> DlgExportConfigFile::CheckedHubs() const
{
    std::vector<CDS_HmHub*> hubs;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (m_pList->topLevelItem(i)->checkState(0) == Qt::Checked)
            if (CDS_HmHub* hub = HubOfRow(i))
                hubs.push_back(hub);
    return hubs;
}

void DlgExportConfigFile::ShowHubPicture(int row)
{
    QTreeWidgetItem* item = m_pList->topLevelItem(row);
    CDS_HmHub* hub = HubOfRow(row);
    if (!item || !hub)
        return;
    // Recorded before anything is drawn, so a hub that cannot be drawn still counts as the current
    // row and is not tried again on each click.
    m_iCurrentRow = row;
    m_pList->clearSelection();
    // Changes the selection without moving the list's current item, so currentItemChanged is not
    // raised from here.
    item->setSelected(true);
    CHubPicture picture;
    picture.FindHub(hub->GetID());
    if (!picture.Refresh() || picture.GetBitmap().isNull())
        return;
    // Four pixels less each way keep the picture inside the box line. A frame of 287 x 153 leaves
    // 283 x 149, and a square bitmap of 300 x 300 is then scaled to 149 x 149.
    const QSize frame = m_pPicture->size() - QSize(4, 4);
    m_pPicture->setPixmap(QPixmap::fromImage(picture.GetBitmap().scaled(frame, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

QString DlgExportConfigFile::StylesheetPath()
{
    return FindPathNoCase(AppServices().GetProgramFolder(), QStringLiteral("DATA/") + QLatin1String(kHubStylesheetName));
}

bool DlgExportConfigFile::Export(const QString& chosenPath, QString* error, QStringList* skipped)
{
    // completeBaseName() cuts only the last extension: "/out/plant.v2.zip" gives the folder
    // "/out/" and the base "plant.v2", so the files are "plant.v2.xml" and "plant.v2.zip".
    const QFileInfo chosen(chosenPath);
    const QString folder = chosen.absolutePath() + u'/';
    const QString baseName = chosen.completeBaseName();
    const QString xmlPath = folder + baseName + QStringLiteral(".xml");
    const QString zipPath = folder + baseName + QStringLiteral(".zip");
    // Taken once for the whole export. The hubs and the picture names are parallel lists:
    // pictures[i] belongs to hubs[i] both in the XML lines here and when the JPEG files are
    // written.
    const std::vector<CDS_HmHub*> hubs = CheckedHubs();
    const std::vector<QString> pictures = HubPictureNames(baseName, hubs);
    std::vector<SHubOrderLine> lines;
    for (size_t i = 0; i < hubs.size(); ++i)
        lines.push_back({hubs[i], pictures[i]});

    QFile xml(xmlPath);
    const bool written = xml.open(QIODevice::WriteOnly | QIODevice::Truncate)
                         && WriteHubConfigXml(xml, lines, QORApp && QORApp->IsHubPriceUsed());
    // Must be closed before the archive is given the path, or the buffered end of the XML might
    // not be on disk yet.
    xml.close();
    if (!written) {
        CfgRemoveFiles({xmlPath});
        *error = xmlPath;
        return false;
    }
    // One archive written at its close: a package of that name stays as it was until the new
    // one is complete.
    CZipArchive zip;
    // Collects everything this export creates beside the archive. It starts with the XML and grows
    // by each JPEG, and the whole list is deleted at the end on success and failure alike.
    QStringList made{xmlPath};
    bool ok = zip.Create(zipPath) && zip.AddFile(xmlPath);
    if (!ok)
        *error = zipPath;
    // Each step runs only while ok holds, so error keeps the name of the first file that failed.
    ok = ok && AddPicturesAndStylesheet(zip, hubs, pictures, folder, &made, error, skipped);
    if (ok && !zip.Close()) {
        *error = zipPath;
        ok = false;
    }
    // Reached after a successful Close() too, so Discard() has to leave a completed archive alone.
    zip.Discard();
    // The files the archive was read from go after its close.
    CfgRemoveFiles(made);
    return ok;
}

// Tells two kinds of trouble apart: a hub that gives no picture is noted in skipped and the export
// goes on, while a file that cannot be written or added ends it.
bool DlgExportConfigFile::AddPicturesAndStylesheet(CZipArchive& zip, const std::vector<CDS_HmHub*>& hubs,
                                                   const std::vector<QString>& pictures, const QString& folder,
                                                   QStringList* made, QString* error, QStringList* skipped)
{
    for (size_t i = 0; i < hubs.size(); ++i) {
        CHubPicture picture;
        picture.FindHub(hubs[i]->GetID());
        // Only a picture drawn now is written, never a previous bitmap.
        if (!picture.Refresh() || picture.GetBitmap().isNull()) {
            if (skipped)
                skipped->append(hubs[i]->GetHMName());
            continue;
        }
        const QString path = folder + pictures[i];
        // Listed before saving, so that a JPEG left half written by a failed save is removed as
        // well.
        made->append(path);
        if (!picture.GetBitmap().save(path, "JPG") || !zip.AddFile(path)) {
            *error = path;
            return false;
        }
    }
    const QString stylesheet = StylesheetPath();
    // A missing stylesheet is no error; the package is then made without it. It is deliberately
    // absent from made: it belongs to the program's data folder, and listing it would delete it
    // after the export.
    if (QFileInfo::exists(stylesheet) && !zip.AddFile(stylesheet)) {
        *error = stylesheet;
        return false;
    }
    return true;
}

void DlgExportConfigFile::OnExport()
{
    if (!QORApp)
        return;
    const QString path = QORApp->ChooseFile(true, kCfgZipFilter, QStringLiteral("zip"));
    if (path.isEmpty())
        return;
    QString error;
    QStringList skipped;
    bool ok;
    {
        CWaitCursor wait;
        ok = Export(path, &error, &skipped);
    }
    // Shown before the result is looked at, so hubs without a picture are reported even when the
    // export then failed.
    for (const QString& name : skipped)
        QORApp->MessageBoxById(kCfgPictureSkipped, name, MB_OK | MB_ICONWARNING);
    if (!ok) {
        QORApp->MessageBoxById(kCfgExportFailed, QDir::toNativeSeparators(error), MB_OK | MB_ICONERROR);
        // Returning without accept() keeps the dialog open with its checks, so the user can choose
        // another file.
        return;
    }
    accept();
}
