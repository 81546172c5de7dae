#pragma once
// What the six figure-information boxes of a profile window show.
#include <string>

namespace torvel {

// The six figure-information boxes of a profile window, as the figure
// fills them (the windows show them in Text6, Text7, Text9, Text1, Text2
// and Text5). Every window copies them whole.
struct FigureInfo {
  std::string xmin;        // "xmin " and the window's left end
  std::string xmax;        // "xmax " and its right end
  std::string step;        // "step " and the abscissa step
  std::string fileName;    // the file last read
  std::string bufferName;  // "buffer " and the buffer's name
  std::string title;       // the buffer's title (80 characters)
};

}  // namespace torvel
