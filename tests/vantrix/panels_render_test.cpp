// The download and upload panels rendered as a user sees them, filled; the pictures go to
// screenshots/ of the working folder for a look, and every text on show must fit its control.
#include "vantrixpanels_support.h"
#include "panelrender_support.h"



TEST_F(VantrixPanelsTest, DownloadAndUploadPanelLooks)
{
    CDS_HydroMod* riser = Module("Riser", "DC_BV", true, nullptr, 1);
    ASSERT_TRUE(riser);
    Module("Floor", "DC_BV", true, riser, 1);
    Module("Radiator", "DC_BV", false, riser, 2);
    {
        CKelDataStructX x;
        ASSERT_TRUE(x.CreateTables());
        IDPTR ref;
        ASSERT_TRUE(x.CreateObject(ref, CDS_HydroModX::StaticClassName()));
        static_cast<CTable*>(x.Get(QStringLiteral("QUICKMEAS_TAB")).MP)->Insert(ref, true);
        static_cast<CDS_HydroModX*>(ref.MP)->SetHMName(QStringLiteral("QM boiler"));
        ASSERT_TRUE(Save(x, InstrumentFile(QStringLiteral("keldsx.vtr"))));
    }
    ASSERT_TRUE(WriteMeta({{QStringLiteral("Plant North"), QStringLiteral("plant01.vtr"), QStringLiteral("X")}}));
    StartEmulator();
    Connect();
    m_pWizard->resize(760, 480);

    ASSERT_TRUE(OpenPanel(CDlgPanelVantrixStart::IDC_DOWNLOAD, CDlgWizVantrix::kDownloadPanel));
    auto* download = dynamic_cast<CDlgPanelVantrixDownload*>(m_pWizard->GetCurrentEntry()->panel);
    ASSERT_TRUE(download);
    ASSERT_TRUE(WaitUntil([&] { return download->GetPlantsTree()->topLevelItemCount() > 0; }, 15000));
    QTreeWidget* plants = download->GetPlantsTree();
    ClickAt(plants, CheckBox(plants, plants->topLevelItem(0)));
    QCoreApplication::processEvents();
    SaveShot(m_pWizard.get(), QStringLiteral("download"));
    EXPECT_EQ(CutTexts(download), QStringList());
    Click(m_pWizard->GetFinishButton());
    ASSERT_TRUE(BackOnStart());

    ASSERT_TRUE(WaitUntil([&] { return StartButton(CDlgPanelVantrixStart::IDC_UPLOAD)->isEnabled(); }, 10000));
    ASSERT_TRUE(OpenPanel(CDlgPanelVantrixStart::IDC_UPLOAD, CDlgWizVantrix::kUploadPanel));
    auto* upload = dynamic_cast<CDlgPanelVantrixUpload*>(m_pWizard->GetCurrentEntry()->panel);
    ASSERT_TRUE(upload);
    CHMTreeListCtrl* tree = upload->GetProjectTree();
    QTreeWidgetItem* item = Find(tree, QStringLiteral("Riser"));
    ASSERT_TRUE(item);
    ClickAt(tree, tree->GetStateImageRect(item));
    ClickAt(tree, tree->GetColumnImageRect(item, 1));
    Click(upload->GetPreviewButton());
    QCoreApplication::processEvents();
    SaveShot(m_pWizard.get(), QStringLiteral("upload"));
    EXPECT_EQ(CutTexts(upload), QStringList());
    EXPECT_EQ(upload->GetPreviewTree()->topLevelItemCount(), 1);
}
