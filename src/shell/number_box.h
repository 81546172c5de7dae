#pragma once
// Boxes and input boxes that take one number: the reading every one of them
// shares, the refusal of a text that is not a number, and the question asked
// again until the answer is a number or the user cancels.
#include <optional>
#include <string_view>

namespace torvel {

class Ui;

// The text that refuses `typed` (title "Error", OK, critical icon).
void RefuseNotANumber(Ui& ui, std::string_view typed);

// The number in a window's box (ParseOneNumber with the system separator),
// or the refusal and nothing.
std::optional<double> BoxNumber(Ui& ui, std::string_view text);

// Asks until the answer is one number; an empty answer (Cancel) gives
// nothing. `defaultText` is the box's opening text for the first question;
// a refused answer is offered again as typed.
std::optional<double> AskNumber(Ui& ui, std::string_view prompt, std::string_view title,
                                std::string_view defaultText = "");

}  // namespace torvel
