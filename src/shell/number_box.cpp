/*
 * Turns typed text into one number using the system's decimal separator, with an error box for
 * text that does not parse. The repeated question reads its answers through the same check.
 */
#include "shell/number_box.h"

#include <string>

#include "platform/ui.h"
#include "shell/numtext.h"

namespace torvel {

void RefuseNotANumber(Ui& ui, std::string_view typed) {
  std::string text = "\"";
  text.append(typed);
  text += "\" is not a number.\nType one number, with \".\" or \",\" as the decimal point.";
  ui.message(text, "Error", MsgButtons::Ok, MsgIcon::Critical);
}

std::optional<double> BoxNumber(Ui& ui, std::string_view text) {
  std::optional<double> v = ParseOneNumber(text, ui.decimalSeparator());
  if (!v) RefuseNotANumber(ui, text);
  return v;
}

std::optional<double> AskNumber(Ui& ui, std::string_view prompt, std::string_view title,
                                std::string_view defaultText) {
  std::string offer(defaultText);
  for (;;) {
    const std::string answer = ui.inputBox(prompt, title, offer);
    // Tested before parsing: empty text would be refused as not a number, and Cancel could never
    // leave the loop.
    if (answer.empty()) return std::nullopt;
    if (std::optional<double> v = BoxNumber(ui, answer)) return v;
    offer = answer;
  }
}

}  // namespace torvel
