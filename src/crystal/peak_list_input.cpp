/*
 * Peak lists are taken in two stages: the file is first read into fixed-width lines with a
 * preview, and those lines are later parsed into the peak arrays of a chosen buffer. Both taking
 * functions store a line through the same helper, but they differ in where the list ends and how
 * its abscissa unit is settled. Parsing goes through the store's one Parsed record, so a line's
 * numbers are used before the next line is parsed.
 */
#include "crystal/peak_list_input.h"

#include <algorithm>

#include "formats/textfile.h"
#include "platform/ui.h"
#include "shell/numtext.h"
#include "shell/parser.h"

namespace torvel {

namespace {

// Parses line i into peak i of buffer p; returns the first number.
float StoreLine(ProfileStore& s, ProfileBuffer& p, int i, const std::string& line,
                TruncationNotice& notice, std::string_view sep) {
  ParseInputLine(s.Parsed, line, &notice);
  const auto& num = s.Parsed.ParsedNum;
  p.PeakChan[i] = SingleText(num[1], sep);
  p.PeakInt[i] = SingleText(num[2], sep);
  p.PeakD[i] = SingleText(num[3], sep);
  p.PeakPos[i] = SingleText(num[4], sep);
  return num[1];
}

}  // namespace

PeakListInput ReadPeakListInput(const std::string& path, int limit) {
  PeakListInput in;
  TextFile f = ReadTextLines(path);
  if (!f.ok) {
    in.error = f.error;
    return in;
  }
  in.ok = true;
  const int n = std::min<int>(limit, static_cast<int>(f.lines.size()));
  for (int i = 0; i < n; ++i) {
    in.InputLines.push_back(FixedTitle(f.lines[static_cast<std::size_t>(i)]));
    in.text += in.InputLines.back();
    in.text += '\n';
  }
  in.InputLineCount = n;
  return in;
}

PeakListInput OpenCalibrationPeakList(const ProfileStore& s, Ui& ui) {
  PeakListInput in = ReadPeakListInput(s.FileName, CalibrationInputLines);
  if (!in.ok) ShowFileError(ui, s.FileName, in.error);
  return in;
}

void TakeCalibrationPeakList(ProfileStore& s, Ui& ui, int b, const PeakListInput& in) {
  if (!IsBuffer(b)) return;
  ProfileBuffer& p = s.Buf[b];
  const std::string sep = ui.decimalSeparator();
  const int n = std::min(in.InputLineCount, MaxPeaks);
  TruncationNotice notice{&ui};
  p.NPeaks = static_cast<std::int16_t>(n);
  // Number 1 of every line is a channel: the list is in channels.
  p.XUnits = FileFormatCode(FileFormat::Cps120);
  for (int i = 1; i <= n; ++i)
    StoreLine(s, p, i, in.InputLines[static_cast<std::size_t>(i - 1)], notice, sep);
}

void TakeCellPeakList(ProfileStore& s, Ui& ui, int b, const PeakListInput& in) {
  if (!IsBuffer(b)) return;
  ProfileBuffer& p = s.Buf[b];
  const std::string sep = ui.decimalSeparator();
  TruncationNotice notice{&ui};
  // Starting at 0 means that a list without peaks ends up in the 2-theta branch below.
  float m = 0;
  int taken = 0;
  for (int i = 1; i <= in.InputLineCount; ++i) {
    const std::string& line = in.InputLines[static_cast<std::size_t>(i - 1)];
    ParseInputLine(s.Parsed, line, &notice);
    const float first = s.Parsed.ParsedNum[1];
    // A line without numbers also gives 0 here, so a blank line ends the list and whatever follows
    // it is ignored.
    if (first == 0) break;
    // Tested after the end mark, so a full list followed by a blank line brings no message.
    if (taken == MaxPeaks) {
      ui.message("The peak list holds 100 peaks: the lines after the 100th are not read.",
                 "Truncated", MsgButtons::Ok, MsgIcon::Exclamation);
      break;
    }
    if (first > m) m = first;
    StoreLine(s, p, i, line, notice, sep);
    // No line is skipped before the end, so line i is also peak i and the last i is the count.
    taken = i;
  }
  p.NPeaks = static_cast<std::int16_t>(taken);
  // The largest first number decides for the whole list: 20.5 and 75 are both angles, but one
  // further line starting with 200 makes all three channels. For angles the first column replaces
  // the position text that StoreLine took from the fourth number.
  if (m <= 180) {
    p.XUnits = FileFormatCode(FileFormat::None);
    for (int i = 1; i <= taken; ++i) p.PeakPos[i] = p.PeakChan[i];
  } else {
    p.XUnits = FileFormatCode(FileFormat::Cps120);
  }
}

bool CellPeaksToRefine(const ProfileStore& s, Ui& ui, int b) {
  // An invalid buffer number gets the same refusal as an empty list.
  if (IsBuffer(b) && s.Buf[b].NPeaks > 0) return true;
  ui.message("The file holds no peak: the cell cannot be refined from it.", "Error", MsgButtons::Ok,
             MsgIcon::Critical);
  return false;
}

}  // namespace torvel
