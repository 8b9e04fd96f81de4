#pragma once
// Helpers of the project print tests: a new project installed as the project database with a
// network of modules, a paint device that records the texts and lines drawn on it (an A4 page at
// 300 dots an inch), a print view that prints to a PDF without dialog, and stand-ins of the
// sheets and the selected-products container the view prints through.

#include "reports/reports_support.h"

#include "network/components/measdata.h"
#include "network/module/hydromod.h"
#include "network/registernetwork.h"
#include "network_ui/grid/sheethmcalc.h"
#include "platform/ui/ssgrid.h"
#include "reports/moduleinfoqueries.h"
#include "reports/print/printsources.h"
#include "reports/print/rviewproj.h"
#include "reports/views/reportsheets.h"

#include <QPaintEngine>
#include <QPaintDevice>
#include <QTextItem>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// Records what is painted: each text item with its position and font, each line's y.
class RecordingPaintEngine : public QPaintEngine {
public:
    struct Text {
        QPointF at;
        QString text;
        QFont font;
    };
    RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF* rects, int count) override { Rects += count; (void)rects; }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            LineYs.push_back(lines[i].y1());
            Lines.push_back(lines[i]);
        }
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override { Texts.push_back({p, item.text(), item.font()}); }
    Type type() const override { return QPaintEngine::User; }

    std::vector<Text> Texts;
    std::vector<qreal> LineYs;
    std::vector<QLineF> Lines;
    int Rects = 0;
};

// An A4 page at 300 dots an inch (or as narrow as asked, or at another resolution) that records
// what is drawn on it.
class RecordingPage : public QPaintDevice {
public:
    RecordingPage(int width = 2480, int widthMm = 210, int dpi = 300)
        : m_iWidth(width), m_iWidthMm(widthMm), m_iDpi(dpi)
    {
    }
    QPaintEngine* paintEngine() const override { return &m_Engine; }
    const RecordingPaintEngine& Engine() const { return m_Engine; }
    // The texts in drawing order.
    QStringList Texts() const
    {
        QStringList texts;
        for (const auto& t : m_Engine.Texts)
            texts << t.text;
        return texts;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_iWidth;
        case PdmHeight:
            return 3508 * m_iDpi / 300;
        case PdmWidthMM:
            return m_iWidthMm;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_iDpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int m_iWidth;
    int m_iWidthMm;
    int m_iDpi;
    mutable RecordingPaintEngine m_Engine;
};

// The print view printing each job straight to a PDF, and counting the print commands.
class PdfProjectView : public CRViewProj {
public:
    bool FilePrint() override
    {
        ++PrintCommands;
        return PrintTo && CPrintJob(this).Print(PrintTo, true);
    }
    void OnPrint(QPainter* dc, CPrintInfo* info) override
    {
        CRViewProj::OnPrint(dc, info);
        if (DuringPage)
            DuringPage(info->m_nCurPage);
    }

    void OnBeginPrinting(QPainter* dc, CPrintInfo* info) override
    {
        CRViewProj::OnBeginPrinting(dc, info);
        if (AfterBegin)
            AfterBegin();
    }

    QPrinter* PrintTo = nullptr;
    int PrintCommands = 0;
    std::function<void(int page)> DuringPage;
    std::function<void()> AfterBegin;
};

// Rows 1..n of column 1 of the current sheet: the text and the row number.
inline void FillRows(CSSheet& sheet, int rows, const QString& text)
{
    SSSetMaxCols(&sheet, 2);
    SSSetMaxRows(&sheet, rows);
    SSSetColWidthInPixels(&sheet, 1, 300);
    for (int row = 1; row <= rows; ++row)
        SSSetData(&sheet, 1, row, QStringLiteral("%1 %2").arg(text).arg(row));
}

// The sheets of the circuit, logged-data and quick-measurement kinds as plain grids: a circuit's
// sheet holds CircuitRows rows named after the module; registered while it lives.
class StandInPrintSheets : public IProjectPrintSheets {
public:
    StandInPrintSheets() { RegisterProjectPrintSheets(this); }
    ~StandInPrintSheets() override { RegisterProjectPrintSheets(nullptr); }

    std::unique_ptr<CSSheet> NewCircuitSheet() override { return std::make_unique<CSSheet>(); }
    void InitCircuitSheet(CSSheet& sheet, CDS_HydroMod* module) override
    {
        FillRows(sheet, CircuitRows, module->GetHMName());
    }
    std::unique_ptr<CSSheet> NewLoggedDataSheet() override { return std::make_unique<CSSheet>(); }
    void InitLoggedDataSheet(CSSheet& sheet, CLog*) override { FillRows(sheet, 5, QStringLiteral("record")); }
    std::unique_ptr<CSSheet> NewQuickMeasSheet() override { return std::make_unique<CSSheet>(); }
    void InitQuickMeasSheet(CSSheet& sheet, const QList<CData*>& chosen) override
    {
        FillRows(sheet, std::max(1, int(chosen.size())), QStringLiteral("measurement"));
    }
    void FitQuickMeasColumns(CSSheet&, int width) override { FittedWidth = width; }

    int CircuitRows = 400;
    int FittedWidth = 0;
};

// The selected-products container: the pages given hold rows and print the given number of
// pages, each page's sheet a grid whose sheet page + 1 names it.
class StandInProductContainer : public ISelProdPrintContainer, public ISelProdPrintSource {
public:
    StandInProductContainer() { RegisterSelProdPrintSource(this); }
    ~StandInProductContainer() override { RegisterSelProdPrintSource(nullptr); }

    bool FillForPrint() override
    {
        m_Grid.Create(0, QRect(0, 0, 400, 400), nullptr, 50000);
        SSSetSheetCount(&m_Grid, kPageCount);
        for (const auto& [page, count] : PageCounts) {
            SSSetSheet(&m_Grid, page + 1);
            FillRows(m_Grid, 3, QStringLiteral("Product page %1").arg(page));
        }
        return Fills;
    }
    bool IsPageNotEmpty(int page) const override { return PageCounts.count(page) > 0; }
    CSheetRect GetPageRect(int) const override { return CSheetRect{0, 0, 600, 800}; }
    void LayoutPageForPrint(int page, QPainter*, const CSheetRect&, double) override { LaidOut.push_back(page); }
    int GetPrintPageCount(int page, QPainter*, const CSheetRect&) override
    {
        const auto it = PageCounts.find(page);
        return it == PageCounts.end() ? 0 : it->second;
    }
    CSSheet* GetPageSheet(int) override { return &m_Grid; }
    ISelProdPrintContainer* GetContainerForPrint() override { return this; }

    std::map<int, int> PageCounts;
    std::vector<int> LaidOut;
    bool Fills = true;

private:
    CSSheet m_Grid;
};

// A new project installed as the project database, its network table, the English texts, and a
// print view bound to the project.
class ProjPrintTest : public ReportProjectTest {
protected:
    void SetUp() override
    {
        ReportProjectTest::SetUp();
        RegisterNetworkClasses();
        m_pPrevious = GetProjectDatabase();
        SetProjectDatabase(&m_Project);
        m_pPiping = dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("PIPING_TAB")).MP);
        ASSERT_NE(m_pPiping, nullptr);
        m_Project.SetHMCalcMode(true);
        m_View.BindToProject(&m_Project);
        m_Set.BindToProject(&m_Project);
    }
    void TearDown() override { SetProjectDatabase(m_pPrevious); }

    // A module (holding circuits) or a circuit under the parent (the network table when null).
    CDS_HydroMod* Add(CTable* parent, const QString& name, int pos, bool module = true)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HydroMod")));
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        if (!hm)
            return nullptr;
        CTable* table = parent ? parent : m_pPiping;
        table->Insert(ref, true);
        auto* up = dynamic_cast<CDS_HydroMod*>(table);
        hm->SetLevel(up ? up->GetLevel() + 1 : 0);
        hm->SetPos(pos);
        hm->SetHMName(name);
        hm->SetModule(module);
        return hm;
    }
    static QStringList Names(const QList<CData*>& items)
    {
        QStringList names;
        for (CData* item : items) {
            const auto* hm = dynamic_cast<CDS_HydroMod*>(item);
            names << (hm ? hm->GetHMName() : QStringLiteral("?"));
        }
        return names;
    }
    // The project information page on or off.
    void SetInfoPage(bool on) { m_pPageSetup->SetInfoShown(6, on); }
    // The page list as "module:sheet:subpage" ("-" for no module).
    QStringList PageList() const
    {
        QStringList list;
        for (const auto& p : m_View.GetPages())
            list << QStringLiteral("%1:%2:%3")
                        .arg(p.pHM ? p.pHM->GetHMName() : QStringLiteral("-"))
                        .arg(p.iSheet)
                        .arg(p.iSubPage);
        return list;
    }
    // The logical sheets the page list prints of the module, in order of first appearance.
    QList<int> SheetsOf(const CDS_HydroMod* module) const
    {
        QList<int> sheets;
        for (const auto& p : m_View.GetPages())
            if (p.pHM == module && !sheets.contains(p.iSheet))
                sheets << p.iSheet;
        return sheets;
    }

    CDataBase* m_pPrevious = nullptr;
    CTable* m_pPiping = nullptr;
    PdfProjectView m_View;
};
