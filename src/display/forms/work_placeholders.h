#pragma once
// Stand-ins for what the Display and Work window opens but which is not
// built yet: the arithmetic window, an empty window with the real caption
// saying that it is not available. When the real window is written, delete
// its class here and include its own header instead.
#include "display/forms/bitmap_window.h"
#include "shell/forms/placeholders.h"

namespace torvel {

class Form8 : public PlaceholderForm {
 public:
  static constexpr const char* kName = "Form8";
  explicit Form8(App& app) : PlaceholderForm(app, "Mathematical manipulation") {}
};

}  // namespace torvel
