// The selection confirmation, shown and driven headless: the quantity rules, the glossary,
// the summary rows of the kinds over the shipped catalogue, the hub's storage and the picture.
#include "indsel_support.h"

#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/table.h"
#include "core/xmltab.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"
#include "project/dsactuator.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "project/sselctrl.h"
#include "project/sselpmaint.h"
#include "ui/extcombobox.h"
#include "ui/extlistctrl.h"
#include "ui/numedit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// The summary rows, a bold row marked by a leading "*".
using Rows = std::vector<std::string>;

Rows SummaryRows(const CDlgConfSel& dlg)
{
    Rows rows;
    CExtListCtrl* list = dlg.GetpList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.push_back((list->IsCellBold(i, 0) ? "*" : "") + list->topLevelItem(i)->text(0).toStdString());
    return rows;
}

} // namespace

class ConfSelTest : public IndSelBvTest {
protected:
    void PrepareDatabases() override
    {
        IndSelBvTest::PrepareDatabases();
        m_pPreviousUser = GetUserDatabase();
        ASSERT_TRUE(m_User.Init());
        IDPTR ref;
        ASSERT_TRUE(m_User.CreateObject(ref, QStringLiteral("CTable"), QStringLiteral("GLOSSARY_TAB")));
        m_User.GetpRootTable()->Insert(ref, true);
        SetUserDatabase(&m_User);
        // The catalogue's own texts (types, fail-safe names) as the program shows them.
        GetIdsTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/KELdbST.xml"), QStringLiteral("en"));
    }
    void TearDown() override
    {
        IndSelBvTest::TearDown();
        SetUserDatabase(m_pPreviousUser);
        GetIdsTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/none.xml"), QStringLiteral("en"));
    }
    CTable* Glossary() const { return dynamic_cast<CTable*>(m_User.Get(QStringLiteral("GLOSSARY_TAB")).MP); }
    void AddGlossary(const QString& name, const QString& text)
    {
        IDPTR ref;
        ASSERT_TRUE(m_User.CreateObject(ref, QStringLiteral("CDB_DblString")));
        static_cast<CDB_DblString*>(ref.MP)->SetFirstText(name);
        static_cast<CDB_DblString*>(ref.MP)->SetSecondText(text);
        Glossary()->Insert(ref);
    }
    // A new project record of the class, not yet in a table.
    template <class T>
    T* NewRecord(const QString& className)
    {
        IDPTR ref;
        EXPECT_TRUE(m_Project.CreateObject(ref, className));
        return dynamic_cast<T*>(ref.MP);
    }
    // The first product of the catalogue table with the type; _NULL_IDPTR when there is none.
    static IDPTR FirstProductOf(const QString& tableID, const QString& typeID)
    {
        auto* table = dynamic_cast<CTable*>(DB().Get(tableID).MP);
        for (IDPTR p = table ? table->GetFirst() : _NULL_IDPTR; p.MP; p = table->GetNext())
            if (auto* product = dynamic_cast<CDB_Product*>(p.MP); product && product->GetTypeIDPtr().ID == typeID)
                return p;
        return _NULL_IDPTR;
    }
    // A balancing-valve record of a shipped valve.
    CDS_SSelBv* BvRecord()
    {
        auto* record = NewRecord<CDS_SSelBv>(QStringLiteral("CDS_SSelBv"));
        record->SetProductIDPtr(FirstProductOf(QStringLiteral("REGVALV_TAB"), QStringLiteral("RVTYPE_BV")));
        return record;
    }
    // Runs the dialog with the driver once it is shown; its answer.
    static int Run(CDlgConfSel& dlg, const std::function<void(CDlgConfSel&)>& drive)
    {
        CScopedConfSelShown hook(drive);
        return dlg.DoModal();
    }
    static void TypeQuantity(CDlgConfSel& dlg, const QString& text)
    {
        dlg.GetpEditQuantity()->selectAll();
        dlg.GetpEditQuantity()->del();
        if (!text.isEmpty())
            QTest::keyClicks(dlg.GetpEditQuantity(), text);
    }
    static void TypeGlossaryName(CDlgConfSel& dlg, const QString& name)
    {
        QTest::keyClicks(dlg.GetpComboGlossary()->lineEdit(), name);
    }

    CUserDatabase m_User;
    CDataBase* m_pPreviousUser = nullptr;
};

TEST_F(ConfSelTest, QuantityTextsGiveTheseQuantitiesAndMessages)
{
    struct Case {
        const char* typed;
        int stored;
        bool refused;
    };
    const Case cases[] = {{"", 1, false},    {"abc", 1, true},  {"60000", 50000, true}, {"-5", 1, true},
                          {"0", 1, false},  {"50000", 50000, false}, {"7", 7, false}};
    for (const Case& c : cases) {
        CDS_SSelBv* record = BvRecord();
        m_Boxes.clear();
        CDlgConfSel dlg;
        dlg.SetSSelBv(record);
        Run(dlg, [&c](CDlgConfSel& d) {
            // The edit is set whole, as a paste would: the rules judge the full text.
            d.GetpEditQuantity()->setText(QString::fromLatin1(c.typed));
            d.GetpButtonOK()->click();
        });
        EXPECT_EQ(record->GetpSelInfos()->GetQuantity(), c.stored) << c.typed;
        EXPECT_EQ(AskedIds().count(21468), c.refused ? 1 : 0) << c.typed;
    }
}

TEST_F(ConfSelTest, ClearingTheQuantityRewritesOneAndAStoredZeroOpensAsOne)
{
    CDS_SSelBv* record = BvRecord();
    record->GetpSelInfos()->SetQuantity(0);
    CDlgConfSel dlg;
    dlg.SetSSelBv(record);
    Run(dlg, [](CDlgConfSel& d) {
        EXPECT_EQ(d.GetpEditQuantity()->text(), QStringLiteral("1"));
        TypeQuantity(d, QString());
        EXPECT_EQ(d.GetpEditQuantity()->text(), QStringLiteral("1"));
        EXPECT_EQ(d.GetQuantity(), 1);
        d.GetpButtonCancel()->click();
    });
    EXPECT_EQ(record->GetpSelInfos()->GetQuantity(), 0);
}

TEST_F(ConfSelTest, ChoosingAGlossaryEntryReplacesTheRemarkAndEditingItClearsTheChoice)
{
    AddGlossary(QStringLiteral("Cellar"), QStringLiteral("Mounted in the cellar"));
    AddGlossary(QStringLiteral("Attic"), QStringLiteral("Mounted in the attic"));
    CDlgConfSel dlg;
    dlg.SetSSelBv(BvRecord());
    Run(dlg, [this](CDlgConfSel& d) {
        CExtComboBox* combo = d.GetpComboGlossary();
        ASSERT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("Attic"));
        d.GetpEditRemark()->setPlainText(QStringLiteral("typed"));
        Choose(combo, 1);
        EXPECT_EQ(d.GetpEditRemark()->toPlainText(), QStringLiteral("Mounted in the cellar"));
        EXPECT_EQ(combo->currentIndex(), 1);
        // The same text again keeps the choice; another one drops it.
        d.GetpEditRemark()->setPlainText(QStringLiteral("Mounted in the cellar"));
        EXPECT_EQ(combo->currentIndex(), 1);
        QTest::keyClicks(d.GetpEditRemark(), QStringLiteral("!"));
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_TRUE(combo->currentText().isEmpty());
        d.GetpButtonCancel()->click();
    });
}

TEST_F(ConfSelTest, ATypedNameLeftUnsavedIsAskedForAndAnEmptyRemarkStillEndsWithOk)
{
    CDlgConfSel dlg;
    dlg.SetSSelBv(BvRecord());
    m_Answers = {IDYES};
    const int answer = Run(dlg, [](CDlgConfSel& d) {
        TypeGlossaryName(d, QStringLiteral("Boiler room"));
        EXPECT_TRUE(d.IsGlossaryNameTyped());
        d.GetpButtonOK()->click();
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(AskedIds(), (QList<int>{21687, 21558}));
    EXPECT_TRUE(m_Boxes.front().text.contains(QStringLiteral("'Boiler room'")));
    EXPECT_EQ(Glossary()->GetItemCount(), 0);
}

TEST_F(ConfSelTest, StoringUnderAnExistingNameWithAnotherTextIsRefused)
{
    AddGlossary(QStringLiteral("Cellar"), QStringLiteral("Mounted in the cellar"));
    CDlgConfSel dlg;
    dlg.SetSSelBv(BvRecord());
    Run(dlg, [](CDlgConfSel& d) {
        d.GetpEditRemark()->setPlainText(QStringLiteral("Somewhere else"));
        TypeGlossaryName(d, QStringLiteral("Cellar"));
        d.GetpButtonAddGlossary()->click();
        EXPECT_TRUE(d.GetpComboGlossary()->currentText().isEmpty());
        // Still typed: OK asks again, with the emptied name, and stores nothing.
        EXPECT_TRUE(d.IsGlossaryNameTyped());
        d.GetpButtonCancel()->click();
    });
    EXPECT_EQ(AskedIds(), QList<int>{21559});
    EXPECT_TRUE(m_Boxes.front().text.contains(QStringLiteral("'Cellar'")));
    ASSERT_EQ(Glossary()->GetItemCount(), 1);
}

TEST_F(ConfSelTest, AnAddedEntryIsSelectedAndSurvivesCancel)
{
    CDlgConfSel dlg;
    dlg.SetSSelBv(BvRecord());
    const QString name(CDlgConfSel::kMaxGlossaryName, u'n');
    const int answer = Run(dlg, [&name](CDlgConfSel& d) {
        d.GetpEditRemark()->setPlainText(QStringLiteral("Near the pump"));
        TypeGlossaryName(d, name + QStringLiteral("xyz"));
        d.GetpButtonAddGlossary()->click();
        EXPECT_EQ(d.GetpComboGlossary()->currentText(), name);
        EXPECT_EQ(d.GetpEditRemark()->toPlainText(), QStringLiteral("Near the pump"));
        EXPECT_FALSE(d.IsGlossaryNameTyped());
        d.GetpButtonCancel()->click();
    });
    EXPECT_EQ(answer, IDCANCEL);
    ASSERT_EQ(Glossary()->GetItemCount(), 1);
    auto* entry = dynamic_cast<CDB_DblString*>(Glossary()->GetFirst().MP);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetFirstText(), name);
    EXPECT_EQ(entry->GetSecondText(), QStringLiteral("Near the pump"));
}

TEST_F(ConfSelTest, DeletingWithATypedNameAsksAndDeletesNothingWhileAChosenEntryGoes)
{
    AddGlossary(QStringLiteral("Cellar"), QStringLiteral("Mounted in the cellar"));
    CDlgConfSel dlg;
    dlg.SetSSelBv(BvRecord());
    Run(dlg, [this](CDlgConfSel& d) {
        TypeGlossaryName(d, QStringLiteral("Attic"));
        d.GetpButtonDelGlossary()->click();
        EXPECT_EQ(Glossary()->GetItemCount(), 1);
        Choose(d.GetpComboGlossary(), 0);
        d.GetpButtonDelGlossary()->click();
        EXPECT_EQ(Glossary()->GetItemCount(), 0);
        // The remark stays as it was.
        EXPECT_EQ(d.GetpEditRemark()->toPlainText(), QStringLiteral("Mounted in the cellar"));
        d.GetpButtonCancel()->click();
    });
    EXPECT_EQ(AskedIds(), (QList<int>{21550, 21550}));
    EXPECT_TRUE(m_Boxes.front().text.contains(QStringLiteral("'Attic'")));
}

TEST_F(ConfSelTest, SelectingABalancingValveShowsItsRowsAndStoresWhatWasTyped)
{
    AddGlossary(QStringLiteral("Cellar"), QStringLiteral("Mounted in the cellar"));
    Rows rows;
    bool shown = false;
    CScopedConfSelShown hook([&](CDlgConfSel& d) {
        shown = true;
        rows = SummaryRows(d);
        d.GetpEditRef1()->setText(QStringLiteral("A1"));
        d.GetpEditRef2()->setText(QStringLiteral("B2"));
        TypeQuantity(d, QStringLiteral("3"));
        Choose(d.GetpComboGlossary(), 0);
        d.GetpButtonOK()->click();
    });
    ASSERT_FALSE(SuggestFor(QStringLiteral("1")).isEmpty());
    m_pView->SelectRow(0);
    m_pDlg->GetpButtonSelect()->click();
    ASSERT_TRUE(shown);
    ASSERT_EQ(BvTable()->GetItemCount(), 1);
    auto* record = dynamic_cast<CDS_SSelBv*>(BvTable()->GetFirst().MP);
    ASSERT_NE(record, nullptr);
    CDB_Product* product = record->GetProduct();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(rows, (Rows{"*Balancing valve", "BVT 32", "Body material : Dezincification-resistant brass",
                          "Connection : Female thread (ISO 7-1)", "Version : Standard", "PN PN 20"}));
    EXPECT_EQ(product->GetName(), QStringLiteral("BVT 32"));
    const CSelectedInfos* infos = record->GetpSelInfos();
    EXPECT_EQ(infos->GetReference(0), QStringLiteral("A1"));
    EXPECT_EQ(infos->GetReference(1), QStringLiteral("B2"));
    EXPECT_EQ(infos->GetQuantity(), 3);
    EXPECT_EQ(infos->GetRemark(), QStringLiteral("Mounted in the cellar"));
}

TEST_F(ConfSelTest, ARecordOfNoListedClassShowsNothingAndOkOnlyMarksTheProject)
{
    CDlgConfSel dlg;
    dlg.SetSelection(m_Project.Get(QStringLiteral("PARAM_WC")).MP);
    dlg.SetSSelBv(nullptr);
    EXPECT_EQ(dlg.GetKind(), CDlgConfSel::kNone);
    m_Project.ResetChanged();
    const int answer = Run(dlg, [](CDlgConfSel& d) {
        EXPECT_EQ(d.GetpList()->topLevelItemCount(), 0);
        d.GetpEditRef1()->setText(QStringLiteral("lost"));
        d.GetpButtonOK()->click();
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(m_Project.IsChanged());
}

TEST_F(ConfSelTest, APressureMaintenanceWithoutVesselShowsNoRowsAndKeepsItsInformation)
{
    auto* record = NewRecord<CDS_SSelPMaint>(QStringLiteral("CDS_SSelPMaint"));
    ASSERT_NE(record, nullptr);
    CSelectedInfos* infos = record->GetpSelInfos();
    infos->SetReference(0, QStringLiteral("PM-1"));
    infos->SetReference(1, QStringLiteral("Plant"));
    infos->SetQuantity(2);
    infos->SetRemark(QStringLiteral("Roof"));
    CDlgConfSel dlg;
    dlg.SetSelection(record);
    EXPECT_EQ(dlg.GetKind(), CDlgConfSel::kSSelPMaint);
    Run(dlg, [](CDlgConfSel& d) {
        EXPECT_EQ(d.GetpList()->topLevelItemCount(), 0);
        EXPECT_EQ(d.GetpEditRef1()->text(), QStringLiteral("PM-1"));
        EXPECT_EQ(d.GetpEditQuantity()->text(), QStringLiteral("2"));
        EXPECT_EQ(d.GetpEditRemark()->toPlainText(), QStringLiteral("Roof"));
        d.GetpButtonOK()->click();
    });
    EXPECT_EQ(infos->GetReference(0), QStringLiteral("PM-1"));
    EXPECT_EQ(infos->GetReference(1), QStringLiteral("Plant"));
    EXPECT_EQ(infos->GetQuantity(), 2);
    EXPECT_EQ(infos->GetRemark(), QStringLiteral("Roof"));
}

TEST(ConfSelPicture, ATypeOnePictureTurnsAndShrinksAndASmallOneIsNeverEnlarged)
{
    const QColor face(212, 208, 200);
    QImage wide(200, 50, QImage::Format_ARGB32);
    wide.fill(Qt::white);
    wide.setPixel(199, 49, qRgb(255, 0, 0));
    const QImage turned = CDlgConfSel::FitProductPicture(wide, 1, 0, QSize(100, 100), face);
    // Turned to 50 x 200, then shrunk by the overflowing height: 1 - 106 / 200.
    EXPECT_EQ(turned.size(), QSize(24, 94));
    EXPECT_EQ(turned.pixelColor(0, 0).rgb(), face.rgb());
    // Orientation 2 keeps it lying: only the width overflows.
    EXPECT_EQ(CDlgConfSel::FitProductPicture(wide, 1, 2, QSize(100, 100), face).size(), QSize(94, 24));
    QImage small(20, 10, QImage::Format_ARGB32);
    small.fill(Qt::white);
    EXPECT_EQ(CDlgConfSel::FitProductPicture(small, 0, 0, QSize(100, 100), face).size(), QSize(20, 10));
    EXPECT_EQ(CDlgConfSel::FitProductPicture(small, 0, 0, QSize(100, 100), face).pixelColor(0, 0).rgb(), QColor(Qt::white).rgb());
    EXPECT_TRUE(CDlgConfSel::FitProductPicture(QImage(), 1, 0, QSize(100, 100), face).isNull());
}

TEST_F(ConfSelTest, AnUnknownPictureLeavesTheFrameEmptyAndTheDialogRendersItsRows)
{
    CDlgConfSel dlg;
    dlg.SetSSelBv(BvRecord());
    QImage shot;
    Run(dlg, [&shot](CDlgConfSel& d) {
        EXPECT_TRUE(d.GetPicture().isNull());
        EXPECT_TRUE(d.GetpPicture()->pixmap().isNull());
        shot = d.grab().toImage();
        d.GetpButtonCancel()->click();
    });
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), dlg.size());
    // Not one plain colour: frames, texts and rows were painted.
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 3);
}

TEST_F(ConfSelTest, AControlValveWithAnActuatorAndNoAccessoriesShowsValveBlankAndActuatorRows)
{
    struct Case {
        int valveUnit; // 0 Kv, 1 Cv
        Rows rows;
    };
    // The unit changes the extra row only: the leakage percentage is never converted.
    const Rows actuator = {"", "*Actuator", "EML S 24 V 3-point", "Close-off Dp : 1.061e+6 Pa",
                           "Actuating time : 66*; 33 s", "IP auto(man.) : IP54", "Power Supply : 24 V AC",
                           "Input Signal : 3-point", "Output Signal :    -", "Fail Safe : None"};
    auto valve = [&actuator](const char* extra) {
        Rows rows = {"*Two-way control valve", "KV2 15", extra, "Rangeability : >100", "Leakage : 0.01 % of Kvs"};
        rows.insert(rows.end(), actuator.begin(), actuator.end());
        return rows;
    };
    const Case cases[] = {
        {0, valve("Kvs : 1")},
        {1, valve("Cv : 1.16")},
    };
    for (const Case& c : cases) {
        CreateUnitDB().SetDefaultUnitIndex(PHYS_VALVCOEFF, c.valveUnit);
        auto* record = NewRecord<CDS_SSelCv>(QStringLiteral("CDS_SSelCv"));
        record->SetProductIDPtr(DB().Get(QStringLiteral("CV_KV2_15_1")));
        record->SetActrIDPtr(DB().Get(QStringLiteral("EML_S24_3P")));
        CDlgConfSel dlg;
        dlg.SetSelection(record);
        ASSERT_EQ(dlg.GetKind(), CDlgConfSel::kSSelCv);
        Rows rows;
        Run(dlg, [&rows](CDlgConfSel& d) {
            rows = SummaryRows(d);
            d.GetpButtonCancel()->click();
        });
        EXPECT_EQ(rows, c.rows) ;
    }
}

TEST_F(ConfSelTest, ConfirmingAHubMovesItToTheSelectedHubsAndKeepsAnUntouchedPriceAndRemark)
{
    auto* temporary = dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("TMPHUB_TAB")).MP);
    auto* selected = dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("SELHUB_TAB")).MP);
    ASSERT_TRUE(temporary && selected);
    IDPTR ref;
    ASSERT_TRUE(m_Project.CreateObject(ref, QStringLiteral("CDS_HmHub")));
    temporary->Insert(ref, true);
    auto* hub = static_cast<CDS_HmHub*>(ref.MP);
    for (int i = 0; i < 3; ++i) {
        IDPTR station;
        ASSERT_TRUE(m_Project.CreateObject(station, QStringLiteral("CDS_HmHubStation")));
        hub->Insert(station, true);
    }
    CSelectedInfos* infos = hub->GetSelectedInfos();
    ASSERT_NE(infos, nullptr);
    infos->SetPrice(1234.56);
    infos->SetRemark(QStringLiteral("Keep me"));
    CDlgConfSel dlg;
    dlg.SetHub(hub);
    const int answer = Run(dlg, [](CDlgConfSel& d) {
        EXPECT_FALSE(d.GetpEditQuantity()->isEnabled());
        EXPECT_EQ(d.GetpEditRemark()->toPlainText(), QStringLiteral("Keep me"));
        EXPECT_EQ(d.GetpEditPrice()->text(), QStringLiteral("1234.56"));
        d.GetpEditRef1()->setText(QStringLiteral("H1"));
        d.GetpButtonOK()->click();
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(hub->GetOwnerTable(), selected);
    EXPECT_EQ(infos->GetReference(0), QStringLiteral("H1"));
    EXPECT_EQ(infos->GetPrice(), 1234.56);
    EXPECT_EQ(infos->GetRemark(), QStringLiteral("Keep me"));
    ASSERT_EQ(temporary->GetItemCount(), 1);
    auto* copy = dynamic_cast<CDS_HmHub*>(temporary->GetFirst().MP);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, hub);
    EXPECT_EQ(copy->GetItemCount(), 3);
}
