#pragma once
// The on-line help texts shown by the "?" buttons, the About and the
// Disclaimer buttons. Slots 1..67; the lines of a text are separated by
// CR LF.
#include "shell/store.h"

namespace torvel {

inline constexpr int NHelpTexts = 67;

// Fills HelpText[1..NHelpTexts]; slot 0 is left empty. Called once at
// start-up, the texts are only read afterwards.
void InitHelpTexts(ProfileStore& s);

}  // namespace torvel
