// The main menu: its controls, the start-up sequence, the System
// configuration rule and every command's road, through the scripted Ui.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/navigator.h"
#include "crystal/forms/calibration.h"
#include "shell/forms/app.h"
#include "shell/forms/help_window.h"
#include "shell/forms/main_menu.h"
#include "formats/forms/format_window.h"
#include "formats/forms/preview_window.h"
#include "shell/forms/choosers.h"
#include "shell/forms/pickers.h"
#include "shell/forms/system_config.h"
#include "support/app_fixture.h"
#include "support/scripted_ui.h"

using namespace torvel;
using torvel::test::ScriptedUi;
using torvel::test::flush;

namespace {

// Runs pending events, window deletions included.
const char* kDontShow = "MyApp/General/DontShow";

// The App holds on to the store and the scripted Ui, so it is declared after them and destroyed
// before them.
class MainMenuTest : public ::testing::Test {
 public:
  std::unique_ptr<ProfileStore> store = std::make_unique<ProfileStore>();
  ScriptedUi ui;
  std::unique_ptr<App> app;

  // Builds a fresh App and opens the main menu. The flush lets the first paint happen, which loads
  // the System configuration window, so settings that matter at start-up must be in ui.settings
  // before this call. The reference lasts only as long as that App's window.
  Form1& start() {
    app = std::make_unique<App>(*store, ui, MakeNavigator);
    Form1& f = app->windows.open<Form1>();
    flush();
    return f;
  }
  // A window that is loaded but hidden counts as not shown; tests that care about the difference
  // also ask isLoaded.
  template <class F>
  bool shown() const {
    F* f = app->windows.find<F>();
    return f && f->isVisible();
  }
  // Tests that start the program several times call this themselves at the end of each pass. The
  // call that gtest makes afterwards then finds app already null and only runs the pending events.
  void TearDown() override {
    app.reset();
    flush();
  }
};

TEST_F(MainMenuTest, ControlsCarryTheirCaptionsAndToolTips) {
  Form1& f = start();
  EXPECT_EQ(f.windowTitle(), "Main menu");
  EXPECT_EQ(f.Label1->text(), "TORVEL");
  EXPECT_EQ(f.Label2->text(), "A tool for analysing your powder diffraction patterns");
  EXPECT_EQ(f.palette().color(QPalette::Window), QColor(0, 0, 255));
  EXPECT_EQ(f.Label2->palette().color(QPalette::WindowText), QColor(255, 255, 0));

  struct Row {
    const char* name;
    const char* caption;
    const char* tip;
  };
  // The captions are compared with their "&", which marks the shortcut letter and is part of what
  // text() returns.
  const Row rows[] = {
      {"cmdInp", "&Load Profile from disk", "Load a specified file from disk"},
      {"cmdOut", "&Save Profile on disk", "Save a specified profile on disk"},
      {"cmdDisp", "&Display profile(s) and work", "Specified buffers are displayed"},
      {"cmdAnal", "&Profile manipulation", "Specified buffer is manipulated"},
      {"cmdFit", "&Fit", "Start the peak fitting procedure"},
      {"cmdDelBuff", "&Erase buffer", "Delete a specified buffer"},
      {"cmdCalib", "&Calibration", "Start a calibration procedure"},
      {"cmdStop", "&Quit", "Exit the program"},
      {"cmdRefineCell", "&Refine cell", "Start a cell parameter refinement"},
      {"Command7", "About TORVEL", ""},
      {"Command8", "Disclaimer", ""},
      {"cmdNew", "System cfg.", ""},
  };
  for (const Row& r : rows) {
    auto* b = f.findChild<QPushButton*>(r.name);
    ASSERT_NE(b, nullptr) << r.name;
    EXPECT_EQ(b->text(), r.caption) << r.name;
    EXPECT_EQ(b->toolTip(), r.tip) << r.name;
  }
  for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6",
                           "Command9", "Command10"}) {
    auto* b = f.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->text(), "?") << name;
  }
  // The 12 buttons in the table and the 8 "?" buttons make 20, so a button added to the window
  // without a line here fails the test.
  EXPECT_EQ(f.findChildren<QPushButton*>().size(), 20);
}

TEST_F(MainMenuTest, FirstStartShowsSystemConfigurationWithBoxClear) {
  start();
  ASSERT_TRUE(shown<Form35>());
  EXPECT_FALSE(app->windows.find<Form35>()->Check1->isChecked());
  EXPECT_TRUE(shown<Form1>());
  EXPECT_EQ(store->BitmapSource, BitmapSourceCode(BitmapSource::None));
  // The help texts are built at start-up.
  EXPECT_FALSE(store->HelpText[43].empty());
  EXPECT_FALSE(store->HelpText[67].empty());
  // Nothing was stored: the box kept its value.
  EXPECT_EQ(ui.settings.count(kDontShow), 0u);
}

TEST_F(MainMenuTest, DontShowOneKeepsTheWindowHiddenButLoaded) {
  ui.settings[kDontShow] = "1";
  Form1& f = start();
  // The main menu's first paint loads it without showing it.
  ASSERT_TRUE(app->windows.isLoaded<Form35>());
  // Loaded and shown are checked apart because the stored "1" suppresses only the showing; the
  // window still exists with its controls.
  EXPECT_FALSE(shown<Form35>());

  f.cmdNew->click();
  ASSERT_TRUE(shown<Form35>());
  EXPECT_TRUE(app->windows.find<Form35>()->Check1->isChecked());
  // Showing the window sets its box from the setting, and that must not write a different value
  // back.
  EXPECT_EQ(ui.settings[kDontShow], "1");
}

TEST_F(MainMenuTest, AStoredValueOtherThanZeroOrOneCountsAsZero) {
  // The match is exact: " 1" is not trimmed to "1", and "2" is not taken as a general yes. The
  // settings outlive each pass, so every pass overwrites the value before it starts a new App.
  for (const char* stored : {"abc", "2", "-1", " 1", ""}) {
    SCOPED_TRACE(stored);
    ui.settings[kDontShow] = stored;
    Form1& f = start();
    ASSERT_TRUE(shown<Form35>());
    EXPECT_FALSE(app->windows.find<Form35>()->Check1->isChecked());
    // Asking for the window again must not tick the box either.
    f.cmdNew->click();
    EXPECT_FALSE(app->windows.find<Form35>()->Check1->isChecked());
    TearDown();
  }
}

TEST_F(MainMenuTest, SystemCfgShowsTheWindowAgainAfterItWasClosed) {
  Form1& f = start();
  app->windows.find<Form35>()->close();  // the close box unloads it
  flush();
  // The setting changes while the window is unloaded, so a ticked box afterwards proves that the
  // value is read when the window loads again, not remembered from start-up.
  ui.settings[kDontShow] = "1";
  f.cmdNew->click();
  ASSERT_TRUE(shown<Form35>());
  EXPECT_TRUE(app->windows.find<Form35>()->Check1->isChecked());
}

// Each command's flag and the first window of its road; every command first
// ends whatever road was under way.
TEST_F(MainMenuTest, EveryCommandStartsItsRoadAfresh) {
  struct Road {
    const char* button;
    // A pointer to member lets one loop check the flag in the store whichever command is being
    // tried.
    Flag ProfileStore::*flag;  // nullptr: no flag
    std::function<bool(MainMenuTest&)> opened;
  };
  const Road roads[] = {
      {"cmdOut", &ProfileStore::SaveMode, [](MainMenuTest& t) { return t.shown<Form10>(); }},
      {"cmdDisp", &ProfileStore::DispMode, [](MainMenuTest& t) { return t.shown<Form11>(); }},
      {"cmdAnal", &ProfileStore::ManipMode, [](MainMenuTest& t) { return t.shown<Form10>(); }},
      {"cmdFit", &ProfileStore::FitMode, [](MainMenuTest& t) { return t.shown<Form10>(); }},
      {"cmdDelBuff", nullptr, [](MainMenuTest& t) { return t.shown<Form17>(); }},
      {"cmdCalib", &ProfileStore::CalibMode, [](MainMenuTest& t) { return t.shown<Form16>(); }},
      {"cmdRefineCell", &ProfileStore::CellMode,
       [](MainMenuTest& t) { return t.shown<Form27>(); }},
  };
  // CalibNoBuffer and CalFileMode belong to no command in the table, so they must be cleared on
  // every pass. A new mode flag has to be added here to be covered.
  Flag ProfileStore::*all[] = {&ProfileStore::DispMode,  &ProfileStore::SaveMode,
                               &ProfileStore::ManipMode, &ProfileStore::FitMode,
                               &ProfileStore::CalibMode, &ProfileStore::CalibNoBuffer,
                               &ProfileStore::CellMode,  &ProfileStore::CalFileMode};
  Form1& f = start();
  // A buffer holds a profile, so Calibration shows its chooser.
  store->Buf[1].Title = FixedTitle("occupied");
  for (const Road& r : roads) {
    SCOPED_TRACE(r.button);
    // An abandoned road: every flag set, its windows still open.
    for (auto flag : all) (*store).*flag = True;
    // A QPointer turns null when its widget is deleted, so the old windows can be checked after
    // the click without touching freed memory. The set includes the windows that the roads open
    // first: for cmdOut the old Form10 must go and a new one take its place, not be reused.
    QPointer<QWidget> stale[] = {&app->windows.open<Form4>(),  &app->windows.open<Form7>(),
                                 &app->windows.open<Form10>(), &app->windows.open<Form11>(),
                                 &app->windows.open<Form16>(), &app->windows.open<Form17>(),
                                 &app->windows.open<Form27>()};

    f.findChild<QPushButton*>(r.button)->click();
    // Runs the deletions that the click left pending; before this the old windows may still exist.
    flush();

    // For cmdFit, FitMode must be True and the other seven False. The erase command has a null
    // flag, which equals none of the entries, so all eight must be False.
    for (auto flag : all) EXPECT_EQ((*store).*flag, flag == r.flag ? True : False);
    for (auto& w : stale) EXPECT_TRUE(w.isNull()) << "a window of the old road stayed";
    EXPECT_TRUE(r.opened(*this));
    EXPECT_TRUE(ui.calls.empty());
    // With buffer 1 occupied, Calibration stops first at its chooser, Form16, so Form24 must not
    // load on any of these roads.
    EXPECT_FALSE(app->windows.isLoaded<Form24>());
  }
}

TEST_F(MainMenuTest, PlaceholdersCarryTheRealCaptions) {
  Form1& f = start();
  store->Buf[1].Title = FixedTitle("occupied");  // Calibration shows its chooser
  f.cmdOut->click();
  // Looked up without a flush, so each click must open its window before it returns. Each lookup
  // asks for a different type, so windows still waiting for deletion do not matter.
  EXPECT_EQ(app->windows.find<Form10>()->windowTitle(), "Select one profile to display");
  f.cmdDisp->click();
  EXPECT_EQ(app->windows.find<Form11>()->windowTitle(), "Select profile(s) to display");
  f.cmdDelBuff->click();
  EXPECT_EQ(app->windows.find<Form17>()->windowTitle(), "Select buffer (form 17)");
  f.cmdCalib->click();
  EXPECT_EQ(app->windows.find<Form16>()->windowTitle(), "Select buffer (form 16)");
  f.cmdRefineCell->click();
  EXPECT_EQ(app->windows.find<Form27>()->windowTitle(), "Select buffer (Form27)");
}

TEST_F(MainMenuTest, LoadAsksForADataFileAndOpensThePreview) {
  Form1& f = start();
  // A value other than 1, so that the check below shows the load road setting it.
  store->NSelected = 3;
  const std::string scan = std::string(TORVEL_TEST_DATA) + "/formats/twocol.txt";
  // The answer is queued first because the file dialog opens and is answered during the click.
  ui.files.push_back(scan);
  f.cmdInp->click();

  auto opens = ui.callsOf("open");
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].file.filter,
            "All Files (*.*)|*.*| dat Files (*.dat)|*.dat| adf Files (*.adf)|*.adf| udf Files "
            "(*.udf)|*.udf| uxd Files (*.uxd)|*.uxd| aid Files (*.aid)|*.aid");
  // The index counts from 1, so 2 preselects "dat Files", the second pair in the filter.
  EXPECT_EQ(opens[0].file.filterIndex, 2);
  EXPECT_EQ(store->NSelected, 1);
  EXPECT_EQ(store->FileName, scan);
  ASSERT_TRUE(shown<Form4>());
  EXPECT_EQ(app->windows.find<Form4>()->windowTitle(), "Form4");
}

TEST_F(MainMenuTest, CancelledOrEmptyLoadEndsQuietly) {
  Form1& f = start();
  store->FileName = "/data/earlier.dat";
  // No value stands for a cancelled dialog, and the empty string further down for one that returns
  // no name. Both must end the road without a message.
  ui.files.push_back(std::nullopt);
  f.cmdInp->click();
  EXPECT_FALSE(app->windows.isLoaded<Form4>());
  // Cancelling must leave the name of the earlier file in place.
  EXPECT_EQ(store->FileName, "/data/earlier.dat");

  ui.files.push_back(std::string());
  f.cmdInp->click();
  EXPECT_FALSE(app->windows.isLoaded<Form4>());
  EXPECT_TRUE(ui.messageTexts().empty());
}

TEST_F(MainMenuTest, HelpButtonsOpenTheHelpWindow) {
  Form1& f = start();
  for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6",
                           "Command7", "Command8", "Command9", "Command10"}) {
    SCOPED_TRACE(name);
    // The window left by the previous button would otherwise satisfy the checks even if this
    // button did nothing.
    app->windows.close<Form5>();
    flush();
    store->SaveMode = True;  // help does not end a road
    f.findChild<QPushButton*>(name)->click();
    ASSERT_TRUE(shown<Form5>());
    EXPECT_EQ(app->windows.find<Form5>()->windowTitle(), "On line Help");
    EXPECT_EQ(store->SaveMode, True);
  }
}

TEST_F(MainMenuTest, ActivatingTheMainMenuReloadsAClosedSystemConfiguration) {
  Form1& f = start();
  app->windows.find<Form35>()->close();
  flush();
  ASSERT_FALSE(app->windows.isLoaded<Form35>());
  // Called directly, so the test does not depend on when the window system sends a paint event.
  f.Form_Paint();
  EXPECT_TRUE(app->windows.isLoaded<Form35>());
  // Nothing is stored under DontShow here, and at start-up that showed the window. A later paint
  // only loads it again and leaves it hidden.
  EXPECT_FALSE(shown<Form35>());
}

// Quit and the close box end the program at once and ask nothing.
TEST_F(MainMenuTest, QuitAndTheCloseBoxEndTheProgram) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Quit");
    Form1& f = start();
    int quits = 0;
    // Replaces the quit action with a counter, so the test process goes on and can see how often
    // it was called.
    f.quitProgram = [&] { ++quits; };
    // Even with a profile in memory, neither way out may ask about losing it.
    store->Buf[1].Title = FixedTitle("kept until the end");
    if (closeBox)
      f.close();
    else
      f.cmdStop->click();
    // Exactly one: neither way out may run the quit action twice.
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(ui.calls.empty());
    // Destroys the window while the counter that its quit action refers to still exists, and
    // leaves the next pass to start clean.
    TearDown();
  }
}

}  // namespace
