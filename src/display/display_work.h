#pragma once
// Display and Work: the logic of the window in which one buffer's working
// profile is shown, zoomed, saved and printed.
//
// The window's own fields and what its controls show live in WorkState, a
// plain record the window owns while it is loaded; the functions below take
// the figure coordinates in millimetres (y upward) and change the store and
// that record. The window turns events into these calls and puts the record
// on screen.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "display/figure_info.h"
#include "shell/dialogs.h"
#include "shell/store.h"

namespace torvel {

class Canvas;
class Ui;

// The commands whose enabled state the window's events set, in the order
// they stand in the window.
enum class WorkButton : std::uint8_t {
  Zoom,     // cmdZoom
  Unzoom,   // cmdUnzoom
  Edit,     // cmdEdit
  Mod,      // cmdMod (Arithmetic)
  ManExpl,  // cmdManExpl
  Print,    // cmdPrint
  Bitmap,   // Command17
  Save,     // cmdSave
  Main,     // cmdMain
};
inline constexpr int kWorkButtons = 9;

// What an event does to one command.
enum class ButtonAct : std::uint8_t {
  Keep,        // left as it was
  On,
  Off,
  Single,      // on when NSelected = 1, unchanged otherwise
  OnUnlessMany,// on, but off when NSelected > 1
  ChangeTest,  // on exactly when the working profile differs from the permanent one
};

enum class WorkEvent : std::uint8_t {
  LoadLambdaKnown,
  LoadLambdaZero,
  DrawLambdaZero,  // a figure drawn for a buffer without wavelength
  WavelengthOk,
  Zoom,
  SelectionOkZoom,
  SelectionCancel,
  SelectionCancelExplorer,
  UndoZoom,
  Save,
};
inline constexpr int kWorkEvents = 10;

using ButtonRow = std::array<ButtonAct, kWorkButtons>;
// Which commands each event enables and disables.
const ButtonRow& WorkButtonRow(WorkEvent e);

enum class Pointer : std::uint8_t { Default = 0, Arrow = 1, Cross = 2, Hourglass = 11 };

// The dotted rubber band Shape1, in millimetres of the picture: its top-left
// corner is (left, top) and it reaches down to top - height.
struct RubberBand {
  bool visible = false;
  double left = 3, top = 3, width = 2.38, height = 2.38;
};

// What the window's controls show.
struct WorkView {
  std::array<bool, kWorkButtons> enabled{true, true, true, true, true,
                                         true, true, true, true};
  FigureInfo info;  // Text6, Text7, Text9, Text1, Text2, Text5
  // The cursor read-out "x = ...", "y = ..." (Text3, Text4) and the
  // wavelength "l = ..." (Text16, the l shown as a Greek lambda).
  std::string xReadout, yReadout, wavelengthText;
  std::string wavelengthChoiceText = WavelengthOpeningText;  // Combo1 of Frame3
  std::string manExplCaption = "Man. Expl.";
  // The frames "Edit Commands" (Frame1), the explorer's read-out (Frame2),
  // the wavelength (Frame3) and "Selected Peaks" (Frame4); the explorer's
  // cursor line (Line1); OK and Cancel of a selection (optOK, optNO).
  bool editFrameVisible = false, explorerFrameVisible = false, wavelengthFrameVisible = false,
       peakListFrameVisible = false, cursorLineVisible = false, selectionConfirmVisible = false;
  RubberBand shape;
  Pointer pointer = Pointer::Default;

  // Edit mode: the listing (Text8, CR LF line ends) and the enabled state of
  // Accept (cmdAccept) and Cancel (cmdEditNO) of Frame1.
  std::string editListing;
  bool acceptEnabled = false, editCancelEnabled = false;
  // The explorer: the read-out boxes X, 2-theta and d of Frame2 (Text10,
  // Text14, Text15), the list of picks (Text17, CR LF line ends), the
  // enabled state of Erase, Clear list and Save list, and the x of the
  // cursor line Line1 (from y 15 to y 90).
  std::string explorerXReadout, twoThetaReadout, dReadout, pickListing;
  bool listButtonsEnabled = false;
  double cursorLineX = 0;

  bool isOn(WorkButton k) const { return enabled[static_cast<int>(k)]; }
};

// The fields of the window while it is loaded.
struct WorkState {
  int b = 0;  // the buffer the window works on, bound when it opens
  // The content generation of buffer b that the window shows: new content
  // (a reload, a store, an erase) puts the window back in its opening state.
  std::uint64_t generation = 0;
  // How many profiles the road that opened the window showed: a later road
  // that shows several elsewhere does not take Edit and Save away from it.
  std::int16_t NSelected = 1;
  Flag MouseIsDown = False, EditMode = False, OutOfPlot = False;
  float SelXmin = 0, SelXmax = 0, SelYtop = 0, SelYmin = 0, SavedYmax = 0;
  std::string savedXMin, savedXMax;  // the bounds' texts before a selection
  // A release has completed a selection that OK or Cancel has not yet ended;
  // the saved top and texts then stay those from before the selection.
  bool selectionPending = false;
  // Edit mode: the portion of the working profile the listing shows, and
  // whether Man. Expl. was enabled when Edit was pressed.
  int EditFirst = 0, EditLast = 0, EditCount = 0;
  bool SavedManExplEnabled = false;
  // The explorer: the texts of the last read-out and of the last pick.
  std::string CurX, Cur2Theta, CurD, CurInt;
  // The geometry of this window's own last figure, which other windows'
  // figures overwrite in the shared cells. Marks, the read-out and the
  // selection always use it, also while the Zoom window holds the shared
  // cells.
  PlotGeometry fig;
  std::int16_t figNegY = 0;
  bool figValid = false;
  // The last zoom cut was refused for want of width (told once the window
  // shows the new state).
  bool zoomRefused = false;
  WorkView view;
};

void SetButton(WorkState& st, WorkButton k, bool on);

// Applies an event's row of the table to the commands.
void ApplyWorkButtons(const ProfileStore& s, WorkState& st, WorkEvent e);

// 1 when the working profile of buffer b differs from its permanent profile
// in its first abscissa, its point count or its abscissa extents (compared
// as 32-bit floats against 0.0001), else 0. Intensities are not compared.
std::int16_t IsWorkingProfileChanged(const ProfileStore& s, int b);

// The zoom cut: keeps the working points with xmin <= x <= xmax at the front
// in their order, zeroes the rest of the old range and sets the window's
// abscissa extents to the bounds. Returns the number of points kept.
int CutWorkingProfile(ProfileStore& s, int b, float xmin, float xmax);
// The working profile becomes the permanent one again.
void RestoreWorkingProfile(ProfileStore& s, int b);
// Copies the working profile into the permanent buffer with its true
// extents and marks the title " Modified by TORVEL" (80 characters).
void StoreWorkingProfile(ProfileStore& s, int b);

// The figure of the window: clears nothing, draws the working profile of
// st.b into `pic` and fills the boxes; when the buffer has no wavelength,
// opens the wavelength frame. Returns 1 when the figure was refused.
int DrawWorkFigure(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic);

// Opening state of the window for buffer b.
void WorkLoad(ProfileStore& s, Ui& ui, WorkState& st, int b);
// After the title window retitled buffer b while no Display and Work window
// is open: b is the road's buffer again (CurBuf), which the window's
// opening reads.
void ReturnToRetitled(ProfileStore& s, int b);

// OK of the wavelength frame. `askCalibrationFile` asks for a calibration
// file for the window's buffer and reports a failed request in AbortFlag.
// A text that holds no wavelength is refused and changes nothing.
void WorkWavelengthOk(ProfileStore& s, Ui& ui, WorkState& st,
                      const std::function<void()>& askCalibrationFile);

// Zoom: arms the rectangle selection.
void WorkZoom(ProfileStore& s, WorkState& st);
// Whether a rectangle selection could ever be confirmed: the window has a
// figure of its own and its buffer a window of some width (an erased
// buffer, or a file whose abscissae are all equal, has none). Zoom and Edit
// do not arm a selection that would leave only the close box to get out.
bool WorkCanSelect(const ProfileStore& s, const WorkState& st);

// Mouse events of the picture: button 1 left, 2 right; figure millimetres.
// A press is a pick while the explorer runs and the button is the right
// one (drawn into `pic`); any other press goes to the rectangle selection
// and then suspends a running explorer. A move writes the read-out, pulls
// the rubber band and, while the explorer runs, the explorer read-out.
void WorkMouseDown(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic, int button, double x,
                   double y);
void WorkMouseMove(ProfileStore& s, Ui& ui, WorkState& st, int button, double x, double y);
void WorkMouseUp(ProfileStore& s, Ui& ui, WorkState& st, int button, double x, double y);

// OK and Cancel of the selection. OK redraws into `pic` after a zoom, lists
// the portion after an edit selection, and returns true when the selection
// belongs to the suspended explorer: the caller then shows it in the Zoom
// window (ShowExplorerZoom).
// A zoom whose bounds rounded to one value leaves no window to draw.
inline constexpr std::string_view kZoomTooNarrowText =
    "The part selected is too narrow to be shown: its bounds round to the same value.\r\n"
    "Use Undo-Zoom to show the whole profile again.";

bool WorkSelectionOk(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic);
// Tells the user why the last zoom cut left the picture blank, once.
void WorkReportRefusedZoom(Ui& ui, WorkState& st);
void WorkSelectionCancel(ProfileStore& s, WorkState& st);

// Undo-Zoom; redraws into `pic`.
void WorkUndoZoom(ProfileStore& s, Ui& ui, WorkState& st, Canvas& pic);

// Save. Returns true when the profile was stored and the title window is to
// be shown; false when it was refused (a message says why).
bool WorkSave(ProfileStore& s, Ui& ui, WorkState& st);

// Print profile: the permanent profile in the window shown, on a landscape
// page chosen in the print dialog. A cancelled dialog prints nothing.
void WorkPrint(ProfileStore& s, Ui& ui, WorkState& st);

// Main Menu.
void WorkMainMenu(ProfileStore& s, WorkState& st);

}  // namespace torvel
