#pragma once
// The buffer pickers: Form10 takes one buffer for Load, Save, Profile
// manipulation and Fit; Form11 ticks the buffers to display.
#include <array>
#include <string>

#include "shell/forms/app.h"
#include "shell/roads.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace torvel {

class Form10 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form10";
  explicit Form10(App& app);

  using Road = PickerRoad;

  // Lists the titles and takes the road from the mode flags (with the file
  // and format of a load) as they are at its load.
  void Form_Load() override;
  Road road() const { return road_.road; }

  // The choice of buffer k (1..6).
  void opt_Click(int k);
  void optA_Click() { opt_Click(1); }
  void optB_Click() { opt_Click(2); }
  void optC_Click() { opt_Click(3); }
  void optD_Click() { opt_Click(4); }
  void optE_Click() { opt_Click(5); }
  void optF_Click() { opt_Click(6); }

  std::array<QRadioButton*, 7> opt{};   // opt[1..6] = optA..optF
  std::array<QLineEdit*, 7> Text{};     // Text[1..6] = Text1..Text6

 protected:
  // The close box ends the road: its mode flag is cleared.
  void closeEvent(QCloseEvent* e) override;

 private:
  BufferPickerRoad road_;
};

class Form11 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form11";
  explicit Form11(App& app);

  void Form_Load() override;
  void Command1_Click();

  std::array<QCheckBox*, 7> Check{};  // Check[1..6]
  std::array<QLineEdit*, 7> Text{};   // Text[1..6]
  QPushButton* Command1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
};

}  // namespace torvel
