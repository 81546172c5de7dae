#pragma once
// The peak list both peak-fit test programs load: two peaks picked on the
// synthetic profile (29.38 and 30.12, heights 1300 and 900) stored in
// buffer p, and the scripted answers of the loading questions (an FWHM of
// 0.15 for each, then Yes twice).
#include "shell/store.h"
#include "support/scripted_ui.h"

namespace torvel::test {

inline void StoreTwoPeakList(ProfileBuffer& p, ScriptedUi& ui) {
  p.NPeaks = 2;
  p.PeakPos[1] = "29.38";
  p.PeakInt[1] = "1300";
  p.PeakPos[2] = "30.12";
  p.PeakInt[2] = "900";
  ui.inputs = {"0.15", "0.15"};
  ui.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
}

}  // namespace torvel::test
