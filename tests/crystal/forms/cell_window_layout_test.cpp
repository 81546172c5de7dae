// The Cell refinement and Calibration windows as they open: no control lies over another, the
// wavelength question hides what lies under it, and its box reads as lambda.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "app/navigator.h"
#include "crystal/forms/calibration.h"
#include "crystal/forms/cell_refinement.h"
#include "display/forms/picture_box.h"
#include "shell/forms/app.h"
#include "support/scripted_ui.h"

using namespace torvel;

namespace {

TEST(CellWindowLayout, MainMenuButtonStaysClearOfTheFramesAndLambdaShows) {
  auto store = std::make_unique<ProfileStore>();
  test::ScriptedUi ui;
  auto app = std::make_unique<App>(*store, ui, MakeNavigator);
  {
    Form26 f(*app);
    const QRect main = f.Command3->geometry();
    EXPECT_TRUE(f.rect().contains(main));
    for (QGroupBox* frame : {f.Frame1, f.Frame2, f.Frame4, f.Frame5})
      EXPECT_FALSE(main.intersects(frame->geometry())) << frame->objectName().toStdString();
    EXPECT_EQ(f.Text1->text(), QString::fromUtf8("\u03bb ="));
    // The wavelength question lies over the figure and hides it.
    EXPECT_TRUE(f.Frame3->autoFillBackground());
  }
  app.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The Calibration window's wavelength question covers the standard's shift
// line: it must hide it and show its own four lines whole.
TEST(CellWindowLayout, CalibrationFramesAreOpaqueReadableAndClearOfTheirNeighbours) {
  auto store = std::make_unique<ProfileStore>();
  test::ScriptedUi ui;
  auto app = std::make_unique<App>(*store, ui, MakeNavigator);
  {
    Form24 f(*app);
    EXPECT_TRUE(f.Frame3->autoFillBackground());
    const QRect label = f.Label3->geometry();
    const QRect text = QFontMetrics(f.Label3->font())
                           .boundingRect(QRect(0, 0, label.width(), 1000), Qt::TextWordWrap,
                                         f.Label3->text());
    EXPECT_LE(text.height(), label.height());
    EXPECT_LE(label.bottom(), f.Combo1->geometry().top());
    EXPECT_TRUE(f.Frame3->rect().contains(f.Combo1->geometry()));
    EXPECT_TRUE(f.Frame3->rect().contains(f.cmdComboOK->geometry()));
    // The coupling frame leaves the buttons beside it free.
    for (QPushButton* b : {f.cmdStartCou, f.Command7, f.Command3, f.Command8, f.Command4,
                           f.Command9})
      EXPECT_FALSE(f.Frame1->geometry().intersects(b->geometry())) << b->objectName().toStdString();
    EXPECT_TRUE(f.rect().contains(f.Frame1->geometry()));
    // "    Start calibration" shows whole, beside the figure and its "?".
    QFontMetrics fm(f.Command3->font());
    EXPECT_LE(fm.horizontalAdvance(f.Command3->text()) + 12, f.Command3->width());
    for (QWidget* w : {static_cast<QWidget*>(f.Picture2), static_cast<QWidget*>(f.Command8)})
      EXPECT_FALSE(f.Command3->geometry().intersects(w->geometry()));
  }
  app.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
