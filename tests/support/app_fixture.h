#pragma once
// What the window tests share: running the pending Qt events (deferred
// deletes too), and a fixture with a store, a ScriptedUi and an App on them.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "app/navigator.h"
#include "shell/forms/app.h"
#include "shell/forms/dispatcher.h"
#include "shell/forms/main_menu.h"
#include "shell/store.h"
#include "support/scripted_ui.h"

namespace torvel::test {

inline void flush() {
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The App is made in SetUp (a fixture that must prepare the store or the
// settings first makes it itself) and goes, with its windows, in TearDown.
class AppTest : public ::testing::Test {
 public:
  std::unique_ptr<ProfileStore> store = std::make_unique<ProfileStore>();
  ScriptedUi ui;
  std::unique_ptr<App> app;

  void SetUp() override { app = std::make_unique<App>(*store, ui, MakeNavigator); }
  void TearDown() override {
    app.reset();
    flush();
  }
  // Window F when it is loaded and visible.
  template <class F>
  F* shown() const {
    F* f = app->windows.find<F>();
    return f && f->isVisible() ? f : nullptr;
  }
  // The display road's dispatcher: buffer b (CurBuf) shown without reading
  // a file, in window F (Display and Work, or the card viewer for a card).
  template <class F>
  F& displayBuffer(int b) {
    store->CurBuf = static_cast<std::int16_t>(b);
    int err = 0, buf = b;
    LoadAndShowProfile(*app, buf, true, err);
    EXPECT_EQ(err, 0);
    F* f = app->windows.find<F>();
    EXPECT_NE(f, nullptr);
    return *f;
  }
};

// The App with its main menu open, as a user starts it with "Do not show
// this form next time" ticked (no System configuration window), and no
// dialog recorded yet.
class MenuAppTest : public AppTest {
 public:
  Form1* menu = nullptr;

  void SetUp() override {
    ui.settings["MyApp/General/DontShow"] = "1";
    app = std::make_unique<App>(*store, ui, MakeNavigator);
    menu = &app->windows.open<Form1>();
    flush();
    ui.clear();
  }
};

}  // namespace torvel::test
