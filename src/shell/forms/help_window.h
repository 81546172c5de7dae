#pragma once
// The help window "On line Help": one text box that shows a help text.
#include <QString>

#include "shell/forms/app.h"
#include "shell/help_texts.h"

class QPlainTextEdit;

namespace torvel {

// The window font that a help button asks for while the text is set. The
// Format window's format buttons ask for "Terminal"; every other button
// leaves the window font as it is. The text box keeps its own font either way.
enum class HelpFont { Normal, Terminal };

class Form5 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form5";
  explicit Form5(App& app);

  // The font name of the window itself (not of its text box).
  void SetFontName(const QString& name);

  QPlainTextEdit* Text1 = nullptr;
};

// Shows the help window (loading it when needed, bringing it to the front)
// with the help text of `topic`. A topic outside the texts' slots does nothing.
void ShowHelp(App& app, HelpTopic topic, HelpFont font = HelpFont::Normal);

}  // namespace torvel
