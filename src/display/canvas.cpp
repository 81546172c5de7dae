#include "display/canvas.h"

#include <cctype>

namespace torvel {

VbColor QBColor(int n) {
  // The classic 16-colour palette, red in the low byte.
  static constexpr VbColor kPalette[16] = {
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  if (n < 0 || n > 15) return kBlack;
  return kPalette[n];
}

bool IsSymbolFont(std::string_view name) {
  static constexpr std::string_view kSymbol = "symbol";
  if (name.size() != kSymbol.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != kSymbol[i]) return false;
  return true;
}

std::string SymbolToGreek(std::string_view text) {
  // Latin letter -> Greek letter of the Symbol font's layout.
  static constexpr const char* kLower[26] = {
      "α", "β", "χ", "δ", "ε", "φ", "γ", "η", "ι", "ϕ", "κ", "λ", "μ",
      "ν", "ο", "π", "θ", "ρ", "σ", "τ", "υ", "ϖ", "ω", "ξ", "ψ", "ζ"};
  static constexpr const char* kUpper[26] = {
      "Α", "Β", "Χ", "Δ", "Ε", "Φ", "Γ", "Η", "Ι", "ϑ", "Κ", "Λ", "Μ",
      "Ν", "Ο", "Π", "Θ", "Ρ", "Σ", "Τ", "Υ", "ς", "Ω", "Ξ", "Ψ", "Ζ"};
  std::string out;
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
