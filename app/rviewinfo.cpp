/*
 * Turns a request for a document into a readable path and shows it, in a browser inside the view
 * for HTML or through the desktop for the rest. A request passes through the wildcard search
 * first, then the suffix decides the way. The absolute path of the page loaded last is remembered,
 * and comparing with it avoids a second load. The view also registers itself in a file-wide
 * pointer, through which other code reaches it.
 */
#include "app/rviewinfo.h"

#include "app/quorraapp.h"
#include "core/files.h"
#include "platform/ui/desktopopen.h"

#include <QDir>
#include <QRegularExpression>

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
CRViewInfo* g_pInfoView = nullptr;
} // namespace

CRViewInfo* GetRViewInfo() { return g_pInfoView; }

CRViewInfo::CRViewInfo(QWidget* parent) : QWidget(parent)
{
    g_pInfoView = this;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QTextBrowser* CRViewInfo::GetBrowser()
{
    if (!m_pBrowser) {
        m_pBrowser = new QTextBrowser(this);
        layout()->addWidget(m_pBrowser);
        m_pBrowser->setOpenExternalLinks(false);
        m_pBrowser->setOpenLinks(true);
    }
    return m_pBrowser;
}

void CRViewInfo::showEvent(QShowEvent* event)
{
    // The browser waits for the view's first show or page.
    GetBrowser();
    QWidget::showEvent(event);
}

CRViewInfo::~CRViewInfo()
{
    // A view made later has taken the pointer over, and destroying the older one must not clear
    // it.
    if (g_pInfoView == this)
        g_pInfoView = nullptr;
}

bool CRViewInfo::IsHtmlPage(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0;
}

QString CRViewInfo::ResolveWildcards(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // Without a slash the index is -1, so this takes the path from 0, the whole of it.
    const QString name = path.mid(slash + 1);
    if (!name.contains(u'?'))
        return path;
    // A '?' stands for one character or none, letter case ignored as the documentation's
    // names come from another system.
    QString pattern;
    // Everything but '?' is escaped, so the dot stays a dot: "a?.htm" becomes "a.?\.htm", which
    // matches "a.htm" and "ab.htm". The anchoring below keeps "xab.htm" out.
    for (const QChar c : name)
        pattern += c == u'?' ? QStringLiteral(".?") : QRegularExpression::escape(QString(c));
    const QRegularExpression match(QRegularExpression::anchoredPattern(pattern), QRegularExpression::CaseInsensitiveOption);
    const QString folder = slash >= 0 ? path.left(slash + 1) : QString();
    const QString withoutWildcards = QString(path).remove(u'?');
    QString chosen;
    for (const QString& entry : QDir(folder.isEmpty() ? QStringLiteral(".") : folder).entryList(QDir::Files, QDir::Name)) {
        if (!match.match(entry).hasMatch())
            continue;
        chosen = folder + entry;
        // Each '?' filled by one character, or each left out: that one; else the last met.
        if (chosen.size() == path.size() || chosen.compare(withoutWildcards, Qt::CaseInsensitive) == 0)
            break;
    }
    return chosen.isEmpty() ? path : chosen;
}

QString CRViewInfo::DefaultPage()
{
    const QString language = QORApp ? QORApp->GetLanguage() : QStringLiteral("en");
    return GetDocumentsFolder() + QStringLiteral("/Tarvello/Help/") + language + QStringLiteral("/Qrs_none.htm");
}

bool CRViewInfo::ShowDocument(const QString& requested)
{
    const QString path = ResolveWildcards(requested.isEmpty() ? DefaultPage() : requested);
    // Stored before the file is checked, so it names the resolved path even when showing it fails.
    m_Requested = path;
    const QFileInfo file(path);
    if (IsHtmlPage(path)) {
        // The page shown already is not loaded again; names differing in case are one page.
        if (!m_Shown.isEmpty() && file.absoluteFilePath().compare(m_Shown, Qt::CaseInsensitive) == 0)
            return true;
        // Emptied on failure, so that asking for the same page again tries the file anew instead
        // of matching above.
        m_Shown = file.isFile() && file.isReadable() ? file.absoluteFilePath() : QString();
        if (m_Shown.isEmpty()) {
            GetBrowser()->clear();
            return false;
        }
        GetBrowser()->setSource(QUrl::fromLocalFile(m_Shown), QTextDocument::HtmlResource);
        return true;
    }
    // The desktop is asked only for an existing file; m_Shown is not touched, as the browser still
    // holds its page.
    return file.isFile() && OpenWithDesktop(file.absoluteFilePath());
}
