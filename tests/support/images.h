#pragma once
// Pixel checks of drawn pictures (colours compared without alpha).
#include <QImage>

#include "display/painter_canvas.h"

namespace torvel::test {

// The same size and the same colour at every pixel.
inline bool SamePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) return false;
  return true;
}

// Some pixel has the colour c.
inline bool HasColour(const QImage& img, VbColor c) {
  const QRgb want = ToQColor(c).rgb();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) return true;
  return false;
}

// Some pixel is not white.
inline bool HasInk(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
  return false;
}

}  // namespace torvel::test
