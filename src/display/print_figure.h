#pragma once
// Printed figures: the paper twin of the figure frame, and a bitmap fitted
// to the page.
//
// The print commands: show the print dialog (Ui::printDialog, landscape for
// figures), call PrintPlotFrame with PlotXMin..PlotYMax at (80, 50), draw
// their data with the paper mapping (paper y = B - YScale x intensity, B =
// YZero when NegY(CurBuf) = 1 else PlotBottom; a point is too high when its
// paper y is below PlotTop), end the document (Canvas::endDoc) and give the
// screen geometry back with SetPlotScale(PlotXMin..PlotYMax). The printer's
// "further property" of the classic printer setup has no counterpart here.
#include "display/canvas.h"
#include "platform/ui.h"
#include "shell/store.h"

namespace torvel {

// The frame with its top-left corner at (x0, y0) on the page (millimetres,
// y down), its ticks and labels in the printer's current font, then the
// captions "2q" / "2-theta" / "Channel" and "Intensity" "(counts)" with
// fonts the printer has. Overwrites the plot geometry with paper values
// (FrameLeft and FrameBottom stay). A zero width or y span is refused after
// the frame rectangle with the "Error" message; nothing more is printed.
// Neither starts nor ends the page.
void PrintPlotFrame(ProfileStore& store, Ui& ui, Canvas& prn, double xmin, double xmax,
                    double ymin, double ymax, double x0, double y0);

// Where a bitmap of w x h goes on a printable area of pageW x pageH: fitted
// keeping its aspect, then scaled by `scale` and centred in the fitted size.
struct BitmapPlacement {
  double left = 0, top = 0, width = 0, height = 0;
};
BitmapPlacement FitBitmap(double w, double h, double pageW, double pageH, double scale);
// Portrait when the bitmap is at least as high as wide.
PrintOrientation BitmapOrientation(int w, int h);

// Prints the bitmap fitted to the page (open the printer with
// BitmapOrientation first) and ends the document. False when the bitmap or
// the page is empty (nothing printed) or the document could not be written.
bool PrintBitmap(Canvas& prn, const QImage& pic, float scale);

}  // namespace torvel
