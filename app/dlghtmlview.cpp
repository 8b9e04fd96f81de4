/*
 * Shows one page in a text browser and, when asked, a line of information with an icon under it.
 * Display runs Prepare and then the modal loop; Prepare sets the caption, the information line and
 * the page, and puts a message in the browser when the page gives nothing to show. Clicks on links
 * arrive in OnLink, which either loads the target here or hands it to the desktop.
 */
#include "app/dlghtmlview.h"

#include "core/appservices.h"
#include "ui/imagelist.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
enum : int { kHtmlOk = 21932, kHtmlMissingPage = 23847 };
// Icon 12 of the shared image list 9 stands beside the information line.
constexpr int kHtmlIconList = 9, kHtmlIcon = 12;

QString HtmlText(int id) { return AppServices().LoadLocalizedString(id); }
} // namespace

CDlgHtmlView::CDlgHtmlView(QWidget* parent)
    : QDialog(parent), m_pBrowser(new QTextBrowser(this)), m_pInformation(new QPlainTextEdit(this)), m_pIcon(new QLabel(this))
{
    setObjectName(QStringLiteral("CDlgHtmlView"));
    // The browser then only reports a click through anchorClicked; otherwise it would follow links
    // itself, before OnLink could choose.
    m_pBrowser->setOpenLinks(false);
    connect(m_pBrowser, &QTextBrowser::anchorClicked, this, &CDlgHtmlView::OnLink);
    m_pInformation->setReadOnly(true);
    m_pInformation->setMaximumHeight(50);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(HtmlText(kHtmlOk), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* information = new QHBoxLayout;
    information->addWidget(m_pIcon, 0, Qt::AlignTop);
    information->addWidget(m_pInformation, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pBrowser, 1);
    layout->addLayout(information);
    layout->addWidget(buttons);
    resize(700, 500);
}

int CDlgHtmlView::Display(const QString& page, int captionId, int infoId)
{
    Prepare(page, captionId, infoId);
    return exec();
}

void CDlgHtmlView::Prepare(const QString& page, int captionId, int infoId)
{
    setWindowTitle(HtmlText(captionId));
    const bool informed = infoId != 0;
    if (informed) {
        m_pInformation->setPlainText(HtmlText(infoId));
        const CImageList* list = SharedImageList(kHtmlIconList);
        m_pIcon->setPixmap(list ? list->GetIcon(kHtmlIcon) : QPixmap());
    }
    m_pInformation->setVisible(informed);
    m_pIcon->setVisible(informed);
    // Navigates only to another page than the one shown.
    if (page == m_Page)
        return;
    m_Page = page;
    // A plain path must not be parsed as a URL: in C:/help/new.htm the drive letter would become
    // the scheme.
    const QUrl url = page.contains(QLatin1String("://")) ? QUrl(page) : QUrl::fromLocalFile(page);
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) {
        m_pBrowser->setSource(url);
        // A file that loads as an empty document falls through to the message, as a missing file
        // or a web address does.
        if (!m_pBrowser->document()->isEmpty())
            return;
    }
    QString line = HtmlText(kHtmlMissingPage);
    m_pBrowser->setPlainText(line.replace(QLatin1String("%1"), page));
}

void CDlgHtmlView::OnLink(const QUrl& url)
{
    // Pages of the help folder stay here; the web and mail go to the desktop's programs.
    if (url.isRelative() || url.isLocalFile()) {
        // A relative link counts from the page shown now: b.htm clicked in /help/a.htm gives
        // /help/b.htm.
        m_pBrowser->setSource(m_pBrowser->source().resolved(url));
        return;
    }
    // Links with another scheme do nothing.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
}
