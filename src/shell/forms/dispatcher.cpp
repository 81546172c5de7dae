#include "shell/forms/dispatcher.h"

#include "display/forms/card_viewer.h"
#include "display/forms/display_and_work.h"
#include "display/forms/profile_window.h"
#include "fitting/forms/peak_fit.h"
#include "formats/format_choice.h"
#include "processing/forms/profile_manipulation.h"
#include "shell/dispatch.h"
#include "shell/forms/main_menu.h"
#include "shell/forms/wavelength_dialog.h"

namespace torvel {

void LoadAndShowProfile(App& app, int& b, bool displayOnly, int& err) {
  ProfileStore& s = app.store;
  err = 0;
  if (b < 1 || b > NBuffers) {
    err = 1;
    return;
  }
  if (!displayOnly && !s.ManipMode && !s.FitMode) {
    err = ReadFileIntoBuffer(s, app.ui, b, [&app] { return ShowWavelengthDialog(app); });
    if (err) return;
  }
  CopyPermToTemp(s.Buf[b]);
  if (s.ManipMode) {
    app.windows.open<Form12>();
    err = DrawProfileInWindow(app, b);
  } else if (s.FitMode) {
    app.windows.open<Form19>();
    err = DrawProfileInWindow(app, b);
  } else if (s.Buf[b].FileFormat == 7) {
    app.windows.open<Form34>();
  } else {
    app.windows.open<Form6>();
    err = DrawProfileInWindow(app, b);
  }
}

void ShowMainMenu(App& app) {
  if (app.windows.isLoaded<Form1>()) app.windows.open<Form1>();
}

}  // namespace torvel
