// Fuzz target of the ICDD card reader on any bytes (the format is read
// only). The wavelength comes from the input's first byte, so that some
// cards get reflections too close for it.
#include "formats/icdd.h"

#include "fuzz_support.h"

using namespace torvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Harness* h = new fuzz::Harness;
  const float lambda = size > 0 ? 0.5f + static_cast<float>(data[0]) / 64.0f : 1.54056f;
  auto card = h->run(fuzz::Bytes(data, size), [&](std::string_view text, ProfileBuffer& b) {
    IcddCard c;
    if (ReadIcddCardBytes(text, c).status != IcddStatus::Read) return false;
    if (c.reflections.empty()) std::abort();
    return PlaceIcddCard(c, lambda, b).status == IcddStatus::Read;
  });
  if (card && card->NPtsPerm < 1) std::abort();
  return 0;
}
