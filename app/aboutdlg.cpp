/*
 * Builds the whole box in the constructor: picture, name, version and credits above, a read-only
 * text block in the middle, logo and OK button below. Helper functions fetch the values from the
 * catalogue, the profile, the updater's settings key and the instrument's file list, and
 * InformationText pairs them with localized labels. Sources that cannot be read turn into an empty
 * string or "-", so a missing one costs a line and not the dialog. The text functions are static
 * and need no dialog object.
 */
#include "app/aboutdlg.h"

#include "app/quorraapp.h"
#include "app/startuprules.h"
#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/filetable.h"
#include "core/files.h"
#include "core/moduleversion.h"
#include "core/paths.h"
#include "platform/settings.h"
#include "platform/ui/picturelib.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum : int {
    kAboutCaption = 21719, kAboutName = 21720, kAboutCredits1 = 21721, kAboutCredits2 = 21722, kAboutCredits3 = 21723,
    kAboutAdditional = 21724, kAboutLastUpdate = 21706, kAboutInstallDate = 21707, kAboutDbVersion = 21708,
    kAboutDbArea = 21709, kAboutVantrix = 23312, kAboutKordel = 22238, kAboutVersionPrefix = 22543, kAboutOk = 21932,
};
constexpr int kAboutPicture = 662;

QString AboutText(int id) { return AppServices().LoadLocalizedString(id); }

// Without a catalogue, or when the record is not a CDB_MultiString, the answer is an empty string,
// so callers can print it or test it without knowing which case it was.
QString CatalogueText(const char* record, int index)
{
    CDataBase* catalogue = GetCatalogueDatabase();
    const auto* texts = catalogue ? dynamic_cast<const CDB_MultiString*>(catalogue->Get(QLatin1String(record)).MP) : nullptr;
    return texts ? texts->GetString(index) : QString();
}

// The instrument firmware the catalogue is made for: "QK", any hardware code ("**"), ".", its
// level and edition; "-", as for the other lines, when the catalogue names none.
QString KordelCompatibility()
{
    // The level alone decides whether anything is shown; a text of blanks counts as none once
    // trimmed.
    const QString level = CatalogueText("KORDEL_COMPATIBIL", 0).trimmed();
    if (level.isEmpty())
        return QStringLiteral("-");
    // A level "3.0" with edition "B" gives "QK**.3.0 B".
    return QStringLiteral("QK**.") + level + u' ' + CatalogueText("KORDEL_COMPATIBIL", 1);
}

// The installation date is stored in the United States' form whatever the user's locale.
QString InstallationDate()
{
    const QString stored = settings::GetProfileString(QStringLiteral("Files"), QStringLiteral("Installation Date"));
    const QDate date = ParseLocaleDate(stored, QLocale(QLocale::English, QLocale::UnitedStates));
    // A missing or unparsable entry ends as an invalid date and shows "-". A stored 4 March, month
    // first, comes out day first, as 04/03 and the year.
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-");
}

// The updater's last update, shown day first as the installation date.
QString LastUpdate()
{
    const QString key = QORApp ? QORApp->UpdaterSectionKey() : QString();
    // An absent value becomes an empty string, so it takes the same way through the parser and the
    // validity test below decides.
    const QDate date = ParseLastUpdate(settings::ReadKeyValue(key, QStringLiteral("Last Update")).value_or(QString()));
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-");
}

QString VantrixVersion()
{
    const QString path = CAboutDlg::VantrixFileListPath();
    // The order of the tests matters: the path has to name a file before it is loaded, and Find
    // has to succeed before GetCurrent is read, which takes no name and relies on the record just
    // found.
    CFileTable table;
    if (path.isEmpty() || !QFileInfo(path).isFile() || !table.Load(path) || !table.Find(QStringLiteral("app.bin")))
        return QStringLiteral("-");
    return CFileTable::FormatVersion(table.GetCurrent().dVersion, 0);
}
} // namespace

// The widgets end up as children of the dialog, which deletes them. Just the version label and the
// information block are kept as members, for the getters.
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(AboutText(kAboutCaption));
    auto* picture = new QLabel(this);
    picture->setPixmap(ProgramPicture(kAboutPicture));
    auto* name = new QLabel(AboutText(kAboutName), this);
    // Works on a copy of the label's own font, so its family and size stay and only the weight
    // changes.
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    m_pVersion = new QLabel(VersionText(), this);
    auto* heading = new QVBoxLayout;
    heading->addWidget(name);
    heading->addWidget(m_pVersion);
    for (int id : {kAboutCredits1, kAboutCredits2, kAboutCredits3})
        heading->addWidget(new QLabel(AboutText(id), this));
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(heading, 1);

    m_pInformation = new QPlainTextEdit(this);
    m_pInformation->setReadOnly(true);
    // The block's own line breaks are CR LF; the edit shows one break per line.
    m_pInformation->setPlainText(InformationText().replace(QLatin1String("\r\n"), QLatin1String("\n")));
    auto* logo = new QLabel(this);
    QPixmap logoPicture;
    // Without a logo the label stays empty and the button keeps its place, pushed right by the
    // stretch.
    if (LoadLogoBitmap(&logoPicture, this))
        logo->setPixmap(logoPicture);
    auto* ok = new QPushButton(AboutText(kAboutOk), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(logo);
    bottom->addStretch(1);
    bottom->addWidget(ok, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(AboutText(kAboutAdditional), this));
    // This row alone has a stretch factor, so extra height goes to the text block.
    layout->addWidget(m_pInformation, 1);
    layout->addLayout(bottom);
}

QString CAboutDlg::VersionText()
{
    // Without a version record the function returns before the prefix is added, so the prefix does
    // not appear on its own.
    CModuleVersion version;
    if (!version.GetFileVersionInfo(QStringLiteral("Tarvello.exe")))
        return QString();
    return AboutText(kAboutVersionPrefix)
           + QStringLiteral("%1.%2.%3.%4").arg(version.Major()).arg(version.Minor()).arg(version.Build()).arg(version.Revision());
}

QString CAboutDlg::VantrixFileListPath()
{
    const QString key = QORApp ? QORApp->GetSubLanguageKey() : QString();
    const QString folder = FindPathNoCase(GetDocumentsFolder(), QStringLiteral("Tarvello/VANTRIX/") + key);
    // With an empty key the path would stop at the VANTRIX folder itself, which may well exist, so
    // the key is tested too and not just the folder.
    if (key.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    return FindPathNoCase(folder, QStringLiteral("hft-vantrix.txt"));
}

QString CAboutDlg::InformationText()
{
    const auto line = [](int id, const QString& value) { return AboutText(id) + QStringLiteral(": ") + value; };
    // The order here is the order shown. KELDB_VERSION holds the version as string 0 and the area
    // as string 1, hence the indexes 1 and then 0. These two lines show the catalogue's text as it
    // is and end after the colon when it is empty.
    const QStringList lines = {
        line(kAboutInstallDate, InstallationDate()),
        line(kAboutLastUpdate, LastUpdate()),
        line(kAboutDbArea, CatalogueText("KELDB_VERSION", 1)),
        line(kAboutDbVersion, CatalogueText("KELDB_VERSION", 0)),
        line(kAboutVantrix, VantrixVersion()),
        line(kAboutKordel, KordelCompatibility()),
    };
    return lines.join(QStringLiteral("\r\n"));
}
