#pragma once
// Arithmetic on profiles: the single-profile operations of the
// "Mathematical manipulation" window on the temporary profile of one
// buffer, the sum and difference of the two profiles of a Multiprofile
// figure into ArithResult, its figure in the result window, the read-out
// over that figure, and the store of the result into a buffer.
//
// Every single-profile operation computes all new values into TmpY / TmpX
// first and writes the temporary profile only after its last question, so a
// "No" or a refusal leaves the profile as it was.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "display/canvas.h"
#include "platform/ui.h"
#include "shell/store.h"

namespace torvel {

inline constexpr std::string_view kGiveKPrompt = "Give K\r\n(real number)";
inline constexpr std::string_view kNegativeYText = "Negative Y's generated.\r\ncontinue?";
inline constexpr std::string_view kExpDangerText =
    "Danger!! Possible overflow or underflow on intensity data.\r\ncontinue?";
inline constexpr std::string_view kLnUnderflowText =
    "Warning!! Possible underflow on intensity data.\r\ncontinue?";
inline constexpr std::string_view kLnErrorText = "Negative or null argument for \"ln\" function";
inline constexpr std::string_view kNegativeXText =
    "Negative X's generated.\r\nThis portion of profile will be lost\r\ncontinue?";
// Refusals where the input would make the result unusable.
inline constexpr std::string_view kNoPointsText = "There is no profile to work on.";
inline constexpr std::string_view kExpOverflowText =
    "Overflow on intensity data: EXP(Y) is too large for some points.\r\n"
    "The profile is left as it was.";
inline constexpr std::string_view kProdOverflowText =
    "Overflow on intensity data: Y*K is too large for some points.\r\n"
    "The profile is left as it was.";
inline constexpr std::string_view kSumOverflowText =
    "Overflow on intensity data: Y+K is too large for some points.\r\n"
    "The profile is left as it was.";
inline constexpr std::string_view kLnWindowText =
    "The top of the window shown is not above 0: \"ln\" cannot set it.\r\n"
    "The profile is left as it was.";
inline constexpr std::string_view kShiftOverflowText =
    "Overflow on abscissae: X+K is too large for some points.\r\n"
    "The profile is left as it was.";
inline constexpr std::string_view kAllXLostText =
    "Negative X's generated.\r\nNo point of the profile would be left.\r\n"
    "The profile is left as it was.";

enum class ArithOp : std::uint8_t { AddK, ProdK, LogY, ExpY, SumX };

// What a single-profile operation came to.
enum class ArithOutcome : std::uint8_t {
  Done,       // the temporary profile changed: the window unloads, the figure is redrawn
  KeptOpen,   // no K given (or not a number): nothing changed, the window stays open
  Abandoned,  // a "No" or a refusal: nothing changed, the window unloads
};

// The caption of an operation's button, which also titles its K question.
std::string_view ArithCaption(ArithOp op);

// What the window shows of its frames and options.
struct ArithView {
  bool singleOpsEnabled = true;             // "Single profile operations" (Frame1)
  bool twoProfileOpsEnabled = true;         // "Two profiles operations" (Frame2)
  bool y1Chosen = false, y2Chosen = false;  // optY1, optY2
};

// Opening: KeepTemp is cleared; one profile on display enables the single-
// profile frame only, two profiles the two-profile frame only (with neither
// Y chosen).
void ArithLoad(ProfileStore& s, ArithView& v);

// "Y=Y1" (which 1) or "Y=Y2" (which 2): CurBuf becomes the first or second
// ticked buffer (unchanged when there are fewer), KeepTemp is set and the
// single-profile frame enabled. Returns the buffer chosen (CurBuf).
int ArithChooseY(ProfileStore& s, ArithView& v, int which);

// One single-profile operation on the temporary profile of buffer b.
ArithOutcome ArithSingle(ProfileStore& s, Ui& ui, int b, ArithOp op);

// After an operation that was Done: the figure it came from is drawn again.
// With KeepTemp set (the profile was chosen as Y1 or Y2 on the Multiprofile
// figure) that figure is redrawn from the changed working profiles and
// KeepTemp is cleared after it; otherwise buffer b's own window is redrawn.
void RedrawAfterArithSingle(ProfileStore& s, int b, const std::function<void()>& redrawMultiprofile,
                            const std::function<void(int)>& redrawDisplay);

// The computations of "Y=Y+K", "Y=Y*K" and "X=X+K", showing nothing: the
// new values of the n points of p go to TmpY (tracked in OpYMax/OpYMin, which
// the caller sets first) or TmpX (with OpXMax); the profile is not touched.
// They return what the values call for before they may be taken.
enum class ArithScan : std::uint8_t {
  Fine,          // every value can be taken
  NegativeY,     // some Y below 0 (all within single range)
  Overflow,      // some value beyond single range (for X: while some X would be kept)
  NegativeX,     // some X below 0: those points would be lost
  AllXNegative,  // every X below 0: nothing would be left
};
ArithScan ShiftOrScaleY(ProfileStore& s, const ProfileBuffer& p, int n, ArithOp op, double k);
ArithScan ShiftX(ProfileStore& s, const ProfileBuffer& p, int n, double k);

// ---- Sum and difference of two profiles ----

enum class TwoOp : std::uint8_t { Sum, Difference };

// A sum or difference of two profiles beyond the single range: no result.
inline constexpr std::string_view kTwoSumOverflowText =
    "Overflow on intensity data: Y1 + Y2 is too large for some points.\r\n"
    "There is no result; the profiles are left as they were.";
inline constexpr std::string_view kTwoDifferenceOverflowText =
    "Overflow on intensity data: Y1 - Y2 is too large for some points.\r\n"
    "There is no result; the profiles are left as they were.";
inline constexpr std::string_view kNoCommonPointsText =
    "The two profiles have no common points: there is no result.";

// The method that combined the two profiles.
enum class CombineMethod : std::uint8_t { None, PointByPoint, Aligned, Interpolated };

struct TwoProfileOutcome {
  bool ok = false;  // a result with points is in ArithResult
  int y1 = 0, y2 = 0;
  CombineMethod method = CombineMethod::None;
};

// The legend of the result figure: "Y = Y1 + Y2,  no buffer yet" and so on.
std::string_view TwoOpLegend(TwoOp op);
// The title a stored result starts with: "Y = Y1 + Y2" / "Y = Y1 - Y2".
std::string_view TwoOpTitle(TwoOp op);

// Combines the first two ticked buffers (Y1 the lower letter) into
// ArithResult (all fields but ResLambda). Values, counts and abscissae
// come from the temporary profiles, the steps from XStep. A card among
// them, fewer than two ticked buffers with points, or no common points is
// refused with its message and leaves ArithResult as it was.
TwoProfileOutcome CombineTwoProfiles(ProfileStore& s, Ui& ui, TwoOp op);

// The computation of CombineTwoProfiles, showing nothing: p1 and p2 (their
// temporary profiles, Y1 and Y2) into r. NoCommonPoints and Overflow (a
// result beyond single range) leave r as it was and the method None.
enum class CombineResult : std::uint8_t { Combined, NoCommonPoints, Overflow };
CombineResult CombineProfiles(const ProfileBuffer& p1, const ProfileBuffer& p2, TwoOp op,
                              ArithResultData& r, CombineMethod& method);

// The geometry the result figure leaves, kept by the result window for its
// read-out.
struct ResultFigure {
  PlotGeometry fig;
  std::int16_t negY = 0;
  bool valid = false;  // the scales can turn the cursor into data
};

// Draws ArithResult into the result picture: the frame for xmin..xmax by
// ResYMin..ResYMax (setting the shared geometry and NegY of y1, the buffer
// of Y1), the curve, the axis captions, and the legend line and text in
// `legend`.
ResultFigure DrawArithResult(ProfileStore& s, Ui& ui, Canvas& pic, Canvas& legend, int y1,
                             TwoOp op, double xmin, double xmax);
// The result window's opening: the result stands for Y1, so CurBuf
// becomes y1 from here on; then DrawArithResult.
ResultFigure ShowArithResult(ProfileStore& s, Ui& ui, Canvas& pic, Canvas& legend, int y1,
                             TwoOp op, double xmin, double xmax);

// The cursor read-out over the result figure: "X-pos = ...", "d = ..."
// and the intensity (the window's Text1, Text2, Text3); with the
// calibration and wavelength of buffer b.
struct ResultReadout {
  std::string xPosReadout, dReadout, intensityReadout;
};
ResultReadout ResultMouseMove(const ProfileStore& s, const ResultFigure& f, int b,
                              std::string_view sep, double X, double Y);

// "Return": clears ArithResult (ResLambda stays).
void ClearArithResult(ArithResultData& r);

// ---- Store ----

inline constexpr std::string_view kOccupiedText =
    "Buffer already occupied by another profile!\r\nOverwrite?";
inline constexpr std::string_view kNoResultText = "There is no result to store.";

// Stores ArithResult into buffer CurBuf, the result having come from
// SourceBuf. An occupied target asks first; any answer but Yes sets CurBuf
// back to SourceBuf and writes nothing. An overwritten target starts from
// the values of an empty buffer, with its peak list and calibration
// cleared. The stored profile is titled `title` until the title window
// gives it another one. On success TitleFromSelect is set and CurBuf stays
// on the target (true).
bool StoreResultInBuffer(ProfileStore& s, Ui& ui, std::string_view title);
// "Save" before the target chooser opens: the result comes from buffer b
// (SourceBuf), whose record the stored profile takes.
void BeginResultStore(ProfileStore& s, int b);

}  // namespace torvel
