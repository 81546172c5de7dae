#include "shell/store.h"

namespace torvel {

std::string FixedTitle(std::string_view s) {
  std::string t(s.substr(0, TitleWidth));
  t.resize(TitleWidth, ' ');
  return t;
}

ProfileStore::ProfileStore() {
  for (int b = 1; b <= NBuffers; ++b) {
    ProfileBuffer& p = Buf[b];
    p.BufName = std::string(1, static_cast<char>('a' + b - 1));
    p.YMinPerm = 0;
    p.XMinPerm = 1;
    p.YMaxPerm = 3;
    p.XMaxPerm = 2;
    p.XMinTemp = 1;
    p.XMaxTemp = 2;
    p.YMinTemp = 0;
    p.YMaxTemp = 3;
    p.XStart = 1.0f;
    p.XEnd = 2.0f;
    for (int j = 1; j <= UdfHeaderLines; ++j) p.UdfHeader[j] = " ";
    for (int j = 1; j <= UxdHeaderLines; ++j) p.UxdHeader[j] = " ";
  }
  for (int k = 1; k <= MaxWords; ++k) Parsed.ParsedWord[k] = std::string(24, ' ');
}

void ProfileStore::ClearRoadFlags() {
  DispMode = SaveMode = ManipMode = FitMode = False;
  CalibMode = CalibNoBuffer = CellMode = CalFileMode = False;
}

}  // namespace torvel
