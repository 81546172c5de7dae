#pragma once
// The moving-window smoothing filters of Profile manipulation: 5, 7 and 9
// points, each result computed from the unsmoothed values.
#include <string_view>

#include "shell/store.h"

namespace torvel {

// The filter length read from an answer to the smoothing question, one
// number (ParseOneNumber, `sep` the system separator); 0 when it is not
// exactly 5, 7 or 9, -1 when the answer is not a number (the question is
// then asked again).
int SmoothingLengthFromAnswer(std::string_view answer, std::string_view sep);

// Smooths y[1..n] in place with the L-point filter (L = 5, 7 or 9). The
// end rows of the 5- and 7-point filters are their own weights; the
// 9-point filter leaves points 1..4 and n-3..n as they are. Results are
// single precision, except points 1 and 2 of the 5-point filter, which are
// kept in double precision. A profile shorter than the filter (or a length
// other than 5, 7, 9) is refused: false, nothing changed.
bool SmoothProfile(PointCells& y, int n, int L);

}  // namespace torvel
