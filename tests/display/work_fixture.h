#pragma once
// A Display and Work window record on one buffer with a hand-made figure
// geometry, for the edit and explorer tests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "display/display_work.h"
#include "display/recording_canvas.h"
#include "shell/store.h"
#include "support/profiles.h"
#include "support/scripted_ui.h"

namespace torvel::test {

// Buffer b with n points from x0 in steps of dx (abscissae as 32-bit floats)
// and the intensities y(i); the working copy made as the dispatcher does.
inline void FillBuffer(ProfileStore& s, int b, int n, double x0, double dx,
                       const std::function<float(int)>& y, float lambda = 1.54056f,
                       FileFormat format = FileFormat::TwoColumns) {
  SetProfile(s, b, n, x0, dx, y, "Sample", lambda, format);
  s.Buf[b].XStep = static_cast<float>(dx);
  RestoreWorkingProfile(s, b);
}

// The screen geometry of the window computed by hand from the frame's
// rules: plot area (20,15)-(115,90), frame top 95, XScale = 95 / width,
// YScale = 71.25 / ySpan, YZero = 15 - YScale * ymin when ymin < 0.
inline void SetFigure(WorkState& st, double xmin, double xmax, double ymin, double ymax) {
  PlotGeometry& g = st.fig;
  g.FrameLeft = 5.0, g.FrameBottom = 5.0, g.FrameRight = 120.0, g.FrameTop = 95.0;
  g.PlotLeft = 20.0, g.PlotBottom = 15.0, g.PlotRight = 115.0, g.PlotTop = 90.0;
  g.XScale = 95.0 / (xmax - xmin);
  const double span = ymin < 0 ? ymax - ymin : ymax;
  g.YScale = 71.25 / span;
  st.figNegY = ymin < 0 ? 1 : 0;
  if (ymin < 0) g.YZero = 15.0 - g.YScale.v * ymin;
  g.PlotXMin = xmin, g.PlotXMax = xmax, g.PlotYMin = ymin, g.PlotYMax = ymax;
  st.figValid = true;
}

// The figure millimetre of an abscissa in a window xmin..xmax.
inline double FigX(double x, double xmin, double xmax) { return 20 + (x - xmin) * 95 / (xmax - xmin); }

class WorkFixture : public ::testing::Test {
 protected:
  std::unique_ptr<ProfileStore> store = std::make_unique<ProfileStore>();
  ProfileStore& s = *store;
  ScriptedUi ui;
  WorkState st;
  RecordingCanvas pic;

  // Opens the window record on buffer 1 with the figure xmin..xmax x ymin..ymax.
  void Open(double xmin, double xmax, double ymin, double ymax) {
    s.CurBuf = 1;
    WorkLoad(s, ui, st, 1);
    SetFigure(st, xmin, xmax, ymin, ymax);
  }
  bool On(WorkButton k) const { return st.view.isOn(k); }
  std::vector<CanvasOp> LinesOf(VbColor c) const {
    std::vector<CanvasOp> r;
    for (const CanvasOp& op : pic.lines())
      if (op.color == c) r.push_back(op);
    return r;
  }
};

}  // namespace torvel::test
