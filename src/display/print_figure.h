#pragma once
// Printed figures: the paper twin of the figure frame, and a bitmap fitted
// to the page.
//
// The print commands: show the print dialog (Ui::printDialog, landscape for
// figures), call PrintPlotFrame with PlotXMin..PlotYMax at (80, 50), draw
// their data with the paper geometry it returns (paper y = B - YScale x
// intensity, B = PlotBase of that geometry; a point is too high when its
// paper y is below PlotTop) and end the document (Canvas::endDoc). The
// shared screen geometry is never touched by a printout. The printer's
// "further property" of the classic printer setup has no counterpart here.
#include <string_view>

#include "display/canvas.h"
#include "display/plot_frame.h"
#include "platform/ui.h"
#include "shell/store.h"

namespace torvel {

// The geometry of a printed frame: the cells of the figure it was printed
// from, overwritten with paper values as the frame sets them, and the NegY
// of the printed buffer on paper.
struct PaperFrame {
  PlotGeometry g;
  std::int16_t negY = 0;
  FrameStatus status = FrameStatus::Drawn;
};

// The frame of buffer buf's figure with its top-left corner at (x0, y0) on the
// page (millimetres, y down), its ticks and labels in the printer's current
// font, then the captions "2q" / "2-theta" / "Channel" (by buf's first step
// and format) and "Intensity" "(counts)" with fonts the printer has.
// Returns `screen` with the paper values put in (FrameLeft and FrameBottom
// stay). A zero width or y span is refused after the frame rectangle
// (status NullWindow; the print command tells kNullWindowMessageReurn);
// nothing more is printed. Neither starts nor ends the page.
PaperFrame PrintPlotFrame(std::string_view sep, Canvas& prn, const ProfileBuffer& buf,
                          const PlotGeometry& screen, double xmin, double xmax, double ymin,
                          double ymax, double x0, double y0);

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
