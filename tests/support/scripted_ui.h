#pragma once
// A Ui for tests: records every call with its exact texts and returns the
// answers the test queued. An unscripted question fails the test and gets
// the negative answer, so no test ever waits on a dialog.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace torvel::test {

struct UiCall {
  std::string kind;  // "message", "input", "open", "save", "print", "start"
  std::string title;
  std::string text;  // message text or input prompt
  MsgButtons buttons = MsgButtons::Ok;
  MsgIcon icon = MsgIcon::None;
  FileDialogRequest file;  // open and save dialogs
  std::string defaultText;
  std::vector<std::string> args;  // start: program first
};

class ScriptedUi : public Ui {
 public:
  // Answers, taken in order.
  std::deque<MsgAnswer> answers;
  std::deque<std::string> inputs;
  std::deque<std::optional<std::string>> files;  // open and save dialogs
  // The print dialog: returns this canvas factory's result, nullptr = Cancel.
  std::function<std::unique_ptr<Canvas>(PrintOrientation)> printer;

  // System facts.
  std::optional<std::string> name = std::string("vm");
  OsVersion os{0, 6, 1, 44, true, "Debian GNU/Linux 12 (bookworm)"};
  ScreenCaps screen{32, 1920, 1080};
  std::vector<DisplayMode> modes;
  int changeResult = DISP_CHANGE_SUCCESSFUL;
  std::vector<DisplayMode> changed;
  std::string separator = ".";
  bool programStarts = true;
  std::map<std::string, std::string> settings;  // "app/section/key"
  int settingsSaved = 0;                        // saveSetting calls
  // Runs while each dialog (message, input, file, print) is open, as a user
  // who acts on the windows behind it would; the call is recorded already.
  std::function<void(const UiCall&)> whileOpen;

  std::vector<UiCall> calls;

  // Calls of one kind, and the messages' texts.
  std::vector<UiCall> callsOf(const std::string& kind) const;
  std::vector<std::string> messageTexts() const;
  const UiCall* lastMessage() const;
  void clear() { calls.clear(); }

  MsgAnswer message(std::string_view text, std::string_view title, MsgButtons buttons,
                    MsgIcon icon) override;
  std::string inputBox(std::string_view prompt, std::string_view title,
                       std::string_view defaultText) override;
  std::optional<std::string> openFileDialog(const FileDialogRequest& req) override;
  std::optional<std::string> saveFileDialog(const FileDialogRequest& req) override;
  std::unique_ptr<Canvas> printDialog(PrintOrientation orientation) override;
  void setBusy(bool b) override { busy = b; }
  bool isBusy() const override { return busy; }
  std::string getSetting(std::string_view app, std::string_view section, std::string_view key,
                         std::string_view def) override;
  void saveSetting(std::string_view app, std::string_view section, std::string_view key,
                   std::string_view value) override;
  std::optional<std::string> computerName() override { return name; }
  OsVersion osVersion() override { return os; }
  ScreenCaps screenCaps() override { return screen; }
  std::vector<DisplayMode> displayModes() override { return modes; }
  int changeDisplayMode(const DisplayMode& m) override {
    changed.push_back(m);
    return changeResult;
  }
  std::string decimalSeparator() override { return separator; }
  bool startProgram(const std::string& program, const std::vector<std::string>& args) override;

  bool busy = false;
};

}  // namespace torvel::test
