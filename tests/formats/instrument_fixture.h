#pragma once
// Shared fixture of the instrument-format tests: reading a file into a
// buffer the way the dispatcher does, and checking that a refused file
// left its buffer alone.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "formats/textfile.h"
#include "shell/dispatch.h"
#include "shell/store.h"
#include "support/scripted_ui.h"
#include "support/temp_files.h"

namespace torvel::test {

inline const char* kPointLimit =
    "Profile with more than 8000 points.\nNot allowed in the present version of the "
    "program.\nReturn to main menu.";

inline std::string FormatData(const std::string& name) {
  return std::string(TORVEL_TEST_DATA) + "/formats/" + name;
}

inline std::string RealData(const std::string& name) {
  return std::string(TORVEL_SHARED_DIR) + "/data/real/" + name;
}

// Floats equal to within one unit in the last place.
inline bool NearFloat(float a, float b) {
  return a == b || std::nextafter(a, b) == b;
}

class InstrumentFiles : public ::testing::Test {
 protected:
  ProfileStore s;
  ScriptedUi ui;
  TempDir tmp;

  // Reads `path` into buffer b as the dispatcher does: the reader fills a
  // scratch copy, the buffer takes it on success, then the temporary copy.
  template <class Reader>
  int Load(const std::string& path, Reader reader, int b = 1) {
    return LoadFrom(path, std::nullopt, reader, b);
  }
  // The same with the file's bytes in memory; the messages name the file
  // InName(), which is never written.
  template <class Reader>
  int LoadText(const std::string& bytes, Reader reader, int b = 1) {
    return LoadFrom(InName(), bytes, reader, b);
  }
  std::string InName() const { return tmp.path("in.dat"); }

  // A buffer holding a known profile.
  void Occupy(int b) {
    ProfileBuffer& p = s.Buf[b];
    p.Title = FixedTitle("Old profile");
    p.SetFormat(FileFormat::TwoColumns);
    p.NPtsPerm = 3;
    for (int i = 1; i <= 3; ++i) {
      p.XPerm[i] = Cell(static_cast<float>(10 + i));
      p.YPerm[i] = Cell(static_cast<float>(100 * i));
    }
    p.YMinPerm = Cell(100.0f);
    p.YMaxPerm = Cell(300.0f);
    p.XMinPerm = Cell(11.0f);
    p.XMaxPerm = Cell(13.0f);
    p.XStart = 11;
    p.XEnd = 13;
    p.XStep = 1;
    p.Lambda = 1.25f;
    p.UxdNHeader = 1;
    p.UxdHeader[1] = "_OLD=1";
    p.UdfHeader[1] = "OldKey,1,/";
    p.CpsDateLine = "old date";
    p.CardD[1] = 9.5f;
    p.CardSpaceGroup = "P1";
    snapshot_ = std::make_unique<ProfileBuffer>(p);
  }
  // The buffer is exactly as Occupy left it.
  void ExpectUntouched(int b) {
    const ProfileBuffer& p = s.Buf[b];
    const ProfileBuffer& o = *snapshot_;
    EXPECT_EQ(p.Title, o.Title);
    EXPECT_EQ(p.FileFormat, o.FileFormat);
    EXPECT_EQ(p.NPtsPerm, o.NPtsPerm);
    for (int i = 0; i <= MaxPoints; ++i) {
      ASSERT_EQ(p.XPerm[i].v, o.XPerm[i].v) << i;
      ASSERT_EQ(p.YPerm[i].v, o.YPerm[i].v) << i;
    }
    EXPECT_EQ(p.YMinPerm.v, o.YMinPerm.v);
    EXPECT_EQ(p.YMaxPerm.v, o.YMaxPerm.v);
    EXPECT_EQ(p.XMinPerm.v, o.XMinPerm.v);
    EXPECT_EQ(p.XMaxPerm.v, o.XMaxPerm.v);
    EXPECT_EQ(p.XStart, o.XStart);
    EXPECT_EQ(p.XEnd, o.XEnd);
    EXPECT_EQ(p.XStep, o.XStep);
    EXPECT_EQ(p.Lambda, o.Lambda);
    EXPECT_EQ(p.UxdNHeader, o.UxdNHeader);
    EXPECT_EQ(p.UxdHeader[1], o.UxdHeader[1]);
    EXPECT_EQ(p.UdfHeader[1], o.UdfHeader[1]);
    EXPECT_EQ(p.CpsDateLine, o.CpsDateLine);
    EXPECT_EQ(p.CardD[1], o.CardD[1]);
    EXPECT_EQ(p.CardSpaceGroup, o.CardSpaceGroup);
  }

  template <class Reader>
  int LoadFrom(const std::string& path, std::optional<std::string_view> bytes, Reader reader,
               int b) {
    s.FileName = path;
    s.CurBuf = static_cast<std::int16_t>(b);
    int rc = ReadIntoBuffer(s, b, [&](ProfileBuffer& buf) {
      ReadContext ctx{s, ui, path, buf, b, bytes};
      return reader(ctx);
    });
    if (rc == 0) CopyPermToTemp(s.Buf[b]);
    return rc;
  }

  // The one message shown, as "title|text".
  std::string OnlyMessage() const {
    auto m = ui.callsOf("message");
    if (m.size() != 1) return "messages: " + std::to_string(m.size());
    return m[0].title + "|" + m[0].text;
  }

 private:
  std::unique_ptr<ProfileBuffer> snapshot_;
};

// Lines joined with CR LF, the last one ended too.
inline std::string CrLf(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace torvel::test
