#pragma once
// Stand-ins for what the Display and Work window opens but which is not
// built yet: empty windows with the real caption saying that they are not
// available. When the real window is written, delete its class here and
// include its own header instead.
#include "display/forms/bitmap_window.h"
#include "processing/forms/arithmetic.h"
#include "shell/forms/placeholders.h"

namespace torvel {

}  // namespace torvel
