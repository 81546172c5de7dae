#include "display/canvas.h"

#include <cctype>

namespace torvel {

// Numbers outside 0 to 15 give kBlack. Entry 4 is 0x000080, which with red in the low byte is a
// dark red.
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

namespace {

// tolower needs a value in the unsigned char range, which a plain char may not be, hence the
// casts.
bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool StartsNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameNoCase(s.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string_view FamilyName(std::string_view listed) {
  std::size_t end = listed.size();
  while (end > 0 && listed[end - 1] == ' ') --end;
  if (end > 0 && listed[end - 1] == ']') {
    // For "Nimbus Mono PS [urw]" the bracket opens at 15, so end drops to 15 and the loop below
    // trims the blank, leaving 14 characters. A closing bracket without an opening one stays part
    // of the name.
    const std::size_t open = listed.rfind('[', end);
    if (open != std::string_view::npos) end = open;
  }
  while (end > 0 && listed[end - 1] == ' ') --end;
  return listed.substr(0, end);
}

std::string MatchFamily(const std::vector<std::string>& families, std::string_view name) {
  // Hands back the listed spelling, foundry included, not the wanted one.
  auto find = [&](std::string_view want) -> std::string {
    for (const std::string& f : families)
      if (SameNoCase(FamilyName(f), want)) return f;
    return {};
  };
  if (std::string f = find(FamilyName(name)); !f.empty()) return f;
  // Free faces with the same widths as the classic printer faces.
  static constexpr std::string_view kSerif[] = {"Liberation Serif", "Tinos", "Nimbus Roman",
                                                "Nimbus Roman No9 L", "TeX Gyre Termes"};
  static constexpr std::string_view kSans[] = {"Liberation Sans", "Arimo", "Nimbus Sans",
                                               "Nimbus Sans L", "TeX Gyre Heros"};
  static constexpr std::string_view kNarrow[] = {"Liberation Sans Narrow", "Nimbus Sans Narrow"};
  static constexpr std::string_view kMono[] = {"Liberation Mono", "Cousine", "Nimbus Mono PS",
                                               "Nimbus Mono L", "TeX Gyre Cursor"};
  const std::string_view n = FamilyName(name);
  auto first = [&](const auto& list) -> std::string {
    for (std::string_view c : list)
      if (std::string f = find(c); !f.empty()) return f;
    return {};
  };
  // Position 9 is not checked, so "Helvetica-narrow" and "Helvetica Narrow" both match: 9 letters,
  // one separator, 6 letters.
  if (n.size() == 16 && StartsNoCase(n, "Helvetica") && SameNoCase(n.substr(10), "narrow"))
    return first(kNarrow);
  if (SameNoCase(n, "Times") || SameNoCase(n, "Times New Roman") || SameNoCase(n, "Times Roman"))
    return first(kSerif);
  if (SameNoCase(n, "Arial") || SameNoCase(n, "Helvetica")) return first(kSans);
  if (SameNoCase(n, "Courier") || SameNoCase(n, "Courier New")) return first(kMono);
  return {};
}

}  // namespace torvel
