/*
 * Shows an enlarged part of a figure for one of two routes and closes it the way that route needs.
 * Both openers take a fresh window, draw into Picture1 and let ZoomFigureDrawn work on st_ before
 * Push copies the view to the widgets. The route kept in st_ then decides what a pick, a buffer
 * change or the close box leads to. Finish is the common way out: it closes the window first, then
 * runs the store's closing step and tells the opener.
 */
#include "display/forms/zoom_window.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "display/forms/multiprofile.h"
#include "display/forms/figure_view.h"
#include "display/forms/picture_box.h"
#include "display/forms/bitmap_window.h"
#include "shell/forms/controls.h"

namespace torvel {

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int x, int y) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setGeometry(x, y, 100, 26);
  return b;
}

// Each opening starts from the design state: a window still open from the
// other route is closed first, the way its own button would close it.
Form15& FreshZoomWindow(App& app) {
  // close() passes through closeEvent and Finish, so the old route gets its closing steps,
  // onReturn included. The second close removes a window that has no route and was therefore not
  // unloaded by Finish.
  if (Form15* old = app.windows.find<Form15>()) old->close();
  app.windows.close<Form15>();
  return app.windows.open<Form15>();
}

}  // namespace

Form15::Form15(App& a) : Form(a) {
  setWindowTitle("Zoom");
  setFixedSize(600, 410);

  Picture1 = new PictureBox(kTallFigureScale, this);
  Picture1->setObjectName("Picture1");
  Picture1->move(8, 8);
  cmdCancel = MakeButton(this, "cmdCancel", "Cancel ", 486, 8);
  cmdRet = MakeButton(this, "cmdRet", "Return", 486, 42);
  Command1 = MakeButton(this, "Command1", "Bitmap", 486, 76);
  Text1 = MakeBox(this, "Text1", 8, 380, 170);
  Text2 = MakeBox(this, "Text2", 184, 380, 140);
  Text3 = MakeBox(this, "Text3", 330, 380, 100);

  connect(cmdCancel, &QPushButton::clicked, this, &Form15::cmdCancel_Click);
  connect(cmdRet, &QPushButton::clicked, this, &Form15::cmdRet_Click);
  connect(Command1, &QPushButton::clicked, this, &Form15::Command1_Click);
  connect(Picture1, &PictureBox::MouseMove, this, &Form15::Picture1_MouseMove);
  connect(Picture1, &PictureBox::MouseDown, this, &Form15::Picture1_MouseDown);
}

void Form15::Form_Load() {
  // The openers fill st_ only after the window is open, since this reset would wipe their route
  // and buffer.
  st_ = ZoomState{};
  st_.view.cursorLineVisible = false;
  Push();
}

Form15& Form15::ShowMultiprofileZoom(App& app, float selXmin, float selXmax, float selYtop) {
  Form15& f = FreshZoomWindow(app);
  f.st_.route = ZoomRoute::Multiprofile;
  // Each route leaves one of the two closing buttons enabled: Cancel here, Return for the
  // explorer.
  f.st_.view.returnEnabled = false;
  MultiFigure from;
  if (Form2* m = app.windows.find<Form2>()) from = m->state().figure;
  ProfileStore& s = app.store;
  f.st_.b = TakeMultiprofileZoomBuffer(s);
  DrawMultiprofileZoom(s, app.ui, f.Picture1->canvas(), from, f.st_.b, selXmin, selXmax, selYtop);
  f.NoteShownBuffers(true);
  // The channel test takes the first step of the buffer's own profile.
  const ProfileBuffer& p = s.Buf[f.st_.b];
  // With the first abscissas at 10.00 and 10.02 the step passed on is 0.02.
  ZoomFigureDrawn(s, f.st_, p.XPerm[2].f() - p.XPerm[1].f());
  f.st_.view.cancelCaption = "Undo Zoom";
  f.Push();
  return f;
}

Form15& Form15::OpenExplorerZoom(App& app, ExplorerZoomRoute route) {
  Form15& f = FreshZoomWindow(app);
  f.st_.route = ZoomRoute::Explorer;
  // Must precede NoteShownBuffers(false), which reads the buffer from st_.b.
  f.st_.b = route.b;
  f.NoteShownBuffers(false);
  f.st_.view.cancelEnabled = false;
  f.st_.view.returnEnabled = true;
  // Drawing sets TmpX, so it has to come before the step is taken from TmpX two lines below.
  if (route.draw) route.draw(f.Picture1->canvas());
  ProfileStore& s = app.store;
  ZoomFigureDrawn(s, f.st_, s.TmpX[2].f() - s.TmpX[1].f());
  f.st_.view.cursorLineVisible = true;
  f.st_.view.cursorLineX = 0;
  // Moved last, because the lines above still use route.b and route.draw.
  f.explorer_ = std::move(route);
  f.Push();
  return f;
}

void Form15::Push() {
  const ZoomView& v = st_.view;
  SetText(Text1, v.xPosReadout);
  SetText(Text2, v.dReadout);
  SetText(Text3, v.intensityReadout);
  cmdCancel->setText(QString::fromStdString(v.cancelCaption));
  cmdCancel->setEnabled(v.cancelEnabled);
  cmdRet->setEnabled(v.returnEnabled);
  ShowExplorerLine(*Picture1, v.cursorLineVisible, v.cursorLineX);
}

void Form15::Picture1_MouseMove(int /*button*/, int /*shift*/, double x, double y) {
  ZoomMouseMove(store(), st_, ui().decimalSeparator(), x, y);
  Push();
}

// Only the right button picks. When no peak is found there is nothing to report, and in the
// Multiprofile route no callback is made.
void Form15::Picture1_MouseDown(int button, int /*shift*/, double /*x*/, double /*y*/) {
  if (button != kRightButton) return;
  const std::optional<ZoomPick> pick = ZoomPickPeak(store(), ui(), st_, Picture1->canvas());
  if (pick && st_.route == ZoomRoute::Explorer && explorer_.onPick) explorer_.onPick(*pick);
}

void Form15::Finish(bool undo) {
  // Closing can send a close event, which calls Finish again; the flag turns that second call into
  // a no-op, so the closing steps run once.
  if (finishing_) return;
  finishing_ = true;
  // Everything needed after the close is taken into locals here, as the window and its members may
  // then be gone.
  App& a = app;
  const ZoomRoute route = st_.route;
  std::function<void()> onReturn = std::move(explorer_.onReturn);
  a.windows.close<Form15>();
  if (undo) {
    ZoomUndo(a.store);
    // Form2 may have been closed meanwhile; then only the store is put back.
    if (Form2* m = a.windows.find<Form2>()) {
      a.windows.open<Form2>();
      m->ZoomUndone();
    }
  } else {
    ZoomReturn(a.store);
    if (route == ZoomRoute::Explorer && onReturn) onReturn();
  }
}

// With all set, the buffers in DispList are watched, otherwise just st_.b. Generations are noted
// for every buffer, but FollowBuffers compares only those marked in shown_.
void Form15::NoteShownBuffers(bool all) {
  const ProfileStore& s = store();
  shown_.fill(false);
  if (all) {
    for (int k = 1; k <= NBuffers; ++k)
      if (IsBuffer(s.DispList[k])) shown_[s.DispList[k]] = true;
  } else if (IsBuffer(st_.b)) {
    shown_[st_.b] = true;
  }
  for (int b = 1; b <= NBuffers; ++b) shownGeneration_[b] = s.Buf[b].Generation;
}

void Form15::FollowBuffers() {
  for (int b = 1; b <= NBuffers; ++b) {
    if (!shown_[b] || store().Buf[b].Generation == shownGeneration_[b]) continue;
    Finish(st_.route == ZoomRoute::Multiprofile);
    // Finish has closed the window, so the loop must not touch its members again; one changed
    // buffer is enough.
    return;
  }
}

void Form15::cmdCancel_Click() {
  // The handler is public and can be called without a click, so it checks the enabled state
  // itself.
  if (cmdCancel->isEnabled()) Finish(true);
}

void Form15::cmdRet_Click() {
  if (cmdRet->isEnabled()) Finish(false);
}

void Form15::closeEvent(QCloseEvent* e) {
  // The close box ends the zoom of the route that opened the window.
  switch (st_.route) {
    case ZoomRoute::Multiprofile: Finish(true); break;
    case ZoomRoute::Explorer: Finish(false); break;
    // With no route there is nothing to undo or return to, and the event is simply accepted.
    case ZoomRoute::None: break;
  }
  e->accept();
}

void Form15::Command1_Click() {
  store().BitmapSource = BitmapSourceCode(BitmapSource::Zoom);
  app.windows.open<Form36>();
}

}  // namespace torvel
