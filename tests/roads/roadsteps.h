#pragma once
// Steps several roads share, each walked through the window as its own road walks it: a
// balancing valve selected and confirmed, a product of any kind selected for a flow, a heating
// vessel sized and selected. A road that needs a project with content makes it with these. Each step fails the test (ADD_FAILURE) and returns
// false when the window did not let it through.

#include <QString>

#include <functional>
#include <vector>

class QWidget;
class TSpread;

namespace road {

// What a selection step chose: the product's name as the suggestions showed it.
struct SChosen {
    QString name;
};
// The look a selection step gives, when asked, the view as it shows the chosen product (its
// dependent sheets too) just before Select.
using SelectionLook = std::function<void()>;

// In the Select tab: the manual balancing valve for 500 l/h and 10 kPa, the recommended (green)
// suggestion clicked, Select, and the confirmation answered with the reference and quantity.
bool SelectBalancingValve(SChosen& chosen, const QString& reference = QStringLiteral("Riser A"), int quantity = 2,
                          const SelectionLook& look = {});
// In the Select tab: the kind (its gallery tip) for the flow in l/h, Suggest, the green
// suggestion (or the first product) clicked, Select and the confirmation accepted.
bool SelectForFlow(const QString& kind, const QString& flow, SChosen& chosen, const SelectionLook& look = {});
// In the Select tab: a radiator set for 100 l/h, the green suggestion (or the first product) of
// each grid (supply valve, return valve, head) clicked from the top down, Select and the
// confirmation accepted.
bool SelectRadiatorSet(SChosen& chosen, const SelectionLook& look = {});
// In the Select tab: pressure maintenance of a heating system (800 l, 50 kW, 12 m static height,
// safety valve at 3 bar, 70/50 °C, EN 12828), Suggest, the best (green) vessel clicked, Select
// and the confirmation accepted.
bool SelectHeatingVessel(SChosen& chosen, const SelectionLook& look = {});
// Its first part: the inputs typed and Suggest clicked, the suggestions shown in the view.
bool SuggestHeatingVessels();

// In the Select tab's pressure maintenance: the system-volume window opened through the button
// beside the water content and, when piping, the additional piping's window through its button
// beside "Additional pipes"; the steps act in the innermost one, which leave closes after (the
// outer one too). Fails when a window or its button was not shown.
void InPressureSystemVolume(bool piping, const std::function<void(QWidget*)>& steps,
                            const std::function<void(QWidget*)>& leave);
// Rows added to a list grid (the pressure maintenance's) as a person adds them: a click on the
// new row's plus, count times; a grid with a wrong row adds none.
void AddListGridRows(TSpread* grid, int count);
// The visible grids under the root in their order on screen, top first.
std::vector<TSpread*> GridsTopDown(QWidget* root);

// The product kinds the batch selection offers, by their gallery tips.
inline const char* const kBatchKinds[] = {"Manual balancing valves", "Dp controllers", "Balancing and control valves",
                                          "Press.-indep. bal. & control valves", "Separators"};
// In the Select tab: the batch grid of the kind (its gallery tip), Batch clicked until the grid
// shows (the mode may be on already from the kind before); null when it is not shown.
TSpread* ShowBatchGrid(const QString& kind);
// The design points pasted into the batch grid below its header as a spreadsheet copies them
// (one a line: reference, second reference, flow in l/h, tab-separated); false when the grid
// has no reference or flow column or offers no Paste.
bool PasteBatchPoints(TSpread* batch, const QString& points);
// In the Select tab: the batch selection of manual balancing valves opened and the design
// points pasted. The batch grid; null when a part was not shown.
TSpread* PasteBalancingValveBatch(const QString& points);
// The same batch grid opened and left empty; null when it is not shown.
TSpread* ShowBalancingValveBatch();

// The hub selection opened from the gallery with "Heating" chosen in its Application list, as
// a new user finds it, and the number of stations chosen (0 keeps the dialog's own); the left
// pane, null when a part was not shown.
QWidget* OpenHubSelection(int stations);
// The station sheet of the hub view: the grid whose row 6 on shows one station each, at least
// as many as asked; null when none.
TSpread* StationSheet(int stations);

// An injection circuit (three-way mixing: 300 l/h, 5 kPa, a 10 m circuit pipe) added to the
// module with the circuit wizard from the module's menu in the project tree; the wizard is left
// by Cancel after Add. False when it was not added.
bool AddInjectionCircuit(const QString& module);

// The Results tab's article list (the Results tab clicked first); null when it is not shown.
TSpread* ShowArticleList();

// The first cell of the grid whose text is shown in the colour; (column, row), null when none.
QPoint FindColouredCell(TSpread* grid, quint32 colour);
// The green of the program's recommended products.
constexpr quint32 kRecommendedGreen = 0x008000;
// Every view grid's rows, for a failing road's message.
QString DescribeViewGrids();

} // namespace road
