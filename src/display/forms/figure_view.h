#pragma once
// What the figure windows share when they show their view on their
// controls: the selection on the figure (the OK/NO pair, the rubber band,
// the pointer), the explorer's cursor line, and text boxes set only when
// their text changes (so that no change event fires and the caret stays).
#include <QString>
#include <string>

#include "display/display_work.h"
#include "display/figure_info.h"

class QLineEdit;
class QRadioButton;

namespace torvel {

class PictureBox;

// optOK ("OK", green) and optNO ("Cancel", red) at the top right of the
// figure `pic`, not exclusive, hidden until a selection shows them.
void MakeSelectionPair(PictureBox* pic, QRadioButton*& optOK, QRadioButton*& optNO);

// optOK and optNO shown (both unchecked) or hidden; the rubber band `band`
// shown or hidden on `pic`; `pic` with the mouse pointer `pointer`.
void ShowSelection(PictureBox& pic, QRadioButton& optOK, QRadioButton& optNO, bool optVisible,
                   const RubberBand& band, Pointer pointer);

// Line1, the explorer's cursor line on the profile figure: blue, upright at
// `x` from y 15 to y 90, or hidden.
void ShowExplorerLine(PictureBox& pic, bool visible, double x);

// `box` set to `text` unless it already shows it; the std::string is UTF-8.
void SetText(QLineEdit* box, const QString& text);
void SetText(QLineEdit* box, const std::string& text);

// The six figure-information boxes of a profile window (Text1 file, Text2
// buffer, Text5 title, Text6 xmin, Text7 xmax, Text9 step) set from `info`.
struct FigureInfoBoxes {
  QLineEdit* fileName;
  QLineEdit* bufferName;
  QLineEdit* title;
  QLineEdit* xmin;
  QLineEdit* xmax;
  QLineEdit* step;
};
void ShowFigureInfo(const FigureInfoBoxes& boxes, const FigureInfo& info);

}  // namespace torvel
