#pragma once
// Helpers of the network sheet tests: the shipped catalogue and its pipe series over a new
// project in circuit-calculation mode with the shipped English texts, a created sheet, modules
// with distribution pipes of a series, and a fixed keyboard state for the click rules; then a
// shown sheet driven as the user does (typing, keys, clicks) with its message boxes, messages
// 2863 and calculation output recorded.

#include "network/network_support.h"

#include "catalogue/actuator.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "core/xmltab.h"
#include "network/components/cv.h"
#include "network/components/pipes.h"
#include "network/module/location.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "network_ui/grid/sheethmcalc.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "project/prjparams.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

#include <memory>

namespace networksheet_test {

// The keys SelectRowAt reads.
inline Qt::KeyboardModifiers g_Keys = Qt::NoModifier;
inline Qt::KeyboardModifiers HeldKeys() { return g_Keys; }

class NetworkSheetTest : public network_test::ShippedPipeNetwork {
protected:
    void SetUp() override
    {
        ShippedPipeNetwork::SetUp();
        CXmlRcTab table;
        table.Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en"));
        for (const auto& [id, text] : table.GetTexts())
            m_Services.SetLocalizedString(id, text);
        m_Project.SetHMCalcMode(true);
        m_Sheet = NewSheet();
        g_Keys = Qt::NoModifier;
    }
    void TearDown() override
    {
        m_Sheet.reset();
        g_Keys = Qt::NoModifier;
        ShippedPipeNetwork::TearDown();
    }
    std::unique_ptr<CSheetHMCalc> NewSheet()
    {
        auto sheet = std::make_unique<CSheetHMCalc>();
        sheet->Create(0, QRect(0, 0, 1400, 420), nullptr, kHMCalcGridId);
        sheet->resize(1400, 420);
        sheet->SetModifierSource(&HeldKeys);
        return sheet;
    }

    // A module (holding circuits) or a circuit under the parent, named, with a distribution
    // supply pipe of the pipe (and a return pipe in reverse return) when one is given.
    CDS_HydroMod* Make(CTable* parent, int pos, const char* name, bool module, const char* pipe = nullptr,
                       int returnType = 0)
    {
        CDS_HydroMod* hm = Add(parent, pos);
        hm->SetHMName(QLatin1String(name));
        hm->SetModule(module);
        hm->SetReturnType(returnType);
        if (pipe) {
            hm->CreatePipes(false, ePipeDistS | (returnType == 1 ? ePipeDistR : 0));
            hm->GetpDistrSupplyPipe()->SetIDPtr(PipeRef(pipe), false);
            if (CPipes* r = hm->GetpDistrReturnPipe())
                r->SetIDPtr(PipeRef(pipe), false);
        }
        return hm;
    }
    // A root module at level 0 with a sub-module at level 1 holding circuits at positions 1..n.
    CDS_HydroMod* Network(int circuits, const char* pipe = "STEEL_GEN_20", int returnType = 0)
    {
        CDS_HydroMod* root = Make(nullptr, 1, "Root", true);
        CDS_HydroMod* sub = Make(root, 1, "Sub", true, pipe, returnType);
        for (int i = 1; i <= circuits; ++i)
            Make(sub, i, QStringLiteral("C%1").arg(i).toLatin1().constData(), false, pipe, returnType);
        return sub;
    }
    void Build(CDS_HydroMod* hm, bool forExport = false, int index = 0)
    {
        m_Sheet->InitForModule(hm, false, index, forExport);
    }
    QString Text(int col, int row) { return m_Sheet->GetCellText(col, row); }
    // The catalogue name of an actuator or product.
    static QString Name(const char* id)
    {
        CData* data = Ref(id).MP;
        if (const auto* actuator = dynamic_cast<const CDB_Actuator*>(data))
            return actuator->GetName();
        const auto* product = dynamic_cast<const CDB_Product*>(data);
        return product ? product->GetName() : QString();
    }
    // The circuit's control valve as the catalogue product.
    static CDS_HydroMod::CCv* CatalogueCv(CDS_HydroMod* hm, const char* product = "CV_KV3_15_1")
    {
        CDS_HydroMod::CCv* cv = hm->GetpCV();
        cv->SetKelCv(true);
        cv->SetCvIDPtr(Ref(product));
        return cv;
    }
    // The pixels of the area (clipped to the image) that pick takes.
    template <class Pick>
    static int CountPixels(const QImage& image, const QRect& area, Pick&& pick)
    {
        int n = 0;
        for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
            for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
                n += pick(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    }
    // Shown (by show) in each unit of the valve coefficient, the titles of the maximum's and
    // the valve's columns name that unit; the user's unit is restored after.
    template <class Show>
    void ExpectValveCoefficientTitles(Show&& show, int maxCol, int kvsCol)
    {
        CUnitDatabase& units = CreateUnitDB();
        const int previous = units.GetDefaultUnitIndex(PHYS_VALVCOEFF);
        const struct {
            int unit;
            const char *max, *kvs;
        } cases[] = {{0, "Kvs max", "Kvs"}, {1, "Cv max", "Cv"}};
        for (const auto& c : cases) {
            units.SetDefaultUnitIndex(PHYS_VALVCOEFF, c.unit);
            show();
            EXPECT_EQ(Text(maxCol, 3), QLatin1String(c.max)) << c.unit;
            EXPECT_EQ(Text(kvsCol, 3), QLatin1String(c.kvs)) << c.unit;
        }
        units.SetDefaultUnitIndex(PHYS_VALVCOEFF, previous);
    }
    QString SheetName(int sheet)
    {
        QString name;
        SSGetSheetName(m_Sheet.get(), sheet, &name);
        return name;
    }
    QList<int> Selected()
    {
        QList<int> rows;
        m_Sheet->GetSelectedRows(&rows);
        return rows;
    }

    std::unique_ptr<CSheetHMCalc> m_Sheet;
};

// Counts message 2863 and keeps the module ID each carries.
class RefreshSpy : public QObject {
public:
    bool event(QEvent* e) override
    {
        const CWindowMessage* m = AsWindowMessage(e);
        if (!m || m->Message() != 2863)
            return QObject::event(e);
        auto id = std::static_pointer_cast<QString>(m->Payload());
        ids.append(id ? *id : QString());
        return true;
    }
    QStringList ids;
};

// The fixture's services (texts included) that keep the id of every message box asked for.
class BoxServices : public CAppServices {
public:
    explicit BoxServices(const CAppServices& from) : CAppServices(from) {}
    int MessageBoxById(int textId, int type, int) override
    {
        boxes.append(textId);
        types.append(type);
        return answer ? answer : DefaultMessageBoxAnswer(type);
    }
    QList<int> boxes, types;
    int answer = 0; // 0: the box's first button
};

class SheetEditingTest : public NetworkSheetTest {
protected:
    static constexpr int kFirstChild = 8;

    void SetUp() override
    {
        NetworkSheetTest::SetUp();
        m_pBoxes = std::make_unique<BoxServices>(m_Services);
        SetAppServices(m_pBoxes.get());
        m_Sheet->ConnectEditNotifications();
        m_Sheet->SetRefreshTarget(&m_Refresh);
        m_Sheet->show();
    }
    // A "DC_BV" circuit with a terminal unit of 200 l/h and 5 kPa and a circuit pipe.
    CDS_HydroMod* Circuit(CDS_HydroMod* parent, int pos, const char* name, const char* cls = "CDS_HydroMod",
                          const char* scheme = "DC_BV")
    {
        CDS_HydroMod* hm = Add(parent, pos, cls);
        hm->SetHMName(QLatin1String(name));
        hm->SetModule(false);
        hm->SetSchemeIDPtr(Ref(scheme), true);
        if (!hm->GetpTermUnit())
            hm->CreateTermUnit();
        hm->GetpTermUnit()->SetQ(0.2 / 3600, false);
        hm->GetpTermUnit()->SetDp(etudpDp, 5000, 0, false);
        hm->CreatePipes(false, ePipePrim | ePipeDistS);
        hm->GetpCircuitPipe()->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
        hm->GetpDistrSupplyPipe()->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
        hm->GetpCircuitPipe()->SetLength(4, false);
        hm->SetInitialized(true);
        return hm;
    }
    // The module "Sub" under "Root", both in the calculation, without circuits.
    CDS_HydroMod* CalcModule()
    {
        CDS_HydroMod* sub = Network(0);
        sub->SetInitialized(true);
        sub->GetParentModule()->SetInitialized(true);
        return sub;
    }
    // The module "Sub" with the mixing injection circuits "I1" and "I2" (0.9 m3/h, 10 kPa, 5 m
    // of DN 20 pipes), computed.
    CDS_HydroMod* Injections()
    {
        CDS_HydroMod* sub = CalcModule();
        for (int pos = 1; pos <= 2; ++pos) {
            CDS_HydroMod* hm = Add(sub, pos, "CDS_Hm3WInj");
            hm->SetHMName(QStringLiteral("I%1").arg(pos));
            hm->SetModule(false);
            hm->SetSchemeIDPtr(Ref("3WINJ_MIX"), true);
            if (!hm->GetpTermUnit())
                hm->CreateTermUnit();
            hm->GetpTermUnit()->SetQ(0.9 / 3600, false);
            hm->GetpTermUnit()->SetDp(etudpDp, 10000, 0, false);
            hm->CreatePipes(false, ePipePrim | ePipeSec | ePipeDistS);
            for (CPipes* p : {hm->GetpCircuitPipe(), hm->GetpSecondaryPipe(), hm->GetpDistrSupplyPipe()}) {
                p->SetIDPtr(PipeRef("STEEL_GEN_20"), false);
                p->SetLength(5, false);
            }
            hm->SetInitialized(true);
        }
        sub->ComputeAll();
        return sub;
    }
    // The module "Sub" with circuits "C1" and "C2", computed; the sheet built on it.
    CDS_HydroMod* TwoCircuits()
    {
        CDS_HydroMod* sub = CalcModule();
        Circuit(sub, 1, "C1");
        Circuit(sub, 2, "C2");
        sub->ComputeAll();
        return sub;
    }
    void Show(CDS_HydroMod* module, int logical)
    {
        Build(module);
        ASSERT_TRUE(m_Sheet->ActivateSheet(logical));
        m_Sheet->ExpandAllColumnGroups();
        m_Sheet->UpdateExpandAllButton();
        QCoreApplication::processEvents();
    }
    CDS_HydroMod* Row(int row) { return m_Sheet->GetModuleAtRow(row); }
    // The cell made active and its editor opened, its text replaced by what is typed; Backspace
    // for an empty text.
    QLineEdit* Type(int col, int row, const QString& text)
    {
        SSSetActiveCell(m_Sheet.get(), col, row);
        EXPECT_TRUE(SSSetEditMode(m_Sheet.get(), true)) << col << "," << row;
        QLineEdit* editor = m_Sheet->Editor();
        if (!editor)
            return nullptr;
        editor->selectAll();
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(editor, text);
        return editor;
    }
    // The grid's posted events, and those their handlers post.
    static void Deliver()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // A key in the open editor (else the grid), the grid's posted events then delivered.
    void Press(Qt::Key key)
    {
        QWidget* target = m_Sheet->Editor() ? static_cast<QWidget*>(m_Sheet->Editor()) : m_Sheet.get();
        QTest::keyClick(target, key);
        Deliver();
    }
    // A click on the cell, scrolled into view; a double click is a click and then the double
    // click, as the mouse sends them.
    void Click(int col, int row, bool twice = false)
    {
        ASSERT_FALSE(SSIsColHidden(m_Sheet.get(), col)) << col;
        SSShowCell(m_Sheet.get(), col, row, SS_SHOW_NEAREST);
        QRect cell;
        ASSERT_TRUE(SSGetCellRect(m_Sheet.get(), col, row, &cell)) << col << "," << row;
        QTest::mouseClick(m_Sheet->viewport(), Qt::LeftButton, {}, cell.center());
        Deliver();
        if (twice) {
            QTest::mouseDClick(m_Sheet->viewport(), Qt::LeftButton, {}, cell.center());
            Deliver();
        }
    }
    // Runs of the network computation seen by the calculation output.
    int Computations() const { return int(std::count(m_Sink.calls.begin(), m_Sink.calls.end(), QStringLiteral("clear"))); }
    QStringList Messages(int id) const
    {
        QStringList found;
        for (const QString& call : m_Sink.calls)
            if (call.startsWith(QString::number(id) + u' '))
                found.append(call);
        return found;
    }

    RefreshSpy m_Refresh;
    network_test::RecordingSink m_Sink;
    std::unique_ptr<BoxServices> m_pBoxes;
};

} // namespace networksheet_test
