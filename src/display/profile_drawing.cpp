/*
 * Plots a buffer's working points as a polyline inside a freshly drawn frame and gathers the texts
 * and flags its window needs. DrawProfile first puts the buffer's window into the shared plot
 * geometry, and DrawPlotFrame then adds the scales there, so the points can be mapped only after
 * the frame call. The axis captions come last, in the one window that has them.
 */
#include "display/profile_drawing.h"

#include <algorithm>

#include "display/plot_frame.h"
#include "shell/numtext.h"

namespace torvel {

ProfileWindow RoadProfileWindow(const ProfileStore& store) {
  if (store.ManipMode != False) return ProfileWindow::Manipulation;
  if (store.FitMode != False) return ProfileWindow::Fit;
  return ProfileWindow::DisplayAndWork;
}

ProfileDrawing DrawProfile(ProfileStore& store, std::string_view sep, Canvas& pic, int b,
                           ProfileWindow window) {
  ProfileDrawing out;
  if (b < 0 || b > NBuffers) {
    out.failed = true;
    return out;
  }
  ProfileBuffer& buf = store.Buf[b];
  PlotGeometry& g = store.Plot;
  // Stored before the width test, so a failed call has already replaced the shared window.
  g.PlotXMin = buf.XMinTemp;
  g.PlotXMax = buf.XMaxTemp;
  g.PlotYMin = buf.YMinTemp;
  g.PlotYMax = buf.YMaxTemp;
  // Also catches a reversed window (and a window that is not a number).
  if (!(g.PlotXMax.v - g.PlotXMin.v >= 0.00001)) {
    out.failed = true;
    return out;
  }
  out.frameRefused = DrawPlotFrame(store, sep, pic, b, g.PlotXMin, g.PlotXMax, g.PlotYMin,
                                   g.PlotYMax) != FrameStatus::Drawn;

  const double xlo = buf.XMinTemp.v, xhi = buf.XMaxTemp.v;
  const double pl = g.PlotLeft.v, top = g.PlotTop.v;
  const double xs = g.XScale.v, ys = g.YScale.v;
  const double base = buf.NegY == 1 ? g.YZero.v : g.PlotBottom.v;
  const int n = std::min<int>(buf.NPtsTemp, MaxPoints);
  // Each pass joins point i - 1 to point i, so one point above the frame top takes out both
  // segments that meet at it. With base 20 and ys 0.05, an intensity of 1000 lies at y = 70.
  for (int i = 2; i <= n; ++i) {
    const double x1 = buf.XTemp[i - 1].v, x2 = buf.XTemp[i].v;
    if (x1 < xlo || x2 < xlo || x1 > xhi || x2 > xhi) continue;
    const double y1 = base + ys * buf.YTemp[i - 1].v;
    const double y2 = base + ys * buf.YTemp[i].v;
    if (y1 > top || y2 > top) continue;
    pic.line(pl + xs * (x1 - xlo), y1, pl + xs * (x2 - xlo), y2);
  }

  const float s = buf.XTemp[2].f() - buf.XTemp[1].f();
  // The negated test also counts a step that is not a number as channels.
  out.channels = !(s <= 0.97f);

  out.info.xmin = "xmin " + CellText(buf.XMinTemp, sep);
  out.info.xmax = "xmax " + CellText(buf.XMaxTemp, sep);
  out.info.step = "step " + SingleText(buf.XStep, sep);
  out.info.fileName = store.FileName;
  out.info.bufferName = "buffer " + buf.BufName;
  out.info.title = buf.Title;

  if (window == ProfileWindow::DisplayAndWork) {
    pic.setCurrent(103, 10);
    if (!out.channels) {
      pic.setFont("symbol", 10);
      pic.print("2q");
      pic.setFont("MS Sans Serif", 8);
    } else {
      pic.print("Channel");
    }
    pic.setCurrent(6, 94);
    pic.print("Intensity");
    pic.print("        (counts)");
    out.captionsDrawn = true;
    out.askWavelength = buf.Lambda == 0;
  }
  return out;
}

}  // namespace torvel
