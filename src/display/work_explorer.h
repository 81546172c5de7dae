#pragma once
// Display and Work: the cursor read-out and the manual peak explorer (its
// read-out of X, 2-theta and d, right-button picks into the buffer's peak
// list with their red marks, Erase, Clear, Quit, suspension and resume, and
// the figure of its zoom route).
//
// Marks and read-outs use the window's own figure geometry (WorkState::fig),
// so a Zoom window that holds the shared plot cells does not shift them.
#include <string>
#include <string_view>

#include "display/display_work.h"

namespace torvel {

class Canvas;
class Ui;

// What the cursor shows at a clamped position (X, Y) of the figure.
struct CursorReadout {
  float x = 0;     // the abscissa, a 32-bit float
  std::string xs;  // its text rounded to 4 decimals
  std::string ys;  // the intensity, unrounded, 15 digits
};
CursorReadout ReadCursor(const ProfileStore& s, const WorkState& st, std::string_view sep,
                         double X, double Y);

// The explorer's read-out at the clamped cursor X: Line1, the X, 2-theta and
// d boxes and the texts CurX, Cur2Theta, CurD. A channel profile (first
// permanent step above 0.98) takes 2-theta from the buffer's calibration
// polynomial, or shows the channel again without one. d follows Bragg's law
// with the buffer's wavelength; an angle whose sine is not above 0 gives no
// d, shown as 0.
void ExplorerReadout(ProfileStore& s, WorkState& st, std::string_view sep, double X,
                     const CursorReadout& r);

// The 2-theta of a channel through a calibration polynomial (coefficients
// 1..7, accumulated as 32-bit floats); and the d-spacing of a 2-theta for a
// wavelength (0 when there is none).
float CalibratedTwoTheta(const ProfileBuffer& p, float channel);
float BraggD(float twoTheta, float lambda);

// The intensity at the last read-out's position: the larger intensity of
// the last pair of working points that brackets it; 0 when none does.
float GetIntensityAtCursor(const ProfileStore& s, const WorkState& st, std::string_view sep);

// The red mark of a peak at abscissa x and intensity y, or the white stroke
// that erases it, in the window's figure.
void DrawPeakMark(const ProfileStore& s, const WorkState& st, Canvas& pic, double x, double y,
                  bool erase);

// Man. Expl.: starts the explorer, or resumes it when the caption reads
// "Resume". The start rebuilds the list text from the stored list, shows it
// and marks the listed peaks inside the shown window.
void WorkManExpl(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic);
// A press other than a pick while the explorer runs.
void ExplorerSuspend(ProfileStore& s, WorkState& st);
// A right-button press while the explorer runs. A full list (100 peaks) is
// refused with a message; a press before any read-out files nothing.
void ExplorerPick(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic);
// Erase, Clear list and Quit Man. Expl.
void ExplorerErase(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic);
void ExplorerClear(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic);
void ExplorerQuit(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic);

// The figure of the explorer's zoom route in the Zoom window's picture: the
// frame over the selected rectangle, the working points inside it (also
// copied to TmpX, TmpY) and the marks of the listed peaks inside it. Sets
// ZoomXMin..ZoomYMax; the window's scales stay in SavedXScale, SavedYScale.
void DrawExplorerZoom(ProfileStore& s, Ui& ui, const WorkState& st, Canvas& zoom);
// A peak picked in the Zoom window went into the list: its line joins the
// list text and its mark this window's figure (`pic`).
void ExplorerZoomPicked(ProfileStore& s, WorkState& st, Canvas& pic, const std::string& line,
                        double x, double intensity);
// The Zoom window's Return: the selection is hidden, Man. Expl., the list
// buttons (while the list has peaks), Print profile and Bitmap enabled, and
// the window's bounds shown again in the xmin and xmax boxes.
void ExplorerZoomReturned(ProfileStore& s, Ui& ui, WorkState& st);

}  // namespace torvel
