// The pipe lists of the pick list: the series of a pipe, and the sizes of its series with the
// linear pressure drop and velocity each would give at the pipe's flow.
#include "network_ui/picklists/dlgcomboboxhm.h"

#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/pipes.h"
#include "network/module/hydromod.h"
#include "network/module/location.h"
#include "project/datastruct.h"
#include "project/pipetable.h"
#include "project/prjparams.h"
#include "selection/keldatabase.h"
#include "selection/selectpipelist.h"

#include <array>

namespace {
// The catalogue query's context of the network.
constexpr int kPlPipeContext = 3;
// Texts of the size list's header.
constexpr int kPlTxtPipeSize = 22350, kPlTxtLinDp = 22351, kPlTxtVelocity = 22352;
// The sizes on each side of the best one the size list offers.
constexpr int kPlSizesAround = 2;

// Resolves a text number through the application's localized strings at the time of the call, so
// the lists keep numbers and no literal wording.
QString PlPipeText(int id) { return AppServices().LoadLocalizedString(id); }

// The project's default series entry of a pipe place; -1 for a place without one.
int PlDefaultSeriesIndex(int location)
{
    // The secondary pipe falls to the default branch. Callers must therefore test for a negative
    // index before reading or writing a project default.
    switch (location) {
    case ePipePrim: return CPrjParams::PipeCircSerieID;
    case ePipeDistS: return CPrjParams::PipeDistSupplySerieID;
    case ePipeDistR: return CPrjParams::PipeDistReturnSerieID;
    default: return -1;
    }
}

CPrjParams* PlPrjParams(const CDS_HydroMod* hm)
{
    // A missing module or missing parameters both come out as null, so callers need only one test
    // on the result.
    CDS_ProjectParams* params = hm ? hm->GetpPrjParams() : nullptr;
    return params ? params->GetpPrjParams() : nullptr;
}
} // namespace

CPipes* CDlgComboBoxHM::PipeOfKind() const
{
    if (!m_pHM)
        return nullptr;
    // Two consecutive kinds share one pipe, so halving the kind drops the difference between them:
    // kinds 2 and 3 both give 1, the distribution supply pipe, and kind 6 gives 3, the secondary
    // pipe.
    switch (m_iKind / 2) {
    case 0: return m_pHM->GetpCircuitPipe();
    case 1: return m_pHM->GetpDistrSupplyPipe();
    case 2: return m_pHM->GetpDistrReturnPipe();
    case 3: return m_pHM->GetpSecondaryPipe();
    default: return nullptr;
    }
}

bool CDlgComboBoxHM::FillPipeSeries()
{
    // Everything that can fail is settled before rows are written. Without a pipe, a database or
    // at least one series the method returns false and the pop-up is not shown.
    CPipes* pipe = PipeOfKind();
    CKelDatabase* query = GetpKELDB();
    if (!pipe || !query)
        return false;
    const CTable* present = pipe->GetPipeSerie();
    // The query's list gives its entries up as they are read.
    CRankList series(true);
    query->GetPipeSerieList(&series, kPlPipeContext);
    if (series.GetCount() == 0 || !ShowPopup() || !GetList())
        return false;
    ResetList(1, 5);
    QString text;
    void* data = nullptr;
    for (int more = series.GetFirst(text, data); more; more = series.GetNext(text, data))
        if (const auto* table = static_cast<const CTable*>(data))
            AddObjectRow(table->GetName(), table);

    // The row to mark is found by name. The pipe's own series decides it; only a pipe without one
    // falls back to the project's default series for its place, looked up by ID in the pipe table.
    QString wanted = present ? present->GetName() : QString();
    const int index = PlDefaultSeriesIndex(pipe->GetLocation());
    if (!present && index >= 0) {
        const CPrjParams* params = PlPrjParams(m_pHM);
        const QString ID = params ? params->GetIDStr(index) : QString();
        CTable* pipeTab = ID.isEmpty() ? nullptr : GetPipeTable(GetUserPipeDatabase(), false);
        if (const auto* fallback = pipeTab ? dynamic_cast<const CTable*>(pipeTab->Get(ID)) : nullptr)
            wanted = fallback->GetName();
    }
    // Row 0 stands for no match. Rows count from 1, and the loop ends at the first row whose name
    // fits, so a later row of the same name is not marked.
    int current = 0;
    for (int r = 1; !wanted.isEmpty() && !current && r <= SSGetMaxRows(GetList()); ++r)
        if (GetList()->GetCellText(1, r) == wanted)
            current = r;
    EndFill(current);
    return true;
}

bool CDlgComboBoxHM::FillPipeSizes()
{
    CPipes* pipe = PipeOfKind();
    const CTable* series = pipe ? pipe->GetPipeSerie() : nullptr;
    // A fluid given to the dialog takes precedence over the module's own. The test below relies on
    // a null pipe leaving the series null, which ends it before the flow is read.
    const CWaterChar* fluid = m_pFluid ? m_pFluid : (m_pHM ? m_pHM->GetpWC() : nullptr);
    if (!series || !fluid || pipe->GetRealQ() == 0.0)
        return false;
    std::array<PipeData, PL_MAX_PIPES> records{};
    // The count goes in as the capacity of the array and is read afterwards as the number of
    // records to use, so it must not exceed PL_MAX_PIPES.
    int count = PL_MAX_PIPES;
    // With two sizes asked for on each side, the list spans at most five candidates: two, the best
    // one, two.
    const IDPTR best = CSelectPipeList::FillPipeListForHM(records, count, *fluid, pipe->GetRealQ(), series->GetID(),
                                                           kPlSizesAround, kPlSizesAround);
    if (count <= 0 || !ShowPopup() || !GetList())
        return false;
    ResetList(3, 7);
    const CUnitDatabase* units = GetUnitDB();
    AddHeaderRow(1, {PlPipeText(kPlTxtPipeSize), PlPipeText(kPlTxtLinDp), PlPipeText(kPlTxtVelocity)},
                 {SS_BORDER_RIGHT, SS_BORDER_LEFT | SS_BORDER_RIGHT, SS_BORDER_LEFT});
    AddHeaderRow(2, {QString(), units ? units->GetDefaultUnitName(PHYS_LINDP) : QString(),
                     units ? units->GetDefaultUnitName(PHYS_VELOCITY) : QString()},
                 {SS_BORDER_RIGHT | SS_BORDER_BOTTOM, SS_BORDER_LEFT | SS_BORDER_RIGHT | SS_BORDER_BOTTOM,
                  SS_BORDER_LEFT | SS_BORDER_BOTTOM});

    const CDB_Pipe* present = pipe->GetpPipe();
    // The present size outside the candidates goes first, with the values the pipe computes.
    bool listed = false;
    // Compares record pointers, not names. A pipe without a present size leaves this false, and
    // the next block tests for that separately.
    for (int i = 0; i < count; ++i)
        listed = listed || (present && records[size_t(i)].PipeIDPtr.MP == present);
    int current = 0;
    if (present && !listed) {
        // Adding this row first sets the current row before the candidates are walked, so the test
        // in the loop below cannot move the mark to another size.
        current = AddObjectRow(present->GetName(), present);
        SetRowCell(2, current, FormatPhysValue(PHYS_LINDP, pipe->GetLinDp(), false));
        SetRowCell(3, current, FormatPhysValue(PHYS_VELOCITY, pipe->GetVelocity(), false));
    }
    int bestRow = 0;
    for (int i = 0; i < count; ++i) {
        const PipeData& record = records[size_t(i)];
        const auto* candidate = dynamic_cast<const CDB_Pipe*>(record.PipeIDPtr.MP);
        if (!candidate)
            continue;
        const int row = AddObjectRow(candidate->GetName(), candidate);
        SetRowCell(2, row, FormatPhysValue(PHYS_LINDP, record.LinDp, false));
        SetRowCell(3, row, FormatPhysValue(PHYS_VELOCITY, record.U, false));
        if (candidate == best.MP)
            bestRow = row;
        // With a present size only its own row is marked. Without one the best size is
        // preselected, so the current row and the coloured best row are then the same.
        if (!current && (present ? candidate == present : candidate == best.MP))
            current = row;
    }
    if (bestRow)
        SetRowBack(bestRow, PL_COLOR_BEST);
    EndFill(current);
    return true;
}

void CDlgComboBoxHM::ApplyPipeSeries(CData* chosen)
{
    CPipes* pipe = PipeOfKind();
    auto* series = dynamic_cast<CTable*>(chosen);
    // Choosing the series already in use leaves the pipe, the project default and the dialog's
    // result untouched.
    if (!pipe || !series || series == pipe->GetPipeSerie())
        return;
    const int location = pipe->GetLocation();
    if (location != ePipePrim && location != ePipeDistS && location != ePipeDistR && location != ePipeSec)
        return;
    // For the circuit and distribution pipes the choice also becomes the project's default series,
    // which FillPipeSeries falls back to later. A secondary pipe gets index -1 and changes only
    // itself.
    const int index = PlDefaultSeriesIndex(location);
    if (CPrjParams* params = PlPrjParams(m_pHM); params && index >= 0)
        params->SetID(index, series->GetID());
    pipe->SetPipeSerie(series, true);
    pipe->SetLock(false, true);
    SetResult(true);
}

void CDlgComboBoxHM::ApplyPipeSize(CData* chosen)
{
    CPipes* pipe = PipeOfKind();
    auto* size = dynamic_cast<CDB_Pipe*>(chosen);
    // A size gone from the pipe database since the list was filled changes nothing.
    if (!pipe || !size || size == pipe->GetpPipe())
        return;
    // Choosing the best size unlocks the pipe, and choosing a different one locks it. The
    // comparison is made before the new size is set on the pipe.
    pipe->SetLock(!pipe->IsBestPipe(size), true);
    pipe->SetIDPtr(size->GetIDPtr(), true);
    SetResult(true);
}
