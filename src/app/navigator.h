#pragma once
// The navigator over the windows of every subsystem: what App is given in
// the program and in the window tests.
#include <memory>

#include "shell/forms/app.h"

namespace torvel {

// Keeps `app` and works on its windows only when asked (the App is still
// being made when this is called).
std::unique_ptr<Navigator> MakeNavigator(App& app);

}  // namespace torvel
