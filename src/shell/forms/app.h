#pragma once
// What every window is given: the store, the platform door and the window
// registry.
//
// Opening a window loads it when it is not loaded (its constructor builds
// the controls, then Form_Load runs) and shows it modeless; a window that is
// already open is only shown again and keeps its state. Closing unloads it
// (the widget is destroyed), so the next opening runs Form_Load again. A
// window closed with its close box is unloaded the same way.
//
// Windows follow their buffer: when the content of a buffer changes (the
// store's ContentChanged), every loaded window is asked, once the handler
// that made the change has ended, to compare what it shows with the store
// (Form::FollowBuffers); it redraws or closes. A window that changes its
// own buffer takes the new generation as its own in that handler, so it
// is left alone.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/ui.h"
#include "shell/forms/navigator.h"
#include "shell/store.h"

namespace torvel {

class App;

class Form : public QWidget {
  Q_OBJECT
 public:
  explicit Form(App& app, QWidget* parent = nullptr);
  // Runs once per load, after the controls exist.
  virtual void Form_Load() {}
  // A buffer's content has changed: a window bound to a buffer whose
  // generation is not the one it shows redraws from the store or closes.
  virtual void FollowBuffers() {}
  // Another road has started buffer b's working copy afresh from its
  // permanent profile: a window that showed the old working copy of b
  // redraws from the store or closes.
  virtual void WorkingCopyReset(int /*b*/) {}

 protected:
  App& app;
  ProfileStore& store();
  Ui& ui();
};

class Windows {
 public:
  explicit Windows(App& app) : app_(app) {}
  ~Windows();

  // The window when it is loaded, else nullptr.
  template <class F>
  F* find() const {
    auto it = forms_.find(std::type_index(typeid(F)));
    if (it == forms_.end() || it->second.isNull()) return nullptr;
    return static_cast<F*>(it->second.data());
  }
  template <class F>
  bool isLoaded() const { return find<F>() != nullptr; }
  // Every loaded window that is a Form.
  std::vector<QPointer<Form>> loadedForms() const;
  // Whether w is loaded (not closed since).
  bool holds(const QWidget* w) const;

  // Loads without showing.
  template <class F>
  F& load() {
    if (F* f = find<F>()) return *f;
    F* f = new F(app_);
    f->setObjectName(QString::fromUtf8(F::kName));
    f->setAttribute(Qt::WA_DeleteOnClose);
    forms_[std::type_index(typeid(F))] = f;
    f->Form_Load();
    return *f;
  }
  // Loads when needed, shows modeless and brings to the front.
  template <class F>
  F& open() {
    F& f = load<F>();
    // A window the user minimized comes back when it is opened again.
    if (f.isMinimized()) f.setWindowState(f.windowState() & ~Qt::WindowMinimized);
    f.show();
    f.raise();
    f.activateWindow();
    return f;
  }
  // Unloads; does nothing when the window is not loaded, nor while a dialog
  // is open: the code that opened the dialog may still work on the window.
  template <class F>
  void close() {
    if (!closingAllowed()) return;
    if (F* f = find<F>()) {
      forms_.erase(std::type_index(typeid(F)));
      f->hide();
      f->deleteLater();
    }
  }

 private:
  bool closingAllowed() const;
  App& app_;
  std::map<std::type_index, QPointer<QWidget>> forms_;
};

class App {
  // Declared first so that the windows are gone before their fields and
  // the navigator they ask.
  std::map<std::type_index, std::shared_ptr<void>> formStates_;
  std::unique_ptr<Navigator> navigator_;

 public:
  // The navigator that opens the windows of other subsystems (app/ makes
  // it over every subsystem's windows).
  using NavigatorFactory = std::unique_ptr<Navigator> (*)(App& app);
  App(ProfileStore& store, Ui& ui, NavigatorFactory makeNavigator);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  ProfileStore& store;
  Ui& ui;
  Windows windows;
  Navigator& nav() { return *navigator_; }

  // Asks every loaded window to follow its buffer now (normally queued by
  // the store's ContentChanged and run when the event loop takes over).
  void FollowBuffers();

  // A window's own fields that keep their values when it is unloaded and
  // loaded again: one object of type T for the whole run, made on first use.
  template <class T>
  T& formState() {
    std::shared_ptr<void>& p = formStates_[std::type_index(typeid(T))];
    if (!p) p = std::make_shared<T>();
    return *static_cast<T*>(p.get());
  }

 private:
  // The context of the queued follow-up; gone with the App.
  QObject followContext_;
  bool followPending_ = false;
};

}  // namespace torvel
