#pragma once
// Reading a peak-list file (*.pks) into a buffer's peak list, for the two
// peak-list input windows: Form25 (Calibration) and Form28 (Cell
// refinement).
//
// The file's lines are read once, each cut or padded to 80 characters, and
// shown; OK parses them with the input-line parser: per line, the first
// four numbers in their order (words skipped, missing numbers 0) become the
// peak's channel, intensity, d and 2-theta texts, each written as a
// single-precision number with the system's separator.
#include <string>
#include <string_view>
#include <vector>

#include "shell/store.h"

namespace torvel {

class Ui;

inline constexpr int CalibrationInputLines = 100;  // Form25
inline constexpr int CellInputLines = 200;         // Form28

struct PeakListInput {
  bool ok = false;
  std::string error;                // why the file could not be read
  std::vector<std::string> InputLines;  // the lines read, 80 characters each
  int InputLineCount = 0;
  std::string text;                 // the preview: every line and a line break
};

// Reads at most `limit` lines of the file.
PeakListInput ReadPeakListInput(const std::string& path, int limit);

// The calibration peak-list window's opening: the list of file FileName
// (at most CalibrationInputLines lines); a file that cannot be read gets
// the file error naming it (ok false).
PeakListInput OpenCalibrationPeakList(const ProfileStore& s, Ui& ui);

// Form25's OK: every line read becomes a peak (an empty line one of "0"s).
void TakeCalibrationPeakList(ProfileStore& s, Ui& ui, int b, const PeakListInput& in);

// Form28's OK: the lines up to the first whose first number is 0, at most
// 100 (more are refused with a message); the list is in 2-theta (XUnits None,
// PeakPos = the first column) when its largest first number is at most 180,
// else in channels (XUnits Cps120, PeakPos the fourth column).
void TakeCellPeakList(ProfileStore& s, Ui& ui, int b, const PeakListInput& in);

// Form28's OK once the list is taken and the window closed: whether buffer b
// holds a peak to refine the cell from. A list without one is refused with
// "The file holds no peak: ..." (false), and the refinement backs out.
bool CellPeaksToRefine(const ProfileStore& s, Ui& ui, int b);

}  // namespace torvel
