#pragma once
// PHILIPS files (*.udf, Format option 5, FileFormat 5): header lines
// "Key,values,/" closed by "RawScan", then the counts of equally spaced
// points, several to a line, separated by commas, the last followed by "/".
// The header is kept in the buffer (UdfHeader) for writing back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/read_result.h"
#include "formats/textfile.h"

namespace torvel {

class Ui;

// Reads ctx.fileName into the scratch record ctx.buf. The title is built
// from "Title1", "DataAngleRange" and "ScanStepSize" (" File without title "
// when they give nothing); point i lies at start + (i - 1)·step; a file
// without "DataAngleRange" gets start 0 (nothing is kept from the previous
// profile). The wavelength is the mean of "LabdaAlpha1" and "LabdaAlpha2"
// (also spelled "LambdaAlpha1", "LambdaAlpha2") weighted by "RatioAlpha21"
// (only with both lines above 0 and a ratio from 0 up; else the alpha-1
// line), or alpha-1 alone with "MonochromatorUse" (or "MonochromatorUsed")
// YES; 0 when the file gives none.
// Returns 0 when read, 1 when refused (the message has been shown):
//   more than 8000 counts: the common "Profile with more than 8000 points.";
//   no "RawScan" line within the first 30 lines, no "ScanStepSize" or a
//   step of 0, a word among the counts other than the closing "/" (named
//   with its line), a number out of range, a profile that cannot be shown,
//   an unreadable file: "Error" box naming the file.
int ReadUdfFile(ReadContext& ctx);

// The reader on the file's bytes, behind ReadUdfFile: fills the scratch
// record b (the title's numbers with the system's separator `sep`) and
// returns the status whose message that entry shows.
enum class UdfStatus : std::uint8_t {
  Read,
  OutOfRange,   // a number out of range
  NoRawScan,    // no "RawScan" line within the first 30 lines
  NoStepSize,   // no "ScanStepSize" line
  ZeroStep,     // a "ScanStepSize" of 0
  NotACount,    // line result.line holds the word result.text among the counts
  PointLimit,   // more than 8000 counts
  NotShowable,  // result.show says why
};
using UdfResult = ReadResult<UdfStatus>;
UdfResult ReadUdfBytes(std::string_view bytes, ProfileBuffer& b, std::string_view sep);

// Writes buffer b to path: the stored header lines, whole, with
// "DataAngleRange" and "ScanStepSize" rewritten from XMinPerm, XMaxPerm and
// XStep with enough decimals that a reader gets the same single values back
// (4 in a 9-character field when they suffice; "." always), up to "RawScan"; then the counts rounded to whole numbers in
// 8-character fields, eight to a line. A buffer without a stored "RawScan"
// line gets a header of those three lines. Refuses a count beyond the
// 8-character field (above 99999999 or below -9999999): "Error" box naming
// the path. The save road only sends buffers of FileFormat 5 here. A failed
// write shows an "Error" box naming the path and keeps the old file. True
// when the file was written.
bool WriteUdfFile(const ProfileBuffer& b, const std::string& path, Ui& ui);
// The bytes it writes; none when a count does not fit its field (its point
// in *unfit when given).
std::optional<std::string> UdfFileBytes(const ProfileBuffer& b, int* unfit = nullptr);

// As the Format window calls it: writes buffer CurBuf to FileName; 0 when
// written, 1 when refused or the write failed (the user has been told).
int WriteUdfFile(ProfileStore& s, Ui& ui);

}  // namespace torvel
