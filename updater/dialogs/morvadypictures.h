#pragma once
// Morvady's own pictures by the numbers its windows use, drawn here (our own drawings, never a
// maker's mark) in place of the program's bitmap resources. Manifest:
//   128  icon of the progress window, 32 x 32
//   134  strip of the four step pictures, 64 x 16 (working, error, done, waiting), white ground
//   267  banner of the welcome and finish dialog, 163 x 312 portrait
//   269  header picture of the progress window, 56 x 56
// GUI thread only (pixmaps).

#include <QPixmap>

// The picture of the number; a null pixmap for a number the manifest lacks.
QPixmap MorvadyPicture(int id);
// Picture i (0..3) of the step strip 134, with its white ground transparent.
QPixmap MorvadyStepPicture(int index);
