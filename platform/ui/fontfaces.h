#pragma once
// The font families the program's layouts were measured with ("Arial", "Verdana", "Tahoma",
// "Times New Roman", ...) and what draws them here. Every place asks for the family it was
// measured with; fontconfig's aliases lead the name to an installed family of the same advance
// widths, which the install step brings. Only where no such family is installed does this helper
// pick the stand-in, and then widths measured for the named family are fitted to the stand-in's
// real metrics.
//
// Invariant: a named family that resolves to one of its metric-compatible families keeps every
// measured width unchanged. GUI thread only, but for the worker PrepareFacesInBackground starts.

#include <QFont>
#include <QString>
#include <QStringList>

namespace fontfaces {

// The families whose advance widths equal the named one's, itself first; empty for a family the
// table does not know (its widths are then never taken as compatible).
QStringList CompatibleFamilies(const QString& named);
// The family a font asking for the named one is drawn with here.
QString ResolvedFamily(const QString& named);
// True when the named family is drawn with itself or one of its metric-compatible families.
bool IsMetricCompatible(const QString& named);
// Registers the compatible faces a package installs outside fontconfig's folders, then, for
// each known family still without a compatible one, substitutes the installed stand-in of its
// kind (sans, serif, monospace). Idempotent; safe before any font is used. Takes up what
// PrepareFacesInBackground started, waiting for it when it is not through; then a worker asks
// for the first window's fonts, so that their fallback families are known when it draws.
void InstallFaces();
// Waits for the workers PrepareFacesInBackground and InstallFaces started; before the GUI
// application goes.
void StopWorkers();
// Registers the unlisted faces and reads the installed families (fontconfig's whole list, the
// costly part) on a worker thread, so that a start-up does other work meanwhile; InstallFaces
// then only substitutes. Once, after the GUI application exists; nothing if InstallFaces ran.
void PrepareFacesInBackground();
// A width (pixels) measured for text in font's family: unchanged when the family is metric-
// compatible here, else at least the advance of text in the stand-in that draws the font.
int FittedWidth(const QFont& font, int width, const QString& text);

} // namespace fontfaces
