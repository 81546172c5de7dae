#pragma once
// The title and wavelength dialogs' logic: what the title box shows, what
// its OK stores, and the wavelength list with the reading of a typed or
// chosen wavelength.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "shell/store.h"

namespace torvel {

class Ui;

// The title box of the title dialogs: the title without its trailing blanks.
std::string TitleBoxText(std::string_view title);
// The title a blank typed title is stored as: a stored profile is never
// listed as " Empty".
inline constexpr const char* kNoTitleText = " file without title ";
// What OK stores: the box's text padded with blanks to 80 characters; a box
// left blank gives " file without title ".
std::string TitleFromBox(std::string_view text);
// The title window's OK: buffer b's title becomes TitleFromBox(text).
void StoreTitleFromBox(ProfileStore& s, int b, std::string_view text);
// After the "Give title" window stored its title: true when the title was
// asked for a result stored through the result-store chooser
// (TitleFromSelect, cleared here), false when the buffer came from the
// title chooser.
bool EndTitleFromSelect(ProfileStore& s);

struct WavelengthChoice {
  const char* text;
  float value;  // Angstrom
};

// The wavelength list of every wavelength box, in this order. The boxes of
// the Calibration and Cell refinement windows offer the first eight only.
inline constexpr std::array<WavelengthChoice, 10> WavelengthChoices{{
    {"1.54184   (Cu  K-a1+ K-a2)", 1.54184f},
    {"1.54056   (Cu  K-a1)", 1.54056f},
    {"0.71073   (Mo  K-a1 + K-a2)", 0.71073f},
    {"0.70930   (Mo  K-a1)", 0.70930f},
    {"1.79026   (Co   K-a1 + K-a2)", 1.79026f},
    {"1.78896   (Co   K-a1)", 1.78896f},
    {"0.56087   (Ag   K-a1 + K-a2)", 0.56087f},
    {"0.55941   (Ag   K-a1)", 0.55941f},
    {"1.65919   (Ni    K-a1  + K-a2) ", 1.65919f},
    {"1.65791   (Ni    K-a1)", 1.65791f},
}};
// The text a wavelength box opens with (not one of the entries: one more
// blank after "Cu"); it gives the value of entry 1.
inline constexpr const char* WavelengthOpeningText = "1.54184   (Cu   K-a1+ K-a2)";

// The wavelength of a box's text: the one word of the text, split at blanks,
// that is a number (ParseOneNumber: "1,5406" is 1.5406 on every system); the
// other words are the entry's label. A text with no number, with two, or
// with a word that starts as a number and is none ("1,5,4", "1.54x") is
// refused with a message and gives nothing.
std::optional<float> WavelengthFromText(std::string_view text, std::string_view sep, Ui& ui);

// The wavelengths the program takes, in Angstrom: above 0 and below 10
// (X-ray tubes and synchrotrons lie far inside). Anything else typed into a
// wavelength box is refused with kWavelengthRangeMessage.
inline constexpr float MaxWavelength = 10.0f;
inline bool WavelengthInRange(double lambda) { return lambda > 0 && lambda < MaxWavelength; }
inline constexpr const char* kWavelengthRangeMessage =
    "The wavelength must be a number above 0 and below 10 (Angstrom).";

// The wavelength question's OK: WavelengthFromText, then the range, refused
// with kWavelengthRangeMessage ("Error", critical). Nothing on a refusal:
// the question stays open for another answer.
std::optional<float> TakeWavelength(std::string_view text, std::string_view sep, Ui& ui);

}  // namespace torvel
