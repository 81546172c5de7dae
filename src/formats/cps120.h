#pragma once
// CPS-120 channel files (*.adf, Format option 4, FileFormat 4): channel
// count, date and time, measuring time, operator, five unused records, then
// the intensities of 4096 channels, eight 9-character fields to a record.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/read_result.h"
#include "formats/textfile.h"

namespace torvel {

class Ui;

// Reads ctx.fileName into the scratch record ctx.buf (abscissae are the
// channel numbers 1..n; Lambda and CalCoef are kept). Returns 0 when read,
// 1 when refused (the message has been shown):
//   more than 7 words on record 2: "Something wrong in the second record of
//   the file" ("Warning", critical icon);
//   more than 8000 points: the common "Profile with more than 8000 points.";
//   a first record without a number, a file without a data record (under 10
//   records), a data record holding text (the file is of another format), a
//   measuring time beyond the 16-bit range, a number out of range, an
//   unreadable file: "Error" box naming the file.
int ReadCps120File(ReadContext& ctx);

// The reader on the file's bytes, behind ReadCps120File: fills the scratch
// record b (the title's numbers with the system's separator `sep`) and
// returns the status whose message that entry shows.
enum class Cps120Status : std::uint8_t {
  Read,
  NoDataRecord,    // fewer than 10 records
  NoChannelCount,  // record 1 holds no number
  DateRecord,      // more than 7 words on record 2
  TimeOutOfRange,  // the measuring time of record 3
  TextRecord,      // record result.line holds text
  PointLimit,      // more than 8000 points
  OutOfRange,      // a number out of range
};
using Cps120Result = ReadResult<Cps120Status>;
Cps120Result ReadCps120Bytes(std::string_view bytes, ProfileBuffer& b, std::string_view sep);

// Writes channels 1..4096 of buffer b to path, with "." as the decimal
// point whatever the system's separator. The save road checks first that the
// buffer is a CPS-120 one spanning 4096 channels. Refuses a value whose text
// would fill its 9-character field (it would join its neighbour): "Error" box
// naming the path. A failed write shows an "Error" box naming the path and
// keeps the old file. True when the file was written.
bool WriteCps120File(const ProfileBuffer& b, const std::string& path, Ui& ui);
// The bytes it writes; none when a value does not fit its field (its
// channel in *unfit when given).
std::optional<std::string> Cps120FileBytes(const ProfileBuffer& b, int* unfit = nullptr);

// As the Format window calls it: writes buffer CurBuf to FileName; 0 when
// written, 1 when refused or the write failed (the user has been told).
int WriteCps120File(ProfileStore& s, Ui& ui);

}  // namespace torvel
