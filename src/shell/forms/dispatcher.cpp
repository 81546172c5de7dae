/*
 * Carries out the steps that the store's logic decides on, by opening, loading or closing the
 * windows they name. A load or show step goes through LoadAndShowProfile, which asks
 * DispatchProfile for the next step and hands that back to TakeStep, so the two functions call
 * each other until a window is opened and drawn. The error value of the drawing returns along the
 * same path. Bringing the main menu to the front is a separate matter, since windows not yet
 * exposed may still appear above it.
 */
#include "shell/forms/dispatcher.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "shell/forms/choosers.h"
#include "shell/forms/main_menu.h"
#include "shell/forms/pickers.h"

namespace torvel {

void LoadAndShowProfile(App& app, int& b, bool displayOnly, int& err) {
  Navigator& nav = app.nav();
  const Step st =
      DispatchProfile(app.store, b, displayOnly, [&nav](int k) { return nav.ReadChosenFile(k); });
  err = 0;
  // Handled here because TakeStep returns 0 for a refused step, which the caller would take for
  // success.
  if (st.next == Next::Refused) {
    err = 1;
    return;
  }
  // Windows of other roads that showed the old working copy follow before
  // this road draws.
  if (st.workingCopyReset) {
    // The road's own window is left out, as the step taken below deals with it. The others are
    // checked again before each call, since one window's reset may close another.
    const QWidget* target = nav.RoadWindow();
    for (const QPointer<Form>& f : app.windows.loadedForms())
      if (!f.isNull() && f.data() != target && app.windows.holds(f.data())) f->WorkingCopyReset(b);
  }
  err = TakeStep(app, st);
}

int TakeStep(App& app, const Step& step) {
  Windows& w = app.windows;
  Navigator& nav = app.nav();
  switch (step.next) {
    case Next::Nothing:
    case Next::Refused: break;
    case Next::Preview: nav.ShowPreview(); break;
    case Next::BufferPicker:
      // Closed first so that Form_Load runs again; the choosers opened below keep their state if
      // they are already loaded.
      w.close<Form10>();
      w.open<Form10>();
      break;
    case Next::DisplayPicker: w.open<Form11>(); break;
    case Next::EraseChooser: w.open<Form17>(); break;
    case Next::CalibrationChooser: w.open<Form16>(); break;
    case Next::CellChooser: w.open<Form27>(); break;
    case Next::FormatWindow: nav.OpenFormatWindow(); break;
    case Next::LoadProfile:
    case Next::ShowProfile: {
      const bool load = step.next == Next::LoadProfile;
      // LoadAndShowProfile takes the buffer by reference, so it gets a copy and the const step
      // stays unchanged.
      int err = 0, b = step.buffer;
      if (load) app.ui.setBusy(true);
      LoadAndShowProfile(app, b, !load, err);
      if (load) app.ui.setBusy(false);
      return err;
    }
    case Next::Multiprofile: nav.ShowSelectedProfiles(true); break;
    // The window has to be open before the profile is drawn in it; the result of the drawing
    // becomes err.
    case Next::DisplayAndWork: nav.OpenDisplayAndWork(); return nav.DrawProfileInWindow(step.buffer);
    case Next::Manipulation: nav.OpenManipulation(); return nav.DrawProfileInWindow(step.buffer);
    case Next::PeakFit: nav.OpenPeakFit(); return nav.DrawProfileInWindow(step.buffer);
    case Next::CardViewer: nav.OpenCardViewer(); break;
    case Next::Calibration: nav.LoadCalibration(); break;
    case Next::CellRefinement: nav.LoadCellRefinement(); break;
    case Next::MainMenu: ShowMainMenu(app); break;
    case Next::ProfileNotShown:
      nav.ClosePeakFit();
      ShowMainMenu(app);
      break;
  }
  return 0;
}

namespace {

// Runs its function at the first expose of the window it watches, after
// the events already queued, then goes away (with the window at latest).
class ExposeWatcher : public QObject {
 public:
  // The watched window is the parent, so a window destroyed before its first expose takes the
  // watcher and the unused function with it.
  ExposeWatcher(QWindow* w, std::function<void()> f) : QObject(w), f_(std::move(f)) {
    w->installEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWindow*>(o);
    if (e->type() == QEvent::Expose && w && w->isExposed() && f_) {
      // Removed at once so that a second expose cannot schedule the function again.
      w->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        // Moved to a local so that the call does not depend on the watcher, which is already
        // marked for deletion.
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
  // A hidden window, or one without a native handle, does not wait: f runs at once, as it does for
  // an exposed one.
  if (w.isVisible() && h && !h->isExposed())
    new ExposeWatcher(h, std::move(f));
  else
    f();
}

void ShowMainMenu(App& app) {
  // An unloaded menu is not loaded here; the call then does nothing.
  if (!app.windows.isLoaded<Form1>()) return;
  Form1& menu = app.windows.open<Form1>();
  // The menu may be closed before the last awaited window appears, so the delayed raise checks
  // that it still exists.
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
