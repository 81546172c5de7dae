/*
 * Lets the user pick a stretch of the working profile, edit its points as text and preview, accept
 * or cancel the result. EditX and EditY hold the values to go back to, EditNewX and EditNewY the
 * proposed ones, which DrawEditChanges parses from the listing text before it draws. The routines
 * here write the buffer's points in ApplyEditChanges alone. EditFirst and EditCount tie cell k to
 * buffer point EditFirst + k - 1, so the portion must be set before a listing is read or applied.
 */
#include "display/work_edit.h"

#include <algorithm>
#include <vector>

#include "display/canvas.h"
#include "platform/ui.h"
#include "shell/number_box.h"
#include "shell/numtext.h"
#include "shell/parser.h"

namespace torvel {

namespace {

constexpr VbColor kMagenta = 0xFF00FF;

std::string Fit(std::string text, std::size_t w) {
  // Cuts as well as pads, so a text longer than w loses its tail and the columns stay in line.
  text.resize(w, ' ');
  return text;
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// A line typed under another separator than ".": a separator between two
// digits, in a word that holds no "." and no other separator, is the
// decimal point. Other commas still separate words.
std::string WithDecimalPoints(std::string line, std::string_view sep) {
  if (sep.size() != 1 || sep == ".") return line;
  const char c = sep[0];
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t e = i;
    while (e < line.size() && line[e] != ' ' && line[e] != '\t') ++e;
    // With a comma as sep, "12,50 340" becomes "12.50 340", while "12,50,340" holds two commas and
    // is left alone.
    const std::string_view word(line.data() + i, e - i);
    const std::size_t at = word.find(c);
    if (at != std::string_view::npos && word.find(c, at + 1) == std::string_view::npos &&
        word.find('.') == std::string_view::npos && at > 0 && at + 1 < word.size() &&
        IsDigitChar(word[at - 1]) && IsDigitChar(word[at + 1]))
      line[i + at] = '.';
    i = e;
  }
  return line;
}

void WarnTooLong(Ui& ui) {
  ui.message("A too long portion of the profile has been selected.\n"
             "For speeding up operations it is better to chose one short portion at a time.",
             "Warning", MsgButtons::Ok, MsgIcon::Information);
}

// The listing of EditX, EditY over the portion, optionally with the limit.
void BuildListing(ProfileStore& s, Ui& ui, WorkState& st, bool limited) {
  const std::string sep = ui.decimalSeparator();
  std::string& t = st.view.editListing;
  t = std::string(kEditHeader) + kCrLf;
  for (int k = 1; k <= st.EditCount; ++k) {
    s.Edit.EditLines[k] = EditListingLine(s.Edit.EditX[k], s.Edit.EditY[k], sep);
    t += s.Edit.EditLines[k] + kCrLf;
    // The test follows the append, so the line that reaches the limit is still shown whole. Points
    // after it have no line, and ReadEditListing gives them the buffer's values.
    if (limited && t.size() >= kEditTextLimit) {
      WarnTooLong(ui);
      break;
    }
  }
}

}  // namespace

std::string EditListingLine(float x, float y, std::string_view sep) {
  std::string xs = Fit(RoundedSingleText(x, 3, sep), 8);
  AlignDecimal(xs, 8, 3, sep);
  std::string ys = Fit(RoundedSingleText(y, 2, sep), 10);
  AlignDecimal(ys, 10, 2, sep);
  return xs + " " + ys;
}

// Expects x in rising order. For points 10, 11, 12, 13, 14 and the selection 11 to 12.5, the first
// point inside is 2 and the first beyond is 4, so last = 3 and count = 2. With 12 as the upper
// end, point 3 is equal to it and sets last itself, and the later points no longer move it.
EditPortion FindEditPortion(const ProfileBuffer& p, int n, float xmin, float xmax) {
  EditPortion r;
  int inside = 0, beyond = 0;
  for (int i = 1; i <= n; ++i) {
    const float x = p.XTemp[i].f();
    if (x < xmin) continue;
    if (x > xmax) {
      if (++beyond == 1) r.last = i - 1;
      continue;
    }
    if (++inside == 1) r.first = i;
    if (x == xmax) {
      ++beyond;
      r.last = i;
    }
  }
  // No point in the selection: no portion.
  if (inside == 0) return EditPortion{};
  r.count = r.last - r.first + 1;
  // No point reached xmax, so last was not set and the portion runs to the end: in the same
  // example a selection from 11 to 20 takes points 2 to 5.
  if (r.count <= 0) {
    r.count = n - r.first + 1;
    r.last = n;
  }
  return r;
}

void WorkEdit(ProfileStore& s, WorkState& st) {
  if (!WorkCanSelect(s, st)) return;
  st.EditMode = True;
  s.ZoomMode = False;
  for (WorkButton k : {WorkButton::Zoom, WorkButton::Save, WorkButton::Mod, WorkButton::Main,
                       WorkButton::Edit})
    SetButton(st, k, false);
  // Must be read before the next loop turns this button off, since WorkQuitEdit puts the saved
  // state back.
  st.SavedManExplEnabled = st.view.isOn(WorkButton::ManExpl);
  for (WorkButton k : {WorkButton::ManExpl, WorkButton::Print, WorkButton::Bitmap,
                       WorkButton::Unzoom})
    SetButton(st, k, false);
  st.view.shape.visible = true;
  st.view.shape.left = 3;
  st.view.shape.top = 3;
  st.view.pointer = Pointer::Cross;
}

void ListEditPortion(ProfileStore& s, Ui& ui, WorkState& st, int b, int n, float xmin,
                     float xmax) {
  const ProfileBuffer& p = s.Buf[b];
  const EditPortion r = FindEditPortion(p, n, xmin, xmax);
  st.EditFirst = r.first;
  st.EditLast = r.last;
  st.EditCount = r.count;
  for (int k = 1; k <= r.count; ++k) {
    s.Edit.EditX[k] = p.XTemp[r.first + k - 1].f();
    s.Edit.EditY[k] = p.YTemp[r.first + k - 1].f();
  }
  BuildListing(s, ui, st, true);
}

void ReadEditListing(ProfileStore& s, Ui& ui, WorkState& st) {
  const std::string& t = st.view.editListing;
  const std::string sep = ui.decimalSeparator();
  std::vector<std::string> lines;
  std::string cur;
  bool header = true;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c != '\r') {
      cur += c;
      continue;
    }
    // A row counts only once its CR LF has come, so text after the last one is not read. A lone LF
    // stays inside its row.
    if (i + 1 < t.size() && t[i + 1] == '\n') {
      ++i;
      if (header)
        header = false;
      else
        lines.push_back(cur);
      cur.clear();
    }
    // A CR without its LF is dropped.
  }
  const ProfileBuffer& p = s.Buf[st.b];
  // Only the portion's points have lines; more lines are not read.
  const int L = std::min<int>(static_cast<int>(lines.size()), st.EditCount);
  TruncationNotice notice{&ui, false};
  // Rows are matched to points by position, not by x. If the second of three rows is deleted, the
  // third row's values go to the second point and the third point keeps the buffer's values.
  for (int k = 1; k <= L; ++k) {
    s.Edit.EditLines[k] = lines[k - 1];
    const std::string line = WithDecimalPoints(lines[k - 1].substr(0, LineColumns), sep);
    ParseInputLine(s.Parsed, line, &notice);
    s.Edit.EditNewX[k] = s.Parsed.ParsedNum[1];
    s.Edit.EditNewY[k] = s.Parsed.ParsedNum[2];
  }
  // Points whose lines were deleted keep their values.
  for (int k = L + 1; k <= st.EditCount; ++k) {
    s.Edit.EditNewX[k] = p.XTemp[st.EditFirst + k - 1].f();
    s.Edit.EditNewY[k] = p.YTemp[st.EditFirst + k - 1].f();
  }
}

void DrawEditChanges(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic, EditDraw what) {
  // Runs for every kind of drawing, so each call refreshes EditNewX and EditNewY from the text,
  // even when no line is drawn.
  ReadEditListing(s, ui, st);
  const ProfileBuffer& p = s.Buf[st.b];
  if (st.figValid && st.EditCount > 0) {
    const PlotGeometry& g = st.fig;
    const double base = st.figNegY == 1 ? g.YZero.v : g.PlotBottom.v;
    const bool original = what == EditDraw::Original;
    const auto& xs = original ? s.Edit.EditX : s.Edit.EditNewX;
    const auto& ys = original ? s.Edit.EditY : s.Edit.EditNewY;
    const VbColor colour = what == EditDraw::Listing       ? kMagenta
                           : what == EditDraw::WipeListing ? kWhite
                                                           : kBlack;
    auto X = [&](float x) { return g.PlotLeft.v + g.XScale.v * (x - p.XMinTemp.v); };
    auto Y = [&](float y) { return base + g.YScale.v * y; };
    int j = 0;
    for (int i = 2; i <= p.NPtsTemp; ++i) {
      if (!(st.EditFirst <= i - 1 && i <= st.EditLast)) continue;
      // j numbers the portion's points, so it must advance before the height test skips a segment.
      // For points 10 to 12 the passes i = 11 and i = 12 use cells 1, 2 and then 2, 3.
      ++j;
      const double y1 = Y(ys[j]), y2 = Y(ys[j + 1]);
      if (y1 > g.PlotTop.v || y2 > g.PlotTop.v) continue;
      pic.line(X(xs[j]), y1, X(xs[j + 1]), y2, colour);
    }
  }
  if (what == EditDraw::Original) BuildListing(s, ui, st, false);
}

void ApplyEditChanges(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic) {
  ProfileBuffer& p = s.Buf[st.b];
  // Takes EditNewX and EditNewY as last filled, without parsing the listing, so a preview, a
  // cancel or a constant fill must have set them first.
  int k = 0;
  for (int i = 1; i <= p.NPtsTemp; ++i) {
    if (i < st.EditFirst || i > st.EditLast) continue;
    ++k;
    p.YTemp[i] = Cell(s.Edit.EditNewY[k]);
    p.XTemp[i] = Cell(s.Edit.EditNewX[k]);
    // The accepted values are what a later Cancel goes back to.
    s.Edit.EditX[k] = s.Edit.EditNewX[k];
    s.Edit.EditY[k] = s.Edit.EditNewY[k];
  }
  pic.cls();
  DrawWorkFigure(s, ui, st, pic);
}

void FillEditPortionConstant(ProfileStore& s, Ui& ui, WorkState& st, int b, int n, float xmin,
                             float xmax, float K) {
  const ProfileBuffer& p = s.Buf[b];
  const EditPortion r = FindEditPortion(p, n, xmin, xmax);
  st.EditFirst = r.first;
  st.EditLast = r.last;
  st.EditCount = r.count;
  const std::string sep = ui.decimalSeparator();
  const std::string ks = RoundedSingleText(K, 2, sep);
  std::string& t = st.view.editListing;
  t = std::string(kChangeAllHeader) + kCrLf;
  for (int k = 1; k <= r.count; ++k) {
    s.Edit.EditNewX[k] = p.XTemp[r.first + k - 1].f();
    // The full K is kept here while the row shows it with 2 decimals: 1.234 is listed as 1.23, and
    // a later parse of the listing takes over the 1.23.
    s.Edit.EditNewY[k] = K;
    s.Edit.EditLines[k] = Fit(RoundedSingleText(s.Edit.EditNewX[k], 3, sep), 8) + " " + ks;
    t += s.Edit.EditLines[k] + kCrLf;
    if (t.size() >= kEditTextLimit) {
      WarnTooLong(ui);
      break;
    }
  }
}

void WorkEditShowChanges(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic) {
  st.view.shape.visible = false;
  s.ZoomMode = False;
  st.EditMode = False;
  ui.setBusy(true);
  DrawEditChanges(s, ui, st, pic, EditDraw::Listing);
  ui.setBusy(false);
  st.view.acceptEnabled = st.view.editCancelEnabled = true;
}

void WorkEditCancel(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic) {
  st.view.selectionConfirmVisible = false;
  st.view.shape.visible = false;
  s.ZoomMode = False;
  st.EditMode = False;
  ui.setBusy(true);
  // The white pass needs the listing as it stands, and the black pass rebuilds that text at its
  // end, so the two cannot change places.
  DrawEditChanges(s, ui, st, pic, EditDraw::WipeListing);
  DrawEditChanges(s, ui, st, pic, EditDraw::Original);
  // The rejected values are gone: Accept now writes what the listing shows.
  for (int k = 1; k <= st.EditCount; ++k) {
    s.Edit.EditNewX[k] = s.Edit.EditX[k];
    s.Edit.EditNewY[k] = s.Edit.EditY[k];
  }
  ui.setBusy(false);
}

void WorkEditAccept(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic) {
  for (WorkButton k : {WorkButton::Zoom, WorkButton::Save, WorkButton::Mod, WorkButton::Main,
                       WorkButton::Edit})
    SetButton(st, k, false);
  ui.setBusy(true);
  ApplyEditChanges(s, ui, st, pic);
  ui.setBusy(false);
}

void WorkEditChangeAll(ProfileStore& s, Ui& ui, WorkState& st) {
  const std::optional<double> typed = AskNumber(ui, "Give K\n(real number)", "Y = K", "0");
  // A dialog left without a number ends here, with the listing and the proposed values untouched.
  if (!typed) return;
  const float K = static_cast<float>(*typed);
  FillEditPortionConstant(s, ui, st, st.b, s.Buf[st.b].NPtsTemp, st.SelXmin, st.SelXmax, K);
}

void WorkQuitEdit(ProfileStore& s, Ui& ui, WorkState& st) {
  // A quit that arrives while a preview, accept or cancel is still drawing is ignored.
  if (ui.isBusy()) return;
  st.view.shape.visible = false;
  st.view.shape.width = st.view.shape.height = 2;
  st.view.editFrameVisible = false;
  // Edit and Save come back only when exactly one profile is selected; the buttons in the loop
  // below come back in any case.
  if (st.NSelected == 1) SetButton(st, WorkButton::Edit, true);
  SetButton(st, WorkButton::Mod, true);
  if (st.NSelected == 1) SetButton(st, WorkButton::Save, true);
  for (WorkButton k : {WorkButton::Main, WorkButton::Zoom, WorkButton::Print, WorkButton::Bitmap})
    SetButton(st, k, true);
  SetButton(st, WorkButton::ManExpl, st.SavedManExplEnabled);
  SetButton(st, WorkButton::Unzoom, IsWorkingProfileChanged(s, st.b) == 1);
  st.view.info.xmin = st.savedXMin;
  st.view.info.xmax = st.savedXMax;
}

}  // namespace torvel
