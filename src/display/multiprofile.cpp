/*
 * Draws several buffers in one figure and runs the band zoom, printing, saving and peak picking
 * around it. PrepareSelectedProfiles must come first: it fills DispList, the colours and the
 * common window in the store, and the drawing, printing and saving functions read them from there.
 * A drawn figure's geometry is copied into MultiState or ZoomState, and the mouse handlers work
 * from that copy, since s.Plot is shared between figures. Mouse down, move and up turn a band into
 * SelXmin, SelXmax and SelYtop, the window that DrawMultiprofileZoom draws. ZoomFigureDrawn then
 * has to take the new geometry before read-outs or picks can use it.
 */
#include "display/multiprofile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display/peak_list.h"
#include "display/plot_frame.h"
#include "display/print_figure.h"
#include "shell/numtext.h"

namespace torvel {

namespace {

// The mouse handlers divide by both scales, so a zero, infinite or NaN scale must keep a figure
// from counting as valid.
bool ValidScales(const PlotGeometry& g) {
  const double xs = g.XScale.v, ys = g.YScale.v;
  return xs != 0 && ys != 0 && std::isfinite(xs) && std::isfinite(ys);
}

// The figure's window refused by the frame (zero width or zero y span).
bool FrameRefused(double xmin, double xmax, double ymin, double ymax) {
  // The y axis starts at zero unless ymin is negative: bounds 50 and 100 span 100, while -20 and
  // 100 span 120.
  const double span = ymin < 0 ? ymax - ymin : ymax;
  return xmax - xmin == 0 || span == 0;
}

void SetButton(MultiState& st, MultiButton k, bool on) {
  st.view.enabled[static_cast<int>(k)] = on;
}

// Arithmetic is offered while at most two profiles are shown.
void SetModButton(const ProfileStore& s, MultiState& st) {
  SetButton(st, MultiButton::Mod, s.NSelected <= 2);
}

}  // namespace

// The literals carry red in the low byte, so 0xFF0000 is blue and 0x0000FF is red. A number
// outside 1..6 gives black.
VbColor MultiprofileColor(int b) {
  switch (b) {
    case 1: return 0xFF00FF;
    case 2: return 0xFF0000;
    case 3: return 0x0000FF;
    case 4: return QBColor(2);
    case 5: return QBColor(11);
    case 6: return QBColor(0);
  }
  return kBlack;
}

ProfileSelection StoreSelection(const ProfileStore& s) {
  ProfileSelection sel;
  for (int b = 1; b <= NBuffers; ++b) sel.ticked[b] = s.Buf[b].BufSelected == 1;
  // The count is taken from NSelected, not from the ticks just copied, so the caller must keep the
  // two in step.
  sel.count = s.NSelected;
  sel.keepTemp = s.KeepTemp != False;
  sel.frameBuffer = s.CurBuf;
  return sel;
}

bool RedrawShownSelection(ProfileStore& s, const BufferMask& shown, int n,
                          const std::function<bool(const ProfileSelection&)>& draw) {
  ProfileSelection sel = StoreSelection(s);
  sel.ticked = shown;
  sel.count = n;
  // With keepTemp off, PrepareSelectedProfiles resets the working profiles from the permanent
  // ones, which is how new permanent content reaches the figure.
  sel.keepTemp = false;
  for (int b = 1; b <= NBuffers; ++b) s.Buf[b].BufSelected = shown[b] ? 1 : 0;
  if (!draw(sel)) return false;
  s.NSelected = static_cast<std::int16_t>(n);
  return true;
}

bool PrepareSelectedProfiles(ProfileStore& s, Ui& ui, const ProfileSelection& sel) {
  for (int b = 1; b <= NBuffers; ++b)
    s.Buf[b].BufColor = static_cast<float>(MultiprofileColor(b));
  // Zero marks the end of the list, so entries of an earlier, longer list must go first. With
  // buffers 2 and 4 ticked the list becomes 2, 4, 0 and so on.
  s.DispList.fill(0);
  int n = 0, cards = 0, others = 0;
  for (int k = 1; k <= NBuffers; ++k) {
    if (!sel.ticked[k]) continue;
    s.DispList[++n] = static_cast<std::int16_t>(k);
    if (s.Buf[k].Is(FileFormat::IcddCard))
      ++cards;
    else
      ++others;
  }
  const bool mixed = cards > 0 && others > 0;

  PlotGeometry& g = s.Plot;
  // The bounds start inverted so that a profile's extents replace them: a profile from 10 to 90
  // turns 10000 and -10000 into 10 and 90.
  g.PlotXMin = Cell(10000);
  g.PlotXMax = Cell(-10000);
  g.PlotYMin = Cell(10000);
  g.PlotYMax = Cell(-10000);
  double sum = 0;
  int channels = 0, thetas = 0;
  for (int k = 1; k <= n; ++k) {
    ProfileBuffer& p = s.Buf[s.DispList[k]];
    sum += p.Lambda;
    if (IsChannelProfile(p))
      ++channels;
    else
      ++thetas;
    // Beside other profiles, cards do not widen the common window. In a figure of cards alone they
    // set it.
    if (!(mixed && p.Is(FileFormat::IcddCard))) {
      if (p.XMinPerm.v < g.PlotXMin.v) g.PlotXMin = p.XMinPerm;
      if (p.XMaxPerm.v > g.PlotXMax.v) g.PlotXMax = p.XMaxPerm;
      if (p.YMinPerm.v < g.PlotYMin.v) g.PlotYMin = p.YMinPerm;
      if (p.YMaxPerm.v > g.PlotYMax.v) g.PlotYMax = p.YMaxPerm;
    }
    // The window above comes from the permanent extents in either case, even when keepTemp leaves
    // different working points to be drawn.
    if (!sel.keepTemp) ResetWorkingFromPermanent(p);
  }
  // With nothing ticked the function leaves without a message, before the division, and the bounds
  // keep their inverted start values.
  if (n == 0) return false;
  // The sum covers the listed buffers, so a positive sel.count has to equal their number for this
  // to be their mean.
  const int count = sel.count > 0 ? sel.count : n;
  const double mean = sum / count;
  // This tests sel.count, not count: when the caller gives 0, ResLambda is left alone even if two
  // buffers are listed.
  if (sel.count == 2) s.ArithResult.ResLambda = static_cast<float>(mean);

  int differing = 0;
  for (int k = 1; k <= n; ++k) {
    const ProfileBuffer& p = s.Buf[s.DispList[k]];
    // A zero wavelength is refused here because the comparison below divides by it.
    if (p.Lambda == 0) {
      ui.message(std::string(kUndefinedWavelengthText) + p.BufName, "Warning", MsgButtons::Ok,
                 MsgIcon::Critical);
      return false;
    }
    // The deviation is taken relative to the profile's own wavelength. For 1.54 and 1.79 the mean
    // is 1.665, about 8 and 7 percent off, so both count as differing; 1.540 and 1.544 are each
    // about 0.1 percent off the mean and pass.
    if (std::fabs(mean - p.Lambda) / p.Lambda >= 0.02) ++differing;
  }
  if (differing > 0) {
    ui.message(kDifferentWavelengthsText, "Error", MsgButtons::Ok, MsgIcon::Critical);
    return false;
  }
  if (channels > 0 && thetas > 0) {
    ui.message(kChannelMixText, "Error", MsgButtons::Ok, MsgIcon::Critical);
    return false;
  }
  return true;
}

MultiFigure DrawPreparedProfiles(ProfileStore& s, Ui& ui, Canvas& pic, Canvas& legend,
                                 const ProfileSelection& sel) {
  MultiFigure out;
  PlotGeometry& g = s.Plot;
  // These are copies, so the clipping below tests the very bounds handed to the frame, whatever
  // the call does to s.Plot.
  const Cell xmin = g.PlotXMin, xmax = g.PlotXMax, ymin = g.PlotYMin, ymax = g.PlotYMax;
  const int fb = sel.frameBuffer;
  if (DrawPlotFrame(s, ui.decimalSeparator(), pic, fb, xmin, xmax, ymin, ymax) !=
      FrameStatus::Drawn)
    TellNullWindow(ui, kNullWindowMessage);
  // A refused frame leaves the scales of another figure: nothing is drawn
  // with them.
  const bool drawable = !FrameRefused(xmin, xmax, ymin, ymax);
  // Base, edges and scales are read only after the frame call, which sets them for this window.
  // Zero intensity lies at base.
  const double base = PlotBase(g, s.Buf[fb].NegY);
  const double pl = g.PlotLeft.v, top = g.PlotTop.v;
  const double xs = g.XScale.v, ys = g.YScale.v;
  const VbColor fore = legend.foreColor();
  const bool yLabels = sel.count <= 2;
  for (int k = 1; k <= NBuffers; ++k) {
    const int b = s.DispList[k];
    if (b == 0) break;
    const ProfileBuffer& p = s.Buf[b];
    const VbColor c = static_cast<VbColor>(p.BufColor);
    ++out.shown;
    if (IsChannelProfile(p)) out.channels = true;
    const int m = PointCount(p.NPtsTemp);
    if (drawable && !p.Is(FileFormat::IcddCard)) {
      for (int i = 2; i <= m; ++i) {
        const double x1 = p.XTemp[i - 1].v, x2 = p.XTemp[i].v;
        // A segment with either end outside the window is dropped whole, not clipped: in a window
        // from 20 to 60, the piece from 19.9 to 20.1 is missing.
        if (x1 < xmin.v || x1 > xmax.v || x2 < xmin.v || x2 > xmax.v) continue;
        const double y1 = base + ys * p.YTemp[i - 1].v, y2 = base + ys * p.YTemp[i].v;
        if (y1 > top || y2 > top) continue;
        pic.line(pl + xs * (x1 - xmin.v), y1, pl + xs * (x2 - xmin.v), y2, c);
      }
    } else if (drawable) {
      for (int i = 1; i <= m; ++i) {
        const double x = p.XTemp[i].v;
        if (x < xmin.v || x > xmax.v) continue;
        const double y = base + ys * p.YTemp[i].v;
        // A stick reaching above the plot is left out, not cut off at the top. This can happen to
        // cards in a mixed figure, whose heights did not count for the window.
        if (y > top) continue;
        const double X = pl + xs * (x - xmin.v);
        pic.line(X, base, X, y, c);
      }
    }
    // Each profile takes three units of the legend's height: the second has its text at 4 and its
    // colour line at 6.
    legend.setCurrent(23, 3.0 * k - 2);
    legend.print("buffer  " + p.BufName + "  " + p.Title);
    legend.line(1, 3.0 * k, 16, 3.0 * k, c);
    if (yLabels && k <= 2) {
      legend.setCurrent(18, 3.0 * k - 2);
      legend.setForeColor(c);
      legend.print(k == 1 ? "Y1" : "Y2");
      legend.setForeColor(fore);
    }
  }
  // The captions wait for the loop because it finds out whether a channel profile is shown.
  DrawAxisCaptions(pic, out.channels);

  const std::string sep = ui.decimalSeparator();
  out.xmin = "xmin " + CellText(xmin, sep);
  out.xmax = "xmax " + CellText(xmax, sep);
  out.fig = g;
  out.figNegY = s.Buf[fb].NegY;
  // Both tests are needed: after a refused frame the scales of an earlier figure may still be
  // finite and nonzero.
  out.figValid = drawable && ValidScales(g);
  return out;
}

std::optional<MultiFigure> DrawSelectedProfiles(ProfileStore& s, Ui& ui, Canvas& pic,
                                                Canvas& legend, const ProfileSelection& sel) {
  if (!PrepareSelectedProfiles(s, ui, sel)) return std::nullopt;
  return DrawPreparedProfiles(s, ui, pic, legend, sel);
}

// ---- The Multiprofile window ----

void MultiLoad(const ProfileStore& s, MultiState& st) {
  // Replacing the whole record also drops the old figure, so figValid is false and the mouse gives
  // no read-out until MultiFigureDrawn stores a new one.
  st = MultiState{};
  st.view.selectionConfirmVisible = false;
  st.view.shape.visible = false;
  SetModButton(s, st);
  SetButton(st, MultiButton::Save, true);
}

void MultiFigureDrawn(MultiState& st, const MultiFigure& f) {
  st.figure = f;
  st.view.xmin = f.xmin;
  st.view.xmax = f.xmax;
}

void MultiZoom(const ProfileStore& /*s*/, MultiState& st) {
  st.ZoomArmed = True;
  // Zoom is not in this list. The others stay off until the band is cancelled, or confirmed and
  // then undone.
  for (MultiButton k : {MultiButton::Mod, MultiButton::Main, MultiButton::Print,
                        MultiButton::Save, MultiButton::Bitmap})
    SetButton(st, k, false);
  st.view.shape.visible = true;
  // Only the corner is placed here; the band keeps its width, which OK and Cancel put back to
  // 2.38.
  st.view.shape.left = 3;
  st.view.shape.top = 3;
  st.view.selectionConfirmVisible = false;
  st.view.pointer = Pointer::Cross;
}

void MultiMouseDown(const ProfileStore& /*s*/, MultiState& st, int /*button*/, double x, double y) {
  st.MouseIsDown = True;
  // A new press withdraws the offer to confirm the band drawn before it.
  st.view.selectionConfirmVisible = false;
  if (st.ZoomArmed == False) return;
  const PlotGeometry& g = st.figure.fig;
  // Without a figure of its own there is no plot area to select in.
  if (!st.figure.figValid || x < g.PlotLeft.v) {
    // The flag outlives this call: it tells MultiMouseUp not to offer this press for confirmation.
    st.OutOfPlot = True;
    return;
  }
  // A press beyond the right or top edge is pulled onto the edge, while one left of or below the
  // plot is refused.
  if (x > g.PlotRight.v) x = g.PlotRight.v;
  if (y > g.PlotTop.v) y = g.PlotTop.v;
  if (y < g.PlotBottom.v) {
    st.OutOfPlot = True;
    return;
  }
  RubberBand& r = st.view.shape;
  r.top = y;
  r.left = x;
  // The band runs right and down from its corner and is cut to stay inside the plot: with
  // PlotRight at 200 and a press at 199, a width of 2.38 becomes 1.
  if (x + r.width > g.PlotRight.v) r.width = g.PlotRight.v - x;
  if (y - r.height < g.PlotBottom.v) r.height = y - g.PlotBottom.v;
}

void MultiMouseMove(const ProfileStore& /*s*/, MultiState& st, std::string_view sep, int /*button*/,
                    double x, double y) {
  // Without valid scales the cursor cannot be turned into data.
  if (!st.figure.figValid) return;
  const PlotGeometry& g = st.figure.fig;
  if (x > g.PlotRight.v) x = g.PlotRight.v;
  if (y > g.PlotTop.v) y = g.PlotTop.v;
  if (x < g.PlotLeft.v) x = g.PlotLeft.v;
  if (y < g.PlotBottom.v) y = g.PlotBottom.v;
  const double base = st.figure.figNegY == 1 ? g.YZero.v : g.PlotBottom.v;
  // This is the inverse of the drawing formula: with PlotXMin 10, PlotLeft 20 and a scale of 2, x
  // = 60 gives 10 + 40 / 2 = 30.
  const double xv = g.PlotXMin.v + (x - g.PlotLeft.v) / g.XScale.v;
  const double yv = (y - base) / g.YScale.v;
  st.view.xReadout = "x = " + DoubleText(xv, sep);
  st.view.yReadout = "y = " + DoubleText(yv, sep);
  if (st.MouseIsDown != False && st.ZoomArmed != False) {
    RubberBand& r = st.view.shape;
    // Dragging left of the corner gives width 0, not a band on the other side.
    r.width = std::max(0.0, x - r.left);
    // The band reaches from the height of the press down to the plot's bottom whatever the
    // cursor's y, so a drag chooses an x range and the press a ceiling.
    r.height = std::max(0.0, r.top - g.PlotBottom.v);
  }
}

void MultiMouseUp(const ProfileStore& /*s*/, MultiState& st, std::string_view sep, int /*button*/,
                  double x, double /*y*/) {
  st.MouseIsDown = False;
  if (st.ZoomArmed != False) {
    // The flag is used up here, and Zoom stays armed with the cross pointer, so the next press can
    // start a band.
    if (st.OutOfPlot != False) {
      st.OutOfPlot = False;
      return;
    }
    // The offer is made first and withdrawn below if the figure is invalid or the range is empty.
    st.view.selectionConfirmVisible = true;
  }
  st.view.pointer = Pointer::Arrow;
  if (!st.figure.figValid) {
    st.view.selectionConfirmVisible = false;
    return;
  }
  const PlotGeometry& g = st.figure.fig;
  st.SelXmax = static_cast<float>(g.PlotXMin.v + (x - g.PlotLeft.v) / g.XScale.v);
  // The release point was not clamped to the plot, so the upper bound is limited here in data
  // units.
  if (st.SelXmax > g.PlotXMax.v) st.SelXmax = static_cast<float>(g.PlotXMax.v);
  double d = st.view.shape.left - g.PlotLeft.v;
  // A press on the left edge gives PlotXMin itself, free of rounding residue.
  if (std::fabs(d) < 0.001) d = 0;
  st.SelXmin = static_cast<float>(g.PlotXMin.v + d / g.XScale.v);
  // A click without a drag, or a release left of the press, leaves no range to zoom into.
  if (st.ZoomArmed != False && st.SelXmin >= st.SelXmax) st.view.selectionConfirmVisible = false;
  // The top is measured from the zero line when the figure reaches below 0.
  const double base = st.figure.figNegY == 1 ? g.YZero.v : g.PlotBottom.v;
  st.SelYtop = static_cast<float>((st.view.shape.top - base) / g.YScale.v);
  st.SelXmin = static_cast<float>(RoundHalfEven(st.SelXmin, 3));
  st.SelXmax = static_cast<float>(RoundHalfEven(st.SelXmax, 3));
  if (st.ZoomArmed != False) {
    st.view.xmin = "xmin " + SingleText(st.SelXmin, sep);
    st.view.xmax = "xmax " + SingleText(st.SelXmax, sep);
  }
}

bool MultiSelectionOk(const ProfileStore& s, MultiState& st) {
  if (!st.view.selectionConfirmVisible) return false;
  st.ZoomArmed = False;
  // Print, Bitmap and Save stay off after OK; MultiZoomUndone puts them on again, whereas Cancel
  // does so at once.
  SetButton(st, MultiButton::Zoom, true);
  SetModButton(s, st);
  SetButton(st, MultiButton::Main, true);
  st.view.selectionConfirmVisible = false;
  st.view.shape.visible = false;
  st.view.shape.width = 2.38;
  return true;
}

void MultiSelectionCancel(const ProfileStore& s, MultiState& st) {
  if (!st.view.selectionConfirmVisible) return;
  st.ZoomArmed = False;
  st.view.selectionConfirmVisible = false;
  st.view.shape.visible = false;
  st.view.shape.width = 2.38;
  for (MultiButton k : {MultiButton::Main, MultiButton::Bitmap, MultiButton::Zoom,
                        MultiButton::Print, MultiButton::Save})
    SetButton(st, k, true);
  SetModButton(s, st);
}

void MultiZoomUndone(ProfileStore& s, MultiState& st, std::string_view sep) {
  for (MultiButton k : {MultiButton::Main, MultiButton::Zoom, MultiButton::Print,
                        MultiButton::Bitmap, MultiButton::Save})
    SetButton(st, k, true);
  SetModButton(s, st);
  const PlotGeometry& w = st.figure.fig;
  // The zoomed figure has written its own window into s.Plot, so the scale is set again from the
  // bounds this window kept.
  SetPlotScale(s, s.CurBuf, w.PlotXMin, w.PlotXMax, w.PlotYMin, w.PlotYMax);
  st.view.xmin = "xmin " + RoundedDoubleText(w.PlotXMin.v, 3, sep);
  st.view.xmax = "xmax " + RoundedDoubleText(w.PlotXMax.v, 3, sep);
}

void MultiPrint(ProfileStore& s, Ui& ui, const MultiState& st) {
  const PlotGeometry& w = st.figure.fig;
  std::unique_ptr<Canvas> prn = ui.printDialog(PrintOrientation::Landscape);
  if (!prn) return;
  const double xmin = w.PlotXMin.v, xmax = w.PlotXMax.v, ymin = w.PlotYMin.v,
               ymax = w.PlotYMax.v;
  const PaperFrame paper =
      PrintPlotFrame(ui.decimalSeparator(), *prn, s.Buf[s.CurBuf], s.Plot, xmin, xmax, ymin,
                     ymax, 80, 50);
  if (paper.status != FrameStatus::Drawn) TellNullWindow(ui, kNullWindowMessageReurn);
  if (!FrameRefused(xmin, xmax, ymin, ymax)) {
    const PlotGeometry& g = paper.g;
    const double base = PlotBase(g, paper.negY);
    auto X = [&](float x) { return g.PlotLeft.v + g.XScale.v * (x - xmin); };
    // Heights are subtracted from base here, where the screen figure adds them, because y grows
    // downward on the page.
    auto Y = [&](float y) { return base - g.YScale.v * y; };
    for (int k = 1; k <= NBuffers; ++k) {
      const int b = s.DispList[k];
      if (b == 0) continue;
      const ProfileBuffer& p = s.Buf[b];
      const VbColor c = MultiprofileColor(b);
      const int m = PointCount(p.NPtsTemp);
      if (p.Is(FileFormat::IcddCard)) {
        for (int i = 1; i <= m; ++i) {
          const double Xp = X(p.XTemp[i].f());
          prn->line(Xp, base, Xp, Y(p.YTemp[i].f()), c);
        }
      } else {
        for (int i = 2; i <= m; ++i)
          prn->line(X(p.XTemp[i - 1].f()), Y(p.YTemp[i - 1].f()), X(p.XTemp[i].f()),
                    Y(p.YTemp[i].f()), c);
      }
    }
  }
  // The outcome is kept until the printer canvas is released and the screen scale is set again, so
  // a failed printout leaves the store in the same state as a good one.
  const bool written = prn->endDoc();
  prn.reset();
  SetPlotScale(s, s.CurBuf, xmin, xmax, ymin, ymax);
  if (!written)
    ui.message("The printout could not be finished.", "Error", MsgButtons::Ok,
               MsgIcon::Critical);
}

BufferMask MultiprofileSaveTargets(const ProfileStore& s) {
  BufferMask m{};
  for (int k = 1; k <= NBuffers; ++k) {
    const int b = s.DispList[k];
    if (IsBuffer(b)) m[b] = true;
  }
  return m;
}

bool MultiSave(ProfileStore& s, Ui& ui, int b) {
  // IsBuffer has to be tested first, as b is then used as an index into the mask.
  if (!IsBuffer(b) || !MultiprofileSaveTargets(s)[b]) {
    ui.message("Only a profile of the figure can be saved here. Nothing is saved.", "Error",
               MsgButtons::Ok, MsgIcon::Critical);
    return false;
  }
  ProfileBuffer& p = s.Buf[b];
  const int n = PointCount(p.NPtsTemp);
  // This test precedes every write, so a refusal leaves the permanent profile whole.
  if (n < 2) {
    ui.message("The profile shown has fewer than 2 points and cannot be saved. "
               "The profile in the buffer is kept as it was.",
               "Error", MsgButtons::Ok, MsgIcon::Critical);
    return false;
  }
  float ymin = std::numeric_limits<float>::infinity();
  float ymax = -std::numeric_limits<float>::infinity();
  for (int i = 1; i <= n; ++i) {
    p.YPerm[i] = p.YTemp[i];
    p.XPerm[i] = p.XTemp[i];
    ymin = std::min(ymin, p.YPerm[i].f());
    ymax = std::max(ymax, p.YPerm[i].f());
  }
  // Points of a longer profile that stood beyond the new end go.
  for (int i = n + 1; i <= PointCount(p.NPtsPerm); ++i) {
    p.YPerm[i] = Cell(0.0f);
    p.XPerm[i] = Cell(0.0f);
  }
  p.NPtsPerm = static_cast<std::int16_t>(n);
  p.YMaxPerm = Cell(ymax);
  p.YMinPerm = Cell(ymin);
  p.YMaxTemp = p.YMaxPerm;
  p.YMinTemp = p.YMinPerm;
  // The x extents are the first and last points, which relies on x ascending; the y extents had to
  // be searched for.
  p.XMinPerm = p.XPerm[1];
  p.XMaxPerm = p.XPerm[n];
  p.XMinTemp = p.XMinPerm;
  p.XMaxTemp = p.XMaxPerm;
  // Called once points, count and extents agree with each other.
  ContentChanged(s, b);
  return true;
}

void MultiMainMenu(ProfileStore& s) { s.NSelected = 1; }

// ---- The Zoom window ----

void ZoomFigureDrawn(const ProfileStore& s, ZoomState& st, float step) {
  st.fig = s.Plot;
  st.figNegY = s.Buf[st.b].NegY;
  const PlotGeometry& g = st.fig;
  // The same rule as in FrameRefused, applied to the zoom window's own bounds.
  const double span = g.ZoomYMin < 0 ? static_cast<double>(g.ZoomYMax) - g.ZoomYMin
                                     : static_cast<double>(g.ZoomYMax);
  st.figValid = ValidScales(g) && g.ZoomXMax - g.ZoomXMin != 0 && span != 0;
  st.step = step;
}

int TakeMultiprofileZoomBuffer(ProfileStore& s) {
  // There is no early exit, so the last listed buffer wins: a list of 2, 4, 0 makes CurBuf 4.
  for (int k = 1; k <= NBuffers; ++k)
    if (s.DispList[k] != 0) s.CurBuf = s.DispList[k];
  return s.CurBuf;
}

void DrawMultiprofileZoom(ProfileStore& s, Ui& ui, Canvas& zoom, const MultiFigure& from, int b,
                          float selXmin, float selXmax, float selYtop) {
  std::array<int, NBuffers + 1> lists{};
  int n = 0;
  for (int k = 1; k <= NBuffers; ++k)
    if (s.DispList[k] != 0) lists[++n] = s.DispList[k];
  const float ymin = from.fig.PlotYMin.f();
  if (DrawPlotFrame(s, ui.decimalSeparator(), zoom, b, selXmin, selXmax, ymin, selYtop) !=
      FrameStatus::Drawn)
    TellNullWindow(ui, kNullWindowMessage);
  PlotGeometry& g = s.Plot;
  // The zoom bounds are recorded even for a refused frame; ZoomFigureDrawn then finds the empty
  // span and marks the figure invalid.
  g.ZoomXMin = selXmin;
  g.ZoomXMax = selXmax;
  g.ZoomYMin = ymin;
  g.ZoomYMax = selYtop;
  if (FrameRefused(selXmin, selXmax, ymin, selYtop)) return;
  const double base = PlotBase(g, s.Buf[b].NegY);
  auto X = [&](float x) { return g.PlotLeft.v + g.XScale.v * (x - selXmin); };
  auto Y = [&](float y) { return base + g.YScale.v * y; };
  for (int k = 1; k <= n; ++k) {
    const ProfileBuffer& p = s.Buf[lists[k]];
    const VbColor c = static_cast<VbColor>(p.BufColor);
    const int m = PointCount(p.NPtsTemp);
    // The points inside the band, in order; a segment joins neighbours.
    bool have = false;
    float px = 0, py = 0;
    for (int i = 1; i <= m; ++i) {
      const float x = p.XTemp[i].f(), y = p.YTemp[i].f();
      if (!(selXmin <= x && x <= selXmax)) continue;
      if (p.Is(FileFormat::IcddCard)) {
        zoom.line(X(x), base, X(x), Y(y), c);
      } else if (have) {
        const double y1 = Y(py), y2 = Y(y);
        if (y1 <= g.PlotTop.v && y2 <= g.PlotTop.v) zoom.line(X(px), y1, X(x), y2, c);
      }
      // The previous point advances even when its segment was too high to draw, so the next
      // segment starts from its true neighbour.
      have = true;
      px = x;
      py = y;
    }
  }
}

void ZoomMouseMove(const ProfileStore& s, ZoomState& st, std::string_view sep, double X,
                   double Y) {
  if (!st.figValid) return;
  const PlotGeometry& g = st.fig;
  if (X > g.PlotRight.v) X = g.PlotRight.v;
  if (Y > g.PlotTop.v) Y = g.PlotTop.v;
  if (X < g.PlotLeft.v) X = g.PlotLeft.v;
  if (Y < g.PlotBottom.v) Y = g.PlotBottom.v;
  const ProfileBuffer& p = s.Buf[st.b];
  const float x = static_cast<float>(g.ZoomXMin + (X - g.PlotLeft.v) / g.XScale.v);
  st.curXValue = static_cast<float>(RoundHalfEven(x, 3));
  st.CurX = RoundedSingleText(x, 3, sep);
  std::string pos = st.CurX;
  float posValue = st.curXValue;
  const double base = g.ZoomYMin < 0 ? g.YZero.v : g.PlotBottom.v;
  const double y = (Y - base) / g.YScale.v;
  const bool channel = st.step > 0.98f;
  st.view.cursorLineX = X;
  float t = 0;
  if (channel && IsCalibrated(p)) {
    t = static_cast<float>(p.CalCoef[1]);
    // The calibration is a polynomial in the channel: coefficients 5 and 0.02 turn channel 1000
    // into 5 + 20 = 25 degrees. The unrounded x goes in, and only the result is rounded for
    // display.
    for (int k = 2; k <= CalCoefs; ++k)
      if (p.CalCoef[k] != 0)
        t = static_cast<float>(t + std::pow(static_cast<double>(x), k - 1) * p.CalCoef[k]);
    pos = RoundedSingleText(t, 4, sep);
    posValue = static_cast<float>(RoundHalfEven(t, 4));
  }
  st.view.xPosReadout = "X-pos = " + pos;
  st.view.intensityReadout = RoundedSingleText(y, 2, sep);
  // A channel profile without calibration leaves t at 0, which makes d 0 below, while the position
  // read-out keeps the channel.
  const float theta2 = channel ? t : x;
  const float h = theta2 * 0.5f;
  const float sn = static_cast<float>(std::sin(h * 0.017453292f));
  // Bragg's law with half the 2-theta angle: a wavelength of 1.54 at 60 degrees gives a sine of
  // 0.5 and d = 1.54. A zero sine gives 0 instead of a division by zero.
  const float d = sn == 0 ? 0.0f : p.Lambda / (sn + sn);
  st.CurD = RoundedSingleText(d, 4, sep);
  st.view.dReadout = "d = " + st.CurD;
  st.Cur2Theta = pos;
  st.cur2ThetaValue = posValue;
}

float IntensityAtX(const ProfileStore& s, const ZoomState& st) {
  const ProfileBuffer& p = s.Buf[st.b];
  // The working points of a channel profile are in channels, so the search needs the raw position,
  // not the calibrated angle.
  const float x = IsChannelProfile(p) ? st.curXValue : st.cur2ThetaValue;
  float I = 0;
  const int n = PointCount(p.NPtsTemp);
  for (int i = 2; i <= n; ++i) {
    // Later matches replace earlier ones. A position on a shared point lies in two pairs: with
    // intensities 5, 3, 1 at 20, 21, 22, x = 21 first gives 5 and ends at 3.
    if (p.XTemp[i - 1].f() <= x && x <= p.XTemp[i].f())
      I = std::max(p.YTemp[i - 1].f(), p.YTemp[i].f());
  }
  return I;
}

std::optional<ZoomPick> ZoomPickPeak(ProfileStore& s, Ui& ui, ZoomState& st, Canvas& pic) {
  // Before the first read-out there is no position to file.
  if (st.CurX.empty() || !IsBuffer(st.b)) return std::nullopt;
  ProfileBuffer& p = s.Buf[st.b];
  // Tested before NPeaks is raised, so a refused pick changes nothing in the list.
  if (p.NPeaks >= MaxPeaks) {
    ui.message("The list already holds 100 peaks, as many as it can hold.\n"
               "The peak is not added.",
               "Warning", MsgButtons::Ok, MsgIcon::None);
    return std::nullopt;
  }
  const std::string sep = ui.decimalSeparator();
  // The filed intensity comes from the profile's points at that position, not from the height of
  // the cursor.
  const float I = IntensityAtX(s, st);
  const float Iv = static_cast<float>(RoundHalfEven(I, 1));
  const std::string Is = RoundedSingleText(I, 1, sep);
  const int n = p.NPeaks + 1;
  p.NPeaks = static_cast<std::int16_t>(n);
  p.XUnits = p.FileFormat;  // the list's units are the profile's
  const bool channels = IsChannelProfile(p);
  ZoomPick pick;
  pick.b = st.b;
  pick.n = n;
  pick.line = PeakListLine(n, channels ? st.CurX : st.Cur2Theta, st.CurD, Is, sep);
  pick.x = channels ? st.curXValue : st.cur2ThetaValue;
  pick.intensity = Iv;
  p.PeakPos[n] = st.Cur2Theta;
  p.PeakInt[n] = Is;
  p.PeakD[n] = st.CurD;
  if (channels) p.PeakChan[n] = st.CurX;
  // The peak is already filed by now; without valid scales only its mark is omitted.
  if (st.figValid) {
    const PlotGeometry& g = st.fig;
    const double base = st.figNegY == 1 ? g.YZero.v : g.PlotBottom.v;
    const double X = g.PlotLeft.v + g.XScale.v * (pick.x - g.ZoomXMin);
    const double Y = base + g.YScale.v * pick.intensity;
    // The mark starts 3 above the peak's point and is 10 long, cut at the frame's top: for Y = 50
    // it runs from 53 to 63.
    pic.line(X, Y + 3, X, std::min(Y + 13, g.FrameTop.v), kRed);
  }
  return pick;
}

void ZoomUndo(ProfileStore& s) {
  ArithResultData& r = s.ArithResult;
  // The count is capped before the loop so that clearing stays within the result arrays; a
  // negative count clears nothing.
  if (r.ResNPts > MaxPoints) r.ResNPts = MaxPoints;
  const int n = std::max(0, static_cast<int>(std::lround(r.ResNPts)));
  for (int i = 1; i <= n; ++i) {
    r.ResY[i] = 0;
    r.ResX[i] = 0;
  }
  // The emptied result keeps a span of 1 on both axes, not a zero span.
  r.ResXEnd = 1;
  r.ResYMax = 1;
  r.ResXStart = 0;
  r.ResYMin = 0;
  r.ResNPts = 0;
  r.ResXStep = 0;
  s.ZoomMode = False;
}

void ZoomReturn(ProfileStore& s) {
  s.ZoomMode = False;
  // Only the two scales come back, so SavedXScale and SavedYScale must hold the opener's values;
  // the plot's bounds and edges are not touched here.
  s.Plot.XScale = s.Plot.SavedXScale;
  s.Plot.YScale = s.Plot.SavedYScale;
}

}  // namespace torvel
