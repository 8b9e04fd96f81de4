#include "updater/kelupdateapp.h"

#include "core/files.h"
#include "platform/messagepump.h"
#include "platform/secretstore.h"
#include "platform/settings.h"
#include "updater/regaccess.h"
#include "updater/texttable.h"
#include "updater/updaterun.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>

QString g_strApplicationKey;

namespace {
CKelUpdateApp* g_pApp = nullptr;

const QString kMakerRoot = QStringLiteral("Software\\Norvellia\\");

bool IsSeparator(QChar c) { return c == u'\\' || c == u'/'; }

QString WithSlash(QString folder)
{
    if (!folder.isEmpty() && !IsSeparator(folder.back()))
        folder += u'/';
    return folder;
}
} // namespace

CKelUpdateApp::CKelUpdateApp()
{
    g_pApp = this;
    SetAppServices(this);
}

CKelUpdateApp::~CKelUpdateApp()
{
    if (&AppServices() == this)
        SetAppServices(nullptr);
    if (g_pApp == this)
        g_pApp = nullptr;
}

CKelUpdateApp* GetKelUpdateApp() { return g_pApp; }

QString CKelUpdateApp::LoadLocalizedString(int id) const
{
    const QString text = GetTextTable().GetText(quint32(id));
    if (!text.isNull())
        return text;
    return GetBuiltInText(quint32(id)); // empty when the program has none either
}

QString CKelUpdateApp::GetMakerBranch() const { return kMakerRoot + m_strMarketKey; }
QString CKelUpdateApp::GetApplicationKey() const { return GetMakerBranch() + u'\\' + m_strAppName; }
QString CKelUpdateApp::GetSettingsKey() const { return GetApplicationKey() + QStringLiteral("\\Morvady"); }
QString CKelUpdateApp::GetProfileKey() const { return GetMakerBranch() + QStringLiteral("\\Morvady"); }

QString CKelUpdateApp::GetServerFolder() const
{
    return GetRegString(GetSettingsKey(), QStringLiteral("Web Server Directory"), QString());
}

QString CKelUpdateApp::GetKitFolderName() const
{
    const QString server = GetServerFolder();
    const qsizetype last = std::max(server.lastIndexOf(u'\\'), server.lastIndexOf(u'/'));
    return last < 0 ? server : server.left(last);
}

QString CKelUpdateApp::GetProgramSourceFolder() const
{
    return GetServerFolder() + QStringLiteral("tarvello/") + m_strMarketKey + u'/';
}

QString CKelUpdateApp::GetInstrumentSourceFolder() const { return GetServerFolder() + QStringLiteral("vantrix/"); }

QString CKelUpdateApp::GetDocumentationSourceFolder() const
{
    return GetServerFolder() + QStringLiteral("tarvdoc/_languagedependent/doc/");
}

QString CKelUpdateApp::GetDocumentsFolder() const { return ::GetDocumentsFolder(); }

QString CKelUpdateApp::GetInstrumentLocalFolder() const
{
    return GetDocumentsFolder() + u'/' + m_strAppName + QStringLiteral("/vantrix/");
}

QString CKelUpdateApp::GetDocumentationLocalFolder() const
{
    return GetDocumentsFolder() + u'/' + m_strAppName + QStringLiteral("/doc/");
}

QString CKelUpdateApp::GetApplicationProfile() const
{
    return settings::ProgramProfilePath(QStringLiteral("Norvellia\\") + m_strMarketKey, m_strAppName);
}

QString CKelUpdateApp::GetInstallationFolder() const
{
    return GetProfileFileString(GetApplicationProfile(), QStringLiteral("Files"), QStringLiteral("Installation Directory"), QString());
}

QString CKelUpdateApp::ReadPassword(const QString& valueName) const
{
    // Elevated, the user's secret store is out of reach and a value in the clear is a file that
    // user may have written: a password that is set is asked for instead.
    if (InvokingUid() >= 0) {
        const std::optional<QString> stored = settings::ReadKeyValue(GetSettingsKey(), valueName);
        if (!stored || stored->isEmpty() || !GetUpdateWindows())
            return {};
        return GetUpdateWindows()->AskPassword(valueName).value_or(QString());
    }
    return platform::ReadProtectedValue(GetSettingsKey(), valueName, {m_strMarketKey, m_strAppName, valueName});
}

bool CKelUpdateApp::FindFolder(const QString& root, const QString& name, bool searchSub, bool searchDeeper,
                               IFolderSearchProgress* progress)
{
    bool cancelled = false;
    return FindFolderIn(root, name, searchSub, searchDeeper, progress, cancelled);
}

bool CKelUpdateApp::FindFolderIn(const QString& root, const QString& name, bool searchSub, bool searchDeeper,
                                 IFolderSearchProgress* progress, bool& cancelled)
{
    // "root*.*": inside a root that ends with a separator, else beside it with its name as prefix.
    QString folder = root;
    QString prefix;
    if (root.isEmpty() || !IsSeparator(root.back())) {
        const qsizetype sep = std::max(root.lastIndexOf(u'\\'), root.lastIndexOf(u'/'));
        folder = sep < 0 ? QStringLiteral("./") : root.left(sep + 1);
        prefix = root.mid(sep + 1);
    }
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo& fi : entries) {
        if (cancelled)
            break;
        platform::PumpMessages();
        if (!fi.fileName().startsWith(prefix))
            continue;
        if (progress && progress->Step())
            cancelled = true;
        if (!fi.isDir())
            continue;
        const QString path = WithSlash(folder) + fi.fileName();
        if (fi.completeBaseName().contains(name)) {
            m_strFoundFolder = path;
            return true;
        }
        // A link may lead back up the tree: it is never entered.
        if (searchSub && !fi.isSymLink()
            && FindFolderIn(path + u'/', name, searchDeeper, searchDeeper, progress, cancelled))
            return true;
    }
    return false;
}
