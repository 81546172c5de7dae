#pragma once
// The one door to the toolkit and the operating system.
//
// Model code that must ask or tell the user, or needs a fact about the
// system, goes through Ui. The application passes the Qt implementation
// (platform/qt); tests pass a scripted one (tests/support) that records every
// call and returns the answers the test gave, so no test waits on a dialog.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

class Canvas;  // platform/canvas.h

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

// A common file dialog. `filter` is the classic "description|pattern|..."
// list and `filterIndex` counts its pairs from 1; `fileName` is the preset
// name ("*.pks"). A cancel or any failure of the dialog gives no name.
struct FileDialogRequest {
  std::string title;
  std::string filter;
  int filterIndex = 1;
  std::string fileName;
};

struct ScreenCaps {
  int bitsPerPixel = 0;
  int width = 0;
  int height = 0;
};

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
};

// Results of a display-mode change, numbered as the classic DISP_CHANGE_ codes.
enum DispChange : int {
  DISP_CHANGE_SUCCESSFUL = 0,
  DISP_CHANGE_RESTART = 1,
  DISP_CHANGE_FAILED = -1,
  DISP_CHANGE_BADMODE = -2,
  DISP_CHANGE_NOTUPDATED = -3,
  DISP_CHANGE_BADPARAM = -4,
};

// The operating-system version record. On Linux: platformId 0 (no prefix),
// major.minor.build from the kernel release, csd the distribution's name.
struct OsVersion {
  std::int32_t platformId = 0;
  std::int32_t major = 0;
  std::int32_t minor = 0;
  std::int32_t build = 0;
  bool hasCsd = true;  // the service text field is terminated
  std::string csd;
};

enum class PrintOrientation { Portrait, Landscape };

class Ui {
 public:
  virtual ~Ui() = default;

  // Modal message box. An empty title means the program's own name.
  virtual MsgAnswer message(std::string_view text, std::string_view title,
                            MsgButtons buttons = MsgButtons::Ok,
                            MsgIcon icon = MsgIcon::None) = 0;
  // Modal input box; Cancel or closing gives "".
  virtual std::string inputBox(std::string_view prompt, std::string_view title,
                               std::string_view defaultText = "") = 0;
  virtual std::optional<std::string> openFileDialog(const FileDialogRequest& req) = 0;
  // The dialog never asks about overwriting: the program asks itself.
  virtual std::optional<std::string> saveFileDialog(const FileDialogRequest& req) = 0;
  // The print dialog. On OK: a page canvas in millimetres on the chosen
  // printer or PDF file, ready to draw; finish it with Canvas::endDoc().
  virtual std::unique_ptr<Canvas> printDialog(PrintOrientation orientation) = 0;

  // Hourglass (true) or arrow (false) for the whole program.
  virtual void setBusy(bool busy) = 0;
  virtual bool isBusy() const = 0;

  // Per-user settings store (application, section, key).
  virtual std::string getSetting(std::string_view app, std::string_view section,
                                 std::string_view key, std::string_view def) = 0;
  virtual void saveSetting(std::string_view app, std::string_view section,
                           std::string_view key, std::string_view value) = 0;

  // System facts.
  virtual std::optional<std::string> computerName() = 0;
  virtual OsVersion osVersion() = 0;
  virtual ScreenCaps screenCaps() = 0;
  // The current display's modes in the order the system lists them; empty
  // where the display cannot list or change them.
  virtual std::vector<DisplayMode> displayModes() = 0;
  virtual int changeDisplayMode(const DisplayMode& mode) = 0;  // a DispChange code
  // The system's decimal separator: the separator in 4/5 turned into text
  // with the system's settings.
  virtual std::string decimalSeparator() = 0;
  // Starts a program found on PATH with its arguments, never through a
  // shell, without waiting. False when there is no such program or it
  // could not start.
  virtual bool startProgram(const std::string& program,
                            const std::vector<std::string>& args) = 0;

  // Whether one of the program's modal dialogs (message, input, file or
  // print dialog, or a modal window) is open. Assistive technology can still
  // press the buttons of the windows behind it: a road command, or the
  // closing of a window, is then ignored, so that nothing the dialog's caller
  // still works on changes or goes away under it.
  bool dialogOpen() const { return dialogDepth_ > 0; }

  // Marks a modal dialog open for its lifetime. Every implementation wraps
  // its dialogs in one, and so does a window that runs a modal loop itself.
  class DialogScope {
   public:
    explicit DialogScope(Ui& ui) : ui_(ui) { ++ui_.dialogDepth_; }
    ~DialogScope() { --ui_.dialogDepth_; }
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

   private:
    Ui& ui_;
  };

 private:
  int dialogDepth_ = 0;
};

}  // namespace torvel
