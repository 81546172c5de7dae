#pragma once
// The profile store: the one body of data that every window shares.
//
// Indexes follow the program's own counting everywhere: every table has an
// entry 0 below its first entry, buffers are slots 1..6 ("a".."f") with slot
// 0 reserved, point 1 of a profile is YPerm[1], peak 1 is PeakPos[1], header
// line 1 is UdfHeader[1], coefficient 1 is CalCoef[1]. Nothing translates
// these indexes anywhere else in the program.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/cell.h"

namespace torvel {

inline constexpr int NBuffers = 6;
inline constexpr int MaxPoints = 8000;
inline constexpr int TitleWidth = 80;
inline constexpr int MaxPeaks = 100;
inline constexpr int UdfHeaderLines = 30;
inline constexpr int UxdHeaderLines = 70;
inline constexpr int CalCoefs = 7;
inline constexpr int MaxCardHkl = 500;
inline constexpr int BkgExtSize = 8400;
inline constexpr int MaxWords = 24;
inline constexpr int LineColumns = 80;

// Flags are 16-bit booleans in the classic sense: true = -1, false = 0.
using Flag = std::int16_t;
inline constexpr Flag True = -1;
inline constexpr Flag False = 0;

// A buffer number: 1..6 ("a".."f"); slot 0 is reserved.
inline constexpr bool IsBuffer(int b) { return b >= 1 && b <= NBuffers; }
// A stored point count as a loop bound: 0..MaxPoints.
inline constexpr int PointCount(int n) { return std::clamp(n, 0, MaxPoints); }

// A text of exactly 80 bytes: shorter assignments are padded with blanks,
// longer ones cut, never inside a UTF-8 character (the cut may then leave
// one to three more blanks).
std::string FixedTitle(std::string_view s);
inline const std::string EmptyTitleText(TitleWidth, ' ');

template <class T, int N>
using Table = std::array<T, N + 1>;  // entries 0..N

using PointCells = Table<Cell, MaxPoints>;

// What a buffer was read from. ProfileBuffer::FileFormat keeps the code;
// None for an empty buffer or a result that belongs to no format.
enum class FileFormat : std::int16_t {
  None = 0,
  OneColumn = 1,
  TwoColumns = 2,
  ItalStructures = 3,
  Cps120 = 4,
  Philips = 5,
  SiemensBruker = 6,
  IcddCard = 7,
};
inline constexpr std::int16_t FileFormatCode(FileFormat f) { return static_cast<std::int16_t>(f); }

// The Format window's options, in the window's order; InpFormat keeps the
// number. They number the formats differently from FileFormat.
enum class FormatOption : std::int16_t {
  ItalStructures = 1,
  OneColumn = 2,
  TwoColumns = 3,
  Cps120 = 4,
  Philips = 5,
  SiemensBruker = 6,
  IcddCard = 7,
};
inline constexpr std::int16_t FormatOptionCode(FormatOption o) {
  return static_cast<std::int16_t>(o);
}

struct ProfileBuffer {
  std::string Title = EmptyTitleText;  // always 80 characters
  std::string BufName;
  std::int16_t FileFormat = 0;  // a code of enum FileFormat
  PointCells YPerm{}, XPerm{};
  std::int16_t NPtsPerm = 0;
  Cell YMinPerm, YMaxPerm, XMinPerm, XMaxPerm;
  float XStart = 0, XEnd = 0, XStep = 0, Lambda = 0;
  PointCells YTemp{}, XTemp{};
  std::int16_t NPtsTemp = 0;
  Cell YMaxTemp, YMinTemp, XMaxTemp, XMinTemp;
  std::int16_t NegY = 0;
  std::int16_t BufSelected = 0;
  float BufColor = 0;
  std::string CpsDateLine;
  std::int16_t CpsTime = 0;
  std::string CpsOperator;
  Table<std::string, UdfHeaderLines> UdfHeader{};
  Table<std::string, UxdHeaderLines> UxdHeader{};
  std::int16_t UxdNHeader = 0;
  Table<double, CalCoefs> CalCoef{};
  Table<std::string, MaxPeaks> PeakPos{}, PeakInt{}, PeakChan{}, PeakD{};
  std::int16_t NPeaks = 0;
  std::string PeakListText;
  Table<float, 6> CardCell{};
  std::string CardSpaceGroup;
  Table<float, MaxPoints> CardD{};
  Table<float, MaxCardHkl> CardH{}, CardK{}, CardL{};
  std::int16_t XUnits = 0;  // the peak list's units: a FileFormat code
  // The content generation: changed by every load, store, erase or edit of
  // the permanent profile (ContentChanged), never copied to another buffer.
  // A result computed from the buffer keeps the value it saw and belongs to
  // the buffer only while the two agree.
  std::uint64_t Generation = 0;

  bool IsEmpty() const { return Title == EmptyTitleText; }
  bool Is(torvel::FileFormat f) const { return FileFormat == FileFormatCode(f); }
  torvel::FileFormat Format() const { return static_cast<torvel::FileFormat>(FileFormat); }
  void SetFormat(torvel::FileFormat f) { FileFormat = FileFormatCode(f); }
};

// Whether the buffer has a calibration polynomial: any coefficient not 0.
// A constant term of 0 (or a small or negative one) is a calibration too.
bool IsCalibrated(const ProfileBuffer& p);

// The ranges a buffer starts with: x 1 to 2 (XStart, XEnd too) and y 0 to 3,
// permanent and temporary.
void SetStartRanges(ProfileBuffer& p);

// What a result stored into another buffer takes from its source s: XStart,
// XEnd, XStep, Lambda, NegY, the CPS lines, the peak list with its units
// (XUnits) and calibration, FileFormat, and the header lines of a SIEMENS/BRUKER or PHILIPS file.
void TakeSourceDescription(ProfileBuffer& t, const ProfileBuffer& s);

// Layout and scales of the figure drawn last (millimetres, y upward).
struct PlotGeometry {
  Cell FrameLeft, FrameBottom, FrameRight, FrameTop;
  Cell PlotLeft, PlotBottom, PlotRight, PlotTop;
  Cell XScale, YScale, YZero;
  Cell PlotXMin, PlotXMax, PlotYMin, PlotYMax;
  float SavedXScale = 0, SavedYScale = 0;
  float ZoomXMin = 0, ZoomXMax = 0, ZoomYMin = 0, ZoomYMax = 0;
};

// A profile read as channels (a CPS-120 file): its x are channel numbers.
inline bool IsChannelProfile(const ProfileBuffer& p) { return p.Is(FileFormat::Cps120); }
// A peak list whose positions are channels: its units (XUnits, a FileFormat
// code, the format of the profile it was picked on) are a CPS-120 file's.
inline bool IsChannelPeakList(const ProfileBuffer& p) {
  return p.XUnits == FileFormatCode(FileFormat::Cps120);
}

// The working (temporary) profile reset to the permanent one: points
// 1..PointCount(NPtsPerm), their count and the four extents.
void ResetWorkingFromPermanent(ProfileBuffer& p);

// The result of the last ParseInputLine; valid until the next call.
struct ParsedLineData {
  Table<char, LineColumns> LineChars{};
  Table<float, MaxWords> ParsedNum{};
  Table<std::string, MaxWords> ParsedWord{};  // 24 characters each
  std::int16_t WordLen = 24;
};

// The result profile of adding or subtracting two profiles.
struct ArithResultData {
  Table<float, MaxPoints> ResY{}, ResX{};
  float ResXStart = 0, ResXEnd = 0, ResLambda = 0, ResYMin = 0, ResYMax = 0;
  float ResNPts = 0, ResXStep = 0;
};

struct EditArrays {
  Table<std::string, MaxPoints> EditLines{};
  Table<float, MaxPoints> EditX{}, EditY{}, EditNewX{}, EditNewY{};
};

// The window whose figure the Bitmap window saves, by its form number:
// ProfileStore::BitmapSource keeps the number, None after a completed save.
enum class BitmapSource : std::int16_t {
  None = 0,
  Multiprofile = 2,
  DisplayAndWork = 6,
  ProfileManipulation = 12,
  Zoom = 15,
};
inline std::int16_t BitmapSourceCode(BitmapSource w) { return static_cast<std::int16_t>(w); }

struct ProfileStore {
  ProfileStore();  // the start-up values

  std::array<ProfileBuffer, NBuffers + 1> Buf;  // slots 0..6
  ProfileBuffer& Cur() { return Buf[CurBuf]; }
  // InpFormat keeps the chosen Format window option by its number.
  FormatOption InpFormatOption() const { return static_cast<FormatOption>(InpFormat); }
  void SetInpFormat(FormatOption o) { InpFormat = FormatOptionCode(o); }

  // Selectors and scalars.
  std::int16_t CurBuf = 0;
  std::int16_t SourceBuf = 0;
  std::int16_t NSelected = 1;
  std::int16_t InpFormat = FormatOptionCode(FormatOption::ItalStructures);
  std::string FileName;
  const std::string EmptyTitle = EmptyTitleText;
  std::int16_t BkgSubtracted = 0;
  std::int16_t AbortFlag = 0;
  std::int16_t BitmapSource = 0;  // a code of enum BitmapSource
  Flag KeepTemp = False, SmoothedByDft = False, TitleFromSelect = False;
  Flag ZoomMode = False, ManExplMode = False;
  std::string LastPeakLine;
  std::string PrintProfileColor, PrintBkgColor;
  Table<std::int16_t, NBuffers> DispList{};

  // Mode flags of the main menu's roads.
  Flag DispMode = False, SaveMode = False, ManipMode = False, FitMode = False;
  Flag CalibMode = False, CalibNoBuffer = False, CellMode = False, CalFileMode = False;
  void ClearRoadFlags();

  // Working arrays.
  PointCells TmpY{}, TmpX{};
  Cell OpYMax, OpYMin, OpXMax, OpXMin;
  Table<float, MaxPoints> Bkg{}, BkgX{}, NetProfile{};
  Table<float, BkgExtSize> BkgExt{};
  // The buffer, point count and content generation that Bkg / NetProfile
  // were computed for (owner 0 = none), so that a result is never stored
  // under another profile (BkgBelongsTo).
  std::int16_t BkgOwner = 0, BkgPoints = 0;
  std::uint64_t BkgGeneration = 0;
  ArithResultData ArithResult;
  PlotGeometry Plot;
  EditArrays Edit;
  ParsedLineData Parsed;
  Table<std::string, 67> HelpText{};
  Table<float, 100> CoupleTwoTheta{}, CoupleChannel{};

  // The last generation handed out (generations are unique in the store).
  std::uint64_t GenerationCounter = 0;
  // Told the buffer whose content has just changed; the windows' side sets
  // it so that every window bound to that buffer follows it.
  std::function<void(int)> OnContentChanged;
};

// Buffer b (1..6) has new content: it gets a new generation, and
// OnContentChanged is told. Every path that commits, stores, erases or
// edits a permanent profile ends here.
void ContentChanged(ProfileStore& s, int b);

// Whether the background result (Bkg, NetProfile) was computed from buffer
// b as it is now: its owner, point count and generation.
bool BkgBelongsTo(const ProfileStore& s, int b);
// Marks the background result as computed from buffer b as it is now.
void SetBkgOwner(ProfileStore& s, int b);

// Clears buffer CurBuf (1..6), point 0 included, and takes it out of
// DispList, and drops a background result that belonged to it (BkgOwner).
// The buffer gets a new generation.
// Keeps its letter, header lines, XUnits and the card fields.
void EraseBuffer(ProfileStore& s);
// Stores the background result of Profile manipulation (Bkg or NetProfile
// by BkgSubtracted) into buffer CurBuf, taking the rest from SourceBuf, and
// sets CurBuf back to SourceBuf. A target other than the source gets its
// temporary copy refreshed from the new profile, and a new generation.
// Refuses (false, nothing changed) when the result does not belong to
// SourceBuf as it is now (BkgBelongsTo), or when CurBuf or SourceBuf is not
// a buffer 1..6.
bool StoreBkgInBuffer(ProfileStore& s);

// Buffer b of the store; a number outside 1..6 gives the reserved slot 0.
inline ProfileBuffer& Buf(ProfileStore& s, int b) { return s.Buf[IsBuffer(b) ? b : 0]; }
inline const ProfileBuffer& Buf(const ProfileStore& s, int b) {
  return s.Buf[IsBuffer(b) ? b : 0];
}

}  // namespace torvel
