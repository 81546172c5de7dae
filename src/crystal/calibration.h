#pragma once
// The calibration of a position-sensitive detector's channel scale against
// a standard sample: the standards' reflection tables, the two stick figures
// (the standard in 2-theta above, the sample's peak list in channels below),
// the coupling of standard lines with sample peaks, the fit of 2-theta as a
// polynomial in the channel and the calibration file (*.cal).
//
// The window's own fields and what its controls show live in
// CalibrationState; the window turns its events into the calls below and
// puts state.view on screen. Figures are drawn in the small stick-figure
// units (StickAxes). The window works on the buffer it was opened on
// (state.b), whatever a later chooser does to CurBuf.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "crystal/stick_axes.h"
#include "shell/store.h"

namespace torvel {

class Canvas;
class Ui;

enum class Standard { Silicon, Corundum };

struct StandardLine {
  float twoTheta;   // degrees at the table's wavelength
  float intensity;  // relative, strongest 100
};

struct StandardTable {
  float lambda;  // the wavelength the table is given at
  int n;
  const StandardLine* lines;  // lines[0..n-1]
};

StandardTable StandardOf(Standard which);

// Degrees to radians as the conversions use it (a single-precision constant).
inline constexpr float kCalDegToRad = 0.017453292f;

// The 2-theta of a tabulated line t (at stdLambda) at the wavelength lambda;
// none when the line lies beyond 180 degrees there. Equal wavelengths keep t.
std::optional<float> StandardLinePosition(float t, float lambda, float stdLambda);

inline constexpr int MaxCouples = 100;
inline constexpr int MaxStdLines = 100;

// What the Calibration window shows, as the model decides it.
struct CalibView {
  bool wavelengthFrameVisible = false;  // Frame3
  bool couplingFrameVisible = false;    // "Coupling peaks" (Frame1)
  bool couplesVisible = false;          // the couples (Text9)
  bool fitResultsVisible = false;       // the fit results (Text10)
  bool standardsEnabled = true; // cmdSi, cmdCorundum
  bool shiftEnabled = true;     // Command2
  bool startCouEnabled = false; // cmdStartCou
  bool acceptEnabled = false;   // cmdAccept and cmdSkip
  bool startCalibrationVisible = false;  // "Start calibration" (Command3)
  bool startCalibrationEnabled = true;
  bool saveVisible = false;  // "Save" (Command4)
  // The wavelengths over the sample's and the standard's figures (Text1,
  // Text7), the standard figure's bounds (Text3, Text4), the cursor read-out
  // x, y and d (Text8, Text6, Text5), the couples (Text9) and the fit
  // results (Text10).
  std::string sampleWavelengthText, standardWavelengthText = " l =";
  std::string standardXMin = "0", standardXMax = "120";
  std::string xReadout, yReadout, dReadout;
  std::string couplesListing, fitResults;
};

// The window's fields. Those that the start-up does not reset (the
// standard's tables, FigXMin/FigXMax, NCouples, the fit) keep their values
// from one opening to the next.
struct CalibrationState {
  int b = 0;  // the buffer the window works on
  float StdLambda = 0;
  Table<float, MaxStdLines> StdTwoTheta{}, StdPos{}, StdInt{};
  Table<bool, MaxStdLines> StdHasPos{};  // the line has a position at the sample's wavelength
  int NStdLines = 0;
  StickAxes axes;
  std::array<float, 3> FigXMin{}, FigXMax{};
  bool StdShown = false;
  int PickedStd = 0, PickedSample = 0;
  int NCouples = 0;
  bool CouplingMode = false;
  float MaxPeakIntensity = 0;
  std::array<float, 3> PickMarkX{}, PickMarkBottom{}, PickMarkTop{};
  int StdClicks = 0, SampleClicks = 0;
  int NCalParams = 0;
  Table<float, 4> CalResult{};
  CalibView view;
};

// Start-up for buffer b: frames and results hidden, coupling off, no
// standard shown. True when the buffer has a peak list to show.
bool CalibStartup(CalibrationState& st, const ProfileStore& s, int b);

// The question of an empty peak list and the open dialog for a *.pks file.
// True when a file was chosen (its path in FileName): the peak-list input
// window opens next. False: the window closes unseen.
bool AskCalibrationPeakList(ProfileStore& s, Ui& ui, int b);

// Draws the sample's peak list into the sample figure (figure 2, channels
// 0..4096) and shows the wavelength or opens the wavelength frame.
void DrawSampleFigure(CalibrationState& st, ProfileStore& s, Ui& ui, Canvas& pic2);

// OK of the wavelength frame: the first number of the box's text becomes the
// buffer's wavelength. A text without a positive number is refused with a
// message; the frame stays open and nothing changes. True when taken.
bool CalibWavelengthOk(CalibrationState& st, ProfileStore& s, Ui& ui, std::string_view text);

// A standard button: the standard's lines at the sample's wavelength over
// 0..120 degrees, drawn over what the standard figure holds.
void ChooseStandard(CalibrationState& st, ProfileStore& s, Ui& ui, Standard which,
                    Canvas& pic1);

// OK of the shift: clears the standard figure and draws the standard's lines
// again with the window moved left by the typed shift (accumulating). A box
// without a number shifts by 0; a shift that would leave the window out of
// range is refused with a message. True when drawn.
bool ShiftStandard(CalibrationState& st, ProfileStore& s, Ui& ui, std::string_view shiftText,
                   Canvas& pic1);

// The cursor read-out of the standard figure (x, y, d) at (x, y).
void StandardReadout(CalibrationState& st, const ProfileStore& s, Ui& ui, float x, float y);

void StartCoupling(CalibrationState& st);
// Clicks in the two figures while coupling (figure x). A click with no line
// or peak within reach counts for nothing.
void PickStandard(CalibrationState& st, Canvas& pic1, float x);
void PickSample(CalibrationState& st, const ProfileStore& s, Ui& ui, Canvas& pic2, float x);
// accept: stores the couple (refused with a message beyond 100 couples);
// refuse: forgets the pair. Both redraw the two marks red.
bool AcceptCouple(CalibrationState& st, ProfileStore& s, Ui& ui, Canvas& pic1, Canvas& pic2);
void RefuseCouple(CalibrationState& st, Canvas& pic1, Canvas& pic2);
void QuitCoupling(CalibrationState& st);

// The least-squares polynomial 2-theta(channel) through n couples:
// quadratic for exactly 4, else cubic. Accumulated and inverted in double.
// It shows nothing: the result says what stopped it.
enum class CalFitResult {
  Fitted,
  TooFewCouples,   // fewer than 4
  TooFewChannels,  // no more different channels than coefficients
  Singular,        // the normal matrix is singular within rounding
  NoVariance,      // a variance or a coefficient that is not a finite number 0 or more
};
struct CalFit {
  CalFitResult result = CalFitResult::TooFewCouples;
  bool ok() const { return result == CalFitResult::Fitted; }
  int m = 0;                                 // coefficients
  std::array<double, 5> coef{}, sigma{};     // slots 1..m
  double res = 0;                            // sum r^2 / sum y^2
};
CalFit FitCalibrationCouples(const float* channel, const float* twoTheta, int n);

// "Start calibration": fits the couples 1..NCouples of the store, fills
// NCalParams, CalResult and the fit results and offers Save. Fewer than 4
// couples or couples that do not fix the polynomial are refused with a
// message and nothing is shown. True when fitted.
bool FitCalibration(CalibrationState& st, ProfileStore& s, Ui& ui);

// The calibration file: the title cut or padded to 80 characters, one
// coefficient a line (with `sep` as decimal point: Save passes "."), three
// empty lines; CR LF line ends.
std::string CalibrationFileBytes(std::string_view title, const float* coef, int m,
                                 std::string_view sep);
// "Save": the save dialog, the overwrite question, the title and the file,
// written with "." whatever the system's separator.
// A cancelled dialog ends the command; a failed write is reported and an
// existing file stays as it was. True when written.
bool SaveCalibrationFile(CalibrationState& st, ProfileStore& s, Ui& ui);

}  // namespace torvel
