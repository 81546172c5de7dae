// The Cell refinement window as it opens: no control lies over another, the
// wavelength question hides what lies under it, and its box reads as lambda.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "crystal/forms/cell_refinement.h"
#include "shell/forms/app.h"
#include "support/scripted_ui.h"

using namespace torvel;

namespace {

TEST(CellWindowLayout, MainMenuButtonStaysClearOfTheFramesAndLambdaShows) {
  auto store = std::make_unique<ProfileStore>();
  test::ScriptedUi ui;
  auto app = std::make_unique<App>(*store, ui);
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

}  // namespace
