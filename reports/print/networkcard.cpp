// CNetworkCard: the band, picture and text lines of a network tree card, and the texts of its
// lines.
#include "reports/print/networkcard.h"

#include "catalogue/actuator.h"
#include "catalogue/electroactuator.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/components/pipes.h"
#include "network/components/sv.h"
#include "network/components/termunit.h"
#include "network/module/hydromod.h"
#include "network_ui/schemes/patchwork.h"
#include "reports/drawset.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {

constexpr int kCardIdsSupply = 23738;
constexpr int kCardIdsReturn = 23739;
constexpr int kCardIdsPipe = 22455;
constexpr int kCardIdsDp = 22456;
constexpr int kCardIdsLinearDp = 22338;
constexpr int kCardIdsSingularity = 23658;
constexpr int kCardIdsNoSingularity = 23657;
constexpr int kCardIdsHmin = 22457;
constexpr int kCardIdsTerminalUnit = 22547;
constexpr int kCardIdsDpRef = 22545;
constexpr int kCardIdsQRef = 22546;
constexpr int kCardIdsMv = 22458;
constexpr int kCardIdsBv = 22459;
constexpr int kCardIdsPresetting = 22311;
constexpr int kCardIdsDpC = 22461;
constexpr int kCardIdsDpL = 22464;
constexpr int kCardIdsCv = 22460;
constexpr int kCardIdsAuthority = 22463;
constexpr int kCardIdsActuator = 23740;
constexpr int kCardIdsBypass = 22462;
constexpr int kCardIdsCombined = 24708;
constexpr int kCardIdsShutoff = 24709;
constexpr int kCardIdsHAvail = 22466;
// The terminal unit's Dp given by a reference point (Dpref at Qref).
constexpr int kCardDpByReference = 5;

QString CardText(int id) { return AppServices().LoadLocalizedString(id); }

QString CardPhys(int quantity, double value) { return FormatPhysValue(quantity, value, true); }

// No sign is put between label and value, so the label text has to bring its own; CardSettingPart,
// in contrast, adds the "=" itself.
QString CardDpPart(double dp) { return CardText(kCardIdsDp) + CardPhys(PHYS_DIFFPRESS, dp); }

// An empty reference, or one to something other than a product, gives an empty name; the line is
// then still printed, with its label and values only.
QString CardProductName(const IDPTR& product)
{
    const auto* p = dynamic_cast<const CDB_Product*>(product.MP);
    return p ? p->GetName() : QString();
}

QString CardSettingPart(const QString& setting)
{
    return CardText(kCardIdsPresetting) + QStringLiteral("=") + setting;
}

// "label product; Dp=..; Presetting=.." of a balancing valve.
QString CardValveWithSetting(int labelId, const CDS_HydroMod::CBV& bv)
{
    return CardText(labelId) + QStringLiteral(" ") + CardProductName(bv.GetIDPtr()) + QStringLiteral("; ") +
           CardDpPart(bv.GetDp()) + QStringLiteral("; ") + CardSettingPart(bv.GetSettingStr(false));
}

// The rendered text layout: line breaks start lines, no mnemonics, trailing blanks count.
constexpr int kCardMeasureFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextIncludeTrailingSpaces;

} // namespace

namespace networkcard {

// Builds up to two lines: the pipe's own data, which need a product and a length other than zero,
// and the singularities, which need a counted dp above zero. Either can appear without the other,
// and with neither the result is empty, so that DrawLine takes no room for it.
QString PipeText(const CPipes* pipe, int labelId)
{
    if (!pipe)
        return QString();
    QString text;
    const auto* product = dynamic_cast<const CDB_Pipe*>(pipe->GetIDPtr().MP);
    if (product && pipe->GetLength() != 0.0) {
        const CTable* series = pipe->GetPipeSerie();
        text = CardText(labelId) + QStringLiteral(" ") + product->GetName() + QStringLiteral("; ") +
               CardPhys(PHYS_LENGTH, pipe->GetLength()) + QStringLiteral("; ") + CardDpPart(pipe->GetPipeDp()) +
               QStringLiteral("; ") + CardText(kCardIdsLinearDp) + QStringLiteral("=") +
               CardPhys(PHYS_LINDP, pipe->GetLinDp()) +
               QStringLiteral(" ( ") + (series ? series->GetName() : QString()) + QStringLiteral(" )");
    }
    if (pipe->GetCountedFittings().dp > 0.0) {
        // The break goes only between two parts; singularities without pipe data must not start
        // with an empty line.
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += CardText(kCardIdsSingularity) + QStringLiteral(" ") + CNetworkCard::GetSingularityText(*pipe);
    }
    return text;
}

QString FlowLine(CDS_HydroMod& module)
{
    if (!module.IsHMCalc())
        return QString();
    return CardPhys(PHYS_FLOW, module.GetQ()) + QStringLiteral("; ") + CardText(kCardIdsHmin) +
           CardPhys(PHYS_DIFFPRESS, module.GetHNeeded());
}

QString TerminalUnitLine(const CDS_HydroMod& module)
{
    const CTermUnit* unit = module.GetpTermUnit();
    if (!unit || module.IsaModule())
        return QString();
    QString text = CardText(kCardIdsTerminalUnit) + QStringLiteral(" ") + CardDpPart(unit->GetDp());
    int mode = 0;
    double dpRef = 0.0, qRef = 0.0;
    // Fills the mode and both reference values; the references are printed only in mode 5, where
    // the Dp is given through them.
    unit->GetDpInputs(&mode, &dpRef, &qRef);
    if (mode == kCardDpByReference)
        text += QStringLiteral(" (") + CardText(kCardIdsDpRef) + CardPhys(PHYS_DIFFPRESS, dpRef) +
                QStringLiteral("; ") + CardText(kCardIdsQRef) + CardPhys(PHYS_FLOW, qRef) + QStringLiteral(")");
    return text;
}

QString BalancingValveLine(const CDS_HydroMod& module)
{
    // The valve is dereferenced below without a null test, so this check must stay in front of it.
    // The other lines built from a dereferenced component rely on their Has... check in the same
    // way.
    if (!module.HasBv(true))
        return QString();
    // The same valve is printed either way; only its label changes when the module also has a DpC.
    return CardValveWithSetting(module.HasDpC(false) ? kCardIdsMv : kCardIdsBv, *module.GetpBv());
}

QString DpControllerLine(const CDS_HydroMod& module)
{
    if (!module.HasDpC(true))
        return QString();
    const CDS_HydroMod::CDpC& dpc = *module.GetpDpC();
    return CardText(kCardIdsDpC) + QStringLiteral(" ") + CardProductName(dpc.GetIDPtr()) + QStringLiteral("; ") +
           CardText(kCardIdsDpL) + CardPhys(PHYS_DIFFPRESS, dpc.GetDpL());
}

// Shares the module's CCv with CombinedValveLine: IsDpCBCV sends it to one of the two, so a card
// never shows both lines for the same valve.
QString ControlValveLine(const CDS_HydroMod& module)
{
    if (!module.HasCv(true) || module.GetpCV()->IsDpCBCV())
        return QString();
    const CDS_HydroMod::CCv& cv = *module.GetpCV();
    QString text = CardText(kCardIdsCv);
    const IDPTR product = cv.GetCvIDPtr();
    // The product and its setting are named only when all three conditions hold; otherwise the
    // line shows the coefficient instead.
    if (cv.IsKelCv() && product.MP && cv.IsPresettable()) {
        text += QStringLiteral(" ") + CardProductName(product) + QStringLiteral("; ") +
                CardSettingPart(cv.GetSettingStr(false));
    } else {
        // The coefficient's name follows the user's unit: "Kvs" for the first one, else "Cv".
        text += GetKvsLabel() + QStringLiteral("=") +
                FormatPhysValue(PHYS_VALVCOEFF, cv.GetKvs(), false);
    }
    text += QStringLiteral("; ") + CardDpPart(cv.GetDp());
    // Neither an on/off valve nor a PICv gets the authority pair; for the others it is printed as
    // GetAuth(false)/GetAuth(true).
    if (!cv.IsOnOff() && !cv.IsPICv()) {
        const QString minimum = FormatDouble(cv.GetAuth(false), 2, 0, true);
        text += QStringLiteral("; ") + CardText(kCardIdsAuthority) + minimum + QStringLiteral("/") +
                FormatDouble(cv.GetAuth(true), 2, 0, true);
    }
    return text;
}

QString ActuatorLine(const CDS_HydroMod& module)
{
    const CDS_HydroMod::CCv* cv = module.GetpCV();
    // Tied to the control valve's line, so the actuator never stands on the card without its
    // valve. As a consequence, the actuator of a valve printed by CombinedValveLine is not listed.
    if (ControlValveLine(module).isEmpty() || !cv)
        return QString();
    const auto* actuator = dynamic_cast<const CDB_ElectroActuator*>(cv->GetActrIDPtr().MP);
    return actuator ? CardText(kCardIdsActuator) + QStringLiteral(" ") + actuator->GetName() : QString();
}

QString BypassValveLine(const CDS_HydroMod& module)
{
    return module.HasBvBypass(true) ? CardValveWithSetting(kCardIdsBypass, *module.GetpBypBv()) : QString();
}

QString CombinedValveLine(const CDS_HydroMod& module)
{
    if (!module.HasCv(true) || !module.GetpCV()->IsDpCBCV())
        return QString();
    const CDS_HydroMod::CCv& cv = *module.GetpCV();
    return CardText(kCardIdsCombined) + QStringLiteral(" ") + CardProductName(cv.GetCvIDPtr()) + QStringLiteral("; ") +
           CardDpPart(cv.GetDp()) + QStringLiteral("; ") + CardSettingPart(cv.GetSettingStr(false));
}

QString ShutoffValveLine(const CDS_HydroMod& module)
{
    if (!module.HasSv(true))
        return QString();
    // The one on the supply where the scheme has it there, else the return one.
    const CDS_HydroMod::CSV* sv = module.HasSvAt(eSVsupply, true) ? module.GetSv(eSVsupply) : module.GetSv(eSVreturn);
    // HasSvAt was asked for the supply side only, so the return valve taken as the fallback can
    // still be null.
    if (!sv)
        return QString();
    return CardText(kCardIdsShutoff) + QStringLiteral(" ") + CardProductName(sv->GetIDPtr()) + QStringLiteral("; ") +
           CardDpPart(sv->GetDp());
}

// Unlike the other lines this one has no condition: a card that is not compact shows the available
// head for modules and circuits alike.
QString AvailableHeadLine(CDS_HydroMod& module)
{
    return CardText(kCardIdsHAvail) + CardPhys(PHYS_DIFFPRESS, module.GetHAvail(false, false));
}

} // namespace networkcard

// Sets what Draw needs to know about the tree around the card. The gap and the right edge are in
// device units, as Draw's x and y are: the gap places the distribution pipe texts above the card,
// and the right edge limits the room of every text line.
void CNetworkCard::SetTree(bool compact, int verticalGap, int treeRight, bool preview)
{
    m_bCompact = compact;
    m_iGap = verticalGap;
    m_iTreeRight = treeRight;
    m_bPreview = preview;
}

// Measures with the font currently set on the painter, so the caller has to select the font first.
// The painter's device is passed on so that the metrics fit a printer's resolution as well as the
// screen's. The empty rectangle without word wrap gives the text its natural size.
QSize CNetworkCard::MeasureText(const QPainter* dc, const QString& text)
{
    if (!dc || !dc->isActive() || text.isEmpty())
        return QSize(0, 0);
    QString lines = text;
    // Qt starts a new line at "\n"; the "\r" of the pair is removed so that it is not measured as
    // a character.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return QFontMetrics(dc->font(), dc->device()).boundingRect(QRect(0, 0, 0, 0), kCardMeasureFlags, lines).size();
}

// Joins the fittings' names, the input and the dp with "; ", leaving out empty parts: names "2 x
// A", input "3" and a dp give "2 x A; 3; " followed by the dp's label and value.
QString CNetworkCard::GetSingularityText(const CPipes& pipe)
{
    const CPipeFittings fittings = pipe.GetCountedFittings();
    QString text = CardText(kCardIdsNoSingularity);
    // The names take the place of the default label; they are not added to it.
    if (!fittings.names.isEmpty())
        text = fittings.names;
    if (!fittings.input.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("; ")) + fittings.input;
    const QString dp = FormatPhysValue(PHYS_DIFFPRESS, fittings.dp, true);
    if (!dp.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("; ")) + CardText(kCardIdsDp) + dp;
    return text;
}

// Measuring and drawing follow the same path, with draw only switching the output, so that the
// tree can reserve exactly the space drawn later. The rectangle returned for a full card starts
// below the band, at the picture's top, while a compact card returns the band itself. Text that
// reaches below the picture is not in the rectangle; inkBottom reports it, so use that to place
// whatever comes underneath.
QRect CNetworkCard::Draw(QPainter* dc, CDS_HydroMod* module, int x, int y, bool draw, int* inkBottom) const
{
    if (!module || !dc || !dc->isActive()) {
        if (inkBottom)
            *inkBottom = y;
        return QRect(x, y, 0, 0);
    }
    // The helpers change font, pen and colours; each later return restores the painter first, and
    // a new early return has to do the same.
    dc->save();
    dc->setBackgroundMode(Qt::TransparentMode);
    // These texts lie in the gap above y and are counted neither in the returned rectangle nor in
    // inkBottom; SetTree's gap has to leave room for them.
    if (draw && !m_bCompact)
        DrawDistributionPipes(dc, module, x, y);
    int textLeft = 0;
    int bandRight = x;
    const int bandBottom = DrawBand(dc, module, x, y, draw, &textLeft, &bandRight);
    // The nominal width, not the one DrawBand may have grown to: the picture keeps its size
    // whatever the length of the name.
    const int bandWidth = CDrawSet::MmToDevice(dc, kBandWidthMm);
    if (m_bCompact) {
        dc->restore();
        if (inkBottom)
            *inkBottom = bandBottom;
        return QRect(QPoint(x, y), QPoint(bandRight, bandBottom));
    }
    // QRect includes both corner points, hence the -1: a width of 240 from x = 100 covers 100 to
    // 339. The height is converted with the vertical resolution.
    const QRect picture(QPoint(x, bandBottom),
                        QPoint(x + bandWidth - 1, bandBottom + CDrawSet::MmToDevice(dc, kPictureHeightMm, true)));
    if (draw)
        DrawPicture(dc, module, picture);
    // right() is the last column inside the picture, so + 1 leads to its outer edge; the text
    // starts 3 mm further on.
    const int linesLeft = picture.right() + 1 + CDrawSet::MmToDevice(dc, 3);
    int linesBottom = picture.top();
    // A name wider than the text lines still counts, since the band's right end is the minimum.
    const int right = std::max(bandRight, DrawTextLines(dc, module, linesLeft, picture.top(), draw, &linesBottom));
    const QRect card(QPoint(x, picture.top()), QPoint(right, picture.bottom()));
    if (draw && module->IsCirIndex())
        DrawIndexMark(dc, card);
    dc->restore();
    if (inkBottom)
        *inkBottom = std::max(card.bottom(), linesBottom);
    return card;
}

int CNetworkCard::DrawBand(QPainter* dc, CDS_HydroMod* module, int x, int y, bool draw, int* textLeft,
                           int* bandRight) const
{
    const QFont bold = CDrawSet::CreatePointFont(dc, nullptr, 8, 700, QStringLiteral("Arial"));
    const QFont normal = CDrawSet::CreatePointFont(dc, nullptr, 8, 400, QStringLiteral("Arial"));
    dc->setFont(bold);
    // The height comes from a fixed string, not from the name, so bands are equally high and an
    // empty name does not collapse one.
    const int height = MeasureText(dc, QStringLiteral("MMMMMMMMMMM")).height();
    const QString name = module->GetHMName();
    const int nameWidth = MeasureText(dc, name).width();
    // The band grows to a longer name: white on the band, the name would vanish past its edges.
    const int width = std::max(CDrawSet::MmToDevice(dc, kBandWidthMm), nameWidth + CDrawSet::MmToDevice(dc, 2));
    int left = x;
    if (draw && m_bCompact) {
        const int side = CDrawSet::MmToDevice(dc, 3);
        QRect icon(x, y, side, side);
        m_Set.DrawPicture(dc, x, y, QString(), module->IsaModule() ? kModuleIcon : kCircuitIcon, true, &icon, true);
        // 3 mm of icon plus 1 mm of space.
        left += CDrawSet::MmToDevice(dc, 4);
    }
    if (draw) {
        dc->fillRect(QRect(left, y, width, height), m_Set.m_BandColor);
        dc->setPen(m_Set.m_BandTextColor);
        dc->drawText(QRect(left + (width - nameWidth) / 2, y, std::max(nameWidth, 1), height),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, name);
    }
    *textLeft = left + width + CDrawSet::MmToDevice(dc, 3);
    // Measured or drawn alike: the compact card's icon does not move the card's right end.
    *bandRight = x + width;
    // This font and pen stay set after the return: DrawTextLines sets none of its own and measures
    // and draws with them.
    dc->setFont(normal);
    dc->setPen(m_Set.m_TextColor);
    if (draw) {
        // The right end of the description is dropped, so a long description does not widen the
        // card; it is shortened at the tree's right edge instead.
        int unused = 0;
        DrawLine(dc, module->GetDescription(), *textLeft, y, true, 0, true, &unused);
    }
    return y + height;
}

// Breaks each line that is wider than the room at its "; " separators. With three values 40 wide,
// a separator 8 wide and a room of 100, the first two take 88 and fit, the third would make 136:
// the result is "a; b;" and "c". A single line only loses its own breaks here; it can still be
// broken for lack of room.
QStringList CNetworkCard::FitLines(const QFontMetrics& metrics, const QString& text, bool singleLine, int room)
{
    QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    if (singleLine)
        lines = QStringList{lines.join(u' ')};
    const QString separator = QStringLiteral("; ");
    QStringList fitted;
    for (const QString& line : lines) {
        if (metrics.horizontalAdvance(line) <= room) {
            fitted << line;
            continue;
        }
        // Broken between its values, each value kept whole.
        QString current;
        for (const QString& part : line.split(separator)) {
            const QString longer = current.isEmpty() ? part : current + separator + part;
            // The first value of a line is taken whatever its width; without the isEmpty test a
            // value wider than the room would put an empty line in front of itself.
            if (!current.isEmpty() && metrics.horizontalAdvance(longer) > room) {
                fitted << current + separator.trimmed();
                current = part;
            } else {
                current = longer;
            }
        }
        // The values gathered since the last break are still pending when the loop ends.
        fitted << current;
    }
    return fitted;
}

// Returns the top for the next line and raises *right when this line reaches further, so that
// calls can be chained. An empty text changes neither, which lets the callers pass lines that do
// not apply without leaving a gap.
int CNetworkCard::DrawLine(QPainter* dc, const QString& text, int left, int top, bool singleLine, int shrink,
                           bool draw, int* right) const
{
    if (text.isEmpty())
        return top;
    const QFontMetrics metrics(dc->font(), dc->device());
    // Never negative, even when the line starts beyond the tree's right edge.
    const int room = std::max(0, m_iTreeRight - left);
    QStringList lines = FitLines(metrics, text, singleLine, room);
    // Measured before the lines are shortened, in both modes, so that the measured size and the
    // drawn height agree.
    const QSize size = MeasureText(dc, lines.join(u'\n'));
    // A value wider than the room alone still measures whole, so that the tree moves its card.
    *right = std::max(*right, left + std::max(0, size.width() - shrink));
    if (draw) {
        // Only what is painted gets shortened with an ellipsis; each line is cut separately, so
        // the number of lines and the height stay as measured.
        for (QString& line : lines)
            line = metrics.elidedText(line, Qt::ElideRight, room);
        dc->drawText(QRect(left, top, room, size.height()), Qt::AlignLeft | Qt::AlignVCenter, lines.join(u'\n'));
    }
    return top + size.height();
}

// Stacks the lines from top to bottom, each starting where the one before ended, and returns the
// furthest right end. The order of the calls is the order on the card; the font and pen are those
// DrawBand left.
int CNetworkCard::DrawTextLines(QPainter* dc, CDS_HydroMod* module, int left, int top, bool draw, int* bottom) const
{
    using namespace networkcard;
    // Zero is enough as a start, because Draw takes the larger of this result and the band's right
    // end.
    int right = 0;
    int y = top;
    y = DrawLine(dc, FlowLine(*module), left, y, true, 0, draw, &right);
    y = DrawLine(dc, TerminalUnitLine(*module), left, y, true, 0, draw, &right);
    // Only a circuit shows its circuit pipe; a card for a module leaves the line out.
    if (!module->IsaModule()) {
        const QString pipe = PipeText(module->GetpCircuitPipe(), kCardIdsPipe);
        // A preview's text runs a little narrower than measured: a character's worth each.
        y = DrawLine(dc, pipe, left, y, false, m_bPreview ? int(pipe.size()) : 0, draw, &right);
    }
    y = DrawLine(dc, BalancingValveLine(*module), left, y, true, 0, draw, &right);
    y = DrawLine(dc, DpControllerLine(*module), left, y, true, 0, draw, &right);
    y = DrawLine(dc, ControlValveLine(*module), left, y, true, 0, draw, &right);
    y = DrawLine(dc, ActuatorLine(*module), left, y, true, 0, draw, &right);
    y = DrawLine(dc, BypassValveLine(*module), left, y, true, 0, draw, &right);
    y = DrawLine(dc, CombinedValveLine(*module), left, y, true, 0, draw, &right);
    y = DrawLine(dc, ShutoffValveLine(*module), left, y, true, 0, draw, &right);
    // The available head beside the picture, not over the scheme drawn in it.
    *bottom = DrawLine(dc, AvailableHeadLine(*module), left, y, true, 0, draw, &right);
    return right;
}

void CNetworkCard::DrawDistributionPipes(QPainter* dc, CDS_HydroMod* module, int x, int y) const
{
    // Draw calls this before DrawBand has set a font, so it selects its own; the supply text's
    // height below is measured with it.
    dc->setFont(CDrawSet::CreatePointFont(dc, nullptr, 8, 400, QStringLiteral("Arial")));
    dc->setPen(m_Set.m_TextColor);
    const int left = x - CDrawSet::MmToDevice(dc, 2);
    const QString supply = networkcard::PipeText(module->GetpDistrSupplyPipe(), kCardIdsSupply);
    const QString back = networkcard::PipeText(module->GetpDistrReturnPipe(), kCardIdsReturn);
    int unused = 0;
    // Both in the gap above the card, on either side of its middle.
    if (!supply.isEmpty())
        DrawLine(dc, supply, left, y - m_iGap / 2 - MeasureText(dc, supply).height(), false, 0, true, &unused);
    if (!back.isEmpty())
        DrawLine(dc, back, left, y - m_iGap / 2, false, 0, true, &unused);
}

void CNetworkCard::DrawPicture(QPainter* dc, CDS_HydroMod* module, const QRect& picture) const
{
    CEnBitmapPatchWork scheme;
    scheme.BuildModuleScheme(*module);
    // Without a scheme picture the frame alone stands in its place.
    if (!scheme.IsNull()) {
        // Scaled to a quarter and turned by 90 degrees first; drawImage then stretches the result
        // to the picture's rectangle, whatever the proportions of the scheme.
        scheme.Resize(0.25);
        scheme.Rotate(90);
        dc->save();
        // Set between save and restore, so that the smoothing does not carry over to what is drawn
        // afterwards.
        dc->setRenderHint(QPainter::SmoothPixmapTransform);
        dc->drawImage(picture, scheme.GetImage());
        dc->restore();
    }
    dc->save();
    // Width 0 is Qt's cosmetic pen: the frame stays one device pixel wide at any scale.
    dc->setPen(QPen(Qt::black, 0));
    dc->setBrush(Qt::NoBrush);
    // drawRect paints its right and bottom edges one pixel outside the given size, so the
    // rectangle is reduced by one to keep the frame within the picture.
    dc->drawRect(picture.adjusted(0, 0, -1, -1));
    dc->restore();
}

// Paints a filled diamond to the left of the card: its centre is 2 mm outside the left edge and 6
// mm above the bottom, with the corners 1 mm away in each direction. It lies outside the rectangle
// Draw returns, so the tree needs about 3 mm free there.
void CNetworkCard::DrawIndexMark(QPainter* dc, const QRect& card) const
{
    // Separate conversions for the two directions, because a device can have different horizontal
    // and vertical resolutions; mixing them up would distort the diamond.
    const auto mm = [dc](int n) { return CDrawSet::MmToDevice(dc, n); };
    const auto up = [dc](int n) { return CDrawSet::MmToDevice(dc, n, true); };
    const int l = card.left(), b = card.bottom();
    const QPolygon diamond({QPoint(l - mm(2), b - up(5)), QPoint(l - mm(3), b - up(6)), QPoint(l - mm(2), b - up(7)),
                            QPoint(l - mm(1), b - up(6))});
    dc->save();
    dc->setPen(QPen(QColor(0, 0, 255), 0));
    dc->setBrush(QColor(0, 0, 255));
    dc->drawPolygon(diamond);
    dc->restore();
}
