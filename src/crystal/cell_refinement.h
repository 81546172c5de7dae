#pragma once
// The Cell refinement window's model: the peak figure and its read-out, the
// wavelength, crystal system and trial cell, the generation of the trial
// cell's reflections, the indexing of observed peaks, one least-squares
// cycle on the cell and a zero shift, and its report.
//
// Peak-list texts are read back accepting "." and the system separator
// (they are written with the latter); boxes the user types in accept both.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "crystal/cell_conversions.h"
#include "crystal/stick_axes.h"
#include "shell/store.h"

namespace torvel {

class Canvas;
class Ui;

inline constexpr int MaxReflections = 300;
inline constexpr int CellFigure = 2;  // FigIndex of the window's stick figure
inline constexpr float kDegToRad = 0.017453292f;

// The crystal systems, coded as the window's list gives them and as
// CellRefinementState::CrystalSystem stores them.
enum class CrystalSystem : std::int16_t {
  None = 0,  // none chosen yet
  Triclinic = 1,
  Monoclinic = 2,
  Orthorhombic = 3,
  Tetragonal = 4,
  Trigonal = 5,  // trigonal-hexagonal
  Cubic = 6,
};
// The system a stored code names; None for a code outside 1..6.
CrystalSystem SystemOfCode(int code);
inline std::int16_t CodeOfSystem(CrystalSystem sys) { return static_cast<std::int16_t>(sys); }

// The window's own fields: they live for the whole run.
struct CellRefinementState {
  StickAxes Axes;
  Table<float, 2> FigXMin{}, FigXMax{};
  float MaxPeakIntensity = 0;
  float CellLambda = 0;
  std::int16_t CrystalSystem = 0;  // a code of enum CrystalSystem
  float DegToRad = 0;
  CellArray DirectCell{}, RecipCell{}, QCoef{};
  bool IndexingOn = false;
  std::int16_t NAccepted = 0;
  float TypedH = 0, TypedK = 0, TypedL = 0;
  Table<std::int16_t, MaxReflections> AccH{}, AccK{}, AccL{};
  Table<float, MaxReflections> Acc2Theta{};
  Table<std::int16_t, MaxReflections> GenH{}, GenK{}, GenL{}, SortH{}, SortK{}, SortL{};
  Table<float, MaxReflections> Gen2Theta{}, Sort2Theta{};
  Table<float, 2> PickMarkX{}, PickMarkBottom{}, PickMarkTop{};
  // Accept takes a reflection only after a pick and an OK that placed a
  // real reflection (not 0 0 0) since the last change of the triplet.
  bool Picked = false;
  bool TripletPlaced = false;
  // The zero shift (rad of theta) refined so far on the current trial cell:
  // each cycle starts from it, so that repeated cycles reach the
  // least-squares optimum. A new trial cell and an opening set it to 0.
  float ZeroShift = 0;
};

// The covariance of the refined parameters of one cycle, s²·N⁻¹, elements
// (1..npar, 1..npar): 1 the zero shift, then the system's reciprocal
// parameters in the order of RefineCell's parameter table.
using CellCovariance = std::array<std::array<double, 8>, 8>;

// What an opening resets: NAccepted, IndexingOn (and the Accept state).
void ResetCellOpening(CellRefinementState& st);

// The load question when the buffer has no peak list (b as a number 1..6).
std::string LoadPeakListPrompt(int b);

// What the window does once it has opened on buffer CurBuf.
enum class CellOpening : std::uint8_t {
  Draw,          // the buffer holds peaks: the figure is drawn
  ReadPeakList,  // FileName names the peak list to read (the peak-list window)
  BackOut,       // no buffer, a "No" or no file: the road has been left
};
// The opening: ResetCellOpening; a buffer without peaks asks
// LoadPeakListPrompt (title "Input") and, on "Y" or "y", for a peak-list
// file (*.pks), whose name goes into FileName. Every other way out leaves
// the road: CurBuf = 0 and AbortFlag = 1, which tells the chooser that the
// window declined.
CellOpening OpenCellRefinement(CellRefinementState& st, ProfileStore& s, Ui& ui);
// A peak list that could not be read: the file error, then the road is left
// as above.
void CellPeakListUnreadable(ProfileStore& s, Ui& ui, const std::string& name,
                            const std::string& why);

// The wavelength OK's test: a peak list in channels (XUnits Cps120) of a
// buffer without calibration (every coefficient 0) asks for a calibration
// file.
bool WavelengthAsksCalibration(const ProfileBuffer& p);
// A peak list in channels whose buffer has no calibration polynomial at all
// (every coefficient 0): its peaks have no 2-theta, so picks are refused. A
// real calibration may well have a negative constant term.
bool ChannelListWithoutCalibration(const ProfileBuffer& p);

// After the wavelength OK took the wavelength of buffer p: when
// WavelengthAsksCalibration, `askCalibrationFile` runs; no file taken
// (AbortFlag set) clears AbortFlag and takes the wavelength back (Lambda 0),
// the peak list is kept. True when the wavelength stands (the frame closes).
bool CellWavelengthCalibrated(ProfileStore& s, ProfileBuffer& p,
                              const std::function<void()>& askCalibrationFile);
// After the cell OK: a channel list of buffer b without calibration runs
// `askCalibrationFile` (also when the wavelength was known already), and
// AbortFlag is cleared whatever came of it.
void AskCellChannelCalibration(ProfileStore& s, int b,
                               const std::function<void()>& askCalibrationFile);

// The figure of the observed peaks of buffer p. Sets MaxPeakIntensity, the
// abscissa window and, when the buffer has a wavelength, CellLambda.
struct PeakFigureTexts {
  std::string xmin, xmax;   // "xmin = ...", "xmax = ..." (Text2, Text3)
  std::string wavelength;   // "  l = ..." when the wavelength is known (Text1)
  bool needsWavelength = false;  // Lambda 0: the wavelength frame is shown
};
PeakFigureTexts DrawPeakFigure(CellRefinementState& st, Ui& ui, Canvas& pic,
                               const ProfileBuffer& p, std::string_view sep);

// The cursor read-out at figure point (X, Y).
struct CellReadout {
  std::string xReadout, yReadout, dReadout;  // (Text4, Text5, Text12)
  std::optional<std::string> twoThetaReadout;  // (Text13) only for a channel list
};
CellReadout CellCursorReadout(const CellRefinementState& st, const ProfileBuffer& p, double X,
                              double Y, std::string_view sep);

// The wavelength OK: reads the first number of the chosen or typed text into
// Lambda and CellLambda. A text without a positive wavelength is refused
// with a message (nothing changed); `wavelengthText` gets "  l = ..."
// otherwise.
bool TakeCellWavelength(CellRefinementState& st, ProfileBuffer& p, Ui& ui,
                        std::string_view choiceText, ParsedLineData& parsed,
                        std::string& wavelengthText);

// The system OK: the code of the first word's first four characters
// ("Tric" .. "Cubi"), or `current` when none matches.
CrystalSystem CrystalSystemFromText(std::string_view text, CrystalSystem current,
                                    ParsedLineData& parsed, Ui& ui);

// The cell boxes Text6..Text11 (index 0..5) that the system locks, and the
// texts it puts in some of them.
struct CellBoxLocks {
  std::array<bool, 6> locked{};
  std::array<std::optional<std::string>, 6> text{};
};
CellBoxLocks LocksOfSystem(CrystalSystem system);

// The cell OK: the direct cell from the boxes as the system gives, then the
// reciprocal cell and QCoef; DegToRad is set. Refused with a message, and
// nothing changed, before a system is chosen or for a cell that has no
// volume (a length not above 0, an angle not strictly between 0 and 180).
bool AcceptTrialCell(CellRefinementState& st, Ui& ui, const std::array<std::string, 6>& boxes,
                     std::string_view sep);

// Generation of every reflection of the trial cell in the 2-theta window
// tmin..tmax (limits included), in ascending 2-theta (equal angles in
// generation order), at most 300 ("Warning" beyond, the first 300 found
// kept). Returns the listing, or none after a refusal (no wavelength, no
// trial cell, a window too large to scan).
struct GeneratedList {
  int count = 0;
  std::string listing;  // lines end with CR LF
};
std::optional<GeneratedList> GenerateReflections(CellRefinementState& st, Ui& ui,
                                                 std::string_view tminText,
                                                 std::string_view tmaxText, std::string_view sep);
// What the generation itself did (it shows nothing).
enum class GenerationResult {
  Listed,           // every reflection in the window is listed
  Full,             // the list stopped at MaxReflections: some are lost
  NoWavelength,     // no wavelength above 0: nothing done
  NoTrialCell,      // no accepted trial cell: nothing done
  TooManyTriplets,  // the window holds too many index triplets: nothing done
};
// The generation between tmin and tmax (degrees 2-theta); out is filled for
// Listed and Full.
GenerationResult GenerateReflectionList(CellRefinementState& st, float tmin, float tmax,
                                        GeneratedList& out, std::string_view sep);
// One line of the listing.
std::string ReflectionLine(float twoTheta, int h, int k, int l, std::string_view sep);

// A pick in the figure at abscissa X (figure units): the nearest peak
// within 1000 abscissa units and the line of its stick. None when indexing
// is off, no peak is near, or (after a message) a channel list has no
// calibration.
struct CellPick {
  int peak = 0;
  float Xs = 0, bottom = 0, top = 0;
  std::string positionText;  // the peak's 2-theta or position (Text15)
};
std::optional<CellPick> PickCellPeak(CellRefinementState& st, Ui& ui, const ProfileBuffer& p,
                                     double X, std::string_view sep);

// The indexing OK: the typed triplet's 2-theta as Text21's text, or none
// when it has no reflection (Text21 keeps its text). Indices that are not
// whole numbers within -32767..32767 are refused with a message (nothing
// to accept then).
std::optional<std::string> EvaluateTriplet(CellRefinementState& st, Ui& ui, std::string_view h,
                                           std::string_view k, std::string_view l,
                                           std::string_view sep);
// Whether Accept may take a reflection now.
bool AcceptAllowed(const CellRefinementState& st);
// Accept: the triplet of the last OK (rounded) with the observed 2-theta
// typed or picked (the window's Text15). Refused with a message beyond 300
// reflections or for an observed 2-theta not strictly between 0 and 180.
bool AcceptReflection(CellRefinementState& st, Ui& ui, std::string_view observedText,
                      std::string_view sep);

// One refinement cycle ("Refine"). Returns the whole text for Text23, or
// none after a refusal, with the cell, the zero shift and the accepted
// reflections unchanged. Refused: too few reflections that differ (a
// reflection accepted again, or one equivalent to it in the crystal
// system, adds no information), a normal matrix singular within rounding,
// a negative variance.
std::optional<std::string> RefineCell(CellRefinementState& st, Ui& ui, std::string_view sep);

// What one cycle did, with the facts its refusal names.
enum class CellCycleResult {
  Refined,             // report holds the cycle's text; the cell moved
  NoCrystalSystem,     // reflections accepted, but no crystal system set
  TooFewReflections,   // fewer than `needed` accepted
  TooFewDistinct,      // fewer than `needed` that differ
  NoWavelength,        // no wavelength above 0
  UnplacedReflection,  // the current cell cannot place reflection h k l
  Singular,            // the normal matrix is singular within rounding
  NoFiniteShifts,      // a shift is infinite or not a number
  NoVolume,            // the refined cell has no volume
  NegativeVariance,    // the variance of parameter `parameter` is not 0 or more
};
struct CellCycle {
  CellCycleResult result = CellCycleResult::Refined;
  int needed = 0;    // reflections the system needs (its parameters + 1)
  int accepted = 0;  // reflections accepted
  int distinct = 0;  // of them, those that differ
  int h = 0, k = 0, l = 0;
  int parameter = 0;
  std::string report;
};
// The cycle that "Refine" runs, showing nothing: st changes only when Refined.
CellCycle RefineCellCycle(CellRefinementState& st, std::string_view sep);
// The text a refused cycle shows (in an "Error" box); empty for Refined.
std::string CellCycleMessage(const CellCycle& c);

// Number of refined parameters of a system (the zero shift included), 0
// for no system.
int RefinedParameterCount(CrystalSystem system);

// The report appended to the cycle's text: zero correction, direct cell,
// volume, each with its e.s.d. C is the covariance of the cycle's
// parameters; the e.s.d.s of the direct parameters and of the volume are
// propagated through it in full (J·C·Jᵀ). Reads DirectCell and RecipCell.
std::string RefinementReport(const CellRefinementState& st, double alpha, double beta,
                             double gamma, const CellCovariance& C, float z,
                             std::string_view sep);

// The number of reflections that differ for the system: reflections whose
// squares and products of indices enter the system's quadratic form alike
// (h k l and -h -k -l, 1 1 0 and 0 1 1 of a cubic cell, a reflection
// accepted twice) give the same observation equation and count once.
int DistinctReflections(const CellRefinementState& st);

}  // namespace torvel
