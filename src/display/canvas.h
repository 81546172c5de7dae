#pragma once
// One drawing surface with the figure's own coordinate rules, for the
// screen picture, the bitmap file and the printed page alike.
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
#include <vector>

class QImage;  // a bitmap; only the Qt canvases look inside

namespace torvel {

// Colours as RGB integers with red in the low byte (0x0000FF is red).
using VbColor = std::uint32_t;
inline constexpr VbColor kBlack = 0x000000;
inline constexpr VbColor kWhite = 0xFFFFFF;
inline constexpr VbColor kRed = 0x0000FF;
inline constexpr VbColor kBlue = 0xFF0000;
// Entry n (0..15) of the standard 16-colour palette.
VbColor QBColor(int n);

struct UserScale {
  double left = 0, top = 0;                    // user coordinates of the top-left corner
  double twipsPerUnitX = 56.6929, twipsPerUnitY = 56.6929;  // 1 mm
  bool yUp = false;
  double widthUnits = 0, heightUnits = 0;      // size of the surface in user units
};

// The profile figures: 6975 x 5415 twips, top edge at 98 mm, y upward.
inline constexpr UserScale kFigureScale{0, 98, 56.6929, 56.6929, true, 6975 / 56.6929,
                                        5415 / 56.6929};
// The taller figures of the Zoom and arithmetic result windows: 6975 x 5535 twips.
inline constexpr UserScale kTallFigureScale{0, 98, 56.6929, 56.6929, true, 6975 / 56.6929,
                                            5535 / 56.6929};
// The small stick figures (card viewer, calibration, cell refinement):
// 8175 x 2895 twips, top edge at 45, y upward.
inline constexpr UserScale kSmallScale{0, 45, 69.4088, 63.0, true, 8175 / 69.4088,
                                       2895 / 63.0};
// The Multiprofile legend: 6615 x 1215 twips in millimetres, y downward.
inline constexpr UserScale kLegendScale{0, 0, 56.6929, 56.6929, false, 6615 / 56.6929,
                                        1215 / 56.6929};

// Screen pictures have 15 twips per pixel (96 dpi).
inline constexpr double kTwipsPerPixel = 15.0;

// Whether a font name is the Symbol font (any case).
bool IsSymbolFont(std::string_view name);
// SymbolToGreek: shell/symbol_text.h.

// A font family as a font list names it, without the foundry that some
// lists add in brackets ("Nimbus Mono PS [urw]" is "Nimbus Mono PS").
std::string_view FamilyName(std::string_view listed);
// The installed family that shows a font name: the family of that name
// (case-insensitive, foundry ignored), else a metric-compatible stand-in
// for the classic faces (Times, Arial/Helvetica, Courier, Helvetica
// Narrow); empty when there is none. "Courier New" is not a stand-in for
// "Courier".
std::string MatchFamily(const std::vector<std::string>& families, std::string_view name);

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
