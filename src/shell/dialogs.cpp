#include "shell/dialogs.h"

#include "shell/parser.h"

namespace torvel {

std::string TitleBoxText(std::string_view title) {
  std::size_t end = title.find_last_not_of(' ');
  if (end == std::string_view::npos) return {};
  return std::string(title.substr(0, end + 1));
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

float WavelengthFromText(std::string_view text, std::string_view sep, ParsedLineData& parsed,
                         Ui& ui) {
  std::string line = FixedTitle(text);
  if (sep == ",") {
    for (std::size_t i = 1; i + 1 < line.size(); ++i)
      if (line[i] == ',' && IsDigit(line[i - 1]) && IsDigit(line[i + 1])) line[i] = '.';
  }
  ParseInputLine(parsed, line, ui);
  return parsed.ParsedNum[1];
}

}  // namespace torvel
