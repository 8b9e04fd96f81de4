/*
 * Edits an installation's heat generators and heat consumers in two grids and sums up their power
 * and water content. Grid and list are tied by position: the item of a row has the index row -
 * kFirstDataRow. LoadRows builds the rows from the caller's lists; after that the data runs the
 * other way, as the recompute methods read the cells, update the list items and show what the list
 * worked out for values not typed by hand. Validation looks at the cells but the totals at the
 * lists, so the totals are taken only after a recompute. The lists are edited directly, with
 * copies from construction kept for RestoreLists.
 */
#include "pressure/ui/dlgindselpmsysvolheating.h"

#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "ui/ssheet.h"

#include <QCheckBox>

namespace {

constexpr int kIdsHeatGenerator = 24278;  // "Heat generator"
constexpr int kIdsHeatProtection = 24279; // "Add individual heat generator protection"
constexpr int kIdsHeatConsumers = 24282;  // "Consumers"
constexpr int kIdsHeatCapacity = 24290;   // "Heat capacity"
constexpr int kIdsHeatContent = 24291;    // "Content"
constexpr int kIdsHeatSupply = 24367;     // "Supply Temp."
constexpr int kIdsHeatReturn = 24368;     // "Return Temp."

// The type tables behind the drop-downs of the two grids; FillTypeCombo gets one of them with the
// type to select.
const QString kHeatGeneratorTable = QStringLiteral("PMHEATGENERATOR_TAB");
const QString kHeatConsumerTable = QStringLiteral("PMCONSUMERS_TAB");

// A content in the user's unit to SI; -1 (to be computed) stays.
double HeatContentToSI(double content) { return content == -1.0 ? -1.0 : ConvertUserToSI(PHYS_VOLUME, content); }

} // namespace

CDlgIndSelPMSysVolHeating::CDlgIndSelPMSysVolHeating(CHeatGeneratorList* generators, CConsumersList* consumers,
                                                     CPipeList* pipes, double supplyTemp, double returnTemp,
                                                     QWidget* parent)
    : CDlgIndSelPMSysVolBase(kTemplateId, pipes, supplyTemp, returnTemp, parent), m_pGenerators(generators),
      m_pConsumers(consumers), m_pCheckProtection(new QCheckBox(this))
{
    // The copies must be taken here, before a row can be added or recomputed, because the dialog
    // works on the caller's lists themselves and RestoreLists has no other source.
    m_GeneratorsCopy.CopyFrom(m_pGenerators);
    m_ConsumersCopy.CopyFrom(m_pConsumers);
    SetDlgCtrlID(m_pCheckProtection, IDC_CHECKPROTECTION);
    m_pCheckProtection->setGeometry(10, 180, 280, 18);
    // The clicked signal comes from a click and not from setChecked, so showing the list's flag in
    // InitOwnControls or clearing the box in OnResetDone does not mark the dialog as modified.
    connect(m_pCheckProtection, &QCheckBox::clicked, this, [this](bool on) {
        SetModified();
        m_pGenerators->SetIndividualProtection(on);
    });
}

CDlgIndSelPMSysVolHeating::~CDlgIndSelPMSysVolHeating() = default;

void CDlgIndSelPMSysVolHeating::InitOwnControls()
{
    SetDlgItemTextById(IDC_STATICGENERATORS, kIdsHeatGenerator);
    SetDlgItemTextById(IDC_STATICCONSUMERS, kIdsHeatConsumers);
    SetWndTextById(m_pCheckProtection, kIdsHeatProtection);
    m_pCheckProtection->setChecked(m_pGenerators->IsIndividualProtection());
    // The protection is not offered: the box only carries the list's flag through.
    m_pCheckProtection->setEnabled(false);
    m_pCheckProtection->hide();
}

// The consumer grid has three widths more than the generator grid, for its supply and return
// temperatures and the tick that belongs to them. A column added to either grid needs its width
// here as well.
std::vector<double> CDlgIndSelPMSysVolHeating::ColumnWidths(int grid) const
{
    if (grid == eGenerators)
        return {2, 32, 16, 16, 3, 30};
    return {2, 20, 16, 16, 3, 13, 13, 3, 16};
}

void CDlgIndSelPMSysVolHeating::WriteHeaderCells(int grid)
{
    // Row 1 takes the titles and row 2 the user's units, the same units in which the cells below
    // are typed and shown.
    CSSheet* sheet = GetSheet(grid);
    const CUnitDatabase& units = CreateUnitDB();
    sheet->SetCellTextByID(kColType, 1, grid == eGenerators ? kIdsHeatGenerator : kIdsHeatConsumers);
    sheet->SetCellTextByID(kColPower, 1, kIdsHeatCapacity);
    sheet->SetCellText(kColPower, 2, units.GetDefaultUnitName(PHYS_POWER));
    sheet->SetCellTextByID(kColContent, 1, kIdsHeatContent);
    sheet->SetCellText(kColContent, 2, units.GetDefaultUnitName(PHYS_VOLUME));
    if (grid == eConsumers) {
        sheet->SetCellTextByID(kColSupply, 1, kIdsHeatSupply);
        sheet->SetCellText(kColSupply, 2, units.GetDefaultUnitName(PHYS_TEMP));
        sheet->SetCellTextByID(kColReturn, 1, kIdsHeatReturn);
        sheet->SetCellText(kColReturn, 2, units.GetDefaultUnitName(PHYS_TEMP));
    }
}

std::vector<CDlgIndSelPMSysVolBase::SCheckColumn> CDlgIndSelPMSysVolHeating::CheckColumns(int grid) const
{
    // Both grids have the content tick, which governs a single column. The consumers' temperature
    // tick governs the range from supply to return, so the two temperatures are switched between
    // typed and system values together.
    std::vector<SCheckColumn> checks{{kColContentByHand, kColContent, kColContent, kColContent}};
    if (grid == eConsumers)
        checks.push_back({kColTempByHand, kColSupply, kColReturn, kColSupply});
    return checks;
}

bool CDlgIndSelPMSysVolHeating::IsNumberColumn(int grid, int col) const
{
    // The grid has to be tested along with the temperature columns, since column numbers are per
    // grid and the generator grid has no temperatures.
    return col == kColPower || col == kColContent || (grid == eConsumers && (col == kColSupply || col == kColReturn));
}

// ---- Rows ----------------------------------------------------------------------------------

void CDlgIndSelPMSysVolHeating::AddGeneratorRow(const QString& typeID, double power, double content, bool manual,
                                                bool noStore)
{
    // The row is appended at the end, as is the item stored below, which keeps row and item at the
    // same position.
    const int row = AppendGridRow(eGenerators);
    SetCheckCell(eGenerators, kColContentByHand, row, false);
    // The combo is filled before the item is stored because the stored type is read back from the
    // row: an empty typeID has by then become the first entry of the drop-down.
    FillTypeCombo(eGenerators, kColType, row, kHeatGeneratorTable, typeID);
    SetNumberEditCell(eGenerators, kColPower, row, FormatG(power));
    if (!noStore) {
        // A content of -1 asks the list to compute it and so must get through unconverted: with
        // litres as the user's unit it would otherwise arrive as -0.001 cubic metres and no longer
        // be the marker.
        m_pGenerators->AddGenerator(GetRowTypeID(eGenerators, kColType, row), ConvertUserToSI(PHYS_POWER, power),
                                    HeatContentToSI(content));
        SetModified();
    }
    // A typed content gets an edit cell and a set tick, a computed one a static cell. The tick is
    // what RecomputeGenerators later goes by, so the two must agree.
    if (manual) {
        SetCheckCell(eGenerators, kColContentByHand, row, true);
        SetNumberEditCell(eGenerators, kColContent, row, FormatG(content));
    } else {
        SetStaticCell(eGenerators, kColContent, row, FormatG(content));
    }
}

void CDlgIndSelPMSysVolHeating::AddConsumerRow(const QString& typeID, double power, double content, bool manualContent,
                                               double supplyTemp, double returnTemp, bool manualTemps, bool noStore)
{
    const int row = AppendGridRow(eConsumers);
    SetCheckCell(eConsumers, kColContentByHand, row, false);
    SetCheckCell(eConsumers, kColTempByHand, row, false);
    FillTypeCombo(eConsumers, kColType, row, kHeatConsumerTable, typeID);
    SetNumberEditCell(eConsumers, kColPower, row, FormatG(power));
    // With noStore the item is already in the list, as when loading; adding it again would
    // duplicate it and mark the dialog as modified.
    if (!noStore) {
        m_pConsumers->AddConsumer(GetRowTypeID(eConsumers, kColType, row), ConvertUserToSI(PHYS_POWER, power),
                                  HeatContentToSI(content), m_dSupplyTemp, m_dReturnTemp, manualTemps);
        SetModified();
    }
    if (manualContent) {
        SetCheckCell(eConsumers, kColContentByHand, row, true);
        SetNumberEditCell(eConsumers, kColContent, row, FormatG(content));
    } else {
        SetStaticCell(eConsumers, kColContent, row, FormatG(content));
    }
    if (manualTemps) {
        SetCheckCell(eConsumers, kColTempByHand, row, true);
        SetNumberEditCell(eConsumers, kColSupply, row, FormatG(supplyTemp));
        SetNumberEditCell(eConsumers, kColReturn, row, FormatG(returnTemp));
    } else {
        // Without the temperature tick the row follows the system and the arguments are ignored,
        // which is why AddDefaultRow can pass 0 for both temperatures.
        SetStaticCell(eConsumers, kColSupply, row, FormatG(ConvertSIToUser(PHYS_TEMP, m_dSupplyTemp)));
        SetStaticCell(eConsumers, kColReturn, row, FormatG(ConvertSIToUser(PHYS_TEMP, m_dReturnTemp)));
    }
}

void CDlgIndSelPMSysVolHeating::LoadRows(int grid)
{
    if (grid == eGenerators) {
        for (int i = 0; i < m_pGenerators->GetCount(); ++i) {
            const CHeatGeneratorList::Item* g = m_pGenerators->GetItem(i);
            AddGeneratorRow(g->typeID, ConvertSIToUser(PHYS_POWER, g->power), ConvertSIToUser(PHYS_VOLUME, g->content),
                            g->contentByHand, true);
        }
    } else {
        for (int i = 0; i < m_pConsumers->GetCount(); ++i) {
            const CConsumersList::Item* c = m_pConsumers->GetItem(i);
            AddConsumerRow(c->typeID, ConvertSIToUser(PHYS_POWER, c->power), ConvertSIToUser(PHYS_VOLUME, c->content),
                           c->contentByHand, ConvertSIToUser(PHYS_TEMP, c->supplyTemp),
                           ConvertSIToUser(PHYS_TEMP, c->returnTemp), c->tempByHand, true);
        }
    }
    // Brings the loaded rows in line with the present system: consumers without the temperature
    // tick get the current supply and return temperatures in place of the stored ones, and
    // contents not typed by hand are computed anew.
    RecomputeRows(grid);
}

void CDlgIndSelPMSysVolHeating::AddDefaultRow(int grid)
{
    // No type: the drop-down's first entry becomes the row's type.
    if (grid == eGenerators)
        AddGeneratorRow(QString(), 0, -1, false, false);
    else
        AddConsumerRow(QString(), 0, -1, false, 0, 0, false, false);
}

// The index counts list items from 0 and is not a grid row.
void CDlgIndSelPMSysVolHeating::RemoveListItem(int grid, int index)
{
    if (grid == eGenerators)
        m_pGenerators->RemoveAt(index);
    else
        m_pConsumers->RemoveAt(index);
}

void CDlgIndSelPMSysVolHeating::RecomputeRows(int grid)
{
    if (grid == eGenerators)
        RecomputeGenerators();
    else
        RecomputeConsumers();
    // Has to follow the recompute, since ComputeTotals reads the list items just updated.
    UpdateTotals();
}

void CDlgIndSelPMSysVolHeating::RecomputeGenerators()
{
    // GetNewRow is the row after the last one in use, so an empty grid skips the loop. The row
    // kFirstDataRow + 2, for example, updates item 2.
    for (int row = kFirstDataRow; row < GetNewRow(eGenerators); ++row) {
        const int index = row - kFirstDataRow;
        const bool manual = IsCellChecked(eGenerators, kColContentByHand, row);
        double content = -1;
        if (manual) {
            content = ReadCellSI(eGenerators, kColContent, row, PHYS_VOLUME);
            GetSheet(eGenerators)->SetBackColor(kColContent, row, kColContent, row, kTypedBack, false);
        }
        m_pGenerators->UpdateItem(index, GetRowTypeID(eGenerators, kColType, row),
                                  ReadCellSI(eGenerators, kColPower, row, PHYS_POWER), content);
        // Only after UpdateItem does the item hold the computed content. A typed cell is left
        // alone so that the user's text is not overwritten.
        if (!manual)
            SetStaticCell(eGenerators, kColContent, row,
                          FormatPhysValue(PHYS_VOLUME, m_pGenerators->GetItem(index)->content, false));
    }
}

void CDlgIndSelPMSysVolHeating::RecomputeConsumers()
{
    CSSheet* sheet = GetSheet(eConsumers);
    for (int row = kFirstDataRow; row < GetNewRow(eConsumers); ++row) {
        const int index = row - kFirstDataRow;
        const bool manualContent = IsCellChecked(eConsumers, kColContentByHand, row);
        const bool manualTemps = IsCellChecked(eConsumers, kColTempByHand, row);
        // The values for a row without ticks: content to be computed, temperatures of the system.
        // Each tick replaces its own part independently of the other.
        double content = -1, supply = m_dSupplyTemp, ret = m_dReturnTemp;
        if (manualContent) {
            content = ReadCellSI(eConsumers, kColContent, row, PHYS_VOLUME);
            sheet->SetBackColor(kColContent, row, kColContent, row, kTypedBack, false);
        }
        if (manualTemps) {
            supply = ReadCellSI(eConsumers, kColSupply, row, PHYS_TEMP);
            ret = ReadCellSI(eConsumers, kColReturn, row, PHYS_TEMP);
            sheet->SetBackColor(kColSupply, row, kColReturn, row, kTypedBack, false);
        }
        // The temperatures need manualTemps beside them because they have no marker value, whereas
        // a content of -1 speaks for itself.
        m_pConsumers->UpdateItem(index, GetRowTypeID(eConsumers, kColType, row),
                                 ReadCellSI(eConsumers, kColPower, row, PHYS_POWER), content, supply, ret, manualTemps);
        if (!manualContent)
            SetStaticCell(eConsumers, kColContent, row,
                          FormatPhysValue(PHYS_VOLUME, m_pConsumers->GetItem(index)->content, false));
        if (!manualTemps) {
            SetStaticCell(eConsumers, kColSupply, row, FormatPhysValue(PHYS_TEMP, m_dSupplyTemp, false));
            SetStaticCell(eConsumers, kColReturn, row, FormatPhysValue(PHYS_TEMP, m_dReturnTemp, false));
        }
    }
}

bool CDlgIndSelPMSysVolHeating::ValidateRows(int grid)
{
    return FinishValidation(grid, grid == eGenerators ? ValidateGenerators() : ValidateConsumers());
}

bool CDlgIndSelPMSysVolHeating::ValidateGenerators()
{
    // The results are joined with &=, which still evaluates its right side after a failure; a
    // short-circuiting && would leave the remaining cells unchecked and their frames out of date.
    // An empty grid is valid.
    bool valid = true;
    for (int row = GetNewRow(eGenerators) - 1; row >= kFirstDataRow; --row) {
        // A computed content of 0 (an unknown type, no power) is wrong too, but only a typed one
        // is framed.
        valid &= CheckNumberCell(eGenerators, kColContent, row, IsCellChecked(eGenerators, kColContentByHand, row));
        valid &= CheckNumberCell(eGenerators, kColPower, row, true);
    }
    return valid;
}

bool CDlgIndSelPMSysVolHeating::ValidateConsumers()
{
    bool valid = true;
    for (int row = GetNewRow(eConsumers) - 1; row >= kFirstDataRow; --row) {
        valid &= CheckNumberCell(eConsumers, kColContent, row, IsCellChecked(eConsumers, kColContentByHand, row));
        valid &= CheckNumberCell(eConsumers, kColPower, row, true);
        // Neither temperature may lie above the system's supply temperature.
        for (int col : {kColSupply, kColReturn}) {
            double t = 0;
            // The number is converted only if the cell parsed. The comparison is made in SI, the
            // unit of m_dSupplyTemp, and includes the limit: with a system supply of 70 °C, 70
            // passes and 71 is framed.
            const bool ok = ParseCell(GetSheet(eConsumers), col, row, &t) == PARSE_VALID
                            && ConvertUserToSI(PHYS_TEMP, t) <= m_dSupplyTemp;
            FrameCell(eConsumers, col, row, !ok);
            valid &= ok;
        }
    }
    return valid;
}

// ---- Lists ---------------------------------------------------------------------------------

bool CDlgIndSelPMSysVolHeating::AreListsEmpty() const
{
    // Only the items count; the other volume and the protection flag may still be set when this
    // returns true.
    return m_pGenerators->GetCount() == 0 && m_pConsumers->GetCount() == 0;
}

void CDlgIndSelPMSysVolHeating::ClearLists()
{
    // The index -1 stands for all items. The protection flag and the other volume are kept in the
    // lists beside the items, so they are reset separately.
    m_pGenerators->RemoveAt(-1);
    m_pGenerators->SetIndividualProtection(false);
    m_pConsumers->RemoveAt(-1);
    m_pConsumers->SetOtherVolume(0);
}

void CDlgIndSelPMSysVolHeating::RestoreLists()
{
    // Copies the contents back into the caller's own objects, so the pointers held by the caller
    // stay good.
    m_pGenerators->CopyFrom(&m_GeneratorsCopy);
    m_pConsumers->CopyFrom(&m_ConsumersCopy);
}

void CDlgIndSelPMSysVolHeating::OnResetDone() { m_pCheckProtection->setChecked(false); }

CDlgIndSelPMSysVolBase::STotals CDlgIndSelPMSysVolHeating::ComputeTotals()
{
    STotals t;
    t.generatorPower = m_pGenerators->GetTotalPower();
    t.generatorContent = m_pGenerators->GetTotalContent();
    t.consumerPower = m_pConsumers->GetTotalPower();
    // The list's total includes the other volume, which is taken off to leave the consumers alone:
    // a total of 150 with an other volume of 30 gives 120.
    t.consumerContent = m_pConsumers->GetTotalContent(m_dSupplyTemp, m_dReturnTemp) - m_pConsumers->GetOtherVolume();
    return t;
}
