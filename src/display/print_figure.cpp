/*
 * Prints a figure's frame and axis captions in paper coordinates, and fits a bitmap to the
 * printable area. The frame work runs on a copy of the screen geometry, which goes back to the
 * caller with the scales for its data. The bitmap path takes its rectangle from FitBitmap and
 * closes the document, which the frame path leaves to its caller.
 */
#include "display/print_figure.h"

#include <QImage>

#include "display/plot_frame.h"

namespace torvel {

PaperFrame PrintPlotFrame(std::string_view sep, Canvas& prn, const ProfileBuffer& buf,
                          const PlotGeometry& screen, double xmin, double xmax, double ymin,
                          double ymax, double x0, double y0) {
  PaperFrame paper{screen, buf.NegY};
  FrameLayout f = LayoutFrame(xmin, xmax, ymin, ymax, FramePlace::Paper, sep, x0, y0, &prn);
  // The cells are stored before the refusal test, so a refused frame also comes back with its
  // paper rectangle and plot area.
  ApplyFrameCells(paper.g, paper.negY, f);
  DrawFrameLayout(f, prn);
  if (f.refusal != FrameLayout::None) {
    paper.status = FrameStatus::NullWindow;
    return paper;
  }

  const bool symbol = prn.fontAvailable("symbol");
  const bool times = prn.fontAvailable("Times");
  const bool arial = prn.fontAvailable("Arial");
  const bool courier = prn.fontAvailable("Courier");
  // The text font: the last available of the three wins. With none of
  // them the captions keep the printer's font as it was before the x
  // caption, never the Greek Symbol font.
  std::string textFont = prn.fontName();
  if (times) textFont = "Times New Roman";
  if (arial) textFont = "arial";
  if (courier) textFont = "courier";

  // Points count from 1, so this is the first step: 0.02 is captioned as 2-theta, 1 as Channel
  // unless the buffer is a card.
  const float s = buf.XTemp[2].f() - buf.XTemp[1].f();
  // An ICDD card's abscissae are its reflections' 2-theta, however far
  // apart the first two lie: never channels.
  const bool twoTheta = s <= 0.97f || buf.Is(FileFormat::IcddCard);
  prn.setCurrent(x0 + 100, y0 + 84);
  if (symbol && twoTheta) {
    prn.setFont("symbol", 10);
    prn.print("2q");
  } else if (twoTheta) {
    if (times || arial || courier) {
      prn.setFont(textFont, 8);
      prn.print("2-theta");
    }
  } else {
    prn.print("Channel");
  }

  prn.setFont(textFont, 8);
  prn.setCurrent(x0 + 1, y0 + 3);
  prn.print("Intensity");
  prn.setCurrent(x0 + 17, y0 + 3);
  prn.print("(counts)");
  return paper;
}

BitmapPlacement FitBitmap(double w, double h, double pageW, double pageH, double scale) {
  BitmapPlacement p;
  // Written as a negation so that a NaN size also gets the empty placement.
  if (!(w > 0 && h > 0 && pageW > 0 && pageH > 0)) return p;
  const double a = w / h;
  const double ratio = pageW / pageH;
  double W, H;
  // A 200 x 100 image on a 100 x 100 page has a = 2 against a ratio of 1, so the width fills: W =
  // 100, H = 50. With scale 0.5 it is 50 x 25 at left 25, top 12.5.
  if (a >= ratio) {
    W = pageW;
    H = W / a;
  } else {
    H = pageH;
    W = H * a;
  }
  p.left = (1 - scale) * W / 2;
  p.top = (1 - scale) * H / 2;
  p.width = W * scale;
  p.height = H * scale;
  return p;
}

PrintOrientation BitmapOrientation(int w, int h) {
  return h >= w ? PrintOrientation::Portrait : PrintOrientation::Landscape;
}

bool PrintBitmap(Canvas& prn, const QImage& pic, float scale) {
  if (pic.isNull() || pic.width() <= 0 || pic.height() <= 0 || !(prn.scaleWidth() > 0) ||
      !(prn.scaleHeight() > 0)) {
    prn.endDoc();
    return false;
  }
  BitmapPlacement p = FitBitmap(pic.width(), pic.height(), prn.scaleWidth(), prn.scaleHeight(),
                                static_cast<double>(scale));
  prn.paintPicture(pic, p.left, p.top, p.width, p.height);
  return prn.endDoc();
}

}  // namespace torvel
