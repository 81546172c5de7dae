#pragma once
// The wavelength dialog Form33 (modal): the wavelength of an ICDD card.
#include <QDialog>
#include <optional>

#include "shell/forms/app.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace torvel {

class Form33 : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form33";
  explicit Form33(App& app, QWidget* parent = nullptr);

  // OK: the wavelength of the box's text; a text without one is refused
  // and the dialog stays open.
  void cmdComboOK_Click();
  // The value taken by OK; none when the window was closed otherwise.
  std::optional<float> result() const { return result_; }

  QLabel* Label1 = nullptr;
  QComboBox* Combo1 = nullptr;
  QPushButton* cmdComboOK = nullptr;

 private:
  App& app_;
  std::optional<float> result_;
};

// A wavelength box (object name Combo1): editable, offering the first
// `count` wavelength choices and opening with their opening text. The
// Calibration and Cell refinement windows offer eight, the others all ten.
QComboBox* MakeWavelengthBox(QWidget* parent, int count = 10);

// Shows Form33 modal and returns the wavelength its OK took, or none when
// it was closed by its close box.
std::optional<float> ShowWavelengthDialog(App& app);

}  // namespace torvel
