#pragma once
// "Peak fit parameters": the grid of the fit's peak parameters with their
// refine ticks, the background boxes, the peak deletion buttons, OK and the
// printed table. It works on the fit of the open Peak fit window; without
// one its buttons only close it.
#include <array>

#include "fitting/fit_parameters.h"
#include "shell/forms/app.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace torvel {

class Form20 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form20";
  explicit Form20(App& app);

  void Form_Load() override;
  void Command2_Click();           // "OK"
  void Number_Click(int index);    // delete peak index + 1
  void Command1_Click();           // "Print parameters"

  std::array<QLineEdit*, 72> Text1{};
  std::array<QCheckBox*, 72> Check1{};
  std::array<QLabel*, 12> Label40{}, Label41{};
  QGroupBox* Frame1 = nullptr;
  std::array<QLineEdit*, 4> Text2{};
  std::array<QCheckBox*, 4> Check2{};
  QGroupBox* Frame2 = nullptr;
  QLineEdit* Text3 = nullptr;
  QCheckBox* Check3 = nullptr;
  QLineEdit* Text4 = nullptr;
  QLineEdit* Text5 = nullptr;
  QGroupBox* Frame3 = nullptr;
  std::array<QPushButton*, 12> Number{};
  QPushButton* Command2 = nullptr;
  QPushButton* Command1 = nullptr;

 private:
  ParamTable Read() const;
  void Show(const ParamTable& t);
};

}  // namespace torvel
