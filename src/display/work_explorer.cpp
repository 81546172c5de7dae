/*
 * Turns cursor positions over the figure into read-outs, and keeps the stored peaks, the shown
 * list text and the red marks in step. ReadCursor converts a position, ExplorerReadout leaves its
 * texts in CurX, Cur2Theta and CurD, and ExplorerPick files those texts, so a read-out has to come
 * before a pick. Marks are computed from the stored texts both when drawn and when erased.
 * WorkManExpl begins or resumes a session, ExplorerSuspend interrupts it, and ExplorerQuit moves
 * the list text back into the buffer.
 */
#include "display/work_explorer.h"

#include <algorithm>
#include <cmath>

#include "display/canvas.h"
#include "display/peak_list.h"
#include "display/plot_frame.h"
#include "platform/ui.h"
#include "shell/numtext.h"

namespace torvel {

namespace {

// The abscissa a stored peak is marked at: the channel of a channel list.
double PeakX(const ProfileBuffer& p, int i, std::string_view sep) {
  return PeakValue(IsChannelProfile(p) ? p.PeakChan[i] : p.PeakPos[i], sep);
}

void SetListButtons(WorkState& st, const ProfileBuffer& p) {
  st.view.listButtonsEnabled = p.NPeaks != 0;
}

void RemoveTrailingBlanks(std::string& t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
}

}  // namespace

CursorReadout ReadCursor(const ProfileStore& s, const WorkState& st, std::string_view sep,
                         double X, double Y) {
  const ProfileBuffer& p = s.Buf[st.b];
  const PlotGeometry& g = st.fig;
  CursorReadout r;
  // The inverse of the mapping in DrawPeakMark: with XMinTemp 10, PlotLeft 20 and XScale 2, X = 60
  // gives 10 + 40 / 2 = 30.
  r.x = static_cast<float>(p.XMinTemp.v + (X - g.PlotLeft.v) / g.XScale.v);
  r.xs = RoundedSingleText(r.x, 4, sep);
  // Heights count from the zero line when the window reaches below zero, otherwise from the bottom
  // of the plot.
  const double base = p.YMinTemp.v < 0 ? g.YZero.v : g.PlotBottom.v;
  r.ys = DoubleText((Y - base) / g.YScale.v, sep);
  return r;
}

float CalibratedTwoTheta(const ProfileBuffer& p, float channel) {
  // Coefficient k belongs to the power k - 1, so CalCoef[1] is the constant term: with 5 and 0.02
  // in the first two and 0 in the rest, channel 1000 gives 5 + 20 = 25.
  float t = static_cast<float>(p.CalCoef[1]);
  for (int k = 2; k <= CalCoefs; ++k) {
    if (p.CalCoef[k] == 0) continue;
    t = static_cast<float>(t + std::pow(static_cast<double>(channel), k - 1) * p.CalCoef[k]);
  }
  return t;
}

float BraggD(float twoTheta, float lambda) {
  // Bragg's law needs the sine of half the angle, and std::sin takes radians. For 2-theta 60 the
  // half is 30 degrees and the sine 0.5, so d equals lambda.
  const float h = twoTheta * 0.5f;
  const float sn = static_cast<float>(std::sin(static_cast<double>(h * 0.017453292f)));
  // No d for a sine of 0 (2-theta 0, an uncalibrated channel) nor for a
  // negative one, and none without a wavelength.
  if (!(sn > 0) || !(lambda > 0)) return 0;
  return lambda / (sn + sn);
}

void ExplorerReadout(ProfileStore& s, WorkState& st, std::string_view sep, double X,
                     const CursorReadout& r) {
  const ProfileBuffer& p = s.Buf[st.b];
  const float step = p.XPerm[2].f() - p.XPerm[1].f();
  const bool channels = step > 0.98f;
  st.view.cursorLineX = X;
  st.view.explorerXReadout = r.xs;
  st.CurX = r.xs;
  std::string xs = r.xs;
  // Stays 0 for a channel profile without calibration, which makes BraggD return 0; a channel
  // number must not be taken for an angle.
  float t = 0;
  if (channels && IsCalibrated(p)) {
    t = CalibratedTwoTheta(p, r.x);
    xs = SingleText(t, sep);
  }
  st.view.twoThetaReadout = xs;
  const float theta2 = channels ? t : r.x;
  const float d = BraggD(theta2, p.Lambda);
  const std::string ds = d == 0 ? std::string("0") : RoundedSingleText(d, 4, sep);
  st.view.dReadout = ds;
  st.Cur2Theta = xs;
  st.CurD = ds;
}

float GetIntensityAtCursor(const ProfileStore& s, const WorkState& st, std::string_view sep) {
  const ProfileBuffer& p = s.Buf[st.b];
  const float x = static_cast<float>(PeakValue(IsChannelProfile(p) ? st.CurX : st.Cur2Theta, sep));
  float I = 0;
  for (int i = 2; i <= p.NPtsTemp; ++i) {
    const float a = p.XTemp[i - 1].f(), c = p.XTemp[i].f();
    // Both ends count, so a point's own x falls in two pairs and the later one wins: with
    // intensities 5, 3 and 9 at 10, 11 and 12, x = 11 gives 9. A pair with descending x never
    // matches.
    if (a <= x && x <= c) I = std::max(p.YTemp[i - 1].f(), p.YTemp[i].f());
  }
  return I;
}

// Both strokes stand above the point and stop at the top of the frame. The white one reaches up to
// half a unit further at each end so that no red tip remains.
void DrawPeakMark(const ProfileStore& s, const WorkState& st, Canvas& pic, double x, double y,
                  bool erase) {
  if (!st.figValid) return;
  const ProfileBuffer& p = s.Buf[st.b];
  const PlotGeometry& g = st.fig;
  const double X = g.PlotLeft.v + g.XScale.v * (x - p.XMinTemp.v);
  const double base = st.figNegY == 1 ? g.YZero.v : g.PlotBottom.v;
  const double Y = base + g.YScale.v * y;
  if (erase)
    pic.line(X, std::min(Y + 13.5, g.FrameTop.v), X, Y + 2.5, kWhite);
  else
    pic.line(X, std::min(Y + 13, g.FrameTop.v), X, Y + 3, kRed);
}

namespace {

void ExplorerStart(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic) {
  ProfileBuffer& p = s.Buf[st.b];
  const std::string sep = ui.decimalSeparator();
  WorkView& v = st.view;
  // A wavelength of 0 brings up the wavelength frame and leaves the cursor line and explorer frame
  // as they were; the remaining set-up runs in both cases.
  if (p.Lambda == 0) {
    v.wavelengthFrameVisible = true;
  } else {
    v.wavelengthFrameVisible = false;
    v.cursorLineVisible = true;
    v.explorerFrameVisible = true;
    v.pointer = Pointer::Cross;
  }
  s.ManExplMode = True;
  v.listButtonsEnabled = true;
  if (p.NPeaks != 0) {
    p.PeakListText.clear();
    for (int i = 1; i <= p.NPeaks; ++i) p.PeakListText += StoredPeakLine(p, i, sep);
  } else {
    v.listButtonsEnabled = false;
  }
  s.ZoomMode = False;
  st.EditMode = False;
  // DrawExplorerZoom lets DrawPlotFrame overwrite the scales in s.Plot, so the window's own are
  // put aside before any zoom.
  s.Plot.SavedXScale = st.fig.XScale.f();
  s.Plot.SavedYScale = st.fig.YScale.f();
  v.peakListFrameVisible = true;
  v.pickListing = p.PeakListText;
  for (WorkButton k : {WorkButton::Edit, WorkButton::Zoom, WorkButton::ManExpl,
                       WorkButton::Unzoom, WorkButton::Mod, WorkButton::Save})
    SetButton(st, k, false);
  SetButton(st, WorkButton::Main, true);
  v.shape.visible = false;
  v.cursorLineX = 0;
  v.editFrameVisible = false;
  for (int i = 1; i <= p.NPeaks; ++i) {
    const double x = PeakX(p, i, sep);
    if (p.XMinTemp.v <= x && x <= p.XMaxTemp.v)
      DrawPeakMark(s, st, pic, x, PeakValue(p.PeakInt[i], sep), false);
  }
}

// Neither the list text nor the marks are rebuilt here, since ExplorerSuspend leaves both in
// place.
void ExplorerResume(ProfileStore& s, WorkState& st) {
  st.view.manExplCaption = "Manual Explorer";
  SetButton(st, WorkButton::Zoom, false);
  st.view.cursorLineVisible = true;
  s.ManExplMode = True;
  st.view.pointer = Pointer::Cross;
  SetListButtons(st, s.Buf[st.b]);
}

}  // namespace

// The caption is the state that tells a resume from a start. ExplorerSuspend writes this exact
// text, so changing it in one place would make a resume run the full start.
void WorkManExpl(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic) {
  if (st.view.manExplCaption == "Resume")
    ExplorerResume(s, st);
  else
    ExplorerStart(s, ui, st, pic);
}

void ExplorerSuspend(ProfileStore& /*s*/, WorkState& st) {
  st.view.cursorLineX = 0;
  st.view.cursorLineVisible = false;
  st.view.manExplCaption = "Resume";
  SetButton(st, WorkButton::ManExpl, true);
  SetButton(st, WorkButton::Zoom, true);
}

void ExplorerPick(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic) {
  ProfileBuffer& p = s.Buf[st.b];
  const std::string sep = ui.decimalSeparator();
  // Before the first read-out there is no position to file.
  if (st.CurX.empty()) return;
  if (p.NPeaks >= MaxPeaks) {
    ui.message("The list already holds 100 peaks, as many as it can hold.\n"
               "The peak is not added.",
               "Warning", MsgButtons::Ok, MsgIcon::None);
    return;
  }
  const float I = GetIntensityAtCursor(s, st, sep);
  st.CurInt = RoundedSingleText(I, 1, sep);
  const int n = p.NPeaks + 1;
  p.NPeaks = static_cast<std::int16_t>(n);
  p.XUnits = p.FileFormat;  // the list's units are the profile's
  st.view.listButtonsEnabled = true;
  const bool channels = IsChannelProfile(p);
  const std::string& pos = channels ? st.CurX : st.Cur2Theta;
  st.view.pickListing += PeakListLine(n, pos, st.CurD, st.CurInt, sep);
  p.PeakPos[n] = st.Cur2Theta;
  p.PeakInt[n] = st.CurInt;
  p.PeakD[n] = st.CurD;
  if (channels) p.PeakChan[n] = st.CurX;
  // The mark is placed from the rounded texts, not from the cursor, because erasing later
  // recomputes it from the stored ones and has to hit the same spot.
  DrawPeakMark(s, st, pic, PeakValue(pos, sep), PeakValue(st.CurInt, sep), false);
}

void ExplorerErase(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic) {
  ProfileBuffer& p = s.Buf[st.b];
  const int n = p.NPeaks;
  if (n <= 0) return;
  const std::string sep = ui.decimalSeparator();
  // The line is built anew from the stored texts and searched for, so it has to come out exactly
  // as it was added to the list; the first match is the one blanked.
  s.LastPeakLine = StoredPeakLine(p, n, sep);
  std::string& t = st.view.pickListing;
  const std::size_t at = t.find(s.LastPeakLine);
  // A line the user has edited away leaves the text as it is; the peak
  // still goes.
  if (at != std::string::npos) {
    // Blanks overwrite up to 35 characters, fewer when the text ends sooner. At the end of the
    // list they are then trimmed; with other text behind them they stay and keep its place.
    const std::size_t len = std::min<std::size_t>(35, t.size() - at);
    t.replace(at, len, len, ' ');
    RemoveTrailingBlanks(t);
  }
  // Must come before the clearing below, which removes the texts the position is computed from.
  DrawPeakMark(s, st, pic, PeakX(p, n, sep), PeakValue(p.PeakInt[n], sep), true);
  p.PeakPos[n].clear();
  p.PeakInt[n].clear();
  p.PeakD[n].clear();
  if (IsChannelProfile(p)) p.PeakChan[n].clear();
  p.NPeaks = static_cast<std::int16_t>(n - 1);
  SetListButtons(st, p);
}

void ExplorerClear(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic) {
  ProfileBuffer& p = s.Buf[st.b];
  if (p.NPeaks <= 0) return;
  const std::string sep = ui.decimalSeparator();
  for (int i = 1; i <= p.NPeaks; ++i) {
    DrawPeakMark(s, st, pic, PeakX(p, i, sep), PeakValue(p.PeakInt[i], sep), true);
    p.PeakPos[i].clear();
    p.PeakInt[i].clear();
  }
  p.NPeaks = 0;
  st.view.pickListing.clear();
  st.view.listButtonsEnabled = false;
}

void ExplorerQuit(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic) {
  ProfileBuffer& p = s.Buf[st.b];
  WorkView& v = st.view;
  s.ManExplMode = False;
  v.peakListFrameVisible = false;
  v.explorerFrameVisible = false;
  for (WorkButton k : {WorkButton::Edit, WorkButton::Zoom, WorkButton::Mod, WorkButton::Save,
                       WorkButton::Main, WorkButton::ManExpl})
    SetButton(st, k, true);
  v.manExplCaption = "Manual Explorer";
  SetButton(st, WorkButton::Unzoom, IsWorkingProfileChanged(s, st.b) == 1);
  v.pointer = Pointer::Arrow;
  v.cursorLineX = 0;
  v.cursorLineVisible = false;
  // Saved before the view is emptied; edits the user made in the text go with it.
  p.PeakListText = v.pickListing;
  v.pickListing.clear();
  const std::string sep = ui.decimalSeparator();
  for (int i = 1; i <= p.NPeaks; ++i)
    DrawPeakMark(s, st, pic, PeakX(p, i, sep), PeakValue(p.PeakInt[i], sep), true);
}

void DrawExplorerZoom(ProfileStore& s, Ui& ui, const WorkState& st, Canvas& zoom) {
  const int b = st.b;
  const float x0 = st.SelXmin, x1 = st.SelXmax, y0 = st.SelYmin, y1 = st.SelYtop;
  if (DrawPlotFrame(s, ui.decimalSeparator(), zoom, b, x0, x1, y0, y1) != FrameStatus::Drawn)
    TellNullWindow(ui, kNullWindowMessage);
  s.Plot.ZoomXMin = x0;
  s.Plot.ZoomXMax = x1;
  s.Plot.ZoomYMin = y0;
  s.Plot.ZoomYMax = y1;
  ProfileBuffer& p = s.Buf[b];
  int k = 0;
  for (int i = 1; i <= p.NPtsTemp; ++i) {
    const double x = p.XTemp[i].v;
    if (x0 <= x && x <= x1) {
      ++k;
      s.TmpX[k] = p.XTemp[i];
      s.TmpY[k] = p.YTemp[i];
    }
  }
  // A refused frame (no width or no height) leaves no scales to draw with.
  const double span = y0 < 0 ? static_cast<double>(y1) - y0 : y1;
  // A height that starts at or above zero is measured from zero: y0 = 3 and y1 = 20 span 20, while
  // y0 = -5 and y1 = 20 span 25. The negated test also stops a NaN x bound.
  if (!(x1 > x0) || span == 0) return;
  const PlotGeometry& g = s.Plot;
  const double base = p.NegY == 1 ? g.YZero.v : g.PlotBottom.v;
  auto X = [&](double x) { return g.PlotLeft.v + g.XScale.v * (x - x0); };
  auto Y = [&](double y) { return base + g.YScale.v * y; };
  for (int j = 2; j <= k; ++j) {
    const float a = s.TmpX[j - 1].f(), c = s.TmpX[j].f();
    if (a < x0 || a > x1 || c < x0 || c > x1) continue;
    const double ya = Y(s.TmpY[j - 1].v), yc = Y(s.TmpY[j].v);
    // Larger Y is higher. A segment with either end above the plot is dropped whole, not clipped
    // at the edge.
    if (ya > g.PlotTop.v || yc > g.PlotTop.v) continue;
    zoom.line(X(a), ya, X(c), yc);
  }
  const std::string sep = ui.decimalSeparator();
  for (int i = 1; i <= p.NPeaks; ++i) {
    const double x = PeakX(p, i, sep);
    if (x < x0 || x > x1) continue;
    const double Xm = X(x), Ym = Y(PeakValue(p.PeakInt[i], sep));
    zoom.line(Xm, std::min(Ym + 10, g.FrameTop.v), Xm, Ym + 3, kRed);
  }
}

void ExplorerZoomPicked(ProfileStore& s, WorkState& st, Canvas& pic, const std::string& line,
                        double x, double intensity) {
  st.view.pickListing += line;
  // The caller has to raise NPeaks first, because SetListButtons enables the buttons from it.
  SetListButtons(st, s.Buf[st.b]);
  DrawPeakMark(s, st, pic, x, intensity, false);
}

void ExplorerZoomReturned(ProfileStore& s, Ui& ui, WorkState& st) {
  const ProfileBuffer& p = s.Buf[st.b];
  const std::string sep = ui.decimalSeparator();
  WorkView& v = st.view;
  v.selectionConfirmVisible = false;
  v.shape.visible = false;
  st.selectionPending = false;
  for (WorkButton k : {WorkButton::ManExpl, WorkButton::Print, WorkButton::Bitmap})
    SetButton(st, k, true);
  SetListButtons(st, p);
  v.info.xmin = "xmin " + CellText(p.XMinTemp, sep);
  v.info.xmax = "xmax " + CellText(p.XMaxTemp, sep);
}

}  // namespace torvel
