// The product rows of the pressure-maintenance page: the five writers (vessel, control unit,
// water make-up, refill, vacuum degasser), references, quantity and prices, and the articles of
// one selection for the order list.

#include "selprod/pages/selprodpagepm.h"

#include "catalogue/dromel.h"
#include "catalogue/pagesetup.h"
#include "catalogue/productset.h"
#include "catalogue/refill.h"
#include "catalogue/vessel.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/ssgrid.h"
#include "pressure/model/pminputuser.h"
#include "project/selectedinfos.h"
#include "project/sselpmaint.h"
#include "selprod/articles/articlegroup.h"

namespace {

constexpr qintptr kPmrAlignTop = 0x100000;
constexpr qintptr kPmrAlignMiddle = 0x200000;
constexpr int kPmrBorderSolid = 1;
// This 12 is handed to UnderlineRow as a line style; it is not a combination of edges like the 12
// used for SetBorder in the data grid.
constexpr int kPmrBorderThin = 12;

constexpr int kPmrIdsBuffer = 24352;
// Vessel labels by CDB_Vessel::GetVesselType 0 to 5.
constexpr int kPmrVesselLabels[] = {24225, 24349, 24222, 24223, 24224, 24350};
constexpr int kPmrIdsCompressorUnit = 24226;
constexpr int kPmrIdsPumpUnit = 24227;
constexpr int kPmrIdsMakeUp = 24325;
constexpr int kPmrIdsDegasser = 24326;
constexpr int kPmrIdsRefill = 24595;
constexpr int kPmrIdsPS = 24228;
constexpr int kPmrIdsPower = 24229;
constexpr int kPmrIdsSupplyVoltage = 24230;
constexpr int kPmrIdsConnection = 24231;
constexpr int kPmrIdsNominalVolume = 24232;
constexpr int kPmrIdsMaxPressure = 24233;
constexpr int kPmrIdsTempRange = 24234;
constexpr int kPmrIdsWeight = 24399;
constexpr int kPmrIdsMaxWeight = 24400;

QString PmrText(int id) { return AppServices().LoadLocalizedString(id); }
QString PmrLine(int id, const QString& value) { return PmrText(id) + QStringLiteral(" = ") + value; }

// The range of a product's rows in its block: from the header row above a grid's first product.
int PmrRangeStart(bool first, int row) { return first && row == 3 ? 2 : row; }

} // namespace

CPMInputUser* CSelProdPagePressMaint::Input(const CDS_SSelPMaint* sel) const
{
    // Null stands for no selection, no input, or an input of another class. The writers test for
    // it before they use the input.
    return sel ? dynamic_cast<CPMInputUser*>(sel->GetpInputUser()) : nullptr;
}

// The label, quantity, prices and article number share the product's first row, and the data lines
// go below it in column 4. The product must not be null here, since its article number is read
// without a test; the row writers check it beforehand.
int CSelProdPagePressMaint::WriteProductLines(CSheetDescription* sheet, int row, CData* product, const QString& label,
                                              const QStringList& lines, bool dashBelow, int quantity)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 1);
    WriteCellText(sheet, 4, row, label, false);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    int last = row;
    // The dash and the first data line share the cell in row + 1, and the lines are written later.
    // The dash therefore remains only when the page setup switches off every data line.
    if (dashBelow)
        last = WriteCellText(sheet, 4, row + 1, QStringLiteral("-"), false) - 1;
    // WriteCellText answers the row after the text it wrote, which lets a text take more than one
    // row. With row 3 and three one-row lines, these fill rows 4 to 6, next ends at 7 and last
    // becomes 6. Without lines last is 4 with the dash and 3 without it.
    int next = row + 1;
    for (const QString& line : lines)
        next = WriteCellText(sheet, 4, next, line, false);
    last = std::max(last, next - 1);
    WriteLineQuantityAndPrice(sheet, row, product, quantity);
    // The alignment has to be set after the quantity and price, because writing the quantity
    // changes the same pattern property to another alignment.
    grid->SetTextPatternProperty(TP_HALIGN, kPmrAlignTop);
    // The dash is a placeholder in the cell that WriteArticleNumber is given next. In the opposite
    // order it would overwrite the article number.
    WriteCellText(sheet, 5, row, QStringLiteral("-"), false);
    WriteArticleNumber(sheet, 5, row, product, product->GetArtNum(true));
    return last;
}

QStringList CSelProdPagePressMaint::VesselLines(const CDB_Vessel* vessel, CDS_SSelPMaint* sel) const
{
    // Each field switched on in the page setup adds one line, and the order of the tests is the
    // order on the page. With all of them off the list is empty.
    QStringList lines;
    if (IsField(epfORVATOINFOPRODUCTNAME))
        lines << vessel->GetName();
    if (IsField(epfORVATOINFOPRODUCTCONNECTION))
        lines << PmrLine(kPmrIdsConnection, vessel->GetConnect());
    if (IsField(epfORVATOINFOPRODUCTNOMINALVOLUME))
        lines << PmrLine(kPmrIdsNominalVolume, PhysText(PHYS_VOLUME, vessel->GetNominalVolume(), true));
    if (IsField(epfORVATOINFOPRODUCTMAXPRESSURE))
        lines << PmrLine(kPmrIdsMaxPressure, PhysText(PHYS_PRESSURE, vessel->GetPmax(), true));
    if (IsField(epfORVATOINFOPRODUCTTEMPRANGE))
        lines << PmrLine(kPmrIdsTempRange, vessel->GetTempRange(true));
    if (IsField(epfORVATOINFOPRODUCTWEIGHT))
        lines << PmrLine(kPmrIdsWeight, PhysText(PHYS_MASS, vessel->GetWeight(), true));
    if (IsField(epfORVATOINFOPRODUCTMAXWEIGHT)) {
        const CPMInputUser* in = Input(sel);
        // The filled weight depends on the lowest temperature of the input, so the same vessel can
        // show different values in two selections. The -1 marks a missing input, and a negative
        // result of the computation is shown as a dash as well.
        const double filled =
            in ? ComputeWeightWhenFilled(vessel->GetWeight(), vessel->GetNominalVolume(), in->GetMinTemperature()) : -1;
        // Without the project's fluid the weight cannot be told.
        lines << PmrLine(kPmrIdsMaxWeight, filled < 0 ? QStringLiteral("-") : PhysText(PHYS_MASS, filled, true));
    }
    return lines;
}

QStringList CSelProdPagePressMaint::DromelLines(const CDB_Dromel* unit, bool dashForNoPower) const
{
    QStringList lines;
    if (IsField(epfDROMELINFOPRODUCTNAME))
        lines << unit->GetName();
    if (IsField(epfDROMELINFOPRODUCTPS))
        lines << PmrLine(kPmrIdsPS, PhysText(PHYS_PRESSURE, unit->GetPmax(), true));
    // The test is written as not greater than zero, so a power that is not a number also gives a
    // dash. Only the make-up rows ask for this; the control unit and the degasser show a power of
    // 0 as a value.
    if (IsField(epfDROMELINFOPRODUCTPOWER))
        lines << PmrLine(kPmrIdsPower, dashForNoPower && !(unit->GetPower() > 0) ? QStringLiteral("-")
                                                                                 : PhysText(PHYS_POWER, unit->GetPower(), true));
    if (IsField(epfDROMELINFOPRODUCTSUPPLYVOLTAGE))
        lines << PmrLine(kPmrIdsSupplyVoltage, unit->GetPowerSupplyStr());
    return lines;
}

int CSelProdPagePressMaint::WriteProductAccessories(CSheetDescription* sheet, int last, CAccessoryList& list, int quantity,
                                                    int factor, CRowBlock* block)
{
    // With accessories there are two borders, one between the product and its list and a closing
    // one under the last accessory. Without them only the closing border is drawn, directly under
    // the product's lines.
    if (list.GetCount() > 0) {
        UnderlineRow(sheet, last, kPmrBorderThin);
        last = WriteAccessories(sheet, last, list, quantity, factor, &Block(block));
    }
    UnderlineRow(sheet, last, kPmrBorderSolid);
    return last;
}

int CSelProdPagePressMaint::WriteVesselRows(CSheetDescription* sheet, int row, CDB_Vessel* vessel, CDS_SSelPMaint* sel,
                                            int quantity, bool first, bool buffer, CRowBlock* block)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    // A quantity of 0 counts as no vessel: nothing is written, and the unchanged row tells the
    // caller so. The input is required too, even though only the filled weight uses it.
    if (!grid || !sel || !vessel || !Input(sel) || quantity == 0)
        return row;
    const int type = vessel->GetVesselType();
    // Being a buffer outranks the vessel's own type. Otherwise the type is the index into the
    // label table, so type 2 gives 24222; the range test keeps a type outside 0 to 5 from reading
    // past the table and leaves the label empty.
    const QString label = buffer                     ? PmrText(kPmrIdsBuffer)
                          : type >= 0 && type <= 5 ? PmrText(kPmrVesselLabels[type])
                                                   : QString();
    const int last = WriteProductLines(sheet, row, vessel, label, VesselLines(vessel, sel), true, quantity);
    UnderlineRow(sheet, last, kPmrBorderSolid);
    // A first product at row 3 gets a range from row 2, so that the column header belongs to it as
    // well. A product further down, say at row 9, starts its range at 9.
    Block(block).AddRowRange(PmrRangeStart(first, row), last, vessel);
    return SSGetMaxRows(grid);
}

int CSelProdPagePressMaint::WriteUnitRows(CSheetDescription* sheet, int row, CDS_SSelPMaint* sel, bool first,
                                          CRowBlock* block)
{
    auto* unit = sel ? dynamic_cast<CDB_Dromel*>(sel->GetDromelIDPtr().MP) : nullptr;
    if (!sheet || !sheet->GetSSheetPointer() || !unit)
        return row;
    // The number of units in one solution is multiplied by the quantity of the selection: 2 units
    // in a selection ordered 3 times show as 6. The accessory list gets the two numbers
    // separately.
    const int count = sel->GetDromelNumber();
    // Every unit type other than the compressor is labelled as a pump unit.
    const QString label = PmrText(unit->GetDromelType() == CDB_Dromel::kCompressor ? kPmrIdsCompressorUnit : kPmrIdsPumpUnit);
    int last = WriteProductLines(sheet, row, unit, label, DromelLines(unit, false), false, count * Quantity(sel));
    // The references are joined over the unit's own lines, so they have to be written while last
    // still means the end of those lines. After the next step it would include the accessories.
    WriteReferences(sheet, sel, row, last);
    last = WriteProductAccessories(sheet, last, sel->GetDromelAccessoryList(), Quantity(sel), count, block);
    // Added after the accessories, so the unit's range reaches down to its last accessory row.
    Block(block).AddRowRange(PmrRangeStart(first, row), last, unit);
    return last;
}

int CSelProdPagePressMaint::WriteDegasserRows(CSheetDescription* sheet, int row, CDS_SSelPMaint* sel, bool first,
                                              CRowBlock* block)
{
    auto* degasser = sel ? dynamic_cast<CDB_DromelBrumoSkelo*>(sel->GetDegasserIDPtr().MP) : nullptr;
    if (!sheet || !sheet->GetSSheetPointer() || !degasser)
        return row;
    const int count = sel->GetDegasserNumber();
    int last = WriteProductLines(sheet, row, degasser, PmrText(kPmrIdsDegasser), DromelLines(degasser, false), false,
                                 count * Quantity(sel));
    // No references are written for the degasser, so columns 2 and 3 stay as they are beside its
    // rows.
    last = WriteProductAccessories(sheet, last, sel->GetDegasserAccessoryList(), Quantity(sel), count, block);
    Block(block).AddRowRange(PmrRangeStart(first, row), last, degasser);
    return last;
}

int CSelProdPagePressMaint::WriteRefillRows(CSheetDescription* sheet, int row, CDS_SSelPMaint* sel, bool first,
                                            bool withReferences, CRowBlock* block)
{
    auto* refill = sel ? dynamic_cast<CDB_BrumoRefill*>(sel->GetRefillIDPtr().MP) : nullptr;
    if (!sheet || !sheet->GetSSheetPointer() || !refill)
        return row;
    QStringList lines;
    // The refill follows the water make-up switches of the page setup, whereas the make-up devices
    // further down use the switches of the control unit through DromelLines. Changing one group of
    // switches leaves the other rows alone.
    if (IsField(epfWATERMAKEUPINFOPRODUCTNAME))
        lines << refill->GetName();
    if (IsField(epfWATERMAKEUPINFOPRODUCTFUNCTIONS))
        lines << refill->GetFunctionsStr();
    if (IsField(epfWATERMAKEUPINFOPRODUCTCAPACITY))
        lines << refill->GetCapacityStr(true);
    if (IsField(epfWATERMAKEUPINFOPRODUCTHEIGHT))
        lines << PhysText(PHYS_LENGTH, refill->m_dHeight, true);
    if (IsField(epfWATERMAKEUPINFOPRODUCTWEIGHT))
        lines << PhysText(PHYS_MASS, refill->m_dWeight, true);
    const int count = sel->GetRefillNumber();
    int last = WriteProductLines(sheet, row, refill, PmrText(kPmrIdsRefill), lines, false, count * Quantity(sel));
    // The caller decides about the references, because they are joined over rows and would appear
    // a second time if another product of the same selection already carries them.
    if (withReferences)
        WriteReferences(sheet, sel, row, last);
    last = WriteProductAccessories(sheet, last, sel->GetRefillAccessoryList(), Quantity(sel), count, block);
    Block(block).AddRowRange(PmrRangeStart(first, row), last, refill);
    return last;
}

int CSelProdPagePressMaint::WriteMakeUpRows(CSheetDescription* sheet, int row, CDS_SSelPMaint* sel, bool first,
                                            CRowBlock* block)
{
    if (!sheet || !sheet->GetSSheetPointer() || !sel)
        return row;
    auto* set = dynamic_cast<CDB_Set*>(sel->GetWaterMakeUpSetIDPtr().MP);
    // A make-up is either a set of up to two devices or one single device. A set takes precedence:
    // the single reference is read only when there is none.
    CDB_DromelBrumoSkelo* products[2] = {};
    if (set) {
        products[0] = dynamic_cast<CDB_DromelBrumoSkelo*>(set->GetFirstIDPtr().MP);
        products[1] = dynamic_cast<CDB_DromelBrumoSkelo*>(set->GetSecondIDPtr().MP);
    } else {
        products[0] = dynamic_cast<CDB_DromelBrumoSkelo*>(sel->GetWaterMakeUpIDPtr().MP);
    }
    if (!products[0] && !products[1])
        return row;
    const int count = sel->GetWaterMakeUpNumber();
    const int quantity = count * Quantity(sel);
    // The value row - 1 does not survive: at least one device exists at this point, so one of the
    // two writes below replaces it.
    int start = row, last = row - 1;
    // The first device of a set gets its own rows and its own range, and the second continues
    // below. If the first fills rows 10 to 13, start becomes 14. Both devices show the full
    // quantity.
    if (set && products[0]) {
        // The first of a set ends at its own data lines.
        last = WriteProductLines(sheet, row, products[0], PmrText(kPmrIdsMakeUp), DromelLines(products[0], true), false,
                                 quantity);
        UnderlineRow(sheet, last, kPmrBorderSolid);
        Block(block).AddRowRange(PmrRangeStart(first, row), last, products[0]);
        start = last + 1;
    }
    // The accessories hang below this product, the second of a set or the single device. When a
    // set has only its first device, they follow directly below that one.
    CDB_DromelBrumoSkelo* lastProduct = set ? products[1] : products[0];
    if (lastProduct)
        last = WriteProductLines(sheet, start, lastProduct, PmrText(kPmrIdsMakeUp), DromelLines(lastProduct, true), false,
                                 quantity);
    last = WriteProductAccessories(sheet, last, sel->GetWaterMakeUpAccessoryList(), Quantity(sel), count, block);
    if (lastProduct)
        Block(block).AddRowRange(set ? start : PmrRangeStart(first, start), last, lastProduct);
    return last;
}

void CSelProdPagePressMaint::WriteReferences(CSheetDescription* sheet, CDS_SSelPMaint* sel, int firstRow, int lastRow)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    CSelectedInfos* infos = sel ? sel->GetpSelInfos() : nullptr;
    if (!grid || !infos || lastRow < firstRow)
        return;
    // The rows must exist before cells are joined across them. Rows 3 to 7 give a span of 7 - 3 +
    // 1 = 5; the test above keeps the span from becoming zero or negative.
    EnsureRowCount(sheet, lastRow);
    grid->AddCellSpan(2, firstRow, 1, lastRow - firstRow + 1);
    grid->AddCellSpan(3, firstRow, 1, lastRow - firstRow + 1);
    StartDataRows(grid);
    grid->SetTextPatternProperty(TP_WORDWRAP, 1);
    grid->SetTextPatternProperty(TP_HALIGN, kPmrAlignTop);
    grid->SetCellText(2, firstRow, infos->GetReference(0));
    grid->SetCellText(3, firstRow, infos->GetReference(1));
    // Word wrap is wanted only for the two reference texts; it is turned off again so that cells
    // written later with this pattern do not inherit it.
    grid->SetTextPatternProperty(TP_WORDWRAP, 0);
    grid->SetTextPatternProperty(TP_HALIGN, kPmrAlignMiddle);
    // An index of 0 means that the selection has no remark number, and column 9 stays empty.
    if (IsField(epfREMARK) && infos->GetTempIndex() != 0)
        grid->SetCellText(9, firstRow, QString::number(infos->GetTempIndex()));
}

void CSelProdPagePressMaint::WriteLineQuantityAndPrice(CSheetDescription* sheet, int row, CData* product, int quantity)
{
    CSSheet* grid = sheet ? sheet->GetSSheetPointer() : nullptr;
    if (!grid)
        return;
    if (IsField(epfQUANTITY)) {
        grid->SetTextPatternProperty(TP_HALIGN, kPmrAlignMiddle);
        WriteCellText(sheet, 6, row, QString::number(quantity), false);
    }
    // When prices are not in use, the price columns are left untouched and do not even get dashes.
    if (!Options().bPriceUsed)
        return;
    // A missing product counts as price 0, and any price that is not above 0 shows as a dash in
    // both columns, so an unknown price never looks like a free article.
    const double price = product ? ArticlePrice(product->GetArtNum()) : 0.0;
    // Two decimals, as on every other page.
    WriteCellText(sheet, 7, row,
                  IsField(epfSALEUNITPRICE) && price > 0 ? QString(FormatDouble(price, 2, 2, false)) : QStringLiteral("-"),
                  false);
    // The total is computed from the unrounded unit price. A price of 10.004 shows as 10.00, but 5
    // pieces give 50.02 and not 50.00.
    WriteCellText(sheet, 8, row,
                  IsField(epfSALETOTALPRICE) && price > 0 ? QString(FormatDouble(quantity * price, 2, 2, false))
                                                          : QStringLiteral("-"),
                  false);
}

void CSelProdPagePressMaint::AddPressMaintArticles(CDS_SSelPMaint* sel)
{
    if (!GetArticleGroupList() || !sel)
        return;
    const int q = Quantity(sel);
    CArticleGroup group;
    // A pressure-maintenance solution is ordered as chosen: never merged with another's.
    group.SetMergeable(false);
    if (auto* unit = dynamic_cast<CDB_Dromel*>(sel->GetDromelIDPtr().MP)) {
        // Each product is added with its number per solution times q. Its accessories are attached
        // to the container answered here and receive q and the number per solution as separate
        // values, in line with the product rows.
        CArticleContainer* c = group.AddArticle(unit, sel->GetDromelNumber() * q, false);
        AddAccessoryListArticles(sel->GetDromelAccessoryList(), c, q, false, sel->GetDromelNumber());
    }
    if (auto* vessel = dynamic_cast<CDB_Vessel*>(sel->GetVesselIDPtr().MP)) {
        CArticleContainer* c = group.AddArticle(vessel, sel->GetVesselNumber() * q, false);
        // Primary and secondary vessels share one accessory list, so its factor is the sum of
        // both: 1 primary and 2 secondary vessels count as 3. The list hangs on the primary
        // vessel's container, and the secondary vessel below is added without accessories.
        AddAccessoryListArticles(sel->GetVesselAccessoryList(), c, q, false,
                                 sel->GetVesselNumber() + sel->GetSecondaryVesselNumber());
    }
    // The accessor names do not match the roles here. The vessel behind GetIntermVesselIDPtr is
    // counted with the secondary number, and the one behind GetSecondaryVesselIDPtr is the buffer;
    // the intermediate vessel comes from the additional product.
    if (auto* secondary = dynamic_cast<CDB_Vessel*>(sel->GetIntermVesselIDPtr().MP))
        group.AddArticle(secondary, sel->GetSecondaryVesselNumber() * q, false);
    if (auto* intermediate = dynamic_cast<CDB_Product*>(sel->GetAdditionalProductIDPtr().MP)) {
        CArticleContainer* c = group.AddArticle(intermediate, sel->GetAdditionalProductNumber() * q, false);
        AddAccessoryListArticles(sel->GetAdditionalProductAccessoryList(), c, q, false, sel->GetAdditionalProductNumber());
    }
    // The buffer has no number of its own: there is one for each control unit, so 2 units in a
    // selection ordered 3 times need 6 buffers.
    if (auto* buffer = dynamic_cast<CDB_Vessel*>(sel->GetSecondaryVesselIDPtr().MP))
        group.AddArticle(buffer, sel->GetDromelNumber() * q, false);
    if (auto* degasser = dynamic_cast<CDB_DromelBrumoSkelo*>(sel->GetDegasserIDPtr().MP)) {
        CArticleContainer* c = group.AddArticle(degasser, sel->GetDegasserNumber() * q, false);
        AddAccessoryListArticles(sel->GetDegasserAccessoryList(), c, q, false, sel->GetDegasserNumber());
    }
    std::vector<CDB_DromelBrumoSkelo*> makeUps;
    if (auto* set = dynamic_cast<CDB_Set*>(sel->GetWaterMakeUpSetIDPtr().MP)) {
        // References of the set that are empty or point to another class are skipped, so a set may
        // contribute one device or none.
        for (const IDPTR& ref : {set->GetFirstIDPtr(), set->GetSecondIDPtr()})
            if (auto* p = dynamic_cast<CDB_DromelBrumoSkelo*>(ref.MP))
                makeUps.push_back(p);
    } else if (auto* device = dynamic_cast<CDB_DromelBrumoSkelo*>(sel->GetWaterMakeUpIDPtr().MP)) {
        makeUps.push_back(device);
    }
    // The accessories belong to the make-up as a whole and are attached once, to the last device,
    // as on the page. Adding them inside the loop would count them twice for a set of two.
    CArticleContainer* lastMakeUp = nullptr;
    for (CDB_DromelBrumoSkelo* p : makeUps)
        lastMakeUp = group.AddArticle(p, sel->GetWaterMakeUpNumber() * q, false);
    AddAccessoryListArticles(sel->GetWaterMakeUpAccessoryList(), lastMakeUp, q, false, sel->GetWaterMakeUpNumber());
    if (auto* refill = dynamic_cast<CDB_BrumoRefill*>(sel->GetRefillIDPtr().MP)) {
        CArticleContainer* c = group.AddArticle(refill, sel->GetRefillNumber() * q, false);
        AddAccessoryListArticles(sel->GetRefillAccessoryList(), c, q, false, sel->GetRefillNumber());
    }
    // The group is handed over last, when it holds all products and accessories of the selection.
    AddArticleGroup(&group);
}
