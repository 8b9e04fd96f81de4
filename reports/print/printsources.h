#pragma once
// What the project print view prints through windows of other libraries, or of this one, that
// are not part of it: the selected-products print container (the selected-products view hands
// it out, one grid sheet per product page 0 to 13) and the sheets of a circuit's components, of
// one logged-data record and of the chosen quick measurements. Their owners register them at
// start-up. Until the container is registered the selected-products kind prints nothing; until
// the sheets are, the circuit, logged-data and quick-measurement jobs cannot start (their sheet
// cannot be made). GUI thread only.

#include "ui/ssheet.h"

#include <QList>

#include <functional>

#include <memory>

class CData;
class CLog;
class CDS_HydroMod;
class QPainter;
struct SMeasurementDate;

// The selected-products container of a print job (CContainerBase of the print variant).
class ISelProdPrintContainer {
public:
    static constexpr int kPageCount = 14;
    virtual ~ISelProdPrintContainer() = default;
    // Fills every product page for printing; false when it could not.
    virtual bool FillForPrint() = 0;
    // True when product page 0..13 holds rows.
    virtual bool IsPageNotEmpty(int page) const = 0;
    // The pixel rectangle of the page's sheet; empty when the page has none.
    virtual CSheetRect GetPageRect(int page) const = 0;
    // The columns from 2 to the last but one times scale, row page breaks so that each printed
    // page's rows fill at most the rectangle's height (screen pixels).
    virtual void LayoutPageForPrint(int page, QPainter* dc, const CSheetRect& rect, double scale) = 0;
    // The printed pages of the page's sheet in the rectangle.
    virtual int GetPrintPageCount(int page, QPainter* dc, const CSheetRect& rect) = 0;
    // The grid holding the page, whose sheet page + 1 is the page; null when there is none.
    virtual CSSheet* GetPageSheet(int page) = 0;
};

// The selected-products view as the print view asks it for its container (not owned; null when
// it has none now).
class ISelProdPrintSource {
public:
    virtual ~ISelProdPrintSource() = default;
    virtual ISelProdPrintContainer* GetContainerForPrint() = 0;
};

// The sheets the print view shows nothing of: each New… is a sheet not created yet (the view
// creates it hidden for a job), null when it cannot be made.
class IProjectPrintSheets {
public:
    virtual ~IProjectPrintSheets() = default;
    // The component sheet of a circuit (CSSheetPanelCirc2) and its fill (module, -1, -1, 1).
    virtual std::unique_ptr<CSSheet> NewCircuitSheet() = 0;
    virtual void InitCircuitSheet(CSSheet& sheet, CDS_HydroMod* module) = 0;
    // The sheet of one logged-data record (CSSheetLogData) and its fill with the record.
    virtual std::unique_ptr<CSSheet> NewLoggedDataSheet() = 0;
    virtual void InitLoggedDataSheet(CSSheet& sheet, CLog* record) = 0;
    // The quick-measurement sheet (CSSheetQuickMeas), its fill with the chosen measurements and
    // its data columns 2 to 25 widened to a total width (pixels), never below their own.
    virtual std::unique_ptr<CSSheet> NewQuickMeasSheet() = 0;
    virtual void InitQuickMeasSheet(CSSheet& sheet, const QList<CData*>& measurements) = 0;
    virtual void FitQuickMeasColumns(CSSheet& sheet, int width) = 0;
};

// The registered instances (not owned; null unregisters), and the ones registered now or null.
// The selected-products source is the frame's view of them, which the frame makes when asked.
void RegisterSelProdPrintSource(ISelProdPrintSource* source);
ISelProdPrintSource* GetSelProdPrintSource();
void RegisterProjectPrintSheets(IProjectPrintSheets* sheets);
IProjectPrintSheets* GetProjectPrintSheets();

// The time of a quick measurement (its record at location 1), as the instrument exchange
// registers it; false when the measurement has none. Until registered, no quick measurement is
// left out for its date.
using QuickMeasurementTimeFn = std::function<bool(CData* measurement, SMeasurementDate& when)>;
void RegisterQuickMeasurementTime(QuickMeasurementTimeFn fn);
const QuickMeasurementTimeFn& GetQuickMeasurementTime();
