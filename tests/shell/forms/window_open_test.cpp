// Opening a loaded window again brings it back to the user.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "shell/forms/app.h"
#include "shell/forms/help_window.h"
#include "support/scripted_ui.h"

using namespace torvel;

namespace {

TEST(WindowOpen, AMinimizedWindowComesBackWhenOpenedAgain) {
  auto store = std::make_unique<ProfileStore>();
  test::ScriptedUi ui;
  auto app = std::make_unique<App>(*store, ui);
  Form5& help = app->windows.open<Form5>();
  help.setWindowState(help.windowState() | Qt::WindowMinimized);
  ASSERT_TRUE(help.isMinimized());
  EXPECT_EQ(&app->windows.open<Form5>(), &help);
  EXPECT_FALSE(help.isMinimized());
  EXPECT_TRUE(help.isVisible());
  app.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
