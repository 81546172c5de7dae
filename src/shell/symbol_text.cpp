/*
 * Swaps Latin letters for Greek ones through two 26-entry tables, indexed by the letter's distance
 * from 'a' or 'A', and copies every other byte unchanged.
 */
#include "shell/symbol_text.h"

namespace torvel {

std::string SymbolToGreek(std::string_view text) {
  // Latin letter -> Greek letter of the Symbol font's layout.
  static constexpr const char* kLower[26] = {
      "α", "β", "χ", "δ", "ε", "φ", "γ", "η", "ι", "ϕ", "κ", "λ", "μ",
      "ν", "ο", "π", "θ", "ρ", "σ", "τ", "υ", "ϖ", "ω", "ξ", "ψ", "ζ"};
  static constexpr const char* kUpper[26] = {
      "Α", "Β", "Χ", "Δ", "Ε", "Φ", "Γ", "Η", "Ι", "ϑ", "Κ", "Λ", "Μ",
      "Ν", "Ο", "Π", "Θ", "Ρ", "Σ", "Τ", "Υ", "ς", "Ω", "Ξ", "Ψ", "Ζ"};
  std::string out;
  // Each Greek letter in the tables takes two bytes in UTF-8, so twice the input size is enough.
  out.reserve(text.size() * 2);
  for (char c : text) {
    if (c >= 'a' && c <= 'z')
      out += kLower[c - 'a'];
    else if (c >= 'A' && c <= 'Z')
      out += kUpper[c - 'A'];
    else
      out += c;
  }
  return out;
}

}  // namespace torvel
