#pragma once
// The buffer choosers: five look-alike windows, each listing the six
// buffers with their titles and acting at once when one of its options is
// clicked. There is no OK or Cancel; the close box leaves without a choice
// and ends the chooser's road (its flag is cleared, nothing is erased,
// stored or loaded).
//
//   Form16  the buffer to calibrate, or the target of a stored background
//   Form17  the buffer to erase
//   Form21  the source of a background curve for peak fitting
//   Form27  the buffer whose peak list feeds cell refinement
//   Form32  the target of the multiprofile save (modal)
#include <array>
#include <functional>
#include <optional>

#include "shell/choosers.h"
#include "shell/forms/app.h"

class QLineEdit;
class QRadioButton;

namespace torvel {

class ChooserForm : public Form {
  Q_OBJECT
 public:
  ChooserForm(App& app, const char* caption);

  // The choice of buffer k (1..6).
  virtual void opt_Click(int k) = 0;
  void optA_Click() { opt_Click(1); }
  void optB_Click() { opt_Click(2); }
  void optC_Click() { opt_Click(3); }
  void optD_Click() { opt_Click(4); }
  void optE_Click() { opt_Click(5); }
  void optF_Click() { opt_Click(6); }

  std::array<QRadioButton*, NBuffers + 1> opt{};  // opt[1..6] = optA..optF
  std::array<QLineEdit*, NBuffers + 1> Text{};    // Text[1..6] = Text1..Text6

 protected:
  // Puts the rows on screen, every option cleared.
  void ShowRows(const ChooserRows& rows);
  // The close box: the road of the chooser ends without a choice.
  virtual void Abandon() {}
  void closeEvent(QCloseEvent* e) override;
};

// The buffer to calibrate (opened by the Calibration command with CalibMode
// set), or the target of Profile manipulation's background store.
class Form16 : public ChooserForm {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form16";
  explicit Form16(App& app);
  // Lists the rows, takes the road from CalibMode and applies the
  // all-empty rule.
  void Form_Load() override;
  void opt_Click(int k) override;
  bool calibration() const { return calibration_; }

 protected:
  void Abandon() override;

 private:
  bool calibration_ = false;
};

// Profile manipulation's Save: the background result of buffer sourceBuf
// goes into the buffer chosen in Form16. Ends a calibration road still
// waiting in Form16 and opens the chooser afresh.
void StartBkgStore(App& app, int sourceBuf);

// The buffer to erase, after the confirmation.
class Form17 : public ChooserForm {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form17";
  explicit Form17(App& app);
  void Form_Load() override;
  void opt_Click(int k) override;
};

// The source of a background for the peak fit: the first run of Peak
// fit's "Load bkg" opens it with OpenBkgSourceChooser. A choice fills Bkg
// and BkgX from the chosen buffer's permanent profile (CurBuf keeps naming
// the buffer being fitted), closes the window and calls the second run
// with the number of points copied (1..8000): Bkg(i), BkgX(i) for i = 1..n
// are the background; the entries above n are not part of it. Only
// buffers that hold points can be chosen. The close box calls `abandoned`
// instead, so the Peak fit window can disarm its second run.
class Form21 : public ChooserForm {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form21";
  explicit Form21(App& app);
  void Form_Load() override;
  void opt_Click(int k) override;

  std::function<void(int n)> BackgroundLoaded;  // the second run of Load bkg
  std::function<void()> Abandoned;              // the close box

 protected:
  void Abandon() override;
};

// Opens Form21 afresh for one run of Load bkg. The hooks may outlive the
// Peak fit window: let them capture it by QPointer.
Form21& OpenBkgSourceChooser(App& app, std::function<void(int n)> secondRun,
                             std::function<void()> abandoned = {});

// The buffer whose peak list feeds cell refinement (opened by Refine cell
// with CellMode set). In cell mode the choice loads the Cell refinement
// window and closes it again when that declined.
class Form27 : public ChooserForm {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form27";
  explicit Form27(App& app);
  void Form_Load() override;
  void opt_Click(int k) override;

 protected:
  void Abandon() override;

 private:
  bool cell_ = false;
};

// The target of the multiprofile save, shown modal. ChooseTarget shows it
// and waits; tests can also load it, set Chosen and click an option.
class Form32 : public ChooserForm {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form32";
  explicit Form32(App& app);
  // Lists the rows (all six can be chosen) and applies the all-empty rule.
  void Form_Load() override;
  // Only the given buffers can be chosen (the profiles of the figure).
  void SetAllowed(const BufferMask& allowed);
  // CurBuf = k, the window closes and Chosen(k) tells the waiting caller.
  void opt_Click(int k) override;

  std::function<void(int k)> Chosen;
  std::function<void()> Closed;  // the close box: the save is abandoned

  // Shows a fresh Form32 modal and waits until it closes. The buffer
  // chosen (CurBuf is set to it), or nothing when the window was closed
  // without a choice: the caller then stores nothing.
  static std::optional<int> ChooseTarget(App& app, const BufferMask& allowed = kAllBuffers);

 protected:
  void Abandon() override;
};

}  // namespace torvel
