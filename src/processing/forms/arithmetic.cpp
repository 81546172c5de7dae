/*
 * Lets the user pick an arithmetic operation, hands it to the processing functions and then
 * decides which window comes next. Loading fills view_ and the working buffer b_; choosing Y1 or
 * Y2 replaces b_, and Push copies view_ to the controls. Single-profile buttons run through Single
 * on b_, the two-profile buttons through Combine on the ticked buffers. Both take what they need
 * into locals before closing the form, and use no member of it afterwards.
 */
#include "processing/forms/arithmetic.h"

#include <QGroupBox>
#include <QSignalBlocker>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "display/forms/picture_box.h"
#include "processing/forms/arithmetic_result.h"
#include "shell/forms/controls.h"
#include "shell/forms/help_window.h"

namespace torvel {

Form8::Form8(App& a) : Form(a) {
  setWindowTitle("Mathematical manipulation");
  setFixedSize(330, 330);

  // Positions are fixed pixels inside the parent, which fits the fixed window size; a wider button
  // or another row means moving its neighbours by hand. Every control has a Qt parent, which
  // deletes it.
  Frame1 = new QGroupBox("Single profile operations", this);
  Frame1->setObjectName("Frame1");
  Frame1->setGeometry(8, 8, 314, 100);
  cmdAdd = MakeButton(Frame1, "cmdAdd", "Y=Y+K", 10, 26, 92, 28);
  cmdProd = MakeButton(Frame1, "cmdProd", "Y=Y*K", 111, 26, 92, 28);
  cmdLogY = MakeButton(Frame1, "cmdLogY", "Y = ln Y", 212, 26, 92, 28);
  cmdExpY = MakeButton(Frame1, "cmdExpY", "Y=EXP(Y)", 10, 62, 92, 28);
  cmdSumX = MakeButton(Frame1, "cmdSumX", "X=X+K", 111, 62, 92, 28);

  Frame2 = new QGroupBox("Two profiles operations", this);
  Frame2->setObjectName("Frame2");
  Frame2->setGeometry(8, 116, 314, 166);
  optY1 = new QRadioButton("Y=Y1", Frame2);
  optY1->setObjectName("optY1");
  optY1->setGeometry(14, 28, 80, 22);
  Label1 = new QLabel("Define Y", Frame2);
  Label1->setObjectName("Label1");
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setGeometry(112, 28, 90, 22);
  optY2 = new QRadioButton("Y=Y2", Frame2);
  optY2->setObjectName("optY2");
  optY2->setGeometry(222, 28, 80, 22);
  Command3 = MakeButton(Frame2, "Command3", "?", 145, 54, 24, 24);
  Command1 = MakeButton(Frame2, "Command1", "Y=Y1+Y2", 30, 92, 110, 28);
  Command2 = MakeButton(Frame2, "Command2", "Y=Y1-Y2", 174, 92, 110, 28);
  Command4 = MakeButton(Frame2, "Command4", "?", 73, 126, 24, 24);
  Command6 = MakeButton(Frame2, "Command6", "?", 217, 126, 24, 24);

  Command5 = MakeButton(this, "Command5", "Cancel", 115, 292, 100, 28);

  OnChecked(optY1, this, [this] { optY1_Click(); });
  OnChecked(optY2, this, [this] { optY2_Click(); });
  connect(cmdAdd, &QPushButton::clicked, this, &Form8::cmdAdd_Click);
  connect(cmdProd, &QPushButton::clicked, this, &Form8::cmdProd_Click);
  connect(cmdLogY, &QPushButton::clicked, this, &Form8::cmdLogY_Click);
  connect(cmdExpY, &QPushButton::clicked, this, &Form8::cmdExpY_Click);
  connect(cmdSumX, &QPushButton::clicked, this, &Form8::cmdSumX_Click);
  connect(Command1, &QPushButton::clicked, this, &Form8::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form8::Command2_Click);
  connect(Command5, &QPushButton::clicked, this, &Form8::Command5_Click);
  connect(Command3, &QPushButton::clicked, this, &Form8::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &Form8::Command4_Click);
  connect(Command6, &QPushButton::clicked, this, &Form8::Command6_Click);
}

void Form8::Form_Load() {
  // Runs first because it resets the frames and the Y choice that Push shows at the end.
  ArithLoad(store(), view_);
  // One profile: the one Display and Work shows.
  b_ = store().CurBuf;
  // CurBuf is only the fallback: with one profile selected, the buffer shown by Display and Work
  // wins if that window reports one.
  if (store().NSelected == 1)
    if (const std::optional<int> shown = app.nav().DisplayAndWorkBuffer()) b_ = *shown;
  // These two entries serve FollowBuffers only; with any other number of profiles they keep the
  // value they had.
  if (store().NSelected == 2) {
    y_[1] = store().DispList[1];
    y_[2] = store().DispList[2];
  }
  Push();
}

void Form8::FollowBuffers() {
  const ProfileStore& s = store();
  auto gone = [&s](int b) {
    // The IsBuffer test comes first so that an entry naming no buffer is neither looked up nor
    // counted as erased.
    return IsBuffer(b) && (s.Buf[b].IsEmpty() || s.Buf[b].NPtsPerm < 1);
  };
  // In a two-profile figure the loss of either profile closes the window, even if the other one is
  // the chosen Y.
  if (gone(b_) || gone(y_[1]) || gone(y_[2])) app.windows.close<Form8>();
}

void Form8::Push() {
  Frame1->setEnabled(view_.singleOpsEnabled);
  Frame2->setEnabled(view_.twoProfileOpsEnabled);
  // The window shows its state: no handler runs for it.
  const QSignalBlocker b1(optY1), b2(optY2);
  optY1->setChecked(view_.y1Chosen);
  optY2->setChecked(view_.y2Chosen);
}

void Form8::optY1_Click() {
  // With two profiles the upper frame starts disabled; the choice enables it in view_, and Push
  // makes that visible. From then on the single-profile buttons change the buffer returned here.
  b_ = ArithChooseY(store(), view_, 1);
  Push();
}

void Form8::optY2_Click() {
  b_ = ArithChooseY(store(), view_, 2);
  Push();
}

void Form8::Single(ArithOp op) {
  ProfileStore& s = store();
  App& a = app;
  // Copied before the window closes, since the redraw below still needs it.
  const int b = b_;
  const ArithOutcome out = ArithSingle(s, a.ui, b, op);
  // Without a usable K the window stays, so the user can try again or pick another operation.
  if (out == ArithOutcome::KeptOpen) return;
  if (out == ArithOutcome::Abandoned) {
    BackToOpener();
    return;
  }
  a.windows.close<Form8>();
  // Just one of the two callbacks runs: the Multiprofile redraw if Y was chosen as Y1 or Y2, which
  // set KeepTemp, otherwise the redraw of buffer b in Display and Work.
  RedrawAfterArithSingle(
      s, b, [&a] { a.nav().RedrawMultiprofile(); },
      [&a](int shown) { a.nav().RedrawDisplayAndWork(shown); });
}

void Form8::cmdAdd_Click() { Single(ArithOp::AddK); }
void Form8::cmdProd_Click() { Single(ArithOp::ProdK); }
void Form8::cmdExpY_Click() { Single(ArithOp::ExpY); }
void Form8::cmdLogY_Click() { Single(ArithOp::LogY); }
void Form8::cmdSumX_Click() { Single(ArithOp::SumX); }

void Form8::Combine(TwoOp op) {
  ProfileStore& s = store();
  App& a = app;
  const TwoProfileOutcome out = CombineTwoProfiles(s, a.ui, op);
  // The window closes for a refusal too; its message has been shown by then, and no result window
  // follows.
  a.windows.close<Form8>();
  if (!out.ok) return;
  // The x window of the Multiprofile figure the two profiles came from.
  double xmin = s.Plot.PlotXMin, xmax = s.Plot.PlotXMax;
  a.nav().MultiprofileXWindow(xmin, xmax);
  Form30::ShowResult(a, op, out.y1, xmin, xmax);
}

void Form8::Command1_Click() { Combine(TwoOp::Sum); }
void Form8::Command2_Click() { Combine(TwoOp::Difference); }

void Form8::BackToOpener() {
  App& a = app;
  // Read before closing, because store() belongs to the form. One selected profile leads back to
  // Display and Work, several to Multiprofile, and none leaves opener null, so nothing is raised.
  const int n = store().NSelected;
  a.windows.close<Form8>();
  QWidget* opener = nullptr;
  if (n == 1) opener = a.nav().DisplayAndWorkWindow();
  if (n > 1) opener = a.nav().MultiprofileWindow();
  if (opener) {
    opener->show();
    opener->raise();
  }
}

// Cancel leaves the same way as an operation that ended Abandoned.
void Form8::Command5_Click() { BackToOpener(); }

void Form8::Command3_Click() { ShowHelp(app, HelpTopic::DefineY); }
void Form8::Command4_Click() { ShowHelp(app, HelpTopic::SumY1Y2); }
void Form8::Command6_Click() { ShowHelp(app, HelpTopic::DifferenceY1Y2); }

}  // namespace torvel
