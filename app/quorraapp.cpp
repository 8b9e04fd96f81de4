#include "app/quorraapp.h"
#include "ui/focuskeeper.h"
#include "ui/wheelguard.h"
#include "project/persistdata.h"

#include "app/helppages.h"
#include "app/lefttabproject.h"

#include "app/productdbbuild.h"

#include "app/dlgdocs.h"
#include "app/dlghtmlview.h"
#include "app/mainframe.h"
#include "app/pipeuserdb.h"
#include "app/regaccess.h"
#include "app/quorradoc.h"
#include "app/quorraview.h"
#include "app/startuprules.h"
#include "app/techparamdefaults.h"
#include "catalogue/actuator.h"
#include "catalogue/catalogue_compile.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/multistring.h"
#include "catalogue/pagesetup.h"
#include "catalogue/product.h"
#include "catalogue/registercatalogue.h"
#include "core/binstream.h"
#include "core/checksum.h"
#include "core/database.h"
#include "core/filetable.h"
#include "core/files.h"
#include "core/installjournal.h"
#include "core/numformat.h"
#include "core/paths.h"
#include "core/restart.h"
#include "core/rightsprobe.h"
#include "core/singleinstance.h"
#include "core/table.h"
#include "core/units.h"
#include "core/xmltab.h"
#include "network/registernetwork.h"
#include "platform/secretstore.h"
#include "platform/childprocess.h"
#include "platform/settings.h"
#include "platform/ui/firstpaint.h"
#include "platform/ui/fontfaces.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/pipetable.h"
#include "project/projectfile.h"
#include "project/registerproject.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"
#include "selprod/tender/tender.h"
#include "ui/ctrlmessages.h"
#include "ui/instanceactivation.h"
#include "ui/rcimagemanager.h"

#include <QApplication>
#include <QEvent>
#include <QPixmap>
#include <QWidget>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>

#include <chrono>
#include <cstdio>

CQuorraApp* QORApp = nullptr;

namespace {

constexpr int kIdsAppTitle = 57344;
constexpr int kIdsVerifyKeyFile = 22292;
constexpr int kIdsDllMissing = 22279;
constexpr int kIdsCatalogueMissing = 21461;
constexpr int kIdsUserDbCorrupted = 23843;
constexpr int kIdsNotProjectFile = 21686;
constexpr int kIdsNewerProjectFile = 22235;
constexpr int kIdsWhatsNew = 23358;
constexpr int kIdsWhatsNewNote = 23359;
constexpr int kIdsPageMissing = 23847;
constexpr int kIdsCompanionMissing = 23844;
constexpr int kIdsElevationRefused = 31780;   // "The update could not be started with administration rights. %1"
constexpr int kIdsUpdateRolledBack = 31781;   // an interrupted update was undone
constexpr int kIdsUpdateRestored = 31782;     // an interrupted update was restored from backups
constexpr int kIdsSaveFailed = 23845;
constexpr int kIdsFileFilter = 21606;
constexpr int kIdsFileMissing = 23660;
constexpr int kIdsConvertedOnOpen = 22275;
constexpr int kIdsUnknownPipeSeries = 22542;
constexpr int kIdsPageFieldComplete = 21582;
constexpr int kIdsPageFieldTechnical = 21585;
constexpr int kIdsPageFieldTechnicalShort = 21586;
constexpr int kIdsPageFieldOrder = 21583;

// The English texts of the program, used where the loaded table lacks an id (the same texts
// as tools/texts/QorRc-app.txt).
QString BuiltInText(int id)
{
    switch (id) {
    case kIdsAppTitle: return QStringLiteral("Tarvello");
    case kIdsVerifyKeyFile: return QStringLiteral("Verify the 'SubLanguage.key' file.");
    case kIdsDllMissing:
        return QStringLiteral("Some Tarvello DLL cannot be loaded. Please perform an update\r\nor contact your "
                              "Norvellia agent in order to obtain an up-to-date installation\r\ndisk of Tarvello.");
    case kIdsCatalogueMissing:
        return QStringLiteral("The database file was not found or is corrupted.\r\nThis program will not run correctly.");
    case kIdsUserDbCorrupted:
        return QStringLiteral("User database seems to be corrupted\r\nDo you want to erase it and restart to a new "
                              "empty file?\r\nA copy of corrupted file as been saved with '.bad' extension in the "
                              "data folder.");
    case kIdsNotProjectFile: return QStringLiteral("The file '%1' is not a valid Tarvello file.");
    case kIdsNewerProjectFile:
        return QStringLiteral("The project file '%1' that you are attempting to open\r\nhas been produced with a later "
                              "version of Tarvello\r\nthan the one you are running. Please perform a Tarvello\r\n"
                              "update in order to be able to open this file.");
    case kIdsWhatsNew: return QStringLiteral("What's new");
    case kIdsWhatsNewNote:
        return QStringLiteral("This information window is accessible through the 'Release notes' button in the "
                              "'Home' tab of the ribbon.");
    case kIdsCompanionMissing: return QStringLiteral("The program '%1' is not installed.");
    case kIdsSaveFailed: return QStringLiteral("The file '%1' could not be saved; its previous version is kept.");
    default: return QString();
    }
}

const QString kUserDb = QStringLiteral("user.db");
const QString kPipesDb = QStringLiteral("pipes.db");
const QString kGatewayRecord = QStringLiteral("FTPGATEWAY_PAR");

QString WithSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// The text of a box with its "%1" filled (texts keep the Windows line ends).
QString ShownText(QString text) { return text.replace(QLatin1String("\r\n"), QLatin1String("\n")); }

// The 16-bit version field that opens every binary database file; -1 when the file holds
// fewer than two bytes or cannot be read.
int ReadUserFileVersion(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = file.read(2);
    if (head.size() < 2)
        return -1;
    return qint16(quint8(head[0]) | (quint8(head[1]) << 8));
}

CDB_MultiString* MultiString(CDataBase* pDB, const QString& ID)
{
    return pDB ? dynamic_cast<CDB_MultiString*>(pDB->Get(ID).MP) : nullptr;
}

// Drops the keys that arrived before a box shows: typed for the window under it, they must not
// answer the box (a Return meant for a cell would take its default).
class CTypedAheadDrop : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }
};

// The Qt box of a message box type; its answer in the platform's button ids.
int ShowBox(const QString& title, const QString& text, int type)
{
    {
        CTypedAheadDrop drop;
        qApp->installEventFilter(&drop);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        qApp->removeEventFilter(&drop);
    }
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    switch (type & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (type & kMessageBoxButtons) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case MB_RETRYCANCEL: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    if (type & MB_DEFBUTTON2)
        box.setDefaultButton((type & kMessageBoxButtons) == MB_OKCANCEL ? QMessageBox::Cancel : QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Retry: return IDRETRY;
    default: return (type & kMessageBoxButtons) == MB_OKCANCEL || (type & kMessageBoxButtons) == MB_OK ? IDOK : IDCANCEL;
    }
}

// Answers scripted for process tests: TARVELLO_MESSAGE_ANSWERS="23843=2,22292=1" answers those
// boxes without showing them (an id not listed gets the box's default button).
int ScriptedAnswer(const QByteArray& script, int textId, int type)
{
    for (const QByteArray& pair : script.split(',')) {
        const QList<QByteArray> parts = pair.split('=');
        if (parts.size() == 2 && parts[0].trimmed().toInt() == textId)
            return parts[1].trimmed().toInt();
    }
    return DefaultButtonAnswer(type);
}

} // namespace

int DefaultButtonAnswer(int type)
{
    if (type & MB_DEFBUTTON2) {
        switch (type & kMessageBoxButtons) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDNO;
        case MB_OKCANCEL:
            return IDCANCEL;
        default:
            break;
        }
    }
    return DefaultMessageBoxAnswer(type);
}

CQuorraApp::CQuorraApp() : m_pTender(std::make_unique<CTender>()), m_ElevationProbe(&NeedsElevation)
{
    QORApp = this;
    SetAppServices(this);
}

CQuorraApp::~CQuorraApp()
{
    // The watcher's stop event first: it must not report into a half-destroyed object.
    if (m_pWatcher)
        m_pWatcher->Stop();
    m_pWatcher.reset();
    if (m_pInstance)
        m_pInstance->Close();
    m_pMainWindow.reset();
    m_pDoc.reset();
    if (GetCatalogueDatabase() == m_pKelDB.get())
        SetpKELDB(nullptr);
    if (GetUserDatabase() == m_pUserDB.get())
        SetUserDatabase(nullptr);
    if (GetUserPipeDatabase() == m_pPipeDB.get())
        SetUserPipeDatabase(nullptr);
    if (GetProjectDatabase() == m_pProject.get())
        SetProjectDatabase(nullptr);
    m_pProject.reset();
    m_pPipeDB.reset();
    m_pUserDB.reset();
    m_pKelDB.reset();
    if (&AppServices() == this)
        SetAppServices(nullptr);
    if (QORApp == this)
        QORApp = nullptr;
}

// ---- Services ----------------------------------------------------------------------------

QString CQuorraApp::LoadLocalizedString(int id) const
{
    const QString text = CAppServices::LoadLocalizedString(id);
    return text.isEmpty() ? BuiltInText(id) : text;
}

int CQuorraApp::MessageBoxById(int textId, int type, int helpId)
{
    (void)helpId;
    return ShowMessage(textId, type, LoadLocalizedString(textId));
}

int CQuorraApp::MessageBoxById(int textId, const QString& arg1, int type)
{
    QString text;
    FormatStringById1(text, textId, arg1);
    return ShowMessage(textId, type, text);
}

int CQuorraApp::MessageBoxById(int textId, const QString& arg1, const QString& arg2, const QString& arg3, int type)
{
    QString text;
    FormatStringById3(text, textId, arg1, arg2, arg3);
    return ShowMessage(textId, type, text);
}

int CQuorraApp::MessageBoxText(const QString& title, const QString& text, int type)
{
    return ShowMessage(0, type, text, title);
}

int CQuorraApp::ShowMessage(int textId, int type, const QString& text, const QString& title)
{
    if (m_Answerer)
        return m_Answerer(textId, type, text);
    const QByteArray script = qgetenv("TARVELLO_MESSAGE_ANSWERS");
    if (!script.isNull() || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        Log(QStringLiteral("message %1: %2").arg(textId).arg(ShownText(text)));
        return ScriptedAnswer(script, textId, type);
    }
    return ShowBox(title.isEmpty() ? LoadLocalizedString(kIdsAppTitle) : title, ShownText(text), type);
}

QString CQuorraApp::ChooseProjectFile(bool save)
{
    const QString folder = GetProjectDirectory();
    // A save proposes the project's name, as the workbook exports do.
    const QString proposed = save ? ProjectNameOf(GetProjectDatabase()) : QString();
    const QString path = ChooseFile(save, LoadLocalizedString(kIdsFileFilter), QStringLiteral("wbl"), proposed);
    if (path.isEmpty())
        return path;
    const QString chosenFolder = QFileInfo(path).absolutePath() + u'/';
    if (QDir(chosenFolder) != QDir(folder))
        settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Project Directory"), chosenFolder);
    return path;
}

// "Name (*.ext)|*.ext|All files (*.*)|*.*||" as the dialog's ";;" list; a name that does not
// show its patterns in parentheses gets them, so that it still filters.
static QString DialogFilter(const QString& pairs)
{
    QStringList filters;
    const QStringList parts = pairs.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            continue;
        QString name = parts[i];
        if (!name.contains(u'(') && !parts[i + 1].isEmpty())
            name += QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
        filters.append(name);
    }
    return filters.join(QStringLiteral(";;"));
}

QString RunFileDialog(QWidget* parent, bool save, const QString& filterPairs, const QString& extension,
                      const QString& folder, const QString& proposedName)
{
    if (!qgetenv("TARVELLO_MESSAGE_ANSWERS").isNull() || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (QORApp)
            QORApp->Log(QStringLiteral("file dialog: cancelled without a person to answer it"));
        return QString();
    }
    QFileDialog dialog(parent, QString(), folder);
    dialog.setNameFilter(DialogFilter(filterPairs));
    dialog.setDefaultSuffix(extension);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!proposedName.isEmpty()) {
        // A proposal of a file name in the folder, never a path elsewhere.
        QString name = proposedName;
        dialog.selectFile(name.replace(u'/', u'_').replace(u'\\', u'_'));
    }
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        const QString path = dialog.selectedFiles().front();
        // The save dialog does not check that the folder typed exists.
        if (!path.isEmpty() && QFileInfo(path).absoluteDir().exists())
            return path;
    }
}

QString CQuorraApp::ChooseFile(bool save, int filterTextId, const QString& extension)
{
    return ChooseFile(save, LoadLocalizedString(filterTextId), extension, QString());
}

QString CQuorraApp::ChooseFile(bool save, const QString& filterPairs, const QString& extension, const QString& proposedName)
{
    const QString folder = GetProjectDirectory();
    if (m_FileAnswerer)
        return m_FileAnswerer(save, folder);
    return RunFileDialog(m_pMainWindow.get(), save, filterPairs, extension, folder, proposedName);
}

QString CQuorraApp::OpenProjectFile(CKelDatastruct* pProject, const QString& path)
{
    QString file = path;
    CKelDatastruct* project = pProject;
    if (pProject) {
        file = ChooseProjectFile(false);
    } else {
        project = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    }
    if (file.isEmpty() || !project)
        return QString();
    const QString name = QFileInfo(file).fileName();

    // The header first: a refused file leaves the project as it is.
    int code = -4;
    if (QFile probe(file); probe.open(QIODevice::ReadOnly)) {
        probe.close();
        code = CheckDbFileHeader(file);
    }
    if (code < 0) {
        const int id = code == -4 ? kIdsFileMissing : code == -2 ? kIdsNewerProjectFile : kIdsNotProjectFile;
        MessageBoxById(id, name, MB_OK);
        return QString();
    }
    if (code == 1)
        MessageBoxById(kIdsConvertedOnOpen, name, MB_OK | MB_ICONINFORMATION);

    // A project read into a database of its own (an import's) never resets the open document.
    const bool current = project == GetProjectDatabase();
    project->SetMissingPipeSeries(false);
    if (::OpenProjectFile(*project, file) != ProjectOpenResult::Opened) {
        // Damaged while being read: a new untitled project replaces it.
        MessageBoxById(kIdsNotProjectFile, name, MB_OK);
        project->ClearUnsaved();
        if (CQuorraDoc* doc = current ? GetQuorraDoc() : nullptr) {
            doc->OnNewDocument();
            if (CMainFrame* frame = GetMainFrame())
                SendMessageToDescendants(frame, WM_USER_NEWDOCUMENT, 0, 0);
        } else {
            project->Init();
        }
        return QString();
    }
    if (project->HasHydroModWithFlag(nullptr, false) == 1 && !project->ArePipeSeriesKnown()) {
        MessageBoxById(kIdsUnknownPipeSeries, name, MB_OK | MB_ICONINFORMATION);
        if (current) {
            project->ClearUnsaved();
            PostWindowMessage(GetMainFrame(), WM_COMMAND, CQuorraDoc::ID_FILE_NEW, 0);
        }
    }
    project->ComputeAllInstallation();
    return file;
}

int CQuorraApp::VerifyImgFound(const QString& pictureID) const
{
    return GetProductPicture(pictureID, 0).isEmpty() ? 0 : 1;
}

int CQuorraApp::FindDocReference(const QString& text) const { return m_DocDB.FindRecordWithItem(text.trimmed()); }

void CQuorraApp::LoadDocumentationIndex() { m_DocDB.SetPath(DocDBPath(GetDocumentsFolder(), GetDocLanguage())); }

void CQuorraApp::RefreshDocumentAvailability(CTable* table)
{
    if (!table) {
        table = m_pKelDB ? m_pKelDB->GetpRootTable() : nullptr;
        m_DocumentList.clear();
    }
    if (!table)
        return;
    std::vector<CData*> entries;
    for (IDPTR ref = table->GetFirst(); ref.MP; ref = table->GetNext())
        entries.push_back(ref.MP);
    for (CData* entry : entries) {
        if (auto* sub = dynamic_cast<CTable*>(entry)) {
            RefreshDocumentAvailability(sub);
            continue;
        }
        QString sheetID;
        if (const auto* product = dynamic_cast<const CDB_Product*>(entry))
            sheetID = product->GetQrsFileID();
        else if (const auto* actuator = dynamic_cast<const CDB_Actuator*>(entry))
            sheetID = actuator->GetQrsFileID();
        if (sheetID.isEmpty() || sheetID == QLatin1String("NO_ID"))
            continue;
        auto* sheet = dynamic_cast<CDB_Doc*>(m_pKelDB->Get(sheetID).MP);
        if (!sheet)
            continue;
        const QString file = sheet->GetString(1);
        const QString path = QDir::isAbsolutePath(file) ? file : GetProgramFolder() + file;
        if (file.isEmpty() || !QFileInfo::exists(path)) {
            sheet->SetString(2, QStringLiteral("0"));
            continue;
        }
        const bool listed = m_DocumentList.contains(sheet);
        // Selectable as what it is: a product sold with hubs only in the special mode, any
        // other in the ordinary one; the special mode alone would leave every plain product
        // without its sheet.
        if (entry->IsSelectable(0) || entry->IsSelectable(1)) {
            if (!listed)
                m_DocumentList.append(sheet);
            sheet->SetString(2, QStringLiteral("1"));
        } else if (!listed) {
            sheet->SetString(2, QStringLiteral("0"));
        }
    }
}

QString CQuorraApp::GetProductPicture(const QString& pictureName, int variant) const
{
    // The package's manifest: one "name variant file" line per picture.
    QFile manifest(m_PictureFolder + QStringLiteral("manifest.txt"));
    if (pictureName.isEmpty() || !manifest.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString fallback;
    while (!manifest.atEnd()) {
        const QStringList parts = QString::fromUtf8(manifest.readLine()).simplified().split(u' ');
        if (parts.size() != 3 || parts[0].startsWith(u'#') || parts[0] != pictureName || parts[2].contains(QLatin1String("..")))
            continue;
        const QString file = m_PictureFolder + parts[2];
        if (parts[1].toInt() == variant)
            return file;
        if (parts[1].toInt() == 0)
            fallback = file;
    }
    return fallback;
}

bool CQuorraApp::RunProgram(const QString& program, const QStringList& arguments) const
{
    const QString path = QFileInfo(program).isAbsolute() ? program : FindPathNoCase(GetProgramFolder(), program);
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isExecutable())
        return false;
    // The companion reads the profile: it sees every value written so far.
    settings::Flush();
    // Root's rights only for a program that nobody else can change, by its real path; any other
    // starts plainly and reports the missing rights itself.
    const bool elevate = m_ElevationProbe(FindPathNoCase(GetProgramFolder(), QStringLiteral("KELDB.key")));
    const SProgramStart how = ProgramStart(path, arguments, elevate);
    if (elevate && !how.elevated)
        Log(QStringLiteral("%1 is not started with raised rights: it or a folder above it may be changed by "
                           "users other than root.").arg(path));
    if (!how.elevated)
        return QProcess::startDetached(how.program, how.arguments);
    // pkexec refuses a caller whose parent is gone: the program stays its parent, and tells the
    // user when pkexec refuses (no agent, authentication dismissed or failed).
    return platform::StartWatchedChild(how.program, how.arguments, QString(), QCoreApplication::instance(),
                                       [](const platform::SChildEnd& end) {
        if (!platform::IsElevationRefusal(end.exitCode) || !QORApp)
            return;
        const QString why = end.errors.trimmed().isEmpty() ? QString::number(end.exitCode) : end.errors.trimmed();
        QORApp->MessageBoxById(kIdsElevationRefused, why, MB_OK | MB_ICONWARNING);
    });
}

bool CQuorraApp::IsElevationRefused(const QString& program) const
{
    const QString path = QFileInfo(program).isAbsolute() ? program : FindPathNoCase(GetProgramFolder(), program);
    return QFileInfo(path).isFile() && m_ElevationProbe(FindPathNoCase(GetProgramFolder(), QStringLiteral("KELDB.key")))
           && ElevationTarget(path).isEmpty();
}

void CQuorraApp::SetElevationProbe(std::function<bool(const QString&)> probe)
{
    m_ElevationProbe = probe ? std::move(probe) : std::function<bool(const QString&)>(&NeedsElevation);
}

QString CQuorraApp::GetDocLanguage()
{
    if (m_DocLanguage.isEmpty())
        m_DocLanguage = m_Language;
    return m_DocLanguage;
}

void CQuorraApp::SetDocLanguage(const QString& language)
{
    m_DocLanguage = language.toLower();
    settings::WriteProfileString(QStringLiteral("Language"), QStringLiteral("Documentation"), m_DocLanguage);
}

void CQuorraApp::SetOwnPipesFlag(bool b)
{
    CAppServices::SetOwnPipesFlag(b);
    if (m_pPipeDB)
        m_pPipeDB->SetSaveAllowed(b);
}

bool CQuorraApp::IsOwnPipesFlag() const
{
    return m_pPipeDB ? m_pPipeDB->IsSaveAllowed() : CAppServices::IsOwnPipesFlag();
}

bool CQuorraApp::ExportUserPipes(const QString& path)
{
    return m_pPipeDB && m_pPipeDB->ExportExchangeFile(path);
}

bool CQuorraApp::ImportUserPipes(const QString& path)
{
    if (!m_pPipeDB)
        return false;
    const int refused = m_pPipeDB->ImportExchangeFile(path);
    if (refused == CPipeUserDatabase::kIdsNotExchangeFile)
        MessageBoxById(refused, QFileInfo(path).fileName(), MB_OK);
    else if (refused != 0)
        MessageBoxById(refused, MB_OK);
    return refused == 0;
}

void CQuorraApp::SetRegistryKey(const QString& companyKey)
{
    // Beside the program when portable, else a file of the market's own.
    const QString profile = IsPortable() ? GetProgramFolder() + QStringLiteral("Tarvello.ini") : CRegAccess::ProfileFilePath(companyKey);
    QDir().mkpath(QFileInfo(profile).absolutePath());
    settings::BindProfileToFile(profile);
    m_bProfileBound = true;
}

namespace {
// A switch of the version record: on for a value that is "true" in any case.
bool SwitchOn(const CDB_MultiString& version, const char* key)
{
    return version.FindSwitch(QLatin1String(key)).toLower() == QLatin1String("true");
}
} // namespace

void CQuorraApp::ReadSwitchesUpToHub(const CDB_MultiString& version)
{
    // In their order; each flag is cleared first.
    m_Switches = SRegionalSwitches();
    for (int c = 0; c < int(ProductCategory::Count); ++c)
        SetProductCategorySwitch(ProductCategory(c), 0);
    auto flag = [&version](const char* key) { return SwitchOn(version, key); };
    auto family = [this](ProductCategory c, bool on) { SetProductCategorySwitch(c, on ? 1 : 0); };
    m_Switches.price = flag("Price Used");
    m_Switches.hubPrice = flag("Hub Price Used");
    family(ProductCategory::DpController, m_Switches.dpc = flag("DpC Used"));
    family(ProductCategory::ControlValve, m_Switches.cv = flag("Cv Used"));
    m_Switches.cvFamily = version.FindSwitch(QStringLiteral("Cv Family")).toLower();
    family(ProductCategory::Picv, m_Switches.picv = flag("PICv Used"));
    family(ProductCategory::DpcBcv, m_Switches.dpcbcv = flag("DpCBCV Used"));
    m_Switches.shutOff = flag("ShutOffV Used");
    family(ProductCategory::AirVentSeparator, m_Switches.airVentSep = flag("AirVSep Used"));
    family(ProductCategory::PressureMaintenance, m_Switches.pressMaint = flag("PressMaint Used"));
    m_Switches.pmPriceIndex = flag("PM Price Index Used");
    family(ProductCategory::Hub, m_Switches.hub = flag("Hub Used"));
}

void CQuorraApp::ReadSwitchesAfterHub(const CDB_MultiString& version)
{
    auto flag = [&version](const char* key) { return SwitchOn(version, key); };
    SetProductCategorySwitch(ProductCategory::Trv, (m_Switches.trv = flag("Trv Used")) ? 1 : 0);
    m_Switches.lan = flag("LAN Used");
    SetLocalArtNumUsed(m_Switches.lan);
    m_Switches.hideKelArt = flag("HideKelArt");
    m_Switches.locPrefix = version.FindSwitch(QStringLiteral("LocPrefix"));
    m_Switches.autoSaving = flag("AutoSaving");
    m_Switches.tenderText = flag("TenderText");
    m_Switches.gaebExport = flag("GAEBExport");
}

void CQuorraApp::ReadDatabaseOptions()
{
    const CDB_MultiString* version = MultiString(m_pKelDB.get(), QStringLiteral("KELDB_VERSION"));
    if (!version) {
        m_Switches = SRegionalSwitches();
        for (int c = 0; c < int(ProductCategory::Count); ++c)
            SetProductCategorySwitch(ProductCategory(c), 0);
        return;
    }
    ReadSwitchesUpToHub(*version);
    ReadSwitchesAfterHub(*version);
}

bool CQuorraApp::LoadRegionalSettings()
{
    // 1, 2. The switches live in the catalogue's version record.
    const CDB_MultiString* version = MultiString(m_pKelDB.get(), QStringLiteral("KELDB_VERSION"));
    if (!version) {
        Log(QStringLiteral("The catalogue has no version record \"KELDB_VERSION\"."));
        return false;
    }
    ReadSwitchesUpToHub(*version);

    // 3. Hubs need the hub-scheme pictures.
    m_HubFolder.clear();
    if (m_Switches.hub) {
        const QString folder = WithSlash(FindPathNoCase(GetProgramFolder(), QStringLiteral("OSTRELL")));
        if (!QFileInfo::exists(folder + QStringLiteral("manifest.txt"))) {
            MessageBoxById(kIdsDllMissing, MB_ICONERROR);
            return false;
        }
        m_HubFolder = folder;
    }
    ReadSwitchesAfterHub(*version);

    // 4, 5. The language in use (the catalogue's by default), written back; the chosen one is
    // the same at start; the documentation language.
    QString language;
    if (const CDB_MultiString* lang = MultiString(m_pKelDB.get(), QStringLiteral("VERSION_LANGUAGE")))
        language = lang->GetString(0);
    if (language.isEmpty())
        language = QStringLiteral("en");
    m_Language = settings::GetProfileString(QStringLiteral("Language"), QStringLiteral("Language"), language).toLower();
    settings::WriteProfileString(QStringLiteral("Language"), QStringLiteral("Language"), m_Language);
    m_ChosenLanguage = m_Language;
    m_DocLanguage = settings::GetProfileString(QStringLiteral("Language"), QStringLiteral("Documentation")).toLower();

    return true;
}

QString CQuorraApp::GetLoadedDllHandle(const QString& name) const
{
    return name == QLatin1String("Ostrell.dll") ? m_HubFolder : QString();
}

QString CQuorraApp::GetUserDataFolder() const
{
    return GetDocumentsFolder() + QStringLiteral("/Tarvello/") + GetMarketKey() + QStringLiteral("/DATA/");
}

void CQuorraApp::Log(const QString& text) const
{
    std::fprintf(stderr, "Tarvello: %s\n", text.toLocal8Bit().constData());
    QMainWindow* window = m_pMainWindow ? m_pMainWindow.get() : GetMainFrame();
    if (window)
        window->statusBar()->showMessage(text);
}

QString CQuorraApp::UpdaterSectionKey() const
{
    // Where Morvady reads it: the application's key of the shared registry file.
    return QStringLiteral("Software\\Norvellia\\%1\\Tarvello\\Morvady").arg(GetMarketKey());
}

// ---- Start-up ----------------------------------------------------------------------------

bool CQuorraApp::InitInstance(const QStringList& arguments)
{
    m_Arguments = arguments;
    m_StartSaves = std::make_unique<settings::CSaveBatch>();
    // 1. A restarted copy waits until the copy that restarted it has ended.
    if (IsRestartLaunch(arguments))
        WaitForPreviousInstance();
    const QString folder = TakeProgramFolder(arguments);
    if (!ClaimSingleInstance(folder, arguments))
        return false;
    // 4. The four databases.
    CreateDatabases();
    EnterInstallation(folder);
    // A failed start saves what it got to.
    if (!TakeMarketKey(folder) || !LoadProfileAndData(folder) || !WriteUpdaterSettings()) {
        m_StartSaves.reset();
        return false;
    }
    bool docInstall = false;
    CWheelGuard::Install();
    CFocusKeeper::Install();
    if (!CreateTheWindow(folder, arguments, docInstall)) {
        m_StartSaves.reset();
        return false;
    }
    if (docInstall) {
        m_StartSaves.reset();
        InstallDocumentation();
        return false;
    }
    FinishStart();
    return true;
}

static QString NotesPageDue(const QString& showKey, bool atStart);

// Runs job in a later turn of the event loop, after the input waiting now: a timer, not a posted
// call, which would run in this turn's round of posted events. Nothing once context goes.
static void RunNextTurn(QObject* context, std::function<void()> job)
{
    auto* timer = new QTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, context, [timer, job = std::move(job)] {
        timer->deleteLater();
        job();
    });
    timer->start(0);
}

static std::unique_ptr<settings::CSaveBatch> MarkNotesRead(const QString& showKey);

void CQuorraApp::GreetWhenPainted()
{
    QWidget* window = m_pMainWindow.get();
    if (!window) {
        m_StartSaves.reset();
        return;
    }
    RunAfterFirstPaint(window, [this] { GreetAfterFirstPaint(); });
    // A window that cannot paint (no screen to show on) does not hold the values for long.
    constexpr int kUnpaintedMs = 5000;
    QTimer::singleShot(kUnpaintedMs, window, [this] { GreetAfterFirstPaint(); });
}

void CQuorraApp::GreetAfterFirstPaint()
{
    if (m_bGreeted)
        return;
    m_bGreeted = true;
    // Before the dialogs below: a second start is answered while they wait for the user.
    StartActivationWatcher();
    // The help pages shipped with this version go where the release notes and the user guide
    // are read, before the notes are looked for.
    if (InstallHelpPages(GetProgramFolder(), GetDocumentsFolder() + QStringLiteral("/Tarvello/Help")) < 0)
        Log(QStringLiteral("Some help pages could not be copied to the help folder."));
    // 36-38. The new updater, the release notes, the automatic update. A dialog that waits for
    // the user saves the start's values before it shows (no batch is open across it).
    ReportRecovery();
    const bool moved = MoveNewUpdater();
    // 39. The tip of the day.
    const auto afterNotes = [this, moved](bool shown) {
        if (!moved && !shown)
            RunAutomaticUpdate();
        ShowTipAtStartup();
        SaveStartInBackground();
    };
    QWidget* window = m_pMainWindow.get();
    const QString page = window && !m_bExitWhenShown && qobject_cast<QApplication*>(QCoreApplication::instance())
                             ? NotesPageDue(UpdaterSectionKey(), true)
                             : QString();
    if (page.isEmpty()) {
        afterNotes(ShowWhatsNew(true));
        return;
    }
    // The notes in turns of the event loop of their own, so that none holds the window long:
    // the dialog made and its page read in this one, shown in the next; the tip made in the
    // turn after the notes closed.
    SaveStartInBackground();
    QPointer<CDlgHtmlView> notes = new CDlgHtmlView(window);
    notes->Prepare(page, kIdsWhatsNew, kIdsWhatsNewNote);
    // A window closed meanwhile (the program is ending) shows neither: a dialog shown after it
    // would keep the program running with no window to go back to.
    RunNextTurn(window, [this, window, notes, page, afterNotes] {
        if (!notes || !window->isVisible())
            return;
        notes->Display(page, kIdsWhatsNew, kIdsWhatsNewNote);
        delete notes.data();
        SaveInBackground(MarkNotesRead(UpdaterSectionKey()));
        RunNextTurn(window, [window, afterNotes] {
            if (window->isVisible())
                afterNotes(true);
        });
    });
}

void CQuorraApp::SaveStartInBackground()
{
    if (!m_StartSaves || m_StartSaving.valid())
        return;
    // The batch's end saves; the settings layer serves this thread's reads and writes meanwhile
    // (they wait only while a file is being written).
    m_StartSaving = std::async(std::launch::async, [batch = std::move(m_StartSaves)]() mutable { batch.reset(); });
}

void CQuorraApp::SaveInBackground(std::unique_ptr<settings::CSaveBatch> batch)
{
    std::erase_if(m_LaterSaving, [](const std::future<void>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    m_LaterSaving.push_back(std::async(std::launch::async, [batch = std::move(batch)]() mutable { batch.reset(); }));
}

QString CQuorraApp::TakeProgramFolder(const QStringList& arguments)
{
    // 5. The program folder: the installation folder (the build's copy of data/ when not
    // installed), its case kept.
    const QString programPath = arguments.isEmpty() ? QCoreApplication::applicationFilePath() : arguments.front();
    QString folder = WithSlash(QFileInfo(programPath).absolutePath());
    if (!QFileInfo::exists(FindPathNoCase(folder, QStringLiteral("DATA"))))
        folder = GetInstallFolder();
    SetProgramFolder(folder);
    m_pTender->SetPath(FindPathNoCase(folder, QStringLiteral("DATA/tender.zip")));
    return folder;
}

bool CQuorraApp::ClaimSingleInstance(const QString& folder, const QStringList& arguments)
{
    // 2, 3. One instance per user and installation; the running one comes forward, and opens
    // the file a second start was given.
    m_pInstance = std::make_unique<CSingleInstanceEvent>(folder);
    if (!m_pInstance->Create()) {
        const QString handed = HandedOverFile(arguments);
        if (handed.isEmpty() || !m_pInstance->RequestOpen(handed))
            m_pInstance->Set();
        m_pInstance.reset();
        return false;
    }
    return true;
}

void CQuorraApp::StartActivationWatcher()
{
    // A second start keeps trying while this instance lives and does not listen yet: the
    // watcher's thread waits for the window, and a start that fails has none to stop.
    if (m_pWatcher || !m_pInstance)
        return;
    m_pWatcher = std::make_unique<CActivationWatcher>(*m_pInstance);
    connect(m_pWatcher.get(), &CActivationWatcher::activationRequested, this,
            [this] { BringInstanceForward(m_pMainWindow.get()); });
    connect(m_pWatcher.get(), &CActivationWatcher::openRequested, this, &CQuorraApp::OpenHandedOverFile);
    m_pWatcher->start();
}

void CQuorraApp::EnterInstallation(const QString& folder)
{
    // 6. Portable when "Tarvello.ini" lies in the current directory or beside the program.
    SetPortable(QFileInfo::exists(QStringLiteral("Tarvello.ini")) || HasPortableMarker(folder));

    // 7. A build tree is no installation: the build's CMake cache lies above its bin folder.
    m_bInstalled = !QFileInfo::exists(folder + QStringLiteral("../CMakeCache.txt"));
    QDir::setCurrent(folder);
    // An update cut off by a kill is made whole before anything of the installation is read;
    // the user hears of it once the window is up.
    m_Recovery = RecoverInstallation(folder, {GetDocumentsFolder() + QStringLiteral("/Tarvello")});
}

void CQuorraApp::ReportRecovery()
{
    int id = 0;
    switch (m_Recovery) {
    case EInstallRecovery::RolledBack: id = kIdsUpdateRolledBack; break;
    case EInstallRecovery::Damaged:
    case EInstallRecovery::Refused: id = kIdsUpdateRestored; break;
    default: return;
    }
    m_Recovery = EInstallRecovery::Nothing;
    SaveStartInBackground();
    MessageBoxById(id, MB_OK | MB_ICONWARNING);
}

bool CQuorraApp::TakeMarketKey(const QString& folder)
{
    // 8. The market key.
    const QString key = ReadMarketKey(FindPathNoCase(folder, QStringLiteral("KELDB.key")));
    if (key.isEmpty()) {
        MessageBoxById(kIdsVerifyKeyFile, MB_ICONINFORMATION);
        return false;
    }
    SetMarketKey(key);
    return true;
}

bool CQuorraApp::LoadProfileAndData(const QString& folder)
{
    // 9. The profile under the company key; a saved ribbon layout that does not begin with
    // the program's own quick-access commands goes.
    SetRegistryKey(CRegAccess::GetCompanyKey());
    CRegAccess::ResetRibbonWorkspace();
    // What each step of the start writes to the profile is saved once, at the step's end (a
    // failed start saves what it got to); the companions started by a step are handed a saved one.
    const settings::CSaveBatch step;

    // 10, 11. Profile values read at start.
    if (settings::GetProfileString(QStringLiteral("Files"), QStringLiteral("Project Directory")).isEmpty())
        settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Project Directory"), QStringLiteral("Projects\\"));
    m_bMaintainFiles = settings::GetProfileInt(QStringLiteral("Vantrix"), QStringLiteral("Maintain files"), 1) != 0;
    settings::WriteProfileInt(QStringLiteral("Vantrix"), QStringLiteral("Maintain files"),
                              settings::GetProfileInt(QStringLiteral("Vantrix"), QStringLiteral("Maintain files"), 1));
    SetValveImageType(settings::GetProfileInt(QStringLiteral("DialogTechParam"), QStringLiteral("Valve image type"), 1));
    // 19, begun here: the text tables are read meanwhile, in the language the profile names, else
    // English, the one nearly every start ends with; nothing sees them before step 19.
    const std::unique_ptr<CTextTablesLoad> texts = BeginLoadingTexts(
        settings::GetProfileString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("en")).toLower());

    // 13. The product pictures: the package with its manifest.
    m_PictureFolder = WithSlash(FindPathNoCase(folder, QStringLiteral("IMVORA")));
    if (!QFileInfo::exists(m_PictureFolder + QStringLiteral("manifest.txt"))) {
        MessageBoxById(kIdsDllMissing, MB_ICONERROR);
        return false;
    }

    // 14. The charts, 15. the catalogue.
    if (!RegisterChartControl() || !LoadCatalogue())
        return false;

    // 16. User data.
    bool refused = false;
    LoadUserDatabases(refused);
    if (refused)
        return false;

    // 17. Units, 18. regional switches and languages.
    ReadUnits();
    if (!LoadRegionalSettings())
        return false;

    // 19. Text tables (read again when the language is another), 20. currency, 21. documentation
    // language, 22. documentation index.
    texts->Publish(m_Language);
    ReadCurrency();
    MigrateDocumentationLanguage();
    LoadDocumentationIndex();
    // Only a sheet that ships is offered: the catalogue's marks are made true here.
    RefreshDocumentAvailability();

    // 23. The user tables, a new project, and the databases are ready.
    CreateMissingUserTables();
    if (!m_pProject->Init())
        return false;
    m_bDatabasesReady = true;
    return true;
}

bool CQuorraApp::WriteUpdaterSettings()
{
    // 27, 28. The updater's section.
    const settings::CSaveBatch step;
    m_bAutoUpdate = false;
    return WriteUpdaterSection() && WriteGatewaySection();
}

bool CQuorraApp::CreateTheWindow(const QString& folder, const QStringList& arguments, bool& docInstall)
{
    const settings::CSaveBatch step;
    // The faces prepared meanwhile, before the first window measures a text.
    fontfaces::InstallFaces();
    // 29. The shared image lists.
    m_pImageManager = std::make_unique<CRCImageManager>();

    // 30. The updater folder: beside a "tarvello" folder of the program's path.
    m_UpdaterFolder.clear();
    const qsizetype at = folder.lastIndexOf(QLatin1String("tarvello"), -1, Qt::CaseInsensitive);
    if (at > 0)
        m_UpdaterFolder = folder.left(at) + QStringLiteral("Morvady-") + GetMarketKey() + u'/';

    // 31. The command line: the first argument after the program path that is no option.
    QString first;
    QStringList plain;
    // The environment's form reaches a restarted copy too (benchmarks, process tests).
    m_bExitWhenShown = qEnvironmentVariableIsSet("TARVELLO_EXIT_WHEN_SHOWN");
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--exit-when-shown"))
            m_bExitWhenShown = true;
        else if (!arguments[i].startsWith(u'-'))
            plain.append(arguments[i]);
    }
    if (!plain.isEmpty())
        first = plain.front();
    if (first == QLatin1String("Register")) {
        RegisterDesktopEntry();
        return false;
    }
    m_bRawData = first == QLatin1String("rawdata");
    m_bTest = first == QLatin1String("test");
    // The maintainers' reports end the program without a window.
    if (first == QLatin1String("FilterView")) {
        WriteFilterView();
        return false;
    }
    if (first == QLatin1String("CrossVerifyDocDB") && plain.size() > 1) {
        CrossVerifyDocDB(plain[1], plain.value(2));
        return false;
    }
    // 26, 32-34. The document and its frame; a new project, or the file named on the command
    // line; the main window.
    docInstall = first == QLatin1String("DocInstall");
    return CreateMainWindow(!first.isEmpty() && !m_bRawData && !m_bTest && !docInstall ? first : QString());
}

void CQuorraApp::InstallDocumentation()
{
    // The documentation installation: a new project, the window out of sight, the dialog's
    // installation mode, and the program ends.
    if (QMainWindow* window = m_pMainWindow ? m_pMainWindow.get() : GetMainFrame())
        window->setGeometry(10000, 10000, 10000, 10000);
    CDlgDocs docs;
    docs.Display(1);
}

void CQuorraApp::FinishStart()
{
    {
        // 35. Autosave.
        const settings::CSaveBatch step;
        m_bAutoSave = ReadAutoSaveSetting();
    }
    // 40. The tools pane, once the main window is shown.
    if (CMainFrame* frame = GetMainFrame())
        frame->CreateToolsPane();

    // 42. The start page.
    if (CMainFrame* frame = GetMainFrame())
        frame->ActivateRightView(CMainFrame::kViewStartPage);

    GreetWhenPainted();
    if (m_bExitWhenShown)
        CloseWhenPainted(m_pMainWindow.get());
}

void CQuorraApp::CloseWhenPainted(QWidget* window)
{
    // "--exit-when-shown": the window ends once its first paint is through, and says "shown" on
    // the standard output first, so that whoever started it can tell the start from the
    // shutdown. A window that cannot paint (no screen to show on) ends after a while all the same.
    if (!window)
        return;
    constexpr int kUnpaintedMs = 10000;
    QTimer::singleShot(kUnpaintedMs, window, [window] { window->close(); });
    RunAfterFirstPaint(window, [this, window] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        // What waits for the first paint is done before the window goes.
        GreetAfterFirstPaint();
        window->close();
    });
}

void CQuorraApp::CreateDatabases()
{
    RegisterCatalogueClasses();
    RegisterProjectClasses();
    RegisterNetworkClasses();
    m_pKelDB = std::make_unique<CKelDatabase>();
    m_pUserDB = std::make_unique<CUserDatabase>();
    m_pPipeDB = std::make_unique<CPipeUserDatabase>();
    m_pProject = std::make_unique<CKelDatastruct>();
    SetpKELDB(m_pKelDB.get());
    SetUserDatabase(m_pUserDB.get());
    SetUserPipeDatabase(m_pPipeDB.get());
    SetProjectDatabase(m_pProject.get());
}

QString CQuorraApp::HandedOverFile(const QStringList& arguments)
{
    // The first argument after the program path that is no option, when it names a file.
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(u'-'))
            continue;
        const QFileInfo file(arguments[i]);
        return file.isFile() ? file.absoluteFilePath() : QString();
    }
    return QString();
}

void CQuorraApp::OpenHandedOverFile(const QString& path)
{
    QWidget* shown = BringInstanceForward(m_pMainWindow.get());
    // An existing regular file only; nothing while a dialog waits for an answer or before
    // the document exists.
    const QFileInfo file(path);
    if (!file.isAbsolute() || !file.isFile() || !m_pDoc)
        return;
    if (shown != m_pMainWindow.get() || QApplication::activeModalWidget()) {
        Log(QStringLiteral("%1 is not opened while a dialog is open.").arg(path));
        return;
    }
    m_pDoc->OnOpenDocument(file.absoluteFilePath());
}

bool CQuorraApp::LoadCatalogue()
{
    const QString folder = GetProgramFolder();
    if (QFileInfo::exists(FindPathNoCase(folder, QStringLiteral("DATA/Keldb.txt")))) {
        SCompileReport report;
        if (BuildProductDatabase(*m_pKelDB, folder, report)) {
            m_bCatalogueCompiled = true;
            // The build wrote both outputs (or kept the previous ones); exit writes again only
            // what changes after this.
            m_bCatalogueWritten = report.catalogueWritten;
            m_pKelDB->ResetChanged();
            for (const QString& message : report.messages)
                Log(message);
            if (m_bInstalled)
                settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Installation Directory"), folder);
            SetpKELDB(m_pKelDB.get());
            return true;
        }
    }
    const QString binary = FindPathNoCase(folder, QStringLiteral("DATA/KELDB.DB"));
    if (QFileInfo::exists(binary) && m_pKelDB->LoadFile(binary)) {
        if (m_bInstalled)
            settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Installation Directory"), folder);
        SetpKELDB(m_pKelDB.get());
        return true;
    }
    MessageBoxById(kIdsCatalogueMissing, MB_OK);
    return false;
}

void CQuorraApp::LoadUserDatabases(bool& refused)
{
    refused = false;
    if (!QDir().mkpath(GetUserDataFolder()))
        return; // no user data this run: neither loaded nor saved
    if (LoadUserFile(*m_pUserDB, kUserDb, QStringLiteral("DATA/USER.DB")) == UserFileResult::Refused) {
        refused = true;
        return;
    }
    refused = !LoadUserPipeDatabase();
}

bool CQuorraApp::LoadUserPipeDatabase()
{
    const bool ok = LoadUserFile(*m_pPipeDB, kPipesDb, QStringLiteral("DATA/PIPES.DB")) == UserFileResult::Loaded;
    if (ok)
        SetOwnPipesFlag(true);
    return ok;
}

CQuorraApp::UserFileResult CQuorraApp::LoadUserFile(CDataBase& db, const QString& name, const QString& installCopy)
{
    const QString path = GetUserDataFolder() + name;
    if (QFileInfo::exists(path)) {
        // Version rule: a file of a newer catalogue than the installed one is refused.
        const int version = ReadUserFileVersion(path);
        const int catalogue = CatalogueVersionNumber(GetCatalogueVersionText(0));
        if (version < 0 || catalogue < version || !db.LoadFile(path)) {
            RefuseUserFile(db, path);
            return UserFileResult::Refused;
        }
        db.ResetChanged();
        return UserFileResult::Loaded;
    }
    const QString copy = FindPathNoCase(GetProgramFolder(), installCopy);
    if (QFileInfo::exists(copy))
        db.LoadFile(copy);
    db.ResetChanged();
    return UserFileResult::Loaded;
}

void CQuorraApp::RefuseUserFile(CDataBase& db, const QString& path)
{
    if (MessageBoxById(kIdsUserDbCorrupted, MB_OKCANCEL) != IDOK)
        return;
    db.Init();
    // The original goes only once its copy is safe.
    const QString bad = path + QStringLiteral(".bad");
    ForceDeleteFile(bad);
    if (QFile::copy(path, bad))
        ForceDeleteFile(path);
    else
        Log(QStringLiteral("%1 could not be copied to %2; it is left as it is.").arg(path, bad));
    RestartApplication();
}

void CQuorraApp::ReadUnits()
{
    CUnitDatabase& units = CreateUnitDB();
    std::array<int, PHYS_COUNT> fallback{};
    if (auto* defaults = dynamic_cast<CDB_DefaultUnits*>(m_pKelDB->Get(QStringLiteral("DEFAULT_UNITS")).MP))
        for (int q = 0; q < PHYS_COUNT; ++q)
            fallback[q] = defaults->GetDefaultUnitIndex(q);
    units.ReadDefaultUnitsProfile(fallback);
}

std::unique_ptr<CTextTablesLoad> CQuorraApp::BeginLoadingTexts(const QString& language) const
{
    const QString folder = GetProgramFolder();
    const auto existing = [&folder](const char* name) {
        const QString path = FindPathNoCase(folder, QLatin1String(name));
        return QFileInfo::exists(path) ? path : QString();
    };
    return std::make_unique<CTextTablesLoad>(existing("DATA/KELdbST.xml"), existing("DATA/QorRc.xml"),
                                             existing("DATA/QorTips.xml"), language);
}

void CQuorraApp::ReadCurrency()
{
    CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(m_pKelDB.get());
    if (!tech)
        return;
    const QString id = settings::GetProfileString(QStringLiteral("Currency"), QStringLiteral("ID"), tech->GetCurrencyID());
    tech->SetText(CDS_TechnicalParameter::eCurrencyID, id);
}

void CQuorraApp::MigrateDocumentationLanguage()
{
    for (const char* market : {"AU", "GB"}) {
        const QString name = QStringLiteral("en-") + QLatin1String(market);
        if (GetMarketKey().compare(QLatin1String(market), Qt::CaseInsensitive) == 0 &&
            settings::GetProfileInt(QStringLiteral("Documentation"), name, 0) != 0) {
            settings::WriteProfileInt(QStringLiteral("Documentation"), QStringLiteral("en"), 1);
            settings::WriteProfileInt(QStringLiteral("Documentation"), name, 0);
        }
    }
}

void CQuorraApp::CreateMissingUserTables()
{
    CTable* root = m_pUserDB->GetpRootTable();
    if (!root)
        return;
    // Each table with its contents only when it is new: an existing one stays as the user left it.
    using Fill = void (CQuorraApp::*)(CTable*);
    const struct {
        const char* id;
        const char* name;
        Fill fill;
    } tables[] = {
        {"PAGE_SETUP_TAB", "Page Setup", nullptr},
        {"PAGE_FIELD_TAB", "Page Field", &CQuorraApp::CreatePageFields},
        {"VARIOUS_TAB", "Various parameters", &CQuorraApp::CreateVariousParameters},
        {"GLOSSARY_TAB", "Glossary", nullptr},
        {"RADNOMCOND_TAB", "Radiator nominal conditions", &CQuorraApp::CopyRadiatorConditions},
    };
    for (const auto& t : tables) {
        const QString id = QLatin1String(t.id);
        if (root->Get(id))
            continue;
        IDPTR ref;
        if (!m_pUserDB->CreateObject(ref, QStringLiteral("CTable"), id))
            continue;
        auto* table = static_cast<CTable*>(ref.MP);
        table->SetName(QLatin1String(t.name));
        if (!root->Insert(ref, true)) {
            m_pUserDB->DeleteObject(ref, true);
            continue;
        }
        m_pUserDB->Modified();
        if (t.fill)
            (this->*t.fill)(table);
    }

    RefreshUserPipeDatabase();
}

void CQuorraApp::RefreshUserPipeDatabase()
{
    m_pPipeDB->CopyPipeTable(m_pUserDB.get(), false);
    m_pPipeDB->DeletePipeTable(m_pUserDB.get());
    m_pPipeDB->CopyPipeTable(m_pKelDB.get(), false);
    m_pPipeDB->ResolvePipeTable(nullptr);
}

void CQuorraApp::RestoreUserPipes()
{
    if (!m_pPipeDB || m_pPipeDB->IsSaveAllowed())
        return;
    m_pPipeDB->DeletePipeTable(nullptr);
    LoadUserPipeDatabase();
    RefreshUserPipeDatabase();
}

void CQuorraApp::CreatePageFields(CTable* pTable)
{
    const struct {
        const char* id;
        bool pricesOnly;
        int textId;
        int preset;
    } fields[] = {
        {"COMPLETE", false, kIdsPageFieldComplete, 1},
        {"TECHNICAL_LONG", true, kIdsPageFieldTechnical, 2},
        {"TECHNICAL_SHORT", false, kIdsPageFieldTechnicalShort, 3},
        {"ORDER", true, kIdsPageFieldOrder, 4},
    };
    for (const auto& f : fields) {
        if (f.pricesOnly && !m_Switches.price)
            continue;
        IDPTR ref;
        if (!m_pUserDB->CreateObject(ref, QStringLiteral("CDB_PageField"), QLatin1String(f.id)))
            continue;
        if (!pTable->Insert(ref, true)) {
            m_pUserDB->DeleteObject(ref, true);
            continue;
        }
        auto* field = static_cast<CDB_PageField*>(ref.MP);
        field->SetString(LoadLocalizedString(f.textId));
        field->SetPreset(f.preset);
    }
}

void CQuorraApp::CreateVariousParameters(CTable* pTable)
{
    IDPTR ref;
    if (m_pUserDB->CreateObject(ref, QStringLiteral("CDB_MultiString"), kGatewayRecord)) {
        // Automatic update, gateway used, FTP gateway and password, FTP port, HTTP gateway and
        // password, HTTP port.
        const char* defaults[] = {"true", "false", "", "", "21", "", "", "80"};
        auto* gateway = static_cast<CDB_MultiString*>(ref.MP);
        for (int i = 0; i < 8; ++i)
            gateway->SetString(i, QLatin1String(defaults[i]));
        if (!pTable->Insert(ref, true))
            m_pUserDB->DeleteObject(ref, true);
    }
    IDPTR user;
    if (m_pUserDB->CreateObject(user, QStringLiteral("CDS_UserRef"), QStringLiteral("USER_REF")) && !pTable->Insert(user, true))
        m_pUserDB->DeleteObject(user, true);
}

void CQuorraApp::CopyRadiatorConditions(CTable* pTable)
{
    auto* source = dynamic_cast<CTable*>(m_pKelDB->Get(QStringLiteral("RADNOMCOND_TAB")).MP);
    if (!source)
        return;
    std::vector<CDB_RadNomCond*> conditions;
    for (const IDPTR* p = &source->GetFirst(QStringLiteral("CDB_RadNomCond")); p->MP; p = &source->GetNext())
        if (auto* c = dynamic_cast<CDB_RadNomCond*>(p->MP))
            conditions.push_back(c);
    for (CDB_RadNomCond* condition : conditions) {
        IDPTR ref;
        if (!m_pUserDB->CreateObject(ref, QStringLiteral("CDB_RadNomCond"), condition->GetID()))
            continue;
        if (!pTable->Insert(ref, true)) {
            m_pUserDB->DeleteObject(ref, true);
            continue;
        }
        auto* copy = static_cast<CDB_RadNomCond*>(ref.MP);
        condition->CopyValues(copy);
        copy->m_bFlag = 1; // a catalogue condition, unlike those the user adds
    }
}

void CQuorraApp::ShowTipAtStartup()
{
    // Only an ordinary interactive start shows the tip of the day, and only while "StartUp" asks
    // for it; the dialog is the library's (9014).
    CMainFrame* frame = GetMainFrame();
    if (m_bExitWhenShown || !frame || !qobject_cast<QApplication*>(QCoreApplication::instance()) || !IsLauncherRegistered(9014))
        return;
    if (settings::GetProfileInt(QStringLiteral("Tip"), QStringLiteral("StartUp"), 0) != 0)
        return;
    // A scripted run has no person to close it.
    if (!qgetenv("TARVELLO_MESSAGE_ANSWERS").isNull()) {
        Log(QStringLiteral("tip of the day: not shown without a person to answer it"));
        return;
    }
    SaveStartInBackground();
    // What the tip writes as it closes (the next tip, whether it shows at start) is saved by a
    // worker: the save syncs the file, which the window that just got the user back would wait
    // for. Only the tip's own answers are held meanwhile.
    auto batch = std::make_unique<settings::CSaveBatch>();
    frame->RunCommand(9014);
    SaveInBackground(std::move(batch));
}

void CQuorraApp::StartSilentUpdate()
{
    if (m_UpdaterFolder.isEmpty() && !IsPortable())
        return;
    StartUpdater({QStringLiteral("Tarvello"), QStringLiteral("*Silent")});
}

bool CQuorraApp::WriteUpdaterSection()
{
    const QString key = UpdaterSectionKey();
    if (!settings::CreateKey(key))
        return false;
    const CDB_MultiString* server = MultiString(m_pKelDB.get(), QStringLiteral("FTPSERVER_PARAM"));
    auto text = [server](int i) { return server ? server->GetString(i) : QString(); };
    const platform::SecretKey secret{GetMarketKey(), QStringLiteral("Tarvello"), QString()};
    auto protectedValue = [&](const QString& name, const QString& value) {
        platform::SecretKey k = secret;
        k.valueName = name;
        // An empty password needs no store (the desktop's may be unreachable).
        if (value.isEmpty())
            return settings::WriteKeyValue(key, name, QString());
        return platform::WriteProtectedValue(key, name, k, value);
    };
    const QString folder = !text(7).isEmpty() && IsWindowsVersionAtLeast(6, 0, 0) ? text(7) : text(6);
    return settings::WriteKeyValue(key, QStringLiteral("Ftp Server"), text(0)) &&
           settings::WriteKeyValue(key, QStringLiteral("Ftp Login"), text(1)) &&
           protectedValue(QStringLiteral("Ftp Server Password"), text(2)) &&
           settings::WriteKeyValue(key, QStringLiteral("HTTP Server"), text(3)) &&
           settings::WriteKeyValue(key, QStringLiteral("HTTP Login"), text(4)) &&
           protectedValue(QStringLiteral("HTTP Server Password"), text(5)) &&
           settings::WriteKeyValue(key, QStringLiteral("Web Server Directory"), folder);
}

bool CQuorraApp::WriteGatewaySection()
{
    // A user.db whose "Various parameters" lack the record gets an empty one (filled below)
    // rather than ending the start.
    CDB_MultiString* gateway = MultiString(m_pUserDB.get(), kGatewayRecord);
    auto* various = dynamic_cast<CTable*>(m_pUserDB->Get(QStringLiteral("VARIOUS_TAB")).MP);
    IDPTR ref;
    if (!gateway && various && m_pUserDB->CreateObject(ref, QStringLiteral("CDB_MultiString"), kGatewayRecord)) {
        if (various->Insert(ref, true))
            gateway = static_cast<CDB_MultiString*>(ref.MP);
        else
            m_pUserDB->DeleteObject(ref, true);
    }
    if (!gateway)
        return false;
    if (gateway->GetCount() < 8) {
        const char* defaults[] = {"True", "False", "", "", "21", "", "", "80"};
        for (int i = 0; i < 8; ++i)
            gateway->ReplaceString(i, QLatin1String(defaults[i]));
    }
    const QString key = UpdaterSectionKey();
    const platform::SecretKey secret{GetMarketKey(), QStringLiteral("Tarvello"), QString()};
    // The two passwords go to the secret store; user.db keeps them empty.
    // Without a reachable store the password stays where it was rather than being lost; the
    // updater then asks for it.
    auto password = [&](const QString& name, int index) {
        const QString value = gateway->GetString(index);
        platform::SecretKey k = secret;
        k.valueName = name;
        if (value.isEmpty())
            return settings::ReadKeyValue(key, name).has_value() || settings::WriteKeyValue(key, name, QString());
        if (platform::WriteProtectedValue(key, name, k, value))
            gateway->ReplaceString(index, QString());
        else
            Log(QStringLiteral("The secret store cannot be reached; \"%1\" is not passed to the updater.").arg(name));
        return settings::ReadKeyValue(key, name).has_value() || settings::WriteKeyValue(key, name, QString());
    };
    const bool ok = WriteGatewayValues(*gateway) && password(QStringLiteral("Ftp Gateway Password"), 3) &&
                    password(QStringLiteral("HTTP Gateway Password"), 6);
    if (!ok)
        return false;
    bool isNumber = false;
    int mode = settings::ReadKeyValue(key, QStringLiteral("Auto Update")).value_or(QStringLiteral("65535")).toInt(&isNumber);
    if (!isNumber || mode == 0xFFFF) {
        mode = AutoUpdateModeFromText(gateway->GetString(0));
        if (!settings::WriteKeyValue(key, QStringLiteral("Auto Update"), QString::number(mode)))
            return false;
    }
    gateway->ReplaceString(0, AutoUpdateModeText(mode));
    return true;
}

bool CQuorraApp::WriteGatewayValues(const CDB_MultiString& gateway) const
{
    const QString key = UpdaterSectionKey();
    if (!settings::CreateKey(key))
        return false;
    const bool used = gateway.GetString(1).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return settings::WriteKeyValue(key, QStringLiteral("Gateway used"), QString::number(used)) &&
           settings::WriteKeyValue(key, QStringLiteral("Ftp Gateway Name"), gateway.GetString(2)) &&
           settings::WriteKeyValue(key, QStringLiteral("Ftp Port"), QString::number(GatewayPort(gateway.GetString(4), 21))) &&
           settings::WriteKeyValue(key, QStringLiteral("HTTP Gateway Name"), gateway.GetString(5)) &&
           settings::WriteKeyValue(key, QStringLiteral("HTTP Port"), QString::number(GatewayPort(gateway.GetString(7), 80)));
}

void CQuorraApp::RegisterDesktopEntry()
{
    // The per-user entry of the program and the project file type ".wbl", under the names the
    // package installs system-wide, so that either one serves.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString program = QCoreApplication::applicationFilePath();
    QDir().mkpath(data + QStringLiteral("/applications"));
    QDir().mkpath(data + QStringLiteral("/mime/packages"));
    QFile desktop(data + QStringLiteral("/applications/tarvello.desktop"));
    if (desktop.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QString quoted = program;
        quoted.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
        desktop.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Tarvello\nExec=\"%1\" %f\n"
                                     "MimeType=application/x-wbl;\nCategories=Engineering;\n")
                          .arg(quoted)
                          .toUtf8());
    }
    QFile mime(data + QStringLiteral("/mime/packages/tarvello-wbl.xml"));
    if (mime.open(QIODevice::WriteOnly | QIODevice::Truncate))
        mime.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                   "  <mime-type type=\"application/x-wbl\">\n"
                   "    <comment>Tarvello Document</comment>\n"
                   "    <glob pattern=\"*.wbl\"/>\n"
                   "  </mime-type>\n"
                   "</mime-info>\n");
}

bool CQuorraApp::CreateMainWindow(const QString& projectPath)
{
    m_pDoc = std::make_unique<CQuorraDoc>();
    auto frame = std::make_unique<CMainFrame>();
    frame->setWindowTitle(LoadLocalizedString(kIdsAppTitle));
    if (!frame->OnCreate())
        return false;
    m_pDoc->AttachFrame(frame.get());
    CMainFrame* pFrame = frame.get();
    m_pMainWindow = std::move(frame);
    // Without a file the project the databases' loading made is the new one; a file that
    // cannot be opened (its message shown) leaves a new project.
    if (projectPath.isEmpty())
        m_pDoc->TakeNewProject();
    else if (!m_pDoc->OnOpenDocument(QFileInfo(projectPath).absoluteFilePath()))
        m_pDoc->OnNewDocument();
    pFrame->GetQuorraView()->OnInitialUpdate();

    m_pMainWindow->setAcceptDrops(true);
    const std::optional<QByteArray> saved =
        settings::GetProfileBinary(QStringLiteral("Workspace"), QStringLiteral("Placement"));
    if (!saved || !m_pMainWindow->restoreGeometry(*saved)) {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        m_pMainWindow->setGeometry(DefaultWindowPlacement(area));
        if (!QGuiApplication::screenAt(m_pMainWindow->geometry().center()) && screen)
            m_pMainWindow->move(screen->geometry().center() - m_pMainWindow->rect().center());
    }
    m_pMainWindow->show();
    // The start page shows next (FinishStart): the tree's item view is made when first shown,
    // not filled behind it.
    CDlgLeftTabProject* tree = GetLeftTabProject();
    if (tree)
        tree->HoldItemViews(true);
    SendMessageToDescendants(m_pMainWindow.get(), WM_USER_NEWDOCUMENT, 0, 0);
    if (tree)
        tree->HoldItemViews(false);
    return true;
}

bool CQuorraApp::ReadAutoSaveSetting() const
{
    // The catalogue's "AutoSaving" switch is the default of the user's setting.
    return settings::GetProfileInt(QStringLiteral("Preference"), QStringLiteral("Auto Saving Actif"),
                                   m_Switches.autoSaving ? 1 : 0) != 0;
}

bool CQuorraApp::MoveNewUpdater()
{
    if (m_UpdaterFolder.isEmpty() && !IsPortable())
        return false;
    const QString next = FindPathNoCase(GetProgramFolder(), QStringLiteral("Morvady.new"));
    if (!QFileInfo(next).isFile())
        return false;
    // A new updater is a program that may run as root: it goes in only as the installed,
    // verified table lists it, and anything else goes away.
    const QByteArray listed = InstalledProgramSha256(GetProgramFolder(), GetMarketKey(), QStringLiteral("morvady.new"));
    if (listed.isEmpty() || CalcFileSha256(next) != listed) {
        Log(QStringLiteral("%1 is deleted: %2.")
                .arg(next, listed.isEmpty() ? QStringLiteral("the installed, verified file table does not list it")
                                            : QStringLiteral("its SHA-256 is not the one the installed file table lists")));
        if (!QFile::remove(next))
            Log(QStringLiteral("%1 cannot be deleted.").arg(next));
        return false;
    }
    // Strennix replaces only the updater beside the new one.
    const QString target = QFileInfo(next).absolutePath() + QStringLiteral("/morvady");
    if (!RunProgram(QStringLiteral("strennix"), {next, target, QStringLiteral("true")})) {
        Log(LoadLocalizedString(kIdsCompanionMissing).arg(QStringLiteral("Strennix")));
        return false;
    }
    return true;
}

// The release notes' page when it is to be shown: installed, and at start only while the
// updater's "Show NewIn" does not say they were read. Empty otherwise.
static QString NotesPageDue(const QString& showKey, bool atStart)
{
    const QString show = settings::ReadKeyValue(showKey, QStringLiteral("Show NewIn")).value_or(QStringLiteral("1"));
    if (atStart && show.trimmed() == QLatin1String("0"))
        return QString();
    const QString page = GetDocumentsFolder() + QStringLiteral("/Tarvello/Help/NewIn.htm");
    return QFileInfo(page).isFile() ? page : QString();
}

// Marks the release notes as read in a batch of its own, which the caller ends (on a worker:
// the save syncs the file, which the window that just got the user back would wait for).
static std::unique_ptr<settings::CSaveBatch> MarkNotesRead(const QString& showKey)
{
    auto batch = std::make_unique<settings::CSaveBatch>();
    if (!settings::KeyExists(showKey))
        settings::CreateKey(showKey);
    settings::WriteKeyValue(showKey, QStringLiteral("Show NewIn"), QStringLiteral("0"));
    return batch;
}

bool CQuorraApp::ShowWhatsNew(bool atStart)
{
    // The updater asks for the notes in its own settings key, where it writes "Show NewIn".
    const QString showKey = UpdaterSectionKey();
    const QString page = NotesPageDue(showKey, atStart);
    // At start-up the notes are shown only when they were installed; the ribbon's button says
    // that the page is missing.
    if (page.isEmpty()) {
        if (!atStart)
            MessageBoxById(kIdsPageMissing, GetDocumentsFolder() + QStringLiteral("/Tarvello/Help/NewIn.htm"),
                           MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!m_bExitWhenShown && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        SaveStartInBackground();
        CDlgHtmlView dialog(m_pMainWindow.get());
        dialog.Display(page, kIdsWhatsNew, atStart ? kIdsWhatsNewNote : 0);
    }
    // Marked as read at once.
    SaveInBackground(MarkNotesRead(showKey));
    return true;
}

void CQuorraApp::RunAutomaticUpdate()
{
    const CDB_MultiString* gateway = MultiString(m_pUserDB.get(), kGatewayRecord);
    const QString mode = gateway ? gateway->GetString(0) : QString();
    if (mode.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return;
    if (mode.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        StartSilentUpdate();
        return;
    }
    const QString last = settings::ReadKeyValue(UpdaterSectionKey(), QStringLiteral("Last Update")).value_or(QString());
    if (!IsFixedTimeUpdateDue(last, QDate::currentDate()))
        return;
    m_bAutoUpdate = true;
    if (mode.compare(QLatin1String("fixedtime"), Qt::CaseInsensitive) == 0)
        StartUpdater({QStringLiteral("Tarvello"), QStringLiteral("*Auto")});
}

QString CQuorraApp::UpdaterRunFolder() const
{
    if (!m_UpdaterFolder.isEmpty() && QFileInfo(FindPathNoCase(m_UpdaterFolder, QStringLiteral("morvady"))).isFile())
        return m_UpdaterFolder;
    return GetProgramFolder();
}

void CQuorraApp::StartUpdater(const QStringList& arguments)
{
    if (!RunProgram(UpdaterRunFolder() + QStringLiteral("morvady"), arguments))
        Log(LoadLocalizedString(kIdsCompanionMissing).arg(QStringLiteral("Morvady")));
}

// ---- Shutdown ----------------------------------------------------------------------------

void CQuorraApp::SaveUserFile(CDataBase& db, const QString& name)
{
    const QString path = GetUserDataFolder() + name;
    if (!db.SaveFile(path))
        MessageBoxById(kIdsSaveFailed, path, MB_OK | MB_ICONWARNING);
}

int CQuorraApp::ExitInstance()
{
    if (m_StartSaving.valid())
        m_StartSaving.wait();
    for (std::future<void>& saving : m_LaterSaving)
        saving.wait();
    m_LaterSaving.clear();
    m_StartSaves.reset();
    if (m_bDatabasesReady) {
        // Saved once, at the end of this block.
        settings::CSaveBatch batch;
        // a. The catalogue compiled in this run, when it changed after its build wrote it.
        SaveCompiledCatalogue();
        // b. The catalogue's series leave the user pipe database; the user files are saved when
        // changed (pipes.db only while it holds the user's own series).
        m_pPipeDB->RemoveFixedSeries();
        if (QDir().mkpath(GetUserDataFolder())) {
            if (m_pUserDB->IsChanged())
                SaveUserFile(*m_pUserDB, kUserDb);
            if (m_pPipeDB->IsChanged() && m_pPipeDB->IsSaveAllowed())
                SaveUserFile(*m_pPipeDB, kPipesDb);
        }
        // c. The general defaults of the technical parameters, before the default units.
        SaveTechParamDefaults();
        // d, e. Units, currency, languages; the window's placement.
        if (CUnitDatabase* units = GetUnitDB())
            units->WriteDefaultUnitsProfile();
        DeleteUnitDB();
        if (CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(m_pKelDB.get()))
            settings::WriteProfileString(QStringLiteral("Currency"), QStringLiteral("ID"), tech->GetCurrencyID());
        settings::WriteProfileString(QStringLiteral("Language"), QStringLiteral("Language"), m_ChosenLanguage);
        settings::WriteProfileString(QStringLiteral("Language"), QStringLiteral("Documentation"), GetDocLanguage());
        if (m_pMainWindow)
            settings::WriteProfileBinary(QStringLiteral("Workspace"), QStringLiteral("Placement"), m_pMainWindow->saveGeometry());
    }
    m_pMainWindow.reset();
    m_pDoc.reset();
    // 4. The databases go.
    SetProjectDatabase(nullptr);
    SetUserPipeDatabase(nullptr);
    SetUserDatabase(nullptr);
    SetpKELDB(nullptr);
    m_pProject.reset();
    m_pPipeDB.reset();
    m_pUserDB.reset();
    m_pKelDB.reset();
    m_bDatabasesReady = false;
    if (m_bProfileBound)
        settings::Flush();
    // 5. A restarted copy may go on now.
    ReleaseRestartMutex();
    return 0;
}

int LogoPictureForDpi(int dpiY)
{
    if (dpiY <= 96)
        return 636;
    return dpiY < 144 ? 2133 : 2134;
}

bool LoadLogoBitmap(QPixmap* bitmap, const QWidget* dialog)
{
    if (!bitmap || !dialog)
        return false;
    *bitmap = ProgramPicture(LogoPictureForDpi(dialog->logicalDpiY()));
    return true;
}
