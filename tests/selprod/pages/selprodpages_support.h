#pragma once
// The selected-products pages and pane over the network fixture with the shipped pipe series: a
// fixture page on the real base (one 15-column grid with one block per listed module, the
// database switches, the keyboard modifiers and the prices a test sets), a pane that uses it as
// page 2 beside the real pipe list, and the English texts the pages show; and a real page over
// the shipped catalogue with the program's English texts.

#include "network/network_support.h"

#include "catalogue/accessory.h"
#include "catalogue/pagesetup.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/xmltab.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "selprod/articles/articlegroup.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "selprod/pages/selprodpageartlist.h"
#include "selprod/pages/selprodpagebase.h"
#include "selprod/pages/selprodpagebv.h"
#include "selprod/pages/selprodpagepipelist.h"
#include "selprod/pane/selproddockpane.h"
#include "selprod/xlsxwriter.h"
#include "ui/ssheet.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTabWidget>
#include <QTest>

#include <map>

namespace selprod_test {

// The workbook as the reader script (python3 with openpyxl) sees it; empty, with a failure, when
// the reader fails.
inline QJsonObject ReadWorkbookAsJson(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TARVELLO_SOURCE_DIR "/tests/selprod/read_workbook.py"), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "the reader failed: " << reader.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// Where a test leaves what it rendered or wrote for a person to look at (TARVELLO_RENDER_DIR);
// empty when nobody asked.
inline QString RenderDir() { return QString::fromLocal8Bit(qgetenv("TARVELLO_RENDER_DIR")); }

// The cells of the workbook's last worksheet whose title starts with titleStart, as the reader
// reads them; a fatal failure naming the titles when there is none.
inline void ReadWorkbookSheet(const QString& path, const QString& titleStart, QJsonObject* cells)
{
    QJsonObject sheet;
    QStringList titles;
    for (const QJsonValue& s : ReadWorkbookAsJson(path).value("sheets").toArray()) {
        titles << s.toObject().value("title").toString();
        if (titles.back().startsWith(titleStart))
            sheet = s.toObject();
    }
    ASSERT_FALSE(sheet.isEmpty()) << titles.join(", ").toStdString();
    *cells = sheet.value("cells").toObject();
}

// A cell's value as the workbook holds it, a number as text; empty for none.
inline QString WorkbookValue(const QJsonObject& cells, int col, int row)
{
    const QJsonValue v = cells.value(CXlsxWriter::MakeCellRef(row, col)).toObject().value("value");
    return v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toDouble()) : QString();
}

// One block of three rows per module, from row 6; an empty page when told so.
class CFixturePage : public CSelProdPageBase {
public:
    explicit CFixturePage(int pageNumber = 2, CArticleGroupList* list = nullptr)
        : CSelProdPageBase(pageNumber, list, true)
    {
    }
    bool PrepareList(const ItemList& items) override
    {
        (void)items;
        return !modules.empty();
    }
    bool FillPage(bool renumber, bool printMode) override
    {
        (void)renumber;
        if (modules.empty())
            return false;
        sheet = CreateSSheet(1);
        if (!sheet || !PrepareSheet(sheet, 15, printMode, true))
            return false;
        for (int col = 1; col <= 15; ++col)
            SetColumnWidth(sheet, col, col == 1 || col == 14 ? 2.0 : col == 15 ? 0.0 : 10.0);
        int row = 6;
        for (CData* module : modules) {
            CRowBlock block;
            block.m_pSheet = sheet;
            block.m_pObject = module;
            auto* hm = dynamic_cast<CDS_HydroMod*>(module);
            for (int i = 0; i < 3; ++i)
                WriteCellText(sheet, 2, row + i, hm ? hm->GetHMName() : module->GetID(), false);
            const auto data = rowData.find(module);
            block.AddRowRange(row, row + 2, data == rowData.end() ? nullptr : data->second);
            AddRowBlock(block);
            row += 3;
        }
        return true;
    }
    int GetTitleId() const override { return 22719; }
    bool HasContent() const override { return !modules.empty(); }
    void SetPageTable(CTable* table) { m_pPageTable = table; }
    CSSheet* Grid() const { return sheet ? sheet->GetSSheetPointer() : nullptr; }
    // The object of each selected block, in selection order.
    std::vector<CData*> Selected() const
    {
        std::vector<CData*> out;
        for (const CRowBlock& b : GetSelection())
            out.push_back(b.m_pObject);
        return out;
    }
    void Click(int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        modifiers = mods;
        OnCellClicked(sheet, 2, row);
        modifiers = Qt::NoModifier;
    }

    std::vector<CData*> modules;
    // The catalogue object shown on a module's rows (its rows' data).
    std::map<CData*, CData*> rowData;
    CSheetDescription* sheet = nullptr;
    SSelProdOptions options;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    std::map<QString, double> prices;
    bool kindInUse = false;

protected:
    bool IsKindInUse(const CData*) const override { return kindInUse; }
    SSelProdOptions Options() const override { return options; }
    Qt::KeyboardModifiers CurrentModifiers() const override { return modifiers; }
    double ArticlePrice(const QString& artNum) const override
    {
        const auto it = prices.find(artNum);
        return it == prices.end() ? 0.0 : it->second;
    }
};

// A real page with the switches and prices a test sets.
template <class Page>
class CTestPage : public Page {
public:
    explicit CTestPage(CArticleGroupList* list) : Page(list) {}
    SSelProdOptions options;
    std::map<QString, double> prices;

protected:
    SSelProdOptions Options() const override { return options; }
    double ArticlePrice(const QString& artNum) const override
    {
        const auto it = prices.find(artNum);
        return it == prices.end() ? 0.0 : it->second;
    }
};

// The pane with the fixture page as page 2, listing the modules the test names.
class CFixturePane : public CSelProdDockPane {
public:
    std::vector<CData*> modules;
    CFixturePage* FixturePage() const { return dynamic_cast<CFixturePage*>(GetPage(2)); }

protected:
    CSelProdPageBase* MakePage(int pageNumber) override
    {
        if (pageNumber != 2)
            return CSelProdDockPane::MakePage(pageNumber);
        auto* page = new CFixturePage(2, &GetArticleGroupList());
        page->modules = modules;
        return page;
    }
};

// The pipe-network fixture with the pages' texts and every printable field on.
class SelProdTest : public network_test::PipeTest {
protected:
    void SetUp() override
    {
        PipeTest::SetUp();
        if (HasFatalFailure())
            return;
        for (auto [id, text] : {std::pair{22719, "Balancing valves"}, std::pair{22739, "Pipe list"},
                                std::pair{22740, "Pipe list"}, std::pair{22741, "Pipe series"},
                                std::pair{22742, "Pipe size"}, std::pair{22743, "Total length"},
                                std::pair{22761, "Volume"}, std::pair{21701, "(deleted)"},
                                std::pair{21702, "(not available)"}})
            m_Services.SetLocalizedString(id, QString::fromUtf8(text));
        PageSetup()->SetPreset(1);
        m_Project.ResetChanged();
    }
    CDB_PageSetup* PageSetup()
    {
        return dynamic_cast<CDB_PageSetup*>(m_Project.Get(QStringLiteral("PARAM_PAGESETUP")).MP);
    }
    // A circuit with its circuit pipe of the given length on the pipe.
    CDS_HydroMod* PipedCircuit(CTable* parent, int pos, const char* pipe, double length, const char* name = "")
    {
        CDS_HydroMod* hm = Circuit(parent, pos);
        hm->SetHMName(QString::fromUtf8(name));
        hm->GetpCircuitPipe()->SetIDPtr(PipeRef(pipe), false);
        hm->GetpCircuitPipe()->SetLength(length, false);
        for (CPipes* other : {hm->GetpDistrSupplyPipe(), hm->GetpDistrReturnPipe()})
            if (other)
                other->SetLength(0, false);
        return hm;
    }
    static QString Cell(CSSheet* grid, int col, int row) { return grid->GetCellText(col, row); }

    // A catalogue valve or accessory with its reference.
    CDB_KelProduct* Valve(const char* ID, const char* reference)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_KelProduct"), QLatin1String(ID)));
        auto* valve = static_cast<CDB_KelProduct*>(ref.MP);
        valve->SetReference(QLatin1String(reference));
        valve->SetName(QLatin1String(ID));
        return valve;
    }
    CDB_Accessory* Accessory(const char* ID, const char* reference, bool attached)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Catalogue.CreateObject(ref, QStringLiteral("CDB_Accessory"), QLatin1String(ID)));
        auto* accessory = static_cast<CDB_Accessory*>(ref.MP);
        accessory->SetReference(QLatin1String(reference));
        accessory->SetName(QLatin1String(ID));
        accessory->SetAttached(attached);
        return accessory;
    }
    // A stored balancing-valve selection of the valve in "REGVALV_TAB" with its accessories
    // (category, by pair) and quantity.
    CDS_SSelBv* StoredBv(CDB_KelProduct* valve, int quantity, std::vector<std::tuple<CDB_Accessory*, int, bool>> accessories = {})
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_SSelBv")));
        m_Project.GetTable(QStringLiteral("REGVALV_TAB"))->Insert(ref, true);
        auto* bv = static_cast<CDS_SSelBv*>(ref.MP);
        bv->SetProductIDPtr(valve->GetIDPtr());
        bv->GetpSelInfos()->SetQuantity(quantity);
        for (auto [accessory, category, byPair] : accessories) {
            CAccessoryList::AccessoryItem item;
            item.IDPtr = accessory->GetIDPtr();
            item.Category = category;
            item.ByPair = byPair;
            bv->GetAccessoryList().AddEntry(category, item);
        }
        return bv;
    }
};

// A real page over the shipped catalogue with the program's English texts and every printable
// field on; the items are those the test hands to the page.
template <class PageT>
class ShippedPageTest : public network_test::ShippedNetwork {
protected:
    using Page = CTestPage<PageT>;
    void SetUp() override
    {
        ShippedNetwork::SetUp();
        if (HasFatalFailure())
            return;
        LoadProgramTexts();
        PageSetup()->SetPreset(1);
        m_Page = std::make_unique<Page>(&m_Articles);
    }
    void TearDown() override
    {
        m_Page.reset();
        ShippedNetwork::TearDown();
    }
    CDB_PageSetup* PageSetup()
    {
        return dynamic_cast<CDB_PageSetup*>(m_Project.Get(QStringLiteral("PARAM_PAGESETUP")).MP);
    }
    template <class T>
    T* Create(const char* cls, const char* table)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, QLatin1String(cls)));
        m_Project.GetTable(QLatin1String(table))->Insert(ref, true);
        return dynamic_cast<T*>(ref.MP);
    }
    // A stored selection of the product at the flow, numbered after those before it in its table
    // as the confirmation numbers it.
    template <class T>
    T* CreateStored(const char* cls, const char* table, const char* product, double flow, int quantity, bool direct)
    {
        auto* s = Create<T>(cls, table);
        s->GetpSelInfos()->SetRowIndex(m_Project.GetTable(QLatin1String(table))->GetItemCount());
        s->SetProductIDPtr(Ref(product));
        s->SetQ(flow);
        s->SetDirectSelection(direct);
        s->GetpSelInfos()->SetQuantity(quantity);
        return s;
    }
    bool Fill(bool renumber = false, bool printMode = false)
    {
        m_Articles.Clear();
        m_Page->Reset();
        if (!m_Page->PrepareList(m_Items))
            return false;
        m_Page->resize(1000, 700);
        m_Page->show();
        return m_Page->FillPage(renumber, printMode);
    }
    CSSheet* Grid() const { return m_Page->GetSheet()->GetSSheetPointer(); }
    QString Cell(int col, int row) const { return Grid()->GetCellText(col, row); }
    // Every non-empty text of a column, top to bottom.
    QStringList Column(int col) const
    {
        QStringList out;
        for (int row = 1; row <= SSGetMaxRows(Grid()); ++row)
            if (const QString t = Grid()->GetCellText(col, row); !t.isEmpty())
                out << t;
        return out;
    }
    // The first row whose cell holds the text; 0 when none.
    int RowOf(int col, const QString& text) const
    {
        for (int row = 1; row <= SSGetMaxRows(Grid()); ++row)
            if (Grid()->GetCellText(col, row) == text)
                return row;
        return 0;
    }
    // The texts of a column over the rows of the object's block, empty ones too; nothing when the
    // page has no block of it.
    QStringList BlockColumn(const CData* object, int col) const
    {
        CSelProdPageBase::CRowBlock block;
        QStringList out;
        if (m_Page->FindBlockOfObject(object, block))
            for (int row = block.m_iFirstRow; row <= block.m_iLastRow; ++row)
                out << Cell(col, row);
        return out;
    }
    // The same without the empty cells.
    QStringList BlockTexts(const CData* object, int col) const
    {
        QStringList out = BlockColumn(object, col);
        out.removeAll(QString());
        return out;
    }
    // The page as drawn, also saved under fileName in the render folder when one is asked for.
    QImage Rendered(const char* fileName) const
    {
        const QImage image = m_Page->grab().toImage();
        if (const QString dir = RenderDir(); !dir.isEmpty())
            image.save(dir + QLatin1Char('/') + QLatin1String(fileName));
        return image;
    }
    static bool Starts(const QStringList& texts, const QString& lead)
    {
        return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(lead); });
    }
    static QString Text(int id) { return AppServices().LoadLocalizedString(id); }

    CArticleGroupList m_Articles;
    CSelProdPageBase::ItemList m_Items;
    std::unique_ptr<Page> m_Page;
};

} // namespace selprod_test
