#pragma once
// Helpers of the report tests: services that answer the shipped English texts and record message
// boxes, a new project with its page setup, page-sized image devices, and the pixels of a region.

#include "catalogue/multistring.h"
#include "catalogue/pagesetup.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/xmltab.h"
#include "project/datastruct.h"
#include "project/registerproject.h"
#include "reports/drawset.h"
#include "reports/printjob.h"
#include "reports/rscrollview.h"
#include "reports/views/loginfo.h"
#include "ui/formviewex.h"
#include "ui/printinfo.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

// Installed while it lives: the shipped English texts; message boxes answer their first button
// and record their text ids.
class ReportServices : public CAppServices {
public:
    ReportServices()
    {
        CXmlRcTab table;
        table.Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        for (const auto& [id, text] : table.GetTexts())
            SetLocalizedString(id, text);
        SetAppServices(this);
    }
    ~ReportServices() override { SetAppServices(nullptr); }

    int MessageBoxById(int textId, int type, int) override
    {
        Asked.push_back(textId);
        return DefaultMessageBoxAnswer(type);
    }

    std::vector<int> Asked;
};

// A white image page of the size at the resolution (dots an inch).
inline QImage PageImage(int width, int height, int dpi)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(dpi / 0.0254));
    page.setDotsPerMeterY(qRound(dpi / 0.0254));
    page.fill(Qt::white);
    return page;
}

// Pixels of the region that are not white (a little tolerance for smoothing).
inline int InkIn(const QImage& page, const QRect& region)
{
    int ink = 0;
    const QRect r = region.intersected(page.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(page.pixel(x, y)) < 235)
                ++ink;
    return ink;
}

// A new project: its page setup "PARAM_PAGESETUP" and project reference "PROJECT_REF" named.
class ReportProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProjectClasses();
        ASSERT_TRUE(m_Project.Init());
        m_pPageSetup = dynamic_cast<CDB_PageSetup*>(m_Project.Get(QStringLiteral("PARAM_PAGESETUP")).MP);
        ASSERT_NE(m_pPageSetup, nullptr);
        m_Set.BindToProject(&m_Project);
    }

    void SetProjectName(const QString& name)
    {
        auto* ref = dynamic_cast<CDB_MultiString*>(m_Project.Get(QStringLiteral("PROJECT_REF")).MP);
        ASSERT_NE(ref, nullptr);
        ref->SetString(0, name);
    }

    ReportServices m_Services;
    CKelDatastruct m_Project;
    CDB_PageSetup* m_pPageSetup = nullptr;
    CDrawSet m_Set;
};

// A PDF printer writing to a file of a private folder; pdftotext reads it back.
class PdfPrinter {
public:
    PdfPrinter() : m_Printer(QPrinter::HighResolution)
    {
        m_Printer.setOutputFormat(QPrinter::PdfFormat);
        m_Printer.setPageSize(QPageSize(QPageSize::A4));
        m_Printer.setOutputFileName(Path());
    }
    QPrinter& Printer() { return m_Printer; }
    QString Path() const { return m_Dir.filePath(QStringLiteral("report.pdf")); }
    // The file's text as pdftotext gives it; empty when it cannot read it.
    QString Text() const
    {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Path(), QStringLiteral("-")});
        if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
            return QString();
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
    // The number of pages pdftotext separates (form feeds), 0 when it cannot read the file.
    int Pages() const { return int(Text().count(u'\f')); }
    // The document title pdfinfo reads; empty when it cannot read the file.
    QString Title() const
    {
        QProcess tool;
        tool.start(QStringLiteral("pdfinfo"), {Path()});
        if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
            return QString();
        for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n'))
            if (line.startsWith(QLatin1String("Title:")))
                return line.mid(6).trimmed();
        return QString();
    }

private:
    QTemporaryDir m_Dir;
    QPrinter m_Printer;
};

// A report view whose job ends on a given page (0: never): each page it is asked to print is
// recorded and, unless blank, drawn with the page frame of its page setup and its number in the
// body.
class PagedReportView : public CRScrollView {
public:
    explicit PagedReportView(int lastPage = 0, bool blank = false) : m_iLastPage(lastPage), m_bBlank(blank) {}

    void OnPrint(QPainter* dc, CPrintInfo* info) override
    {
        Printed.push_back(info->m_nCurPage);
        FontsDuringJob = m_arPrintFonts[0];
        if (!m_bBlank)
            DrawPage(dc, info->m_nCurPage);
        if (info->m_nCurPage == m_iLastPage)
            m_bMorePages = false;
    }

    void DrawPage(QPainter* dc, int page)
    {
        InitPageMetrics(dc);
        const int top = DrawHeader(dc, m_rcPage.left, 0, page, true);
        const int below = DrawInfoLine(dc, top, true);
        DrawFooter(dc, m_rcPage.left, 0, page, true);
        dc->save();
        dc->setFont(CreatePointFont(dc, nullptr, 12, 400, QStringLiteral("Arial")));
        int x = m_rcPage.left;
        DrawTextBlock(dc, &x, below + Gap(), m_rcPage.right, QStringLiteral("Body of page %1").arg(page), true);
        dc->restore();
    }

    std::vector<int> Printed;
    QFont FontsDuringJob;

private:
    int m_iLastPage;
    bool m_bBlank;
};

// The print notification of a form view that hands the hooks to a report view and records them
// in order; a print request prints the report view on the given printer without dialog.
class ForwardingNotification : public QObject, public IFormViewPrintNotification {
public:
    explicit ForwardingNotification(CRScrollView* report) : m_pReport(report) {}

    bool OnPreparePrinting(CPrintInfo* info) override
    {
        Calls << QStringLiteral("prepare");
        return m_pReport && m_pReport->OnPreparePrinting(info);
    }
    void OnBeginPrinting(QPainter* dc, CPrintInfo* info) override
    {
        Calls << QStringLiteral("begin");
        if (m_pReport)
            m_pReport->OnBeginPrinting(dc, info);
    }
    void OnPrint(QPainter* dc, CPrintInfo* info) override
    {
        Calls << QStringLiteral("print");
        if (!m_pReport)
            return;
        m_pReport->OnPrint(dc, info);
        // The preview runs on the form view: the report's last page ends the form view's job.
        if (!m_pReport->m_bMorePages)
            info->SetMaxPage(info->m_nCurPage);
    }
    void OnEndPrinting(QPainter* dc, CPrintInfo* info) override
    {
        Calls << QStringLiteral("end");
        if (m_pReport)
            m_pReport->OnEndPrinting(dc, info);
    }
    void OnEndPrintPreview(QPainter*, CPrintInfo*, QPoint, QWidget*) override { Calls << QStringLiteral("endpreview"); }
    void OnRequestPrint() override
    {
        Calls << QStringLiteral("request");
        if (PrintTo && m_pReport)
            Printed = CPrintJob(m_pReport).Print(PrintTo, true);
    }

    QStringList Calls;
    QPrinter* PrintTo = nullptr;
    bool Printed = false;

private:
    CRScrollView* m_pReport;
};

// A logging record of a fixture: its points interval seconds apart from 4 March 2026 05:06:07,
// the values of each channel in base units (a channel left empty has none).
class CFixtureChartLog : public CLog {
public:
    CFixtureChartLog(int mode, int points, int interval) : m_iMode(mode), m_iPoints(points), m_iInterval(interval) {}
    QString GetName() const override { return QStringLiteral("Log 7"); }
    QString GetPlantName() const override { return QStringLiteral("Plant A"); }
    QString GetModuleName() const override { return QStringLiteral("*A.1"); }
    int GetValveIndex() const override { return 2; }
    QString GetValveDescription() const override { return QStringLiteral("V12"); }
    int GetInterval() const override { return m_iPoints < 2 ? 0 : m_iInterval; }
    int GetMode() const override { return m_iMode; }
    int GetCount() const override { return m_iPoints; }
    bool GetSampleTime(int i, qint64& t) const override
    {
        if (i < 0 || i >= m_iPoints || !TimeKnown)
            return false;
        t = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)).addSecs(qint64(i) * m_iInterval).toSecsSinceEpoch();
        return true;
    }
    int GetInstrumentKind() const override { return Instrument; }
    bool IsT1Temperature() const override { return OnT1; }
    bool GetValue(int channel, int i, double* value) const override
    {
        // A value that is not a number is a missing sample, as the instruments' records keep it.
        if (channel < 0 || channel >= ChannelCount || i < 0 || i >= int(Values[size_t(channel)].size())
            || !std::isfinite(Values[size_t(channel)][size_t(i)]))
            return false;
        *value = Values[size_t(channel)][size_t(i)];
        return true;
    }
    // Every channel of the record filled: channel c at point i is base + c * 10 + i.
    void FillAll(double base)
    {
        for (int c = 0; c < ChannelCount; ++c) {
            Values[size_t(c)].clear();
            for (int i = 0; i < m_iPoints; ++i)
                Values[size_t(c)].push_back(base + c * 10 + i);
        }
    }
    int Instrument = 1;
    bool OnT1 = true;
    bool TimeKnown = true; // false: a start date the record could not read
    std::array<std::vector<double>, ChannelCount> Values;

private:
    int m_iMode, m_iPoints, m_iInterval;
};
