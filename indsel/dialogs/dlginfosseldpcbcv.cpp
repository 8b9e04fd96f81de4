/*
 * Keeps the suggested valve, the shut-off valve and their operating values, and turns them into a
 * labelled connection scheme on demand. Reset comes first, because it wipes everything and allows
 * painting; SetDpCBCV and SetShutoffValve then fill in the values without drawing. RenderedPicture
 * builds a new picture from the stored state through BuildPicture and DrawScheme. Refresh replays
 * this sequence by asking the owner's result view to give its valves again.
 */
#include "indsel/dialogs/dlginfosseldpcbcv.h"

#include "app/dpcschemepicture.h"
#include "catalogue/cvkinds.h"
#include "catalogue/specialchar.h"
#include "catalogue/valves.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "indsel/views/rviewsseldpcbcv.h"

#include <QFontMetrics>

#include <algorithm>

namespace {
// The margin added left and right of the scheme, and the distance of the text lines from the
// picture's top and bottom edges.
constexpr int kInfoDpCBCVMargin = 50;
// RGB(220, 115, 0): the colour the pipe pieces' magenta is painted in.
constexpr unsigned int kInfoDpCBCVOrange = 0xDC7300;
// Texts turned to read downwards on the picture, across the screen once it is turned.
constexpr int kInfoDpCBCVAcross = -90;
const QString kInfoDpCBCVPipes = QStringLiteral("SCH_PIPESTOPBOTARROWS");

QString InfoDpCBCVText(int id) { return AppServices().LoadLocalizedString(id); }
QString InfoDpCBCVPressure(double pa) { return QString(FormatPhysValue(PHYS_DIFFPRESS, pa, true)); }
// "<text of the id>=<value>".
QString InfoDpCBCVEquals(int id, const QString& value) { return InfoDpCBCVText(id) + QLatin1Char('=') + value; }
} // namespace

CDlgInfoSSelDpCBCV::CDlgInfoSSelDpCBCV(QWidget* owner) : CDlgInfoSSel(kTemplate, WM_USER_INFOWNDCLOSED, owner)
{
    // Also sets the section name, which has no initialiser among this class's own members.
    Clear();
}

CDlgInfoSSelDpCBCV::~CDlgInfoSSelDpCBCV() = default;

void CDlgInfoSSelDpCBCV::Clear()
{
    m_ValveIDPtr = IDPTR();
    m_ShutoffIDPtr = IDPTR();
    m_strDplRange.clear();
    m_strSectionName = QStringLiteral("DlgInfoSSelDpCBCV");
    m_iSchemeFlag = 1;
    m_dQ = m_dRho = m_dValveDp = m_dDpBranch = m_dShutoffDp = 0;
    m_bValveSet = m_bShutoffSet = m_bValuesValid = false;
    m_bRepaint = false;
    m_pChar = nullptr;
}

void CDlgInfoSSelDpCBCV::DestroyInfoWindow()
{
    if (!m_bWindow)
        return;
    HideWindow();
    // Only the flag falls here; the stored pointers, the numbers and the shut-off valve's flag
    // stay until the next Clear.
    m_bValveSet = false;
}

void CDlgInfoSSelDpCBCV::Reset(double dpBranch, int schemeFlag)
{
    Clear();
    m_iSchemeFlag = schemeFlag;
    m_dDpBranch = dpBranch;
    m_bRepaint = true;
    // The valves are already forgotten at this point, so this immediate repaint cannot show any
    // that the setters give afterwards.
    if (m_bWindow)
        repaint();
}

void CDlgInfoSSelDpCBCV::Refresh()
{
    // Both members are passed by value, so they survive the Clear inside Reset: a stored scheme
    // flag of 2 comes back as 2, not as Clear's 1.
    Reset(m_dDpBranch, m_iSchemeFlag);
    // The owner's result view gives the suggested valve and shut-off valve again.
    const auto* owner = qobject_cast<CDlgIndSelDpCBCV*>(m_pOwner.data());
    if (auto* view = owner ? dynamic_cast<CRViewSSelDpCBCV*>(owner->GetLinkedRView()) : nullptr)
        view->RefreshInfoDialog();
}

void CDlgInfoSSelDpCBCV::SetDpCBCV(CDB_DpCBCValve* valve, double valveDp, bool valuesValid, double q, double rho)
{
    if (!valve) {
        m_ValveIDPtr = IDPTR();
        m_pChar = nullptr;
        return;
    }
    m_ValveIDPtr = valve->GetIDPtr();
    m_dQ = q;
    m_dRho = rho;
    m_dValveDp = valveDp;
    m_bValuesValid = valuesValid;
    // Borrowed from the valve and not deleted here; PresettingText uses it later, so it must stay
    // valid until the next Clear or valve.
    m_pChar = valve->GetDpCBCVCharacteristic();
    m_strDplRange = valve->FormatDplRange(q, true);
    m_bValveSet = true;
}

void CDlgInfoSSelDpCBCV::SetShutoffValve(CDB_ShutoffValve* valve, double dp)
{
    if (!valve) {
        m_ShutoffIDPtr = IDPTR();
        return;
    }
    m_ShutoffIDPtr = valve->GetIDPtr();
    m_dShutoffDp = dp;
    m_bShutoffSet = true;
}

// ---- The picture ----------------------------------------------------------------------------

double CDlgInfoSSelDpCBCV::Hmin() const
{
    // The cast gives null for a null pointer as well as for an object of another class, so both
    // cases end in 0.
    const auto* valve = dynamic_cast<const CDB_DpCBCValve*>(m_ValveIDPtr.MP);
    return valve && m_dQ > 0.0 ? valve->GetDpmin(m_dQ, m_dRho, m_dShutoffDp) : 0.0;
}

QString CDlgInfoSSelDpCBCV::PresettingText() const
{
    // Tests the characteristic only; whether the values hold is checked by DrawScheme before it
    // calls this.
    if (!m_pChar)
        return QString();
    const double setting = m_pChar->GetSetting(m_dValveDp, m_dQ, m_dRho);
    return QString(FormatDouble(setting, 2, m_pChar->GetSettingDecimals(), m_pChar->IsDiscrete())) + QLatin1Char(' ')
           + InfoDpCBCVText(21714);
}

bool CDlgInfoSSelDpCBCV::DrawScheme(IDpCSchemePicture* picture) const
{
    const auto [codeA, codeB] = SchemeCodes();
    if (!picture || !picture->BuildDpCBCVScheme(codeA, codeB, m_ValveIDPtr, m_ShutoffIDPtr))
        return false;
    const QFont font = SchemeFont();
    const QFontMetrics metrics(font);
    const int h = metrics.height();
    const auto width = [&metrics](const QString& t) { return metrics.horizontalAdvance(t); };
    // This is a reference into the picture, so both dimensions are copied into W and H before
    // EnlargeCanvas changes the canvas. An image 400 wide gives W = 500.
    const QImage& before = picture->GetImage();
    const int W = before.width() + 2 * kInfoDpCBCVMargin;
    const int H = before.height();
    picture->EnlargeCanvas(W, H, kInfoDpCBCVMargin, 0);
    const auto centred = [&](const QString& t, int y) { picture->DrawText(t, W / 2 - width(t) / 2, y, 0, 0, font); };
    // Turned, centred on the ordinate y.
    const auto across = [&](const QString& t, int x, int y) {
        picture->DrawText(t, x, y + width(t) / 2, kInfoDpCBCVAcross, 0, font);
    };

    const std::optional<QPoint> v = picture->FindComponent(kFuncDpCBCV);
    const std::optional<QPoint> s = picture->FindComponent(kFuncShutoff);
    // Without both anchors the texts and dimension lines are left out, but the scheme still counts
    // as drawn.
    if (v && s) {
        // The anchors' x needs the left margin added by EnlargeCanvas; y stays as it is because
        // the vertical shift was 0.
        const int xv = v->x() + kInfoDpCBCVMargin, yv = v->y();
        const int xs = s->x() + kInfoDpCBCVMargin, ys = s->y();
        const int low = H - kInfoDpCBCVMargin, high = kInfoDpCBCVMargin;
        if (m_bValveSet && m_bValuesValid) {
            picture->DrawDimensionLine(QPoint(xs, low), QPoint(xv, low));
            centred(InfoDpCBCVEquals(21627, InfoDpCBCVPressure(Hmin())), low);
        }
        picture->DrawDimensionLine(QPoint(xs, high), QPoint(xv, high));
        if (m_bValveSet && m_dDpBranch > 0.0) {
            centred(InfoDpCBCVEquals(21626, InfoDpCBCVPressure(m_dDpBranch)), high);
        } else {
            centred(InfoDpCBCVEquals(21626, InfoDpCBCVText(21710)), high);
            if (m_bValveSet)
                centred(m_strDplRange, high + metrics.height());
        }
        if (m_bShutoffSet)
            across(InfoDpCBCVEquals(21711, InfoDpCBCVPressure(m_dShutoffDp)), xs + 3 * h, ys);
        // Distances in x become line spacing once the picture is turned. With h = 15 the Dp text
        // stands at xv - 70 and the presetting at xv - 55, one text height nearer the valve.
        if (m_bValveSet && m_dValveDp > 0.0 && m_bValuesValid) {
            across(InfoDpCBCVEquals(21715, InfoDpCBCVPressure(m_dValveDp)), xv - 10 - 4 * h, yv);
            if (m_bShutoffSet)
                across(PresettingText(), xv - 10 - 3 * h, yv);
        }
    }
    picture->StackPictures(kInfoDpCBCVPipes, kInfoDpCBCVOrange, kInfoDpCBCVPipes, kInfoDpCBCVOrange,
                           kInfoDpCBCVMargin);
    return true;
}

QImage CDlgInfoSSelDpCBCV::BuildPicture() const
{
    // The picture is released on return, so the image is returned by value rather than as a
    // reference into it.
    std::unique_ptr<IDpCSchemePicture> picture = NewDpCSchemePicture();
    return DrawScheme(picture.get()) ? picture->GetImage() : QImage();
}

// Nothing is cached: each call draws from the current members, so values given by the setters
// appear at the next paint.
QImage CDlgInfoSSelDpCBCV::RenderedPicture() const { return m_bRepaint ? TurnAndFit(BuildPicture(), size()) : QImage(); }
