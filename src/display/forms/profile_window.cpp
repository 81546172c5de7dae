/*
 * Picks the window that draws by testing the store's mode flags in a fixed order, so ManipMode
 * wins when FitMode is set too.
 */
#include "display/forms/profile_window.h"

#include "display/forms/display_and_work.h"
#include "fitting/forms/peak_fit.h"
#include "processing/forms/profile_manipulation.h"

namespace torvel {

int DrawProfileInWindow(App& app, int b) {
  if (app.store.ManipMode != False) return app.windows.load<Form12>().DrawFigure(b);
  if (app.store.FitMode != False) return app.windows.load<Form19>().DrawFigure(b);
  return app.windows.load<Form6>().DrawFigure(b);
}

}  // namespace torvel
