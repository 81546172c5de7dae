// The figure picture widget: size, pixel to millimetre conversion with real
// mouse events and the classic button codes, overlays kept out of the image.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <vector>

#include "display/forms/picture_box.h"

namespace torvel {
namespace {

// Feeds made-up mouse events to a PictureBox and checks the millimetre positions and button codes
// it signals, then checks that its overlays show in the widget but not in the canvas image. Send
// hands an event to the box, the box emits a mouse signal, and Recorder files it as an Event in
// the list for its kind. A Recorder must be attached before the first Send, since it keeps only
// what is signalled after it connects.
struct Event { int button, shift; double x, y; };

struct Recorder {
  std::vector<Event> down, move, up;
  explicit Recorder(PictureBox& box) {
    // The lambdas hold this and the connections have no context object, so a Recorder must not be
    // copied or moved, and no mouse event may reach the box once it is gone.
    QObject::connect(&box, &PictureBox::MouseDown,
                     [this](int b, int s, double x, double y) { down.push_back({b, s, x, y}); });
    QObject::connect(&box, &PictureBox::MouseMove,
                     [this](int b, int s, double x, double y) { move.push_back({b, s, x, y}); });
    QObject::connect(&box, &PictureBox::MouseUp,
                     [this](int b, int s, double x, double y) { up.push_back({b, s, x, y}); });
  }
};

void Send(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, at, w.mapToGlobal(at), button, buttons, mods);
  // sendEvent delivers before it returns, so the event can live on the stack and the records are
  // ready for the next line.
  QCoreApplication::sendEvent(&w, &e);
}

// One millimetre is 56.6929 / 15 = 3.779527 pixels; pixel (76, 314) is
// x = 76 / 3.779527 = 20.1083 mm and y = 98 - 314 / 3.779527 = 14.9208 mm.
TEST(PictureBox, MouseEventsInMillimetres) {
  PictureBox box;
  EXPECT_EQ(box.size(), QSize(465, 361));
  EXPECT_TRUE(box.hasMouseTracking());
  Recorder rec(box);

  // The last argument is the set of buttons held after the event: a press includes its own button,
  // a release no longer does.
  Send(box, QEvent::MouseButtonPress, {76, 314}, Qt::LeftButton, Qt::LeftButton);
  Send(box, QEvent::MouseMove, {200, 100}, Qt::NoButton, Qt::LeftButton);
  Send(box, QEvent::MouseButtonRelease, {200, 100}, Qt::LeftButton, Qt::NoButton);
  Send(box, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
  Send(box, QEvent::MouseButtonPress, {0, 0}, Qt::RightButton, Qt::RightButton,
       Qt::ShiftModifier);

  ASSERT_EQ(rec.down.size(), 2u);
  EXPECT_EQ(rec.down[0].button, 1);
  EXPECT_EQ(rec.down[0].shift, 0);
  EXPECT_NEAR(rec.down[0].x, 20.1083, 1e-3);
  EXPECT_NEAR(rec.down[0].y, 14.9208, 1e-3);
  EXPECT_EQ(rec.down[1].button, 2);
  EXPECT_EQ(rec.down[1].shift, 1);
  // Pixel (0, 0) is the top left corner, and y grows upward in millimetres, so it reads as y = 98.
  EXPECT_NEAR(rec.down[1].x, 0, 1e-9);
  EXPECT_NEAR(rec.down[1].y, 98, 1e-9);

  ASSERT_EQ(rec.move.size(), 2u);
  EXPECT_EQ(rec.move[0].button, 1);  // held during the move
  EXPECT_NEAR(rec.move[0].x, 200 / 3.779527, 1e-3);
  EXPECT_NEAR(rec.move[0].y, 98 - 100 / 3.779527, 1e-3);
  EXPECT_EQ(rec.move[1].button, 0);  // tracking with no button
  ASSERT_EQ(rec.up.size(), 1u);
  EXPECT_EQ(rec.up[0].button, 1);
}

// The small picture: 69.4088 twips across and 63 upward per unit, top 45.
TEST(PictureBox, SmallScaleConversion) {
  PictureBox box(kSmallScale);
  EXPECT_EQ(box.size(), QSize(545, 193));
  Recorder rec(box);
  Send(box, QEvent::MouseButtonPress, {100, 42}, Qt::LeftButton, Qt::LeftButton);
  ASSERT_EQ(rec.down.size(), 1u);
  EXPECT_NEAR(rec.down[0].x, 100 * 15 / 69.4088, 1e-6);
  // 42 x 15 / 63 = 10 units below the top, so y is 35.
  EXPECT_NEAR(rec.down[0].y, 45 - 42 * 15 / 63.0, 1e-6);
}

TEST(PictureBox, OverlaysStayOutOfTheImage) {
  PictureBox box;
  // Drawn at y = 10, under the band's lower edge (30) and the cursor line's lower end (15), so no
  // overlay covers the point probed on it later.
  box.canvas().line(10, 10, 110, 10);
  box.showRubberBand(40, 70, 50, 40);  // x 40..90, y 70 down to 30
  box.showCursorLine(60, 15, 60, 90);
  EXPECT_TRUE(box.rubberBandVisible());

  const QImage img = box.canvas().image();
  QRect band = box.pixelRect(40, 70, 50, 40);
  EXPECT_NEAR(band.left(), 151, 1);   // 40 x 3.7795
  EXPECT_NEAR(band.top(), 106, 1);    // (98 - 70) x 3.7795
  EXPECT_NEAR(band.width(), 189, 1);  // 50 x 3.7795
  // The image is white where the overlays lie.
  EXPECT_EQ(img.pixel(band.left(), band.top() + 20) & 0xFFFFFF, 0xFFFFFFu);
  QPointF c = box.toPixel(60, 50);
  EXPECT_EQ(img.pixel(c.toPoint()) & 0xFFFFFF, 0xFFFFFFu);

  // The widget shows them.
  QImage shown = box.grab().toImage();
  bool bandInk = false, blue = false;
  for (int y = band.top(); y < band.top() + 40; ++y)
    if ((shown.pixel(band.left(), y) & 0xFFFFFF) == 0) bandInk = true;
  // One pixel to either side is allowed for rounding of the line's position.
  for (int dx = -1; dx <= 1; ++dx)
    if ((shown.pixel(c.toPoint() + QPoint(dx, 0)) & 0xFFFFFF) == 0x0000FF) blue = true;
  EXPECT_TRUE(bandInk);
  EXPECT_TRUE(blue);
  // The drawn line is in both.
  QPointF l = box.toPixel(50, 10);
  bool line = false;
  for (int dy = -1; dy <= 1; ++dy)
    if ((img.pixel(l.toPoint() + QPoint(0, dy)) & 0xFFFFFF) == 0) line = true;
  EXPECT_TRUE(line);

  box.hideRubberBand();
  box.hideCursorLine();
  box.cls();
  QImage cleared = box.grab().toImage();
  // White at l shows that cls removed the drawn line; white at c shows that the cursor line is
  // hidden.
  EXPECT_EQ(cleared.pixel(l.toPoint()) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(cleared.pixel(c.toPoint()) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
}  // namespace torvel
