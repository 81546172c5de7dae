/*
 * Draws an arithmetic result, tracks the pointer over it and passes it on to be stored. ShowResult
 * puts the operation and the buffer in app-level state, which Form29 reads after it has closed,
 * and records the generation of both source buffers. FollowBuffers compares those numbers later
 * and ends the result when one has moved, while ResultStored updates them so that a store into a
 * source does not end it.
 */
#include "processing/forms/arithmetic_result.h"

#include <QLineEdit>
#include <QPushButton>

#include "display/forms/picture_box.h"
#include "display/plot_frame.h"
#include "processing/forms/result_store.h"
#include "shell/forms/controls.h"

namespace torvel {

Form30::Form30(App& a) : Form(a) {
  setWindowTitle("Form30");
  setFixedSize(640, 474);
  Picture1 = new PictureBox(kTallFigureScale, this);
  Picture1->setObjectName("Picture1");
  Picture1->move(8, 8);
  Picture2 = new PictureBox(kLegendScale, this);
  Picture2->setObjectName("Picture2");
  Picture2->move(8, 384);
  const int bx = 486;
  Text1 = MakeBox(this, "Text1", "Text1", bx, 8, 146);
  Text2 = MakeBox(this, "Text2", "Text2", bx, 36, 146);
  Text3 = MakeBox(this, "Text3", " Text3", bx, 64, 146);
  cmdSave = MakeButton(this, "cmdSave", "Save", bx, 110, 118, 26);
  cmdCancel = MakeButton(this, "cmdCancel", "Return", bx, 144, 118, 26);
  connect(cmdSave, &QPushButton::clicked, this, &Form30::cmdSave_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &Form30::cmdCancel_Click);
  connect(Picture1, &PictureBox::MouseMove, this, &Form30::Picture1_MouseMove);
}

Form30& Form30::ShowResult(App& app, TwoOp op, int y1, double xmin, double xmax) {
  ArithResultFields& fields = app.formState<ArithResultFields>();
  fields.op = op;
  fields.b = y1;
  Form30& f = app.windows.open<Form30>();
  f.Picture1->cls();
  f.Picture2->cls();
  f.fig_ = ShowArithResult(app.store, app.ui, f.Picture1->canvas(), f.Picture2->canvas(), y1, op,
                           xmin, xmax);
  f.Picture1->update();
  f.Picture2->update();
  // Slot 0 stays unused so that k matches DispList. An entry that is no buffer becomes 0, which
  // FollowBuffers skips before it would index Buf.
  for (int k = 1; k <= 2; ++k) {
    const int b = app.store.DispList[k];
    f.sources_[k] = IsBuffer(b) ? b : 0;
    f.sourceGeneration_[k] = f.sources_[k] ? app.store.Buf[b].Generation : 0;
  }
  return f;
}

void Form30::FollowBuffers() {
  for (int k = 1; k <= 2; ++k) {
    const int b = sources_[k];
    if (b == 0 || store().Buf[b].Generation == sourceGeneration_[k]) continue;
    app.windows.close<Form29>();
    cmdCancel_Click();
    // One changed source is enough, and cmdCancel_Click has closed this window, so the loop must
    // not go on reading its members.
    return;
  }
}

void Form30::ResultStored(int b) {
  // The loop has no early exit: a buffer that fills both slots gets both generations refreshed.
  for (int k = 1; k <= 2; ++k)
    if (sources_[k] == b) sourceGeneration_[k] = store().Buf[b].Generation;
}

void Form30::cmdCancel_Click() {
  // Store and app are taken as local references first, so nothing after the close reads a member
  // of the window.
  ProfileStore& s = store();
  App& a = app;
  a.windows.close<Form30>();
  ClearArithResult(s.ArithResult);
  // Multiprofile's commands come back and the scales are its figure's
  // again.
  if (!a.nav().ReturnToMultiprofile()) {
    SetPlotScale(s, s.CurBuf, s.Plot.PlotXMin, s.Plot.PlotXMax, s.Plot.PlotYMin, s.Plot.PlotYMax);
  }
}

void Form30::cmdSave_Click() {
  BeginResultStore(store(), app.formState<ArithResultFields>().b);
  app.windows.close<Form29>();
  app.windows.open<Form29>();
}

void Form30::Picture1_MouseMove(int, int, double x, double y) {
  const ResultReadout r = ResultMouseMove(store(), fig_, app.formState<ArithResultFields>().b,
                                          ui().decimalSeparator(), x, y);
  if (r.xPosReadout.empty()) return;
  Text1->setText(QString::fromStdString(r.xPosReadout));
  Text2->setText(QString::fromStdString(r.dReadout));
  Text3->setText(QString::fromStdString(r.intensityReadout));
}

}  // namespace torvel
