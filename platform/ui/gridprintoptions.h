#pragma once
// The print-options record of a grid sheet: what SSGetPrintOptions and SSSetPrintOptions copy
// whole. Callers read it, change the fields they need and write it back, so every field keeps
// what it was given.

#include <QtGlobal>

#include <array>

class QPainter;

// Scaling modes: 0 none (grid pixels at the screen's size), 2 by ScaleFactor, 3 the largest
// factor up to 1 that fits the sheet within PagesAcross × PagesDown pages.
constexpr quint16 SS_PRINT_SCALE_NONE = 0;
constexpr quint16 SS_PRINT_SCALE_FACTOR = 2;
constexpr quint16 SS_PRINT_SCALE_FIT = 3;

struct CGridPrintOptions {
    // The grid's print switches: kept and read back; this grid prints the cells as the screen
    // paints them whatever they say.
    std::array<bool, 7> Flags{false, false, true, false, false, false, true};
    quint16 PrintType = 0; // kept: the whole sheet is printed
    // Page range, from 1; 0 and 0 (the default) stand for every page.
    quint16 FirstPage = 0;
    quint16 LastPage = 0;
    // Margins in inches, from the page's edges.
    float MarginLeft = 0;
    float MarginTop = 0;
    float MarginRight = 0;
    float MarginBottom = 0;
    // Where SSPrintPreview draws, and whose page SSGetPrintPageCount counts; not owned. Null:
    // an A4 portrait page.
    QPainter* Target = nullptr;
    quint16 ScalingMode = SS_PRINT_SCALE_FIT;
    double ScaleFactor = 1.0;
    quint16 PagesAcross = 1;  // mode 3: at most this many pages across
    quint16 PagesDown = 999;  // and down
    quint32 Reserved1 = 0;    // kept
    quint32 Reserved2 = 0;
};
