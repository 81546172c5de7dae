/*
 * Saves a figure's picture as a BMP file and prints a bitmap at a scale the user types. SaveBitmap
 * is a chain of steps that can end early, and the status in its result tells how far it came.
 * PrintBitmapFile loops on ReadScaleFactor until it has a usable factor or a blank answer, and
 * opens the print dialog after that.
 */
#include "display/bitmap.h"

#include <QBuffer>
#include <QByteArray>
#include <cmath>
#include <optional>
#include <memory>

#include "display/print_figure.h"
#include "formats/textfile.h"
#include "platform/ui.h"
#include "shell/dispatch.h"
#include "shell/numtext.h"

namespace torvel {

bool EncodeBmp(const QImage& picture, std::string& bytes) {
  if (picture.isNull()) return false;
  // Declared before the buffer that writes into it, so it is destroyed after that buffer.
  QByteArray data;
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::WriteOnly)) return false;
  // The format is named because a memory buffer has no file suffix to take it from.
  if (!picture.save(&buffer, "BMP")) return false;
  bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
  return true;
}

BitmapSaveResult SaveBitmap(ProfileStore& s, Ui& ui, const QImage* picture) {
  BitmapSaveResult r;
  if (picture == nullptr || picture->isNull()) {
    ui.message(kNoFigureText, "Warning");
    r.status = BitmapSaveStatus::NoFigure;
    return r;
  }
  FileDialogRequest req;
  req.filter = kBitmapFilter;
  req.filterIndex = kBitmapFilterIndex;
  std::optional<std::string> name = ui.saveFileDialog(req);
  // The status is still Cancelled by default, so leaving here needs no further marking.
  if (!name || name->empty()) return r;
  r.path = *name;
  if (!ConfirmOverwrite(ui, r.path)) return r;

  // From here on an early return means Failed; Saved replaces it once the read-back has worked.
  r.status = BitmapSaveStatus::Failed;
  std::string bytes;
  if (!EncodeBmp(*picture, bytes)) {
    ShowFileError(ui, r.path, "The picture could not be encoded as a bitmap.");
    return r;
  }
  if (!WriteBuiltFile(ui, r.path, bytes)) return r;
  s.BitmapSource = BitmapSourceCode(BitmapSource::None);
  QImage preview;
  if (!preview.load(QString::fromStdString(r.path), "BMP")) {
    ShowFileError(ui, r.path, "The saved file could not be read back as a bitmap.");
    return r;
  }
  r.preview = std::move(preview);
  r.status = BitmapSaveStatus::Saved;
  return r;
}

ScaleAnswer ReadScaleFactor(std::string_view answer, std::string_view sep, float& scale) {
  if (answer.find_first_not_of(" \t") == std::string_view::npos) return ScaleAnswer::Empty;
  std::optional<double> v = ParseOneNumber(answer, sep);
  if (!v) return ScaleAnswer::Refused;
  // The checks run on the float, since a positive double too small for a float becomes 0 and must
  // be refused too. scale is written on Ok alone.
  const float f = static_cast<float>(*v);
  if (!std::isfinite(f) || !(f > 0)) return ScaleAnswer::Refused;
  scale = f;
  return ScaleAnswer::Ok;
}

bool PrintBitmapFile(Ui& ui, const QImage& bitmap) {
  if (bitmap.isNull()) return false;
  const std::string sep = ui.decimalSeparator();
  std::string offer = SingleText(kDefaultScale, sep);
  float scale = 0;
  for (bool asking = true; asking;) {
    const std::string answer = ui.inputBox(kScalePrompt, kScaleTitle, offer);
    switch (ReadScaleFactor(answer, sep, scale)) {
      case ScaleAnswer::Empty:
        return false;
      case ScaleAnswer::Refused:
        // Asked again, with the refused text to mend.
        ui.message(kBadScaleText, "Error", MsgButtons::Ok, MsgIcon::Critical);
        offer = answer;
        break;
      case ScaleAnswer::Ok:
        asking = false;
        break;
    }
  }
  std::unique_ptr<Canvas> prn =
      ui.printDialog(BitmapOrientation(bitmap.width(), bitmap.height()));
  if (!prn) return false;
  if (!PrintBitmap(*prn, bitmap, scale)) {
    ui.message("The printout could not be finished.", "Error", MsgButtons::Ok,
               MsgIcon::Critical);
    return false;
  }
  return true;
}

// The names are stored as given, without a check against kPrintColorNames.
void StorePrintColors(ProfileStore& s, std::string_view profile, std::string_view background) {
  s.PrintProfileColor = std::string(profile);
  s.PrintBkgColor = std::string(background);
}

}  // namespace torvel
