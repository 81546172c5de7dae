/*
 * Shows one buffer's card as text, as a stick figure and as a printed page. DrawCardPeaks sets the
 * window and scales in a CardFigure; CardCursorReadout uses them to turn a mouse position back
 * into data, and PrintCard takes the range of the printout from them, so the figure has to be
 * drawn first. The text helpers build fixed-width columns from the buffer's arrays, which count
 * from 1. Problems in drawing come back as a status, which DrawCardFigure and PrintCard turn into
 * messages.
 */
#include "display/card_viewer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "display/print_figure.h"
#include "shell/numtext.h"

namespace torvel {

namespace {

// The plot area of the small frame (DrawAxes).
constexpr double kPlotLeft = 13, kPlotBottom = 10, kPlotRight = 112, kPlotTop = 40;

// The reflections a card can hold: its Miller-index tables end at 500.
int ReflectionCount(int n) { return std::clamp(n, 0, MaxCardHkl); }

std::string Justified(std::string text, int n) {
  RightJustify(text, n);
  return text;
}

std::string Aligned(std::string text, int w, int d, std::string_view sep) {
  AlignDecimal(text, w, d, sep);
  return text;
}

// Three fields of width 3 with a blank between them, ending at columns 3, 7 and 11 under the H, K
// and L of kCardListHeader.
std::string Indices(const ProfileBuffer& p, int i, std::string_view sep) {
  return Justified(SingleText(p.CardH[i], sep), 3) + " " +
         Justified(SingleText(p.CardK[i], sep), 3) + " " +
         Justified(SingleText(p.CardL[i], sep), 3);
}

}  // namespace

CardCrystalTexts CardCrystalData(const ProfileBuffer& p, std::string_view sep) {
  CardCrystalTexts t;
  for (int j = 1; j <= 6; ++j)
    if (p.CardCell[j] != 0) t.cell[j - 1] = SingleText(p.CardCell[j], sep);
  t.spaceGroup = p.CardSpaceGroup;
  t.title = p.Title;
  return t;
}

// CardCursorReadout divides by both scales. NaN passes the test against 0, so isfinite is needed
// as well.
bool CardFigure::hasScale() const {
  return drawn && scales.XScale != 0 && scales.YScale != 0 && std::isfinite(scales.XScale) &&
         std::isfinite(scales.YScale);
}

CardFigureTexts DrawCardPeaks(std::string_view sep, Canvas& pic, const ProfileBuffer& p,
                              CardFigure& fig) {
  CardFigureTexts t;
  if (p.Lambda != 0) t.wavelength = "  l = " + SingleText(p.Lambda, sep);
  const int n = ReflectionCount(p.NPtsTemp);
  // Clearing drawn also invalidates a figure left from an earlier call, so the cursor read-out and
  // the print refuse it.
  if (n < 1) {
    // The window runs from the first to the last reflection: without one
    // there is no window to draw.
    fig.drawn = false;
    t.status = CardFigureStatus::NoReflection;
    return t;
  }

  // A margin of 5 on both sides: reflections from 20.5 to 80 give a window of 15.5 to 85.
  fig.xmin = static_cast<float>(p.XMinPerm.v - 5);
  fig.xmax = static_cast<float>(p.XMaxPerm.v + 5);
  fig.ymin = 0;
  fig.ymax = 120;
  t.xmin = "xmin = " + RoundedDoubleText(fig.xmin, 3, sep);
  t.xmax = "xmax = " + RoundedDoubleText(fig.xmax, 3, sep);

  if (DrawAxes(sep, pic, fig.xmin, fig.xmax, fig.ymin, fig.ymax, fig.scales) != FrameStatus::Drawn)
    t.status = CardFigureStatus::NullWindow;
  // Set for a refused frame too, so PrintCard still accepts the figure; hasScale is what tells
  // whether the scales are usable.
  fig.drawn = true;

  const double xs = fig.scales.XScale, ys = fig.scales.YScale;
  for (int i = 1; i <= n; ++i) {
    const double x = p.XTemp[i].v;
    if (!(fig.xmin <= x && x <= fig.xmax)) continue;
    // With XScale 1.5 and xmin 15, a reflection at 25 stands at X = 13 + 1.5 * 10 = 28.
    const double X = kPlotLeft + xs * (x - fig.xmin);
    // Not cut at the top of the plot area.
    pic.line(X, kPlotBottom, X, kPlotBottom + ys * p.YTemp[i].v, kRed);
  }
  return t;
}

namespace {

void TellCardFigure(Ui& ui, CardFigureStatus status) {
  switch (status) {
    case CardFigureStatus::Drawn: return;
    case CardFigureStatus::NoReflection:
      ui.message(kCardNoReflection, "Warning", MsgButtons::Ok, MsgIcon::None);
      return;
    case CardFigureStatus::NullWindow: TellNullWindow(ui, kNullWindowMessage); return;
  }
}

}  // namespace

CardFigureTexts DrawCardFigure(Ui& ui, Canvas& pic, const ProfileBuffer& p, CardFigure& fig) {
  CardFigureTexts t = DrawCardPeaks(ui.decimalSeparator(), pic, p, fig);
  TellCardFigure(ui, t.status);
  return t;
}

std::optional<CardReadout> CardCursorReadout(const ProfileBuffer& p, const CardFigure& fig,
                                             double X, double Y, std::string_view sep) {
  if (!fig.hasScale()) return std::nullopt;
  X = std::clamp(X, kPlotLeft, kPlotRight);
  Y = std::clamp(Y, kPlotBottom, kPlotTop);
  const double x = (X - kPlotLeft) / fig.scales.XScale + fig.xmin;
  const double y = (Y - kPlotBottom) / fig.scales.YScale;
  // x is 2-theta in degrees; half of it, in radians, goes into Bragg's law d = Lambda / (2 sin
  // theta). At x = 60 and Lambda 1.5 the sine is 0.5 and d is 1.5. The margin can take the window
  // below 0, and there d is set to 0, which also avoids a division by 0.
  const float s = static_cast<float>(std::sin(x * 0.5 * static_cast<double>(0.017453292f)));
  const float d = s <= 0 ? 0.0f : p.Lambda / (2.0f * s);
  CardReadout r;
  r.xReadout = "x = " + RoundedDoubleText(x, 4, sep);
  r.yReadout = "y = " + RoundedDoubleText(y, 1, sep);
  r.dReadout = "d = " + RoundedDoubleText(d, 4, sep);
  return r;
}

std::string CardReflectionLine(const ProfileBuffer& p, int i, std::string_view sep) {
  return Indices(p, i, sep) + "  " + Justified(RoundedDoubleText(p.YTemp[i].v, 1, sep), 4) + "    " +
         Aligned(RoundedDoubleText(p.XTemp[i].v, 3, sep), 7, 3, sep) + "  " +
         Aligned(RoundedDoubleText(p.CardD[i], 4, sep), 7, 4, sep) + kCrLf;
}

std::string CardReflectionList(const ProfileBuffer& p, std::string_view sep) {
  std::string text = std::string(kCardListHeader) + kCrLf;
  const int n = ReflectionCount(p.NPtsTemp);
  for (int i = 1; i <= n; ++i) text += CardReflectionLine(p, i, sep);
  return text;
}

// The columns follow kCardPrintHeader, with d before 2-theta, the reverse of the screen list. The
// caller must keep first + count - 1 within the reflection count, as PrintCardPage does with min.
std::string CardPrintRow(const ProfileBuffer& p, int first, int count, std::string_view sep) {
  std::string row(7, ' ');
  for (int i = first; i < first + count; ++i) {
    std::string twoTheta = CellText(p.XTemp[i], sep);
    // A long number is cut to the column's 8 characters before its decimal point is lined up.
    if (twoTheta.size() > 8) twoTheta.resize(8);
    row += Indices(p, i, sep) + Justified(CellText(p.YTemp[i], sep), 4) + " " +
           Aligned(SingleText(p.CardD[i], sep), 8, 4, sep) + Aligned(twoTheta, 8, 3, sep) +
           "   ";
  }
  return row;
}

std::vector<CardPrintLine> CardPrintCrystalData(const ProfileBuffer& p, std::string_view sep) {
  // A zero value is replaced by blanks, so the angle label that follows a length is still set
  // apart from it.
  auto value = [&](int j, int blanks) {
    const float v = p.CardCell[j];
    return v == 0 ? std::string(static_cast<std::size_t>(blanks), ' ')
                  : SingleText(v, sep) + " ";
  };
  std::vector<CardPrintLine> lines;
  lines.push_back({40, "Crystal Data"});
  lines.push_back({45, "a = " + value(1, 10) + "alpha = " + value(4, 7)});
  lines.push_back({50, "b = " + value(2, 10) + "beta  = " + value(5, 7)});
  lines.push_back({55, "c = " + value(3, 10) + "gamma = " + value(6, 7)});
  // The y values are fixed, so a missing space group leaves a gap and does not move the wavelength
  // line.
  if (!p.CardSpaceGroup.empty()) lines.push_back({60, "SpaceGroup = " + p.CardSpaceGroup});
  if (p.Lambda != 0) lines.push_back({65, "Wave length =" + SingleText(p.Lambda, sep)});
  return lines;
}

FrameStatus PrintCardPage(const ProfileStore& s, std::string_view sep, Canvas& prn, int b,
                          const CardFigure& fig) {
  const ProfileBuffer& p = s.Buf[b];

  prn.setFont("Helvetica-narrow", prn.fontSize());
  prn.setCurrent(30, 25);
  prn.print(p.Title);

  const PaperFrame paper =
      PrintPlotFrame(sep, prn, p, s.Plot, fig.xmin, fig.xmax, fig.ymin, fig.ymax, 20, 30);
  const PlotGeometry& g = paper.g;
  for (int i = 1; i <= p.NPtsPerm && i <= MaxPoints; ++i) {
    const float x = p.XPerm[i].f();
    if (!(fig.xmin <= x && x <= fig.xmax)) continue;
    const double X = g.PlotLeft.v + g.XScale.v * (x - fig.xmin);
    // Y grows downward on the page, so a taller stick ends at a smaller Y.
    const double Y = g.PlotBottom.v - g.YScale.v * p.YPerm[i].v;
    // A stick that would rise above the frame is left out whole.
    if (Y < g.PlotTop.v) continue;
    prn.line(X, g.PlotBottom.v, X, Y, kBlack);
  }

  for (const CardPrintLine& l : CardPrintCrystalData(p, sep)) {
    prn.setCurrent(145, l.y);
    prn.print(l.text);
  }

  prn.setCurrent(10, 130);
  prn.print(kCardPrintHeader);
  prn.setCurrent(0, 135);
  const int n = ReflectionCount(p.NPtsTemp);
  // Eight reflections give rows starting at 1, 4 and 7, the last with 8 - 7 + 1 = 2 of them.
  for (int first = 1; first <= n; first += 3)
    prn.print(CardPrintRow(p, first, std::min(3, n - first + 1), sep), true);
  return paper.status;
}

bool PrintCard(ProfileStore& s, Ui& ui, int b, const CardFigure& fig) {
  if (!IsBuffer(b)) return false;
  const ProfileBuffer& p = s.Buf[b];
  // Checked before the dialog opens, so a refused buffer asks the user for nothing. In the message
  // buffer 1 is a, 2 is b.
  if (!p.Is(FileFormat::IcddCard) || p.NPtsTemp < 1 || !fig.drawn) {
    ui.message("Buffer " + std::string(1, static_cast<char>('a' + b - 1)) +
                   " holds no ICDD card with reflections: there is nothing to print.",
               "Error", MsgButtons::Ok, MsgIcon::Critical);
    return false;
  }
  std::unique_ptr<Canvas> prn = ui.printDialog(PrintOrientation::Portrait);
  if (!prn) return false;
  // A refused frame is told but does not stop the print: the document is still ended and counts as
  // printed.
  if (PrintCardPage(s, ui.decimalSeparator(), *prn, b, fig) != FrameStatus::Drawn)
    TellNullWindow(ui, kNullWindowMessageReurn);
  if (!prn->endDoc()) {
    ui.message("The printout could not be finished.", "Error", MsgButtons::Ok,
               MsgIcon::Critical);
    return false;
  }
  return true;
}

}  // namespace torvel
