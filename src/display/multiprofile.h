#pragma once
// Several profiles in one figure: the common figure of the ticked buffers
// (DrawSelectedProfiles), the logic of the Multiprofile window around it
// (its band zoom, Print, Save, Main Menu) and of the Zoom window (its
// figure from the band, read-out, pick, Undo Zoom and Return).
//
// The windows keep their fields in MultiState and ZoomState, plain records
// that the functions below change together with the store; the windows turn
// events into these calls and put the records on screen. Coordinates are
// the figures' millimetres, y upward.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "display/canvas.h"
#include "display/display_work.h"
#include "platform/ui.h"
#include "shell/choosers.h"
#include "shell/store.h"

namespace torvel {

// The refusals of a common figure.
inline constexpr std::string_view kUndefinedWavelengthText =
    "Undefined wave length for profile in buffer ";
inline constexpr std::string_view kDifferentWavelengthsText =
    "Profiles collected with radiation of different \n"
    "wavelengths cannot be displayed on the same figure.";
inline constexpr std::string_view kChannelMixText =
    "Error!!\n"
    "Profiles in 2-theta cannot co-exsist with profiles in 'channels'.\n"
    "Change 'channel' units in 2-theta units prior to any common displaying.";

// The curve colour of buffer b (1..6): a magenta, b blue, c red, d green,
// e light cyan, f black.
VbColor MultiprofileColor(int b);

// What a common figure is drawn from.
struct ProfileSelection {
  BufferMask ticked{};    // the buffers to show
  int count = 0;          // how many the road counted: the mean wavelength
                          // divides by it (all shown when 0), two give
                          // ResLambda and the Y1/Y2 legend
  bool keepTemp = false;  // the working profiles are drawn as they stand
  int frameBuffer = 0;    // the buffer whose NegY the frame records
};

// The selection the roads have left in the store: BufSelected, NSelected,
// KeepTemp and CurBuf.
ProfileSelection StoreSelection(const ProfileStore& s);

// The figure drawn again after new content in some of the `shown` buffers
// (n of them, none erased): from their permanent profiles, and they are the
// selection again (BufSelected at once, NSelected once `draw` has drawn
// it), as the arithmetic window on the figure reads it. False when `draw`
// refused; NSelected is then left as it was.
bool RedrawShownSelection(ProfileStore& s, const BufferMask& shown, int n,
                          const std::function<bool(const ProfileSelection&)>& draw);

// Steps before the figure: the colours BufColor, DispList (the ticked
// buffers in buffer order), the common window PlotXMin..PlotYMax, the
// temporary copies (unless keepTemp), ResLambda (two profiles) and the
// checks of wavelength and units. A refusal shows its message and returns
// false; what was set stays set.
bool PrepareSelectedProfiles(ProfileStore& s, Ui& ui, const ProfileSelection& sel);

// What a drawn common figure leaves for its window.
struct MultiFigure {
  std::string xmin, xmax;  // "xmin ...", "xmax ..."
  PlotGeometry fig;          // the geometry of this figure
  std::int16_t figNegY = 0;
  bool figValid = false;     // the scales can turn the cursor into data
  int shown = 0;             // the number of profiles drawn
  bool channels = false;     // a channel profile is among them
};

// Draws the profiles that PrepareSelectedProfiles listed: the frame, each
// profile in its colour (a card as sticks), the legend in `legend`, the
// captions. Clears nothing.
MultiFigure DrawPreparedProfiles(ProfileStore& s, Ui& ui, Canvas& pic, Canvas& legend,
                                 const ProfileSelection& sel);

// Both in one: nothing when the figure is refused.
std::optional<MultiFigure> DrawSelectedProfiles(ProfileStore& s, Ui& ui, Canvas& pic,
                                                Canvas& legend, const ProfileSelection& sel);

// The commands of the Multiprofile window, top to bottom.
enum class MultiButton : std::uint8_t {
  Zoom,    // cmdZoom
  Mod,     // cmdMod (Arithmetic)
  Print,   // Command1
  Bitmap,  // cmdBitMap
  Save,    // cmdSave
  Main,    // cmdMain
};
inline constexpr int kMultiButtons = 6;

struct MultiView {
  std::array<bool, kMultiButtons> enabled{true, true, true, true, true, true};
  // The cursor read-out "x = ", "y = " (Text3, Text4) and the bounds
  // "xmin ", "xmax " (Text6, Text7).
  std::string xReadout, yReadout, xmin, xmax;
  bool selectionConfirmVisible = false;  // optOK and optNO
  RubberBand shape;                      // Shape1
  Pointer pointer = Pointer::Default;

  bool isOn(MultiButton k) const { return enabled[static_cast<int>(k)]; }
};

// The fields of the Multiprofile window while it is loaded.
struct MultiState {
  Flag MouseIsDown = False, ZoomArmed = False, OutOfPlot = False;
  float SelXmin = 0, SelXmax = 0, SelYtop = 0;
  // The figure of this window, which other windows' figures overwrite in
  // the shared cells.
  MultiFigure figure;
  MultiView view;
};

// Opening state: OK and Cancel and the band hidden, the flags clear,
// Arithmetic off with more than two profiles, Save on.
void MultiLoad(const ProfileStore& s, MultiState& st);
// A figure drawn into the window: its texts and geometry.
void MultiFigureDrawn(MultiState& st, const MultiFigure& f);

// Zoom: arms the band.
void MultiZoom(const ProfileStore& s, MultiState& st);
// Mouse events of the figure (any button).
void MultiMouseDown(const ProfileStore& s, MultiState& st, int button, double x, double y);
void MultiMouseMove(const ProfileStore& s, MultiState& st, std::string_view sep, int button,
                    double x, double y);
void MultiMouseUp(const ProfileStore& s, MultiState& st, std::string_view sep, int button,
                  double x, double y);
// OK of a released band: true when the Zoom window is to show it
// (ShowMultiprofileZoom with SelXmin, SelXmax, SelYtop).
bool MultiSelectionOk(const ProfileStore& s, MultiState& st);
// Cancel of a released band.
void MultiSelectionCancel(const ProfileStore& s, MultiState& st);
// The Zoom window's "Undo Zoom" came back: the commands are on again, the
// shared geometry is this figure's again, and the boxes show its window.
void MultiZoomUndone(ProfileStore& s, MultiState& st, std::string_view sep);

// Print: the shown profiles on a landscape page chosen in the print dialog,
// each in its colour; a cancelled dialog prints nothing.
void MultiPrint(ProfileStore& s, Ui& ui, const MultiState& st);

// The buffers a save may target: those of the figure.
BufferMask MultiprofileSaveTargets(const ProfileStore& s);

// Save into buffer b: its temporary profile becomes its permanent one (the
// point count and the true extents with it); the title stays. Refused with
// a message, nothing changed, when b is not in the figure or its profile
// has fewer than 2 points.
bool MultiSave(ProfileStore& s, Ui& ui, int b);

// Main Menu.
void MultiMainMenu(ProfileStore& s);

// ---- The Zoom window ----

enum class ZoomRoute : std::uint8_t { None, Multiprofile, Explorer };

// A peak filed by a right-button pick in the Zoom window.
struct ZoomPick {
  int b = 0;          // the buffer whose list took it
  int n = 0;          // its number in that list
  std::string line;   // its list line, ending in CR LF
  double x = 0;       // its position: 2-theta, or the channel for FileFormat 4
  double intensity = 0;
};

struct ZoomView {
  // "X-pos = ", "d = " and the intensity (Text1, Text2, Text3).
  std::string xPosReadout, dReadout, intensityReadout;
  // The captions and states of cmdCancel ("Cancel " or "Undo Zoom") and
  // cmdRet ("Return"); the cursor line Line1.
  std::string cancelCaption = "Cancel ";
  bool cancelEnabled = true, returnEnabled = true;
  bool cursorLineVisible = false;
  double cursorLineX = 0;
};

struct ZoomState {
  ZoomRoute route = ZoomRoute::None;
  int b = 0;  // the buffer whose read-out and list the window uses
  // The geometry the zoomed figure left, and the first step that decides
  // whether the abscissa is a channel.
  PlotGeometry fig;
  std::int16_t figNegY = 0;
  bool figValid = false;
  float step = 0;
  // The texts of the last read-out and their numbers.
  std::string CurX, Cur2Theta, CurD;
  float curXValue = 0, cur2ThetaValue = 0;
  ZoomView view;
};

// Takes the geometry the opener's drawing left for buffer b.
void ZoomFigureDrawn(const ProfileStore& s, ZoomState& st, float step);

// The Multiprofile route into the Zoom window: the window's read-out and
// picks work on the last buffer of the figure, which becomes CurBuf and
// stays so after the window closes. Returns it (CurBuf unchanged when the
// figure lists no buffer).
int TakeMultiprofileZoomBuffer(ProfileStore& s);

// The figure of the Multiprofile route: the points of every shown buffer
// inside SelXmin..SelXmax, over the intensity window from the Multiprofile
// figure's minimum up to SelYtop, each in its buffer's colour. Sets the
// shared geometry (NegY of buffer b) and ZoomXMin..ZoomYMax.
void DrawMultiprofileZoom(ProfileStore& s, Ui& ui, Canvas& zoom, const MultiFigure& from, int b,
                          float selXmin, float selXmax, float selYtop);

// The read-out at (X, Y); nothing without a valid figure.
void ZoomMouseMove(const ProfileStore& s, ZoomState& st, std::string_view sep, double X,
                   double Y);
// The intensity at the last read-out's position: the larger intensity of
// the last pair of working points of the buffer that brackets it, else 0.
float IntensityAtX(const ProfileStore& s, const ZoomState& st);
// A right-button pick: files the last read-out into the buffer's list and
// marks it in `pic`. Nothing before a read-out; a full list (100 peaks) is
// refused with a message.
std::optional<ZoomPick> ZoomPickPeak(ProfileStore& s, Ui& ui, ZoomState& st, Canvas& pic);

// "Undo Zoom": clears ArithResult (ResLambda stays) and ZoomMode.
void ZoomUndo(ProfileStore& s);
// "Return": ZoomMode false, XScale and YScale from SavedXScale and SavedYScale.
void ZoomReturn(ProfileStore& s);

}  // namespace torvel
