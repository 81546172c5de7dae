/*
 * Plays the user's part in a test: each dialog is logged in calls and answered from what the test
 * queued. The dialog methods share one order: record the call, open a DialogScope, run whileOpen,
 * and only then look at the queue or printer. A whileOpen hook can therefore inspect the log and
 * still supply the answer. Settings go to a map instead and leave no entry in calls.
 */
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

#include "platform/canvas.h"

namespace torvel::test {

std::vector<UiCall> ScriptedUi::callsOf(const std::string& kind) const {
  std::vector<UiCall> out;
  for (const auto& c : calls)
    if (c.kind == kind) out.push_back(c);
  return out;
}

std::vector<std::string> ScriptedUi::messageTexts() const {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (c.kind == "message") out.push_back(c.text);
  return out;
}

// Searches from the newest call back; null if no message was shown. The pointer refers into calls,
// so use it before another call is recorded or clear() runs.
const UiCall* ScriptedUi::lastMessage() const {
  for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    if (it->kind == "message") return &*it;
  return nullptr;
}

MsgAnswer ScriptedUi::message(std::string_view text, std::string_view title, MsgButtons buttons,
                              MsgIcon icon) {
  UiCall c;
  c.kind = "message";
  c.title = title;
  c.text = text;
  c.buttons = buttons;
  c.icon = icon;
  calls.push_back(c);
  const DialogScope open(*this);
  // The hook gets the local c, not the element in calls, so a nested dialog that makes the vector
  // grow can't invalidate its argument.
  if (whileOpen) whileOpen(c);
  // A plain Ok message takes nothing from answers, so tests queue entries for real questions only.
  if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
  if (answers.empty()) {
    ADD_FAILURE() << "unscripted question: " << text;
    return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
  }
  MsgAnswer a = answers.front();
  answers.pop_front();
  return a;
}

std::string ScriptedUi::inputBox(std::string_view prompt, std::string_view title,
                                 std::string_view defaultText) {
  UiCall c;
  c.kind = "input";
  c.title = title;
  c.text = prompt;
  c.defaultText = defaultText;
  calls.push_back(c);
  const DialogScope open(*this);
  if (whileOpen) whileOpen(c);
  if (inputs.empty()) {
    ADD_FAILURE() << "unscripted input box: " << prompt;
    return "";
  }
  std::string s = inputs.front();
  inputs.pop_front();
  return s;
}

// A queued nullopt is a scripted cancel. An empty queue returns the same value but also fails the
// test.
static std::optional<std::string> takeFile(ScriptedUi& ui, const char* kind,
                                           const FileDialogRequest& req) {
  UiCall c;
  c.kind = kind;
  c.title = req.title;
  c.file = req;
  ui.calls.push_back(c);
  const Ui::DialogScope open(ui);
  if (ui.whileOpen) ui.whileOpen(c);
  if (ui.files.empty()) {
    ADD_FAILURE() << "unscripted file dialog (" << kind << ")";
    return std::nullopt;
  }
  auto f = ui.files.front();
  ui.files.pop_front();
  return f;
}

std::optional<std::string> ScriptedUi::openFileDialog(const FileDialogRequest& req) {
  return takeFile(*this, "open", req);
}
std::optional<std::string> ScriptedUi::saveFileDialog(const FileDialogRequest& req) {
  return takeFile(*this, "save", req);
}

std::unique_ptr<Canvas> ScriptedUi::printDialog(PrintOrientation orientation) {
  UiCall c;
  c.kind = "print";
  calls.push_back(c);
  const DialogScope open(*this);
  if (whileOpen) whileOpen(c);
  // Unlike the other dialogs, an unset printer counts as Cancel without failing the test.
  if (!printer) return nullptr;
  return printer(orientation);
}

// Tests that preset or inspect settings use this form: "app", "main", "width" gives
// "app/main/width".
static std::string settingKey(std::string_view app, std::string_view section,
                              std::string_view key) {
  return std::string(app) + "/" + std::string(section) + "/" + std::string(key);
}

std::string ScriptedUi::getSetting(std::string_view app, std::string_view section,
                                   std::string_view key, std::string_view def) {
  auto it = settings.find(settingKey(app, section, key));
  // A stored empty string is returned as it is; def applies only when the key is absent.
  return it == settings.end() ? std::string(def) : it->second;
}

void ScriptedUi::saveSetting(std::string_view app, std::string_view section, std::string_view key,
                             std::string_view value) {
  settings[settingKey(app, section, key)] = std::string(value);
  ++settingsSaved;
}

bool ScriptedUi::startProgram(const std::string& program, const std::vector<std::string>& args) {
  UiCall c;
  c.kind = "start";
  c.args.push_back(program);
  c.args.insert(c.args.end(), args.begin(), args.end());
  calls.push_back(c);
  return programStarts;
}

}  // namespace torvel::test
