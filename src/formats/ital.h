#pragma once
// ITAL STRUCTURES files (*.dat, Format option 1, FileFormat 3): a title
// line, the point count, "first,last,step", one intensity per line, the
// "largest,smallest" line and the wavelength. Every number is written and
// read with "." whatever the system's separator.
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/read_result.h"
#include "formats/textfile.h"

namespace torvel {

class Ui;

// Reads ctx.fileName into the scratch record ctx.buf (a blank title line
// gives the title " File without title "). Returns 0 when read, 1 when
// refused (the message has been shown):
//   count above 8000: the common "Profile with more than 8000 points." box;
//   a count that is not a whole number from 0 up, a header line that is not
//   three numbers, a count that disagrees with the intensity lines (fewer
//   lines, a line of two numbers among them, lines after the closing ones),
//   or a closing line with no number or three and more: "Last record is
//   irregular!!" / "Return to main menu." ("Error");
//   a step of 0, a profile that cannot be shown, an unreadable file or a
//   number out of range: "Error" box naming it.
// A file without a wavelength line gets 0, not the previous profile's.
int ReadItalStructuresFile(ReadContext& ctx);

// The reader on the file's bytes, behind ReadItalStructuresFile: fills the
// scratch record b and returns the status whose message that entry shows.
enum class ItalStatus : std::uint8_t {
  Read,
  Irregular,    // "Last record is irregular!!"
  PointLimit,   // a count above 8000
  OutOfRange,   // a number out of range
  ZeroStep,     // a step of 0 on line 3
  NotShowable,  // result.show says why
};
using ItalResult = ReadResult<ItalStatus>;
ItalResult ReadItalStructuresBytes(std::string_view bytes, ProfileBuffer& b);

// Writes buffer b to path. Refuses a CPS-120 buffer (FileFormat 4) with
// " CPS-120 data cannot be saved as ITAL STRUCTURES data" ("Error") and
// writes nothing. The save road refuses a buffer with XStep 0 before it
// calls this ("Variable step"). A failed write shows an "Error" box naming
// the path and keeps the old file. True when the file was written.
bool WriteItalStructuresFile(const ProfileBuffer& b, const std::string& path, Ui& ui);
// The bytes it writes for a buffer it does not refuse.
std::string ItalStructuresFileBytes(const ProfileBuffer& b);

// As the Format window calls it: writes buffer CurBuf to FileName; 0 when
// written, 1 when refused or the write failed (the user has been told).
int WriteItalStructuresFile(ProfileStore& s, Ui& ui);

}  // namespace torvel
