#pragma once
// The charts of the pressure-maintenance selection: the working ranges of a compressor or pump
// unit's range with the installation's operating point (pressure Pman over flow qN), and a
// vessel's pressure over the water temperature against p0, pa, paopt, pe and PSV. Values come in
// SI and are drawn in the user's units.
//
// Each chart is a new hidden chart view, child of the parent, with control id 1975; the caller
// owns it. Nothing is created when there is nothing to draw.

#include <QColor>

#include <vector>

class CDB_Dromel;
class CSelectPMList;
class CSelectedPMBase;
class QChartView;
class QWidget;

// The working ranges of the pump units of pUnit's range (600 x 300 px); targetPressure Pa,
// flow m3/s. Null without range, without usable curve, or when the largest qNmax or Pmax is 0.
QChartView* DrawPumpUnitGraph(const CDB_Dromel* pUnit, double targetPressure, double flow, QWidget* parent);
// The same for the compressor curves of pUnit's family.
QChartView* DrawCompressorUnitGraph(const CDB_Dromel* pUnit, double targetPressure, double flow, QWidget* parent);
// The proposed vessel's pressure graph (450 x 300 px) from the list's input; null without a
// vessel proposal, its catalogue vessel or the input, or when both temperatures are 0.
QChartView* DrawVesselPressureGraph(CSelectPMList& list, const CSelectedPMBase* pVessel, QWidget* parent);

// The first count curve colours: red, green, yellow, blue, magenta and cyan at the level 255,
// then 196, 137, ... (59 less each time, low 8 bits), each kept only when its brightness
// 0.299 R + 0.587 G + 0.114 B is below 150, so that it reads on white.
std::vector<QColor> PMChartColours(int count);
