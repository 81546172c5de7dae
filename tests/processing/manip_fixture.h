#pragma once
// A store with profiles made by hand, for the processing tests.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "display/recording_canvas.h"
#include "processing/manipulation.h"
#include "shell/dispatch.h"
#include "shell/store.h"
#include "support/profiles.h"
#include "support/scripted_ui.h"

namespace torvel::test {

// Buffer b with the intensities y (points 1..n) at x0 + dx (i - 1), as
// 32-bit floats, the title and a working copy made as the dispatcher does.
inline void FillProfile(ProfileStore& s, int b, const std::vector<float>& y, double x0 = 20,
                        double dx = 0.02, const char* title = "Sample",
                        FileFormat format = FileFormat::TwoColumns) {
  SetProfile(s, b, static_cast<int>(y.size()), x0, dx, [&y](int i) { return y[i - 1]; }, title,
             1.54056f, format);
  s.Buf[b].XStep = static_cast<float>(dx);
  CopyPermToTemp(s.Buf[b]);
}

inline std::vector<float> Values(int n, const std::function<float(int)>& f) {
  std::vector<float> v(n);
  for (int i = 1; i <= n; ++i) v[i - 1] = f(i);
  return v;
}

// A Profile manipulation record with its store, Ui and recording figure.
class ManipRecord : public ::testing::Test {
 protected:
  // Opens the record on buffer 1 (ManipMode set) and draws its figure.
  void Open() {
    s->CurBuf = 1;
    s->ManipMode = True;
    ManipLoad(*s, st, f, 1);
    ASSERT_EQ(ManipDrawFigure(*s, ui, st, f, pic, 1), 0);
  }
  std::unique_ptr<ProfileStore> s = std::make_unique<ProfileStore>();
  ScriptedUi ui;
  ManipState st;
  ManipFields f;
  RecordingCanvas pic;
};

}  // namespace torvel::test
