#pragma once
// The figure frame: axes, ticks, labels and the zero line, for the screen
// figure (115 x 90 mm frame at (5,5), y upward), the printed page (the same
// frame with its top-left corner at (x0, y0), y downward) and the small
// stick-figure frame.
//
// The layout is computed once as data (LayoutFrame) and drawn by any canvas
// (DrawFrameLayout); DrawPlotFrame adds the shared cells of the buffer it
// is given, PrintPlotFrame returns the paper's cells instead, DrawAxes
// keeps its window's own; on paper the captions are added. Each returns
// whether the window was refused (FrameStatus) and shows nothing: the
// window that draws the figure tells the user (TellNullWindow).
#include <string>
#include <string_view>
#include <vector>

#include "display/canvas.h"
#include "platform/ui.h"
#include "shell/store.h"

namespace torvel {

// The refusal of a window of zero width or zero height (screen figures).
inline constexpr std::string_view kNullWindowMessage =
    "For some reason the width of the window to be displayed is NULL. This leads to an "
    "error 'divide by 0'. Return to main menu.";
// The same refusal as the printed frame and the stick-figure copies word it.
inline constexpr std::string_view kNullWindowMessageReurn =
    "For some reason the width of the window to be displayed is NULL. This leads to an "
    "error 'divide by 0'. Reurn to main menu.";

enum class FramePlace { Screen, Paper, Small };

// A frame drawn whole, or refused after its rectangle for a window of zero
// width or zero y span.
enum class FrameStatus { Drawn, NullWindow };

// The refusal of a null window: `text` in an "Error" box.
void TellNullWindow(Ui& ui, std::string_view text);

struct FrameTick {
  double value = 0;   // the tick value t
  double pos = 0;     // X of an x tick, Y of a y tick
  std::string label;  // as printed
  double labelX = 0, labelY = 0;  // the label's top-left corner
};

struct FrameLayout {
  enum Refusal { None, ZeroWidth, ZeroSpan };
  FramePlace place = FramePlace::Screen;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  double width = 0, ySpan = 0;
  bool negY = false;  // ymin < 0 (never on the small frame)
  Refusal refusal = None;

  // Frame and plot area. On paper FrameLeft/FrameBottom are x0/y0 and
  // FrameTop is the lower edge (y0 + 90).
  double frameLeft = 0, frameBottom = 0, frameRight = 0, frameTop = 0;
  double plotLeft = 0, plotBottom = 0, plotRight = 0, plotTop = 0;
  // Valid when not refused (XScale also on ZeroSpan).
  double xScale = 0, yScale = 0, yZero = 0;
  double xStep = 0, yStep = 0;

  // The frame rectangle as four lines in drawing order (x1, y1, x2, y2).
  double border[4][4] = {};
  std::vector<FrameTick> xTicks, yTicks;
  // The red "0" of the zero line (negY only).
  double zeroLabelX = 0, zeroLabelY = 0;
};

// The tick steps chosen from the width of the window and from its y span.
// Beyond their tables both grow over every decade in 1-2-5 steps, so that a
// window of any finite extent has at most about a dozen ticks.
double XTickStep(double width);
double YTickStep(double ySpan);
// The smallest step of the 1-2-5 series that divides span into at most 10.
double NiceStep(double span);
// The left offset w of a y label from PlotLeft, by the tick value.
double YLabelOffset(double t);
// An x tick label: "#####" for whole values (0 gives ""), "####.###" else,
// with `sep` as the decimal separator.
std::string XTickLabel(double t, std::string_view sep);

// The least distance across between a label and a tick end, the frame or
// another label.
inline constexpr double kLabelGap = 0.5;

// The whole frame for a window. x0, y0: the paper corner (Paper only). The
// small frame accumulates its ticks in single precision. With `metrics`
// (the canvas to be drawn on, in the face it will print the labels in) the
// labels are placed from their measured size so that none touches a tick,
// the axis, the frame or another label; without, at the offsets alone.
FrameLayout LayoutFrame(double xmin, double xmax, double ymin, double ymax, FramePlace place,
                        std::string_view sep, double x0 = 0, double y0 = 0,
                        const Canvas* metrics = nullptr);

// Draws the layout: the frame rectangle, then, unless refused, the axes,
// the red zero line with its "0" (ForeColor black afterwards), the x ticks
// and labels, the y ticks and labels. Lines and labels in ForeColor.
void DrawFrameLayout(const FrameLayout& f, Canvas& pic);

// Stores the layout's cells in the geometry g and in negY (the NegY of the
// buffer drawn) as the frame does: frame and plot-area cells always; XScale
// unless the width is zero; YScale and YZero (YZero only with a negative
// ymin) unless refused. On paper FrameLeft and FrameBottom are left alone.
void ApplyFrameCells(PlotGeometry& g, std::int16_t& negY, const FrameLayout& f);

// Draws the screen frame for the window into a figure picture and sets the
// shared plot geometry and NegY of buffer b (the buffer the figure shows).
// A window of zero width or zero y span is refused after the frame
// rectangle (NullWindow; its figure tells kNullWindowMessage).
FrameStatus DrawPlotFrame(ProfileStore& store, std::string_view sep, Canvas& pic, int b,
                          double xmin, double xmax, double ymin, double ymax);
// Sets the shared plot geometry of the screen frame and NegY of buffer b
// without drawing. A zero width or y span keeps the previous scale of that
// axis; nothing is refused.
void SetPlotScale(ProfileStore& store, int b, double xmin, double xmax, double ymin,
                  double ymax);

// The scales the small frame leaves in its window's own fields.
struct SmallFrameScales {
  float XScale = 0, YScale = 0;
};
// The small stick-figure frame (frame (3,2)-(115,43), plot area
// (13,10)-(112,40)) on a picture with the small scale. Refuses a zero width
// (before XScale changes) or ymax = 0 (after): NullWindow. Touches no
// shared cell.
FrameStatus DrawAxes(std::string_view sep, Canvas& pic, float xmin, float xmax, float ymin,
                     float ymax, SmallFrameScales& scales);

// The axis captions of the multi-profile and the arithmetic result figures:
// "2q" in the 12-point Symbol font (a Greek 2-theta) under the x axis, or
// "Channel" for a channel profile, and "Intensity        (counts)" above
// the y axis; the font is MS Sans Serif 8 afterwards.
void DrawAxisCaptions(Canvas& pic, bool channels);

// The y of intensity 0 in a figure of geometry g whose buffer has NegY
// negY: YZero when negY is 1, else PlotBottom. Screen y = base + YScale x
// intensity; on paper (PrintPlotFrame) y = base - YScale x intensity.
double PlotBase(const PlotGeometry& g, std::int16_t negY);

}  // namespace torvel
