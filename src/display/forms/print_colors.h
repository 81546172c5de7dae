#pragma once
// The print-colour dialog "Colors": the colours of a printed profile and of
// its background curve, chosen by name. Profile manipulation's print shows
// it modal and reads PrintProfileColor and PrintBkgColor afterwards.
//
// The dialog keeps nothing between showings: each opens on "Black" and
// "Red". Its close box runs no handler, so the two names keep what the last
// OK stored.
#include "shell/forms/app.h"

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace torvel {

class Form31 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form31";
  explicit Form31(App& app);

  // Preselects "Black" for the profile and "Red" for the background.
  void Form_Load() override;
  // Stores the two names and closes the window.
  void Command1_Click();

  // Shows a fresh Form31 modal and waits until it closes. True when it was
  // closed with OK (the names are then stored).
  static bool ChooseColors(App& app);

  QLabel* Label1 = nullptr;     // "Profile color"
  QComboBox* Combo1 = nullptr;
  QLabel* Label2 = nullptr;     // "Background color"
  QComboBox* Combo2 = nullptr;
  QPushButton* Command1 = nullptr;  // "OK"

  std::function<void()> Chosen;  // told after OK stored the names
};

}  // namespace torvel
