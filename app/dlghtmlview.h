#pragma once
// A page of the help folder in a browser, with an optional information line and its icon under
// it: the release notes ("What's new"). The page is HTML shown as rich text; links to the web
// and to mail open in the desktop's own programs, links between local pages stay in the dialog.
//
// Invariant: a page that cannot be read still opens the dialog, with a line that names the
// page. GUI thread only.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTextBrowser;
class QUrl;

class CDlgHtmlView : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 1962 };
    enum ControlId : int { IDC_INFORMATION = 1255, IDC_ICON = 1123, IDC_BROWSER = 59748 };

    explicit CDlgHtmlView(QWidget* parent = nullptr);

    // Shows the page (a path or a file URL) with the caption of the id and, when infoId is not
    // 0, the information text of that id; runs the dialog modally and answers its result.
    int Display(const QString& page, int captionId, int infoId);
    // What Display shows, without running the dialog.
    void Prepare(const QString& page, int captionId, int infoId);

    QTextBrowser* GetBrowser() const { return m_pBrowser; }
    QPlainTextEdit* GetInformation() const { return m_pInformation; }
    QLabel* GetIcon() const { return m_pIcon; }

private:
    void OnLink(const QUrl& url);

    QTextBrowser* m_pBrowser;
    QPlainTextEdit* m_pInformation;
    QLabel* m_pIcon;
    QString m_Page;
};
