// The arithmetic window, its result window and the result chooser: the
// roads from Display and Work and from Multiprofile, the sum into the
// result window, and the store with its overwrite question and title.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "display/display_work.h"
#include "display/forms/display_and_work.h"
#include "display/forms/multiprofile.h"
#include "display/forms/picture_box.h"
#include "display/painter_canvas.h"
#include "processing/forms/arithmetic.h"
#include "processing/forms/arithmetic_result.h"
#include "processing/forms/result_store.h"
#include "shell/forms/app.h"
#include "shell/forms/dispatcher.h"
#include "shell/forms/help_window.h"
#include "shell/forms/pickers.h"
#include "shell/forms/title_dialogs.h"
#include "support/app_fixture.h"
#include "support/scripted_ui.h"

using namespace torvel;
using torvel::test::AppTest;
using torvel::test::ScriptedUi;
using torvel::test::flush;

namespace {

// 501 points 10.00..20.00 in steps of 0.02 with intensities base + i.
void Fill(ProfileStore& s, int b, float base, float lambda = 1.54056f) {
  ProfileBuffer& p = s.Buf[b];
  // Buffer numbers start at 1 for letter a, so b = 3 gives "Scan c".
  p.Title = FixedTitle(std::string("Scan ") + static_cast<char>('a' + b - 1));
  p.SetFormat(FileFormat::TwoColumns);
  p.NPtsPerm = 501;
  // Points are counted from 1: i = 1 gives x = 10.00 and base + 1, i = 501 gives 10.0 + 0.02 * 500
  // = 20.00 and base + 501. Each x is computed afresh from i, so no rounding error builds up along
  // the scan.
  for (int i = 1; i <= 501; ++i) {
    p.XPerm[i] = Cell(static_cast<float>(10.0 + 0.02 * (i - 1)));
    p.YPerm[i] = Cell(base + i);
  }
  p.XMinPerm = p.XPerm[1];
  p.XMaxPerm = p.XPerm[501];
  // The limits are written by hand and hold only because the intensities rise with i; another
  // curve in the loop needs other limits here.
  p.YMinPerm = Cell(base + 1);
  p.YMaxPerm = Cell(base + 501);
  p.XStep = 0.02f;
  p.Lambda = lambda;
  // This comes last because the tests expect the working values to start equal to the permanent
  // ones set above, such as YTemp[1] = 101 for buffer a.
  RestoreWorkingProfile(s, b);
}

// Fixture with profiles in buffers a and c and helpers that reach the windows by clicking the same
// buttons a user would. The helpers check that each window appeared, so the tests can go straight
// to its controls.
class ArithWindow : public AppTest {
 public:
  void SetUp() override {
    AppTest::SetUp();
    // Buffer a runs from 101 to 601 and buffer c from 11 to 511 on the same x grid, so point i of
    // one pairs with point i of the other in a sum.
    Fill(*store, 1, 100);
    Fill(*store, 3, 10);
  }
  Form6& display(int b) {
    // This road does not pass through the picker, so the number of selected profiles is set by
    // hand.
    store->NSelected = 1;
    return displayBuffer<Form6>(b);
  }
  // The display picker with buffers a and c ticked.
  Form2& picked() {
    Form11& picker = app->windows.open<Form11>();
    picker.Check[1]->setChecked(true);
    picker.Check[3]->setChecked(true);
    picker.Command1->click();
    flush();
    Form2* f = shown<Form2>();
    // gtest's ASSERT macros return without a value and cannot be used in a function that returns a
    // reference, hence EXPECT in these helpers.
    EXPECT_NE(f, nullptr);
    return *f;
  }
  // The opener's button is a parameter because both Display and Work and Multiprofile lead to this
  // window.
  Form8& arithmetic(QPushButton* cmdMod) {
    cmdMod->click();
    flush();
    Form8* f = shown<Form8>();
    EXPECT_NE(f, nullptr);
    return *f;
  }
  Form30& sum(Form2& multi) {
    Form8& f = arithmetic(multi.cmdMod);
    f.Command1->click();
    flush();
    // The arithmetic window must have closed itself by the time the result window is up.
    EXPECT_EQ(shown<Form8>(), nullptr);
    Form30* r = shown<Form30>();
    EXPECT_NE(r, nullptr);
    return *r;
  }
};

TEST_F(ArithWindow, ArithmeticFromDisplayAndWorkChangesTheWorkingProfileAndRedraws) {
  Form6& work = display(1);
  // copy() takes the pixels now, so the later redraw cannot change the picture it is compared
  // with.
  const QImage before = work.Picture1->canvas().image().copy();
  Form8& f = arithmetic(work.cmdMod);
  EXPECT_EQ(f.windowTitle(), "Mathematical manipulation");
  // With a single profile on display there is nothing to choose, so Frame1 is live at once and
  // Frame2 is off; the road from Multiprofile starts the other way round.
  EXPECT_TRUE(f.Frame1->isEnabled());
  EXPECT_FALSE(f.Frame2->isEnabled());
  EXPECT_TRUE(work.isVisible());

  // An empty K leaves everything and the window stays.
  ui.inputs = {""};
  f.cmdAdd->click();
  flush();
  ASSERT_NE(shown<Form8>(), nullptr);
  EXPECT_EQ(store->Buf[1].YTemp[1].v, 101);

  // Y=Y*K with K = 0.5: the window top stays, so the curve is drawn lower.
  ui.inputs = {"0.5"};
  f.cmdProd->click();
  flush();
  EXPECT_EQ(shown<Form8>(), nullptr);
  // 101 * 0.5 = 50.5 at the first point and 601 * 0.5 = 300.5 at the last.
  EXPECT_DOUBLE_EQ(store->Buf[1].YTemp[1].v, 50.5);
  EXPECT_DOUBLE_EQ(store->Buf[1].YTemp[501].v, 300.5);
  EXPECT_DOUBLE_EQ(store->Buf[1].YMaxTemp.v, 601);
  // Only the working copy is scaled; the permanent intensity is still 100 + 1.
  EXPECT_EQ(store->Buf[1].YPerm[1].v, 101);
  EXPECT_NE(work.Picture1->canvas().image(), before);
  // Index 1 is the second prompt of this test: the empty answer to cmdAdd used up the first.
  EXPECT_EQ(ui.callsOf("input")[1].title, "Y=Y*K");
}

TEST_F(ArithWindow, NoAndCancelReturnToTheOpenerUnchanged) {
  Form6& work = display(1);
  Form8& f = arithmetic(work.cmdMod);
  // 101 - 200 = -99, so the first points would fall below zero and the question comes up. Both
  // replies are queued beforehand because click() runs the handler at once.
  ui.inputs = {"-200"};
  ui.answers = {MsgAnswer::No};
  f.cmdAdd->click();
  flush();
  // Answering No closes the window, whereas an empty K leaves it open.
  EXPECT_EQ(shown<Form8>(), nullptr);
  EXPECT_EQ(ui.lastMessage()->text, "Negative Y's generated.\r\ncontinue?");
  EXPECT_EQ(store->Buf[1].YTemp[1].v, 101);
  Form8& g = arithmetic(work.cmdMod);
  g.Command5->click();
  flush();
  EXPECT_EQ(shown<Form8>(), nullptr);
  EXPECT_NE(shown<Form6>(), nullptr);
}

TEST_F(ArithWindow, HelpButtonsShowTheirSlots) {
  Form8& f = arithmetic(display(1).cmdMod);
  const std::pair<QPushButton*, int> buttons[] = {{f.Command3, 15}, {f.Command4, 16}, {f.Command6, 17}};
  for (const auto& [button, slot] : buttons) {
    // Each slot gets its own text, so a button wired to the wrong slot shows up as a mismatch.
    store->HelpText[slot] = "help " + std::to_string(slot);
    // Qt ignores click() on a disabled button, and a disabled group box disables its children.
    // Frame2 starts disabled on this road, so both are switched on first.
    button->setEnabled(true);
    f.Frame2->setEnabled(true);
    button->click();
    flush();
    Form5* h = shown<Form5>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Text1->toPlainText().toStdString(), "help " + std::to_string(slot));
  }
}

TEST_F(ArithWindow, YChoiceChangesOneProfileOfTheMultiprofileFigure) {
  Form2& multi = picked();
  Form8& f = arithmetic(multi.cmdMod);
  EXPECT_FALSE(f.Frame1->isEnabled());
  EXPECT_TRUE(f.Frame2->isEnabled());
  f.optY2->click();
  EXPECT_TRUE(f.Frame1->isEnabled());
  // The second choice means the second ticked profile, which is buffer 3, not buffer 2.
  EXPECT_EQ(store->CurBuf, 3);
  // KeepTemp is on before the change, so that the redraw does not put the permanent values back
  // over the working ones.
  EXPECT_EQ(store->KeepTemp, True);
  ui.inputs = {"2"};
  f.cmdProd->click();
  flush();
  EXPECT_EQ(shown<Form8>(), nullptr);
  // The redraw kept the changed working profile of c, and KeepTemp is off.
  EXPECT_DOUBLE_EQ(store->Buf[3].YTemp[1].v, 22);
  EXPECT_DOUBLE_EQ(store->Buf[1].YTemp[1].v, 101);
  EXPECT_EQ(store->KeepTemp, False);
  EXPECT_NE(shown<Form2>(), nullptr);
}

TEST_F(ArithWindow, SumOpensTheResultWindowAndReturnDropsIt) {
  Form2& multi = picked();
  Form30& r = sum(multi);
  EXPECT_EQ(r.windowTitle(), "Form30");
  // The read-outs hold these starting texts until the mouse first moves over the plot.
  EXPECT_EQ(r.Text1->text(), "Text1");
  EXPECT_EQ(r.Text3->text(), " Text3");
  EXPECT_EQ(store->CurBuf, 1);
  // Identical grids: 501 points of (100 + i) + (10 + i).
  EXPECT_EQ(store->ArithResult.ResNPts, 501);
  EXPECT_EQ(store->ArithResult.ResY[1], 112);
  // The last point is (100 + 501) + (10 + 501) = 1112.
  EXPECT_EQ(store->ArithResult.ResY[501], 1112);
  EXPECT_TRUE(r.figure().valid);

  // The read-out at the left edge of the plot: the figure's x minimum.
  r.Picture1_MouseMove(0, 0, 20, 15);
  EXPECT_EQ(r.Text1->text(), "X-pos = 10");
  EXPECT_EQ(r.Text3->text(), "0");

  // A marker value: dropping the result clears the point count and the intensities but must leave
  // the wavelength alone.
  store->ArithResult.ResLambda = 1.5f;
  r.cmdCancel->click();
  flush();
  EXPECT_EQ(shown<Form30>(), nullptr);
  EXPECT_EQ(store->ArithResult.ResNPts, 0);
  EXPECT_EQ(store->ArithResult.ResY[501], 0);
  EXPECT_EQ(store->ArithResult.ResLambda, 1.5f);
  EXPECT_TRUE(multi.cmdMain->isEnabled());
  EXPECT_TRUE(multi.cmdMod->isEnabled());
  EXPECT_TRUE(multi.cmdZoom->isEnabled());
}

TEST_F(ArithWindow, StoringIntoAnOccupiedBufferAsksThenTheTitle) {
  // With base 0 the old profile starts at 1, which cannot be mistaken for the sum's 112.
  Fill(*store, 2, 0);
  Form30& r = sum(picked());
  // Forgets the calls made so far, so that the message count further down covers the store
  // questions alone.
  ui.clear();

  // No: buffer b keeps its profile and no title is asked.
  r.cmdSave->click();
  flush();
  Form29* c = shown<Form29>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->windowTitle(), "Select buffer (Form29)");
  // The chooser's texts and options are indexed by buffer number; an occupied buffer shows its
  // title.
  EXPECT_EQ(c->Text[2]->text().toStdString(), store->Buf[2].Title);
  EXPECT_EQ(c->Text[4]->text(), " Empty");
  ui.answers = {MsgAnswer::No};
  c->opt[2]->click();
  flush();
  EXPECT_EQ(shown<Form29>(), nullptr);
  EXPECT_EQ(ui.lastMessage()->text, "Buffer already occupied by another profile!\r\nOverwrite?");
  EXPECT_EQ(store->Buf[2].YPerm[1].v, 1);
  EXPECT_EQ(shown<Form14>(), nullptr);
  EXPECT_EQ(store->CurBuf, 1);

  // Yes: the result goes in and the title window offers its first title.
  r.cmdSave->click();
  flush();
  ui.answers = {MsgAnswer::Yes};
  shown<Form29>()->opt[2]->click();
  flush();
  // One question from the refused attempt and one from this one.
  EXPECT_EQ(ui.callsOf("message").size(), 2u);
  EXPECT_EQ(store->Buf[2].YPerm[1].v, 112);
  EXPECT_EQ(store->Buf[2].NPtsPerm, 501);
  // The flag stays on while the title window is open and goes off when the title is confirmed.
  EXPECT_EQ(store->TitleFromSelect, True);
  Form14* t = shown<Form14>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Text1->text(), "Y = Y1 + Y2");
  t->Text1->setText("a plus c");
  t->Command1->click();
  flush();
  EXPECT_EQ(store->Buf[2].Title, FixedTitle("a plus c"));
  EXPECT_EQ(store->TitleFromSelect, False);
  EXPECT_EQ(shown<Form14>(), nullptr);
  // The result window stays for a further store.
  EXPECT_NE(shown<Form30>(), nullptr);

  // An empty buffer takes it without a question.
  ui.clear();
  r.cmdSave->click();
  flush();
  shown<Form29>()->opt[5]->click();
  flush();
  EXPECT_TRUE(ui.callsOf("message").empty());
  EXPECT_EQ(store->Buf[5].NPtsPerm, 501);
  EXPECT_NE(shown<Form14>(), nullptr);
}

TEST_F(ArithWindow, CardRefusalClosesTheWindowWithoutAResult) {
  Form2& multi = picked();
  // The format changes only after the picker has closed, so Multiprofile opens with two ordinary
  // profiles and the refusal comes from the arithmetic window.
  store->Buf[3].SetFormat(FileFormat::IcddCard);
  Form8& f = arithmetic(multi.cmdMod);
  f.Command2->click();
  flush();
  EXPECT_EQ(ui.lastMessage()->text, "PDF files cannot be subtracted!");
  EXPECT_EQ(shown<Form8>(), nullptr);
  EXPECT_EQ(shown<Form30>(), nullptr);
}

}  // namespace
