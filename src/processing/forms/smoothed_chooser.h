#pragma once
// The chooser of the buffer that receives a smoothed or Fourier-filtered
// profile: six options, no cancel; a choice stores at once.
#include "shell/forms/choosers.h"

namespace torvel {

class Form18 : public ChooserForm {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form18";
  explicit Form18(App& app);
  // Lists the six titles (" Empty" for an empty buffer); all can be chosen.
  void Form_Load() override;
  // CurBuf = k, the chooser closes and the working profile of SourceBuf
  // goes into buffer k (CopySmoothedToBuffer).
  void opt_Click(int k) override;
  // The suffix the next choice stores with: " SMOOTHED by DFT" when set.
  void SetByDft(bool byDft) { byDft_ = byDft; }
  bool byDft() const { return byDft_; }

 protected:
  // Closed without a choice: nothing is stored and the DFT flag is
  // cleared, so that it cannot title a later smoothing store.
  void Abandon() override;

 private:
  bool byDft_ = false;
};

// A Save of the Smoothing (byDft false) or DFT frame: SourceBuf =
// sourceBuf, and the chooser opened afresh with that frame's suffix.
void StartSmoothedStore(App& app, int sourceBuf, bool byDft);

}  // namespace torvel
