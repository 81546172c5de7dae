#pragma once
// The file preview and the calibration file.
//
// The preview shows a file's beginning and end before it is read: a file of
// up to 29 lines whole, each line cut or padded to 80 characters; a longer
// one as its first 30 lines so cut, three "etc......." lines and its last
// ten lines at full length, the first of them with a blank in place of its
// first character.
//
// A calibration file (*.cal) holds a title line, then one coefficient a
// line, the constant term first: line j gives coefficient j - 1 of the
// calibration polynomial.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/store.h"

namespace torvel {

class Ui;

inline constexpr int PreviewHeadLines = 30;
inline constexpr int PreviewTailLines = 10;

struct Preview {
  bool ok = false;
  std::string error;  // why the file could not be read
  // Lines 1..30, each exactly 80 characters (80 blanks where the file has
  // no such line).
  Table<std::string, PreviewHeadLines> PreviewLines{};
  // The number of the first line the file lacks when it ends within its
  // first 30 lines; 0 for a file of 30 lines or more.
  int PreviewLineCount = 0;
  std::string text;  // what the preview box shows; lines end with "\n"
  // For the calibration reading: the file's first 30 lines, each cut after
  // 80 characters (all that the line parser reads), and whether a later
  // line holds anything but blanks and commas in its first 80 columns.
  std::vector<std::string> fileLines;
  bool fieldsAfterHead = false;
};

// Tail lines are shown whole up to this length; a longer one is cut there
// (a profile line has well under 100 characters).
inline constexpr std::size_t PreviewTailLineMax = 4096;

// The head-and-tail cut of a file's lines.
Preview MakePreview(const std::vector<std::string>& lines);
// Reads a file and cuts it, streaming: only the head and the last ten
// lines are kept, so the file's size does not matter. ok false (with the
// reason) when it cannot be read: the refusals of ReadTextBytes.
Preview BuildPreview(const std::string& path);
// The preview of a file's bytes already in memory: the same cut, NUL bytes
// as blanks, and the binary refusal of ReadTextBytes.
Preview PreviewOfBytes(std::string_view bytes);

// Reads the coefficients of a calibration file's lines into `coef`.
// Coefficients whose lines the file does not hold keep their values; an
// empty line counts but sets nothing. A line of two or more fields, or a
// value with no coefficient to go to (line 9 or later, or `fieldsAfter`:
// a field on a line after `lines`), refuses the whole file with the
// "Error!!" message and changes no coefficient. True when read.
bool ReadCalibrationLines(const std::vector<std::string>& lines, const std::string& path,
                          Table<double, CalCoefs>& coef, ParsedLineData& parsed, Ui& ui,
                          bool fieldsAfter = false);
// The reading behind it, showing nothing: Irregular (the "Error!!" message)
// leaves every coefficient as it was; truncated when a line held more than
// 24 words (the parser's "Truncated" notice, shown first).
enum class CalibrationStatus : std::uint8_t { Read, Irregular };
struct CalibrationResult {
  CalibrationStatus status = CalibrationStatus::Read;
  bool truncated = false;
};
CalibrationResult TakeCalibrationLines(const std::vector<std::string>& lines,
                                       Table<double, CalCoefs>& coef, ParsedLineData& parsed,
                                       bool fieldsAfter = false);

// The dialog part of the calibration-file request: sets CalFileMode and
// AbortFlag 0, explains the request, and asks for a *.cal file. Returns the
// file to preview (also put in FileName); none when no file was chosen
// (CalFileMode cleared, AbortFlag 0 for an empty name, 1 for a cancelled
// or failed dialog).
std::optional<std::string> AskCalibrationFileName(ProfileStore& s, Ui& ui);

}  // namespace torvel
