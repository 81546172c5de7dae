#pragma once
// What the benchmarks share: a Ui that answers nothing, a scratch file of
// their own, and an offscreen Qt application.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/ui.h"

namespace torvel::bench {

// A Ui that answers nothing: the code under measure never asks. A message
// that comes all the same is counted.
class QuietUi : public Ui {
 public:
  int messages = 0;
  MsgAnswer message(std::string_view, std::string_view, MsgButtons, MsgIcon) override {
    ++messages;
    return MsgAnswer::Ok;
  }
  std::string inputBox(std::string_view, std::string_view, std::string_view) override { return {}; }
  std::optional<std::string> openFileDialog(const FileDialogRequest&) override { return {}; }
  std::optional<std::string> saveFileDialog(const FileDialogRequest&) override { return {}; }
  std::unique_ptr<Canvas> printDialog(PrintOrientation) override { return nullptr; }
  void setBusy(bool) override {}
  bool isBusy() const override { return false; }
  std::string getSetting(std::string_view, std::string_view, std::string_view,
                         std::string_view def) override {
    return std::string(def);
  }
  void saveSetting(std::string_view, std::string_view, std::string_view,
                   std::string_view) override {}
  std::optional<std::string> computerName() override { return {}; }
  OsVersion osVersion() override { return {}; }
  ScreenCaps screenCaps() override { return {}; }
  std::vector<DisplayMode> displayModes() override { return {}; }
  int changeDisplayMode(const DisplayMode&) override { return DISP_CHANGE_FAILED; }
  std::string decimalSeparator() override { return "."; }
  bool startProgram(const std::string&, const std::vector<std::string>&) override {
    return false;
  }
};

// A path in the temporary folder that no other process uses.
inline std::string TempPath(const std::string& name) {
  return std::string(P_tmpdir) + "/torvel-bench-" + std::to_string(::getpid()) + "-" + name;
}

// `bytes` written to TempPath(name); returns the path.
inline std::string WriteTempFile(const std::string& name, const std::string& bytes) {
  const std::string path = TempPath(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The one Qt application of the process (QGuiApplication or QApplication),
// made on the first call on the offscreen platform.
template <class QtApp>
QtApp& OffscreenApp() {
  static int argc = 1;
  static char name[] = "torvel_bench";
  static char* argv[] = {name, nullptr};
  static QtApp* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QtApp(argc, argv);
  }();
  return *app;
}

}  // namespace torvel::bench
