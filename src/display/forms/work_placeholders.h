#pragma once
// Stand-ins for what the Display and Work window opens but which is not
// built yet: the arithmetic window and the Bitmap window. Each is an empty
// window with the real caption saying that it is not available. When the
// real window is written, delete its class here and include its own header
// instead.
#include "shell/forms/placeholders.h"

namespace torvel {

class Form8 : public PlaceholderForm {
 public:
  static constexpr const char* kName = "Form8";
  explicit Form8(App& app) : PlaceholderForm(app, "Mathematical manipulation") {}
};

class Form36 : public PlaceholderForm {
 public:
  static constexpr const char* kName = "Form36";
  explicit Form36(App& app) : PlaceholderForm(app, "Bitmap") {}
};

}  // namespace torvel
