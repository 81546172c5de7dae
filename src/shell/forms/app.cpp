/*
 * Keeps loaded windows in step with the store. Content changes arrive through one hook, which
 * queues a follow-up on the event loop; that run asks the forms still in the registry to compare
 * themselves with their buffers. The registry refuses closing while a dialog is open.
 */
#include "shell/forms/app.h"

#include <QTimer>

namespace torvel {

Form::Form(App& a, QWidget* parent) : QWidget(parent), app(a) {}
ProfileStore& Form::store() { return app.store; }
Ui& Form::ui() { return app.ui; }

App::App(ProfileStore& s, Ui& u, NavigatorFactory makeNavigator)
    : navigator_(makeNavigator(*this)), store(s), ui(u), windows(*this) {
  store.OnContentChanged = [this](int) {
    if (followPending_) return;
    followPending_ = true;
    QMetaObject::invokeMethod(&followContext_, [this] { FollowBuffers(); },
                              Qt::QueuedConnection);
  };
}

App::~App() { store.OnContentChanged = nullptr; }

void App::FollowBuffers() {
  // Not under an open dialog: its caller may still work on a window that
  // would redraw or close here. The windows follow once it is answered.
  if (ui.dialogOpen()) {
    // followPending_ stays set during this wait, so further changes start no second timer.
    QTimer::singleShot(50, &followContext_, [this] { FollowBuffers(); });
    return;
  }
  followPending_ = false;
  // The list is a copy of guarded pointers because one form may close another here; holds() skips
  // a form already unregistered but not yet deleted.
  for (const QPointer<Form>& f : windows.loadedForms())
    if (!f.isNull() && windows.holds(f.data())) f->FollowBuffers();
}

bool Windows::holds(const QWidget* w) const {
  for (const auto& [key, f] : forms_)
    if (f.data() == w) return true;
  return false;
}

std::vector<QPointer<Form>> Windows::loadedForms() const {
  std::vector<QPointer<Form>> v;
  for (const auto& [key, w] : forms_)
    if (auto* f = qobject_cast<Form*>(w.data())) v.emplace_back(f);
  return v;
}

bool Windows::closingAllowed() const { return !app_.ui.dialogOpen(); }

Windows::~Windows() {
  for (auto& [key, form] : forms_)
    if (!form.isNull()) delete form.data();
}

}  // namespace torvel
