#include "shell/forms/dispatcher.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "formats/format_choice.h"
#include "shell/dispatch.h"
#include "shell/forms/main_menu.h"
#include "shell/forms/wavelength_dialog.h"

namespace torvel {

void LoadAndShowProfile(App& app, int& b, bool displayOnly, int& err) {
  ProfileStore& s = app.store;
  err = 0;
  if (b < 1 || b > NBuffers) {
    err = 1;
    return;
  }
  if (!displayOnly && !s.ManipMode && !s.FitMode) {
    err = ReadFileIntoBuffer(s, app.ui, b, [&app] { return ShowWavelengthDialog(app); });
    if (err) return;
  }
  const bool reset = WorkingCopyDiffers(s.Buf[b]);
  CopyPermToTemp(s.Buf[b]);
  // Windows of other roads that showed the old working copy follow before
  // this road draws.
  if (reset) {
    const QWidget* target = app.nav().RoadWindow();
    for (const QPointer<Form>& f : app.windows.loadedForms())
      if (!f.isNull() && f.data() != target && app.windows.holds(f.data())) f->WorkingCopyReset(b);
  }
  if (s.ManipMode) {
    app.nav().OpenManipulation();
    err = app.nav().DrawProfileInWindow(b);
  } else if (s.FitMode) {
    app.nav().OpenPeakFit();
    err = app.nav().DrawProfileInWindow(b);
  } else if (s.Buf[b].Is(FileFormat::IcddCard)) {
    app.nav().OpenCardViewer();
  } else {
    app.nav().OpenDisplayAndWork();
    err = app.nav().DrawProfileInWindow(b);
  }
}

namespace {

// Runs its function at the first expose of the window it watches, after
// the events already queued, then goes away (with the window at latest).
class ExposeWatcher : public QObject {
 public:
  ExposeWatcher(QWindow* w, std::function<void()> f) : QObject(w), f_(std::move(f)) {
    w->installEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWindow*>(o);
    if (e->type() == QEvent::Expose && w && w->isExposed() && f_) {
      w->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        std::function<void()> f = std::move(f_);
        deleteLater();
        f();
      });
    }
    return false;
  }

 private:
  std::function<void()> f_;
};

}  // namespace

void WhenExposed(QWidget& w, std::function<void()> f) {
  QWindow* h = w.windowHandle();
  if (w.isVisible() && h && !h->isExposed())
    new ExposeWatcher(h, std::move(f));
  else
    f();
}

void ShowMainMenu(App& app) {
  if (!app.windows.isLoaded<Form1>()) return;
  Form1& menu = app.windows.open<Form1>();
  QPointer<Form1> m(&menu);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    QWindow* h = w->windowHandle();
    if (w == &menu || !w->isVisible() || !h || h->isExposed()) continue;
    WhenExposed(*w, [m] {
      if (!m) return;
      m->raise();
      m->activateWindow();
    });
  }
}

}  // namespace torvel
