#pragma once
// The text a caption shows in the Symbol font.
#include <string>
#include <string_view>

namespace torvel {

// What the Symbol font shows for a text: Latin letters become the Greek
// letters at their places ("2q" is 2 and theta, "l" lambda), as UTF-8.
std::string SymbolToGreek(std::string_view text);

}  // namespace torvel
