/*
 * Supplies the cooling side of the shared system-volume dialog: it turns the items of a generator
 * list and a consumer list into grid rows and back. Loading converts SI values to the user's units
 * and appends rows without storing them again. Later a recompute pass reads the cells, hands them
 * to the list item with the same index, and writes the values the list worked out into the cells
 * not typed by hand. Validation is a separate pass that frames bad cells and reports one result
 * per grid. The design outdoor temperature is kept in the generator list, the other volume in the
 * consumer list.
 */
#include "pressure/ui/dlgindselpmsysvolcooling.h"

#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "pressure/model/pmtechparams.h"
#include "ui/extedit.h"
#include "ui/mytooltipctrl.h"
#include "ui/ssheet.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kIdsCoolTitle = 24525;       // "System volume - Cooling"
constexpr int kIdsCoolGenerators = 24531;  // "Generators"
constexpr int kIdsCoolConsumers = 24282;   // "Consumers"
constexpr int kIdsCoolCapacity = 24530;    // "Capacity"
constexpr int kIdsCoolContent = 24291;     // "Content"
constexpr int kIdsCoolSupply = 24526;      // "Ts"
constexpr int kIdsCoolReturn = 24527;      // "Tr"
constexpr int kIdsCoolQuantity = 21579;    // "Quantity"
constexpr int kIdsCoolSurface = 24559;     // "Surface"
constexpr int kIdsCoolRoom = 24557;        // "Troom"
constexpr int kIdsCoolAirInlet = 24556;    // "Tair,in"
constexpr int kIdsCoolOutdoor = 24558;     // "Generators Design Outdoor Temperature"
constexpr int kIdsCoolFootnote = 24560;    // "* includes water volume of pipe network"
constexpr int kIdsCoolTargetDp = 24561;    // "Target linear Dp"
constexpr int kIdsCoolTargetDpTip = 24562; // "To change this value go to Technical parameters in 'Home' ribbon"

const QString kCoolGeneratorTable = QStringLiteral("PMCOLDGENERATOR_TAB");
const QString kCoolConsumerTable = QStringLiteral("PMCOLDCONSUMERS_TAB");
// These three IDs decide which cells a consumer row offers: surface cooling uses the surface, a
// fan coil the room temperature, an air handler both the room and the air inlet temperature. They
// are compared with the ID of the selected catalogue entry, so they must match the table's IDs
// exactly.
const QString kCoolSurfaceCooling = QStringLiteral("PM_C_SURFACECOOLING");
const QString kCoolFanCoil = QStringLiteral("PM_C_FANCOIL");
const QString kCoolAirHandler = QStringLiteral("PM_C_AIRHANDLERUNIT");

// What a room and an air inlet temperature of 0 (not given) are shown as, degC as typed.
constexpr double kCoolShownRoomTemp = 20.0;
constexpr double kCoolShownAirInletTemp = 35.0;
// The read-only target linear pressure drop is greyed in its own text colour.
const QColor kCoolTargetDpText(0x87, 0x87, 0x87);
// Dialog 24524 is 50 dialog units (75 pixels) wider than the heating one, its grids with it.
constexpr int kCoolExtraWidth = 75;

QString CoolText(int id) { return AppServices().LoadLocalizedString(id); }

// SI into the user's unit, "%g".
QString CoolUserG(int quantity, double si) { return CDlgIndSelPMSysVolBase::FormatG(ConvertSIToUser(quantity, si)); }

// A content given in the user's unit, or -1 (computed), into SI.
double CoolContentSI(double content) { return content == -1.0 ? -1.0 : ConvertUserToSI(PHYS_VOLUME, content); }

} // namespace

CDlgIndSelPMSysVolCooling::CDlgIndSelPMSysVolCooling(CColdGeneratorList* generators, CColdConsumersList* consumers,
                                                     CPipeList* pipes, double supplyTemp, double returnTemp,
                                                     QWidget* parent)
    : CDlgIndSelPMSysVolBase(kTemplateId, pipes, supplyTemp, returnTemp, parent), m_pGenerators(generators),
      m_pConsumers(consumers)
{
    // The copies must be taken before any row is loaded or edited, because recomputing writes into
    // the caller's lists; RestoreLists puts these copies back.
    m_GeneratorsCopy.CopyFrom(m_pGenerators);
    m_ConsumersCopy.CopyFrom(m_pConsumers);
    // Needs the grids, buttons and labels of the base to exist already, since it moves them and
    // takes positions from them.
    CreateOwnControls();
}

CDlgIndSelPMSysVolCooling::~CDlgIndSelPMSysVolCooling() = default;

int CDlgIndSelPMSysVolCooling::GetTitleId() const { return kIdsCoolTitle; }

void CDlgIndSelPMSysVolCooling::CreateOwnControls()
{
    // The wider grids push the right-hand buttons and the dialog's edge out.
    for (int grid : {eGenerators, eConsumers})
        if (CSSheet* sheet = GetSheet(grid))
            sheet->resize(sheet->width() + kCoolExtraWidth, sheet->height());
    // Moved before the OK button's right edge is read below, so that the added fields line up with
    // the button's new place.
    for (QPushButton* button : {GetButtonCancel(), GetButtonOK()})
        button->move(button->x() + kCoolExtraWidth, button->y());
    resize(width() + kCoolExtraWidth, height());

    // The two added rows share the heights of the other-volume and piping rows, so they follow if
    // the base moves those.
    const int otherTop = GetLabel(IDC_STATICOTHER)->y();
    const int pipesTop = GetLabel(IDC_STATICPIPES)->y();
    const int right = GetButtonOK()->geometry().right();
    // Places one label, edit and unit, measured back from the right edge: the label spans right -
    // 400 to right - 140, the edit right - 134 to right - 64, and the unit starts at right - 58.
    // That leaves 6 pixels between neighbours; a wider edit would run into the unit.
    const auto row = [this, right](int top, int labelId, int editId, int unitId) {
        AddLabel(labelId, QRect(right - 400, top, 260, 20));
        auto* edit = new CExtEdit(this);
        SetDlgCtrlID(edit, editId);
        // Free text: the dialog reads it itself and keeps what was typed.
        edit->m_iKind = CNumString::KIND_TEXT;
        edit->setGeometry(right - 134, top, 70, 20);
        AddLabel(unitId, QRect(right - 58, top, 58, 20));
        return edit;
    };
    m_pEditOutdoor = row(otherTop, IDC_STATICOUTDOORTEMP, IDC_EDITOUTDOORTEMP, IDC_UNITOUTDOORTEMP);
    m_pEditTargetDp = row(pipesTop, IDC_STATICTARGETDP, IDC_EDITTARGETDP, IDC_UNITTARGETDP);
    m_pEditTargetDp->setReadOnly(true);
    m_pEditTargetDp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pEditTargetDp->SetTextColor(kCoolTargetDpText);
    const QLabel* consumerTotals = GetLabel(IDC_STATICCONSPOWER);
    AddLabel(IDC_STATICFOOTNOTE, QRect(10, consumerTotals->y(), 280, consumerTotals->height()));
    // textChanged also fires when the program sets a different text, not just on typing.
    // InitOwnControls therefore blocks the signal, while OnResetDone relies on it.
    connect(m_pEditOutdoor, &QLineEdit::textChanged, this, [this] { OnEnChangeOutdoorTemp(); });
}

void CDlgIndSelPMSysVolCooling::InitOwnControls()
{
    SetDlgItemTextById(IDC_STATICGENERATORS, kIdsCoolGenerators);
    SetDlgItemTextById(IDC_STATICCONSUMERS, kIdsCoolConsumers);
    SetDlgItemTextById(IDC_STATICOUTDOORTEMP, kIdsCoolOutdoor);
    SetDlgItemTextById(IDC_STATICFOOTNOTE, kIdsCoolFootnote);
    SetDlgItemTextById(IDC_STATICTARGETDP, kIdsCoolTargetDp);
    SetUnitLabel(GetLabel(IDC_UNITOUTDOORTEMP), PHYS_TEMP);
    SetUnitLabel(GetLabel(IDC_UNITTARGETDP), PHYS_LINDP);
    {
        // The list's own value: nothing to store or recompute while the grids are not built.
        const QSignalBlocker quiet(m_pEditOutdoor);
        m_pEditOutdoor->setText(FormatPhysValue(PHYS_TEMP, m_pGenerators->GetDesignOutdoorTemp(), false));
    }
    // Shown for information only: the edit is read-only and its text is not read back here.
    m_pEditTargetDp->setText(FormatPhysValue(PHYS_LINDP, PMTechValue(CDS_TechnicalParameter::ePipeTargDp), false));
    m_pToolTip = new CMyToolTipCtrl(this);
    m_pToolTip->AddToolForWindow(m_pEditTargetDp, CoolText(kIdsCoolTargetDpTip));
}

// ---- Grid layout ---------------------------------------------------------------------------

std::vector<double> CDlgIndSelPMSysVolCooling::ColumnWidths(int grid) const
{
    // The number of widths sets the number of columns, nine here and thirteen for the consumers,
    // so a new column needs an entry at its own position. Both rows of widths add up to 110;
    // taking from the filler at the end keeps that sum.
    if (grid == eGenerators)
        return {2, 32, 14, 14, 3, 4, 3, 8, 30};
    return {2, 22, 14, 8, 14, 3, 4, 4, 3, 6, 6, 8, 16};
}

void CDlgIndSelPMSysVolCooling::WriteHeaderCells(int grid)
{
    CSSheet* sheet = GetSheet(grid);
    const CUnitDatabase& units = CreateUnitDB();
    struct SHeader {
        int col;
        int title; // text id, 0: none
        int unit;  // quantity, -1: none
    };
    // Header row 1 takes the title and row 2 the unit. A missing unit is -1 rather than 0, so a
    // quantity numbered 0 still gets its unit written.
    const auto write = [&](std::initializer_list<SHeader> headers) {
        for (const SHeader& h : headers) {
            if (h.title)
                sheet->SetCellText(h.col, 1, CoolText(h.title));
            if (h.unit >= 0)
                sheet->SetCellText(h.col, 2, units.GetDefaultUnitName(h.unit));
        }
    };
    if (grid == eGenerators) {
        write({{eGenType, kIdsCoolGenerators, -1},
               {eGenPower, kIdsCoolCapacity, PHYS_POWER},
               {eGenContent, kIdsCoolContent, PHYS_VOLUME},
               {eGenSupply, kIdsCoolSupply, PHYS_TEMP},
               {eGenQuantity, kIdsCoolQuantity, -1}});
        return;
    }
    // The content column has title 0 here because its title needs a star appended and is written
    // separately below.
    write({{eConsType, kIdsCoolConsumers, -1},
           {eConsPower, kIdsCoolCapacity, PHYS_POWER},
           {eConsSurface, kIdsCoolSurface, PHYS_AREA},
           {eConsContent, 0, PHYS_VOLUME},
           {eConsSupply, kIdsCoolSupply, PHYS_TEMP},
           {eConsReturn, kIdsCoolReturn, PHYS_TEMP},
           {eConsRoom, kIdsCoolRoom, PHYS_TEMP},
           {eConsAirInlet, kIdsCoolAirInlet, PHYS_TEMP},
           {eConsQuantity, kIdsCoolQuantity, -1}});
    // The footnote under the grid explains the star.
    sheet->SetCellText(eConsContent, 1, CoolText(kIdsCoolContent) + QLatin1Char('*'));
}

std::vector<CDlgIndSelPMSysVolBase::SCheckColumn> CDlgIndSelPMSysVolCooling::CheckColumns(int grid) const
{
    // Each generator check box frees one column, so first, last and active column are the same.
    if (grid == eGenerators)
        return {{eGenContentByHand, eGenContent, eGenContent, eGenContent},
                {eGenSupplyByHand, eGenSupply, eGenSupply, eGenSupply}};
    // One check box frees both consumer temperatures, as the range from supply to return. The two
    // columns must stay adjacent, since a column put between them would be switched along with
    // them.
    return {{eConsContentByHand, eConsContent, eConsContent, eConsContent},
            {eConsTempsByHand, eConsSupply, eConsReturn, eConsSupply}};
}

bool CDlgIndSelPMSysVolCooling::IsNumberColumn(int grid, int col) const
{
    // Type and check-box columns are left out. The quantity is included, so its text has been
    // cleaned up by the time OnNumberEdited makes it whole.
    if (grid == eGenerators)
        return col == eGenPower || col == eGenContent || col == eGenSupply || col == eGenQuantity;
    return col == eConsPower || col == eConsSurface || col == eConsContent || col == eConsSupply
           || col == eConsReturn || col == eConsRoom || col == eConsAirInlet || col == eConsQuantity;
}

// ---- Rows ----------------------------------------------------------------------------------

void CDlgIndSelPMSysVolCooling::AddGeneratorRow(const QString& typeID, double power, double content,
                                                bool contentByHand, double supplyTemp, bool supplyByHand,
                                                int quantity, bool noStore)
{
    // Takes its numbers in the user's units. The check boxes start unchecked and are set again
    // below together with the editable cell, so the check mark and the kind of cell agree.
    const int row = AppendGridRow(eGenerators);
    SetCheckCell(eGenerators, eGenContentByHand, row, false);
    SetCheckCell(eGenerators, eGenSupplyByHand, row, false);
    FillTypeCombo(eGenerators, eGenType, row, kCoolGeneratorTable, typeID);
    SetNumberEditCell(eGenerators, eGenPower, row, FormatG(power));
    // Loading passes noStore because the item already exists. Storing it again would make
    // LoadGeneratorRows, which runs up to the list's count, add an item for each one it reads and
    // never reach the end.
    if (!noStore) {
        // The type is read back from the combo rather than taken from typeID: a new row passes an
        // empty ID, the combo then selects its first entry, and the item must hold what the row
        // shows. The quantity is not passed here; it reaches the item through UpdateItem on the
        // next recompute.
        m_pGenerators->AddGenerator(GetRowTypeID(eGenerators, eGenType, row), ConvertUserToSI(PHYS_POWER, power),
                                    CoolContentSI(content), m_dSupplyTemp);
        SetModified();
    }
    if (contentByHand) {
        SetCheckCell(eGenerators, eGenContentByHand, row, true);
        SetNumberEditCell(eGenerators, eGenContent, row, FormatG(content));
    } else {
        // A new row has content -1, so this cell reads -1 until RecomputeGeneratorRows writes the
        // computed content.
        SetStaticCell(eGenerators, eGenContent, row, FormatG(content));
    }
    if (supplyByHand) {
        SetCheckCell(eGenerators, eGenSupplyByHand, row, true);
        SetNumberEditCell(eGenerators, eGenSupply, row, FormatG(supplyTemp));
    } else {
        // The system's supply temperature is shown, not the supplyTemp argument, which counts only
        // when it is set by hand.
        SetStaticCell(eGenerators, eGenSupply, row, CoolUserG(PHYS_TEMP, m_dSupplyTemp));
    }
    SetNumberEditCell(eGenerators, eGenQuantity, row, QString::number(quantity));
}

void CDlgIndSelPMSysVolCooling::SetConsumerTypeCells(int row, const QString& typeID, double roomTemp,
                                                     double airInletTemp, double surface)
{
    // Gives the row the cells its type uses and turns the rest into empty grey ones. Any type
    // other than surface cooling and fan coil gets both temperatures. The numbers come in the
    // user's units.
    const bool surfaceCooling = typeID == kCoolSurfaceCooling;
    const bool fanCoil = typeID == kCoolFanCoil;
    if (surfaceCooling)
        SetNumberEditCell(eConsumers, eConsSurface, row, FormatG(surface));
    else
        SetStaticCell(eConsumers, eConsSurface, row, QString());
    // A temperature of 0 is replaced in the cell only. As RecomputeConsumerRows reads the cell,
    // the item takes over the shown 20 or 35 at the next recompute.
    if (surfaceCooling)
        SetStaticCell(eConsumers, eConsRoom, row, QString());
    else
        SetNumberEditCell(eConsumers, eConsRoom, row, FormatG(roomTemp == 0 ? kCoolShownRoomTemp : roomTemp));
    if (surfaceCooling || fanCoil)
        SetStaticCell(eConsumers, eConsAirInlet, row, QString());
    else
        SetNumberEditCell(eConsumers, eConsAirInlet, row,
                          FormatG(airInletTemp == 0 ? kCoolShownAirInletTemp : airInletTemp));
}

void CDlgIndSelPMSysVolCooling::AddConsumerRow(const QString& typeID, double power, double content,
                                               bool contentByHand, double supplyTemp, double returnTemp,
                                               bool tempsByHand, double roomTemp, double airInletTemp, int quantity,
                                               double surface, bool noStore)
{
    const int row = AppendGridRow(eConsumers);
    SetCheckCell(eConsumers, eConsContentByHand, row, false);
    SetCheckCell(eConsumers, eConsTempsByHand, row, false);
    FillTypeCombo(eConsumers, eConsType, row, kCoolConsumerTable, typeID);
    // Read after the combo is filled, because an empty or unknown typeID ends up as the first
    // entry, and both the cells below and the stored item depend on the type really selected.
    const QString type = GetRowTypeID(eConsumers, eConsType, row);
    SetNumberEditCell(eConsumers, eConsPower, row, FormatG(power));
    SetNumberEditCell(eConsumers, eConsQuantity, row, QString::number(quantity));
    SetConsumerTypeCells(row, type, roomTemp, airInletTemp, surface);
    if (contentByHand) {
        SetCheckCell(eConsumers, eConsContentByHand, row, true);
        SetNumberEditCell(eConsumers, eConsContent, row, FormatG(content));
    } else {
        SetStaticCell(eConsumers, eConsContent, row, FormatG(content));
    }
    if (tempsByHand) {
        SetCheckCell(eConsumers, eConsTempsByHand, row, true);
        SetNumberEditCell(eConsumers, eConsSupply, row, FormatG(supplyTemp));
        SetNumberEditCell(eConsumers, eConsReturn, row, FormatG(returnTemp));
    } else {
        // Without the check mark the row follows the system temperatures, whatever the arguments
        // say.
        SetStaticCell(eConsumers, eConsSupply, row, CoolUserG(PHYS_TEMP, m_dSupplyTemp));
        SetStaticCell(eConsumers, eConsReturn, row, CoolUserG(PHYS_TEMP, m_dReturnTemp));
    }
    // The row is complete at this point; a loaded row stops here because its item is already in
    // the list.
    if (noStore)
        return;
    m_pConsumers->AddConsumer(type, ConvertUserToSI(PHYS_POWER, power), CoolContentSI(content), m_dSupplyTemp,
                              m_dReturnTemp, tempsByHand, ConvertUserToSI(PHYS_TEMP, roomTemp),
                              ConvertUserToSI(PHYS_TEMP, airInletTemp), quantity, ConvertUserToSI(PHYS_AREA, surface));
    SetModified();
}

void CDlgIndSelPMSysVolCooling::LoadGeneratorRows()
{
    for (int i = 0; i < m_pGenerators->GetCount(); ++i) {
        const CColdGeneratorList::Item* item = m_pGenerators->GetItem(i);
        AddGeneratorRow(item->typeID, ConvertSIToUser(PHYS_POWER, item->power),
                        ConvertSIToUser(PHYS_VOLUME, item->content), item->contentByHand,
                        ConvertSIToUser(PHYS_TEMP, item->supplyTemp), item->supplyTempByHand, item->quantity, true);
    }
    // One pass after all rows are in place replaces the provisional texts of the computed cells
    // and brings the totals up to date. The pass itself does not mark the dialog modified, so
    // loading alone gives Cancel no reason to ask.
    RecomputeGeneratorRows();
}

void CDlgIndSelPMSysVolCooling::LoadConsumerRows()
{
    for (int i = 0; i < m_pConsumers->GetCount(); ++i) {
        const CColdConsumersList::Item* item = m_pConsumers->GetItem(i);
        AddConsumerRow(item->typeID, ConvertSIToUser(PHYS_POWER, item->power),
                       ConvertSIToUser(PHYS_VOLUME, item->content), item->contentByHand,
                       ConvertSIToUser(PHYS_TEMP, item->supplyTemp), ConvertSIToUser(PHYS_TEMP, item->returnTemp),
                       item->tempByHand, ConvertSIToUser(PHYS_TEMP, item->roomTemp),
                       ConvertSIToUser(PHYS_TEMP, item->airInletTemp), item->quantity,
                       ConvertSIToUser(PHYS_AREA, item->surface), true);
    }
    RecomputeConsumerRows();
}

void CDlgIndSelPMSysVolCooling::LoadRows(int grid)
{
    grid == eGenerators ? LoadGeneratorRows() : LoadConsumerRows();
}

void CDlgIndSelPMSysVolCooling::AddDefaultRow(int grid)
{
    // The empty ID selects the first catalogue entry, content -1 means computed, the quantity is
    // 1, and false makes the row go into the list. The power of 0 does not pass validation, which
    // asks for more than 0, so the new row stays invalid until a power is typed.
    if (grid == eGenerators)
        AddGeneratorRow(QString(), 0, -1, false, -1, false, 1, false);
    else
        AddConsumerRow(QString(), 0, -1, false, 0, 0, false, 0, 0, 1, 0, false);
}

void CDlgIndSelPMSysVolCooling::RemoveListItem(int grid, int index)
{
    // The index is that of the list item, the grid row minus 3. It must not be negative:
    // ClearLists passes -1 to empty a whole list.
    grid == eGenerators ? m_pGenerators->RemoveAt(index) : m_pConsumers->RemoveAt(index);
}

// ---- Recomputation -------------------------------------------------------------------------

void CDlgIndSelPMSysVolCooling::RecomputeGeneratorRows()
{
    // With two generators the new row is 5, so rows 3 and 4 are read into items 0 and 1. Grid and
    // list must hold the same number of entries in the same order, or values land in the wrong
    // item.
    for (int row = kFirstDataRow; row < GetNewRow(eGenerators); ++row) {
        const QString type = GetRowTypeID(eGenerators, eGenType, row);
        const double power = ReadCellSI(eGenerators, eGenPower, row, PHYS_POWER);
        const bool contentByHand = IsCellChecked(eGenerators, eGenContentByHand, row);
        // A content of -1 tells the list to work the content out itself; the result is read back
        // from the item after UpdateItem.
        double content = -1;
        if (contentByHand) {
            content = ReadCellSI(eGenerators, eGenContent, row, PHYS_VOLUME);
            GetSheet(eGenerators)->SetBackColor(eGenContent, row, eGenContent, row, kTypedBack, false);
        }
        const bool supplyByHand = IsCellChecked(eGenerators, eGenSupplyByHand, row);
        double supply = m_dSupplyTemp;
        if (supplyByHand) {
            supply = ReadCellSI(eGenerators, eGenSupply, row, PHYS_TEMP);
            GetSheet(eGenerators)->SetBackColor(eGenSupply, row, eGenSupply, row, kTypedBack, false);
        }
        qint32 quantity = 0;
        ParseLong(CellText(eGenerators, eGenQuantity, row), quantity);
        const int index = row - kFirstDataRow;
        m_pGenerators->UpdateItem(index, type, power, content, supply, supplyByHand, quantity);
        const CColdGeneratorList::Item* item = m_pGenerators->GetItem(index);
        // Only computed cells are rewritten. A cell set by hand keeps its text as typed, so a
        // half-typed number is not reformatted under the user.
        if (!contentByHand)
            SetStaticCell(eGenerators, eGenContent, row, FormatPhysValue(PHYS_VOLUME, item->content, false));
        if (!supplyByHand)
            SetStaticCell(eGenerators, eGenSupply, row, CoolUserG(PHYS_TEMP, item->supplyTemp));
    }
    UpdateTotals();
}

void CDlgIndSelPMSysVolCooling::RecomputeConsumerRows()
{
    for (int row = kFirstDataRow; row < GetNewRow(eConsumers); ++row) {
        const int index = row - kFirstDataRow;
        // Fetched before UpdateItem stores the new type, because a change of type is noticed only
        // by comparing the selected type with the one in the item. Example in degC: a fan coil
        // whose item has air inlet 0 becomes an air handler, the cell shows 35, and 35 is then
        // read and stored below.
        const CColdConsumersList::Item* item = m_pConsumers->GetItem(index);
        const QString type = GetRowTypeID(eConsumers, eConsType, row);
        // A type just chosen shows the cells it uses, with what the item kept for them; they are
        // read below so that the content is computed from what the row shows.
        const bool ownCells = type == kCoolSurfaceCooling || type == kCoolFanCoil || type == kCoolAirHandler;
        if (item && type != item->typeID && ownCells)
            SetConsumerTypeCells(row, type, ConvertSIToUser(PHYS_TEMP, item->roomTemp),
                                 ConvertSIToUser(PHYS_TEMP, item->airInletTemp),
                                 ConvertSIToUser(PHYS_AREA, item->surface));
        const double power = ReadCellSI(eConsumers, eConsPower, row, PHYS_POWER);
        const double room = ReadCellSI(eConsumers, eConsRoom, row, PHYS_TEMP);
        const double airInlet = ReadCellSI(eConsumers, eConsAirInlet, row, PHYS_TEMP);
        const double surface = ReadCellSI(eConsumers, eConsSurface, row, PHYS_AREA);
        qint32 quantity = 0;
        ParseLong(CellText(eConsumers, eConsQuantity, row), quantity);
        const bool contentByHand = IsCellChecked(eConsumers, eConsContentByHand, row);
        double content = -1;
        if (contentByHand) {
            content = ReadCellSI(eConsumers, eConsContent, row, PHYS_VOLUME);
            GetSheet(eConsumers)->SetBackColor(eConsContent, row, eConsContent, row, kTypedBack, false);
        }
        const bool tempsByHand = IsCellChecked(eConsumers, eConsTempsByHand, row);
        // The system temperatures stand in unless the row's own are checked, so unchecking the box
        // brings the item back to them.
        double supply = m_dSupplyTemp, ret = m_dReturnTemp;
        if (tempsByHand) {
            supply = ReadCellSI(eConsumers, eConsSupply, row, PHYS_TEMP);
            ret = ReadCellSI(eConsumers, eConsReturn, row, PHYS_TEMP);
            GetSheet(eConsumers)->SetBackColor(eConsSupply, row, eConsSupply, row, kTypedBack, false);
            GetSheet(eConsumers)->SetBackColor(eConsReturn, row, eConsReturn, row, kTypedBack, false);
        }
        m_pConsumers->UpdateItem(index, type, power, content, supply, ret, tempsByHand, room, airInlet, quantity,
                                 surface);
        // The item is asked for again after UpdateItem, so the cell shows the content computed
        // from this row's current values.
        if (!contentByHand)
            SetStaticCell(eConsumers, eConsContent, row,
                          FormatPhysValue(PHYS_VOLUME, m_pConsumers->GetItem(index)->content, false));
        if (!tempsByHand) {
            SetStaticCell(eConsumers, eConsSupply, row, CoolUserG(PHYS_TEMP, m_dSupplyTemp));
            SetStaticCell(eConsumers, eConsReturn, row, CoolUserG(PHYS_TEMP, m_dReturnTemp));
        }
    }
    UpdateTotals();
}

void CDlgIndSelPMSysVolCooling::RecomputeRows(int grid)
{
    grid == eGenerators ? RecomputeGeneratorRows() : RecomputeConsumerRows();
}

void CDlgIndSelPMSysVolCooling::OnNumberEdited(int grid, int col, int row)
{
    if (!(grid == eGenerators ? col == eGenQuantity : col == eConsQuantity))
        return;
    // Quantities are whole: "2.7" becomes "2", whatever the typed number (clamped to the range).
    const QString text = CellText(grid, col, row);
    double value = 0;
    ParseDouble(text, value);
    // Must come before the clamp: std::clamp does not bring a NaN into range, and converting one
    // to an integer is undefined.
    if (!std::isfinite(value))
        value = 0;
    // Clamping before the conversion keeps it defined: 3000000000 becomes 2147483647. Truncation
    // goes towards zero, so -2.7 becomes -2.
    const auto whole = qint32(std::trunc(std::clamp(value, double(INT_MIN), double(INT_MAX))));
    const QString formatted = QString::number(whole);
    // Written only when the text differs, so an open editor already holding a plain whole number
    // is left alone.
    if (formatted != text)
        WriteCellText(grid, col, row, formatted);
}

// ---- Validation ----------------------------------------------------------------------------

bool CDlgIndSelPMSysVolCooling::ValidateGeneratorRows()
{
    bool valid = true;
    for (int row = GetNewRow(eGenerators) - 1; row >= kFirstDataRow; --row) {
        // The check stands to the left of && on purpose: it then runs for each row even after an
        // earlier one failed, and sets or clears that row's frame. With valid first, later rows
        // would keep stale frames. A computed content that is not above 0 also makes the grid
        // invalid, but is framed only when typed by hand.
        valid = CheckNumberCell(eGenerators, eGenContent, row, IsCellChecked(eGenerators, eGenContentByHand, row))
                && valid;
        valid = CheckNumberCell(eGenerators, eGenPower, row, true) && valid;
    }
    return FinishValidation(eGenerators, valid);
}

bool CDlgIndSelPMSysVolCooling::CheckConsumerTemp(int col, int row, bool surfaceCooling)
{
    double value = 0;
    // Only a text that reads fully as a number goes on to the comparison with the system
    // temperatures.
    bool valid = ParseCell(GetSheet(eConsumers), col, row, &value) == PARSE_VALID;
    // Surface cooling runs warmer than the chillers' water (above the dew point): its
    // temperatures are not bound to the system's.
    if (valid && !surfaceCooling) {
        const double si = ConvertUserToSI(PHYS_TEMP, value);
        // Compared in SI, as the system temperatures are held that way; equality passes. With a
        // system of 7 and 12 degC, a supply of 12 is accepted and 13 refused, a return of 7 is
        // accepted and 6 refused.
        valid = col == eConsSupply ? si <= m_dReturnTemp : si >= m_dSupplyTemp;
    }
    FrameCell(eConsumers, col, row, !valid);
    return valid;
}

bool CDlgIndSelPMSysVolCooling::ValidateConsumerRows()
{
    bool valid = true;
    for (int row = GetNewRow(eConsumers) - 1; row >= kFirstDataRow; --row) {
        const QString type = GetRowTypeID(eConsumers, eConsType, row);
        const bool surfaceCooling = type == kCoolSurfaceCooling;
        // A cell the type does not use is never invalid: its frame goes.
        const auto numberIfUsed = [this, row](int col, bool used) {
            // Asks only that the text reads as a number, so 0 passes here, unlike power and
            // content, which must be above 0. The value itself is not needed, hence the null
            // pointer.
            const bool ok = !used || ParseCell(GetSheet(eConsumers), col, row, nullptr) == PARSE_VALID;
            FrameCell(eConsumers, col, row, !ok);
            return ok;
        };
        // The checks stay on the left of && here too, so that one bad cell does not stop the
        // others in the row from being framed or cleared.
        valid = CheckNumberCell(eConsumers, eConsContent, row,
                                IsCellChecked(eConsumers, eConsContentByHand, row))
                && valid;
        valid = CheckNumberCell(eConsumers, eConsPower, row, true) && valid;
        valid = CheckConsumerTemp(eConsSupply, row, surfaceCooling) && valid;
        valid = CheckConsumerTemp(eConsReturn, row, surfaceCooling) && valid;
        valid = numberIfUsed(eConsRoom, !surfaceCooling) && valid;
        valid = numberIfUsed(eConsAirInlet, type == kCoolAirHandler) && valid;
        valid = numberIfUsed(eConsSurface, surfaceCooling) && valid;
    }
    // A grid without data rows skips the loop and counts as valid.
    return FinishValidation(eConsumers, valid);
}

bool CDlgIndSelPMSysVolCooling::ValidateRows(int grid)
{
    return grid == eGenerators ? ValidateGeneratorRows() : ValidateConsumerRows();
}

// ---- Lists, totals, outdoor temperature ----------------------------------------------------

bool CDlgIndSelPMSysVolCooling::AreListsEmpty() const
{
    // Only items count: an outdoor temperature or other volume on its own still leaves the lists
    // empty.
    return m_pGenerators->GetCount() == 0 && m_pConsumers->GetCount() == 0;
}

void CDlgIndSelPMSysVolCooling::ClearLists()
{
    // An index of -1 removes all items at once.
    m_pGenerators->RemoveAt(-1);
    m_pConsumers->RemoveAt(-1);
    // This value is not an item, so emptying the list is not relied on to clear it. OnResetDone
    // afterwards brings the edit's text into line.
    m_pGenerators->SetDesignOutdoorTemp(0);
}

void CDlgIndSelPMSysVolCooling::RestoreLists()
{
    // The contents are copied back into the caller's own lists; the pointers do not change, so the
    // caller sees the restored values.
    m_pGenerators->CopyFrom(&m_GeneratorsCopy);
    m_pConsumers->CopyFrom(&m_ConsumersCopy);
}

double CDlgIndSelPMSysVolCooling::GetOtherVolume() const { return m_pConsumers->GetOtherVolume(); }

void CDlgIndSelPMSysVolCooling::SetOtherVolume(double volume) { m_pConsumers->SetOtherVolume(volume); }

CDlgIndSelPMSysVolBase::STotals CDlgIndSelPMSysVolCooling::ComputeTotals()
{
    STotals totals;
    totals.generatorPower = m_pGenerators->GetTotalPower();
    totals.generatorContent = m_pGenerators->GetTotalContent();
    totals.consumerPower = m_pConsumers->GetTotalPower();
    // The list's total includes the other volume, which the totals must leave out: a total of 250
    // with 50 of other volume gives 200.
    totals.consumerContent = m_pConsumers->GetTotalContent(m_dSupplyTemp, m_dReturnTemp) - GetOtherVolume();
    return totals;
}

void CDlgIndSelPMSysVolCooling::OnResetDone()
{
    // Its change handler stores the 0.
    m_pEditOutdoor->setText(FormatPhysValue(PHYS_TEMP, 0.0, false));
}

void CDlgIndSelPMSysVolCooling::OnEnChangeOutdoorTemp()
{
    double value = 0;
    // Any status but PARSE_INVALID is accepted here, whereas CheckConsumerTemp insists on
    // PARSE_VALID.
    const int status = ParseDouble(m_pEditOutdoor->text(), value);
    // The limits apply to the number as typed; a refused text stays in the edit, 0 is stored.
    m_bOutdoorTempValid = status != PARSE_INVALID && value >= kOutdoorMin && value <= kOutdoorMax;
    const double stored = m_bOutdoorTempValid ? ConvertUserToSI(PHYS_TEMP, value) : 0.0;
    // Retyping 30 as 30.0 stores the same value and does not mark the dialog modified. Refused
    // text counts as 0, so it does mark it when another value was stored.
    if (stored != m_pGenerators->GetDesignOutdoorTemp()) {
        m_pGenerators->SetDesignOutdoorTemp(stored);
        SetModified();
    }
    // Runs after the temperature is stored, so the generator rows are worked out by a list that
    // already holds the new value. The OK button comes last because the validity flag may have
    // changed even when the stored number has not.
    RecomputeGeneratorRows();
    UpdateOkButton();
}
