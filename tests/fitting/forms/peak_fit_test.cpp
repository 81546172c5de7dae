// The Peak fit window and its satellites on the main road: range,
// background, peaks, parameters, cycles, Stop, the refined list and its
// file; the loaded background through the chooser; satellites that outlive
// the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "app/navigator.h"
#include "display/forms/picture_box.h"
#include "display/recording_canvas.h"
#include "fitting/forms/fit_parameters.h"
#include "fitting/forms/fit_results.h"
#include "fitting/forms/peak_fit.h"
#include "fitting/forms/refined_list.h"
#include "fitting/synthetic_profile.h"
#include "shell/forms/app.h"
#include "shell/forms/choosers.h"
#include "shell/forms/dispatcher.h"
#include "shell/forms/help_window.h"
#include "support/app_fixture.h"
#include "fitting/two_peak_list.h"
#include "support/scripted_ui.h"
#include "support/temp_files.h"

using namespace torvel;
using torvel::test::AppTest;
using torvel::test::ScriptedUi;
using torvel::test::flush;

namespace {

// Drives the peak fit window through its buttons and picture clicks, from a loaded profile to a
// saved peak list, and checks both the widgets and the model behind them. The frames follow a
// fixed order: range and background, then peaks, then the fit, where the parameters must be
// confirmed before a start. The store, the scripted answers and the application's window list are
// shared by all the windows, so a test queues answers before the click that asks for them. Windows
// close through deferred deletion, hence a flush before checking that one is gone.
class PeakFitWindowTest : public AppTest {
 public:
  void SetUp() override {
    test::FillSynthetic(store->Buf[1]);
    app = std::make_unique<App>(*store, ui, MakeNavigator);
  }
  // The fit road's dispatcher on buffer b.
  Form19& open(int b) {
    // The mode selects the peak fit window for this load and is dropped once the window exists.
    store->FitMode = True;
    store->CurBuf = static_cast<std::int16_t>(b);
    int err = 0, buf = b;
    LoadAndShowProfile(*app, buf, false, err);
    EXPECT_EQ(err, 0);
    store->FitMode = False;
    Form19* f = app->windows.find<Form19>();
    EXPECT_NE(f, nullptr);
    return *f;
  }
  // Reads the current scale at each call, so the result is right only for the plot as it stands;
  // the intensity axis starts at 15 mm, which presumes no negative part.
  double FigY(double v) const { return 15 + store->Plot.YScale.v * v; }
  // Holds for the full window 28..32, at 23.75 mm per unit: 28 gives 20, 30 gives 67.5 and 32
  // gives 115.
  static double FigX(double x) { return 20 + 95.0 / 4 * (x - 28); }

  // Range 28..32 and the line A = 148, B = -6.
  void RangeAndLine(Form19& f) {
    f.cmdSelectRange->click();
    // Both clicks fall outside the plot area, which runs from 20 to 115 mm, so the limits come out
    // as the profile's ends, 28 and 32.
    f.Picture1_MouseDown(1, 0, 5, 50);
    f.Picture1_MouseDown(1, 0, 130, 50);
    ASSERT_FALSE(f.optOK->isHidden());
    f.optOK->click();
    f.cmdDefBkg->click();
    // The line is given by two points: (124 - 148) / (32 - 28) = -6 is the slope, and the constant
    // 148 is the height at the lower limit, not at x = 0.
    f.Picture1_MouseDown(1, 0, FigX(28), FigY(148));
    f.Picture1_MouseDown(1, 0, FigX(32), FigY(124));
    f.optOK->click();
  }
};

TEST_F(PeakFitWindowTest, MainRoadFromRangeToSavedPeakList) {
  Form19& f = open(1);
  EXPECT_EQ(f.windowTitle(), "Peak fit");
  EXPECT_EQ(f.Text8->text(), "l = 1.5406");
  EXPECT_TRUE(f.Frame1->isHidden());
  EXPECT_TRUE(f.Frame3->isHidden());
  EXPECT_TRUE(f.Frame4->isHidden());
  EXPECT_FALSE(f.cmdShowParam->isEnabled());
  EXPECT_EQ(f.Text18->text(), "0 selected peaks");

  RangeAndLine(f);
  EXPECT_EQ(f.Text16->text(), "lower limit = 28");
  EXPECT_EQ(f.Text6->text(), "xmin 28");
  EXPECT_FALSE(f.cmdSelectRange->isEnabled());
  EXPECT_FALSE(f.Frame1->isHidden());
  EXPECT_TRUE(f.optOK->isHidden());
  EXPECT_EQ(ui.callsOf("message").size(), 1u);  // the instruction
  EXPECT_NEAR(f.model().fit.FitParam[73], 148, 0.01);

  f.Command5->click();
  EXPECT_TRUE(f.Frame1->isHidden());
  EXPECT_FALSE(f.Frame3->isHidden());
  ProfileBuffer& p = store->Buf[1];
  test::StoreTwoPeakList(p, ui);
  f.cmdLoadPeaks->click();
  EXPECT_EQ(f.Text18->text(), "2 selected peaks");

  f.Command10->click();
  EXPECT_FALSE(f.Frame4->isHidden());
  EXPECT_TRUE(f.cmdShowParam->isEnabled());
  EXPECT_FALSE(f.cmdStartFit->isEnabled());

  f.cmdShowParam->click();
  Form20* par = app->windows.find<Form20>();
  ASSERT_NE(par, nullptr);
  EXPECT_EQ(par->windowTitle(), "Peak fit parameters");
  // Two peaks of six parameters and four background coefficients make 16.
  EXPECT_EQ(par->Text5->text(), "16");
  EXPECT_EQ(par->Text4->text(), "2");
  EXPECT_EQ(par->Text1[0]->text(), "29.38");
  EXPECT_EQ(par->Text1[2]->text(), "0.15");
  EXPECT_TRUE(par->Check1[0]->isChecked());
  // Index 12 is the first box of row 3, 6 * (3 - 1), which is unticked because only two peaks
  // exist.
  EXPECT_FALSE(par->Check1[12]->isChecked());
  EXPECT_FALSE(par->Frame2->isEnabled());
  // No keeps the window; Yes enables the fit.
  ui.answers = {MsgAnswer::No};
  par->Command2->click();
  EXPECT_EQ(ui.lastMessage()->title, "Sure?");
  EXPECT_EQ(ui.lastMessage()->text, "Everything OK?");
  EXPECT_FALSE(f.cmdStartFit->isEnabled());
  ui.answers = {MsgAnswer::Yes};
  par->Command2->click();
  // The window closes after Yes, but is only really gone once the deferred deletions have run.
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form20>());
  EXPECT_TRUE(f.cmdStartFit->isEnabled());
  EXPECT_TRUE(f.cmdSave->isEnabled());
  EXPECT_EQ(f.model().fit.NFit, 16);

  ui.clear();
  f.cmdStartFit->click();
  Form22* res = app->windows.find<Form22>();
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->windowTitle(), "Refinement results");
  EXPECT_NEAR(res->Text2->text().toDouble(), 245627, 1);  // tests/oracles/peak_fit.py
  EXPECT_NEAR(res->Text1->text().toDouble(), 94834.73, 1);
  EXPECT_FALSE(res->Text6->text().isEmpty());
  EXPECT_FALSE(f.Picture2->isHidden());
  EXPECT_FALSE(ui.isBusy());
  // The value at the start of the fit must survive Continue, while Text6 moves on with the cycles.
  const QString start = res->Text2->text();
  res->Command1->click();  // Continue
  EXPECT_EQ(res->Text2->text(), start);
  EXPECT_NEAR(res->Text6->text().toDouble(), 91042.02, 0.5);
  res->Command2->click();  // Stop
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form22>());
  EXPECT_TRUE(f.Picture2->isHidden());
  EXPECT_FALSE(f.cmdStartFit->isEnabled());
  // A start, a continuation and a stop have to pass without a single message or question.
  EXPECT_TRUE(ui.calls.empty());
  // Stop keeps the refined values: the position has moved from the listed 29.38 to 29.39632.
  EXPECT_NEAR(f.model().fit.FitParam[1], 29.39632, 1e-4);

  // The refined list into the buffer's list and onto disk.
  f.cmdSave->click();
  Form23* list = app->windows.find<Form23>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Refined peak list");
  EXPECT_TRUE(list->Text2->toPlainText().startsWith("1) 29.3963   1340.4"));
  EXPECT_EQ(list->Text1->toPlainText(), "1) 29.38   1300\n2) 30.12   900\n");
  EXPECT_EQ(list->Text5->text(), "0");
  // Picks the second refined peak, which is appended to the buffer's list as number 3 and leaves
  // the refined list.
  list->Text5->setText("2");
  list->cmdInsert->click();
  EXPECT_EQ(p.NPeaks, 3);
  EXPECT_EQ(p.PeakPos[3], "30.0997");
  EXPECT_EQ(p.PeakD[3], "2.9666");  // 1.5406 / (2 sin 15.04985°)
  EXPECT_TRUE(list->Text2->toPlainText().startsWith("1) 29.3963"));
  EXPECT_FALSE(list->Text2->toPlainText().contains("2)"));
  // Removes 29.38 from the buffer's own list, so 30.12 becomes entry 1 and the inserted peak entry
  // 2.
  list->Text6->setText("1");
  list->cmdDelete->click();
  EXPECT_EQ(p.NPeaks, 2);
  test::TempDir dir;
  const std::string path = dir.path("refined.pks");
  ui.files = {path};
  list->cmdSave->click();
  // Entries keep the order in which they were added, so 30.12 precedes 30.0997. Its spacing field
  // is empty, which leaves three trailing blanks before the line end.
  EXPECT_EQ(test::ReadBytes(path), " 30.12   900   \r\n 30.0997   " + p.PeakInt[2] + "   2.9666\r\n");
  list->cmdBack->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form23>());

  // Quit of the Fit frame: the dead end with every frame hidden.
  f.Command15->click();
  EXPECT_TRUE(f.Frame4->isHidden());
  EXPECT_EQ(f.Text18->text(), "0 selected peaks");
  // Quit does not lead back to choosing a range; the test leaves through cmdMain.
  EXPECT_FALSE(f.cmdSelectRange->isEnabled());
  f.cmdMain->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form19>());
  EXPECT_EQ(store->FitMode, False);
}

TEST_F(PeakFitWindowTest, LoadedBackgroundThroughTheChooser) {
  // Buffer 2 holds a flat background of 120 on the profile's grid.
  ProfileBuffer& bk = store->Buf[2];
  test::FillSynthetic(bk);
  bk.Title = FixedTitle("synthetic BACKGROUND");
  // Only the permanent intensities are made flat, and the 120 found later in FitBkg shows that
  // they reach the fit.
  for (int i = 1; i <= 401; ++i) bk.YPerm[i] = Cell(120.0f);
  Form19& f = open(1);
  f.cmdSelectRange->click();
  f.Picture1_MouseDown(1, 0, FigX(29), 50);
  f.Picture1_MouseDown(1, 0, FigX(31), 50);
  f.optOK->click();
  // The profile has 401 points over 28..32, a step of 0.01, so 29..31 holds 2 / 0.01 + 1 = 201
  // points with both ends.
  ASSERT_EQ(f.model().f.NData, 201);
  f.Command2->click();
  Form21* chooser = app->windows.find<Form21>();
  ASSERT_NE(chooser, nullptr);
  // The option's index is the buffer number, here 2.
  chooser->opt[2]->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form21>());
  EXPECT_EQ(f.model().fit.BkgIsPolynomial, False);
  EXPECT_EQ(f.model().fit.FitBkg[1], 120.0f);
  // The background is cut to the selected range and counted from 1, so 201 is its last point; its
  // scale factor starts at 1.
  EXPECT_EQ(f.model().fit.FitBkg[201], 120.0f);
  EXPECT_EQ(f.model().fit.FitParam[77], 1.0f);
  EXPECT_EQ(f.model().f.BkgLoadPending, 0);
  // Reading the background from buffer 2 must leave the profile's own buffer current.
  EXPECT_EQ(store->CurBuf, 1);
  // The chooser closed without a choice disarms the second run.
  f.Command2->click();
  ASSERT_NE(app->windows.find<Form21>(), nullptr);
  // Closing without a choice has to clear the pending flag too, or a later profile choice could be
  // taken for a background.
  app->windows.find<Form21>()->close();
  flush();
  EXPECT_EQ(f.model().f.BkgLoadPending, 0);
}

TEST_F(PeakFitWindowTest, SatellitesDoNothingOnceThePeakFitWindowIsGone) {
  Form19& f = open(1);
  RangeAndLine(f);
  f.Command5->click();
  f.Command10->click();
  // A chooser left open when the window goes: its choice changes nothing.
  f.Command2->click();
  Form21* chooser = app->windows.find<Form21>();
  ASSERT_NE(chooser, nullptr);
  // Opened so that the test can tell the two satellites apart: this one closes with the peak fit
  // window, the chooser stays.
  f.cmdShowParam->click();
  ASSERT_TRUE(app->windows.isLoaded<Form20>());
  f.cmdMain->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form19>());
  EXPECT_FALSE(app->windows.isLoaded<Form20>());
  // The chooser's pointer is still valid here, because closing the peak fit window did not close
  // the chooser.
  chooser->opt[1]->click();
  flush();
  EXPECT_TRUE(ui.messageTexts().size() == 1u);  // only the instruction
}

TEST_F(PeakFitWindowTest, SecondFitStartsAfreshAndHelpButtonsShowTheirTexts) {
  Form19& f = open(1);
  RangeAndLine(f);
  EXPECT_FALSE(f.cmdSelectRange->isEnabled());
  test::FillSynthetic(store->Buf[3]);
  store->Buf[3].Lambda = 0;
  Form19& again = open(3);
  // The second load reuses the open window rather than making another, so everything left from the
  // first fit has to be reset.
  EXPECT_EQ(&again, &f);
  EXPECT_EQ(f.buffer(), 3);
  EXPECT_TRUE(f.cmdSelectRange->isEnabled());
  EXPECT_TRUE(f.Frame1->isHidden());
  EXPECT_EQ(f.Text8->text(), "l = 0");
  // Read-out without wavelength: d = 0.
  f.Picture1_MouseMove(0, 0, FigX(30), 50);
  EXPECT_EQ(f.Text10->text(), "30");
  EXPECT_EQ(f.Text15->text(), "0");
  f.Command1->click();
  Form5* help = app->windows.find<Form5>();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->Text1->toPlainText().toStdString(), store->HelpText[31]);
  // The help window stays open and its text is replaced, so the same pointer serves for both
  // buttons.
  f.Command16->click();
  EXPECT_EQ(help->Text1->toPlainText().toStdString(), store->HelpText[51]);
}

// Sends a press of the left button at figure point (x, y) to the picture.
void Press(PictureBox* pic, double x, double y, Qt::MouseButton button = Qt::LeftButton) {
  // Going through pixels and real mouse events also covers the conversion back to figure
  // millimetres, which direct calls of the handler skip.
  const QPointF px = pic->toPixel(x, y);
  QMouseEvent down(QEvent::MouseButtonPress, px, pic->mapToGlobal(px), button, button,
                   Qt::NoModifier);
  // sendEvent delivers at once, so the effect can be checked as soon as the function returns.
  QApplication::sendEvent(pic, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, px, pic->mapToGlobal(px), button, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(pic, &up);
}

// A recording page that hands its operations over when it is finished.
struct KeptPage : RecordingCanvas {
  // The page is portrait whatever orientation is asked for; the test reads only texts and the
  // closing operation. The vector passed in must outlive the page.
  explicit KeptPage(std::vector<CanvasOp>* out)
      : RecordingCanvas(UserScale{0, 0, 56.6929, 56.6929, false, 210, 297}), out_(out) {}
  ~KeptPage() override { *out_ = ops; }
  std::vector<CanvasOp>* out_;
};

TEST_F(PeakFitWindowTest, MouseClicksInThePictureDeleteAndPrintInTheParameterWindow) {
  Form19& f = open(1);
  // Clicks before "Select range" do nothing; then two real clicks.
  Press(f.Picture1, FigX(29), 50);
  Press(f.Picture1, FigX(31), 50);
  EXPECT_TRUE(f.optOK->isHidden());
  f.cmdSelectRange->click();
  // The upper limit is clicked first; the window must still sort the two into 29 and 31.
  Press(f.Picture1, FigX(31), 50);
  Press(f.Picture1, FigX(29), 50);
  EXPECT_EQ(f.Text16->text(), "lower limit = 29");
  EXPECT_EQ(f.Text17->text(), "upper limit = 31");
  f.optOK->click();
  EXPECT_EQ(f.model().f.NData, 201);
  f.cmdDefBkg->click();
  Press(f.Picture1, FigX(29), FigY(140));
  Press(f.Picture1, FigX(31), FigY(130));
  f.optOK->click();
  f.Command5->click();
  f.cmdSelPeaks->click();
  // Three widths and three Yes answers are queued for the three presses that follow.
  ui.inputs = {"0.1", "0.1", "0.1"};
  ui.answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Yes};
  for (double x : {29.4, 30.1, 30.5}) Press(f.Picture1, FigX(29) + 95.0 / 2 * (x - 29), 50);
  Press(f.Picture1, 60, 50, Qt::RightButton);  // ends the peak mode
  // Comes after the mode has ended, so the count must stay at three.
  Press(f.Picture1, 70, 50);
  EXPECT_EQ(f.Text18->text(), "3 selected peaks");
  f.Command10->click();
  f.cmdShowParam->click();
  Form20* par = app->windows.find<Form20>();
  ASSERT_NE(par, nullptr);
  // This first OK enables the start, which gives the later check that a deletion disables it
  // something to prove.
  ui.answers = {MsgAnswer::Yes};
  par->Command2->click();
  flush();
  ASSERT_TRUE(f.cmdStartFit->isEnabled());
  f.cmdShowParam->click();
  par = app->windows.find<Form20>();
  ASSERT_NE(par, nullptr);
  // Rows are six boxes long, so 12 holds the position of peak 3; after peak 2 is deleted it must
  // appear at index 6.
  const QString third = par->Text1[12]->text();
  par->Number[1]->click();  // delete peak 2
  EXPECT_EQ(par->Text4->text(), "2");
  EXPECT_EQ(par->Text1[6]->text(), third);
  EXPECT_TRUE(par->Text1[12]->text().isEmpty());
  EXPECT_EQ(f.model().fit.NFitPeaks, 2);
  EXPECT_FALSE(f.cmdStartFit->isEnabled());  // until the next OK
  ui.clear();
  // The buttons count from 0, so this asks for peak 7 while two are left and is refused.
  par->Number[6]->click();
  EXPECT_EQ(ui.lastMessage()->text, "Unacceptable peak number");
  std::vector<CanvasOp> printed;
  ui.printer = [&](PrintOrientation) { return std::make_unique<KeptPage>(&printed); };
  par->Command1->click();
  bool heading = false, scale = false;
  for (const auto& op : printed) {
    heading |= op.kind == CanvasOp::Print && op.text == "FWHM (right)";
    scale |= op.kind == CanvasOp::Print && op.text == "Calculated background Y=A + BX + CX^2 + DX^3";
  }
  EXPECT_TRUE(heading);
  EXPECT_TRUE(scale);
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back().kind, CanvasOp::EndDoc);
}

}  // namespace

namespace {

// The two listed peaks of the synthetic profile, confirmed, and a first
// Start fit: the results window is open.
Form22* StartTheTwoPeakFit(PeakFitWindowTest& t, Form19& f, ProfileStore& store,
                           ScriptedUi& ui, App& app) {
  // Each step opens the frame the next one needs, so the order is fixed: range and line, peak
  // list, parameters, start.
  t.RangeAndLine(f);
  f.Command5->click();
  test::StoreTwoPeakList(store.Buf[1], ui);
  f.cmdLoadPeaks->click();
  f.Command10->click();
  f.cmdShowParam->click();
  ui.answers = {MsgAnswer::Yes};
  app.windows.find<Form20>()->Command2->click();
  // Lets the confirmed parameter window go before the fit starts.
  flush();
  f.cmdStartFit->click();
  return app.windows.find<Form22>();
}

// "Quit" of the Fit frame ends the fit and the commands of its windows:
// the results and parameter windows close, and a results window that is
// still about neither continues nor stops anything.
TEST_F(PeakFitWindowTest, QuitOfTheFitFrameEndsTheFitAndItsWindows) {
  Form19& f = open(1);
  ASSERT_NE(StartTheTwoPeakFit(*this, f, *store, ui, *app), nullptr);
  // Reopened beside the results so that Quit has both windows to close.
  f.cmdShowParam->click();
  ASSERT_TRUE(app->windows.isLoaded<Form20>());
  f.Command15->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form22>());
  EXPECT_FALSE(app->windows.isLoaded<Form20>());
  EXPECT_FALSE(f.model().FitInProgress());
  // A results window opened anyway: Continue and Stop do nothing.
  Form22& res = app->windows.open<Form22>();
  // A copy, taken to show that neither button below alters a parameter.
  const FitVector param = f.model().fit.FitParam;
  ui.clear();
  res.Command1->click();
  flush();
  EXPECT_TRUE(ui.calls.empty()) << ui.calls[0].text;
  EXPECT_FALSE(app->windows.isLoaded<Form22>());
  Form22& again = app->windows.open<Form22>();
  again.Command2->click();
  flush();
  EXPECT_TRUE(ui.calls.empty());
  // A stop request left set here could end the next fit early, so Stop without a running fit must
  // not raise it.
  EXPECT_EQ(f.model().fit.FitStopRequested, False);
  EXPECT_EQ(f.model().fit.FitParam, param);
  EXPECT_FALSE(app->windows.isLoaded<Form22>());
}

// A start refused after a fit (an intensity typed "1e39") leaves no results
// of the earlier fit on show.
TEST_F(PeakFitWindowTest, ARefusedStartClosesTheEarlierResults) {
  Form19& f = open(1);
  ASSERT_NE(StartTheTwoPeakFit(*this, f, *store, ui, *app), nullptr);
  f.cmdShowParam->click();
  Form20* par = app->windows.find<Form20>();
  ASSERT_NE(par, nullptr);
  // The number is well formed, so OK accepts it, but it exceeds the largest float, about 3.4e38;
  // the refusal comes only at the start.
  par->Text1[1]->setText("1e39");
  ui.answers = {MsgAnswer::Yes};
  par->Command2->click();
  flush();
  // Drops the record of the OK question, so that what follows counts only the start's own message.
  ui.clear();
  f.cmdStartFit->click();
  flush();
  ASSERT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_EQ(ui.messageTexts()[0],
            "The peak 1 intensity is too large or not a number. Give it again in the parameter "
            "window.");
  // The results of the first fit were still open until this start, so the refusal itself has to
  // close them.
  EXPECT_FALSE(app->windows.isLoaded<Form22>());
  EXPECT_FALSE(f.model().FitInProgress());
}

}  // namespace
