#pragma once
// A buffer's peak list as text: the explorer's list lines and the two
// layouts of a peak-list file (*.pks), and the writing of such a file.
//
// The list holds its numbers as texts written with the system's decimal
// separator; PeakValue reads them back accepting "." and that separator,
// so a list made under "," keeps its fractions.
#include <string>
#include <string_view>

#include "shell/store.h"

namespace torvel {

class Ui;

// The number a list text holds; 0 when it holds none (an empty d text).
double PeakValue(std::string_view text, std::string_view sep);

// One line of the explorer's list, 32 characters with its CR LF: the peak
// number right-justified in 3 columns, ")", the position, d and intensity
// each in an 8-column field with its decimal point aligned (4, 4 and 1
// decimals), separated by one blank. Every builder of the list (a pick, the
// rebuild at the explorer's start, Erase) uses this one form, so Erase
// always finds a line it built.
std::string PeakListLine(int n, std::string_view pos, std::string_view d,
                         std::string_view intensity, std::string_view sep);
// The line of peak i of buffer p from its stored texts: the channel stands
// in the position field of a channel list (FileFormat 4).
std::string StoredPeakLine(const ProfileBuffer& p, int i, std::string_view sep);

// Layout A (the explorer's "Save list"): one line per peak in ascending
// order of position (the channel for FileFormat 4), equal positions in list
// order: a blank, the position with 3 decimals, two blanks, the intensity
// with 1, two blanks, d with 4 (0 when empty), and for FileFormat 4 two
// blanks and the 2-theta value with 3; rounding half to even, every line
// ending in CR LF. The stored texts are read with `sep` (the system's
// separator they were written with); the file takes "." always.
std::string PeakListLayoutA(const ProfileBuffer& p, std::string_view sep);
// Layout B (the refined peak list of peak fitting): the stored texts in list
// order, " pos   int   d", or for FileFormat 4 " chan   int   d    pos",
// each with "." for the decimal comma of a "," system.
std::string PeakListLayoutB(const ProfileBuffer& p);

// Asks for a *.pks file name in the save dialog, asks before replacing an
// existing file, and writes `bytes` there. A cancelled dialog or a No ends
// without a message; a failed write shows "Error" with the path and the
// reason and leaves an existing file as it was. Sets FileName. True when
// the file was written.
bool WritePeakListFile(ProfileStore& s, Ui& ui, std::string_view bytes);

// "Save list" of the explorer: the list of buffer b in layout A. Nothing
// happens when the list is empty. The stored list is not changed.
bool SavePeakList(ProfileStore& s, Ui& ui, int b);

}  // namespace torvel
