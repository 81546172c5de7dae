#pragma once
// The platform door on Qt: dialogs, cursor, settings and system facts.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui.h"

class QPrinter;

namespace torvel {

// The classic "description|pattern|description|pattern..." filter list as Qt
// name filters, one "description (pattern)" a pair; the pattern always comes
// from the pattern entry (";" separated patterns become blank separated).
std::vector<std::string> QtNameFilters(std::string_view classic);
// The same joined with ";;".
std::string QtNameFilterString(std::string_view classic);

// Makes the canvas that draws on a printer the print dialog has set up
// (display's page canvas; the program passes it in).
using PageCanvasMaker = std::function<std::unique_ptr<Canvas>(std::unique_ptr<QPrinter>)>;

class QtUi : public Ui {
 public:
  // Without a page maker the print dialog prints nothing (it answers as if
  // cancelled once the user has chosen).
  explicit QtUi(PageCanvasMaker makePage = {}) : makePage_(std::move(makePage)) {}
  ~QtUi() override;

  MsgAnswer message(std::string_view text, std::string_view title, MsgButtons buttons,
                    MsgIcon icon) override;
  std::string inputBox(std::string_view prompt, std::string_view title,
                       std::string_view defaultText) override;
  std::optional<std::string> openFileDialog(const FileDialogRequest& req) override;
  std::optional<std::string> saveFileDialog(const FileDialogRequest& req) override;
  std::unique_ptr<Canvas> printDialog(PrintOrientation orientation) override;

  void setBusy(bool busy) override;
  bool isBusy() const override { return busy_; }

  std::string getSetting(std::string_view app, std::string_view section, std::string_view key,
                         std::string_view def) override;
  void saveSetting(std::string_view app, std::string_view section, std::string_view key,
                   std::string_view value) override;

  std::optional<std::string> computerName() override;
  OsVersion osVersion() override;
  ScreenCaps screenCaps() override;
  std::vector<DisplayMode> displayModes() override;
  int changeDisplayMode(const DisplayMode& mode) override;
  std::string decimalSeparator() override;
  bool startProgram(const std::string& program, const std::vector<std::string>& args) override;

 private:
  std::optional<std::string> fileDialog(const FileDialogRequest& req, bool save);
  PageCanvasMaker makePage_;
  bool busy_ = false;
};

// The kernel release ("6.1.0-18-amd64") as major, minor and build.
OsVersion OsVersionFromKernel(std::string_view kernelRelease, std::string productName);

}  // namespace torvel
