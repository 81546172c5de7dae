#pragma once
// SIEMENS/BRUKER files (*.uxd, Format option 6, FileFormat 6): a header of
// "_KEY=value" and comment lines closed by "_2THETACOUNTS", then one line
// of 2-theta and counts per point. The header is kept in the buffer
// (UxdHeader, UxdNHeader) so that the file can be written back.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/read_result.h"
#include "formats/textfile.h"

namespace torvel {

class Ui;

// Reads ctx.fileName into the scratch record ctx.buf. "_SAMPLE=" gives the
// title (the whole line), "_STEPSIZ" the step, "_RANGE_W" the wavelength.
// A file without "_SAMPLE=" gets the title " File without title " and one
// without "_STEPSIZ" the step 0; without "_RANGE_W" the wavelength is that
// of "_WL1", else 0 (nothing is kept from the previous profile). Returns 0
// when read, 1 when refused (the message has been shown):
//   a data line that is not exactly two numbers (an empty line included), a
//   header without "_2THETAC" in its first 70 lines, a number out of range:
//   "Something wrong in input  file" ("Warning", critical icon);
//   counts in a "_COUNTS" or "_CPS" block: a "Warning" that says this
//   layout is not read;
//   a profile that cannot be shown (fewer than two points, abscissae that
//   fall or do not move): "Error" box naming the file and the reason;
//   more than 8000 points: the common "Profile with more than 8000 points.";
//   an unreadable file: "Error" box naming it.
int ReadUxdFile(ReadContext& ctx);

// The reader on the file's bytes, behind ReadUxdFile: fills the scratch
// record b and returns the status whose message that entry shows.
enum class UxdStatus : std::uint8_t {
  Read,
  Wrong,        // "Something wrong in input  file"
  CountsBlock,  // counts in a block of the key result.text
  PointLimit,   // more than 8000 points
  NotShowable,  // result.show says why
};
using UxdResult = ReadResult<UxdStatus>;
UxdResult ReadUxdBytes(std::string_view bytes, ProfileBuffer& b);

// Writes buffer b to path: the stored header with "_SAMPLE=" replaced by the
// title (a title without that key gets it put in front), "_STEPSIZ" and
// "_RANGE_W" by the buffer's step and wavelength, other
// "_" lines padded to 80; then the points. Numbers take "." whatever the
// system's separator. A buffer without a stored header
// gets the line "_2THETACOUNTS". On success the rewritten lines are stored
// back into b's header, so a second save writes the same bytes. The save
// road only sends buffers of FileFormat 6 here. A failed write shows an
// "Error" box naming the path and keeps the old file. True when written.
bool WriteUxdFile(ProfileBuffer& b, const std::string& path, Ui& ui);
// The bytes it writes, and the header lines it stores back once written
// (the line numbers rewritten, and the "_2THETACOUNTS" line it added, 0 for
// none).
struct UxdFile {
  std::string bytes;
  std::vector<std::pair<int, std::string>> rewritten;
  int endLine = 0;
};
UxdFile UxdFileBytes(const ProfileBuffer& b);

// As the Format window calls it: writes buffer CurBuf to FileName; 0 when
// written, 1 when refused or the write failed (the user has been told).
int WriteUxdFile(ProfileStore& s, Ui& ui);

}  // namespace torvel
