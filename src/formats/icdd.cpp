/*
 * Reads an ICDD card of 80-column records and turns its d values into a diffraction pattern in a
 * buffer. ReadIcddCardFile leads the way: the card is parsed into an IcddCard first, then the
 * wavelength is asked for, and only then does PlaceIcddCard write to the buffer. A file that is no
 * card is thus refused before the user is asked anything.
 */
#include "formats/icdd.h"

#include <cmath>

#include "formats/format_common.h"
#include "platform/ui.h"
#include "shell/numtext.h"

namespace torvel {

namespace {

// The leading number of columns [first, first + width) (1-based), 0 when
// blank.
double Field(const std::string& rec80, int first, int width) {
  return LeadingValue(std::string_view(rec80).substr(static_cast<std::size_t>(first - 1),
                                                     static_cast<std::size_t>(width)));
}

// Column 80 holds the record type. FixedTitle has brought each record to 80 bytes, which this
// index and the column fields rely on.
char TypeOf(const std::string& rec80) { return rec80[79]; }

int SequenceOf(const std::string& rec80) {
  const double v = Field(rec80, 70, 2);
  return static_cast<int>(std::trunc(v));
}

// When the result is not Read, card may be partly filled: cell, space group and title are stored
// before the reflections are looked for.
IcddStatus ReadCard(std::string_view bytes, IcddCard& card) {
  using enum IcddStatus;
  std::vector<std::string> rec;
  for (std::string_view l : SplitLines(bytes, fmt::MaxRecords)) rec.push_back(FixedTitle(l));
  if (rec.size() < 7) return TooShort;

  // Records 1, 3 and 6: cell, space group, title.
  for (int j = 1; j <= 3; ++j) {
    card.cell[j] = static_cast<float>(Field(rec[0], 9 * (j - 1) + 1, 9));
    card.cell[j + 3] = static_cast<float>(Field(rec[0], 8 * (j - 1) + 28, 8));
  }
  card.spaceGroup = fmt::Trim(std::string_view(rec[2]).substr(0, 10));
  card.title = rec[5];

  // From record 7: past the first "F" record to the first "I" record.
  std::size_t i = 6;
  while (i < rec.size() && TypeOf(rec[i]) != 'F') ++i;
  if (i < rec.size()) ++i;
  while (i < rec.size() && TypeOf(rec[i]) != 'I') ++i;
  if (i >= rec.size()) return NoReflectionRecords;

  // Reflection records, numbered 1, 2, 3 ... in columns 70-71.
  std::vector<CardReflection>& refl = card.reflections;
  refl.clear();
  int expected = 1;
  std::size_t lastRecordStart = 0;
  // The size test leaves room for all three groups of a record, so a record is never taken in
  // part.
  for (; i < rec.size() && refl.size() + 3 <= static_cast<std::size_t>(MaxCardHkl); ++i) {
    // A gap in the numbering ends the list: records 1, 2, 4 give only the first two.
    if (SequenceOf(rec[i]) != expected) break;
    lastRecordStart = refl.size();
    for (int g = 0; g < 3; ++g) {
      // The three groups start at columns 1, 24 and 47.
      const int c = 1 + 23 * g;
      CardReflection r;
      r.d = static_cast<float>(Field(rec[i], c, 7));
      r.intensity = Field(rec[i], c + 7, 3);
      r.h = static_cast<float>(Field(rec[i], c + 11, 3));
      r.k = static_cast<float>(Field(rec[i], c + 14, 3));
      r.l = static_cast<float>(Field(rec[i], c + 17, 3));
      refl.push_back(r);
    }
    ++expected;
  }
  // The last record counts only the groups before its first blank d.
  if (!refl.empty()) {
    // Groups of the last record after a blank d go too, even if they hold a d; in earlier records
    // only the unusable slots are removed.
    std::size_t keep = lastRecordStart;
    while (keep < refl.size() && refl[keep].d != 0) ++keep;
    refl.resize(keep);
  }
  // A slot without a usable d cannot be placed.
  std::erase_if(refl, [](const CardReflection& r) { return !(r.d > 0); });
  return refl.empty() ? NoReflection : Read;
}

}  // namespace

IcddResult ReadIcddCardBytes(std::string_view bytes, IcddCard& card) {
  IcddResult r;
  r.status = ReadCard(bytes, card);
  return r;
}

IcddResult PlaceIcddCard(const IcddCard& card, float lambda, ProfileBuffer& b) {
  IcddResult result;
  b.SetFormat(FileFormat::IcddCard);
  // d to 2-theta: x = lambda / (2 d), 2-theta = 2 arcsin(x) in degrees.
  const double degree = static_cast<double>(0.017453292f);
  fmt::Extents ext;
  int n = 0;
  for (const CardReflection& r : card.reflections) {
    // With lambda 2 and d 2, x is 0.5, s about 0.866 and q about 0.577; the arctangent is 30
    // degrees, so 2-theta is 60.
    const float x = 1.0f / ((r.d + r.d) / lambda);
    // Above 1 there is no angle and the square root below would be NaN. Exactly 1 passes: q
    // becomes infinite and 2-theta 180. Reflections placed before the break are kept.
    if (x > 1.0f) {
      result.dTooSmall = true;
      break;
    }
    const float s = std::sqrt(1.0f - x * x);
    const float q = x / s;
    const double twoTheta = 2.0 * std::atan(static_cast<double>(q)) / degree;
    ++n;
    b.CardD[n] = r.d;
    b.YPerm[n] = r.intensity;
    b.CardH[n] = r.h;
    b.CardK[n] = r.k;
    b.CardL[n] = r.l;
    b.XPerm[n] = twoTheta;
    ext.add(r.intensity);
  }
  if (n == 0) {
    result.status = IcddStatus::NonePlaced;
    return result;
  }

  for (int j = 1; j <= 6; ++j) b.CardCell[j] = card.cell[j];
  b.CardSpaceGroup = card.spaceGroup;
  b.Title = fmt::ProfileTitle(card.title);
  b.NPtsPerm = static_cast<std::int16_t>(n);
  b.XStart = b.XPerm[1].f();
  b.XEnd = b.XPerm[n].f();
  b.Lambda = lambda;
  ext.storeDouble(b, 10000.0, -10000.0);
  return result;
}

int ReadIcddCardFile(ReadContext& ctx, const AskWavelength& askWavelength) {
  std::string bytes;
  if (!fmt::LoadText(ctx, bytes)) return 1;
  IcddCard card;
  switch (ReadIcddCardBytes(bytes, card).status) {
    case IcddStatus::Read: break;
    case IcddStatus::TooShort:
      fmt::RefuseFile(ctx, "The file ends before the reflections of a card.");
      return 1;
    case IcddStatus::NoReflectionRecords:
      fmt::RefuseFile(ctx, "No \"F\" record followed by an \"I\" record: it is not an ICDD card.");
      return 1;
    case IcddStatus::NoReflection:
    case IcddStatus::NonePlaced: fmt::RefuseFile(ctx, "The card holds no reflection."); return 1;
  }

  // The wavelength.
  ProfileBuffer& b = ctx.buf;
  float lambda = 0;
  for (;;) {
    std::optional<float> v = askWavelength ? askWavelength() : std::nullopt;
    // Without an answer, the wavelength already in the buffer serves if it is above 0; otherwise
    // the reading ends with 1.
    if (!v) {
      if (b.Lambda > 0) {
        lambda = b.Lambda;
        break;
      }
      return 1;
    }
    // Zero, negative, NaN and infinite answers bring a warning and the question again.
    if (*v > 0 && std::isfinite(*v)) {
      lambda = *v;
      break;
    }
    ctx.ui.message("The wave length must be a number above 0.", "Warning", MsgButtons::Ok,
                   MsgIcon::None);
  }

  const IcddResult placed = PlaceIcddCard(card, lambda, b);
  // This comes before the status check, so if the very first d is too small the user sees the
  // warning and then the refusal.
  if (placed.dTooSmall)
    ctx.ui.message(
        "A value of \"d\" incompatible with the given wave length has been found.\n"
        "All successive diffraction peaks will be ignored.",
        "Warning", MsgButtons::Ok, MsgIcon::None);
  if (placed.status != IcddStatus::Read) {
    fmt::RefuseFile(ctx, "The card holds no reflection that can be placed at this wave length.");
    return 1;
  }
  return 0;
}

}  // namespace torvel
