#pragma once
// The load-and-show dispatcher: reads the file into the chosen buffer when
// the road is a load, copies the permanent profile into the temporary one
// and opens the window of the road with the profile drawn.
#include <optional>

#include "shell/forms/app.h"

namespace torvel {

// b: the buffer; displayOnly: show without reading (the display road).
// err: 0, or 1 when the file was refused or the profile could not be drawn.
void LoadAndShowProfile(App& app, int& b, bool displayOnly, int& err);

// Brings the main menu to the front.
void ShowMainMenu(App& app);

}  // namespace torvel
