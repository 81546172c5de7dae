#pragma once
// Display modes of the X server through RandR. The modes are those of the
// primary output (or the first connected one); a change lasts for the X
// session only. Without RandR the list is empty.
#include <vector>

#include "platform/ui.h"

namespace torvel {

std::vector<DisplayMode> XrandrModes();
// A DispChange code.
int XrandrChangeMode(const DisplayMode& mode);

}  // namespace torvel
