#pragma once
// The radiator-set result view behind the real radiator-set dialog over the shipped catalogue:
// the dialog suggests as the user makes it, and a test may then change the flags of the list's
// suggestions and show the same list again, so that each mark meets a known row. Flows read in
// m3/h, Dps in kPa.
#include "trv_support.h"

#include "catalogue/cvkinds.h"
#include "catalogue/specialchar.h"
#include "platform/ui/ssgrid.h"
#include "selection/selectedproducts.h"

#include <functional>

class TrvViewTest : public IndSelTrvTest {
protected:
    using V = CRViewSSelTrv;

    // The shared catalogue as the test found it, latest change undone first.
    void TearDown() override
    {
        for (auto it = m_Restore.rbegin(); it != m_Restore.rend(); ++it)
            (*it)();
        m_Restore.clear();
        IndSelTrvTest::TearDown();
    }
    // A product of the shared catalogue given an accessory group for this test.
    void GiveAccessories(CDB_Product* product, const QString& groupID)
    {
        const QString before = product->GetAccessGroupID();
        product->SetAccessGroupID(groupID);
        m_Restore.push_back([product, before]() { product->SetAccessGroupID(before); });
    }
    void MakePartOfaSet(CDB_Product* product)
    {
        const int before = product->GetPartOfaSet();
        product->SetPartOfaSet(1);
        m_Restore.push_back([product, before]() { product->SetPartOfaSet(before); });
    }
    void Hide(CData* item)
    {
        const bool before = item->IsHidden();
        item->SetHidden(true);
        m_Restore.push_back([item, before]() { item->SetHidden(before); });
    }
    // Standard (not presettable) valves with the first return family for the flow and Dp: at
    // 0.5 m3/h and 40 kPa TN 20 (27 kPa) and TN 15 (58 kPa, above the Dp) with three return
    // valves whose Dps fully open lie below 40 kPa, so the return rows wait for a supply valve.
    void SuggestStandardWithReturn(const QString& flow = QStringLiteral("0.5"),
                                   const QString& dpKPa = QStringLiteral("40"))
    {
        ChooseType(CDlgIndSelTrv::kTypeStandard);
        ASSERT_FALSE(ChooseReturnFamily().isEmpty());
        SuggestWith(flow, dpKPa);
        ASSERT_FALSE(m_pTrvView->GetSupplyNames().isEmpty());
        ASSERT_NE(Sheet(V::kReturnValveSheet), nullptr);
    }
    // The suggestions of the return-valve list in list order.
    std::vector<CSelectedValve*> ReturnSuggestions() const
    {
        std::vector<CSelectedValve*> out;
        if (const CSelectList* list = m_pTrv->GetSelectTrvList()->GetRvList())
            for (const auto& [key, s] : list->GetSelected())
                if (auto* v = dynamic_cast<CSelectedValve*>(s))
                    out.push_back(v);
        return out;
    }
    int ReturnRow(int index) { return m_pTrvView->GetReturnRow(index); }
    void ClickReturn(int index) { m_pTrvView->SelectReturnRow(index); }
    void ClickActuator(int index) { m_pTrvView->SelectActuatorRow(index); }
    QString ReturnText(int col, int index) { return Text(col, ReturnRow(index), V::kReturnValveSheet); }
    // The sheet ids in display order.
    QList<int> SheetOrder() const { return m_pTrvView->Sheets().GetDisplayOrder(); }

    std::vector<std::function<void()>> m_Restore;

    // Presettable valves of the TV family without return valve, suggested for the flow and Dp.
    void SuggestPresettable(const QString& flow = QStringLiteral("0.1"), const QString& dpKPa = QStringLiteral("10"))
    {
        ChoosePresettableTV();
        ASSERT_TRUE(ChooseID(CDlgIndSelTrv::IDC_COMBORVFAMILY, QStringLiteral("NOTHING_ID")));
        SuggestWith(flow, dpKPa);
        ASSERT_FALSE(m_pTrvView->GetSupplyNames().isEmpty());
    }
    // The suggestions of the dialog's list in list order (the rows' order).
    std::vector<CSelectedValve*> Suggestions() const
    {
        std::vector<CSelectedValve*> out;
        for (const auto& [key, s] : m_pTrv->GetSelectTrvList()->GetSelected())
            if (auto* v = dynamic_cast<CSelectedValve*>(s))
                out.push_back(v);
        return out;
    }
    // The dialog's list shown again, as after a Suggest (its suggestions as they are now).
    void ShowAgain(CDS_SSel* edited = nullptr)
    {
        m_pTrvView->Suggest(m_pTrv->GetSelectTrvList(), edited, edited != nullptr, false);
    }
    // Only the first n suggestions kept in the list.
    void KeepFirst(size_t n)
    {
        auto& map = const_cast<CSelectedProductList::SelectedMap&>(m_pTrv->GetSelectTrvList()->GetSelected());
        while (map.size() > n) {
            auto last = std::prev(map.end());
            delete last->second;
            map.erase(last);
        }
    }
    CSheetDescription* Sheet(int id) { return m_pTrvView->Sheets().GetSheetDescription(id); }
    CSSheet* Grid(int id = V::kTrvSheet)
    {
        CSheetDescription* s = Sheet(id);
        return s ? s->GetSSheetPointer() : nullptr;
    }
    int Row(int index) { return m_pTrvView->GetSupplyRow(index); }
    QString Text(int col, int row, int sheet = V::kTrvSheet) { return Grid(sheet)->GetCellText(col, row); }
    quint32 Fore(int col, int row, int sheet = V::kTrvSheet) { return quint32(Grid(sheet)->GetForeColor(col, row)); }
    bool Ticked(int index) { return Text(V::TrvColCheck, Row(index)) == QLatin1String("1"); }
    void Click(int index) { m_pTrvView->SelectSupplyRow(index); }
    // The tip of a cell of a supply sheet, empty when none.
    QString Tip(int col, int row, int sheet = V::kTrvSheet)
    {
        qint16 lineMode = 0, width = 0;
        QString text;
        CGridTextTipNotify request;
        return m_pTrvView->OnTextTipFetch(Sheet(sheet), col, row, &lineMode, &width, &text, request) ? text
                                                                                                   : QString();
    }
    // The text of a message with its "%1" replaced.
    static QString Message(int id, const QString& detail)
    {
        QString out;
        FormatStringById1(out, id, detail);
        return out;
    }
    CDB_ThermostaticValve* TrvOf(const CSelectedValve* s) const
    {
        return dynamic_cast<CDB_ThermostaticValve*>(s->GetIDPtr().MP);
    }
};
