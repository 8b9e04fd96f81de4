#include "updater/download.h"

#include "core/filetable.h"
#include "core/paths.h"
#include "platform/httptransport.h"
#include "platform/messagepump.h"
#include "platform/nofollow.h"
#include "platform/useraccess.h"
#include "updater/fileops.h"
#include "updater/kelupdateapp.h"
#include "updater/updateprogress.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace {
const QString kDocumentsMacro = QStringLiteral("$documents");
const QString kWindowsMacro = QStringLiteral("$windir");
// The updater's text file, in the updater's own folder (the old name was "kelupdaterc.xml").
const QString kUpdaterTextFile = QStringLiteral("morvadyrc.xml");

QString ToSlashes(QString path)
{
    path.replace(u'\\', u'/');
    return path;
}

// A path that names its own root: "/x", "\\server\x" or "C:\x".
bool IsAbsoluteName(const QString& path)
{
    if (path.startsWith(u'/') || path.startsWith(QLatin1String("\\\\")))
        return true;
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter();
}

// The parts of a relative name; false when it is absolute or holds a ".." part. "." parts and
// empty ones are dropped.
bool SplitRelative(const QString& name, QStringList& parts)
{
    parts.clear();
    if (name.contains(QChar(0)) || IsAbsoluteName(name))
        return false;
    for (const QString& part : ToSlashes(name).split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return false;
        if (part != QLatin1String("."))
            parts.append(part);
    }
    return true;
}

// The absolute path with the links of its existing part resolved and the rest appended as it
// stands; empty when a link of it leads nowhere (it could point anywhere once created).
QString ResolveLinks(const QString& path)
{
    QString head = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList tail;
    for (;;) {
        const QFileInfo fi(head);
        if (fi.exists())
            break;
        if (fi.isSymLink())
            return {};
        const QString parent = fi.path();
        if (parent == head)
            break;
        tail.prepend(fi.fileName());
        head = parent;
    }
    QString resolved = QFileInfo(head).canonicalFilePath();
    if (resolved.isEmpty())
        return {};
    for (const QString& part : tail)
        resolved += (resolved.endsWith(u'/') ? QString() : QStringLiteral("/")) + part;
    return resolved;
}

// Whether path (links resolved) lies below folder (links resolved), not on it.
bool LiesBelow(const QString& resolvedPath, const QString& folder)
{
    if (folder.isEmpty() || resolvedPath.isEmpty())
        return false;
    QString root = ResolveLinks(folder);
    if (root.isEmpty())
        return false;
    if (!root.endsWith(u'/'))
        root += u'/';
    return resolvedPath.startsWith(root) && resolvedPath.size() > root.size();
}

QString DocumentsFolder()
{
    const CKelUpdateApp* app = GetKelUpdateApp();
    return app ? app->GetDocumentsFolder() : QString();
}

// The updater's own folder; the installation folder when the updater was never registered.
QString UpdaterFolder(const QString& installFolder)
{
    const CKelUpdateApp* app = GetKelUpdateApp();
    const QString own = app ? app->GetInstallDir() : QString();
    return own.isEmpty() ? installFolder : own;
}

} // namespace

CDownload::CDownload(int* result) : CWorkerThread(false, quintptr(result)), m_pResult(result)
{
    m_lstForcedFiles = {
        QStringLiteral("readme.htm"),         QStringLiteral("Imvora.dll"),
        QStringLiteral("spr32u80.dll"),       QStringLiteral("ostrell.dll"),
        QStringLiteral("tarvello.exe"),       QStringLiteral("strennix.exe"),
        QStringLiteral("kelupdate.exe"),      QStringLiteral("morvady.new"),
        QStringLiteral("morvadyrc.xml"),      QStringLiteral("data\\keldb.db"),
        QStringLiteral("data\\keldbst.xml"),  QStringLiteral("data\\qorrc.xml"),
        QStringLiteral("data\\sorvanestylesheet.xsl"),
        // The programs of this installation under their own names.
        QStringLiteral("tarvello"),           QStringLiteral("morvady"),
        QStringLiteral("strennix"),           QStringLiteral("pelvorn"),
    };
    m_lstVersionProbeFiles = {
        QStringLiteral("tarvello4.exe"),
        QStringLiteral("ostrell.dll"),
        QStringLiteral("Imvora.dll"),
        QStringLiteral("spr32u80.dll"),
        QStringLiteral("tarvello"),
    };
}

CDownload::~CDownload() { HttpClose(); }

// ---- local paths -----------------------------------------------------------------------

QString CDownload::ResolvePath(const QString& installPath) const
{
    // One leading '\' is the tables' way of saying "from the installation folder".
    QString name = installPath;
    if (name.startsWith(u'\\') && !name.startsWith(QLatin1String("\\\\")))
        name.remove(0, 1);
    QStringList parts;
    if (!SplitRelative(name, parts) || parts.isEmpty())
        return {};

    QString base;
    if (name.contains(kDocumentsMacro, Qt::CaseInsensitive)) {
        // The macro stands for a folder: only as the first part does the rest mean anything.
        if (parts.front().compare(kDocumentsMacro, Qt::CaseInsensitive) != 0)
            return {};
        parts.removeFirst();
        base = DocumentsFolder();
    } else if (name.contains(kWindowsMacro, Qt::CaseInsensitive)) {
        return {}; // no counterpart here
    } else if (name.contains(kUpdaterTextFile, Qt::CaseInsensitive)) {
        base = UpdaterFolder(m_strInstallFolder);
    } else {
        base = m_strInstallFolder;
    }
    if (base.isEmpty() || parts.isEmpty())
        return {};

    const QString full = FindPathNoCase(base, parts.join(u'/'));
    const QString resolved = ResolveLinks(full);
    const QString documents = DocumentsFolder();
    const bool inside = LiesBelow(resolved, m_strInstallFolder)
                        || (!m_strAppName.isEmpty() && !documents.isEmpty()
                            && LiesBelow(resolved, documents + u'/' + m_strAppName))
                        || LiesBelow(resolved, UpdaterFolder(m_strInstallFolder));
    return inside ? full : QString();
}

QStringList CDownload::OtherInstallFolders() const
{
    QStringList folders;
    const QString documents = DocumentsFolder();
    if (!m_strAppName.isEmpty() && !documents.isEmpty())
        folders.append(documents + u'/' + m_strAppName);
    folders.append(UpdaterFolder(m_strInstallFolder));
    return folders;
}

bool CDownload::TablePathsResolve(CFileTable& table) const
{
    for (bool end = table.GetFirst(); !end; end = table.GetNext()) {
        if (ResolvePath(table.GetInstallPath()).isEmpty())
            return false;
    }
    return true;
}

QString HttpObjectName(const QString& name)
{
    QStringList encoded;
    for (const QString& part : ToSlashes(name).split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(part)));
    }
    return encoded.join(u'/');
}

QString LocalTableName(const QString& serverTablePath)
{
    const QString program = QStringLiteral("sft-qor.txt");
    const QString documentation = QStringLiteral("sft-doc.txt");
    const QString instrument = QStringLiteral("sft-vantrix.txt");
    if (serverTablePath.contains(program, Qt::CaseInsensitive))
        return program;
    const qsizetype doc = serverTablePath.indexOf(documentation, 0, Qt::CaseInsensitive);
    if (doc >= 0) {
        // The folder that holds it is the language code: ".../fr/sft-doc.txt".
        const QString before = doc > 0 ? serverTablePath.left(doc - 1) : QString();
        const qsizetype sep = std::max(before.lastIndexOf(u'\\'), before.lastIndexOf(u'/'));
        return QStringLiteral("sft-doc_") + before.mid(sep + 1) + QStringLiteral(".txt");
    }
    if (serverTablePath.contains(instrument, Qt::CaseInsensitive))
        return instrument;
    return {};
}

QString InstalledTablePath(const QString& localTableName)
{
    if (localTableName.isEmpty())
        return {};
    if (localTableName == QLatin1String("sft-qor.txt"))
        return QStringLiteral("hft-qor.txt");
    const CKelUpdateApp* app = GetKelUpdateApp();
    const QString appName = app ? app->GetAppName() : QString();
    const QString documents = QStringLiteral("$DOCUMENTS\\") + appName + u'\\';
    if (localTableName == QLatin1String("sft-vantrix.txt"))
        return documents + QStringLiteral("vantrix\\") + (app ? app->GetMarketKey() : QString())
               + QStringLiteral("\\hft-vantrix.txt");
    // "sft-doc_" + language + ".txt".
    const QString language = localTableName.mid(8, std::max<qsizetype>(0, localTableName.size() - 12));
    return documents + QStringLiteral("doc\\") + language + QStringLiteral("\\hft-doc.txt");
}

bool IsInList(const QStringList& list, const QString& text)
{
    const QString wanted = ToSlashes(text);
    return std::any_of(list.cbegin(), list.cend(), [&](const QString& entry) {
        return ToSlashes(entry).compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

// ---- the HTTP source -------------------------------------------------------------------

void CDownload::SetNetworkBusy(bool busy) const
{
    if (m_pProgress)
        m_pProgress->SetNetworkBusy(busy);
}

QString CDownload::HttpBaseUrl() const
{
    QString server = m_strHttpServer.trimmed();
    QString scheme = QStringLiteral("https");
    if (server.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        server.remove(0, 8);
    } else if (server.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)) {
        scheme = QStringLiteral("http");
        server.remove(0, 7);
    } else if (server.contains(QLatin1String("://"))) {
        return {}; // no other transport
    }
    QUrl url(scheme + QStringLiteral("://") + server, QUrl::StrictMode);
    // A login written into the setting would be a password in the clear: refused.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return {};
    if (m_nHttpPort > 65535)
        return {};
    if (m_nHttpPort > 0)
        url.setPort(m_nHttpPort);
    QString base = url.toString(QUrl::FullyEncoded);
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

bool CDownload::HttpConnect()
{
    SetNetworkBusy(true);
    const QString base = HttpBaseUrl();
    const bool login = !m_strHttpUser.isEmpty() || !m_strHttpPassword.isEmpty();
    bool ok = !base.isEmpty() && !(login && base.startsWith(QLatin1String("http:")));
    if (!base.isEmpty() && !ok)
        qWarning("A login is sent over HTTPS only: not connecting to %s", qPrintable(base));
    if (ok && !m_pHttp) {
        platform::CHttpTransport::SOptions options;
        options.strUserAgent = QStringLiteral("Morvady");
        options.strUser = m_strHttpUser;
        options.strPassword = m_strHttpPassword;
        options.strProxy = m_strProxy;
        options.strProxyPassword = m_strProxyPassword;
        options.strTrustedCertificates = m_strTrustedCertificates;
        m_pHttp = std::make_unique<platform::CHttpTransport>();
        ok = m_pHttp->Open(options);
    }
    ok = ok && m_pHttp->Connect(base);
    if (ok)
        m_strHttpBase = base;
    else
        HttpClose();
    SetNetworkBusy(false);
    return ok;
}

void CDownload::HttpClose()
{
    m_pHttp.reset();
    m_strHttpBase.clear();
}

bool CDownload::HttpObjectExists(const QString& objectName)
{
    const QString object = HttpObjectName(objectName);
    if (!m_pHttp || object.isEmpty())
        return false;
    SetNetworkBusy(true);
    const int status = m_pHttp->Head(m_strHttpBase + u'/' + object);
    SetNetworkBusy(false);
    return status == 200;
}

bool CDownload::HttpDownloadFile(const QString& objectName, const QString& targetPath, double progressFactor,
                                 qint64* runBytes, const QString& rowAction, double* remainingKb, qint64 sizeLimit,
                                 bool exactSize)
{
    const QString object = HttpObjectName(objectName);
    if (!m_pHttp || object.isEmpty())
        return false;
    SetNetworkBusy(true);
    qint64 bytes = runBytes ? *runBytes : 0;

    // The target appears only when the whole body is in; a failed transfer leaves nothing. One in
    // the user's documents is written with that user's rights.
    const platform::CUserFileAccess access(targetPath);
    QSaveFile file(targetPath);
    bool written = true;
    qint64 fileBytes = 0;
    platform::CHttpTransport::SGetCallbacks callbacks;
    callbacks.onAnswerOk = [&] {
        SetNetworkBusy(false);
        written = file.open(QIODevice::WriteOnly);
        return written;
    };
    callbacks.onData = [&](const char* data, qsizetype size) {
        platform::PumpMessages();
        if (m_bStopRequested)
            return false;
        // A server that sends more than the record holds is cut off before the excess lands.
        if (sizeLimit >= 0 && size > sizeLimit - fileBytes) {
            qWarning("%s: the answer is longer than its %lld bytes; refused", qPrintable(object), sizeLimit);
            written = false;
            return false;
        }
        fileBytes += size;
        if (file.write(data, size) != size) {
            written = false;
            return false;
        }
        const qint64 before = bytes;
        bytes += size;
        if (progressFactor != 0) {
            if (remainingKb) {
                *remainingKb -= double(size) / 1024.0;
                if (*remainingKb < 1)
                    *remainingKb = 0;
            }
            const int percent = WholePercent(bytes, progressFactor);
            if (m_pProgress && percent > WholePercent(before, progressFactor))
                m_pProgress->SetProgress(percent);
            if (m_pProgress && remainingKb && !rowAction.isEmpty())
                m_pProgress->UpdateStep(rowAction, QString(), QString::asprintf("%.1f KB", *remainingKb), kStepWorking);
        }
        return true;
    };
    callbacks.shouldStop = [this] { return m_bStopRequested.load(); };

    const platform::CHttpTransport::SGetResult result =
        m_pHttp->Get(m_strHttpBase + u'/' + object, callbacks, sizeLimit);
    bool ok = result.bComplete && written && !m_bStopRequested && (!exactSize || fileBytes == sizeLimit);
    if (ok)
        ok = file.commit();
    else
        file.cancelWriting();
    if (progressFactor != 0 && runBytes)
        *runBytes = bytes;
    SetNetworkBusy(false);
    return ok;
}

// ---- the offline kit -------------------------------------------------------------------

QString CDownload::OfflineSourcePath(const QString& fileName) const
{
    QStringList parts;
    if (m_strSourceFolder.isEmpty() || !SplitRelative(fileName, parts) || parts.isEmpty())
        return {};
    const QString full = FindPathNoCase(m_strSourceFolder, parts.join(u'/'));
    if (!LiesBelow(ResolveLinks(full), m_strSourceFolder) || !QFileInfo(full).isFile())
        return {};
    return full;
}

bool CDownload::OfflineFileExists(const QString& fileName) const { return !OfflineSourcePath(fileName).isEmpty(); }

bool CDownload::OfflineCopyFile(const QString& fileName, const QString& targetPath, qint64 sizeLimit,
                                bool exactSize, QByteArray* sha256) const
{
    const QString source = OfflineSourcePath(fileName);
    if (source.isEmpty())
        return false;
    // The kit may change under the run: the file is opened once, from the kit folder down one
    // name at a time without following a link (a link swapped into the path in the meantime
    // fails the copy), and only what that handle holds, within the size, is copied.
    // The kit folder itself is the one the user chose, links and all.
    const QString relative = QDir(m_strSourceFolder).relativeFilePath(source);
    const int folder = ::open(QFile::encodeName(m_strSourceFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    // Non-blocking, so that a pipe in the file's place cannot hold the run; refused as no file.
    const int fd = platform::OpenBelowNoFollow(folder, relative.split(u'/', Qt::SkipEmptyParts), O_RDONLY | O_NONBLOCK);
    ::close(folder);
    return CopyCheckedHandle(fd, targetPath, sizeLimit, exactSize, sha256);
}
