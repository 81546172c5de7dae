// The help window: what ShowHelp puts in it, the one window it reuses, its
// text box's own font, and slots outside the table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>

#include "app/navigator.h"
#include "shell/forms/app.h"
#include "shell/forms/help_window.h"
#include "shell/help_texts.h"
#include "support/app_fixture.h"
#include "support/scripted_ui.h"

using namespace torvel;
using torvel::test::AppTest;
using torvel::test::ScriptedUi;
using torvel::test::flush;

namespace {

// The stored help texts end their lines with CR LF, while QPlainTextEdit returns its text with
// single line feeds, so "a\r\nb" has to become "a\nb" before the two can be compared. Latin-1
// turns each stored byte into exactly one character.
QString Shown(const std::string& text) {
  return QString::fromLatin1(text.c_str()).replace("\r\n", "\n");
}

class HelpWindowTest : public AppTest {
 protected:
  void SetUp() override {
    // The tests compare the box with store->HelpText, so the table is filled before the App and
    // any window exist.
    InitHelpTexts(*store);
    app = std::make_unique<App>(*store, ui, MakeNavigator);
  }
  // Looks the window up afresh on each call and gives null once it is unloaded, so a test that
  // closes the window should call this again rather than keep an old pointer.
  Form5* help() const { return app->windows.find<Form5>(); }
};

TEST_F(HelpWindowTest, ShowsTheSlotsTextInItsBox) {
  ShowHelp(*app, HelpTopic::LoadProfile);
  Form5* f = help();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->windowTitle(), "On line Help");
  EXPECT_EQ(f->objectName(), "Form5");
  ASSERT_EQ(f->findChild<QPlainTextEdit*>("Text1"), f->Text1);
  EXPECT_EQ(f->Text1->toPlainText(), Shown(store->HelpText[18]));
  // A block is one line of the box, so three blocks mean that the text of slot 18 holds two line
  // breaks.
  EXPECT_EQ(f->Text1->document()->blockCount(), 3);
  EXPECT_FALSE(f->Text1->isReadOnly());
  EXPECT_EQ(f->Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(f->Text1->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(f->Text1->geometry(), QRect(8, 8, 601, 177));
  EXPECT_EQ(f->size(), QSize(623, 210));
  EXPECT_EQ(f->Text1->font().family(), "MS Sans Serif");
  EXPECT_DOUBLE_EQ(f->Text1->font().pointSizeF(), 9.75);
  EXPECT_EQ(f->Text1->font().weight(), QFont::Normal);
}

TEST_F(HelpWindowTest, EverySlotShowsItsOwnTextInTheOneWindow) {
  ShowHelp(*app, HelpTopic::Zoom);
  Form5* first = help();
  ASSERT_NE(first, nullptr);
  for (int k = 1; k <= NHelpTexts; ++k) {
    // Slots 9 to 12 are asked for with the Terminal switch and the others without it; the text
    // must arrive either way, in the window that the first call opened.
    ShowHelp(*app, HelpTopic{k}, k >= 9 && k <= 12 ? HelpFont::Terminal : HelpFont::Normal);
    ASSERT_EQ(help(), first) << k;
    EXPECT_EQ(first->Text1->toPlainText(), Shown(store->HelpText[k])) << k;
  }
  // Slot 45 ends with CR LF: an empty second line.
  ShowHelp(*app, HelpTopic::Print);
  EXPECT_EQ(first->Text1->document()->blockCount(), 2);
  EXPECT_TRUE(first->Text1->document()->lastBlock().text().isEmpty());
}

TEST_F(HelpWindowTest, ClosedWindowOpensAgainWithTheNewText) {
  ShowHelp(*app, HelpTopic::SaveVisible);
  app->windows.close<Form5>();
  // Closing takes full effect only when pending events run; without this the lookup below could
  // still find the old window.
  flush();
  EXPECT_EQ(help(), nullptr);
  ShowHelp(*app, HelpTopic::Disclaimer);
  ASSERT_NE(help(), nullptr);
  EXPECT_TRUE(help()->isVisible());
  EXPECT_EQ(help()->Text1->toPlainText(), Shown(store->HelpText[44]));

  // Closed by its close box: unloaded the same way.
  help()->close();
  flush();
  EXPECT_EQ(help(), nullptr);
  ShowHelp(*app, HelpTopic::MainMenu);
  ASSERT_NE(help(), nullptr);
  EXPECT_EQ(help()->Text1->toPlainText(), Shown(store->HelpText[5]));
}

TEST_F(HelpWindowTest, TerminalSwitchLeavesTheBoxFont) {
  ShowHelp(*app, HelpTopic::ItalStructuresFormat, HelpFont::Terminal);
  Form5* f = help();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->font().family(), "MS Sans Serif");
  EXPECT_EQ(f->Text1->font().family(), "MS Sans Serif");
  EXPECT_DOUBLE_EQ(f->Text1->font().pointSizeF(), 9.75);

  // Even while the window's own font is "Terminal", or larger and bold,
  // the box keeps its font.
  f->SetFontName("Terminal");
  // Starts from the window's current font, so the family stays "Terminal" while size and weight
  // change. A Qt child inherits the font attributes it has not set itself, so the box must hold
  // its own family, size and weight.
  QFont big = f->font();
  big.setPointSize(20);
  big.setBold(true);
  f->setFont(big);
  EXPECT_EQ(f->font().family(), "Terminal");
  EXPECT_EQ(f->Text1->font().family(), "MS Sans Serif");
  EXPECT_DOUBLE_EQ(f->Text1->font().pointSizeF(), 9.75);
  EXPECT_EQ(f->Text1->font().weight(), QFont::Normal);
}

TEST_F(HelpWindowTest, SlotOutsideTheTableDoesNothing) {
  // Slot 67 is the last, so 68 is the first number past the end. With no window open yet, a bad
  // slot must not create one.
  for (int k : {0, -1, 68, 1000}) ShowHelp(*app, HelpTopic{k});
  EXPECT_EQ(help(), nullptr);
  ShowHelp(*app, HelpTopic::RescaleBackground);
  // Now a window is open: a bad slot must leave both its text and its font alone, even with the
  // Terminal switch.
  for (int k : {0, 68}) ShowHelp(*app, HelpTopic{k}, HelpFont::Terminal);
  ASSERT_NE(help(), nullptr);
  EXPECT_EQ(help()->Text1->toPlainText(), Shown(store->HelpText[67]));
  EXPECT_EQ(help()->font().family(), "MS Sans Serif");
}

TEST_F(HelpWindowTest, TypingChangesOnlyWhatIsShown) {
  ShowHelp(*app, HelpTopic::ClearPeakList);
  const std::string before = store->HelpText[21];
  help()->Text1->insertPlainText("typed");
  EXPECT_EQ(store->HelpText[21], before);
  // Asking for the same topic again must refill the box from the store, which drops the typed
  // text.
  ShowHelp(*app, HelpTopic::ClearPeakList);
  EXPECT_EQ(help()->Text1->toPlainText(), Shown(before));
}

}  // namespace
