#pragma once
// The roads: load, save, display, manipulation, fit, erase, calibration and
// cell refinement, from the main menu's command through the buffer pickers,
// the choosers and the file preview. Each function does to the store what
// the window's handler does, shows its messages, asks what it asks, and
// returns the next step: the window the caller opens now. The windows only
// turn their events into these calls and open what the step names.
//
// The road flags (SaveMode, DispMode, ManipMode, FitMode, CalibMode,
// CalibNoBuffer, CellMode, CalFileMode) are set and cleared here. Where a
// step needs a file read (a reader lives above the shell), the read is an
// argument, or the step names what the window layer runs.
#include <functional>
#include <string>

#include "shell/choosers.h"
#include "shell/store.h"

namespace torvel {

class Ui;

// What opens after a step of a road.
enum class Next {
  Nothing,             // the road ends here, or waits in the window that is open
  Refused,             // the click was refused: its window stays, the choice undone
  Preview,             // the file preview on FileName (Form4)
  BufferPicker,        // the one-buffer picker afresh, for the road its flags name (Form10)
  DisplayPicker,       // the several-buffer picker of the display road (Form11)
  EraseChooser,        // the buffer to erase (Form17)
  CalibrationChooser,  // the buffer to calibrate (Form16, with CalibMode set)
  CellChooser,         // the buffer whose peak list feeds cell refinement (Form27)
  FormatWindow,        // the Format window afresh (Form7)
  LoadProfile,         // the dispatcher on `buffer`, reading FileName when the road is a load
  ShowProfile,         // the dispatcher on `buffer`, without reading (the display road)
  Multiprofile,        // the selected buffers in a fresh common figure (Form2)
  DisplayAndWork,      // the dispatcher's windows, drawing `buffer`: Form6,
  Manipulation,        //   Form12,
  PeakFit,             //   Form19,
  CardViewer,          //   or Form34 for a card, which draws nothing
  Calibration,         // the calibration window, loaded on CurBuf (Form24)
  CellRefinement,      // the cell refinement window, loaded on CurBuf (Form26)
  MainMenu,            // the main menu comes to the front
  ProfileNotShown,     // Peak fit closes and the main menu comes to the front
};

struct Step {
  Next next = Next::Nothing;
  int buffer = 0;  // the buffer the step is about (dispatcher steps)
  // Dispatcher steps: buffer's working copy was started afresh from its
  // permanent profile, so the windows of other roads that showed the old
  // one follow before this road draws.
  bool workingCopyReset = false;
};

// The commands of the main menu that start a road.
enum class MenuRoad { Load, Save, Display, Manipulation, Fit, Erase, Calibration, RefineCell };

// The data file filters of Load Profile from disk.
inline constexpr const char* kLoadFilter =
    "All Files (*.*)|*.*| dat Files (*.dat)|*.dat| adf Files (*.adf)|*.adf| udf Files "
    "(*.udf)|*.udf| uxd Files (*.uxd)|*.uxd| aid Files (*.aid)|*.aid";

// A main-menu command. Every road starts afresh: closeRoadWindows closes the
// windows of the road under way, then every road flag is cleared and the
// command's own is set. While a dialog is open the command is ignored
// (nothing is closed or changed; Next::Nothing): it would pull that road's
// windows and flags from under the dialog's caller.
// Load asks for the data file (NSelected = 1, FileName = the answer) and
// goes on to the preview; Calibration with six empty buffers skips its
// chooser (CurBuf = 1) and goes straight to the calibration window.
Step StartMenuRoad(ProfileStore& s, Ui& ui, MenuRoad road,
                   const std::function<void()>& closeRoadWindows);

// The one-buffer picker (Form10): the road it was opened for, taken from
// the flags at its load, with the file and the format of a load.
enum class PickerRoad { Load, Save, Manip, Fit };
struct BufferPickerRoad {
  PickerRoad road = PickerRoad::Load;
  std::string file;
  FormatOption format = FormatOption::ItalStructures;
};
BufferPickerRoad BeginBufferPicker(const ProfileStore& s);

// Buffer k chosen (CurBuf = k). Save: a card buffer is refused ("PDS files
// (*.aid) cannot be saved", the road ends), else the save dialog and the
// overwrite question lead to the Format window. Every other road shows
// the buffer (Next::LoadProfile) with its own flags, whatever another
// command has set since: a load reads its own file and format.
Step PickBuffer(ProfileStore& s, Ui& ui, const BufferPickerRoad& r, int k);
// After the dispatcher of PickBuffer's step: the road's flags end; a
// profile that was refused or could not be drawn also closes Peak fit and
// brings the main menu forward.
Step ProfileShown(ProfileStore& s, int err);
// The picker's close box: its road's flag is cleared.
void AbandonBufferPicker(ProfileStore& s, PickerRoad road);

// The several-buffer picker of the display road (Form11): every selection
// cleared; rows show the titles, only buffers that hold a profile can be
// ticked.
ChooserRows ListDisplayPickerRows(ProfileStore& s);
// OK with the ticked buffers: BufSelected and NSelected follow them. One
// buffer is shown in Display and Work (CurBuf = it), two or more together
// in the Multiprofile window, none opens nothing. DispMode ends.
Step PickDisplayBuffers(ProfileStore& s, const BufferMask& ticked);
// Its close box.
void AbandonDisplayPicker(ProfileStore& s);

// Reads FileName into buffer b with the format InpFormat: 0 when read, 1
// when refused (the user was told). Given by the layer that knows the readers.
using ReadChosenFile = std::function<int(int b)>;

// The dispatcher's store part for buffer b: a load (neither ManipMode nor
// FitMode, and not displayOnly) reads the file first; then the permanent
// profile's extents are taken and it is copied into the working one. The
// step names the road's window: Profile manipulation while ManipMode is
// set, else Peak fit while FitMode is set, else the card viewer for a
// card, else Display and Work. Next::Refused for a buffer out of range or a
// refused file (the buffer is unchanged).
Step DispatchProfile(ProfileStore& s, int b, bool displayOnly, const ReadChosenFile& read);

// The calibration-or-background chooser (Form16). Buffer k chosen (CurBuf =
// k): for calibration the calibration window follows and CalibMode ends;
// otherwise the background result is stored in k (a refusal is told).
Step PickCalibrationOrBkgBuffer(ProfileStore& s, Ui& ui, bool calibration, int k);
// Its close box: calibration ends; a background store leaves the source
// current.
void AbandonCalibrationOrBkgChooser(ProfileStore& s, bool calibration);
// Profile manipulation's Save of the background of sourceBuf: a
// calibration road still waiting in the chooser ends, and the chooser
// (opened afresh) stores instead.
void BeginBkgStore(ProfileStore& s, int sourceBuf);

// The cell chooser (Form27). Buffer k chosen: the cell refinement window
// follows in cell mode.
Step PickCellBuffer(ProfileStore& s, int k, bool cellMode);
// Its close box.
void AbandonCellChooser(ProfileStore& s, bool cellMode);

// The file preview (Form4): the file, whether it reads a calibration file
// (CalFileMode) and the buffer that file goes to (CurBuf), as at its load.
struct PreviewRoad {
  std::string file;
  bool calibration = false;
  int calBuffer = 0;
};
PreviewRoad BeginPreview(const ProfileStore& s);
// OK. A calibration file: CalFileMode ends, readCalibration(b) reads the
// coefficients into the calibration buffer when it is one (it tells a
// refusal), and the preview closes with nothing after it. A data file:
// FileName = the previewed file and the load goes on to the Format window.
Step AcceptPreview(ProfileStore& s, const PreviewRoad& r,
                   const std::function<void(int b)>& readCalibration);
// Cancel: a calibration file ends its request, a data file's road goes back
// to the main menu.
Step CancelPreview(ProfileStore& s, const PreviewRoad& r);
// The close box gives the preview up like Cancel, without the main menu.
void AbandonPreview(ProfileStore& s, const PreviewRoad& r);
// The calibration file asked for could not be previewed: the request fails
// (CalFileMode ends, AbortFlag = 1).
void CalibrationPreviewFailed(ProfileStore& s);

}  // namespace torvel
