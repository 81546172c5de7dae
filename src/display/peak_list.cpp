/*
 * Turns a buffer's peaks, stored as texts, into list lines and into the two file layouts, and
 * writes a file. Layout A parses the texts to numbers, sorts and rounds them; layout B passes the
 * stored texts through in list order. SavePeakList builds its bytes first and then hands them to
 * WritePeakListFile, which handles the dialog, the overwrite question and the writing. Peaks are
 * numbered from 1 throughout.
 */
#include "display/peak_list.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "formats/textfile.h"
#include "platform/ui.h"
#include "shell/dispatch.h"
#include "shell/numtext.h"

namespace torvel {

namespace {

std::string Field(std::string_view text, int w, int d, std::string_view sep) {
  // Longer texts lose their right end before alignment, so at most w characters go into
  // AlignDecimal.
  std::string f(text.substr(0, static_cast<std::size_t>(w)));
  AlignDecimal(f, w, d, sep);
  return f;
}

}  // namespace

double PeakValue(std::string_view text, std::string_view sep) {
  return ParseBoxNumber(text, sep).value_or(0.0);
}

std::string PeakListLine(int n, std::string_view pos, std::string_view d,
                         std::string_view intensity, std::string_view sep) {
  std::string num = IntText(n);
  RightJustify(num, 3);
  return num + ")" + Field(pos, 8, 4, sep) + " " + Field(d, 8, 4, sep) + " " +
         Field(intensity, 8, 1, sep) + kCrLf;
}

std::string StoredPeakLine(const ProfileBuffer& p, int i, std::string_view sep) {
  const std::string& pos = IsChannelProfile(p) ? p.PeakChan[i] : p.PeakPos[i];
  return PeakListLine(i, pos, p.PeakD[i], p.PeakInt[i], sep);
}

std::string PeakListLayoutA(const ProfileBuffer& p, std::string_view sep) {
  // A count outside the arrays' range is clamped, so the loops stay within 1 to MaxPeaks.
  const int n = std::clamp<int>(p.NPeaks, 0, MaxPeaks);
  const bool channels = IsChannelProfile(p);
  // One extra element lets key share the peaks' numbering from 1; key[0] is not used.
  std::vector<float> key(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i)
    key[i] = static_cast<float>(PeakValue(channels ? p.PeakChan[i] : p.PeakPos[i], sep));
  // A stable sort by position: equal positions keep their list order, and
  // no position is too large to be written.
  std::vector<int> order(static_cast<std::size_t>(n));
  // The sort moves peak numbers, not peaks, so the buffer stays as it was and each row's fields
  // stay together.
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(), [&key](int a, int c) { return key[a] < key[c]; });
  std::string out;
  for (int i : order) {
    // Position, intensity and d pass through single precision before rounding, which can decide a
    // last digit; the extra column of a channel list stays double.
    const float inten = static_cast<float>(PeakValue(p.PeakInt[i], sep));
    const float d = static_cast<float>(PeakValue(p.PeakD[i], sep));
    out += " " + RoundedSingleText(key[i], 3, ".") + "  " + RoundedSingleText(inten, 1, ".") + "  " +
           RoundedSingleText(d, 4, ".");
    if (channels)
      out += "  " + RoundedDoubleText(PeakValue(p.PeakPos[i], sep), 3);
    out += kCrLf;
  }
  return out;
}

std::string PeakListLayoutB(const ProfileBuffer& p) {
  const int n = std::clamp<int>(p.NPeaks, 0, MaxPeaks);
  // A stored text is one number: a "," in it is the decimal comma of the
  // system it was made on.
  const auto f = [](std::string t) {
    // "12,5" becomes "12.5"; nothing is parsed, so the stored digits and blanks remain.
    std::replace(t.begin(), t.end(), ',', '.');
    return t;
  };
  std::string out;
  for (int i = 1; i <= n; ++i) {
    if (IsChannelProfile(p))
      out += " " + f(p.PeakChan[i]) + "   " + f(p.PeakInt[i]) + "   " + f(p.PeakD[i]) + "    " +
             f(p.PeakPos[i]) + kCrLf;
    else
      out += " " + f(p.PeakPos[i]) + "   " + f(p.PeakInt[i]) + "   " + f(p.PeakD[i]) + kCrLf;
  }
  return out;
}

bool WritePeakListFile(ProfileStore& s, Ui& ui, std::string_view bytes) {
  FileDialogRequest req;
  req.fileName = "*.pks";
  req.filter = "All Files (*.*)|*.*| .pks Files (*.pks)|*.pks";
  req.filterIndex = 2;
  std::optional<std::string> path = ui.saveFileDialog(req);
  if (!path || path->empty()) return false;
  // The name is stored before the overwrite question, so it stays changed even when the answer is
  // No or the write fails.
  s.FileName = *path;
  if (!ConfirmOverwrite(ui, s.FileName)) return false;
  return WriteBuiltFile(ui, s.FileName, bytes);
}

bool SavePeakList(ProfileStore& s, Ui& ui, int b) {
  // The index test must come first, because it guards the access to Buf[b].
  if (!IsBuffer(b) || s.Buf[b].NPeaks <= 0) return false;
  // The rows are built before the dialog: the list is read as it is now.
  const std::string bytes = PeakListLayoutA(s.Buf[b], ui.decimalSeparator());
  return WritePeakListFile(s, ui, bytes);
}

}  // namespace torvel
