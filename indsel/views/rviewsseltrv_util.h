#pragma once
// What the radiator-set view's sheet files share: the column layouts of its three valve sheets
// (supply thermostatic 1, flow-limited 2, return 7), their header tables and the small cell
// formatters. Internal to indsel/views/rviewsseltrv*.cpp.
//
// Invariant: a layout's bands lie inside its sheet's columns (first band <= name <= temperature
// < pipe size <= pipe velocity < pointer = last). Values SI (Pa), shown in the user's units.

#include "indsel/views/rviewsseltrv.h"

#include "catalogue/characteristic.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "selection/selectedproducts.h"
#include "ui/textpattern.h"

namespace trvview {

using TrvV = CRViewSSelTrv;

// Static, centred cells in the grid's edit form.
constexpr quint32 kTrvStaticStyle = 0xA20000;
// Left alignment in the text pattern's edit-form style.
constexpr qintptr kTrvAlignLeft = 0x100000;
// Setting searches of GetSettingFromQDp: continuous.
constexpr int kTrvSearchContinuous = 1;

// Header of a column: title text id, and the unit of row 4 (-1 none, -2 the setting's text).
struct TrvHeader {
    int Col;
    int TitleId;
    int Quantity;
};
constexpr TrvHeader kTrvHeaders[] = {
    {TrvV::TrvColName, 22783, -1},        {TrvV::TrvColConnection, 22785, -1},
    {TrvV::TrvColVersion, 22786, -1},     {TrvV::TrvColPN, 22788, -1},
    {TrvV::TrvColSize, 22787, -1},        {TrvV::TrvColSetting, 22998, -2},
    {TrvV::TrvColDp, 22790, PHYS_DIFFPRESS}, {TrvV::TrvColDpFullOpen, 10131, PHYS_DIFFPRESS},
    {TrvV::TrvColTemp, 23397, PHYS_TEMP}, {TrvV::TrvColPipeSize, 22799, -1},
    {TrvV::TrvColPipeLinDp, 22804, PHYS_LINDP}, {TrvV::TrvColPipeV, 22805, PHYS_VELOCITY},
};
constexpr TrvHeader kFlcvHeaders[] = {
    {TrvV::FlcvColName, 22783, -1},        {TrvV::FlcvColConnection, 22785, -1},
    {TrvV::FlcvColVersion, 22786, -1},     {TrvV::FlcvColPN, 22788, -1},
    {TrvV::FlcvColSize, 22787, -1},        {TrvV::FlcvColSetting, 22998, -2},
    {TrvV::FlcvColDpMin, 22034, PHYS_DIFFPRESS}, {TrvV::FlcvColFlowRange, 23764, PHYS_FLOW},
    {TrvV::FlcvColTemp, 23397, PHYS_TEMP}, {TrvV::FlcvColPipeSize, 22799, -1},
    {TrvV::FlcvColPipeLinDp, 22804, PHYS_LINDP}, {TrvV::FlcvColPipeV, 22805, PHYS_VELOCITY},
};
constexpr TrvHeader kRvHeaders[] = {
    {TrvV::RvColName, 22783, -1},        {TrvV::RvColConnection, 22785, -1},
    {TrvV::RvColVersion, 22786, -1},     {TrvV::RvColPN, 22788, -1},
    {TrvV::RvColSize, 22787, -1},        {TrvV::RvColSetting, 22998, -2},
    {TrvV::RvColDp, 22790, PHYS_DIFFPRESS}, {TrvV::RvColTemp, 23397, PHYS_TEMP},
    {TrvV::RvColPipeSize, 22799, -1},    {TrvV::RvColPipeLinDp, 22804, PHYS_LINDP},
    {TrvV::RvColPipeV, 22805, PHYS_VELOCITY},
};

// The column layout of a valve sheet.
struct TrvLayout {
    int FirstBand, LastBand; // the product band of borders and highlight
    int Name, Temp, PipeSize, PipeV, Pointer, Last;
    int TitleFirst, TitleId; // the spanned title of the product band
    const TrvHeader* Headers;
    int HeaderCount;
};
constexpr TrvLayout kTrvLayout = {TrvV::TrvColCheck,   TrvV::TrvColTemp,     TrvV::TrvColName, TrvV::TrvColTemp,
                               TrvV::TrvColPipeSize, TrvV::TrvColPipeV,   TrvV::TrvColPointer, TrvV::TrvColLast,
                               TrvV::TrvColCheck,   23941,                kTrvHeaders,      int(std::size(kTrvHeaders))};
constexpr TrvLayout kFlcvLayout = {TrvV::FlcvColCheck,   TrvV::FlcvColTemp,   TrvV::FlcvColName, TrvV::FlcvColTemp,
                                TrvV::FlcvColPipeSize, TrvV::FlcvColPipeV, TrvV::FlcvColPointer, TrvV::FlcvColLast,
                                TrvV::FlcvColName,    23941,               kFlcvHeaders,      int(std::size(kFlcvHeaders))};
constexpr TrvLayout kRvLayout = {TrvV::RvColCheck,    TrvV::RvColTemp,    TrvV::RvColName, TrvV::RvColTemp,
                              TrvV::RvColPipeSize, TrvV::RvColPipeV,   TrvV::RvColPointer, TrvV::RvColLast,
                              TrvV::RvColCheck,    23942,              kRvHeaders,      int(std::size(kRvHeaders))};
inline const TrvLayout& TrvLayoutOf(int sheetId)
{
    return sheetId == TrvV::kFlcvSheet ? kFlcvLayout : sheetId == TrvV::kReturnValveSheet ? kRvLayout : kTrvLayout;
}

inline QString TrvUnitName(int quantity) { return CreateUnitDB().GetDefaultUnitName(quantity); }
// In the user's unit, its default digits, trailing zeros removed.
inline QString TrvValue(int quantity, double si) { return FormatPhysValue(quantity, si, false); }
inline QString TrvValueWithUnit(int quantity, double si) { return FormatPhysValue(quantity, si, true); }
// A Dp in the user's unit with 3 significant digits, zeros kept.
inline QString TrvDp3(double si) { return FormatDouble(ConvertSIToUser(PHYS_DIFFPRESS, si), 3, 0, false); }

inline QString TrvCompose(int textId, const QString& detail)
{
    QString out;
    FormatStringById1(out, textId, detail);
    return out;
}

// The setting as the characteristic shows it: 2 significant digits, its decimals at least.
inline QString TrvSettingText(double setting, const CDB_Characteristic* ch)
{
    return FormatDouble(setting, 2, ch->GetSettingDecimals(), ch->IsDiscrete());
}

inline void TrvPaint(CSSheet* grid, int col, int row, quint32 colour)
{
    grid->SetForeColor(col, row, col, row, colour, false);
}

// The product and pipe bands of a row.
inline void TrvBorder(CSSheet* grid, const TrvLayout& l, int row, int sides, quint32 colour)
{
    grid->SetBorder(l.FirstBand, row, l.LastBand, row, true, sides, SS_BORDER_STYLE_SOLID, colour);
    grid->SetBorder(l.PipeSize, row, l.PipeV, row, true, sides, SS_BORDER_STYLE_SOLID, colour);
}

// Clears every flag but the temperature (8) and pressure-class (16) ones, with their codes.
inline void TrvClearFlags(CSelectedValve* s)
{
    const quint32 kept = CSelectedBase::eTemperature | CSelectedBase::ePressure;
    for (quint32 bit = 1; bit != 0 && bit <= 0x10000; bit <<= 1)
        if ((s->GetFlags() & bit) && !(kept & bit))
            s->SetFlag(int(bit), false, 0);
}

// A new selectable row of empty static cells, black, text pattern 3 not bold; the row.
inline int TrvStartRow(CSheetDescription* sheet, int lastCol)
{
    CSSheet* grid = sheet->GetSSheetPointer();
    sheet->AddRows(1, true);
    const int row = sheet->GetLastRow();
    grid->SetTextPattern(5);
    grid->SetStaticText(1, row, lastCol, row, QString(), kTrvStaticStyle);
    grid->SetTextPattern(3);
    grid->SetTextPatternProperty(TP_BOLD, 0);
    grid->SetForeColor(1, row, lastCol, row, RV_COLOR_BLACK, false);
    return row;
}

} // namespace trvview
