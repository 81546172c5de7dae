#pragma once
// What every window is given: the store, the platform door and the window
// registry.
//
// Opening a window loads it when it is not loaded (its constructor builds
// the controls, then Form_Load runs) and shows it modeless; a window that is
// already open is only shown again and keeps its state. Closing unloads it
// (the widget is destroyed), so the next opening runs Form_Load again. A
// window closed with its close box is unloaded the same way.
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <typeindex>

#include "platform/ui.h"
#include "shell/store.h"

namespace torvel {

class App;

class Form : public QWidget {
  Q_OBJECT
 public:
  explicit Form(App& app, QWidget* parent = nullptr);
  // Runs once per load, after the controls exist.
  virtual void Form_Load() {}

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
  // Unloads; does nothing when the window is not loaded.
  template <class F>
  void close() {
    if (F* f = find<F>()) {
      forms_.erase(std::type_index(typeid(F)));
      f->hide();
      f->deleteLater();
    }
  }

 private:
  App& app_;
  std::map<std::type_index, QPointer<QWidget>> forms_;
};

class App {
  // Declared first so that the windows are gone before their fields.
  std::map<std::type_index, std::shared_ptr<void>> formStates_;

 public:
  App(ProfileStore& store, Ui& ui) : store(store), ui(ui), windows(*this) {}
  ProfileStore& store;
  Ui& ui;
  Windows windows;

  // A window's own fields that keep their values when it is unloaded and
  // loaded again: one object of type T for the whole run, made on first use.
  template <class T>
  T& formState() {
    std::shared_ptr<void>& p = formStates_[std::type_index(typeid(T))];
    if (!p) p = std::make_shared<T>();
    return *static_cast<T*>(p.get());
  }
};

}  // namespace torvel
