// The System configuration window through the scripted Ui: its texts for
// several screens and both decimal separators, the regional settings
// button, the resolution options and the start-up check box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "app/navigator.h"
#include "shell/forms/app.h"
#include "shell/forms/system_config.h"
#include "shell/sysconfig.h"
#include "support/scripted_ui.h"

using namespace torvel;
using torvel::test::ScriptedUi;

namespace {

// Shared state for the window tests. A test scripts ui first, then calls open(), because the
// form's texts depend on what ui answers. Members are destroyed in reverse order of declaration,
// so app goes before the ui and store it was built on.
class SystemConfigTest : public ::testing::Test {
 public:
  std::unique_ptr<ProfileStore> store = std::make_unique<ProfileStore>();
  ScriptedUi ui;
  std::unique_ptr<App> app;

  // Builds a fresh App over the same store and ui, so scripted values carry over from one call to
  // the next. The returned reference is good only until app is reset or the form is closed. Loops
  // call TearDown() before opening again, since assigning app would otherwise construct the new
  // App while the old one still exists.
  Form35& open() {
    app = std::make_unique<App>(*store, ui, MakeNavigator);
    return app->windows.open<Form35>();
  }
  // Also called by hand inside loops. The extra run by the test framework does no harm, as
  // resetting an empty unique_ptr does nothing.
  void TearDown() override {
    app.reset();
    QApplication::processEvents();
  }
};

// toStdString() yields UTF-8, so the result can be compared with literals holding escaped bytes.
std::string text(QPlainTextEdit* box) { return box->toPlainText().toStdString(); }

TEST_F(SystemConfigTest, InformationLinesForEightSixteenAndThirtyTwoBits) {
  // Colour counts are 2^bits: 256, 65536, 4294967296 (beyond 32-bit integers).
  struct Case {
    int bits;
    const char* colours;
  };
  for (Case c : {Case{8, "256"}, Case{16, "65536"}, Case{32, "4294967296"}}) {
    SCOPED_TRACE(c.bits);
    // Order is bits, width, height, unlike the entries of ui.modes, which put the bits last.
    ui.screen = {c.bits, 1024, 768};
    Form35& f = open();
    EXPECT_EQ(f.windowTitle(), "System configuration");
    // Only the screen is set here, so the name "vm" and the system text come from the defaults of
    // ScriptedUi.
    EXPECT_EQ(text(f.Text1),
              std::string("Hi vm,\n"
                          "Your Op. sys. is 6.1 (Build 44: Debian GNU/Linux 12 (bookworm))\n"
                          "Your screen resolution is:  1024 x 768 pix.\n"
                          "Number of colors is: ") +
                  c.colours +
                  "\n"
                  "Best resolution for TORVEL is:   800 x 600 pix. ");
    TearDown();
  }
}

TEST_F(SystemConfigTest, UnknownComputerNameGivesAnEmptyGreeting) {
  ui.name = std::nullopt;
  Form35& f = open();
  EXPECT_EQ(text(f.Text1).substr(0, 4), "Hi ,");
}

TEST(SystemConfigModel, ColourCount) {
  // Zero and negative depths both count as one colour, the same as 2^0.
  EXPECT_EQ(ColourCount(0), 1u);
  EXPECT_EQ(ColourCount(-3), 1u);
  EXPECT_EQ(ColourCount(1), 2u);
  EXPECT_EQ(ColourCount(24), 16777216u);
  EXPECT_EQ(ColourCount(32), 4294967296u);
  // 2^48 needs a 64-bit result; a 32-bit shift or return type would break this case.
  EXPECT_EQ(ColourCount(48), 281474976710656u);
}

TEST(SystemConfigModel, OsVersionText) {
  struct Case {
    OsVersion v;
    const char* expected;
  };
  // The first number picks the prefix: 2 gives Windows NT, 1 gives Windows 95 or 98 by the minor
  // version (0 or 10), and 0 gives none. The flag decides whether the last text is added: true
  // with an empty text still leaves "950: ", while false drops colon and text, as in "(Build -5)".
  const Case cases[] = {
      {{2, 4, 0, 1381, true, "Service Pack 6"}, "Windows NT version: 4.0 (Build 1381: Service Pack 6)"},
      {{1, 4, 0, 950, true, ""}, "Windows 95 version: 4.0 (Build 950: )"},
      {{1, 4, 10, 1998, true, "A"}, "Windows 98 version: 4.10 (Build 1998: A)"},
      {{0, 6, 1, 0, true, "Debian GNU/Linux 12 (bookworm)"},
       "6.1 (Build 0: Debian GNU/Linux 12 (bookworm))"},
      {{0, 6, 1, -5, false, "ignored"}, "6.1 (Build -5)"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetOSVersionText(c.v), c.expected);
}

TEST_F(SystemConfigTest, DecimalSeparatorVerdicts) {
  struct Case {
    const char* separator;
    const char* text;
    bool command1;
  };
  const Case cases[] = {
      {".",
       "You are using \".\" as decimal separator.\n"
       "This is in agreement with TORVEL settings.",
       false},
      {",",
       "You are using \",\" as decimal separator.\n"
       "This is NOT in agreement with TORVEL settings.\n"
       "Select \".\" as decimal separator in Control Panel,\n"
       "International settings.",
       true},
      {"\xd9\xab",  // the Arabic decimal separator
       "Your decimal separator is \"\xd9\xab\", neither \".\" nor \",\".\n"
       "This is NOT in agreement with TORVEL settings.\n"
       "Select \".\" as decimal separator in the regional settings\n"
       "of your system.",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.separator);
    ui.separator = c.separator;
    Form35& f = open();
    EXPECT_EQ(text(f.Text2), c.text);
    // isHidden() reports the widget's own hidden state, so the check does not depend on its parent
    // window being on screen.
    EXPECT_EQ(!f.Command1->isHidden(), c.command1);
    EXPECT_TRUE(f.Frame2->isHidden());
    TearDown();
  }
}

TEST_F(SystemConfigTest, RegionalSettingsToolIsStartedOrMissingToolReported) {
  ui.separator = ",";
  Form35& f = open();
  f.Command1->click();
  // The first program started successfully, so the search ends after one attempt.
  auto starts = ui.callsOf("start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].args, (std::vector<std::string>{"gnome-control-center", "region"}));
  EXPECT_TRUE(ui.messageTexts().empty());

  ui.clear();
  // With each start failing, the click tries all four candidates in order and only then warns. The
  // clear() above removes the earlier successful start, which would otherwise make the count five.
  ui.programStarts = false;
  f.Command1->click();
  starts = ui.callsOf("start");
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_EQ(starts[1].args[0], "kcmshell6");
  EXPECT_EQ(starts[2].args[0], "kcmshell5");
  EXPECT_EQ(starts[3].args[0], "systemsettings");
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Warning");
  EXPECT_NE(ui.lastMessage()->text.find("No regional settings tool was found"),
            std::string::npos);
}

TEST_F(SystemConfigTest, ChangeResolutionShowsTheOptions) {
  Form35& f = open();
  EXPECT_TRUE(f.Frame2->isHidden());
  f.Option1->click();
  EXPECT_FALSE(f.Frame2->isHidden());
  EXPECT_TRUE(ui.calls.empty());
}

// Only 16-bit modes are chosen: the 32-bit 1024 x 768 listed first is passed over.
TEST_F(SystemConfigTest, ResolutionOptionsApplyTheFirstSixteenBitMode) {
  // Entries are width, height, bits. 1024 x 768 x 16 is listed twice, yet one click must cause one
  // change.
  ui.modes = {{1024, 768, 32}, {800, 600, 16}, {1024, 768, 16}, {640, 480, 16}, {1024, 768, 16}};
  Form35& f = open();
  f.Option1->click();
  f.Option2->click();
  ASSERT_EQ(ui.changed.size(), 1u);
  EXPECT_EQ(ui.changed[0].width, 1024);
  EXPECT_EQ(ui.changed[0].height, 768);
  EXPECT_EQ(ui.changed[0].bitsPerPixel, 16);
  // Clicking the selected option again does nothing.
  f.Option2->click();
  EXPECT_EQ(ui.changed.size(), 1u);
  f.Option4->click();
  ASSERT_EQ(ui.changed.size(), 2u);
  EXPECT_EQ(ui.changed[1].width, 640);
  f.Option3->click();
  ASSERT_EQ(ui.changed.size(), 3u);
  EXPECT_EQ(ui.changed[2].width, 800);
}

TEST_F(SystemConfigTest, EveryChangeResultIsReported) {
  struct Case {
    int code;
    const char* text;  // nullptr: no message
    MsgIcon icon;
  };
  const Case cases[] = {
      {DISP_CHANGE_SUCCESSFUL, "The display settings changed successfully", MsgIcon::Information},
      {DISP_CHANGE_RESTART,
       "The computer must be restarted in order for the graphics mode to work", MsgIcon::Question},
      {DISP_CHANGE_FAILED, "The display driver failed the specified graphics mode",
       MsgIcon::Critical},
      {DISP_CHANGE_BADMODE, "The graphics mode is not supported", MsgIcon::Critical},
      {DISP_CHANGE_NOTUPDATED, "Unable to write settings to the registry", MsgIcon::Critical},
      {DISP_CHANGE_BADPARAM, "You Passed invalid data", MsgIcon::Critical},
      {2, nullptr, MsgIcon::None},
      {-5, nullptr, MsgIcon::None},
  };
  // One matching mode is needed, or the no-mode message would appear instead of the one for the
  // result code. It is set once, so the loop relies on clear() leaving ui.modes alone.
  ui.modes = {{800, 600, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ui.clear();
    ui.changeResult = c.code;
    ChangeResolution(ui, 800, 600, 16);
    // A null text must be handled before the comparisons below, which need a recorded message.
    if (!c.text) {
      EXPECT_TRUE(ui.messageTexts().empty());
      continue;
    }
    ASSERT_EQ(ui.messageTexts().size(), 1u);
    const auto* m = ui.lastMessage();
    EXPECT_EQ(m->text, c.text);
    EXPECT_EQ(m->title, "");
    EXPECT_EQ(m->buttons, MsgButtons::Ok);
    EXPECT_EQ(m->icon, c.icon);
  }
}

TEST_F(SystemConfigTest, NoMatchingModeIsSaidPlainly) {
  // 1024 x 768 is present but only with 32 bits, so size alone must not count as a match.
  ui.modes = {{1024, 768, 32}, {1920, 1080, 32}};
  Form35& f = open();
  f.Option1->click();
  f.Option2->click();
  EXPECT_TRUE(ui.changed.empty());
  ASSERT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_EQ(ui.lastMessage()->text,
            "The display offers no 1024 x 768 mode with 16 bits per pixel.\n"
            "The display settings were not changed.");
  // An empty mode list (offscreen, Wayland) is told the same way.
  ui.clear();
  ui.modes.clear();
  // Uses another option than before, because clicking Option2 again while it is selected would do
  // nothing.
  f.Option3->click();
  EXPECT_EQ(ui.messageTexts().size(), 1u);
}

TEST_F(SystemConfigTest, CheckBoxClickSavesTheSetting) {
  Form35& f = open();
  EXPECT_EQ(f.Check1->text(), "Do not show this form next time");
  f.Check1->click();
  EXPECT_EQ(ui.settings["MyApp/General/DontShow"], "1");
  f.Check1->click();
  EXPECT_EQ(ui.settings["MyApp/General/DontShow"], "0");
  // Setting it from the stored value saves that value again.
  f.SetCheck1(1);
  EXPECT_TRUE(f.Check1->isChecked());
  EXPECT_EQ(ui.settings["MyApp/General/DontShow"], "1");
}

TEST_F(SystemConfigTest, ReopeningRecomputesTheTexts) {
  Form35& f = open();
  // Reveals Frame2 in the first window, so finding it hidden later shows that the state was not
  // carried over.
  f.Option1->click();
  app->windows.close<Form35>();
  QApplication::processEvents();
  // Deferred deletions are not carried out by processEvents() here, so they are delivered
  // explicitly. From the close on, f must not be used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ui.separator = ",";
  Form35& g = app->windows.open<Form35>();
  EXPECT_TRUE(g.Frame2->isHidden());
  EXPECT_FALSE(g.Command1->isHidden());
  // The 22 characters run up to "as d", enough to show that the comma set after the first opening
  // was read.
  EXPECT_EQ(text(g.Text2).substr(0, 22), "You are using \",\" as d");
}

}  // namespace
