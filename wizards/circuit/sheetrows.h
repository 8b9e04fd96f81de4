#pragma once
// The room a circuit wizard's sheet needs: how tall it must be to show the rows it uses without
// scrolling, and the frame grown to give it that room inside the screen. GUI thread only.

class QWidget;
class TSpread;

// The lowest row holding a text in any column; atLeast when no row below it holds one.
int LastRowWithText(TSpread* sheet, int atLeast = 0);
// The sheet's height, its frame and bars included, at which rows 1 to last show whole; 0 when
// they have no height.
int HeightShowingRows(TSpread* sheet, int last);
// The window made wider and taller by as much as it can inside the screen, and moved back onto
// it when it is shown and now reaches past the screen's edge.
void GrowWithinScreen(QWidget* window, int wider, int taller);
