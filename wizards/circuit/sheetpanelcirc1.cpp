/*
 * Fills a grid with the circuit schemes that fit the wizard's choices, each as a picture with its
 * category name, and tracks the selected one. Init drives a refill: Candidates filters and ranks
 * the catalogue, Layout sizes the grid, PutScheme draws a scheme and stores its index in the
 * picture cell, and the module's own scheme may then be selected. Clicks, double clicks and moves
 * of the active cell all end in SelectCell, which reads that index back. Grid positions follow
 * from indices into m_Schemes, so the list must be complete before Layout runs.
 */
#include "wizards/circuit/sheetpanelcirc1.h"

#include "wizards/circuit/panelcirc1.h"

#include "catalogue/characteristic.h"
#include "catalogue/circuitscheme.h"
#include "catalogue/controlprops.h"
#include "catalogue/valves.h"
#include "core/database.h"
#include "core/table.h"
#include "network/module/hydromod.h"
#include "network_ui/schemes/patchwork.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/gridpictures.h"
#include "platform/ui/gridsheet.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "selection/keldatabase.h"
#include "wizards/frame/wizardmanager.h"

#include <QPixmap>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// Every cell ignores clicks and keeps its colours, but the pictures.
constexpr quint32 kSchAllCellBits = 0x3F80;
// Picture cells: a bitmap centred both ways, scaled into the cell keeping its proportions.
constexpr quint32 kSchPictureStyle = 0x220026;
constexpr double kSchPictureScale = 0.25;
constexpr quint32 kSchWhite = 0xFFFFFF;
constexpr quint32 kSchBlack = 0x000000;
// The grid's own mouse events: left button down and double click.
constexpr int kSchMouseEvents = MM_LBUTTONDOWN | MM_LBUTTONDBLCLK;
// Grid options: block dragging off, read-only operation on.
constexpr int kSchOptionDrag = 29;
constexpr int kSchOptionReadOnly = 18;

// Scheme codes: balancing type, control-valve type, terminal unit, control-valve function; and
// the location attributes, the second of which is the measuring valve's.
int SchBalancing(const CDB_CircuitScheme& s) { return s.m_iCodeA[0]; }
// Type 2 makes Candidates look for products in the PI valve table instead of the other five; type
// 1 is the one the duplicate test applies to.
int SchCvType(const CDB_CircuitScheme& s) { return s.m_iCodeA[1]; }
int SchTerminalUnit(const CDB_CircuitScheme& s) { return s.m_iCodeA[2]; }
int SchCvFunction(const CDB_CircuitScheme& s) { return s.m_iCodeA[3]; }

// Steps 2 of the fill without the "PUMP" test: balancing, terminal unit, control-valve function.
bool SchFitsChoices(const CDB_CircuitScheme& s, bool terminalUnit, int balancingType, int cvFunction)
{
    // Code 0 fits every balancing type; any other code must equal the chosen one.
    if (SchBalancing(s) != 0 && SchBalancing(s) != balancingType)
        return false;
    // Code 1 passes both ways: a terminal unit rules out only 0, and its absence rules out only 2.
    if (terminalUnit ? SchTerminalUnit(s) == 0 : SchTerminalUnit(s) == 2)
        return false;
    return SchCvFunction(s) == 0 || SchCvFunction(s) == cvFunction;
}

// Schemes of Dp control with an ordinary control valve that differ from a listed one only by
// where the measuring valve sits show once.
bool SchIsDuplicate(const CDB_CircuitScheme& s, const std::vector<CDB_CircuitScheme*>& listed)
{
    // The result depends on the order of listing, since the first scheme of a group stays and
    // later ones drop out. Candidates lists the module's own scheme first, so a twin from the
    // catalogue cannot displace it.
    if (SchBalancing(s) != 2 || SchCvType(s) != 1)
        return false;
    const CDB_CircSchemeCateg* categ = s.GetSchemeCateg();
    return std::any_of(listed.begin(), listed.end(), [&](const CDB_CircuitScheme* o) {
        return o->GetSchemeCateg() == categ && SchCvFunction(*o) == SchCvFunction(s) && o->m_iCodeB[0] == s.m_iCodeB[0]
               && o->m_iCodeB[3] == s.m_iCodeB[3] && o->m_iCodeB[1] != s.m_iCodeB[1];
    });
}

// Some available regulating valve of the tables serves the scheme: its control properties
// allow the control type (relaxed for on-off), a presettable or combined valve has a setting
// curve, and it matches the category's valve function and the scheme's control-valve function.
bool SchHasProduct(CDataBase& db, const std::vector<QString>& tables, int ctrlType, int valveFunction, int cvFunction)
{
    // Type 3 asks for any control type, while type 1 keeps its value and sets the second argument
    // of the compatibility test instead.
    const int requested = ctrlType == 3 ? int(eCtrlTypeAny) : ctrlType;
    for (const QString& name : tables) {
        // A table that is absent or of another class is skipped, so the remaining tables can still
        // supply a valve.
        auto* table = dynamic_cast<CTable*>(db.Get(name).MP);
        if (!table)
            continue;
        const CDataIndex& index = table->GetChildren();
        for (int i = 0; i < index.GetCount(); ++i) {
            const auto* valve = dynamic_cast<const CDB_RegulatingValve*>(index.At(i));
            if (!valve || !valve->IsSelectable(0))
                continue;
            const CDB_ControlProperties* props = valve->GetCtrlProp();
            if (!props || !props->IsCtrlTypeCompatible(requested, ctrlType == 1))
                continue;
            // Functions 2 and above need at least one setting curve; with function 1 a valve
            // without curves still counts.
            if (cvFunction >= 2) {
                const CDB_ValveCharacteristic* curve = valve->GetValveCharacteristic();
                if (!curve || curve->GetNumberOfCurves() <= 0)
                    continue;
            }
            if (valve->IsCtrlPropMatching(valveFunction, cvFunction))
                return true;
        }
    }
    return false;
}

// Without an open project or its parameters the answer is false, and Candidates then lists schemes
// without asking whether a valve exists for them.
bool SchUsesCatalogueValves()
{
    const auto* project = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    const CDS_ProjectParams* params = project ? project->GetpPrjParams() : nullptr;
    return params && params->GetpPrjParams()->GetUseKelValves() == 1;
}

// The module has every component the scheme's anchor points demand.
bool SchModuleIsComplete(const CDS_HydroMod& module, const CDB_CircuitScheme& scheme)
{
    // Anchor points other than those named here demand nothing. Balancing valves may be optional
    // in the scheme, but a control valve or Dp controller it names must be present; CV_P and PICV
    // are both met by HasCv.
    for (int i = 0; i < scheme.GetAnchorPtCount(); ++i) {
        switch (scheme.GetAnchorPt(i)) {
        case CAnchorPt::BV_P:
            if (!scheme.IsAnchorPtOptional(CAnchorPt::BV_P) && !module.HasBv())
                return false;
            break;
        case CAnchorPt::BV_S:
            if (!scheme.IsAnchorPtOptional(CAnchorPt::BV_S) && !module.HasBvSec())
                return false;
            break;
        case CAnchorPt::CV_P:
        case CAnchorPt::PICV:
            if (!module.HasCv())
                return false;
            break;
        case CAnchorPt::DpC:
            if (!module.HasDpC())
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace

CSSheetPanelCirc1::CSSheetPanelCirc1(CPanelCirc1* panel, QWidget* parent) : CSSheet(parent), m_pPanel(panel) {}

CSSheetPanelCirc1::~CSSheetPanelCirc1() = default;

// Column and row 0 mean that no cell is selected, as grid cells count from 1. Without this reset,
// SelectCell would ignore a new scheme at the old position after a refill, or repaint a cell that
// no longer holds the old one.
void CSSheetPanelCirc1::ClearSchemes()
{
    m_Schemes.clear();
    m_iSelected = -1;
    m_iSelCol = m_iSelRow = 0;
}

// The pointer refers to the database's own scheme object, which the sheet does not own; it is null
// while nothing is selected.
CDB_CircuitScheme* CSSheetPanelCirc1::GetSelectedScheme() const
{
    return m_iSelected >= 0 && m_iSelected < int(m_Schemes.size()) ? m_Schemes[size_t(m_iSelected)].scheme : nullptr;
}

bool CSSheetPanelCirc1::IsAnchorPtInSelected(CAnchorPt::eFunc function) const
{
    if (m_iSelected < 0 || m_iSelected >= int(m_Schemes.size()))
        return false;
    const auto& anchors = *m_Schemes[size_t(m_iSelected)].anchors;
    return std::find(anchors.begin(), anchors.end(), function) != anchors.end();
}

std::vector<CDB_CircuitScheme*> CSSheetPanelCirc1::Candidates(bool terminalUnit, bool insideModule, int balancingType,
                                                              int cvFunction, int ctrlType, CDS_HydroMod* module)
{
    std::vector<CDB_CircuitScheme*> listed;
    CDB_CircuitScheme* own = module ? module->GetCircuitScheme() : nullptr;
    // The module's own scheme goes in ahead of the catalogue and skips the PUMP and duplicate
    // tests, but it must still fit the choices and pass the category and product filters below.
    if (own && SchFitsChoices(*own, terminalUnit, balancingType, cvFunction))
        listed.push_back(own);
    auto* table = m_pDB ? dynamic_cast<CTable*>(m_pDB->Get(QStringLiteral("CIRCSCHEME_TAB")).MP) : nullptr;
    if (table) {
        const CDataIndex& index = table->GetChildren(); // in ID order
        for (int i = 0; i < index.GetCount(); ++i) {
            auto* s = dynamic_cast<CDB_CircuitScheme*>(index.At(i));
            if (!s || s == own || (insideModule && s->GetID() == QLatin1String("PUMP")))
                continue;
            if (SchFitsChoices(*s, terminalUnit, balancingType, cvFunction) && !SchIsDuplicate(*s, listed))
                listed.push_back(s);
        }
    }
    // Ranked by the category's display order; among equal orders the later scheme goes first.
    const bool catalogue = SchUsesCatalogueValves();
    // Remembers the outcome of each product search, since many schemes share the same three values
    // and a search walks whole valve tables. The control type is missing from the key because it
    // is constant during one call.
    std::map<std::tuple<int, int, int>, bool> served; // (tables, valve function, cv function)
    std::vector<std::pair<int, CDB_CircuitScheme*>> ranked;
    for (CDB_CircuitScheme* s : listed) {
        const CDB_CircSchemeCateg* categ = s->GetSchemeCateg();
        if (!categ)
            continue; // a scheme without category has no place in the list
        // Schemes with control-valve function 0 need no product and stay listed even when the
        // project uses catalogue valves.
        if (catalogue && SchCvFunction(*s) != 0) {
            const bool pi = SchCvType(*s) == 2;
            const auto key = std::make_tuple(pi ? 1 : 0, categ->m_iCode[2], SchCvFunction(*s));
            auto it = served.find(key);
            if (it == served.end()) {
                static const std::vector<QString> kPiTables = {QStringLiteral("PICTRLVALV_TAB")};
                static const std::vector<QString> kCvTables = {QStringLiteral("REGVALV_TAB"), QStringLiteral("BALCTRLVALV_TAB"),
                                                               QStringLiteral("CTRLVALV_TAB"), QStringLiteral("TRVALV_TAB"),
                                                               QStringLiteral("DPCBALCTRLVALV_TAB")};
                it = served.emplace(key, SchHasProduct(*m_pDB, pi ? kPiTables : kCvTables, ctrlType, categ->m_iCode[2],
                                                       SchCvFunction(*s)))
                         .first;
            }
            if (!it->second)
                continue;
        }
        const int order = categ->m_iOrder;
        // lower_bound finds the first entry of equal or higher order, so insertion lands before
        // its equals. Schemes A, B and C with orders 10, 20 and 10 end up as C, A, B.
        auto at = std::lower_bound(ranked.begin(), ranked.end(), order,
                                   [](const std::pair<int, CDB_CircuitScheme*>& e, int o) { return e.first < o; });
        ranked.insert(at, {order, s});
    }
    std::vector<CDB_CircuitScheme*> out;
    out.reserve(ranked.size());
    for (const auto& e : ranked)
        out.push_back(e.second);
    return out;
}

void CSSheetPanelCirc1::Init(CTable* target, bool terminalUnit, bool insideModule, bool reverseReturn, int balancingType,
                             int cvFunction, int ctrlType, CDS_HydroMod* module)
{
    (void)target;
    if (!m_pDB)
        m_pDB = GetpKELDB();
    // Drawing stays off until the whole grid is rebuilt, so each path through the refill must
    // reach the matching call at the end.
    SetRedraw(false);
    Reset();
    // The sheet registers itself as receiver of its own mouse events; they come back through
    // event().
    RegisterNotificationHandler(this, kSchMouseEvents);
    SSSetBool(this, kSchOptionDrag, false);
    SSSetBool(this, kSchOptionReadOnly, true);
    ClearSchemes();

    for (CDB_CircuitScheme* s : Candidates(terminalUnit, insideModule, balancingType, cvFunction, ctrlType, module)) {
        sSchDesc desc;
        desc.scheme = s;
        // The anchor list lives on the heap, so its address stays the same when m_Schemes grows
        // and moves its elements.
        desc.anchors = std::make_unique<std::vector<CAnchorPt::eFunc>>();
        for (int i = 0; i < s->GetAnchorPtCount(); ++i)
            desc.anchors->push_back(CAnchorPt::eFunc(s->GetAnchorPt(i)));
        m_Schemes.push_back(std::move(desc));
    }
    Layout(int(m_Schemes.size()));
    for (int i = 0; i < int(m_Schemes.size()); ++i)
        PutScheme(i, terminalUnit, ctrlType == 1, insideModule, reverseReturn);

    // The module's own scheme is selected when the module has what it demands; the ranking may
    // have moved it from the front.
    const CDB_CircuitScheme* own = module ? module->GetCircuitScheme() : nullptr;
    const auto at = std::find_if(m_Schemes.begin(), m_Schemes.end(), [own](const sSchDesc& d) { return d.scheme == own; });
    // An own scheme whose components are incomplete stays in the list but is not preselected, so
    // the user has to pick one. The selection comes after PutScheme because SelectCell relies on
    // the index stored there.
    if (own && at != m_Schemes.end() && SchModuleIsComplete(*module, *own)) {
        const int index = int(at - m_Schemes.begin());
        SelectCell(PictureCol(index), PictureRow(index));
    }
    m_bTerminalUnit = terminalUnit;
    SetRedraw(true);
}

void CSSheetPanelCirc1::Layout(int count)
{
    // Rounds up to whole groups: were kPerRow 3, four schemes would give (4 + 2) / 3 = 2 groups.
    // An empty list gives 0, and the range calls below are skipped because they would cover no
    // rows.
    const int groups = (count + kPerRow - 1) / kPerRow;
    SSSetMaxCols(this, kCols);
    SSSetMaxRows(this, groups * kRowsPerGroup);
    SetTextPattern(5);
    if (groups > 0)
        SetStaticText(1, 1, kCols, groups * kRowsPerGroup, QString(), CurrentPattern() ? CurrentPattern()->m_Style : 0);
    SSSetColWidth(this, 1, 2);
    for (int k = 0; k < kPerRow; ++k) {
        // Pictures sit in columns 3, 7, 11 and so on, with a narrow strip on both sides that shows
        // the selection colour and a gap column before the next strip.
        const int pic = 3 + 4 * k;
        SSSetColWidth(this, pic - 1, 0.3);
        SSSetColWidthInPixels(this, pic, kPictureWidth);
        SSSetColWidth(this, pic + 1, 0.2);
        if (k + 1 < kPerRow)
            SSSetColWidth(this, pic + 2, 1);
    }
    // Within a group the rows are a top margin, the strip above the picture, the picture, the
    // strip below it, a gap and the caption. PutScheme and MarkPicture count on this order with
    // row - 1, row + 1 and row + 3.
    static const double kHeights[kRowsPerGroup] = {5, 1.4, GridPixelsToRowUnits(kPictureHeight), 1.4, 1, 24};
    for (int g = 0; g < groups; ++g)
        for (int r = 0; r < kRowsPerGroup; ++r)
            SSSetRowHeight(this, g * kRowsPerGroup + r + 1, kHeights[r]);
    // Blocks the entire grid first; PutScheme then lifts the bits for the picture cells alone, so
    // it has to run after this.
    if (groups > 0)
        SetCellPropertyRange(1, 1, kCols, groups * kRowsPerGroup, kSchAllCellBits, true);
}

void CSSheetPanelCirc1::PutScheme(int index, bool terminalUnit, bool onOff, bool insideModule, bool reverseReturn)
{
    sSchDesc& desc = m_Schemes[size_t(index)];
    const int col = PictureCol(index), row = PictureRow(index);
    SetCellProperty(col, row, kSchAllCellBits, false);
    SetBorder(col, row, col, row, true, SS_BORDER_LEFT | SS_BORDER_RIGHT | SS_BORDER_TOP | SS_BORDER_BOTTOM,
              SS_BORDER_STYLE_SOLID, kFrameGrey);
    // The strips above and below become single cells across three columns, which is why
    // MarkPicture colours them through their first column only.
    AddCellSpan(col - 1, row - 1, 3, 1);
    AddCellSpan(col - 1, row + 1, 3, 1);

    CEnBitmapPatchWork picture(m_pLibrary);
    // The picture is built from the same anchor list that IsAnchorPtInSelected searches later.
    picture.BuildCircuitScheme(*desc.scheme, terminalUnit, !onOff, desc.anchors.get(), insideModule, reverseReturn ? 1 : 0);
    if (!picture.IsNull()) {
        picture.Resize(kSchPictureScale);
        // The sheet keeps its own copy; the source handle goes at once.
        const qintptr source = GridRegisterPicture(QPixmap::fromImage(picture.GetImage()));
        SetPictureCell(source, col, row, true, kSchPictureStyle);
        GridUnregisterPicture(source);
    } else {
        // No picture for the scheme: its category and ID in the frame instead.
        SetStaticText(col, row, col, row, desc.scheme->GetSchCategName() + u'\n' + desc.scheme->GetID(),
                      CurrentPattern() ? CurrentPattern()->m_Style : 0);
    }
    SetTextPattern(5);
    SetTextPatternProperty(TP_HALIGN, 0x200000);
    SetTextPatternProperty(TP_WORDWRAP, 1);
    SetStaticText(col, row + 3, col, row + 3, desc.scheme->GetSchCategName(), CurrentPattern() ? CurrentPattern()->m_Style : 0);
    // Links the cell to its entry in m_Schemes; SelectCell depends on it for pictures and text
    // substitutes alike.
    SetCellParam(col, row, quintptr(index));
}

// Colours the frame around the picture and the caption, not the picture cell itself. Deselecting
// writes white and black outright instead of restoring earlier colours.
void CSSheetPanelCirc1::MarkPicture(int col, int row, bool selected)
{
    const quint32 back = selected ? kSelectedBack : kSchWhite;
    SetBackColor(col - 1, row, col - 1, row, back, true);
    SetBackColor(col + 1, row, col + 1, row, back, true);
    SetBackColor(col - 1, row - 1, col - 1, row - 1, back, true);
    SetBackColor(col - 1, row + 1, col - 1, row + 1, back, true);
    SetBackColor(col, row + 3, col, row + 3, back, true);
    SetForeColor(col, row + 3, col, row + 3, selected ? kSchWhite : kSchBlack, true);
}

void CSSheetPanelCirc1::SelectCell(int col, int row)
{
    // Selecting the current cell again does nothing, so a click that arrives both as a mouse event
    // and as a move of the active cell is handled once.
    if (col < 1 || row < 1 || (col == m_iSelCol && row == m_iSelRow))
        return;
    // A scheme without artwork shows its name instead of a picture: its cell is found by the
    // position its index gives, not by the picture.
    const auto index = int(GetCellParam(col, row));
    if (index < 0 || index >= int(m_Schemes.size()) || PictureCol(index) != col || PictureRow(index) != row)
        return;
    // The old mark is cleared while m_iSelCol and m_iSelRow still point to it; they take the new
    // position only afterwards.
    if (m_iSelCol > 0)
        MarkPicture(m_iSelCol, m_iSelRow, false);
    MarkPicture(col, row, true);
    m_iSelected = index;
    m_iSelCol = col;
    m_iSelRow = row;
    if (m_pPanel)
        m_pPanel->EnableNext();
}

void CSSheetPanelCirc1::OnUserMovedActiveCell()
{
    CSSheet::OnUserMovedActiveCell();
    SelectCell(ActiveCol(), ActiveRow());
}

bool CSSheetPanelCirc1::event(QEvent* e)
{
    // Any event carrying a message block is consumed here, even when it concerns another grid or
    // is no mouse message; the rest goes to the base class.
    if (const CMessageBlockHandle block = BlockOf(e)) {
        const std::unique_ptr<CMessage> message = ReadMessage(block);
        if (auto* mouse = dynamic_cast<CSSheetMEMsg*>(message.get()); mouse && mouse->m_Grid == WindowId(this))
            OnGridMouse(mouse->m_iKind, mouse->m_iCol, mouse->m_iRow);
        return true;
    }
    return CSSheet::event(e);
}

void CSSheetPanelCirc1::OnGridMouse(int kind, int col, int row)
{
    if (kind == 1) {
        SelectCell(col, row);
        return;
    }
    if (kind != 2)
        return;
    // Normally the first click has already selected the cell and this call changes nothing. If
    // SelectCell refuses a cell beside a picture, the earlier selection stays, the comparison
    // below fails and the wizard does not move on.
    SelectCell(col, row);
    // A double click on a picture moves on as Next does.
    if (!m_pPanel || m_iSelCol != col || m_iSelRow != row)
        return;
    if (CWizardManager* frame = m_pPanel->GetWizardManager()) {
        frame->DisableButtons(CDlgWizard::WIZ_NEXT);
        m_pPanel->OnNext();
        frame->GoNext();
    }
}
