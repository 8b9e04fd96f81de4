#pragma once
// Helpers of the network sheet tests: the shipped catalogue and its pipe series over a new
// project in circuit-calculation mode with the shipped English texts, a created sheet, modules
// with distribution pipes of a series, and a fixed keyboard state for the click rules.

#include "network/network_support.h"

#include "catalogue/pipe.h"
#include "core/xmltab.h"
#include "network/components/pipes.h"
#include "network/module/location.h"
#include "network_ui/grid/sheethmcalc.h"
#include "project/prjparams.h"

#include <QImage>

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

} // namespace networksheet_test
