/*
 * Lets the user choose the documentation language and tick the languages to keep up to date. Init
 * prepares the controls for one of two modes, filling the combo and the tree from the catalogue's
 * language table; accept then applies the language, writes the flags to the profile and, in mode
 * 1, may start the installer. The chosen language stays empty until the user picks one, which is
 * how accept knows that there is something to change. Clicks in the tree pass through a small flag
 * shared by three handlers, so that a box is not toggled twice.
 */
#include "app/dlgdocs.h"

#include "app/lefttabinfo.h"
#include "app/quorraapp.h"
#include "catalogue/multistring.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "platform/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {
enum : int {
    kDocsCaption0 = 23160, kDocsCaption1 = 23161, kDocsLanguagesGroup = 23162, kDocsVantrixGroup = 23163,
    kDocsLanguagesNote = 23164, kDocsVantrixCheck = 23159, kDocsChooseLanguage = 23566, kDocsOk = 21932,
    kDocsCancel = 21933,
};
// Has to stay Qt::UserRole: QComboBox::addItem stores its data under that role, while the tree's
// items set theirs by this constant.
constexpr int kCodeRole = Qt::UserRole;

QString DocsText(int id) { return AppServices().LoadLocalizedString(id).replace(QLatin1String("\r\n"), QLatin1String("\n")); }

// The languages of LANG_TAB by their number (the first ID; equal numbers in table order): the
// translated name and the code (the second ID).
QList<QPair<QString, QString>> Languages()
{
    QList<QPair<QString, QString>> languages;
    CDataBase* catalogue = GetCatalogueDatabase();
    auto* table = catalogue ? dynamic_cast<CTable*>(catalogue->Get(QStringLiteral("LANG_TAB")).MP) : nullptr;
    if (!table)
        return languages;
    CSortedList byNumber;
    // The walk ends at the first entry whose object pointer is null. Objects of another type are
    // passed over.
    for (const IDPTR* p = &table->GetFirst(); p->MP; p = &table->GetNext()) {
        auto* entry = dynamic_cast<CDB_StringID*>(p->MP);
        int number = 0;
        // An entry whose first ID is not a number is kept and sorted as 0, so it is still offered.
        if (entry && entry->GetIDAsInt(0, number))
            byNumber.Add(entry->GetString(), number, entry);
        else if (entry)
            byNumber.Add(entry->GetString(), 0, entry);
    }
    // The pointers went in as CDB_StringID*, so casting them back to exactly that type is valid.
    // The sort number is no longer needed here.
    byNumber.ForEach([&](const QString& name, double, void* data) {
        languages.append({name, static_cast<CDB_StringID*>(data)->GetIDstr(1)});
    });
    return languages;
}

QStringList DeliveredLanguages()
{
    CDataBase* catalogue = GetCatalogueDatabase();
    const auto* version =
        catalogue ? dynamic_cast<const CDB_MultiString*>(catalogue->Get(QStringLiteral("VERSION_LANGUAGE")).MP) : nullptr;
    // Stays empty without the version record, and mode 1 then opens with no language ticked.
    QStringList codes;
    for (int i = 0; version && i < version->GetCount(); ++i)
        codes.append(version->GetString(i));
    return codes;
}
} // namespace

CDlgDocs::CDlgDocs(QWidget* parent) : QDialog(parent)
{
    BuildControls();
    // The application object is looked up when the runner is called, not when it is set; without
    // one the start counts as failed.
    m_Runner = [](const QString& program, const QStringList& arguments) {
        return QORApp && QORApp->RunProgram(program, arguments);
    };
}

void CDlgDocs::BuildControls()
{
    m_pCombo = new QComboBox(this);
    auto* comboRow = new QHBoxLayout;
    comboRow->addWidget(new QLabel(DocsText(kDocsChooseLanguage), this));
    comboRow->addWidget(m_pCombo, 1);
    // QComboBox raises activated only for a choice by the user, not for setCurrentIndex, so the
    // preselection made while filling does not count as a chosen language.
    connect(m_pCombo, &QComboBox::activated, this,
            [this](int index) { m_strChosenLanguage = m_pCombo->itemData(index, kCodeRole).toString(); });

    m_pDocGroup = new QGroupBox(DocsText(kDocsLanguagesGroup), this);
    auto* note = new QPlainTextEdit(DocsText(kDocsLanguagesNote), m_pDocGroup);
    note->setReadOnly(true);
    note->setMaximumHeight(note->fontMetrics().lineSpacing() * 4);
    m_pTree = new QTreeWidget(m_pDocGroup);
    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(false);
    // A click on a language's name toggles it like a click on its box; the box toggles by itself.
    connect(m_pTree, &QTreeWidget::itemChanged, this, [this] { m_bIndicatorToggled = true; });
    connect(m_pTree, &QTreeWidget::itemClicked, this, &CDlgDocs::OnTreeClicked);
    // Mouse events of a tree view arrive at its viewport, so the filter has to sit there and not
    // on the tree itself.
    m_pTree->viewport()->installEventFilter(this);
    auto* docLayout = new QVBoxLayout(m_pDocGroup);
    docLayout->addWidget(note);
    docLayout->addWidget(m_pTree, 1);

    m_pVantrixGroup = new QGroupBox(DocsText(kDocsVantrixGroup), this);
    m_pVantrix = new QCheckBox(DocsText(kDocsVantrixCheck), m_pVantrixGroup);
    auto* vantrixLayout = new QVBoxLayout(m_pVantrixGroup);
    vantrixLayout->addWidget(m_pVantrix);
    m_pInstall = new QCheckBox(QStringLiteral("Update directly the documentation and/or the Vantrix update package"), this);
    m_pInstall->hide();

    m_pOk = new QPushButton(DocsText(kDocsOk), this);
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton(DocsText(kDocsCancel), this);
    connect(m_pOk, &QPushButton::clicked, this, &CDlgDocs::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CDlgDocs::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pInstall);
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(comboRow);
    layout->addWidget(m_pDocGroup, 1);
    layout->addWidget(m_pVantrixGroup);
    layout->addLayout(buttons);
}

int CDlgDocs::Display(int mode)
{
    Init(mode);
    return exec();
}

// Any mode other than 0 counts as 1. The Cancel button or instrument group hidden here is not
// shown again by a later call, so a dialog serves one mode.
void CDlgDocs::Init(int mode)
{
    m_nMode = mode == 0 ? 0 : 1;
    m_pInstall->hide();
    if (m_nMode == 1) {
        // Changing a window flag hides a window that is already visible, so it is done before exec
        // shows the dialog.
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        m_pCancel->hide(); // OK stands in its place, at the right
        CheckSoftwareShare();
    } else {
        m_pVantrixGroup->hide(); // the documentation group takes its room
    }
    setWindowTitle(DocsText(m_nMode == 1 ? kDocsCaption1 : kDocsCaption0));
    FillLanguageCombo();
    FillLanguageTree();
    // Follows the filling of the tree, because the reset walks its rows. The ticks come from the
    // delivered languages and not from the profile, so they survive the zeros written here.
    // Closing without OK leaves these values in the profile.
    if (m_nMode == 1) {
        m_pVantrix->setChecked(true);
        m_pInstall->setChecked(true);
        for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
            settings::WriteProfileInt(QStringLiteral("Documentation"), m_pTree->topLevelItem(i)->data(0, kCodeRole).toString(), 0);
        settings::WriteProfileInt(QStringLiteral("Vantrix"), QStringLiteral("Maintain files"), 1);
        // The size has to be settled before centring. On a free area of 1920 by 1040 at the origin
        // the centre is (959, 519); a dialog of 400 by 300 has its own at (199, 149), so it moves
        // to (760, 370).
        adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
}

void CDlgDocs::FillLanguageCombo()
{
    m_pCombo->clear();
    const QList<QPair<QString, QString>> languages = Languages();
    m_strCurrentLanguage = QORApp ? QORApp->GetDocLanguage() : QString();
    qsizetype selected = -1; // the last entry of the current language, in the table's order
    for (qsizetype i = 0; i < languages.size(); ++i)
        if (languages[i].second.compare(m_strCurrentLanguage, Qt::CaseInsensitive) == 0)
            selected = i;
    // The combo is sorted by name, as the template's.
    std::vector<qsizetype> order(size_t(languages.size()));
    // Indexes are sorted instead of the entries, so that "selected" keeps its meaning. With
    // German, French, English in table order and German current, selected is 0; the sorted order
    // is 2, 1, 0, German is added third and current becomes 2. Equal names keep their table order.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return languages[a].first.compare(languages[b].first, Qt::CaseInsensitive) < 0;
    });
    int current = 0;
    for (qsizetype i : order) {
        m_pCombo->addItem(languages[i].first, languages[i].second);
        if (i == selected)
            current = m_pCombo->count() - 1;
    }
    // A current language that is not in the table leaves the first entry selected; an empty combo
    // gets -1.
    m_pCombo->setCurrentIndex(m_pCombo->count() > 0 ? current : -1);
}

void CDlgDocs::FillLanguageTree()
{
    // Setting data, flags and check state would raise itemChanged and so mark a click on a box
    // that never happened.
    const QSignalBlocker quiet(m_pTree);
    m_pTree->clear();
    const QStringList delivered = DeliveredLanguages();
    QTreeWidgetItem* firstChecked = nullptr;
    // Rows keep the order of the language numbers, unlike the combo. The language skipped below
    // gets no row, so its profile flag is neither reset by Init nor written by accept.
    for (const auto& [name, code] : Languages()) {
        if (code.toLower() == QLatin1String("en-au"))
            continue;
        auto* item = new QTreeWidgetItem(m_pTree, QStringList{name});
        item->setData(0, kCodeRole, code);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Mode 1 starts from what was delivered, mode 0 from the stored flags, where a missing
        // entry counts as 0.
        const bool checked = m_nMode == 1
                                 ? delivered.contains(code, Qt::CaseInsensitive)
                                 : settings::GetProfileInt(QStringLiteral("Documentation"), code, 0) != 0;
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        if (checked && !firstChecked)
            firstChecked = item;
    }
    if (firstChecked)
        m_pTree->scrollToItem(firstChecked);
}

void CDlgDocs::OnTreeClicked(QTreeWidgetItem* item, int)
{
    // The flag is read and cleared in one go, so it holds for a single click.
    const bool byBox = m_bIndicatorToggled;
    m_bIndicatorToggled = false;
    if (!item || byBox)
        return;
    // The change made here must not raise itemChanged, or the flag would be set again. The view
    // still repaints, since the model is a separate object whose signals go on.
    const QSignalBlocker quiet(m_pTree);
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool CDlgDocs::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_pTree->viewport() && e->type() == QEvent::MouseButtonPress)
        m_bIndicatorToggled = false; // a toggle by the keyboard before does not count for this click
    // The press is only observed; passing it on lets the tree handle it as usual.
    return QDialog::eventFilter(watched, e);
}

QString CDlgDocs::FindFolder(const QString& parent, const QString& text)
{
    const QFileInfoList entries = QDir(parent).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        // Skipping links also keeps the recursion from running in circles when one points back to
        // a folder above.
        if (entry.isSymLink())
            continue;
        if (entry.fileName().contains(text, Qt::CaseSensitive))
            return entry.filePath();
        // A folder is searched to the bottom before its next sibling is looked at. If "docs" is
        // listed before "kelvo_software" and holds "old_kelvo_software", the one inside "docs" is
        // returned.
        if (const QString found = FindFolder(entry.filePath(), text); !found.isEmpty())
            return found;
    }
    return QString();
}

void CDlgDocs::CheckSoftwareShare()
{
    const QString source = settings::GetProfileString(QStringLiteral("Files"), QStringLiteral("Source Directory"));
    m_bShareFound = false;
    // An entry "D:\kits\setup\" becomes "D:/kits/setup" and its parent "D:/kits". cleanPath
    // matters for the slash at the end: with it left on, absolutePath would answer the source
    // folder itself.
    if (!source.isEmpty()) {
        // The parent of the installation source, in whose tree the software share lies.
        const QString parent = QFileInfo(QDir::cleanPath(QString(source).replace(u'\\', u'/'))).absolutePath();
        m_bShareFound = !FindFolder(parent, QStringLiteral("kelvo_software")).isEmpty();
    }
    m_pInstall->setVisible(m_bShareFound);
}

// Accepts IDOK and IDCANCEL besides the dialog's own control ids; the widgets stay the dialog's
// property.
QWidget* CDlgDocs::GetItem(int id) const
{
    switch (id) {
    case IDC_LANGUAGECOMBO: return m_pCombo;
    case IDC_DOCGROUP: return m_pDocGroup;
    case IDC_LANGUAGETREE: return m_pTree;
    case IDC_VANTRIXGROUP: return m_pVantrixGroup;
    case IDC_CHECKVANTRIX: return m_pVantrix;
    case IDC_CHECKINSTALL: return m_pInstall;
    case IDOK: return m_pOk;
    case IDCANCEL: return m_pCancel;
    default: return nullptr;
    }
}

void CDlgDocs::accept()
{
    // 1. A new documentation language: its index and the Info tab's tree.
    if (QORApp && !m_strChosenLanguage.isEmpty()
        && m_strChosenLanguage.compare(m_strCurrentLanguage, Qt::CaseInsensitive) != 0) {
        // The steps build on one another: the language first, then its index, then the
        // availability taken from it, and last the tree, if the Info tab exists.
        QORApp->SetDocLanguage(m_strChosenLanguage);
        // Whether a product has documentation is looked up in this index, so loading it is the
        // rescan of the products' documents.
        QORApp->LoadDocumentationIndex();
        QORApp->RefreshDocumentAvailability();
        if (CDlgLeftTabInfo* info = GetDlgLeftTabInfo())
            info->FillTree();
    }
    // 2-3. The flags.
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_pTree->topLevelItem(i);
        // Cleared boxes are written as 0 too, so removing a tick overrides a 1 stored earlier.
        settings::WriteProfileInt(QStringLiteral("Documentation"), item->data(0, kCodeRole).toString(),
                                  item->checkState(0) == Qt::Checked ? 1 : 0);
    }
    // In mode 0 the box is hidden, and storing it would replace the setting with a state the user
    // has not seen.
    if (m_nMode == 1)
        settings::WriteProfileInt(QStringLiteral("Vantrix"), QStringLiteral("Maintain files"), m_pVantrix->isChecked() ? 1 : 0);
    // 4. The installation from the share, at once.
    const QString folder = QORApp ? QORApp->GetProgramFolder() : QString();
    // Runs after the flags are written, as the started program reads them. The share has to be
    // tested as well, because Init ticks the box even while it is hidden. The name is appended
    // without a separator, so the folder has to end in one. The runner's answer is not used: the
    // dialog closes with OK either way.
    if (m_nMode == 1 && m_bShareFound && m_pInstall->isChecked() && !folder.isEmpty() && m_Runner)
        m_Runner(folder + QStringLiteral("morvady"), {QStringLiteral("DocInstall")});
    QDialog::accept();
}
