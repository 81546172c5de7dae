#pragma once
// One-column and two-column profile files.
//
// One column: an optional title line, a line "start step wavelength", then
// one intensity a line. Two columns: an optional title line, an optional
// wavelength line, then "abscissa intensity" a line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/read_result.h"
#include "formats/textfile.h"
#include "shell/parser.h"

namespace torvel {

class Ui;

// Readers: fill ctx.buf (FileFormat 1 and 2) from ctx.fileName and return
// 0, or tell the user why the file is refused and return 1. A profile that
// cannot be shown (fewer than two points, abscissae that fall or do not
// move) is refused. Two-column data that end before the file does (a
// point line from the third on with an abscissa below 0.0001) load with a
// "Warning" saying how many points were read and where and why they
// stopped, unless the rest is a closing "0 0" line and blank lines.
int ReadOneColumnFile(ReadContext& ctx);
int ReadTwoColumnsFile(ReadContext& ctx);

// The readers on the file's bytes, behind the two above: fill the scratch
// record b and return the status whose message those entries show.
enum class OneColumnStatus : std::uint8_t {
  Read,
  NoProfile,    // the file ends before its first profile line
  PointLimit,   // more than 8000 points
  OutOfRange,   // a number out of range
  NotShowable,  // result.show says why
};
using OneColumnResult = ReadResult<OneColumnStatus>;
OneColumnResult ReadOneColumnBytes(std::string_view bytes, ProfileBuffer& b);

enum class TwoColumnsStatus : std::uint8_t {
  Read,
  ReadStoppedEarly,  // read, with the "Warning" of result.stop
  NoProfile,         // the file ends before its first profile line
  PointLimit,        // more than 8000 points
  OutOfRange,        // a number out of range
  NotShowable,       // result.show says why (result.stop too, when set)
};
// Where two-column data ended before the file did.
struct EarlyStop {
  bool stopped = false;
  int points = 0;                           // the points read
  std::size_t firstLine = 0, lastLine = 0;  // the lines they came from
  std::size_t endLine = 0;                  // the line that ended them
  bool noNumber = false;                    // it holds no number; else:
  float x = 0.0f;                           // its abscissa, below 0.0001
};
struct TwoColumnsResult : ReadResult<TwoColumnsStatus> {
  EarlyStop stop;
};
TwoColumnsResult ReadTwoColumnsBytes(std::string_view bytes, ProfileBuffer& b);

// Writers: write buffer CurBuf to FileName, numbers with "." whatever the
// system's separator; 0 when written, 1 when refused or the write failed
// (the user has been told; an old file stays whole).
int WriteOneColumnFile(ProfileStore& s, Ui& ui);
int WriteTwoColumnsFile(ProfileStore& s, Ui& ui);
// The bytes they write for a buffer they do not refuse (abscissae turned
// from channels into 2-theta with `toTwoTheta`).
std::string OneColumnFileBytes(const ProfileBuffer& p);
std::string TwoColumnsFileBytes(const ProfileBuffer& p, bool toTwoTheta = false);

// A file that ends before it holds a profile (empty, or only a title).
void ShowNoProfileRefusal(Ui& ui, const std::string& path);
// A title line: cut or padded to 80 characters, double quotes as blanks.
std::string TitleFromLine(std::string_view line);

// The first two numbers of a data line, exactly as ParseInputLine gives them
// in ParsedNum(1) and ParsedNum(2) (0 where the line has none), without its
// cost: the readers take thousands of such lines. A line of more than 24
// words tells the notice as the parser does.
struct LineNumbers {
  float n1 = 0.0f, n2 = 0.0f;
};
LineNumbers DataLineNumbers(std::string_view line, TruncationNotice& notice);

// The abscissa written for a channel when the two-column writer turns
// channels into 2-theta with the buffer's calibration polynomial.
float ChannelToTwoTheta(const ProfileBuffer& p, float channel);

}  // namespace torvel
