// Opening a loaded window again brings it back to the user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>
#include <memory>

#include "app/navigator.h"
#include "shell/forms/app.h"
#include "shell/forms/dispatcher.h"
#include "shell/forms/help_window.h"
#include "support/scripted_ui.h"

using namespace torvel;

namespace {

TEST(WindowOpen, AMinimizedWindowComesBackWhenOpenedAgain) {
  auto store = std::make_unique<ProfileStore>();
  test::ScriptedUi ui;
  auto app = std::make_unique<App>(*store, ui, MakeNavigator);
  Form5& help = app->windows.open<Form5>();
  help.setWindowState(help.windowState() | Qt::WindowMinimized);
  ASSERT_TRUE(help.isMinimized());
  EXPECT_EQ(&app->windows.open<Form5>(), &help);
  EXPECT_FALSE(help.isMinimized());
  EXPECT_TRUE(help.isVisible());
  app.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The main menu's raise after a refused figure waits for a task window
// that was just shown: its function runs once the window is on the screen,
// not before, and only once.
TEST(WindowOpen, WhenExposedWaitsForAWindowJustShown) {
  QWidget task;
  task.resize(200, 100);
  task.show();
  ASSERT_NE(task.windowHandle(), nullptr);
  const bool exposedAtOnce = task.windowHandle()->isExposed();
  int runs = 0;
  WhenExposed(task, [&runs] { ++runs; });
  if (!exposedAtOnce) {
    EXPECT_EQ(runs, 0);
  }
  for (int i = 0; i < 50 && runs == 0; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_EQ(runs, 1);
  task.hide();
  task.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
}

}  // namespace
