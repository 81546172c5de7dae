#pragma once
// The load-and-show dispatcher: reads the file into the chosen buffer when
// the road is a load, copies the permanent profile into the temporary one
// and opens the window of the road with the profile drawn. And the step of
// a road (shell/roads.h) taken: the window it names opened.
#include <QWidget>
#include <functional>
#include <optional>

#include "shell/forms/app.h"
#include "shell/roads.h"

namespace torvel {

// Opens what the step names. Returns the dispatcher's err for the
// LoadProfile (read with the busy cursor) and ShowProfile steps, else 0.
int TakeStep(App& app, const Step& step);

// b: the buffer; displayOnly: show without reading (the display road).
// err: 0, or 1 when the file was refused or the profile could not be drawn.
void LoadAndShowProfile(App& app, int& b, bool displayOnly, int& err);

// Brings the main menu to the front, and again once every window that was
// shown but is not on the screen yet appears there: the window manager puts
// a new window in front when it maps it, after the program's own raise.
void ShowMainMenu(App& app);

// Runs f once w is on the screen: at its next expose when it is shown but
// not exposed yet, else at once.
void WhenExposed(QWidget& w, std::function<void()> f);

}  // namespace torvel
