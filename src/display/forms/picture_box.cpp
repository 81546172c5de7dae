/*
 * Shows an off-screen canvas as a widget and reports the mouse in the canvas's user units. Drawing
 * goes into canvas_, whose change handler asks for a repaint; paintEvent then copies the image and
 * lays the band and the cursor line over it. Both overlays are stored in user units and converted
 * at each paint, while mouse positions go the other way through userX and userY.
 */
#include "display/forms/picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace torvel {

// The codes are single bits joined by OR, so left and middle held together give 1 + 4 = 5, and no
// button gives 0.
int VbButtonCode(Qt::MouseButtons buttons) {
  int code = 0;
  if (buttons & Qt::LeftButton) code |= kLeftButton;
  if (buttons & Qt::RightButton) code |= kRightButton;
  if (buttons & Qt::MiddleButton) code |= kMiddleButton;
  return code;
}

int VbShiftCode(Qt::KeyboardModifiers mods) {
  int code = 0;
  if (mods & Qt::ShiftModifier) code |= kShiftKey;
  if (mods & Qt::ControlModifier) code |= kCtrlKey;
  if (mods & Qt::AltModifier) code |= kAltKey;
  return code;
}

PictureBox::PictureBox(const UserScale& scale, QWidget* parent)
    : QWidget(parent), canvas_(scale) {
  setMouseTracking(true);
  // Tells Qt not to erase the background first. This holds because the image covers the whole
  // widget, whose size is fixed to it on the next line.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(canvas_.image().size());
  // update() only queues a paint, so a run of drawing calls can end in a single repaint.
  canvas_.setChangeHandler([this] { update(); });
}

void PictureBox::cls() { canvas_.cls(); }

QPointF PictureBox::toPixel(double x, double y) const { return canvas_.toDevice(x, y); }

// Corner and size are rounded separately, so the size doesn't depend on the position. A corner at
// 10.4 with a width of 7.4 pixels gives 10 and 7, ending at 17, although 17.8 would round to 18.
QRect PictureBox::pixelRect(double left, double top, double width, double height) const {
  QPointF a = toPixel(left, top);
  int w = static_cast<int>(std::lround(width * canvas_.pixelsPerUnitX()));
  int h = static_cast<int>(std::lround(height * canvas_.pixelsPerUnitY()));
  return QRect(static_cast<int>(std::lround(a.x())), static_cast<int>(std::lround(a.y())), w, h);
}

void PictureBox::showRubberBand(double left, double top, double width, double height) {
  band_ = Band{left, top, width, height};
  update();
}

void PictureBox::hideRubberBand() {
  band_.reset();
  update();
}

void PictureBox::showCursorLine(double x1, double y1, double x2, double y2, VbColor color) {
  cursor_ = CursorLine{x1, y1, x2, y2, color};
  update();
}

void PictureBox::hideCursorLine() {
  cursor_.reset();
  update();
}

QSize PictureBox::sizeHint() const { return canvas_.image().size(); }

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, canvas_.image());
  if (band_) {
    QPen pen(Qt::black);
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QRect r = pixelRect(band_->left, band_->top, band_->width, band_->height);
    // A one-pixel outline covers one pixel more than the width it is given, so a band of 20 is
    // drawn with 19. The lower limit of 0 keeps a very thin band from turning negative.
    p.drawRect(r.x(), r.y(), std::max(r.width() - 1, 0), std::max(r.height() - 1, 0));
  }
  if (cursor_) {
    p.setPen(QPen(ToQColor(cursor_->color)));
    p.drawLine(toPixel(cursor_->x1, cursor_->y1), toPixel(cursor_->x2, cursor_->y2));
  }
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
  QPointF at = e->position();
  emit MouseDown(VbButtonCode(e->button()), VbShiftCode(e->modifiers()), userX(at.x()),
                 userY(at.y()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* e) {
  QPointF at = e->position();
  // A move has no button of its own, so the held set is read; press and release use button(), as a
  // released button is no longer in that set.
  emit MouseMove(VbButtonCode(e->buttons()), VbShiftCode(e->modifiers()), userX(at.x()),
                 userY(at.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
  QPointF at = e->position();
  emit MouseUp(VbButtonCode(e->button()), VbShiftCode(e->modifiers()), userX(at.x()),
               userY(at.y()));
}

}  // namespace torvel
