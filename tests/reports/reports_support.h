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

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

private:
    QTemporaryDir m_Dir;
    QPrinter m_Printer;
};
