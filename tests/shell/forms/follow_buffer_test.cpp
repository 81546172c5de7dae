// Windows and results follow what their buffer holds: a reload or an erase
// through the main menu's roads leaves no window showing, and no command
// storing, what the buffer held before.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <string>

#include "app/navigator.h"
#include "crystal/forms/calibration.h"
#include "crystal/forms/cell_refinement.h"
#include "display/forms/card_viewer.h"
#include "display/forms/display_and_work.h"
#include "display/forms/multiprofile.h"
#include "display/forms/zoom_window.h"
#include "fitting/forms/peak_fit.h"
#include "formats/forms/format_window.h"
#include "formats/forms/preview_window.h"
#include "processing/forms/arithmetic.h"
#include "processing/forms/arithmetic_result.h"
#include "processing/forms/profile_manipulation.h"
#include "processing/forms/smoothed_chooser.h"
#include "processing/manipulation.h"
#include "shell/forms/app.h"
#include "shell/forms/choosers.h"
#include "shell/forms/main_menu.h"
#include "shell/forms/pickers.h"
#include "shell/forms/title_dialogs.h"
#include "shell/dispatch.h"
#include "support/app_fixture.h"
#include "support/profiles.h"
#include "support/scripted_ui.h"

using namespace torvel;
using torvel::test::MenuAppTest;
using torvel::test::flush;

namespace {

// Two scans of the same grid (40 points from 20 degrees in steps of 0.02)
// with other counts, titles and wavelengths.
std::string Scan(const char* name) { return std::string(TORVEL_TEST_DATA) + "/shell/" + name; }

class Follow : public MenuAppTest {
 public:
  // Load Profile from disk as two columns into buffer b.
  void Load(const std::string& path, int b) {
    ui.files.push_back(path);
    menu->cmdInp->click();
    flush();
    ASSERT_NE(shown<Form4>(), nullptr);
    shown<Form4>()->cmdOK->click();
    flush();
    ASSERT_NE(shown<Form7>(), nullptr);
    shown<Form7>()->Option[FormatOptionCode(FormatOption::TwoColumns)]->click();
    flush();
    ASSERT_NE(shown<Form10>(), nullptr);
    shown<Form10>()->opt[b]->click();
    flush();
  }
  // Erase buffer b through the main menu, confirmed.
  void Erase(int b) {
    menu->cmdDelBuff->click();
    flush();
    ASSERT_NE(shown<Form17>(), nullptr);
    ui.answers.push_back(MsgAnswer::Yes);
    shown<Form17>()->opt[b]->click();
    flush();
  }
  // A peak list of four 2-theta peaks in buffer b.
  void peaks(int b) {
    ProfileBuffer& p = store->Buf[b];
    const char* pos[] = {"", "29.05", "29.07", "29.11", "29.15"};
    for (int i = 1; i <= 4; ++i) {
      p.PeakPos[i] = p.PeakChan[i] = pos[i];
      p.PeakInt[i] = "10";
    }
    p.NPeaks = 4;
  }
  // The one-buffer road of the menu button into buffer b's window.
  void Road(QPushButton* command, int b) {
    command->click();
    flush();
    ASSERT_NE(shown<Form10>(), nullptr);
    shown<Form10>()->opt[b]->click();
    flush();
  }
};

TEST_F(Follow, ReloadedBufferNeverStoresTheOldBackgroundOrFourierProfile) {
  Load(Scan("scan_a.dat"), 1);
  Road(menu->cmdAnal, 1);
  Form12* f = shown<Form12>();
  ASSERT_NE(f, nullptr);
  ui.inputs = {"10", "N"};
  f->cmdBckg->click();
  ASSERT_TRUE(f->cmdSave->isEnabled());

  Load(Scan("scan_b.dat"), 1);
  ASSERT_EQ(store->Buf[1].Title, FixedTitle("Scan B corundum"));
  // The window shows scan B from its opening state; its background of A
  // can be neither shown nor stored.
  ASSERT_EQ(app->windows.find<Form12>(), f);
  EXPECT_TRUE(f->Frame2->isHidden());
  ui.clear();
  f->cmdSave_Click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form16>());
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->text, kNoBackgroundText);
  store->SourceBuf = 1;
  store->CurBuf = 2;
  EXPECT_FALSE(StoreBkgInBuffer(*store));
  EXPECT_TRUE(store->Buf[2].IsEmpty());

  // The filtered profile of A is not stored under B's title either.
  Load(Scan("scan_a.dat"), 1);
  f->cmdDFT->click();
  f->cmdDFTInv->click();
  ASSERT_TRUE(f->Command7->isEnabled());
  Load(Scan("scan_b.dat"), 1);
  EXPECT_FALSE(f->Command7->isEnabled());
  ui.clear();
  f->Command7_Click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form18>());
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Warning");
}

TEST_F(Follow, DisplayAndWorkShowsTheReloadedScanWithItsWavelength) {
  Load(Scan("scan_a.dat"), 1);
  Form6* w = shown<Form6>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Text16->text().section(QChar(' '), -1), "1.54056");
  Load(Scan("scan_b.dat"), 1);
  ASSERT_EQ(shown<Form6>(), w);
  EXPECT_EQ(w->Text16->text().section(QChar(' '), -1), "0.7093");
  EXPECT_EQ(w->Text5->text().trimmed(), "Scan B corundum");
}

// Erasing the buffer a window shows closes it; erasing another buffer
// leaves it as it was.
TEST_F(Follow, ErasingTheShownBufferClosesEveryKindOfWindow) {
  struct Kind {
    const char* name;
    std::function<void(Follow&)> open;
    std::function<bool(Follow&)> loaded;
  };
  const Kind kinds[] = {
      {"Display and Work", [](Follow& t) { t.displayBuffer<Form6>(1); },
       [](Follow& t) { return t.app->windows.isLoaded<Form6>(); }},
      {"Profile manipulation", [](Follow& t) { t.Road(t.menu->cmdAnal, 1); },
       [](Follow& t) { return t.app->windows.isLoaded<Form12>(); }},
      {"Peak fit", [](Follow& t) { t.Road(t.menu->cmdFit, 1); },
       [](Follow& t) { return t.app->windows.isLoaded<Form19>(); }},
      {"Multiprofile",
       [](Follow& t) {
         t.store->Buf[1].BufSelected = t.store->Buf[2].BufSelected = 1;
         t.store->NSelected = 2;
         ASSERT_TRUE(Form2::ShowSelectedProfiles(*t.app));
       },
       [](Follow& t) { return t.app->windows.isLoaded<Form2>(); }},
      {"Zoom window of a multiprofile band",
       [](Follow& t) {
         t.store->Buf[1].BufSelected = t.store->Buf[2].BufSelected = 1;
         t.store->NSelected = 2;
         ASSERT_TRUE(Form2::ShowSelectedProfiles(*t.app));
         Form15::ShowMultiprofileZoom(*t.app, 29.05f, 29.15f, 30.0f);
       },
       [](Follow& t) { return t.app->windows.isLoaded<Form15>(); }},
      {"arithmetic window",
       [](Follow& t) {
         t.displayBuffer<Form6>(1).cmdMod->click();
       },
       [](Follow& t) { return t.app->windows.isLoaded<Form8>(); }},
      {"arithmetic result",
       [](Follow& t) {
         t.store->Buf[1].BufSelected = t.store->Buf[2].BufSelected = 1;
         t.store->NSelected = 2;
         ASSERT_TRUE(Form2::ShowSelectedProfiles(*t.app));
         t.app->windows.find<Form2>()->cmdMod->click();
         ASSERT_NE(t.app->windows.find<Form8>(), nullptr);
         t.app->windows.find<Form8>()->Command1->click();
       },
       [](Follow& t) { return t.app->windows.isLoaded<Form30>(); }},
      {"Calibration, its peak list under way",
       [](Follow& t) {
         t.peaks(1);
         t.store->CalibMode = True;
         t.app->windows.open<Form16>().opt[1]->click();
       },
       [](Follow& t) { return t.app->windows.isLoaded<Form24>(); }},
      {"Cell refinement, its peak list under way",
       [](Follow& t) {
         t.peaks(1);
         t.store->CellMode = True;
         t.app->windows.open<Form27>().opt[1]->click();
       },
       [](Follow& t) { return t.app->windows.isLoaded<Form26>(); }},
      {"card viewer",
       [](Follow& t) {
         ProfileBuffer& p = t.store->Buf[1];
         p.SetFormat(FileFormat::IcddCard);
         p.CardCell = {0, 4.0f, 0, 0, 0, 0, 0};
         p.CardD[1] = 4.0f;
         p.CardD[2] = 2.82843f;
         CopyPermToTemp(p);
         t.displayBuffer<Form34>(1);
       },
       [](Follow& t) { return t.app->windows.isLoaded<Form34>(); }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    for (int b = 1; b <= 3; ++b)
      test::SetProfile(*store, b, 11, 29.0, 0.02, [b](int i) { return 10.0f * b + i; },
                       "Scan " + std::to_string(b));
    k.open(*this);
    flush();
    ASSERT_TRUE(k.loaded(*this));
    Erase(3);
    EXPECT_TRUE(k.loaded(*this));
    Erase(1);
    EXPECT_FALSE(k.loaded(*this));
    EXPECT_TRUE(store->Buf[1].IsEmpty());
    for (const std::string& text : ui.messageTexts())
      EXPECT_EQ(text.rfind("Are you sure?", 0), 0u) << text;
    ui.clear();
    // The next kind starts from the main menu alone.
    app->windows.close<Form6>();
    flush();
  }
}

// A title asked for a buffer whose content changes is never stored: the
// window closes, and an OK pressed first stores nothing either.
TEST_F(Follow, PendingTitleDialogsCloseWithoutStoring) {
  Load(Scan("scan_a.dat"), 1);
  shown<Form6>()->cmdSave->click();
  flush();
  // A second Save asks again for the title of what the buffer now holds.
  shown<Form6>()->cmdSave->click();
  flush();
  ASSERT_NE(shown<Form3>(), nullptr);
  EXPECT_EQ(shown<Form3>()->Text1->text(),
            "Scan A quartz Modified by TORVEL Modified by TORVEL");
  Erase(1);
  EXPECT_FALSE(app->windows.isLoaded<Form3>());
  EXPECT_TRUE(store->Buf[1].IsEmpty());
  EXPECT_EQ(store->Buf[1].NPtsPerm, 0);

  // Form14 of a result in buffer 2, which is reloaded before its OK.
  test::SetProfile(*store, 2, 11, 29.0, 0.02, [](int i) { return 1.0f * i; }, "Sum of a and b");
  store->CurBuf = 2;
  Form14* t = &app->windows.open<Form14>();
  t->Text1->setText("typed too late");
  ContentChanged(*store, 2);
  t->Command1->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form14>());
  EXPECT_EQ(store->Buf[2].Title, FixedTitle("Sum of a and b"));
  // Left open, it closes by itself.
  t = &app->windows.open<Form14>();
  ContentChanged(*store, 2);
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form14>());
  // A title cleared in the box is stored as " file without title ".
  t = &app->windows.open<Form14>();
  t->Text1->clear();
  t->Command1->click();
  flush();
  EXPECT_EQ(store->Buf[2].Title, FixedTitle(" file without title "));
  EXPECT_FALSE(store->Buf[2].IsEmpty());
}

}  // namespace

namespace {

// Another road opened on a buffer starts from its permanent profile: a
// window that showed the buffer's working copy (here tripled by Y=Y*K)
// shows what the buffer now holds, and its Save stores what it shows.
TEST_F(Follow, AWindowShowsTheWorkingCopyAnotherRoadStartedAfresh) {
  Load(Scan("scan_a.dat"), 1);
  Form6* w = shown<Form6>();
  ASSERT_NE(w, nullptr);
  const float top = w->state().fig.PlotYMax.f();
  w->cmdMod->click();
  flush();
  ASSERT_NE(shown<Form8>(), nullptr);
  ui.inputs = {"3"};
  shown<Form8>()->cmdProd->click();
  flush();
  ASSERT_EQ(store->Buf[1].YTemp[1].f(), 3 * store->Buf[1].YPerm[1].f());
  ASSERT_GT(w->state().fig.PlotYMax.f(), 2 * top);

  Road(menu->cmdFit, 1);
  ASSERT_NE(shown<Form19>(), nullptr);
  ASSERT_EQ(store->Buf[1].YTemp[1].f(), store->Buf[1].YPerm[1].f());
  flush();
  ASSERT_EQ(app->windows.find<Form6>(), w);
  EXPECT_LT(w->state().fig.PlotYMax.f(), 2 * top);
}

// The same for the Peak fit window when Profile manipulation starts the
// buffer afresh: the fit window redraws its own figure and stays, and the
// opening road draws in its own window.
TEST_F(Follow, PeakFitRedrawsWhileManipulationStartsItsBufferAfresh) {
  Load(Scan("scan_a.dat"), 1);
  Road(menu->cmdFit, 1);
  Form19* fit = shown<Form19>();
  ASSERT_NE(fit, nullptr);
  const float perm = store->Buf[1].YPerm[1].f();
  store->Buf[1].NPtsTemp = 20;  // a working copy that differs from the permanent one
  Road(menu->cmdAnal, 1);
  ASSERT_EQ(app->windows.find<Form19>(), fit);
  Form12* manip = shown<Form12>();
  ASSERT_NE(manip, nullptr);
  EXPECT_EQ(manip->state().b, 1);
  EXPECT_EQ(store->Buf[1].NPtsTemp, store->Buf[1].NPtsPerm);
  EXPECT_EQ(store->Buf[1].YTemp[1].f(), perm);
}

// A reload of a buffer of the Multiprofile figure draws the figure afresh
// from the permanent profiles of its buffers, which stay its selection; an
// operation chosen meanwhile in the arithmetic window still works on the
// figure.
TEST_F(Follow, AMultiprofileFigureRedrawsAfreshAndKeepsItsArithmetic) {
  Load(Scan("scan_a.dat"), 1);
  Load(Scan("scan_a.dat"), 2);
  store->Buf[1].BufSelected = store->Buf[2].BufSelected = 1;
  store->NSelected = 2;
  ASSERT_TRUE(Form2::ShowSelectedProfiles(*app));
  Form2* multi = shown<Form2>();
  ASSERT_NE(multi, nullptr);
  multi->cmdMod->click();
  flush();
  ASSERT_NE(shown<Form8>(), nullptr);
  ui.inputs = {"3"};
  shown<Form8>()->optY1->click();
  shown<Form8>()->cmdProd->click();
  flush();
  const float perm = store->Buf[1].YPerm[1].f();
  ASSERT_EQ(store->Buf[1].YTemp[1].f(), 3 * perm);

  multi->cmdMod->click();
  flush();
  shown<Form8>()->optY2->click();
  ASSERT_NE(store->KeepTemp, False);
  Load(Scan("scan_a.dat"), 2);
  flush();
  ASSERT_EQ(app->windows.find<Form2>(), multi);
  EXPECT_EQ(store->Buf[1].YTemp[1].f(), perm);  // the tripled working copy is gone
  EXPECT_EQ(store->NSelected, 2);
  EXPECT_EQ(store->Buf[1].BufSelected, 1);
  EXPECT_EQ(store->Buf[2].BufSelected, 1);
  // Y2 is still chosen: the next operation changes it and redraws the figure.
  ASSERT_NE(shown<Form8>(), nullptr);
  ui.inputs = {"2"};
  shown<Form8>()->cmdProd->click();
  flush();
  EXPECT_EQ(store->Buf[2].YTemp[1].f(), 2 * store->Buf[2].YPerm[1].f());
  EXPECT_EQ(store->KeepTemp, False);
  EXPECT_EQ(app->windows.find<Form2>(), multi);
}

}  // namespace
