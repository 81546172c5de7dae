#pragma once
// Checks that a figure window's cursor read-out boxes (Text3 for x, Text4
// for y) show their whole text wherever the cursor goes up the figure.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

namespace torvel::test {

// Moves the cursor up the figure at x = 61.3 mm; returns the length of the
// longest y text seen.
template <class F>
qsizetype SweepReadOutFits(F& f) {
  qsizetype longest = 0;
  for (double y = 20; y < 90; y += 0.37) {
    f.Picture1_MouseMove(0, 0, 61.3, y);
    longest = std::max(longest, f.Text4->text().size());
    for (QLineEdit* box : {f.Text3, f.Text4}) {
      const QString text = box->text();
      const int room = box->contentsRect().width() - 8;  // frame and text margins
      EXPECT_LE(box->fontMetrics().horizontalAdvance(text), room) << text.toStdString();
    }
  }
  return longest;
}

}  // namespace torvel::test
