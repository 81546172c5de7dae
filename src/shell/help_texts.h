#pragma once
// The on-line help texts shown by the "?" buttons, the About and the
// Disclaimer buttons. Slots 1..67; the lines of a text are separated by
// CR LF.
#include "shell/store.h"

namespace torvel {

inline constexpr int NHelpTexts = 67;

// The help texts by what they explain, each at its slot of HelpText.
enum class HelpTopic : int {
  None = 0,  // no text (slot 0 stays empty)
  Zoom = 1,
  Edit = 2,
  Arithmetic = 3,
  SaveVisible = 4,
  MainMenu = 5,
  ShowChanges = 6,
  AcceptChanges = 7,
  CancelChanges = 8,
  ItalStructuresFormat = 9,
  OneColumnFormat = 10,
  TwoColumnsFormat = 11,
  Cps120Format = 12,
  UndoZoom = 13,
  ManualExplorer = 14,
  DefineY = 15,
  SumY1Y2 = 16,
  DifferenceY1Y2 = 17,
  LoadProfile = 18,
  SaveOnDisk = 19,
  DisplayProfiles = 20,
  ClearPeakList = 21,
  EraseLastPeak = 22,
  QuitManualExplorer = 23,
  SavePeakList = 24,
  Smoothing = 25,
  Background = 26,
  Dft = 27,
  DftInverse = 28,
  Filter = 29,
  QuitBackground = 30,
  SelectFitRange = 31,
  FitBackground = 32,
  LoadFitPeaks = 33,
  FitPeaks = 34,
  SelectFitPeaks = 35,
  ProfileManipulation = 36,
  Fit = 37,
  StartCoupling = 38,
  Calibration = 39,
  StartCalibration = 40,
  SaveCalibration = 41,
  RefineCell = 42,
  Program = 43,
  Disclaimer = 44,
  Print = 45,
  FitBackgroundBuffer = 46,
  DrawFitBackground = 47,
  Refinement = 48,
  ShowFitParameters = 49,
  StartFit = 50,
  SaveFitPeaks = 51,
  Corundum = 52,
  Silicon = 53,
  QuitFit = 54,
  ChangeAll = 55,
  EraseBuffer = 56,
  PhilipsFormat = 57,
  SiemensBrukerFormat = 58,
  IcddCardFormat = 59,
  SaveBitmap = 60,
  SaveSelectedProfile = 61,
  ZoomWithBackground = 62,
  ResumeBackground = 63,
  SubtractBackground = 64,
  SaveBackground = 65,
  PrintWithBackground = 66,
  RescaleBackground = 67,
};
inline constexpr int HelpSlot(HelpTopic topic) { return static_cast<int>(topic); }
static_assert(HelpSlot(HelpTopic::RescaleBackground) == NHelpTexts);

// Fills HelpText[1..NHelpTexts]; slot 0 is left empty. Called once at
// start-up, the texts are only read afterwards.
void InitHelpTexts(ProfileStore& s);

}  // namespace torvel
