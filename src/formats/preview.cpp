#include "formats/preview.h"

#include "formats/textfile.h"
#include "platform/ui.h"
#include "shell/numtext.h"
#include "shell/parser.h"

namespace torvel {

Preview MakePreview(std::vector<std::string> lines) {
  Preview pv;
  pv.ok = true;
  const int n = static_cast<int>(lines.size());
  for (int i = 1; i <= PreviewHeadLines; ++i) pv.PreviewLines[i] = EmptyTitleText;
  int head = n < PreviewHeadLines ? n : PreviewHeadLines;
  for (int i = 1; i <= head; ++i) {
    pv.PreviewLines[i] = FixedTitle(lines[i - 1]);
    pv.text += pv.PreviewLines[i];
    pv.text += '\n';
  }
  if (n < PreviewHeadLines) {
    pv.PreviewLineCount = n + 1;
  } else {
    pv.PreviewLineCount = 0;
    for (int k = 0; k < 3; ++k) pv.text += "etc.......\n";
    for (int i = n - PreviewTailLines; i < n; ++i) {
      std::string line = lines[i];
      if (i == n - PreviewTailLines && !line.empty()) line[0] = ' ';
      pv.text += line;
      pv.text += '\n';
    }
  }
  pv.fileLines = std::move(lines);
  return pv;
}

Preview BuildPreview(const std::string& path) {
  TextFile f = ReadTextLines(path);
  if (!f.ok) {
    Preview pv;
    pv.error = f.error;
    return pv;
  }
  return MakePreview(std::move(f.lines));
}

bool ReadCalibrationLines(const std::vector<std::string>& lines, const std::string& path,
                          Table<double, CalCoefs>& coef, ParsedLineData& parsed, Ui& ui) {
  Table<double, CalCoefs> read = coef;
  auto refuse = [&] {
    ui.message("Error!!\nSomething irregular in reading " + path + " file.", "Error",
               MsgButtons::Ok, MsgIcon::Critical);
    return false;
  };
  TruncationNotice notice{&ui};
  for (std::size_t j = 2; j <= lines.size(); ++j) {
    ParseCounts c = ParseInputLine(parsed, lines[j - 1], &notice);
    int fields = c.words + c.numbers;
    if (fields == 0) continue;
    if (fields >= 2) return refuse();
    std::size_t k = j - 1;
    if (k > static_cast<std::size_t>(CalCoefs)) return refuse();
    if (c.numbers == 1)
      read[k] = static_cast<double>(parsed.ParsedNum[1]);
    else
      read[k] = LeadingValue(parsed.ParsedWord[1]);
  }
  coef = read;
  return true;
}

std::optional<std::string> AskCalibrationFileName(ProfileStore& s, Ui& ui) {
  s.CalFileMode = True;
  s.AbortFlag = 0;
  ui.message(
      "Read now calibration parameters for converting 'channel' units into 2-theta units.\n"
      "Calibration parameters are stored in a  *.cal  file.\n"
      "Locate, in the following dialog window, the proper calibration file and load it.\n"
      "If no file is chosen and no conversion occurs then 'd' data (crystal spacings) in the \n"
      "Explorer Window are not displayed.",
      "Communication", MsgButtons::Ok, MsgIcon::None);
  FileDialogRequest req;
  req.fileName = "*.cal";
  req.filter = "All Files (*.*)|*.*| calib. Files (*.cal)|*.cal";
  req.filterIndex = 2;
  std::optional<std::string> name = ui.openFileDialog(req);
  if (!name) {
    s.CalFileMode = False;
    s.AbortFlag = 1;
    return std::nullopt;
  }
  if (name->empty()) {
    s.CalFileMode = False;
    return std::nullopt;
  }
  s.FileName = *name;
  return name;
}

}  // namespace torvel
