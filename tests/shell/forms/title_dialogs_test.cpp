// The title windows Form3 and Form14 and the wavelength dialog Form33.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "display/forms/display_and_work.h"
#include "shell/dialogs.h"
#include "shell/forms/app.h"
#include "shell/forms/choosers.h"
#include "shell/forms/pickers.h"
#include "shell/forms/title_dialogs.h"
#include "shell/forms/wavelength_dialog.h"
#include "support/app_fixture.h"
#include "support/scripted_ui.h"

using namespace torvel;
using torvel::test::AppTest;
using torvel::test::ScriptedUi;
using torvel::test::flush;

namespace {

class Dialogs : public AppTest {};

TEST_F(Dialogs, Form3ShowsAndStoresTheTitle) {
  store->CurBuf = 2;
  store->Buf[2].Title = FixedTitle("Quartz run Modified by TORVEL");
  Form6& work = app->windows.open<Form6>();
  Form3& f = app->windows.open<Form3>();
  EXPECT_EQ(f.windowTitle(), "Form3");
  EXPECT_EQ(f.Label1->text(), "Give new title  (max 80 chars.)");
  EXPECT_EQ(f.Command1->text(), "OK");
  EXPECT_EQ(f.Text1->text(), "Quartz run Modified by TORVEL");
  EXPECT_EQ(f.Text1->maxLength(), 80);

  store->CurBuf = 5;  // another road chose a buffer meanwhile
  f.Text1->setText("Quartz, second run");
  f.Command1->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form3>());
  EXPECT_EQ(store->Buf[2].Title, FixedTitle("Quartz, second run"));
  EXPECT_EQ(store->Buf[5].Title, EmptyTitleText);
  ASSERT_EQ(app->windows.find<Form6>(), &work);
  EXPECT_EQ(work.Text5->text().toStdString(), FixedTitle("Quartz, second run"));
  EXPECT_EQ(work.Text1->text(), "Modified file");
}

TEST_F(Dialogs, Form3EdgeCases) {
  store->CurBuf = 1;
  // An empty buffer's title shows as an empty box; OK with an empty box
  // stores " file without title ", so the buffer is not listed as empty.
  Form3* f = &app->windows.open<Form3>();
  EXPECT_EQ(f->Text1->text(), "");
  store->Buf[1].Title = FixedTitle("x");
  f->Command1->click();
  flush();
  EXPECT_EQ(store->Buf[1].Title, FixedTitle(" file without title "));
  // Display and Work closed meanwhile: OK opens it anew.
  EXPECT_NE(shown<Form6>(), nullptr);
  app->windows.close<Form6>();
  flush();
  std::string full(80, 'q');
  store->Buf[1].Title = full;
  f = &app->windows.open<Form3>();
  EXPECT_EQ(f->Text1->text().toStdString(), full);
  f->Command1->click();
  flush();
  EXPECT_EQ(store->Buf[1].Title, full);
  ASSERT_NE(shown<Form6>(), nullptr);
  EXPECT_EQ(shown<Form6>()->Text1->text(), "Modified file");
  // The close box stores nothing.
  f = &app->windows.open<Form3>();
  f->Text1->setText("not stored");
  f->close();
  flush();
  EXPECT_EQ(store->Buf[1].Title, full);
}

TEST_F(Dialogs, Form14ClosesItsOpener) {
  for (bool fromSelect : {true, false}) {
    store->CurBuf = 3;
    store->TitleFromSelect = fromSelect ? True : False;
    QPointer<QWidget> opener = new QWidget;
    opener->setObjectName(fromSelect ? "Form29" : "Form13");
    QPointer<QWidget> other = new QWidget;
    other->setObjectName(fromSelect ? "Form13" : "Form29");
    Form14& f = app->windows.open<Form14>();
    EXPECT_EQ(f.windowTitle(), "Give title");
    EXPECT_EQ(f.Label1->text(), "Give new title  (max 80 chars.)");
    f.Text1->setText("Sum of a and b");
    f.Command1->click();
    flush();
    EXPECT_EQ(store->Buf[3].Title, FixedTitle("Sum of a and b"));
    EXPECT_FALSE(app->windows.isLoaded<Form14>());
    EXPECT_TRUE(opener.isNull()) << fromSelect;
    EXPECT_FALSE(other.isNull()) << fromSelect;
    EXPECT_EQ(store->TitleFromSelect, False);
    delete other.data();
  }
}

TEST_F(Dialogs, Form33Controls) {
  Form33 d(*app);
  EXPECT_EQ(d.windowTitle(), "Select wavelength");
  EXPECT_TRUE(d.isModal());
  EXPECT_EQ(d.Label1->text().toStdString(),
            "Give the value of the wave length   used for this experiment.             Chose "
            "among the given options or type your own value.");
  ASSERT_EQ(d.Combo1->count(), 10);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(d.Combo1->itemText(i).toStdString(), WavelengthChoices[i].text);
  EXPECT_EQ(d.Combo1->currentText().toStdString(), "1.54184   (Cu   K-a1+ K-a2)");
  EXPECT_EQ(d.cmdComboOK->text(), "OK");
  EXPECT_FALSE(d.result());
}

TEST_F(Dialogs, Form33TakesTheWavelength) {
  struct Case {
    int entry;  // -1: type the text
    const char* text;
    const char* sep;
    float value;
  };
  const Case cases[] = {
      {-2, "", ".", 1.54184f},  // the opening text unchanged
      {1, "", ".", 1.54056f},
      {8, "", ".", 1.65919f},
      {-1, "Cu 1.5406", ".", 1.5406f},
      {-1, "1,5406", ".", 1.5406f},  // a comma between digits on every system
      {-1, "1,5406", ",", 1.5406f},
  };
  for (const Case& c : cases) {
    ui.separator = c.sep;
    Form33 d(*app);
    if (c.entry >= 0) d.Combo1->setCurrentIndex(c.entry);
    if (c.entry == -1) d.Combo1->setEditText(c.text);
    d.cmdComboOK->click();
    ASSERT_TRUE(d.result()) << c.text;
    EXPECT_EQ(*d.result(), c.value) << c.entry << " " << c.text;
    EXPECT_EQ(d.result(), std::optional<float>(c.value));
  }
  EXPECT_EQ(store->Buf[0].Lambda, 0.0f);  // the dialog itself stores nothing
  // A text without a wavelength is refused and the dialog waits for another.
  ui.separator = ".";
  ui.clear();
  Form33 d(*app);
  d.Combo1->setEditText("copper");
  d.cmdComboOK->click();
  EXPECT_FALSE(d.result());
  EXPECT_EQ(d.result(), std::nullopt);
  EXPECT_EQ(ui.callsOf("message").size(), 1u);
  d.Combo1->setEditText("0,7093");
  d.cmdComboOK->click();
  EXPECT_EQ(d.result(), std::optional<float>(0.7093f));
  // A wavelength outside 0 < lambda < 10: a message, and the question
  // stays open.
  for (const char* text : {"1e40", "-1.54", "12"}) {
    ui.clear();
    Form33 w(*app);
    w.Combo1->setEditText(text);
    w.cmdComboOK->click();
    EXPECT_FALSE(w.result()) << text;
    ASSERT_EQ(ui.callsOf("message").size(), 1u) << text;
    EXPECT_EQ(ui.calls[0].text, kWavelengthRangeMessage);
  }
}

TEST_F(Dialogs, ShowWavelengthDialogWaitsForTheUser) {
  QTimer poke;
  bool ok = true;
  QObject::connect(&poke, &QTimer::timeout, [&ok] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<Form33*>(w); d && d->isVisible()) {
        if (ok) {
          d->Combo1->setCurrentIndex(3);
          d->cmdComboOK->click();
        } else {
          d->close();  // the close box
        }
      }
  });
  poke.start(5);
  EXPECT_EQ(ShowWavelengthDialog(*app), std::optional<float>(0.70930f));
  ok = false;
  EXPECT_EQ(ShowWavelengthDialog(*app), std::nullopt);
  poke.stop();
}

// A typed title is UTF-8 text wherever it goes: the store, the title box,
// Display and Work, the pickers and the choosers.
TEST_F(Dialogs, TitlesKeepTheirCharacters) {
  const QString typed = QString::fromUtf8("Cu K\u03b1 2\u03b8 scan, 25 \u00b0C");
  store->CurBuf = 2;
  store->Buf[2].Title = FixedTitle("old");
  Form6& work = app->windows.open<Form6>();
  Form3* f = &app->windows.open<Form3>();
  f->Text1->setText(typed);
  f->Command1->click();
  flush();
  EXPECT_EQ(store->Buf[2].Title, FixedTitle(typed.toStdString()));
  EXPECT_EQ(work.Text5->text().trimmed(), typed);
  f = &app->windows.open<Form3>();
  EXPECT_EQ(f->Text1->text(), typed);
  app->windows.close<Form3>();
  EXPECT_EQ(app->windows.open<Form10>().Text[2]->text().trimmed(), typed);
  EXPECT_EQ(app->windows.open<Form16>().Text[2]->text().trimmed(), typed);

  // 79 letters and an alpha: the 80-byte title stops before the alpha
  // instead of keeping half of it.
  f = &app->windows.open<Form3>();
  f->Text1->setText(QString(79, QChar('a')) + QChar(0x3b1));
  f->Command1->click();
  flush();
  EXPECT_EQ(store->Buf[2].Title, std::string(79, 'a') + " ");
}

}  // namespace
