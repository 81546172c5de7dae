#pragma once
// Drawing the working (temporary) profile of one buffer into a figure
// picture, and the information texts of the window that shows it.
#include <string>
#include <string_view>

#include "display/canvas.h"
#include "display/figure_info.h"
#include "shell/store.h"

namespace torvel {

// The window a profile figure is drawn for, whose boxes receive the texts:
// Profile manipulation (Form12), Peak fit (Form19) or Display and Work
// (Form6). Only Display and Work prints the axis captions and asks for a
// missing wavelength.
enum class ProfileWindow { Manipulation, Fit, DisplayAndWork };

// The window the road that is running shows a profile in, by its mode
// flags: Profile manipulation while ManipMode is set, else Peak fit while
// FitMode is set, else Display and Work. For the roads; the drawing takes
// the window as an argument.
ProfileWindow RoadProfileWindow(const ProfileStore& store);

struct ProfileDrawing {
  // The window was narrower than 0.00001 (or reversed): nothing was drawn,
  // no text is given, and the boxes must stay as they are.
  bool failed = false;
  // The frame refused the window (no y span): the scales are not this
  // figure's, and the window tells kNullWindowMessage (TellNullWindow).
  bool frameRefused = false;
  FigureInfo info;
  // Display and Work only: the axis captions were printed.
  bool captionsDrawn = false;
  // Display and Work with Lambda = 0: open the wavelength frame Frame3,
  // disable Edit, Zoom, Arithmetic, Save and Man. Expl., enable Main Menu and
  // hide the rubber band.
  bool askWavelength = false;
  // The first step was above 0.97: the figure is in channels.
  bool channels = false;
};

// Draws buffer b's temporary profile for `window`: sets PlotXMin..PlotYMax,
// draws the frame (DrawPlotFrame, for buffer b), the polyline in ForeColor
// (segments with an end outside the x window or above PlotTop are left out
// whole), and in Display and Work the captions. Clears nothing and shows
// nothing. Numbers in the texts and the frame use `sep`.
ProfileDrawing DrawProfile(ProfileStore& store, std::string_view sep, Canvas& pic, int b,
                           ProfileWindow window);

}  // namespace torvel
