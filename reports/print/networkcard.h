#pragma once
// CNetworkCard: one module or circuit of the printed network tree as a card. A name band (the
// name centred on it) with the description beside it; compact cards
// add a module or circuit icon and end there; full cards add the rotated scheme picture with the
// design data of the pipes, terminal unit and valves and the available head written beside it,
// the distribution pipes in the gap above the card and the index circuit's diamond. A name wider
// than the band widens it. Invariant: measuring and drawing at the same (x, y) give the same
// rectangle (drawing only adds ink), so the tree's layout holds for its pages. A text longer
// than the room to the tree's right edge goes on in the next line, broken between its "; "
// separated values; only a single value wider than the room ends with an ellipsis there.
// Painter state is restored after every call. GUI thread only.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class CDrawSet;
class CDS_HydroMod;
class CPipes;
class QFontMetrics;
class QPainter;

class CNetworkCard {
public:
    // The drawing set gives colours, millimetres and pictures; it outlives the card.
    explicit CNetworkCard(const CDrawSet& set) : m_Set(set) {}

    // What the tree tells every card: compact or full, the vertical gap between cards (device
    // units), the tree's right edge (the limit of every text) and whether the job is a preview.
    void SetTree(bool compact, int verticalGap, int treeRight, bool preview);

    // The card at (x, y), device units; drawn only with draw. Compact: the band (x, y, its right
    // end, y + band height). Full: x, the picture's top and bottom, the right-most end of the
    // band and the text lines. A null module gives an empty rectangle at (x, y). The lowest ink
    // (the text lines may reach below the picture) goes to *inkBottom.
    QRect Draw(QPainter* dc, CDS_HydroMod* module, int x, int y, bool draw, int* inkBottom = nullptr) const;

    // The extent of the text in the painter's font, line breaks giving lines; (0, 0) without an
    // active painter.
    static QSize MeasureText(const QPainter* dc, const QString& text);
    // The pipe's singularities in words: their names (or "No singularity"), the first one's input
    // and their pressure drop.
    static QString GetSingularityText(const CPipes& pipe);
    // The text's lines (its line breaks; one line when singleLine) each broken at its "; "
    // separators into lines no wider than room where its values allow.
    static QStringList FitLines(const QFontMetrics& metrics, const QString& text, bool singleLine, int room);

    // The band's and picture's size in millimetres.
    static constexpr int kBandWidthMm = 38;
    static constexpr int kPictureHeightMm = 22;
    // GIF numbers of the compact cards' icons.
    static constexpr int kModuleIcon = 2010;
    static constexpr int kCircuitIcon = 2007;

private:
    // The band and the description; its bottom, where the text column starts into *textLeft and
    // the band's right end (as wide as the name needs, at least 38 mm) into *bandRight.
    int DrawBand(QPainter* dc, CDS_HydroMod* module, int x, int y, bool draw, int* textLeft, int* bandRight) const;
    void DrawPicture(QPainter* dc, CDS_HydroMod* module, const QRect& picture) const;
    // The text lines from top in the column at left; the right-most end reached, their bottom
    // into *bottom.
    int DrawTextLines(QPainter* dc, CDS_HydroMod* module, int left, int top, bool draw, int* bottom) const;
    void DrawDistributionPipes(QPainter* dc, CDS_HydroMod* module, int x, int y) const;
    void DrawIndexMark(QPainter* dc, const QRect& card) const;
    // One line (or block) of text from (left, top) to the tree's right edge, broken to fit
    // there (FitLines); its bottom, the measured right end into *right.
    int DrawLine(QPainter* dc, const QString& text, int left, int top, bool singleLine, int shrink, bool draw,
                 int* right) const;

    const CDrawSet& m_Set;
    bool m_bCompact = false;
    int m_iGap = 0;
    int m_iTreeRight = 0;
    bool m_bPreview = false;
};

// The card's lines, for the card and its tests. Each is empty when its condition fails.
namespace networkcard {
// "Supply:"/"Return:"/"Pipe:" + product, length, Dp and linear Dp with the series, then the
// singularity line when they have a pressure drop; empty without a pipe.
QString PipeText(const CPipes* pipe, int labelId);
QString FlowLine(CDS_HydroMod& module);
QString TerminalUnitLine(const CDS_HydroMod& module);
QString BalancingValveLine(const CDS_HydroMod& module);
QString DpControllerLine(const CDS_HydroMod& module);
QString ControlValveLine(const CDS_HydroMod& module);
QString ActuatorLine(const CDS_HydroMod& module);
QString BypassValveLine(const CDS_HydroMod& module);
QString CombinedValveLine(const CDS_HydroMod& module);
QString ShutoffValveLine(const CDS_HydroMod& module);
// "Havail.=" + the available head.
QString AvailableHeadLine(CDS_HydroMod& module);
} // namespace networkcard
