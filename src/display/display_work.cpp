/*
 * Runs the window that shows one profile and lets a range of it be zoomed, edited, saved and
 * printed. The buffer holds a permanent and a working copy of the profile: a zoom cuts the working
 * copy, undo resets it, and save copies it over the permanent one. A selection passes through
 * WorkMouseDown, WorkMouseMove and WorkMouseUp, which leave its bounds in WorkState for
 * WorkSelectionOk or WorkSelectionCancel. Mouse positions become data through the geometry that
 * DrawWorkFigure stores, so a valid figure must come first. A table indexed by event and button
 * decides which commands are enabled.
 */
#include "display/display_work.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display/canvas.h"
#include "display/work_edit.h"
#include "display/work_explorer.h"
#include "display/plot_frame.h"
#include "display/print_figure.h"
#include "display/profile_drawing.h"
#include "platform/ui.h"
#include "shell/numtext.h"
#include "shell/dialogs.h"

namespace torvel {

namespace {

using A = ButtonAct;
// K leaves a button alone, N and F set it on and off, S and M depend on st.NSelected, and C on
// whether the working profile differs from the permanent one.
constexpr A K = A::Keep, N = A::On, F = A::Off, S = A::Single, M = A::OnUnlessMany,
            C = A::ChangeTest;

//                        Zoom Unzoom Edit Mod ManExpl Print Bitmap Save Main
constexpr std::array<ButtonRow, kWorkEvents> kTable{{
    /* LoadLambdaKnown */ {N, F, M, N, N, N, N, M, N},
    /* LoadLambdaZero  */ {F, F, F, F, K, F, F, F, N},
    /* DrawLambdaZero  */ {F, K, F, F, F, K, K, F, N},
    /* WavelengthOk    */ {N, F, N, N, N, N, N, N, N},
    /* Zoom            */ {K, K, F, F, F, F, F, F, F},
    /* SelectionOkZoom */ {N, C, S, N, F, K, N, S, N},
    /* SelectionCancel */ {N, K, N, N, N, N, N, N, N},
    /* CancelExplorer  */ {K, K, F, F, N, K, K, F, K},
    /* UndoZoom        */ {N, F, S, N, N, N, K, S, N},
    /* Save            */ {N, F, N, N, K, K, K, N, N},
}};

bool Armed(const ProfileStore& s, const WorkState& st) {
  return s.ZoomMode != False || st.EditMode != False;
}

// The rounded bound as the number the program keeps and as the text it shows.
float RoundBound(float v, std::string_view sep, std::string& text) {
  // Text and float come from the same rounded double, so 25.12345 shows as 25.123 and the cut uses
  // that same bound.
  double r = RoundHalfEven(static_cast<double>(v), 3);
  text = DoubleText(r, sep);
  return static_cast<float>(r);
}

}  // namespace

void SetButton(WorkState& st, WorkButton k, bool on) {
  st.view.enabled[static_cast<int>(k)] = on;
}

// Rows must stand in the order of the WorkEvent values and columns in that of the WorkButton
// values, since both enums serve as plain indices.
const ButtonRow& WorkButtonRow(WorkEvent e) { return kTable[static_cast<int>(e)]; }

void ApplyWorkButtons(const ProfileStore& s, WorkState& st, WorkEvent e) {
  const ButtonRow& row = WorkButtonRow(e);
  for (int k = 0; k < kWorkButtons; ++k) {
    bool& on = st.view.enabled[k];
    switch (row[k]) {
      case A::Keep: break;
      case A::On: on = true; break;
      case A::Off: on = false; break;
      // Turns the button on for an NSelected of 1 and otherwise leaves it as it was, unlike
      // OnUnlessMany, which also turns it off.
      case A::Single:
        if (st.NSelected == 1) on = true;
        break;
      case A::OnUnlessMany: on = st.NSelected <= 1; break;
      case A::ChangeTest: on = IsWorkingProfileChanged(s, st.b) == 1; break;
    }
  }
}

// Compares the first x, the point count and the x extents; intensities are not looked at. The
// tolerance of 0.0001 is finer than the rounding of a selected bound, so 25.123 in place of
// 25.1234 already counts as a change.
std::int16_t IsWorkingProfileChanged(const ProfileStore& s, int b) {
  const ProfileBuffer& p = s.Buf[b];
  const float thr = 0.0001f;
  auto differs = [thr](const Cell& a, const Cell& c) {
    return std::fabs(a.f() - c.f()) > thr;
  };
  if (differs(p.XTemp[1], p.XPerm[1])) return 1;
  if (std::fabs(static_cast<float>(p.NPtsPerm - p.NPtsTemp)) > thr) return 1;
  if (differs(p.XMaxTemp, p.XMaxPerm)) return 1;
  if (differs(p.XMinTemp, p.XMinPerm)) return 1;
  return 0;
}

// Keeps the points from xmin to xmax, both included, gathering them in the store's TmpX and TmpY,
// whose earlier contents are overwritten. With x values 10, 11, 12, 13 and bounds 11 and 12, k
// becomes 2, slots 1 and 2 hold 11 and 12, and slots 3 and 4 are zeroed. The result is 0 when no
// point lies in the range.
int CutWorkingProfile(ProfileStore& s, int b, float xmin, float xmax) {
  ProfileBuffer& p = Buf(s, b);
  const int n = p.NPtsTemp;
  int k = 0;
  for (int i = 1; i <= n; ++i) {
    const double x = p.XTemp[i].v;
    if (!(x < xmin) && !(x > xmax)) {
      ++k;
      s.TmpX[k] = p.XTemp[i];
      s.TmpY[k] = p.YTemp[i];
    }
  }
  for (int i = 1; i <= n; ++i) {
    if (i <= k) {
      p.XTemp[i] = s.TmpX[i];
      p.YTemp[i] = s.TmpY[i];
    } else {
      p.XTemp[i] = Cell(0.0f);
      p.YTemp[i] = Cell(0.0f);
    }
  }
  p.NPtsTemp = static_cast<std::int16_t>(k);
  p.XMaxTemp = Cell(xmax);
  p.XMinTemp = Cell(xmin);
  return k;
}

void RestoreWorkingProfile(ProfileStore& s, int b) { ResetWorkingFromPermanent(Buf(s, b)); }

void StoreWorkingProfile(ProfileStore& s, int b) {
  ProfileBuffer& p = Buf(s, b);
  // The old points are cleared first: a shorter working profile would otherwise leave stale ones
  // behind its end.
  for (int i = 1; i <= p.NPtsPerm; ++i) {
    p.YPerm[i] = Cell(0.0f);
    p.XPerm[i] = Cell(0.0f);
  }
  // The extents are those of the copied intensities, kept as floats.
  float ymin = std::numeric_limits<float>::infinity();
  float ymax = -std::numeric_limits<float>::infinity();
  const int n = p.NPtsTemp;
  for (int i = 1; i <= n; ++i) {
    p.YPerm[i] = p.YTemp[i];
    p.XPerm[i] = p.XTemp[i];
    ymin = std::min(ymin, p.YPerm[i].f());
    ymax = std::max(ymax, p.YPerm[i].f());
  }
  // Without points the infinities that start the search would be stored as extents.
  if (n == 0) ymin = ymax = 0;
  p.NPtsPerm = static_cast<std::int16_t>(n);
  p.XMinPerm = p.XPerm[1];
  p.XMaxPerm = p.XPerm[n];
  p.YMinPerm = Cell(ymin);
  p.YMaxPerm = Cell(ymax);
  // Trailing blanks are dropped so that the added words follow the title directly.
  std::string t = p.Title;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  p.Title = FixedTitle(t + " Modified by TORVEL");
  ContentChanged(s, b);
}

int DrawWorkFigure(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic) {
  const ProfileDrawing d =
      DrawProfile(s, ui.decimalSeparator(), pic, st.b, ProfileWindow::DisplayAndWork);
  if (d.frameRefused) TellNullWindow(ui, kNullWindowMessage);
  WorkView& v = st.view;
  if (d.failed || d.frameRefused) {
    // No scales of this figure: nothing under the cursor can be read or
    // selected until a figure is drawn again.
    st.figValid = false;
    v.xReadout.clear();
    v.yReadout.clear();
  }
  if (d.failed) return 1;
  v.info = d.info;
  // s.Plot is shared through the store; the mouse handlers use this copy, so a later change to
  // s.Plot does not shift their readings.
  st.fig = s.Plot;
  st.figNegY = s.Buf[st.b].NegY;
  const double xs = st.fig.XScale.v, ys = st.fig.YScale.v;
  // WorkMouseUp divides by both scales, so zero, infinite and NaN scales must not pass.
  st.figValid = !d.frameRefused && xs != 0 && ys != 0 && std::isfinite(xs) && std::isfinite(ys);
  if (d.askWavelength) {
    v.wavelengthFrameVisible = true;
    ApplyWorkButtons(s, st, WorkEvent::DrawLambdaZero);
    v.shape.visible = false;
  }
  return 0;
}

void ReturnToRetitled(ProfileStore& s, int b) { s.CurBuf = static_cast<std::int16_t>(b); }

void WorkLoad(ProfileStore& s, Ui& ui, WorkState& st, int b) {
  st = WorkState{};
  st.b = b;
  if (IsBuffer(b)) st.generation = s.Buf[b].Generation;
  st.NSelected = s.NSelected;
  WorkView& v = st.view;
  v.cursorLineVisible = v.wavelengthFrameVisible = v.explorerFrameVisible = false;
  v.peakListFrameVisible = false;
  v.selectionConfirmVisible = false;
  v.shape.visible = false;
  s.ZoomMode = False;
  st.EditMode = False;
  s.ManExplMode = False;
  v.editFrameVisible = false;
  st.MouseIsDown = False;
  st.OutOfPlot = False;
  if (s.Buf[b].Lambda == 0) {
    v.wavelengthFrameVisible = true;
    ApplyWorkButtons(s, st, WorkEvent::LoadLambdaZero);
  } else {
    ApplyWorkButtons(s, st, WorkEvent::LoadLambdaKnown);
    v.wavelengthText = "l = " + SingleText(s.Buf[b].Lambda, ui.decimalSeparator());
  }
}

// The new wavelength is stored before the calibration file is asked for, and is put back together
// with its text if AbortFlag is set afterwards. The button row is applied after that point, so a
// refused or aborted entry leaves the buttons alone.
void WorkWavelengthOk(ProfileStore& s, Ui& ui, WorkState& st,
                      const std::function<void()>& askCalibrationFile) {
  ProfileBuffer& p = Buf(s, st.b);
  const std::string sep = ui.decimalSeparator();
  const float oldLambda = p.Lambda;
  const std::string oldWavelengthText = st.view.wavelengthText;
  const std::optional<float> lambda = WavelengthFromText(st.view.wavelengthChoiceText, sep, ui);
  if (!lambda) return;  // refused: the frame stays for another value
  if (!WavelengthInRange(*lambda)) {
    // The frame stays open for another answer.
    ui.message(kWavelengthRangeMessage, "Error", MsgButtons::Ok, MsgIcon::Critical);
    return;
  }
  p.Lambda = *lambda;
  st.view.wavelengthText = "l = " + SingleText(p.Lambda, sep);
  if (s.ManExplMode != False) {
    st.view.wavelengthFrameVisible = false;
    st.view.cursorLineVisible = true;
    st.view.explorerFrameVisible = true;
    st.view.pointer = Pointer::Cross;
  }
  // The spacing of the first two points decides: x values of 10 and 11 give a step of 1 and lead
  // to the request, 10 and 10.02 do not. A buffer that is already calibrated skips it.
  const float step = p.XPerm[2].f() - p.XPerm[1].f();
  if (step > 0.97f && !IsCalibrated(p)) {
    if (askCalibrationFile) askCalibrationFile();
    if (s.AbortFlag != 0) {
      // The request failed or was cancelled: nothing changes, the peak
      // list and the wavelength stay as they were, and the frame stays
      // open for another try.
      s.AbortFlag = 0;
      p.Lambda = oldLambda;
      st.view.wavelengthText = oldWavelengthText;
      return;
    }
  }
  st.view.wavelengthFrameVisible = false;
  ApplyWorkButtons(s, st, WorkEvent::WavelengthOk);
  st.view.shape.visible = false;
}

bool WorkCanSelect(const ProfileStore& s, const WorkState& st) {
  if (!IsBuffer(st.b)) return false;
  const ProfileBuffer& p = s.Buf[st.b];
  return st.figValid && p.XMaxTemp.f() - p.XMinTemp.f() >= 0.00001f;
}

void WorkZoom(ProfileStore& s, WorkState& st) {
  if (!WorkCanSelect(s, st)) return;
  s.ZoomMode = True;
  st.EditMode = False;
  ApplyWorkButtons(s, st, WorkEvent::Zoom);
  st.view.shape.visible = true;
  st.view.shape.left = 3;
  st.view.shape.top = 3;
  st.view.editFrameVisible = false;
  st.view.pointer = Pointer::Cross;
}

namespace {

// The rectangle selection's part of a press.
void SelectionPress(ProfileStore& s, WorkState& st, double x, double y) {
  const bool armed = Armed(s, st);
  // Set even when the press falls outside the plot; OutOfPlot then makes WorkMouseUp drop that
  // drag.
  if (armed) st.MouseIsDown = True;
  st.view.selectionConfirmVisible = false;
  if (!armed) return;
  st.view.pointer = Pointer::Cross;
  const PlotGeometry& g = st.fig;
  // Without a figure of its own there is no plot area to select in; a
  // press right of the plot area would give the band a negative width.
  if (!st.figValid || x < g.PlotLeft || x > g.PlotRight) {
    st.OutOfPlot = True;
    return;
  }
  // y grows upward here. A press above the plot counts as one on its top edge, while one below it
  // is refused.
  if (y > g.PlotTop) y = g.PlotTop;
  if (y < g.PlotBottom) {
    st.OutOfPlot = True;
    return;
  }
  RubberBand& r = st.view.shape;
  r.top = y;
  r.left = x;
  // The band may still have the size of an earlier selection; with PlotRight at 110, a press at
  // 100 cuts a width of 20 to 10.
  if (x + r.width > g.PlotRight) r.width = g.PlotRight - x;
  if (y - r.height < g.PlotBottom) r.height = y - g.PlotBottom;
}

}  // namespace

void WorkMouseDown(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic, int button, double x,
                   double y) {
  if (button == kRightButton && s.ManExplMode != False) {
    ExplorerPick(s, ui, st, pic);
    return;
  }
  SelectionPress(s, st, x, y);
  if (s.ManExplMode != False) ExplorerSuspend(s, st);
}

void WorkMouseMove(ProfileStore& s, Ui& ui, WorkState& st, int /*button*/, double x, double y) {
  // Without a valid figure of its own the window cannot turn the cursor
  // into data: the boxes stay as they are.
  if (!st.figValid) return;
  const PlotGeometry& g = st.fig;
  if (x > g.PlotRight) x = g.PlotRight;
  if (y > g.PlotTop) y = g.PlotTop;
  if (x < g.PlotLeft) x = g.PlotLeft;
  if (y < g.PlotBottom) y = g.PlotBottom;
  const CursorReadout r = ReadCursor(s, st, ui.decimalSeparator(), x, y);
  st.view.xReadout = "x = " + r.xs;
  st.view.yReadout = "y = " + r.ys;
  if (st.MouseIsDown != False && Armed(s, st)) {
    RubberBand& band = st.view.shape;
    // A drag to the left of the press gives width 0. The height runs down to the plot bottom
    // whatever the cursor's y, so the press sets the top and left edges and the drag sets the
    // right one.
    band.width = std::max(0.0, x - band.left);
    band.height = std::max(0.0, band.top - g.PlotBottom.v);
  }
  if (s.ManExplMode == False || s.Buf[st.b].Lambda == 0) return;
  ExplorerReadout(s, st, ui.decimalSeparator(), x, r);
}

void WorkMouseUp(ProfileStore& s, Ui& ui, WorkState& st, int button, double x, double /*y*/) {
  if (button == kRightButton) return;
  st.MouseIsDown = False;
  if (!Armed(s, st)) {
    s.ManExplMode = False;
    return;
  }
  if (st.OutOfPlot != False) {
    st.OutOfPlot = False;
    return;
  }
  ProfileBuffer& p = Buf(s, st.b);
  const PlotGeometry& g = st.fig;
  st.view.selectionConfirmVisible = true;
  st.view.pointer = Pointer::Arrow;
  const double xmin = p.XMinTemp.v;
  // Inverts the drawing: with XMinTemp 20, PlotLeft 10 and XScale 2, a release at 50 gives 20 + 40
  // / 2 = 40. x is not clamped in this handler, so a release past the right edge is capped at
  // XMaxTemp below.
  st.SelXmax = static_cast<float>(xmin + (x - g.PlotLeft) / g.XScale);
  if (st.SelXmax > p.XMaxTemp.v) st.SelXmax = p.XMaxTemp.f();
  double d = st.view.shape.left - g.PlotLeft;
  // An offset this small counts as the left edge, so the selection starts at XMinTemp itself.
  if (std::fabs(d) < 0.004) d = 0;
  st.SelXmin = static_cast<float>(xmin + d / g.XScale);
  // A click without a drag, or a drag to the left, selects no range.
  if (st.SelXmin >= st.SelXmax) {
    st.view.selectionConfirmVisible = false;
    return;
  }
  const double base = st.figNegY == 1 ? g.YZero.v : g.PlotBottom.v;
  st.SelYtop = static_cast<float>((st.view.shape.top - base) / g.YScale);
  st.SelYmin = p.YMinTemp.f();
  // Kept from the first drag. With YMaxTemp 1000 and drags up to 600 and then 400, YMaxTemp is
  // already 600 at the second; saving it again would make a cancel restore 600 instead of 1000.
  if (!st.selectionPending) st.SavedYmax = p.YMaxTemp.f();
  if (s.ZoomMode != False && st.view.manExplCaption != "Resume") p.YMaxTemp = Cell(st.SelYtop);
  const std::string sep = ui.decimalSeparator();
  std::string s1, s2;
  // Rounding comes after the comparison above, so bounds of 25.1231 and 25.1234 pass it and then
  // both become 25.123. WorkSelectionOk deals with such a window when its drawing fails.
  st.SelXmin = RoundBound(st.SelXmin, sep, s1);
  st.SelXmax = RoundBound(st.SelXmax, sep, s2);
  s.ManExplMode = False;
  if (!st.selectionPending) {
    st.savedXMin = st.view.info.xmin;
    st.savedXMax = st.view.info.xmax;
  }
  st.selectionPending = true;
  st.view.info.xmin = "xmin " + s1;
  st.view.info.xmax = "xmax " + s2;
}

bool WorkSelectionOk(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic) {
  if (!st.view.selectionConfirmVisible) return false;
  // This is the one path that returns true; the selection stays pending and nothing is cut.
  if (st.view.manExplCaption == "Resume" && s.ZoomMode != False) {
    st.view.shape.width = st.view.shape.height = 2;
    return true;
  }
  s.ZoomMode = False;
  st.selectionPending = false;
  if (st.EditMode != False) {
    st.view.editFrameVisible = true;
    st.view.acceptEnabled = st.view.editCancelEnabled = false;
    st.view.selectionConfirmVisible = false;
    st.EditMode = False;
    ui.setBusy(true);
    ListEditPortion(s, ui, st, st.b, s.Buf[st.b].NPtsTemp, st.SelXmin, st.SelXmax);
    ui.setBusy(false);
    return false;
  }
  // This row's change test sees the uncut profile, so Unzoom is set again once the cut is made.
  ApplyWorkButtons(s, st, WorkEvent::SelectionOkZoom);
  st.view.selectionConfirmVisible = false;
  st.view.shape.visible = false;
  st.view.shape.width = st.view.shape.height = 2;
  CutWorkingProfile(s, st.b, st.SelXmin, st.SelXmax);
  // The change test runs on the cut profile.
  st.view.enabled[static_cast<int>(WorkButton::Unzoom)] = IsWorkingProfileChanged(s, st.b) == 1;
  pic.cls();
  if (DrawWorkFigure(s, ui, st, pic) != 0) {
    // Both bounds rounded to one value: there is no window to show. The
    // commands that need a figure wait for Undo-Zoom.
    for (WorkButton k : {WorkButton::Zoom, WorkButton::Edit, WorkButton::ManExpl,
                         WorkButton::Print})
      SetButton(st, k, false);
    SetButton(st, WorkButton::Unzoom, true);
    st.zoomRefused = true;
  }
  return false;
}

void WorkReportRefusedZoom(Ui& ui, WorkState& st) {
  if (!st.zoomRefused) return;
  st.zoomRefused = false;
  ui.message(std::string(kZoomTooNarrowText), "Warning", MsgButtons::Ok, MsgIcon::Exclamation);
}

void WorkSelectionCancel(ProfileStore& s, WorkState& st) {
  if (!st.view.selectionConfirmVisible) return;
  s.ZoomMode = False;
  st.EditMode = False;
  st.view.selectionConfirmVisible = false;
  st.view.shape.visible = false;
  st.view.shape.width = 2.38;
  st.selectionPending = false;
  if (st.view.peakListFrameVisible) {
    ApplyWorkButtons(s, st, WorkEvent::SelectionCancelExplorer);
    return;
  }
  ApplyWorkButtons(s, st, WorkEvent::SelectionCancel);
  Buf(s, st.b).YMaxTemp = Cell(st.SavedYmax);
  st.view.info.xmin = st.savedXMin;
  st.view.info.xmax = st.savedXMax;
}

void WorkUndoZoom(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic) {
  s.ZoomMode = False;
  st.selectionPending = false;
  ApplyWorkButtons(s, st, WorkEvent::UndoZoom);
  st.view.selectionConfirmVisible = false;
  st.view.shape.visible = false;
  st.view.shape.width = st.view.shape.height = 2.38;
  RestoreWorkingProfile(s, st.b);
  pic.cls();
  DrawWorkFigure(s, ui, st, pic);
}

bool WorkSave(ProfileStore& s, Ui& ui, WorkState& st) {
  // Checked before StoreWorkingProfile, which begins by clearing the permanent points.
  if (Buf(s, st.b).NPtsTemp < 2) {
    ui.message("The profile shown has fewer than 2 points and cannot be saved. "
               "The profile in the buffer is kept as it was.",
               "Error", MsgButtons::Ok, MsgIcon::Critical);
    return false;
  }
  ApplyWorkButtons(s, st, WorkEvent::Save);
  StoreWorkingProfile(s, st.b);
  // The window shows what the buffer now holds.
  st.generation = Buf(s, st.b).Generation;
  return true;
}

void WorkPrint(ProfileStore& s, Ui& ui, WorkState& st) {
  std::unique_ptr<Canvas> prn = ui.printDialog(PrintOrientation::Landscape);
  if (!prn) return;
  // The printed range is that of the window's own figure, or that of s.Plot when there is no valid
  // one.
  const PlotGeometry& w = st.figValid ? st.fig : s.Plot;
  const double xmin = w.PlotXMin.v, xmax = w.PlotXMax.v;
  const ProfileBuffer& p = s.Buf[st.b];
  const PaperFrame paper = PrintPlotFrame(ui.decimalSeparator(), *prn, p, s.Plot, xmin, xmax,
                                          w.PlotYMin.v, w.PlotYMax.v, 80, 50);
  if (paper.status != FrameStatus::Drawn) TellNullWindow(ui, kNullWindowMessageReurn);
  const PlotGeometry& g = paper.g;
  const double base = PlotBase(g, paper.negY);
  // Walks the permanent points, joining neighbours i - 1 and i. Segments wholly outside the x
  // range are skipped, which relies on x rising with i. Y grows downward on the page, so a Y
  // smaller than PlotTop lies above the frame, and a segment with either end there is left out
  // whole.
  for (int i = 2; i <= p.NPtsPerm; ++i) {
    const double x1 = p.XPerm[i - 1].v, x2 = p.XPerm[i].v;
    if (x2 < xmin || x1 > xmax) continue;
    const double X1 = g.PlotLeft.v + g.XScale.v * (x1 - xmin);
    const double X2 = g.PlotLeft.v + g.XScale.v * (x2 - xmin);
    const double Y1 = base - g.YScale.v * p.YPerm[i - 1].v;
    const double Y2 = base - g.YScale.v * p.YPerm[i].v;
    if (Y1 < g.PlotTop.v || Y2 < g.PlotTop.v) continue;
    prn->line(X1, Y1, X2, Y2, kBlack);
  }
  const bool written = prn->endDoc();
  prn.reset();
  if (!written)
    ui.message("The printout could not be finished.", "Error", MsgButtons::Ok,
               MsgIcon::Critical);
}

void WorkMainMenu(ProfileStore& s, WorkState& /*st*/) { s.NSelected = 0; }

}  // namespace torvel
