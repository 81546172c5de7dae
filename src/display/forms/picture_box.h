#pragma once
// A figure picture on screen: shows its ImageCanvas at the image's pixel
// size (465 x 361 for the profile figures), turns mouse events into the
// picture's user units with the classic button codes, and paints overlays
// (the dotted rubber band, a cursor line) above the image, never into it,
// so that a saved bitmap holds the figure only.
//
// Mouse signals carry (button, shift, x, y): button 1 left, 2 right, 4
// middle (on a move, the buttons held, 0 for none); shift 1 Shift, 2 Ctrl,
// 4 Alt; x, y in user units. Mouse tracking is on, so moves arrive with no
// button pressed.
#include <QWidget>
#include <optional>

#include "display/painter_canvas.h"

namespace torvel {

class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(const UserScale& scale = kFigureScale, QWidget* parent = nullptr);

  ImageCanvas& canvas() { return canvas_; }
  const ImageCanvas& canvas() const { return canvas_; }
  // Clears the picture to its back colour.
  void cls();

  // Pixel of a user point, and back; the pixel rectangle of a user-unit
  // rectangle with its upper-left corner at (left, top) (for child
  // controls placed in user units).
  QPointF toPixel(double x, double y) const;
  double userX(double px) const { return canvas_.userX(px); }
  double userY(double py) const { return canvas_.userY(py); }
  QRect pixelRect(double left, double top, double width, double height) const;

  // The rubber band: a dotted black rectangle from (left, top) across
  // `width` and down `height` on screen (user units).
  void showRubberBand(double left, double top, double width, double height);
  void hideRubberBand();
  bool rubberBandVisible() const { return band_.has_value(); }
  // A cursor line from (x1, y1) to (x2, y2) in user units.
  void showCursorLine(double x1, double y1, double x2, double y2, VbColor color = kBlue);
  void hideCursorLine();
  bool cursorLineVisible() const { return cursor_.has_value(); }

  QSize sizeHint() const override;

 signals:
  void MouseDown(int button, int shift, double x, double y);
  void MouseMove(int button, int shift, double x, double y);
  void MouseUp(int button, int shift, double x, double y);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  struct Band { double left, top, width, height; };
  struct CursorLine { double x1, y1, x2, y2; VbColor color; };
  ImageCanvas canvas_;
  std::optional<Band> band_;
  std::optional<CursorLine> cursor_;
};

// The classic codes of a mouse button set and of the keyboard modifiers.
int VbButtonCode(Qt::MouseButtons buttons);
int VbShiftCode(Qt::KeyboardModifiers mods);

}  // namespace torvel
