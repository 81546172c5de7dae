/*
 * Runs the windows in which the user picks one of the buffers. The base class builds the rows and
 * turns a checked option into opt_Click(k); each window fills its rows at load, and its click
 * handler passes the choice to the store and closes the window. The close box takes the other
 * path, through Abandon, so a road ends either by choice or by abandonment. Form21 and Form32
 * report to their opener through hooks, which are taken out before use so that each runs at most
 * once.
 */
#include "shell/forms/choosers.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include "shell/forms/controls.h"
#include "shell/forms/dispatcher.h"
#include "shell/roads.h"

namespace torvel {

ChooserForm::ChooserForm(App& a, const char* caption) : Form(a) {
  setWindowTitle(QString::fromUtf8(caption));
  auto* grid = new QGridLayout(this);
  // Index 0 of both arrays stays null so that k is the buffer number: buffer 3 is opt[3] in grid
  // row 2.
  for (int k = 1; k <= NBuffers; ++k) {
    opt[k] = MakeBufferOption(this, k);
    Text[k] = MakeTitleBox(this, k);
    grid->addWidget(opt[k], k - 1, 0);
    grid->addWidget(Text[k], k - 1, 1);
  }
  OnChecked(opt[1], this, [this] { optA_Click(); });
  OnChecked(opt[2], this, [this] { optB_Click(); });
  OnChecked(opt[3], this, [this] { optC_Click(); });
  OnChecked(opt[4], this, [this] { optD_Click(); });
  OnChecked(opt[5], this, [this] { optE_Click(); });
  OnChecked(opt[6], this, [this] { optF_Click(); });
}

void ChooserForm::ShowRows(const ChooserRows& rows) {
  for (int k = 1; k <= NBuffers; ++k) {
    Text[k]->setText(QString::fromStdString(rows.text[k]));
    // Clearing an option does not reach opt_Click, because OnChecked passes on only the change to
    // checked.
    opt[k]->setChecked(false);
    opt[k]->setEnabled(rows.enabled[k]);
  }
}

// Reached by the close box but not by Windows::close, which hides the window and defers its
// deletion without a close event. A choice therefore does not also run Abandon.
void ChooserForm::closeEvent(QCloseEvent* e) {
  Abandon();
  e->accept();
}

// Form16 ---------------------------------------------------------------

Form16::Form16(App& a) : ChooserForm(a, "Select buffer (form 16)") {}

void Form16::Form_Load() {
  ProfileStore& s = store();
  // The road is fixed at load. The click and the close box both use this copy, even if CalibMode
  // changes while the window is open.
  calibration_ = s.CalibMode != False;
  ChooserRows rows = ListChooserRows(s);
  ShowRows(rows);
  ApplyAllEmptyRule(s, rows, true);
}

void Form16::opt_Click(int k) {
  App& a = app;
  // Copied before the close, so the step that follows needs nothing from the closed window.
  const bool calibration = calibration_;
  a.windows.close<Form16>();
  TakeStep(a, PickCalibrationOrBkgBuffer(a.store, a.ui, calibration, k));
}

void Form16::Abandon() { AbandonCalibrationOrBkgChooser(store(), calibration_); }

// The close comes first because open() would only show a loaded Form16 again, with its old
// calibration_. The store is prepared before the opening, since Form_Load reads its mode and rows
// from there.
void StartBkgStore(App& app, int sourceBuf) {
  app.windows.close<Form16>();
  BeginBkgStore(app.store, sourceBuf);
  app.windows.open<Form16>();
}

// Form17 ---------------------------------------------------------------

Form17::Form17(App& a) : ChooserForm(a, "Select buffer (form 17)") {}

void Form17::Form_Load() { ShowRows(ListChooserRows(store())); }

void Form17::opt_Click(int k) {
  ProfileStore& s = store();
  App& a = app;
  ChooseBuffer(s, k);
  // Closed before the erase is started: Windows::close does nothing while a dialog is open, so a
  // confirmation shown first would keep the window.
  a.windows.close<Form17>();
  ChooseBufferToErase(s, a.ui, k);
}

// Form21 ---------------------------------------------------------------

Form21::Form21(App& a) : ChooserForm(a, "Select buffer (Form21)") {}

void Form21::Form_Load() { ShowRows(ListBkgSourceRows(store())); }

void Form21::opt_Click(int k) {
  int n = TakeBkgFromBuffer(store(), ui(), k);
  if (n == 0) {
    // With 0 points the window stays open and keeps its hooks. The option is cleared because only
    // a new change to checked makes the same buffer act again.
    opt[k]->setChecked(false);
    return;
  }
  // Both hooks are emptied before the close and the second run is called from a local, so it may
  // open a new chooser with hooks of its own.
  std::function<void(int)> secondRun = std::move(BackgroundLoaded);
  BackgroundLoaded = nullptr;
  Abandoned = nullptr;
  app.windows.close<Form21>();
  if (secondRun) secondRun(n);
}

void Form21::Abandon() {
  std::function<void()> abandoned = std::move(Abandoned);
  Abandoned = nullptr;
  BackgroundLoaded = nullptr;
  if (abandoned) abandoned();
}

Form21& OpenBkgSourceChooser(App& app, std::function<void(int n)> secondRun,
                             std::function<void()> abandoned) {
  // A chooser left from an earlier run goes without its hooks being called; the new hooks belong
  // to the new window alone.
  app.windows.close<Form21>();
  Form21& f = app.windows.open<Form21>();
  f.BackgroundLoaded = std::move(secondRun);
  f.Abandoned = std::move(abandoned);
  return f;
}

// Form27 ---------------------------------------------------------------

Form27::Form27(App& a) : ChooserForm(a, "Select buffer (Form27)") {}

void Form27::Form_Load() {
  cell_ = store().CellMode != False;
  ShowRows(ListChooserRows(store()));
}

void Form27::opt_Click(int k) {
  ProfileStore& s = store();
  App& a = app;
  const Step st = PickCellBuffer(s, k, cell_);
  a.windows.close<Form27>();
  // Any other step ends the road here, with the chooser already closed.
  if (st.next != Next::CellRefinement) return;
  TakeStep(a, st);
  // The window declined at its load: it goes again.
  if (EndCellRefinementStart(s)) a.nav().CloseCellRefinement();
}

void Form27::Abandon() { AbandonCellChooser(store(), cell_); }

// Form32 ---------------------------------------------------------------

Form32::Form32(App& a) : ChooserForm(a, "Select buffer (Form32)") {
  setWindowModality(Qt::ApplicationModal);
}

void Form32::Form_Load() {
  ChooserRows rows = ListChooserRows(store());
  ShowRows(rows);
  ApplyAllEmptyRule(store(), rows, false);
}

// Replaces the enabled states set by ShowRows, so it has to run after Form_Load.
void Form32::SetAllowed(const BufferMask& allowed) {
  for (int k = 1; k <= NBuffers; ++k) opt[k]->setEnabled(allowed[k]);
}

void Form32::opt_Click(int k) {
  ChooseBuffer(store(), k);
  std::function<void(int)> chosen = std::move(Chosen);
  Chosen = nullptr;
  Closed = nullptr;
  app.windows.close<Form32>();
  if (chosen) chosen(k);
}

void Form32::Abandon() {
  std::function<void()> closed = std::move(Closed);
  Closed = nullptr;
  Chosen = nullptr;
  if (closed) closed();
}

// Waits in a nested event loop, which a choice, the close box or the window's destruction ends. A
// click on buffer 3 sets result to 3 and quits; the other two leave it empty. The window is loaded
// first and shown later so that the allowed buffers are set before it appears.
std::optional<int> Form32::ChooseTarget(App& app, const BufferMask& allowed) {
  app.windows.close<Form32>();
  QPointer<Form32> f = &app.windows.load<Form32>();
  f->SetAllowed(allowed);
  std::optional<int> result;
  QEventLoop loop;
  f->Chosen = [&](int k) {
    result = k;
    loop.quit();
  };
  f->Closed = [&] { loop.quit(); };
  // Unloaded by anyone else: the wait ends without a choice.
  QObject::connect(f.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
  f->show();
  f->raise();
  f->activateWindow();
  loop.exec();
  // The hooks refer to result and loop on this stack frame, so a window that outlives the wait
  // must not keep them.
  if (f) {
    f->Chosen = nullptr;
    f->Closed = nullptr;
  }
  return result;
}

}  // namespace torvel
