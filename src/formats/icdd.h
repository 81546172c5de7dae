#pragma once
// ICDD powder diffraction card files (*.aid, Format option 7, FileFormat 7;
// read only): 80-column records typed by column 80 holding the cell, the
// space group, a title and the reflections (d, intensity, h k l).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/read_result.h"
#include "formats/textfile.h"

namespace torvel {

// Asks the user for the wavelength in Angstrom (the wavelength dialog):
// the value of the chosen or typed text (0 when it holds no number), or no
// value when the dialog was closed without OK.
using AskWavelength = std::function<std::optional<float>()>;

// Reads the card ctx.fileName into the scratch record ctx.buf, asks for the
// wavelength and turns every d into 2-theta (XPerm, degrees; YPerm the
// intensities; CardD, CardH/K/L, CardCell, CardSpaceGroup, Title, Lambda).
// A blank record 6 gives the title " File without title ". Slots with a d
// of 0 or less are skipped; YMinPerm and YMaxPerm are the extents of the
// reflections kept. A d too small for the wavelength shows "A value of "d" incompatible with the given wave length has been
// found." / "All successive diffraction peaks will be ignored." ("Warning")
// and drops it and every later reflection. A wavelength of 0 or less is
// asked again (after a "Warning"); a dialog closed without a value keeps the
// buffer's wavelength when it has one, and otherwise abandons the load
// without a message. Returns 0 when read, 1 when refused or abandoned:
//   a file without its "F" or "I" records, or a card left without any
//   reflection, an unreadable file: "Error" box naming the file.
int ReadIcddCardFile(ReadContext& ctx, const AskWavelength& askWavelength);

// The reader on the file's bytes, behind ReadIcddCardFile, in its two
// steps: the card's records, then the reflections placed at a wavelength.
struct CardReflection {
  float d = 0;
  double intensity = 0;
  float h = 0, k = 0, l = 0;
};
struct IcddCard {
  Table<float, 6> cell{};
  std::string spaceGroup, title;
  std::vector<CardReflection> reflections;  // each with a d above 0
};
enum class IcddStatus : std::uint8_t {
  Read,
  TooShort,             // fewer than 7 records
  NoReflectionRecords,  // no "F" record followed by an "I" record
  NoReflection,         // a card left without any reflection
  NonePlaced,           // no reflection can be placed at the wavelength
};
struct IcddResult : ReadResult<IcddStatus> {
  // A d too small for the wavelength dropped it and every later
  // reflection (the "Warning"; the card still loads when some were placed).
  bool dTooSmall = false;
};
IcddResult ReadIcddCardBytes(std::string_view bytes, IcddCard& card);
// Turns every d of the card into 2-theta at `lambda` (above 0) and fills
// the scratch record b: Read, or NonePlaced.
IcddResult PlaceIcddCard(const IcddCard& card, float lambda, ProfileBuffer& b);

}  // namespace torvel
