// The store side of the pickers and the dispatcher: commit on success, the
// temporary copy, the save dialog; the title and wavelength dialogs' logic.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell/dialogs.h"
#include "shell/dispatch.h"
#include "shell/store.h"
#include "support/scripted_ui.h"
#include "support/temp_files.h"

namespace torvel {
namespace {

using test::ScriptedUi;
using test::TempDir;

TEST(Dispatch, ReadIntoBufferCommitsOnlyOnSuccess) {
  ProfileStore s;
  s.Buf[2].Title = FixedTitle("old");
  s.Buf[2].NPtsPerm = 5;
  auto refuse = [](ProfileBuffer& p) {
    p.Title = EmptyTitleText;
    p.NPtsPerm = 0;
    return 1;
  };
  EXPECT_EQ(ReadIntoBuffer(s, 2, refuse), 1);
  EXPECT_EQ(s.Buf[2].Title, FixedTitle("old"));
  EXPECT_EQ(s.Buf[2].NPtsPerm, 5);
  auto accept = [](ProfileBuffer& p) {
    EXPECT_EQ(p.NPtsPerm, 5);  // starts as a copy of the buffer
    p.NPtsPerm = 1;
    return 0;
  };
  EXPECT_EQ(ReadIntoBuffer(s, 2, accept), 0);
  EXPECT_EQ(s.Buf[2].NPtsPerm, 1);
  EXPECT_EQ(s.Buf[2].Title, FixedTitle("old"));
}

// The permanent extents are rewritten from the first and last point whatever
// the reader set; falling abscissae give a negative window.
TEST(Dispatch, CopyPermToTemp) {
  ProfileBuffer p;
  p.NPtsPerm = 3;
  p.XMinPerm = 99.0;
  p.XMaxPerm = 100.0;
  p.YMinPerm = Cell(1.0f);
  p.YMaxPerm = Cell(9.0f);
  const float xs[] = {30.0f, 20.0f, 10.0f}, ys[] = {1.0f, 9.0f, 4.0f};
  for (int i = 1; i <= 3; ++i) {
    p.XPerm[i] = Cell(xs[i - 1]);
    p.YPerm[i] = Cell(ys[i - 1]);
  }
  p.XTemp[4] = Cell(55.0f);  // beyond the count: untouched
  CopyPermToTemp(p);
  EXPECT_EQ(p.XMinPerm.v, 30.0);
  EXPECT_EQ(p.XMaxPerm.v, 10.0);
  EXPECT_EQ(p.XMinTemp.v, 30.0);
  EXPECT_EQ(p.XMaxTemp.v, 10.0);
  EXPECT_EQ(p.YMinTemp.v, 1.0);
  EXPECT_EQ(p.YMaxTemp.v, 9.0);
  EXPECT_EQ(p.NPtsTemp, 3);
  EXPECT_EQ(p.XTemp[2].v, 20.0);
  EXPECT_EQ(p.YTemp[3].v, 4.0);
  EXPECT_EQ(p.XTemp[4].v, 55.0);
}

// A window bound to a buffer: the same generation changes nothing, erased
// content or no points sends the window away, new content takes a fresh
// working copy (an edit not stored is dropped).
TEST(Dispatch, FollowBufferByGeneration) {
  struct Case {
    const char* name;
    int b;
    bool sameGeneration, erased, noPoints;
    BufferFollow want;
  };
  const Case cases[] = {
      {"same content", 2, true, false, false, BufferFollow::Same},
      {"no buffer", 0, false, false, false, BufferFollow::Same},
      {"erased", 2, false, true, false, BufferFollow::Gone},
      {"no points", 2, false, false, true, BufferFollow::Gone},
      {"new content", 2, false, false, false, BufferFollow::Redraw},
  };
  for (const Case& c : cases) {
    auto s = std::make_unique<ProfileStore>();
    ProfileBuffer& p = s->Buf[2];
    p.Title = FixedTitle("scan");
    p.NPtsPerm = c.noPoints ? 0 : 2;
    p.YPerm[1] = Cell(5.0f);
    p.YTemp[1] = Cell(7.0f);  // an edit of the working copy
    p.Generation = 4;
    if (c.erased) p.Title = EmptyTitleText;
    EXPECT_EQ(FollowBuffer(*s, c.b, c.sameGeneration ? 4 : 3), c.want) << c.name;
    EXPECT_EQ(p.YTemp[1].v, c.want == BufferFollow::Redraw ? 5.0 : 7.0) << c.name;
  }
}

TEST(Dispatch, PickerRows) {
  ProfileBuffer p;
  EXPECT_EQ(PickerRowText(p), " Empty");
  p.Title = FixedTitle("Quartz");
  EXPECT_EQ(PickerRowText(p), FixedTitle("Quartz"));
}

class SaveDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    s.CurBuf = 2;
    s.SaveMode = True;
  }
  ProfileStore s;
  ScriptedUi ui;
  TempDir tmp;
};

TEST_F(SaveDialog, FilterByFormat) {
  const int expected[] = {1, 1, 1, 1, 3, 4, 5, 1};  // format codes 0..7
  for (int f = 0; f <= 7; ++f) {
    s.Buf[2].FileFormat = static_cast<std::int16_t>(f);
    s.SaveMode = True;
    ui.files = {tmp.path("new.dat")};
    ui.clear();
    EXPECT_TRUE(ChooseSaveFile(s, ui));
    ASSERT_EQ(ui.callsOf("save").size(), 1u);
    EXPECT_EQ(ui.callsOf("save")[0].file.filterIndex, expected[f]) << f;
    EXPECT_EQ(ui.callsOf("save")[0].file.filter,
              "All Files (*.*)|*.*| dat Files (*.dat)|*.dat| adf Files (*.adf)|*.adf| udf Files "
              "(*.udf)|*.udf| uxd Files (*uxd)|*.uxd");
    EXPECT_EQ(s.FileName, tmp.path("new.dat"));
    EXPECT_EQ(s.SaveMode, True);
  }
}

TEST_F(SaveDialog, CancelOrEmptyEndsTheSave) {
  for (std::optional<std::string> answer : {std::optional<std::string>(), std::optional<std::string>("")}) {
    s.SaveMode = True;
    s.FileName = "before";
    ui.files = {answer};
    EXPECT_FALSE(ChooseSaveFile(s, ui));
    EXPECT_EQ(s.SaveMode, False);
    EXPECT_EQ(s.FileName, "before");
  }
}

TEST_F(SaveDialog, OverwriteQuestion) {
  std::string path = tmp.write("old.dat", "x");
  ui.files = {path, path};
  ui.answers = {MsgAnswer::No, MsgAnswer::Yes};
  EXPECT_FALSE(ChooseSaveFile(s, ui));
  EXPECT_EQ(s.SaveMode, False);
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->text, "file  " + path + "  already exists!!\n\nOverwrite ?");
  EXPECT_EQ(ui.lastMessage()->title, "Information");
  EXPECT_EQ(ui.lastMessage()->buttons, MsgButtons::YesNo);
  EXPECT_EQ(ui.lastMessage()->icon, MsgIcon::Information);
  s.SaveMode = True;
  EXPECT_TRUE(ChooseSaveFile(s, ui));
  EXPECT_EQ(s.SaveMode, True);
  EXPECT_EQ(test::ReadBytes(path), "x");  // nothing written yet
}

TEST(TitleDialogs, BoxText) {
  EXPECT_EQ(TitleBoxText(FixedTitle("Quartz  run")), "Quartz  run");
  EXPECT_EQ(TitleBoxText(EmptyTitleText), "");
  std::string full(80, 'q');
  EXPECT_EQ(TitleBoxText(full), full);
  // A blank box never makes the buffer " Empty".
  EXPECT_EQ(TitleFromBox(""), FixedTitle(" file without title "));
  EXPECT_EQ(TitleFromBox("   "), FixedTitle(" file without title "));
  EXPECT_EQ(TitleFromBox(full), full);
}

TEST(WavelengthDialog, Choices) {
  ASSERT_EQ(WavelengthChoices.size(), 10u);
  EXPECT_STREQ(WavelengthChoices[0].text, "1.54184   (Cu  K-a1+ K-a2)");
  EXPECT_STREQ(WavelengthChoices[8].text, "1.65919   (Ni    K-a1  + K-a2) ");
  EXPECT_STREQ(WavelengthOpeningText, "1.54184   (Cu   K-a1+ K-a2)");
}

struct LambdaCase {
  const char* text;
  const char* sep;
  float value;
};

TEST(WavelengthDialog, ValueOfText) {
  // Hand-worked: the one numeric word counts, wherever it stands; a comma
  // between digits is the decimal point on every system.
  const LambdaCase cases[] = {
      {"1.54184   (Cu   K-a1+ K-a2)", ".", 1.54184f},
      {"1.54056   (Cu  K-a1)", ".", 1.54056f},
      {"Cu 1.5406", ".", 1.5406f},
      {"1,5406", ".", 1.5406f},
      {"1,5406", ",", 1.5406f},
      {"0,71073   (Mo  K-a1 + K-a2)", ",", 0.71073f},
      {"1.5406", ",", 1.5406f},
      {"\t1,79026\t(Co)", ".", 1.79026f},
  };
  for (const LambdaCase& c : cases) {
    ScriptedUi ui;
    ui.separator = c.sep;
    EXPECT_EQ(WavelengthFromText(c.text, c.sep, ui), c.value) << c.text << " " << c.sep;
    EXPECT_TRUE(ui.calls.empty()) << c.text;
  }
}

TEST(WavelengthDialog, TextWithoutOneWavelengthIsRefused) {
  for (const char* text : {"copper", "", "1,5,406", "1.54x (Cu)", "1 5406", "1.5406 0.7107"}) {
    ScriptedUi ui;
    EXPECT_EQ(WavelengthFromText(text, ".", ui), std::nullopt) << text;
    ASSERT_EQ(ui.callsOf("message").size(), 1u) << text;
    EXPECT_EQ(ui.calls[0].title, "Error");
    EXPECT_NE(ui.calls[0].text.find("is not a number"), std::string::npos);
  }
}

// The question's OK: a number outside 0..10 is refused with its own
// message; a text that is no number only with the number message.
TEST(WavelengthDialog, OkTakesOnlyAWavelengthInRange) {
  struct Case {
    const char* text;
    std::optional<float> value;
    const char* message;  // nullptr: none
  };
  const Case cases[] = {
      {"1.54056   (Cu  K-a1)", 1.54056f, nullptr},
      {"9.99", 9.99f, nullptr},
      {"10", std::nullopt, kWavelengthRangeMessage},
      {"0", std::nullopt, kWavelengthRangeMessage},
      {"-1.5", std::nullopt, kWavelengthRangeMessage},
      {"copper", std::nullopt, "is not a number"},
  };
  for (const Case& c : cases) {
    ScriptedUi ui;
    EXPECT_EQ(TakeWavelength(c.text, ".", ui), c.value) << c.text;
    if (!c.message) {
      EXPECT_TRUE(ui.calls.empty()) << c.text;
      continue;
    }
    ASSERT_EQ(ui.callsOf("message").size(), 1u) << c.text;
    EXPECT_EQ(ui.calls[0].title, "Error");
    EXPECT_EQ(ui.calls[0].icon, MsgIcon::Critical);
    EXPECT_NE(ui.calls[0].text.find(c.message), std::string::npos) << c.text;
  }
}

}  // namespace
}  // namespace torvel
