#pragma once
// Stand-ins for windows that are not built yet: each is an empty window with
// the real window's caption and a line saying that it is not available, so
// that the roads that open it can be followed. When the real window is
// written, delete its line here and include its own header instead.
#include "shell/forms/app.h"

class QLabel;

namespace torvel {

class PlaceholderForm : public Form {
  Q_OBJECT
 public:
  PlaceholderForm(App& app, const char* caption, bool showsOnLoad = false);
  // The real window's load handler shows the window itself (Form24, Form26).
  void Form_Load() override;
  QLabel* Label1 = nullptr;

 private:
  bool showsOnLoad_;
};

#define TORVEL_PLACEHOLDER(Name, Caption, ShowsOnLoad)                           \
  class Name : public PlaceholderForm {                                          \
   public:                                                                       \
    static constexpr const char* kName = #Name;                                  \
    explicit Name(App& app) : PlaceholderForm(app, Caption, ShowsOnLoad) {}      \
  };


#undef TORVEL_PLACEHOLDER

}  // namespace torvel
