/*
 * Turns what the Ui reports about the system into texts and verdicts for display, and passes the
 * user's choices back to it: a stored flag, a display mode, a regional settings tool. The
 * functions share no state; each works from its arguments and fresh Ui calls. SystemInfoText joins
 * the results of the smaller functions, and ChangeResolution words its outcome through
 * DispChangeMessage, where an empty text means there is nothing to show.
 */
#include "shell/sysconfig.h"

#include <utility>
#include <vector>

namespace torvel {

namespace {
constexpr const char* kApp = "MyApp";
constexpr const char* kSection = "General";
constexpr const char* kKey = "DontShow";
}  // namespace

int ReadDontShow(Ui& ui) { return ui.getSetting(kApp, kSection, kKey, "0") == "1" ? 1 : 0; }

// Any nonzero value is stored as "1", so -1 reads back as 1.
void SaveDontShow(Ui& ui, int value) { ui.saveSetting(kApp, kSection, kKey, value ? "1" : "0"); }

std::uint64_t ColourCount(int bits) {
  if (bits <= 0) return 1;
  // Shifting a 64-bit value by 64 or more is undefined in C++, so such depths give the largest
  // value instead. Below that the count is exact: 24 bits give 16777216.
  if (bits >= 64) return UINT64_MAX;
  return std::uint64_t{1} << bits;
}

ScreenInfo GetScreenInfo(Ui& ui) {
  ScreenCaps caps = ui.screenCaps();
  return {ColourCount(caps.bitsPerPixel), caps.width, caps.height};
}

std::string GetComputerNameText(Ui& ui) { return ui.computerName().value_or(""); }

std::string GetOSVersionText(const OsVersion& v) {
  std::string prefix;
  // Platform 1 covers both 4.0 (95) and 4.10 (98), so the minor number tells them apart. An id
  // other than 1 or 2 leaves the prefix empty, and the text starts with the version number.
  if (v.platformId == 1)
    prefix = v.minor < 10 ? "Windows 95 version: " : "Windows 98 version: ";
  else if (v.platformId == 2)
    prefix = "Windows NT version: ";
  // The service text goes inside the parentheses: build 2600 with csd "Service Pack 3" gives
  // "(Build 2600: Service Pack 3)".
  std::string service = v.hasCsd ? ": " + v.csd : std::string();
  return prefix + std::to_string(v.major) + "." + std::to_string(v.minor) + " (Build " +
         std::to_string(v.build) + service + ")";
}

std::string SystemInfoText(Ui& ui) {
  ScreenInfo s = GetScreenInfo(ui);
  return "Hi " + GetComputerNameText(ui) + ",\n" +                                  //
         "Your Op. sys. is " + GetOSVersionText(ui.osVersion()) + "\n" +            //
         "Your screen resolution is:  " + std::to_string(s.width) + " x " +        //
         std::to_string(s.height) + " pix.\n" +                                     //
         "Number of colors is: " + std::to_string(s.colours) + "\n" +              //
         "Best resolution for TORVEL is:  " + " 800 x 600 pix. ";
}

SeparatorVerdict DecimalSeparatorVerdict(const std::string& sep) {
  // Looks for the character anywhere in the text, and for the point first, so a text holding both
  // "." and "," counts as agreeing.
  if (sep.find('.') != std::string::npos)
    return {"You are using \".\" as decimal separator.\n"
            "This is in agreement with TORVEL settings.",
            false};
  if (sep.find(',') != std::string::npos)
    return {"You are using \",\" as decimal separator.\n"
            "This is NOT in agreement with TORVEL settings.\n"
            "Select \".\" as decimal separator in Control Panel,\n"
            "International settings.",
            true};
  return {"Your decimal separator is \"" + sep + "\", neither \".\" nor \",\".\n"
          "This is NOT in agreement with TORVEL settings.\n"
          "Select \".\" as decimal separator in the regional settings\n"
          "of your system.",
          true};
}

void OpenRegionalSettings(Ui& ui) {
  // GNOME, then KDE Plasma (6, 5, and its settings program).
  const std::vector<std::pair<std::string, std::vector<std::string>>> tools = {
      {"gnome-control-center", {"region"}},
      {"kcmshell6", {"kcm_regionandlang"}},
      {"kcmshell5", {"kcm_regionandlang"}},
      {"systemsettings", {"kcm_regionandlang"}},
  };
  // The order is the preference: the first program reported as started ends the search, and the
  // message appears after all have failed.
  for (const auto& [program, args] : tools)
    if (ui.startProgram(program, args)) return;
  ui.message(
      "No regional settings tool was found (gnome-control-center, kcmshell6, kcmshell5 or "
      "systemsettings).\nSet \".\" as decimal separator in the regional settings of your "
      "desktop.",
      "Warning", MsgButtons::Ok, MsgIcon::None);
}

std::string DispChangeMessage(int code, MsgIcon* icon) {
  // Critical is the starting value for the failure codes, which set just their text; success,
  // restart and unknown codes replace it.
  MsgIcon i = MsgIcon::Critical;
  std::string text;
  switch (code) {
    case DISP_CHANGE_SUCCESSFUL:
      text = "The display settings changed successfully";
      i = MsgIcon::Information;
      break;
    case DISP_CHANGE_RESTART:
      text = "The computer must be restarted in order for the graphics mode to work";
      i = MsgIcon::Question;
      break;
    case DISP_CHANGE_FAILED: text = "The display driver failed the specified graphics mode"; break;
    case DISP_CHANGE_BADMODE: text = "The graphics mode is not supported"; break;
    case DISP_CHANGE_NOTUPDATED: text = "Unable to write settings to the registry"; break;
    case DISP_CHANGE_BADPARAM: text = "You Passed invalid data"; break;
    default: i = MsgIcon::None; break;
  }
  if (icon) *icon = i;
  return text;
}

void ChangeResolution(Ui& ui, std::int16_t width, std::int16_t height, std::int16_t bits) {
  for (const DisplayMode& m : ui.displayModes()) {
    if (static_cast<std::int16_t>(m.width) != width ||
        static_cast<std::int16_t>(m.height) != height ||
        static_cast<std::int16_t>(m.bitsPerPixel) != bits)
      continue;
    // Left unset here because DispChangeMessage fills it for every code, unknown ones included.
    MsgIcon icon;
    std::string text = DispChangeMessage(ui.changeDisplayMode(m), &icon);
    if (!text.empty()) ui.message(text, "", MsgButtons::Ok, icon);
    // Stops after the first matching mode even if the change failed, so the message below is kept
    // for a mode that is not listed.
    return;
  }
  ui.message("The display offers no " + std::to_string(width) + " x " + std::to_string(height) +
                 " mode with " + std::to_string(bits) +
                 " bits per pixel.\nThe display settings were not changed.",
             "", MsgButtons::Ok, MsgIcon::Exclamation);
}

}  // namespace torvel
