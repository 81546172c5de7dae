/*
 * Cuts a file's lines into a head-and-tail preview and takes calibration coefficients from lines
 * already split. One builder does the cutting for vectors of lines, bytes in memory and files
 * streamed in pieces; it is fed each line in file order and then finished. The byte and file
 * routes run a binary tally beside the builder, so a binary file is refused only after its last
 * line, and the preview built so far is dropped. The calibration half asks for a file name,
 * leaving its state in the ProfileStore, and parses lines into coefficients that change all
 * together or not at all.
 */
#include "formats/preview.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "formats/format_common.h"
#include "formats/textfile.h"
#include "platform/ui.h"
#include "shell/numtext.h"
#include "shell/parser.h"

namespace torvel {

namespace {

// Builds the preview from lines fed one at a time.
class PreviewBuilder {
 public:
  PreviewBuilder() {
    pv_.ok = true;
    for (int i = 1; i <= PreviewHeadLines; ++i) pv_.PreviewLines[i] = EmptyTitleText;
  }
  void addLine(std::string_view line) {
    ++n_;
    if (n_ <= PreviewHeadLines) {
      pv_.PreviewLines[n_] = FixedTitle(line);
      pv_.fileLines.emplace_back(line.substr(0, LineColumns));
    } else if (!pv_.fieldsAfterHead) {
      // Scans raw bytes, before NULs are blanked, so a NUL has to count as a blank here too. Once
      // one field is found the flag stays set and later lines skip the scan.
      for (char c : line.substr(0, LineColumns))
        if (c != ' ' && c != ',' && c != '\t' && c != '\0') {
          pv_.fieldsAfterHead = true;
          break;
        }
    }
    // A ring: each line overwrites the one ten before it. The text is copied because the streaming
    // caller clears and reuses its line buffer.
    tail_[n_ % PreviewTailLines].assign(line.substr(0, PreviewTailLineMax));
  }
  // Moves the preview out and may alter the ring, so a builder can be finished only once.
  Preview finish() {
    const int head = n_ < PreviewHeadLines ? static_cast<int>(n_) : PreviewHeadLines;
    for (int i = 1; i <= head; ++i) {
      pv_.text += pv_.PreviewLines[i];
      pv_.text += '\n';
    }
    if (n_ < PreviewHeadLines) {
      pv_.PreviewLineCount = static_cast<int>(n_) + 1;
    } else {
      pv_.PreviewLineCount = 0;
      for (int k = 0; k < 3; ++k) pv_.text += "etc.......\n";
      for (std::uint64_t i = n_ - PreviewTailLines + 1; i <= n_; ++i) {
        std::string& line = tail_[i % PreviewTailLines];
        if (i == n_ - PreviewTailLines + 1 && !line.empty()) line[0] = ' ';
        pv_.text += line;
        pv_.text += '\n';
      }
    }
    return std::move(pv_);
  }

 private:
  Preview pv_;
  std::uint64_t n_ = 0;
  std::array<std::string, PreviewTailLines> tail_;
};

}  // namespace

Preview MakePreview(const std::vector<std::string>& lines) {
  PreviewBuilder b;
  for (const std::string& l : lines) b.addLine(l);
  return b.finish();
}

// NUL bytes are blanks, as the readers take them.
static void BlankNuls(Preview& pv) {
  std::replace(pv.text.begin(), pv.text.end(), '\0', ' ');
  for (int i = 1; i <= PreviewHeadLines; ++i)
    std::replace(pv.PreviewLines[i].begin(), pv.PreviewLines[i].end(), '\0', ' ');
  for (std::string& l : pv.fileLines) std::replace(l.begin(), l.end(), '\0', ' ');
}

static Preview StreamPreview(const std::string& path) {
  Preview failed;
  failed.error = CheckFileToRead(path);
  if (!failed.error.empty()) return failed;
  const int fd = OpenFileToRead(path, failed.error);
  if (fd < 0) return failed;
  // Closes the descriptor on every way out, including an allocation failure that BuildPreview
  // catches.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  PreviewBuilder b;
  BinaryTally tally;
  // The line being read, kept up to the longest part the preview shows.
  std::string line;
  bool open = false;        // a line has begun
  bool afterCr = false;     // the last byte was a CR (a following LF ends nothing)
  std::uintmax_t read = 0;  // bytes so far: the file may grow while it is read
  std::vector<char> piece(1 << 16);
  auto endLine = [&] {
    tally.endLine();
    b.addLine(line);
    line.clear();
    open = false;
  };
  for (;;) {
    const long n = ReadSome(fd, piece.data(), piece.size());
    if (n < 0) {
      failed.error = std::string("The file cannot be read: ") + std::strerror(errno);
      return failed;
    }
    if (n == 0) break;
    const std::size_t got = static_cast<std::size_t>(n);
    read += got;
    if (read > MaxFileBytes) {
      // The check is run again so that a file now too large gets the usual wording; the text below
      // serves when that check finds nothing to report.
      failed.error = CheckFileToRead(path);
      if (failed.error.empty()) failed.error = "The file grew beyond 64 MB while it was read.";
      return failed;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < got; ++i) {
      const char c = piece[i];
      if (c != '\n' && c != '\r') {
        afterCr = false;
        continue;
      }
      // The flag outlives the piece, so a CR ending one piece and an LF opening the next still
      // make one line end. An LF after an LF, or a CR after a CR, ends an empty line of its own.
      if (c == '\n' && afterCr && i == start && !open) {
        afterCr = false;  // the LF of a CR LF
        start = i + 1;
        continue;
      }
      std::string_view part(piece.data() + start, i - start);
      // The tally gets the whole part, while the kept line stops at PreviewTailLineMax: with 4000
      // characters held, a part of 500 adds only 96.
      tally.add(part);
      if (line.size() < PreviewTailLineMax)
        line.append(part.substr(0, PreviewTailLineMax - line.size()));
      endLine();
      afterCr = c == '\r';
      start = i + 1;
    }
    if (start < got) {
      std::string_view part(piece.data() + start, got - start);
      tally.add(part);
      if (line.size() < PreviewTailLineMax)
        line.append(part.substr(0, PreviewTailLineMax - line.size()));
      // The line goes on in the next piece, so what is held must not be handed to the builder yet.
      open = true;
    }
  }
  // A last line without a line end still counts; a file that ends with one gains no extra empty
  // line.
  if (open) endLine();
  if (tally.binary()) {
    failed.error = kBinaryFile;
    return failed;
  }
  Preview pv = b.finish();
  BlankNuls(pv);
  return pv;
}

Preview PreviewOfBytes(std::string_view bytes) {
  PreviewBuilder b;
  BinaryTally tally;
  LineCursor lines(bytes);
  std::string_view line;
  while (lines.next(line)) {
    tally.add(line);
    tally.endLine();
    b.addLine(line);
  }
  if (tally.binary()) {
    Preview failed;
    failed.error = kBinaryFile;
    return failed;
  }
  Preview pv = b.finish();
  BlankNuls(pv);
  return pv;
}

Preview BuildPreview(const std::string& path) {
  try {
    return StreamPreview(path);
  } catch (const std::bad_alloc&) {
    Preview failed;
    failed.error = kOutOfMemory;
    return failed;
  }
}

CalibrationResult TakeCalibrationLines(const std::vector<std::string>& lines,
                                       Table<double, CalCoefs>& coef, ParsedLineData& parsed,
                                       bool fieldsAfter) {
  CalibrationResult r;
  // Values are parsed into a copy, so a refusal halfway leaves the caller's coefficients
  // untouched, and entries without a line keep their old value.
  Table<double, CalCoefs> read = coef;
  TruncationNotice notice;
  auto done = [&](CalibrationStatus status) {
    r.status = status;
    r.truncated = notice.shown;
    if (status == CalibrationStatus::Read) coef = read;
    return r;
  };
  for (std::size_t j = 2; j <= lines.size(); ++j) {
    ParseCounts c = ParseInputLine(parsed, lines[j - 1], &notice);
    int fields = c.words + c.numbers;
    // Comes before the range check, so blank lines beyond the last coefficient do no harm.
    if (fields == 0) continue;
    if (fields >= 2) return done(CalibrationStatus::Irregular);
    std::size_t k = j - 1;
    if (k > static_cast<std::size_t>(CalCoefs)) return done(CalibrationStatus::Irregular);
    if (c.numbers == 1)
      read[k] = static_cast<double>(parsed.ParsedNum[1]);
    else
      read[k] = LeadingValue(parsed.ParsedWord[1]);
  }
  return done(fieldsAfter ? CalibrationStatus::Irregular : CalibrationStatus::Read);
}

bool ReadCalibrationLines(const std::vector<std::string>& lines, const std::string& path,
                          Table<double, CalCoefs>& coef, ParsedLineData& parsed, Ui& ui,
                          bool fieldsAfter) {
  const CalibrationResult r = TakeCalibrationLines(lines, coef, parsed, fieldsAfter);
  // Shown before the status is looked at, so a refused file can bring up both messages.
  fmt::ShowTruncation(ui, r.truncated);
  if (r.status == CalibrationStatus::Read) return true;
  ui.message("Error!!\nSomething irregular in reading " + path + " file.", "Error", MsgButtons::Ok,
             MsgIcon::Critical);
  return false;
}

std::optional<std::string> AskCalibrationFileName(ProfileStore& s, Ui& ui) {
  // Stays set when a name is returned; only the two exits without a name clear it here.
  s.CalFileMode = True;
  s.AbortFlag = 0;
  ui.message(
      "Read now calibration parameters for converting 'channel' units into 2-theta units.\n"
      "Calibration parameters are stored in a  *.cal  file.\n"
      "Locate, in the following dialog window, the proper calibration file and load it.\n"
      "If no file is chosen and no conversion occurs then 'd' data (crystal spacings) in the \n"
      "Explorer Window are not displayed.",
      "Communication", MsgButtons::Ok, MsgIcon::None);
  FileDialogRequest req;
  req.fileName = "*.cal";
  req.filter = "All Files (*.*)|*.*| calib. Files (*.cal)|*.cal";
  req.filterIndex = 2;
  std::optional<std::string> name = ui.openFileDialog(req);
  if (!name) {
    s.CalFileMode = False;
    s.AbortFlag = 1;
    return std::nullopt;
  }
  if (name->empty()) {
    s.CalFileMode = False;
    return std::nullopt;
  }
  s.FileName = *name;
  return name;
}

}  // namespace torvel
