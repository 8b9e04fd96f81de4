#pragma once
// The grid's notifications to its host. Each notification keeps its number, so a host's table
// of numbers maps one to one onto the grid's signals (spread.h). A signal passes its record by
// reference and is delivered synchronously. Every record starts with its number.
//
//   1317 active sheet switched by the user (a tab clicked): CGridSheetNotify, sheets from 1.

#include <QtGlobal>

constexpr int SSN_SHEETCHANGED = 1317;

struct CGridNotify {
    int Code = 0;
    qint64 Answer = 0;
};

struct CGridSheetNotify : CGridNotify {
    int OldSheet = 0, NewSheet = 0;
};
