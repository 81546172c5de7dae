#pragma once
// One drawing surface with the figure's own coordinate rules, for the
// screen picture, the bitmap file and the printed page alike. The print
// dialog of the Ui hands one over; display implements it (an image, a page,
// a recording for the tests) and keeps the figures' scales and colours.
//
// Coordinates are user units (millimetres for every figure). A picture's
// user scale is fixed when it is made: the user coordinates of its top-left
// corner, the size of one unit in twips (1/1440 inch) along each axis and
// whether y grows upward. Text is printed with its top-left corner at
// (CurrentX, CurrentY); afterwards CurrentX moves past the text, and a line
// break returns to the left edge one line lower.
#include <cstdint>
#include <string>
#include <string_view>

class QImage;  // a bitmap; only the Qt canvases look inside

namespace torvel {

// Colours as RGB integers with red in the low byte (0x0000FF is red).
using VbColor = std::uint32_t;
inline constexpr VbColor kBlack = 0x000000;
inline constexpr VbColor kWhite = 0xFFFFFF;
inline constexpr VbColor kRed = 0x0000FF;
inline constexpr VbColor kBlue = 0xFF0000;

// Where a surface's user coordinates lie and how large a unit is.
struct UserScale {
  double left = 0, top = 0;  // user coordinates of the top-left corner
  double twipsPerUnitX = 56.6929, twipsPerUnitY = 56.6929;  // 1 mm
  bool yUp = false;
  double widthUnits = 0, heightUnits = 0;  // size of the surface in user units
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual const UserScale& scale() const = 0;
  double scaleWidth() const { return scale().widthUnits; }
  double scaleHeight() const { return scale().heightUnits; }

  // Fills with the back colour; CurrentX/Y go to the top-left corner.
  virtual void cls() = 0;
  virtual void line(double x1, double y1, double x2, double y2) = 0;  // in ForeColor
  virtual void line(double x1, double y1, double x2, double y2, VbColor c) = 0;
  virtual void pset(double x, double y, VbColor c) = 0;
  virtual void setForeColor(VbColor c) = 0;
  virtual VbColor foreColor() const = 0;
  virtual void setCurrent(double x, double y) = 0;
  virtual double currentX() const = 0;
  virtual double currentY() const = 0;
  // Fonts by name ("Symbol" shows Greek letters for Latin ones).
  virtual void setFont(std::string_view name, double points) = 0;
  virtual std::string fontName() const = 0;
  virtual double fontSize() const = 0;
  // Prints text at the current position; lineBreak moves to the next line.
  virtual void print(std::string_view text, bool lineBreak = true) = 0;
  virtual double textWidth(std::string_view text) const = 0;
  virtual double textHeight(std::string_view text) const = 0;
  // From the top of a printed line down to its baseline.
  virtual double textAscent() const { return textHeight("0"); }

  // Printers: whether a font of that name is installed (case-insensitive);
  // page end and document end. Screen canvases answer true and ignore them.
  virtual bool fontAvailable(std::string_view /*name*/) const { return true; }
  virtual void newPage() {}
  // Finishes the document; false when it could not be written.
  virtual bool endDoc() { return true; }

  // Draws a bitmap stretched to the rectangle whose top-left corner is at
  // (x, y), w x h user units (printers; screens draw it too).
  virtual void paintPicture(const QImage& /*image*/, double /*x*/, double /*y*/, double /*w*/,
                            double /*h*/) {}
};

}  // namespace torvel
