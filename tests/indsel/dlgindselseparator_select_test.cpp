// Storing separators and shut-off valves from their dialogs and editing a stored one: the
// record's criteria, product and accessories, Apply on the same record, a cancelled confirmation.
#include "separator_support.h"

#include "catalogue/accessory.h"

#include "indsel/dialogs/dlgconfsel.h"

#include <vector>

namespace {

template <class Record>
std::vector<Record*> Records(CTable* table)
{
    std::vector<Record*> records;
    for (IDPTR p = table ? table->GetFirst() : _NULL_IDPTR; p.MP; p = table->GetNext())
        if (auto* r = dynamic_cast<Record*>(p.MP))
            records.push_back(r);
    return records;
}

// While it lives, the products of the list take the general valve accessories (the shipped
// separators have none); then their own again.
class BorrowedAccessories {
public:
    explicit BorrowedAccessories(CSortedList& products)
    {
        products.ForEach([this](const QString&, double, void* data) {
            if (auto* p = dynamic_cast<CDB_KelProduct*>(static_cast<CData*>(data))) {
                m_Saved.emplace_back(p, p->GetAccessGroupID());
                p->SetAccessGroupID(QStringLiteral("ACCGRP_VALVE"));
            }
        });
    }
    ~BorrowedAccessories()
    {
        for (auto& [product, group] : m_Saved)
            product->SetAccessGroupID(group);
    }

private:
    std::vector<std::pair<CDB_KelProduct*, QString>> m_Saved;
};

} // namespace

TEST_F(SeparatorTest, ASelectedDirtSeparatorIsStoredWithItsAccessoryAndEditedWithApply)
{
    ChooseID(m_pKind->GetpComboType(), QStringLiteral("SEPTYPE_DIRT"));
    CSortedList dirt;
    DB().GetSepList(&dirt, QStringLiteral("SEPTYPE_DIRT"), {}, {}, {}, 1, 0, INT_MAX, 0);
    BorrowedAccessories accessories(dirt);
    ASSERT_FALSE(KindSuggestFor(QStringLiteral("2")).isEmpty());
    m_pKindView->SelectRow(0);
    CDB_KelProduct* chosen = m_pKindView->GetSelectedSeparator();
    ASSERT_NE(chosen, nullptr);
    ASSERT_FALSE(m_pKindView->GetCheckboxes().empty());
    CCDBCheckboxAccessory* box = m_pKindView->GetCheckboxes().front();
    m_pKindView->OnCellClicked(KindSheet(2), box->GetCol(), box->GetRow());
    ASSERT_TRUE(box->IsChecked());
    ASSERT_TRUE(m_pKind->GetpButtonSelect()->isEnabled());
    m_pKind->GetpButtonSelect()->click();

    CTable* table = dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("AIRVENTSEP_TAB")).MP);
    const auto records = Records<CDS_SSelAirVentSeparator>(table);
    ASSERT_EQ(records.size(), 1u);
    CDS_SSelAirVentSeparator* record = records.front();
    EXPECT_EQ(record->GetProductIDPtr().MP, chosen);
    EXPECT_EQ(record->GetTypeIDPtr().ID, QStringLiteral("SEPTYPE_DIRT"));
    // The m3/h factor is kept rounded, a few parts in 1e9.
    EXPECT_NEAR(record->GetQ() * 3600.0, 2.0, 1e-6);
    EXPECT_GT(record->GetDp(), 0.0);
    CAccessoryList stored = record->GetAccessoryList();
    CAccessoryList::AccessoryItem item = stored.GetFirst();
    EXPECT_EQ(item.IDPtr.MP, static_cast<const CData*>(box->GetAccessory()));

    // Elsewhere meanwhile; the edit brings the separator back, Apply keeps the one record.
    Choose(m_pKind->GetpComboType(), 0);
    Type(m_pKind->GetpEditFlow(), QStringLiteral("5"));
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELSEPARATOR, record->GetID());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pTab->GetCurrentDialogKey(), CDlgIndSelSeparator::kKind);
    EXPECT_TRUE(m_pKind->IsEditMode());
    EXPECT_EQ(m_pKind->GetpButtonSelect()->text(), QStringLiteral("Apply"));
    EXPECT_EQ(m_pKind->GetTypeID(), QStringLiteral("SEPTYPE_DIRT"));
    EXPECT_NEAR(m_pKind->GetFlow() * 3600.0, 2.0, 1e-6);
    EXPECT_EQ(m_pKindView->GetSelectedSeparator(), chosen);
    ASSERT_FALSE(m_pKindView->GetCheckboxes().empty());
    EXPECT_TRUE(m_pKindView->GetCheckboxes().front()->IsChecked());
    m_pKind->GetpButtonSelect()->click();
    EXPECT_EQ(Records<CDS_SSelAirVentSeparator>(table).size(), 1u);
    EXPECT_FALSE(m_pKind->IsEditMode());
}

TEST_F(SeparatorTest, CancellingTheConfirmationLeavesNoRecordBehind)
{
    int shown = 0;
    CScopedConfSelShown cancel([&shown](CDlgConfSel& dlg) {
        ++shown;
        dlg.GetpButtonCancel()->click();
    });
    ASSERT_FALSE(KindSuggestFor(QStringLiteral("2")).isEmpty());
    m_pKindView->SelectRow(0);
    m_pKind->GetpButtonSelect()->click();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Records<CDS_SSelAirVentSeparator>(
                    dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("AIRVENTSEP_TAB")).MP))
                    .empty());
}

TEST_F(SvTest, ASelectedShutoffValveIsStoredWithItsPNAndEditedWithApply)
{
    // PN 16 is offered (the fixture's ball valve) though the valves suggested are PN 25.
    const QString PN = QStringLiteral("PN_16");
    ChooseID(m_pKind->GetpCombo(CDlgIndSelSv::ePN), PN);
    ASSERT_EQ(m_pKind->GetID(CDlgIndSelSv::ePN), PN);
    ASSERT_FALSE(KindSuggestFor(QStringLiteral("2")).isEmpty());
    m_pKindView->SelectRow(0);
    CDB_KelProduct* chosen = m_pKindView->GetSelectedShutoffValve();
    ASSERT_NE(chosen, nullptr);
    m_pKind->GetpButtonSelect()->click();

    CTable* table = dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("SHUTOFF_TAB")).MP);
    const auto records = Records<CDS_SSelSv>(table);
    ASSERT_EQ(records.size(), 1u);
    CDS_SSelSv* record = records.front();
    EXPECT_EQ(record->GetProductIDPtr().MP, chosen);
    EXPECT_EQ(record->GetPNIDPtr().ID, PN);
    EXPECT_NEAR(record->GetQ() * 3600.0, 2.0, 1e-6);

    Choose(m_pKind->GetpCombo(CDlgIndSelSv::ePN), 0);
    PostEditSelection(m_Frame.get(), WM_USER_EDITSSELSV, record->GetID());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pTab->GetCurrentDialogKey(), CDlgIndSelSv::kKind);
    EXPECT_EQ(m_pKind->GetpButtonSelect()->text(), QStringLiteral("Apply"));
    EXPECT_EQ(m_pKind->GetID(CDlgIndSelSv::ePN), PN);
    EXPECT_EQ(m_pKindView->GetSelectedShutoffValve(), chosen);
    m_pKind->GetpButtonSelect()->click();
    EXPECT_EQ(Records<CDS_SSelSv>(table).size(), 1u);
    EXPECT_FALSE(m_pKind->IsEditMode());
}

TEST_F(SeparatorTest, AnEditMessageNamingARecordOfTheOtherKindDoesNothing)
{
    auto* sv = dynamic_cast<CDlgIndSelSv*>(m_pTab->GetDialogByKey(CDlgIndSelSv::kKind));
    ASSERT_NE(sv, nullptr);
    IDPTR svRecord, sepRecord;
    ASSERT_TRUE(m_Project.CreateObject(svRecord, QStringLiteral("CDS_SSelSv")));
    ASSERT_TRUE(m_Project.CreateObject(sepRecord, QStringLiteral("CDS_SSelAirVentSeparator")));
    struct Case {
        quint32 message;
        QString recordID;
    };
    // Each message names the other kind's record.
    const Case cases[] = {{WM_USER_EDITSSELSEPARATOR, svRecord.ID}, {WM_USER_EDITSSELSV, sepRecord.ID}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PostEditSelection(m_Frame.get(), c.message, c.recordID);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(m_pTab->GetCurrentDialogKey(), CDlgIndSelSeparator::kKind);
        EXPECT_FALSE(m_pKind->IsEditMode());
        EXPECT_FALSE(sv->IsEditMode());
    }
    m_Project.DeleteObject(svRecord, true);
    m_Project.DeleteObject(sepRecord, true);
}
