#pragma once
// The header rows of a sheet (rows 1 to firstValueRow - 1) fitted to their texts once the
// sheet's columns have their widths: the shown columns grow to their header texts, then the
// rows to the lines those texts wrap into. Both only grow, so a layout run again never narrows
// what a user widened. Sheets whose widths follow their view run it after every change of
// width: a narrower view wraps a heading into more lines.

class TSpread;

namespace sheetheaderfit {

// The shown columns firstCol..lastCol grow to their header texts: a cell's widest line (its
// widest word when it wraps) in its font, with the text margins and a list button, over the
// shown columns it spans (its first one may be hidden); what a span lacks goes to its last shown
// column. A hidden column stays hidden.
void FitColumns(TSpread* sheet, int firstCol, int lastCol, int firstValueRow);
// The header rows grow to the lines of their texts: a cell's lines (wrapped at its span's
// shown width when it wraps) in its font, with the text margins, over the rows it spans; what
// a span lacks goes to its last header row.
void FitRows(TSpread* sheet, int firstCol, int lastCol, int firstValueRow);
// Both, the columns first: the rows' wrapping depends on the widths.
void Fit(TSpread* sheet, int firstCol, int lastCol, int firstValueRow);

} // namespace sheetheaderfit
