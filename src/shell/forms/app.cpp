#include "shell/forms/app.h"

namespace torvel {

Form::Form(App& a, QWidget* parent) : QWidget(parent), app(a) {}
ProfileStore& Form::store() { return app.store; }
Ui& Form::ui() { return app.ui; }

Windows::~Windows() {
  for (auto& [key, form] : forms_)
    if (!form.isNull()) delete form.data();
}

}  // namespace torvel
