#pragma once
// The Dp-controller result view in the real frame beside the real dialog (the dialog fixture's
// catalogue). Every controller characteristic of the suite's copy gets the set-point curve
// setting = 2 + (Dpl - 10 kPa) / 10 kPa from 10 to 60 kPa (collinear points: the spline is that
// line), so a presetting is known from the Dp it stabilises: 25 kPa gives 3.5. The flanged
// fixture controller is of ductile iron, so the material list offers a choice.
#include "dpc_support.h"

#include "catalogue/product.h"
#include "indsel/dialogs/dlgnodpcfound.h"
#include "platform/ui/ssgrid.h"
#include "project/indselparameter.h"
#include "project/selparameter.h"
#include "project/sseldpc.h"
#include "selection/selectdpclist.h"
#include "ui/ssheet.h"

#include <QCheckBox>

// A DpC list whose suggestions the test writes, in the order added, over the pipes of the
// dialog's series at 1 m3/h.
class DpCFixtureList : public CSelectDpCList {
public:
    DpCFixtureList(const CWaterChar* fluid, CTable* series) : CSelectDpCList(fluid)
    {
        SelectPipes(series, nullptr, 1.0 / 3600.0);
    }
    CSelectedValve* Add(CDB_KelProduct* product, quint32 flags = 0)
    {
        auto* v = new CSelectedValve;
        v->Init(product->GetIDPtr());
        for (quint32 bit = 1; bit <= 0x1000; bit <<= 1)
            if (flags & bit)
                v->SetFlag(int(bit), true);
        v->SetValue1(5000.0);
        v->SetValue2(3000.0);
        // Descending keys keep the order of adding.
        m_mapSelected.emplace(1000.0 - double(m_mapSelected.size()), v);
        return v;
    }
};

class DpCViewTest : public IndSelDpCTest {
protected:
    static void SetUpTestSuite()
    {
        IndSelDpCTest::SetUpTestSuite();
        auto* table = s_bCompiled ? dynamic_cast<CTable*>(s_pDB->Get(QStringLiteral("DPCCHAR_TAB")).MP) : nullptr;
        if (table)
            for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext())
                if (auto* ch = dynamic_cast<CDB_DpCCharacteristic*>(p.MP))
                    for (const char* line : {"::SPPoints=Purge", "::SPPoints=10000\\2", "::SPPoints=35000\\4.5",
                                             "::SPPoints=60000\\7"})
                        ch->SetKeyValue(QLatin1String(line));
        // A second body material, so that the dialog's material list offers a choice.
        if (auto* df = s_bCompiled ? dynamic_cast<CDB_KelProduct*>(s_pDB->Get(QStringLiteral("DPC_FIX_DF")).MP) : nullptr)
            df->SetBodyMaterialID(QStringLiteral("BDY_DUCTILE"));
    }
    void SetUp() override
    {
        IndSelDpCTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pView->SetShowContextMenu(false);
    }
    void TearDown() override
    {
        for (CDB_KelProduct* p : m_SetChanged)
            p->SetPartOfaSet(0);
        IndSelDpCTest::TearDown();
    }

    CSheetDescription* Sheet(int id) { return m_pView->Sheets().GetSheetDescription(id); }
    CSSheet* Grid(int id)
    {
        CSheetDescription* s = Sheet(id);
        return s ? s->GetSSheetPointer() : nullptr;
    }
    // The product row of an index in sheet 1 (3 for the valves).
    int Row(int index, int sheet = CRViewSSelDpC::kDpCSheet) { return m_pView->GetProductRowOf(sheet, index); }
    QString Text(int sheet, int col, int row) { return Grid(sheet)->GetCellText(col, row); }
    bool ColHidden(int sheet, int col) { return SSIsColHidden(Grid(sheet), col); }
    quint32 Fore(int sheet, int col, int row) { return quint32(Grid(sheet)->GetForeColor(col, row)); }
    // The state of the set box of a row; -1 without one.
    int SetBox(int sheet, int row)
    {
        CCDButtonBox* box = m_pView->GetButtonBox(CRViewSSelDpC::ColSet, row, Sheet(sheet));
        return box ? box->GetState() : -1;
    }
    // The index of the controller of the ID among sheet 1's rows; -1 when not listed.
    int IndexOf(const QString& ID)
    {
        for (int i = 0; CData* p = ProductAt(CRViewSSelDpC::kDpCSheet, i); ++i)
            if (p->GetID() == ID)
                return i;
        return -1;
    }
    // The tip of a cell of a sheet, empty when none.
    QString Tip(int sheet, int col, int row)
    {
        qint16 lineMode = 0, width = 0;
        QString text;
        CGridTextTipNotify request;
        return m_pView->OnTextTipFetch(Sheet(sheet), col, row, &lineMode, &width, &text, request) ? text : QString();
    }
    // The product of an index among a sheet's product rows; null when none.
    CData* ProductAt(int sheet, int index)
    {
        QList<CCellDescription*> cells;
        if (CSheetDescription* d = Sheet(sheet))
            d->GetCellDescriptions(cells, CD_PRODUCT);
        return index >= 0 && index < cells.size() ? static_cast<CCellDescriptionProduct*>(cells[index])->GetProduct()
                                                  : nullptr;
    }
    // The measuring-valve suggestion of a sheet-3 index.
    CSelectedValve* MvSuggestion(int index)
    {
        auto* list = dynamic_cast<CSelectDpCList*>(m_pDlg->GetSelectList());
        CSelectList* mv = list ? list->GetMvList() : nullptr;
        const CData* product = ProductAt(CRViewSSelDpC::kMvSheet, index);
        if (mv && product)
            for (const auto& [key, s] : mv->GetSelected()) {
                (void)key;
                if (s->GetIDPtr().MP == product)
                    return dynamic_cast<CSelectedValve*>(s);
            }
        return nullptr;
    }
    // A controller of the catalogue sold as a set for this test.
    CDB_KelProduct* MarkAsSet(const QString& ID)
    {
        auto* p = dynamic_cast<CDB_KelProduct*>(s_pDB->Get(ID).MP);
        if (p && !p->GetPartOfaSet()) {
            p->SetPartOfaSet(1);
            m_SetChanged.push_back(p);
        }
        return p;
    }
    std::unique_ptr<DpCFixtureList> NewList()
    {
        return std::make_unique<DpCFixtureList>(ProjectFluid()->GetpWC(),
                                                dynamic_cast<CTable*>(m_pDlg->GetPipeSeriesIDPtr().MP));
    }
    CDB_KelProduct* Product(const char* ID) { return dynamic_cast<CDB_KelProduct*>(s_pDB->Get(QLatin1String(ID)).MP); }
    CDS_IndSelParameter* Parameters() const
    {
        return dynamic_cast<CDS_IndSelParameter*>(m_Project.Get(QStringLiteral("PARAM_INDSEL")).MP);
    }

    std::vector<CDB_KelProduct*> m_SetChanged;
};
