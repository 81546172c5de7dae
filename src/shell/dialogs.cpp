/*
 * Converts between the text of the title and wavelength boxes and the values kept in the store. A
 * wavelength passes through two stages, reading the text and then checking the range. Each stage
 * shows its own message when it refuses, so the caller gets an empty result and has nothing more
 * to report.
 */
#include "shell/dialogs.h"

#include "platform/ui.h"
#include "shell/number_box.h"
#include "shell/numtext.h"

namespace torvel {

std::string TitleBoxText(std::string_view title) {
  std::size_t end = title.find_last_not_of(' ');
  if (end == std::string_view::npos) return {};
  return std::string(title.substr(0, end + 1));
}

std::string TitleFromBox(std::string_view text) {
  std::string t = FixedTitle(text);
  // Padding comes first so that an empty box and one holding only blanks become the same string,
  // caught by one comparison.
  return t == EmptyTitleText ? FixedTitle(kNoTitleText) : t;
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A word that a reader takes for a number: a digit first, after an optional
// sign and decimal point.
static bool StartsAsNumber(std::string_view w) {
  // "-.5" passes: the sign and the point are skipped and a digit follows. Label words such as
  // "(Cu" and "K-a1)" fail at once.
  std::size_t i = 0;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
  if (i < w.size() && (w[i] == '.' || w[i] == ',')) ++i;
  return i < w.size() && IsDigit(w[i]);
}

std::optional<float> WavelengthFromText(std::string_view text, std::string_view sep, Ui& ui) {
  std::optional<double> found;
  bool refused = false;
  std::size_t i = 0;
  while (i < text.size() && !refused) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
    // Only trailing blanks were left, so there is no further word.
    if (j == i) break;
    const std::string_view w = text.substr(i, j - i);
    if (std::optional<double> v = ParseOneNumber(w, sep)) {
      // Tested before found is overwritten: in "1.54 1.79" the second number finds the first one
      // already there and the text is refused.
      refused = found.has_value();
      found = v;
    } else {
      refused = StartsAsNumber(w);
    }
    i = j;
  }
  if (refused || !found) {
    RefuseNotANumber(ui, TitleBoxText(text));
    return std::nullopt;
  }
  return static_cast<float>(*found);
}

void StoreTitleFromBox(ProfileStore& s, int b, std::string_view text) {
  Buf(s, b).Title = TitleFromBox(text);
}

bool EndTitleFromSelect(ProfileStore& s) {
  const bool fromSelect = s.TitleFromSelect != False;
  s.TitleFromSelect = False;
  return fromSelect;
}

std::optional<float> TakeWavelength(std::string_view text, std::string_view sep, Ui& ui) {
  const std::optional<float> lambda = WavelengthFromText(text, sep, ui);
  if (!lambda) return std::nullopt;
  if (!WavelengthInRange(*lambda)) {
    ui.message(kWavelengthRangeMessage, "Error", MsgButtons::Ok, MsgIcon::Critical);
    return std::nullopt;
  }
  return lambda;
}

}  // namespace torvel
