#pragma once
// The axes of the small stick figures (Calibration and Cell refinement
// windows): frame (3,2)-(115,43), axis box (13,10)-(112,40) on a picture
// with the small scale (kSmallScale: y upward, 45 at the top edge).
//
// DrawAxes draws the frame, the axes, the ticks and their labels, and
// leaves in the window's StickAxes the scale factors its sticks are placed
// with: a peak at abscissa p of height h is the line from
// (FigAxisLeft + FigXScale[k]·(p − xmin), FigAxisBottom) up to
// FigAxisBottom + FigYScale[k]·h. It neither clears the picture nor draws
// sticks.
#include <array>
#include <string_view>

#include "display/canvas.h"
#include "display/plot_frame.h"
#include "platform/ui.h"

namespace torvel {

// The fields one window keeps for its stick figures (figures 0..2).
struct StickAxes {
  float FigFrameLeft = 0, FigFrameBottom = 0, FigFrameRight = 0, FigFrameTop = 0;
  float FigAxisLeft = 0, FigAxisBottom = 0, FigAxisRight = 0, FigAxisTop = 0;
  float FigAxisWidth = 0, FigAxisHeight = 0;
  std::array<float, 3> FigXScale{}, FigYScale{};
  float FigXRange = 0, FigYTop = 0;
};

// The refusal of ymax = 0 (and of xmax = xmin), as these figures word it.
inline constexpr std::string_view kStickNullMessage = kNullWindowMessageReurn;

// Draws the axes of figure figIndex (0..2) for the abscissa window
// xmin..xmax and the intensity window ymin..ymax. negY is the current
// buffer's NegY: 1 draws only the y ticks strictly inside ymin..ymax, 0 those
// from 0 up to ymax. Labels use `sep` as the decimal separator.
// ymax = 0 or xmax = xmin: after the frame nothing else is drawn, the scale
// that cannot be computed is kept, and the result is false; the window that
// draws the figure tells the user (TellNullWindow). Nothing is shown here.
bool DrawAxes(StickAxes& axes, Ui& ui, Canvas& pic, float xmin, float xmax, float ymin,
              float ymax, int figIndex, int negY);
// "Error" with kStickNullMessage: what a figure whose axes cannot be drawn tells.
void TellNullWindow(Ui& ui);

// Figure x of abscissa p in figure k whose window starts at xmin, and the
// abscissa of a figure x (the inverse).
float StickX(const StickAxes& axes, int k, float xmin, float p);
float StickValue(const StickAxes& axes, int k, float xmin, float x);

}  // namespace torvel
