#pragma once
// The information view, right-hand view 1: shows a page of the product documentation. An HTML
// page is shown in the view itself (links inside it are followed there too); any other document
// (a PDF catalogue sheet) goes to the program the desktop opens such files with, and the view
// keeps the page it showed. The browser is made at the view's first show or first page. GUI
// thread only.

#include <QString>
#include <QWidget>

class QTextBrowser;

class CRViewInfo : public QWidget {
    Q_OBJECT
public:
    explicit CRViewInfo(QWidget* parent = nullptr);
    ~CRViewInfo() override;

    // Shows the page or document at the local path (empty: DefaultPage; '?' resolved by
    // ResolveWildcards); false when it cannot be read (an HTML page then leaves the view empty) or
    // the desktop did not take the document. The page shown already is not loaded again.
    bool ShowDocument(const QString& path);
    // <documents>/Tarvello/Help/<language>/Qrs_none.htm.
    static QString DefaultPage();
    // A path whose file name holds '?' (one character or none, case ignored): among the files of
    // its folder in name order, the first that fills every '?' with one character or leaves every
    // one out, else the last that matches at all; the path itself when none matches.
    static QString ResolveWildcards(const QString& path);
    // The last path asked for, and the page the view shows (empty before the first).
    QString GetRequestedPath() const { return m_Requested; }
    QString GetShownPage() const { return m_Shown; }
    // The browser, made on the first asking.
    QTextBrowser* GetBrowser();

    // True for the suffixes the view shows itself (".htm", ".html", case ignored).
    static bool IsHtmlPage(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTextBrowser* m_pBrowser = nullptr;
    QString m_Requested;
    QString m_Shown;
};

// The information view while it exists, else null.
CRViewInfo* GetRViewInfo();
