#pragma once
// System configuration: what the System configuration window shows and does,
// on top of the platform door.
#include <cstdint>
#include <string>

#include "platform/ui.h"

namespace torvel {

// The stored start-up choice: application "MyApp", section "General", key
// "DontShow". The program writes only "0" and "1"; any other stored text
// counts as 0 (show the window at start-up).
int ReadDontShow(Ui& ui);
void SaveDontShow(Ui& ui, int value);

// 2 raised to bits (1 for bits <= 0), wide enough for every depth.
std::uint64_t ColourCount(int bitsPerPixel);

struct ScreenInfo {
  std::uint64_t colours = 1;
  std::int32_t width = 0;
  std::int32_t height = 0;
};
ScreenInfo GetScreenInfo(Ui& ui);

// The computer's name, or "" when it is not known.
std::string GetComputerNameText(Ui& ui);
// Platform prefix, major.minor, " (Build ", build, the service text, ")".
std::string GetOSVersionText(const OsVersion& v);

// The five information lines of the window, separated by "\n".
std::string SystemInfoText(Ui& ui);

struct SeparatorVerdict {
  std::string text;          // lines separated by "\n"
  bool offerSettings = false;  // show the button that opens the regional settings
};
// The verdict on the system's decimal separator (Ui::decimalSeparator()).
SeparatorVerdict DecimalSeparatorVerdict(const std::string& separatorText);

// Starts the desktop's regional settings tool; tells the user when there is none.
void OpenRegionalSettings(Ui& ui);

// Switches the display to the first listed mode of that size and depth and
// reports the result; tells the user when the display lists no such mode.
void ChangeResolution(Ui& ui, std::int16_t width, std::int16_t height, std::int16_t bits);
// The report of a mode change result, "" for a code without one.
std::string DispChangeMessage(int code, MsgIcon* icon = nullptr);

}  // namespace torvel
