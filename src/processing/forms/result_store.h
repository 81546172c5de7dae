#pragma once
// The chooser "Select buffer (Form29)": the buffer that takes the
// arithmetic result. A choice stores the result there (asking first when
// the buffer is occupied) and asks for its title in Form14.
#include "shell/forms/choosers.h"

namespace torvel {

class Form29 : public ChooserForm {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form29";
  explicit Form29(App& app);
  // Lists the six titles; every buffer can be chosen.
  void Form_Load() override;
  // CurBuf = k, the chooser unloads, then the store.
  void opt_Click(int k) override;
};

}  // namespace torvel
