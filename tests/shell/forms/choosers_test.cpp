// The buffer choosers as the user meets them: erasing, calibration and cell
// refinement through the main menu, the background store of Profile
// manipulation, the fit background, the modal multiprofile save target,
// and the close box that ends each road.
#include "app/navigator.h"
#include "shell/forms/choosers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>
#include <string>

#include "crystal/forms/calibration.h"
#include "crystal/forms/cell_refinement.h"
#include "shell/forms/app.h"
#include "shell/forms/main_menu.h"
#include "support/app_fixture.h"
#include "support/scripted_ui.h"

using namespace torvel;
using torvel::test::MenuAppTest;
using torvel::test::ScriptedUi;
using torvel::test::flush;

namespace {

// Test values go straight into the store, while choices go through the real windows. A click is
// followed by flush() before a test asks whether a window is still loaded.
class Choosers : public MenuAppTest {
 public:
  // n points at x = 20 + 0.1 (i - 1), y = 50 + i.
  void Fill(int b, const std::string& title, int n, FileFormat format = FileFormat::TwoColumns) {
    ProfileBuffer& p = store->Buf[b];
    p.Title = FixedTitle(title);
    p.SetFormat(format);
    // The permanent and working copies get the same count, so a filled buffer starts with no
    // pending edit. Points run from index 1, and n has to fit in 16 bits.
    p.NPtsPerm = p.NPtsTemp = static_cast<std::int16_t>(n);
    for (int i = 1; i <= n; ++i) {
      // Later tests count on these values: the fourth point is x = 20 + 0.1 * 3 = 20.3 and y = 50
      // + 4 = 54.
      p.XPerm[i] = p.XTemp[i] = Cell(20.0f + 0.1f * (i - 1));
      p.YPerm[i] = p.YTemp[i] = Cell(50.0f + i);
    }
  }
};

// Every chooser: its caption, six rows a..f with the titles, nothing chosen.
TEST_F(Choosers, FiveLookAlikeWindows) {
  Fill(2, "silicon standard", 3);
  struct Row {
    const char* caption;
    // A plain function pointer is enough because the lambdas capture nothing. Each one spells out
    // ChooserForm* as its return type, since a lambda returning Form16* would not convert to this
    // pointer type.
    ChooserForm* (*open)(App&);
  };
  const Row rows[] = {
      {"Select buffer (form 16)", [](App& a) -> ChooserForm* { return &a.windows.open<Form16>(); }},
      {"Select buffer (form 17)", [](App& a) -> ChooserForm* { return &a.windows.open<Form17>(); }},
      {"Select buffer (Form21)", [](App& a) -> ChooserForm* { return &a.windows.open<Form21>(); }},
      {"Select buffer (Form27)", [](App& a) -> ChooserForm* { return &a.windows.open<Form27>(); }},
      {"Select buffer (Form32)", [](App& a) -> ChooserForm* { return &a.windows.open<Form32>(); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.caption);
    // The windows are not closed between rounds, and the modality checks after the loop rely on
    // finding Form32 and Form17 still open.
    ChooserForm* f = r.open(*app);
    EXPECT_EQ(f->windowTitle(), r.caption);
    EXPECT_EQ(f->findChildren<QRadioButton*>().size(), 6);
    EXPECT_EQ(f->findChildren<QLineEdit*>().size(), 6);
    // The empty first entry lines the names up with opt[] and Text[], which are used from 1: k = 3
    // gives "optC" and the label "Buffer c".
    const char* names[] = {"", "optA", "optB", "optC", "optD", "optE", "optF"};
    for (int k = 1; k <= 6; ++k) {
      auto* o = f->findChild<QRadioButton*>(names[k]);
      ASSERT_EQ(o, f->opt[k]) << k;
      EXPECT_EQ(o->text(), QString("Buffer %1").arg(QChar('a' + k - 1)));
      EXPECT_FALSE(o->isChecked());
      EXPECT_EQ(f->findChild<QLineEdit*>(QString("Text%1").arg(k)), f->Text[k]);
    }
    EXPECT_EQ(f->Text[2]->text().toStdString(), FixedTitle("silicon standard"));
    EXPECT_EQ(f->Text[1]->text(), " Empty");
  }
  // Form32 alone is checked as modal: its caller waits for a buffer number, whereas Form17 reports
  // through the store after its click.
  EXPECT_TRUE(app->windows.find<Form32>()->isModal());
  EXPECT_FALSE(app->windows.find<Form17>()->isModal());
}

TEST_F(Choosers, EraseThroughTheMainMenu) {
  Fill(3, "udf scan", 5, FileFormat::Philips);
  store->Buf[3].UdfHeader[2] = "DataAngleRange, 20.0, 20.4,/";
  Fill(1, "kept", 2);

  // No: buffer c stays as it was.
  menu->cmdDelBuff->click();
  ASSERT_NE(shown<Form17>(), nullptr);
  // The reply has to be queued before the click, because the question comes up while the choice is
  // being handled.
  ui.answers.push_back(MsgAnswer::No);
  shown<Form17>()->opt[3]->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form17>());
  ASSERT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_EQ(ui.lastMessage()->text, "Are you sure?\nThis will destroy everything in buffer N.3\n" +
                                        FixedTitle("udf scan"));
  EXPECT_EQ(store->Buf[3].NPtsPerm, 5);
  EXPECT_EQ(store->Buf[3].Title, FixedTitle("udf scan"));

  // Yes: erased, its header lines and letter kept, the other buffers alone.
  menu->cmdDelBuff->click();
  ui.answers.push_back(MsgAnswer::Yes);
  shown<Form17>()->opt[3]->click();
  flush();
  // The message log is not cleared between the two rounds, so the second question brings the count
  // to 2.
  EXPECT_EQ(ui.messageTexts().size(), 2u);
  EXPECT_TRUE(store->Buf[3].IsEmpty());
  EXPECT_EQ(store->Buf[3].NPtsPerm, 0);
  EXPECT_EQ(store->Buf[3].FileFormat, FileFormatCode(FileFormat::None));
  EXPECT_EQ(store->Buf[3].UdfHeader[2], "DataAngleRange, 20.0, 20.4,/");
  EXPECT_EQ(store->Buf[3].BufName, "c");
  EXPECT_EQ(store->Buf[1].NPtsPerm, 2);
  // CurBuf is left on the erased buffer.
  EXPECT_EQ(store->CurBuf, 3);

  // The list shows the erased buffer as empty next time.
  menu->cmdDelBuff->click();
  EXPECT_EQ(shown<Form17>()->Text[3]->text(), " Empty");
}

TEST_F(Choosers, CalibrationWithAllBuffersEmptyOpensTheCalibrationWindowAtOnce) {
  // CurBuf starts away from 1 so that the check below proves the calibration road moved it to
  // buffer a.
  store->CurBuf = 4;
  store->Buf[1].NPeaks = 1;  // a peak list: the window shows itself
  menu->cmdCalib->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form16>());
  ASSERT_NE(shown<Form24>(), nullptr);
  EXPECT_EQ(store->CurBuf, 1);
  // With no buffer to choose, the road is already over, so neither calibration flag may survive to
  // steer a later Form16.
  EXPECT_EQ(store->CalibMode, False);
  EXPECT_EQ(store->CalibNoBuffer, False);
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(Choosers, CalibrationChoiceLoadsTheCalibrationWindowAndStoresNothing) {
  Fill(2, "cps channels", 4, FileFormat::Cps120);
  store->Buf[2].NPeaks = 1;  // a peak list: the window shows itself
  // Source and owner both name buffer 5, so a background result is at hand. If the choice took the
  // store road, buffer e or the chosen buffer b would change, and the checks at the end look at
  // both.
  store->SourceBuf = 5;
  for (int i = 1; i <= 4; ++i) store->Bkg[i] = 9.0f;
  store->BkgOwner = 5;  // a background result that must not be stored here
  store->BkgPoints = 0;
  menu->cmdCalib->click();
  ASSERT_NE(shown<Form16>(), nullptr);
  // Form16 serves both calibration and the background store. This flag tells it which road a click
  // belongs to, and it must be cleared once the choice is made.
  EXPECT_EQ(store->CalibMode, True);
  shown<Form16>()->opt[2]->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form16>());
  EXPECT_NE(shown<Form24>(), nullptr);
  EXPECT_EQ(store->CurBuf, 2);
  EXPECT_EQ(store->CalibMode, False);
  EXPECT_EQ(store->Buf[2].Title, FixedTitle("cps channels"));
  EXPECT_EQ(store->Buf[2].YPerm[1].v, 51.0);
  EXPECT_TRUE(store->Buf[5].IsEmpty());
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(Choosers, BackgroundStoreGoesIntoTheChosenBuffer) {
  Fill(2, "quartz", 3);
  Fill(5, "to be replaced", 8);
  for (int i = 1; i <= 3; ++i) store->Bkg[i] = 10.0f * i;
  // Owner and point count agree with buffer b, which is what lets the store go ahead. The next
  // test changes the owner alone and is refused.
  store->BkgOwner = 2;
  store->BkgPoints = 3;
  store->CalibMode = True;  // a calibration road left waiting is ended
  app->windows.open<Form16>();
  // Buffer 6 is neither source nor target, so CurBuf ending at 2 shows that the store returns to
  // the source buffer.
  store->CurBuf = 6;

  StartBkgStore(*app, 2);
  Form16* f = shown<Form16>();
  ASSERT_NE(f, nullptr);
  // The Form16 opened above was waiting for calibration. Starting the store must switch it over,
  // or the click would load Form24.
  EXPECT_FALSE(f->calibration());
  EXPECT_EQ(store->CalibMode, False);
  EXPECT_EQ(store->SourceBuf, 2);
  f->opt[5]->click();
  flush();

  EXPECT_FALSE(app->windows.isLoaded<Form16>());
  EXPECT_FALSE(app->windows.isLoaded<Form24>());
  EXPECT_EQ(store->CurBuf, 2);
  const ProfileBuffer& t = store->Buf[5];
  EXPECT_EQ(t.Title, FixedTitle("quartz BACKGROUND"));
  // The target held 8 points. Its count becomes the 3 of the background, so no old points remain
  // in range.
  EXPECT_EQ(t.NPtsPerm, 3);
  EXPECT_EQ(t.YPerm[3].v, 30.0);
  // Compared as a float because 20.2 has no exact binary form, unlike the 30.0 above.
  EXPECT_EQ(t.XPerm[3].f(), 20.2f);  // the source's third abscissa
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(Choosers, ABackgroundOfAnotherBufferIsRefused) {
  Fill(2, "quartz", 3);
  Fill(5, "to be kept", 8);
  // The point count still fits buffer b, so the owner is the only thing that can cause the
  // refusal.
  store->BkgOwner = 1;  // computed for buffer a
  store->BkgPoints = 3;
  StartBkgStore(*app, 2);
  shown<Form16>()->opt[5]->click();
  flush();
  ASSERT_EQ(ui.messageTexts().size(), 1u);
  // The message names the source, buffer b, and not the chosen target e.
  EXPECT_EQ(ui.lastMessage()->text,
            "The background result does not belong to the profile in buffer b.\n"
            "Nothing was stored.");
  EXPECT_EQ(store->Buf[5].Title, FixedTitle("to be kept"));
  EXPECT_EQ(store->Buf[5].NPtsPerm, 8);
  EXPECT_EQ(store->CurBuf, 2);
  EXPECT_FALSE(app->windows.isLoaded<Form16>());
}

TEST_F(Choosers, BackgroundStoreWithAllTitlesEmptyStaysOpenOnBufferA) {
  // The blank title makes the buffer count as empty in spite of its four points, so CurBuf goes to
  // 1 and not to the source, 3. Unlike calibration, this road keeps its chooser open.
  Fill(3, "", 4);  // points under the empty title
  store->BkgOwner = 3;
  store->BkgPoints = 4;
  StartBkgStore(*app, 3);
  EXPECT_NE(shown<Form16>(), nullptr);
  EXPECT_EQ(store->CurBuf, 1);
  EXPECT_FALSE(app->windows.isLoaded<Form24>());
}

TEST_F(Choosers, CellRefinementChoiceKeepsXUnitsAndLoadsTheCellWindow) {
  Fill(4, "cps channels", 6, FileFormat::Cps120);
  store->Buf[4].XUnits = FileFormatCode(FileFormat::Cps120);  // as the list's writer left it
  // A peak list, so that the Cell refinement window asks nothing.
  store->Buf[4].NPeaks = store->Buf[1].NPeaks = 1;
  store->Buf[4].PeakChan[1] = store->Buf[1].PeakPos[1] = "1000";
  store->Buf[4].PeakInt[1] = store->Buf[1].PeakInt[1] = "10";
  menu->cmdRefineCell->click();
  ASSERT_NE(shown<Form27>(), nullptr);
  shown<Form27>()->opt[4]->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form27>());
  EXPECT_EQ(store->Buf[4].XUnits, FileFormatCode(FileFormat::Cps120));
  EXPECT_EQ(store->CurBuf, 4);
  EXPECT_EQ(store->CellMode, False);
  EXPECT_EQ(store->AbortFlag, 0);
  ASSERT_NE(app->windows.find<Form26>(), nullptr);
  EXPECT_EQ(app->windows.find<Form26>()->windowTitle(), "Cell refinement");

  // A channel list in a two-column buffer stays a channel list.
  app->windows.close<Form26>();
  Fill(1, "two columns", 3, FileFormat::TwoColumns);
  // Set after Fill so that nothing in Fill can replace it. The format now says two columns while
  // the units say channels, and the choice must not bring them into line.
  store->Buf[1].XUnits = FileFormatCode(FileFormat::Cps120);
  menu->cmdRefineCell->click();
  shown<Form27>()->opt[1]->click();
  flush();
  EXPECT_EQ(store->Buf[1].XUnits, FileFormatCode(FileFormat::Cps120));
}

// The close box ends the chooser's road: nothing is erased, stored or
// loaded, and the flag its opener set is cleared.
TEST_F(Choosers, TheCloseBoxEndsTheRoad) {
  Fill(2, "quartz", 3);
  Fill(5, "kept", 4);

  menu->cmdCalib->click();
  shown<Form16>()->close();
  flush();
  EXPECT_EQ(store->CalibMode, False);
  EXPECT_EQ(store->CalibNoBuffer, False);
  EXPECT_FALSE(app->windows.isLoaded<Form24>());

  // So a background store afterwards stores instead of calibrating.
  store->BkgOwner = 2;
  store->BkgPoints = 3;
  StartBkgStore(*app, 2);
  shown<Form16>()->close();
  flush();
  EXPECT_EQ(store->Buf[5].Title, FixedTitle("kept"));
  // The abandoned store also ends on its source buffer.
  EXPECT_EQ(store->CurBuf, 2);

  menu->cmdRefineCell->click();
  shown<Form27>()->close();
  flush();
  EXPECT_EQ(store->CellMode, False);
  EXPECT_FALSE(app->windows.isLoaded<Form26>());

  menu->cmdDelBuff->click();
  shown<Form17>()->close();
  flush();
  // No answer was queued, and the empty call log checked below shows that closing the eraser asks
  // no question.
  EXPECT_EQ(store->Buf[5].NPtsPerm, 4);

  int loaded = 0, abandoned = 0;
  // The first callback receives the number of points copied, the second reports that the choice
  // was given up. Closing runs only the second.
  OpenBkgSourceChooser(*app, [&](int) { ++loaded; }, [&] { ++abandoned; });
  shown<Form21>()->close();
  flush();
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(abandoned, 1);

  EXPECT_TRUE(ui.calls.empty());
  for (auto loadedForm : {app->windows.isLoaded<Form16>(), app->windows.isLoaded<Form17>(),
                          app->windows.isLoaded<Form21>(), app->windows.isLoaded<Form27>()})
    EXPECT_FALSE(loadedForm);
}

TEST_F(Choosers, FitBackgroundIsCopiedAndHandedToTheSecondRun) {
  Fill(1, "being fitted", 10);
  Fill(3, "measured background", 4);
  store->CurBuf = 1;
  // Starting at -1 tells a callback that never ran from one that reported 0 points.
  int copied = -1, abandoned = 0;
  Form21& f =
      OpenBkgSourceChooser(*app, [&](int n) { copied = n; }, [&] { ++abandoned; });
  // Empty buffers cannot give a background.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(f.opt[k]->isEnabled(), k == 1 || k == 3) << k;

  // The window is no longer loaded after the flush, so the remaining checks read the store and the
  // counters, not f.
  f.opt[3]->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form21>());
  EXPECT_EQ(copied, 4);
  EXPECT_EQ(abandoned, 0);
  // The chosen buffer only lends its points: CurBuf stays on the profile being fitted, where the
  // erase and cell choosers move it to the choice.
  EXPECT_EQ(store->CurBuf, 1);
  EXPECT_EQ(store->Bkg[4], 54.0f);
  EXPECT_EQ(store->BkgX[4], 20.3f);
}

TEST_F(Choosers, MultiprofileSaveTargetIsChosenInAModalWindow) {
  Fill(2, "b", 3);
  Fill(4, "d", 3);
  // The mask is indexed by buffer number from 1. Only buffers marked true can be chosen, so b and
  // d stay enabled.
  BufferMask figure{};
  figure[2] = figure[4] = true;

  // A choice: the caller gets the buffer, CurBuf names it.
  QTimer::singleShot(0, [&] {
    Form32* f = shown<Form32>();
    // A failed assertion here leaves only the lambda, not the test.
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isModal());
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(f->opt[k]->isEnabled(), k == 2 || k == 4) << k;
    f->opt[4]->click();
  });
  // This call returns only when the window is finished, so the click has to be scheduled
  // beforehand and runs inside the window's own event loop.
  std::optional<int> target = Form32::ChooseTarget(*app, figure);
  flush();
  // An empty optional compares unequal to 4, so a missing choice fails here without being
  // dereferenced.
  EXPECT_EQ(target, 4);
  EXPECT_EQ(store->CurBuf, 4);
  EXPECT_FALSE(app->windows.isLoaded<Form32>());

  // The close box: no target, the save is abandoned.
  store->CurBuf = 2;
  QTimer::singleShot(0, [&] { shown<Form32>()->close(); });
  target = Form32::ChooseTarget(*app, figure);
  flush();
  EXPECT_FALSE(target.has_value());
  EXPECT_EQ(store->CurBuf, 2);
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(Choosers, MultiprofileSaveWithAllBuffersEmptyStartsOnBufferA) {
  store->CurBuf = 5;
  QTimer::singleShot(0, [&] {
    // Checked while the window is still open, which shows that CurBuf moves from 5 to 1 on opening
    // and not on closing.
    EXPECT_EQ(store->CurBuf, 1);
    shown<Form32>()->close();
  });
  EXPECT_FALSE(Form32::ChooseTarget(*app).has_value());
  // Closing does not bring back the earlier 5.
  EXPECT_EQ(store->CurBuf, 1);
}

}  // namespace
