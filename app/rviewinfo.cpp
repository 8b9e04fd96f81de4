#include "app/rviewinfo.h"

#include "platform/ui/desktopopen.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
CRViewInfo* g_pInfoView = nullptr;
} // namespace

CRViewInfo* GetRViewInfo() { return g_pInfoView; }

CRViewInfo::CRViewInfo(QWidget* parent) : QWidget(parent), m_pBrowser(new QTextBrowser(this))
{
    g_pInfoView = this;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pBrowser);
    m_pBrowser->setOpenExternalLinks(false);
    m_pBrowser->setOpenLinks(true);
}

CRViewInfo::~CRViewInfo()
{
    if (g_pInfoView == this)
        g_pInfoView = nullptr;
}

bool CRViewInfo::IsHtmlPage(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0;
}

bool CRViewInfo::ShowDocument(const QString& path)
{
    m_Requested = path;
    const QFileInfo file(path);
    if (IsHtmlPage(path)) {
        m_Shown = file.isFile() && file.isReadable() ? file.absoluteFilePath() : QString();
        if (m_Shown.isEmpty()) {
            m_pBrowser->clear();
            return false;
        }
        m_pBrowser->setSource(QUrl::fromLocalFile(m_Shown), QTextDocument::HtmlResource);
        return true;
    }
    return file.isFile() && OpenWithDesktop(file.absoluteFilePath());
}
