/*
 * Draws the information picture for selecting a differential pressure controller: a pipe scheme
 * with pressures, settings and the required minimum head written beside its components. The
 * setters only collect values, and the picture is built anew from them whenever the window paints.
 * SetSelectionData clears everything first, so SetProduct and SetDpController have to follow it.
 * BuildPicture composes the scheme, locates its components and hands over to DrawBranch or
 * DrawControlValve; the base class then turns and scales the result to the window.
 */
#include "dialogs/tools/dlginfosseldpc.h"

#include "app/dpcschemepicture.h"
#include "catalogue/characteristic.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/flowchar.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/units.h"
#include "project/datastruct.h"
#include "project/techparam.h"

#include <QFontMetrics>

#include <algorithm>

namespace {
// Anchor functions of the components the texts stand beside.
constexpr int kInfoDpCMv = 1;
constexpr int kInfoDpCCv = 4;
constexpr int kInfoDpCDpC = 5;
// The margin added left and right of the scheme, and the distance of the upper arrow.
constexpr int kInfoDpCMargin = 50;
// RGB(220, 115, 0), the pipes' colour, and the red of a range that does not suit.
constexpr unsigned int kInfoDpCOrange = 0xDC7300;
constexpr unsigned int kInfoDpCRed = 0xFF0000;
// Texts turned to read downwards on the picture, across the screen once it is turned.
constexpr int kInfoDpCAcross = -90;

QString InfoDpCText(int id) { return AppServices().LoadLocalizedString(id); }
QString InfoDpCPressure(double pa) { return QString(FormatPhysValue(PHYS_DIFFPRESS, pa, true)); }

// The line middle between two ordinates as the picture's integer arithmetic gives it.
int InfoDpCMiddle(int a, int b) { return std::max(a, b) - std::abs(a - b) / 2; }

// The technical parameter that counts the primary measuring valve fully open in Hmin.
bool InfoDpCMvFullyOpen()
{
    // Without a project or its technical parameters the answer is false, and Hmin then counts the
    // valve at its actual setting.
    CDataBase* project = GetProjectDatabase();
    const auto* tech = project ? CKelDatastruct::GetpTechParams(project) : nullptr;
    return tech && tech->GetInt(CDS_TechnicalParameter::eDpCMvFullyOpen) != 0;
}
} // namespace

// The picture with its font: what every text and arrow is written through.
class CDlgInfoSSelDpC::Writer {
public:
    // The metrics use the same font as the drawing calls, so measured widths agree with the drawn
    // texts when these are centred.
    Writer(IDpCSchemePicture& picture, int width, int height)
        : pic(picture), metrics(SchemeFont()), W(width), H(height), h(metrics.height())
    {
    }
    int Width(const QString& text) const { return metrics.horizontalAdvance(text); }
    // Angle 0, the top-left of the text at (x, y).
    void Along(const QString& text, int x, int y) const
    {
        if (!text.isEmpty())
            pic.DrawText(text, x, y, 0, 0, SchemeFont());
    }
    // Angle 0, centred on the picture's width.
    void Centred(const QString& text, int top) const { Along(text, W / 2 - Width(text) / 2, top); }
    // Turned, centred on the ordinate cy.
    void Across(const QString& text, int x, int cy, unsigned int rgb = 0) const
    {
        // The anchor lies half the text's length beyond cy: a text 120 pixels long centred on 300
        // is anchored at 360. Empty texts are skipped.
        if (!text.isEmpty())
            pic.DrawText(text, x, cy + Width(text) / 2, kInfoDpCAcross, rgb, SchemeFont());
    }
    void Arrow(int x1, int y1, int x2, int y2) const { pic.DrawDimensionLine(QPoint(x1, y1), QPoint(x2, y2)); }

    IDpCSchemePicture& pic;
    // Must stay declared before h, which the constructor initialises from it; members are
    // initialised in the order of their declaration.
    QFontMetrics metrics;
    int W;
    int H;
    int h;
    // Positions on the widened canvas, left margin included. Each is meaningful only if its flag
    // below is set.
    QPoint mv, cv, dpc;
    bool hasMv = false, hasCv = false, hasDpC = false;
};

CDlgInfoSSelDpC::CDlgInfoSSelDpC(QWidget* owner) : CDlgInfoSSel(kTemplate, WM_USER_DPCINFOCLOSE, owner)
{
    Reset();
}

CDlgInfoSSelDpC::~CDlgInfoSSelDpC() = default;

void CDlgInfoSSelDpC::Reset()
{
    m_DpCIDPtr = IDPTR();
    m_MvIDPtr = IDPTR();
    m_strSectionName = QStringLiteral("DlgInfoSSelDpC");
    m_iDpStab = m_iMvLoc = m_iDpCLoc = 0;
    m_bDpKnown = false;
    m_dDp = m_dTyped = m_dMvDp = m_dMvDp100 = m_dMvSetting = 0;
    m_bDpCSet = m_bMvSet = false;
    m_dDpmin = 0;
    m_bDpCOk = false;
    m_pDpCChar = nullptr;
    m_dPB = 0;
    m_bPBAbsolute = false;
    m_strRange.clear();
    m_bPaint = false;
}

// The products count as unset from here on, so a reopened window does not show them until they are
// set again. The other selection values stay.
void CDlgInfoSSelDpC::DestroyWindow()
{
    HideWindow();
    m_bDpCSet = m_bMvSet = false;
}

// All arguments are passed by value, so Refresh can hand in the members themselves although Reset
// clears them before they are stored again.
void CDlgInfoSSelDpC::SetSelectionData(int dpStab, int mvLoc, int dpcLoc, bool dpKnown, double dp, double typed)
{
    Reset();
    m_iDpStab = dpStab;
    m_iMvLoc = mvLoc;
    m_iDpCLoc = dpcLoc;
    m_bDpKnown = dpKnown;
    m_dDp = dp;
    m_dTyped = typed;
    m_bPaint = true;
    // Paints at once, with the products just cleared; they appear with a later paint, after
    // SetProduct and SetDpController have stored them.
    if (m_bWindow)
        repaint();
}

void CDlgInfoSSelDpC::SetProduct(const IDPTR& measuringValve, double mvDp, double mvDp100, double setting)
{
    m_MvIDPtr = measuringValve;
    m_dMvDp = mvDp;
    m_dMvDp100 = mvDp100;
    m_dMvSetting = setting;
    m_bMvSet = true;
}

void CDlgInfoSSelDpC::SetDpController(CDB_DpController* dpc, double dpmin, bool ok)
{
    if (!dpc) {
        m_pDpCChar = nullptr;
        return;
    }
    m_DpCIDPtr = dpc->GetIDPtr();
    m_dDpmin = dpmin;
    m_bDpCOk = ok;
    if ((m_pDpCChar = dpc->GetDpCCharacteristic())) {
        // Taken at dpmin and used only for the ratio in DrawControlValve. If it is absolute it is
        // a pressure added to Dp, otherwise a fraction of it.
        m_dPB = m_pDpCChar->GetPB(dpmin);
        m_bPBAbsolute = m_pDpCChar->IsPBAbsolute();
    }
    m_strRange = dpc->FormatDplRange(true);
    m_bDpCSet = true;
}

// Goes through Reset like any new selection, so the measuring valve and the controller have to be
// set again afterwards.
void CDlgInfoSSelDpC::Refresh() { SetSelectionData(m_iDpStab, m_iMvLoc, m_iDpCLoc, m_bDpKnown, m_dDp, m_dTyped); }

// ---- The picture ----------------------------------------------------------------------------

double CDlgInfoSSelDpC::Hmin() const
{
    // Adds up what is known so far, with an unset product counting as 0. For example, 3000 Pa over
    // the valve, 10000 Pa for the circuit and 10000 Pa for the controller give 23000 Pa. The fully
    // open value replaces the first part only for valve location 0 and with the project parameter
    // set.
    const double mv = !m_bMvSet ? 0.0 : (InfoDpCMvFullyOpen() && m_iMvLoc == 0 ? m_dMvDp100 : m_dMvDp);
    return mv + m_dDp + (m_bDpCSet ? m_dDpmin : 0.0);
}

QString CDlgInfoSSelDpC::DpCSetting(double dpl, int decimals, bool removeZeros) const
{
    // A missing characteristic is treated like a pressure outside the curve: both give the dash.
    const double setting = m_pDpCChar ? m_pDpCChar->GetSettingFromDpl(dpl) : -1.0;
    // Outside the set-point curve there is no setting to give.
    if (setting < 0.0)
        return QStringLiteral("-");
    return QString(FormatDouble(setting, 2, decimals, removeZeros)) + u' ' + InfoDpCText(21714);
}

bool CDlgInfoSSelDpC::BuildPicture(IDpCSchemePicture* picture) const
{
    if (!picture || !picture->BuildDpCScheme(m_iMvLoc, m_iDpCLoc, m_iDpStab, m_MvIDPtr, m_DpCIDPtr))
        return false;
    // Read before the canvas grows, because the new width is worked out from the old one: a scheme
    // 600 wide becomes 700, shifted right by 50.
    const int width = picture->GetImage().width(), height = picture->GetImage().height();
    picture->EnlargeCanvas(width + 2 * kInfoDpCMargin, height, kInfoDpCMargin, 0);
    Writer w(*picture, width + 2 * kInfoDpCMargin, height);
    const auto find = [&](int function, QPoint& at) {
        // The scheme's own coordinates are moved by the left margin: a component found at (30,
        // 200) is used at (80, 200).
        const std::optional<QPoint> p = picture->FindComponent(function);
        if (p)
            at = *p + QPoint(kInfoDpCMargin, 0);
        return p.has_value();
    };
    w.hasMv = find(kInfoDpCMv, w.mv);
    w.hasCv = find(kInfoDpCCv, w.cv);
    w.hasDpC = find(kInfoDpCDpC, w.dpc);
    if (m_iDpStab == 0) {
        // The texts need their anchor components. If one was not found the scheme is still
        // completed with its pipes, only without texts.
        if (w.hasMv && w.hasDpC)
            DrawBranch(w);
        // Stacked on after the texts and arrows, whose coordinates refer to the canvas as it was
        // before the pipes were added.
        picture->StackPictures(QStringLiteral("SCH_PIPESTOPBOTARROWS"), kInfoDpCOrange,
                               QStringLiteral("SCH_PIPESTOPBOTARROWS"), kInfoDpCOrange, kInfoDpCMargin);
    } else {
        if (w.hasMv && w.hasCv && w.hasDpC)
            DrawControlValve(w);
        picture->StackPictures(QStringLiteral("SCH_ONEPIPETOPBOTARROW"), kInfoDpCOrange,
                               QStringLiteral("SCH_ONEPIPETOPBOTARROW"), kInfoDpCOrange, kInfoDpCMargin);
    }
    return true;
}

void CDlgInfoSSelDpC::DrawBranch(Writer& w) const
{
    const QString eq = QStringLiteral("=");
    const QString dpl = InfoDpCText(21626), branch = InfoDpCText(21710);
    const int x1 = w.mv.x(), y1 = w.mv.y(), x5 = w.dpc.x(), y5 = w.dpc.y(), H = w.H, h = w.h;
    // The minimum head is shown only when all its parts are known and the controller suits; a
    // partial sum would look like a final value.
    if (m_bMvSet && m_bDpCSet && m_bDpCOk && m_bDpKnown) {
        w.Arrow(x1, H - kInfoDpCMargin, x5, H - kInfoDpCMargin);
        w.Centred(InfoDpCText(21627) + eq + InfoDpCPressure(Hmin()), H - kInfoDpCMargin);
    }
    w.Arrow(x1, kInfoDpCMargin, x5, kInfoDpCMargin);
    // Here the measuring valve lies within the section the controller holds constant, so its
    // pressure drop is added to that of the branch: 3000 Pa and 10000 Pa give 13000 Pa. In the
    // other location the branch's Dp stands alone.
    if (m_iMvLoc == 1) {
        w.Centred(branch, kInfoDpCMargin);
        w.Arrow(x1, H / 2 + kInfoDpCMargin, x5, H / 2 + kInfoDpCMargin);
        QString text;
        if (m_bDpKnown && m_bMvSet)
            text = dpl + eq + InfoDpCPressure(m_dMvDp + m_dDp);
        else if (!m_bDpKnown && m_bDpCSet)
            text = dpl + QStringLiteral("= ") + m_strRange;
        w.Centred(text, H / 2 + kInfoDpCMargin);
    } else {
        w.Centred(dpl + eq + branch, kInfoDpCMargin);
        QString text;
        if (m_bDpKnown)
            text = eq + InfoDpCPressure(m_dDp);
        else if (m_bDpCSet)
            text = QStringLiteral("= ") + m_strRange;
        w.Centred(text, kInfoDpCMargin + h);
    }
    // On the return pipe the valve's texts stand before it and the controller's after it; on
    // the supply pipe the other way round.
    const bool ret = m_iDpCLoc == 0;
    const QString turns = u' ' + InfoDpCText(21714);
    if (m_bMvSet) {
        QString dp = InfoDpCText(21711) + eq + InfoDpCPressure(m_dMvDp);
        if (InfoDpCMvFullyOpen())
            dp += QStringLiteral("     ") + InfoDpCText(21489) + eq + InfoDpCPressure(m_dMvDp100);
        // The two texts stand one line height apart. With h = 30 and the valve at 400, they are
        // placed at 310 and 340 on the return pipe, and at 460 and 490 on the supply pipe.
        w.Across(dp, ret ? x1 - 3 * h : x1 + 2 * h, y1);
        w.Across(QString(FormatDouble(m_dMvSetting, 3, 0, true)) + turns, ret ? x1 - 2 * h : x1 + 3 * h, y1);
    }
    if (m_bDpCSet && m_bDpCOk) {
        w.Across(InfoDpCText(21715) + eq + InfoDpCPressure(m_dDpmin), ret ? x5 + 2 * h : x5 - 3 * h, y5);
        // The controller is set for the pressure it holds, so the valve's drop is included exactly
        // when the valve lies inside that section.
        if (m_bDpKnown && m_bMvSet)
            w.Across(DpCSetting(m_iMvLoc == 1 ? m_dMvDp + m_dDp : m_dDp, 0, true), ret ? x5 + 3 * h : x5 - 2 * h, y5);
    }
}

void CDlgInfoSSelDpC::DrawControlValve(Writer& w) const
{
    const QString eq = QStringLiteral("=");
    const QString dpl = InfoDpCText(21626);
    // Moves the arrow ends 75 pixels off the components. The sign follows the controller's
    // location: ordinates 100 and 700 give an arrow from 175 to 625, and with the sign reversed
    // 700 and 100 give one from 625 to 175.
    const int u = m_iDpCLoc == 0 ? 75 : -75;
    const int T = w.h;
    // Columns for the text lines beside a component, one line height apart; the larger the number,
    // the further the line stands from the component.
    const int d1 = 4 * T, d2 = 5 * T, d3 = 6 * T, d4 = 7 * T;
    const int x1 = w.mv.x(), y1 = w.mv.y(), x4 = w.cv.x(), y4 = w.cv.y(), x5 = w.dpc.x(), y5 = w.dpc.y();
    const bool secondary = m_iMvLoc == 1;
    const QString turns = u' ' + InfoDpCText(21714);
    if (m_bMvSet) {
        if (InfoDpCMvFullyOpen() && !secondary)
            w.Across(InfoDpCText(21489) + QStringLiteral(" =") + InfoDpCPressure(m_dMvDp100), x1 - d4, y1);
        w.Across(InfoDpCText(21711) + eq, x1 - d3, y1);
        w.Across(InfoDpCPressure(m_dMvDp), x1 - d2, y1);
        const auto* mv = dynamic_cast<const CDB_KelProduct*>(m_MvIDPtr.MP);
        const CDB_Characteristic* ch = mv ? mv->GetValveCharacteristic() : nullptr;
        w.Across(QString(FormatDouble(m_dMvSetting, 3, ch ? ch->GetSettingDecimals() : 0, ch ? ch->IsDiscrete() : true))
                     + turns,
                 x1 - d1, y1);
    }
    if (m_bDpKnown) {
        const QString coefficient = InfoDpCText(CreateUnitDB().GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0 ? 21713 : 21712);
        w.Across((secondary ? InfoDpCText(21711) : dpl) + eq + InfoDpCPressure(m_dDp), x4 - d3, y4);
        w.Across(coefficient + eq + QString(FormatPhysValue(PHYS_VALVCOEFF, m_dTyped, false)), x4 - d2, y4);
        if (m_bMvSet && m_bDpCSet && m_bDpCOk) {
            // The control valve's share of the held pressure once that has risen by m_dPB. With a
            // Dp of 10000 Pa, an absolute 2500 Pa gives 10000 / 12500 = 0.8, and a relative 0.25
            // gives 1 / 1.25 = 0.8, as Dp cancels out. In the secondary location the measuring
            // valve's drop joins the divisor: with 2500 Pa there and an absolute 7500 Pa the
            // result is 0.5.
            double a = 0;
            if (secondary)
                a = m_bPBAbsolute ? m_dDp / (m_dMvDp + m_dDp + m_dPB) : m_dDp / ((m_dMvDp + m_dDp) * (m_dPB + 1.0));
            else
                a = m_bPBAbsolute ? m_dDp / (m_dPB + m_dDp) : 1.0 / (m_dPB + 1.0);
            w.Across(InfoDpCText(21718) + u'>' + QString(FormatDouble(a, 2, 2, false)), x4 - d1, y4);
            // In the secondary location the place at 125 is taken by the arrow of the controller's
            // range further down, so this arrow moves out to 200.
            const int x = x1 + (secondary ? 200 : 125);
            w.Arrow(x, y1 + u, x, y5 - u);
            w.Across(InfoDpCText(21627) + eq + InfoDpCPressure(Hmin()), x + 2, InfoDpCMiddle(y1 + u, y5 - u));
        }
    } else if (m_bDpCSet && !secondary) {
        // While Dp is unknown the controller's range stands in its place. In the secondary
        // location the range is written beside its own arrow instead.
        w.Across(dpl + eq, x4 - d3, y4);
        w.Across(m_strRange, x4 - d2, y4);
    }
    if (!m_bDpCSet)
        return;
    if (secondary) {
        w.Arrow(x1 + 125, y1 + u, x1 + 125, y4 - u);
        w.Across(dpl + eq + m_strRange, x1 + 127, InfoDpCMiddle(y1 + u, y4 - u));
    }
    // For a controller that does not suit, the red note replaces its minimum pressure and its
    // setting.
    if (!m_bDpCOk) {
        w.Across(InfoDpCText(21605), x5 - d3, y5, kInfoDpCRed);
        return;
    }
    w.Across(InfoDpCText(21715) + eq, x5 - d3, y5);
    w.Across(InfoDpCPressure(m_dDpmin), x5 - d2, y5);
    if (m_bDpKnown) {
        // The pressure to set the controller for. In the secondary location it is the sum of both
        // drops, such as 3000 + 4000 = 7000 Pa. While the measuring valve's drop is 0, a Dp below
        // the controller's range is raised to its lower limit: 4000 Pa with a limit of 5000 Pa
        // gives 5000 Pa.
        double s = m_dDp;
        if (secondary)
            s = m_dMvDp == 0.0 && m_pDpCChar && m_pDpCChar->GetDplmin() > m_dDp ? m_pDpCChar->GetDplmin() : m_dMvDp + m_dDp;
        w.Across(DpCSetting(s, m_pDpCChar ? m_pDpCChar->GetSettingDecimals() : 0, m_pDpCChar ? m_pDpCChar->IsDiscrete() : true),
                 x5 - d1, y5);
    }
}

QImage CDlgInfoSSelDpC::BuildPicture() const
{
    // The picture lives only for this call. If it cannot be created or the scheme cannot be built,
    // the null image makes the window paint nothing.
    std::unique_ptr<IDpCSchemePicture> picture = NewDpCSchemePicture();
    return BuildPicture(picture.get()) ? picture->GetImage() : QImage();
}

// Nothing is drawn until SetSelectionData has been called. The size is read at each call, so the
// picture fits the window as it is then.
QImage CDlgInfoSSelDpC::RenderedPicture() const { return m_bPaint ? TurnAndFit(BuildPicture(), size()) : QImage(); }

// ---- The window -----------------------------------------------------------------------------

void CDlgInfoSSelDpC::resizeEvent(QResizeEvent* e) { QDialog::resizeEvent(e); }
