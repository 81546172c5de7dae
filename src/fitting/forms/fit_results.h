#pragma once
// "Refinement results": the chi-square at the start of the fit and after
// each of the last five cycles, with Continue (five more cycles) and Stop
// (the final pass and the fit figure). Both run the Start-fit command of
// the open Peak fit window; without one they only close this window.
#include "fitting/peak_fit.h"
#include "shell/forms/app.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace torvel {

class Form22 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form22";
  explicit Form22(App& app);

  // Puts the texts of the last click into the boxes.
  void ShowResults(const FitCycleTexts& cyc);
  void Command1_Click();  // "Continue"
  void Command2_Click();  // "Stop "

  QLabel* Label7 = nullptr;
  QLabel *Label2 = nullptr, *Label1 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
         *Label5 = nullptr, *Label6 = nullptr;
  QLineEdit *Text2 = nullptr, *Text1 = nullptr, *Text3 = nullptr, *Text4 = nullptr,
            *Text5 = nullptr, *Text6 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
};

}  // namespace torvel
