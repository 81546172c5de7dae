// The Format window's options: captions, numbering, save checks, and the
// window's road (which options can be clicked, what a click leads to).
#include <gtest/gtest.h>

#include <memory>

#include "formats/format_choice.h"
#include "shell/store.h"
#include "support/profiles.h"
#include "support/scripted_ui.h"
#include "support/temp_files.h"

namespace torvel {
namespace {

using test::ScriptedUi;
using test::TempDir;

TEST(FormatChoice, OptionsAndFormatCodes) {
  // Options count from 1, so element 0 of the three tables is filler. An option's number is not
  // its file format code: option 1 has code 3 and option 2 has code 1, so code that needs one from
  // the other must go through FileFormatOfOption.
  const int codes[] = {0, 3, 1, 2, 4, 5, 6, 7};
  const int slots[] = {0, 9, 10, 11, 12, 57, 58, 59};
  const bool columns[] = {false, true, true, true, true, false, false, false};
  for (int k = 1; k <= FormatOptions; ++k) {
    EXPECT_EQ(FileFormatCode(FileFormatOfOption(FormatOptionAt(k))), codes[k]) << k;
    EXPECT_EQ(HelpSlot(FormatHelpTopic(FormatOptionAt(k))), slots[k]) << k;
    EXPECT_EQ(FormatHelpInColumns(FormatOptionAt(k)), columns[k]) << k;
  }
  // Captions are compared to the last character, including their leading and trailing spaces.
  EXPECT_STREQ(FormatOptionCaption(FormatOption::ItalStructures),
               "ITAL STRUCTURES     *.dat file    (One column) ");
  EXPECT_STREQ(FormatOptionCaption(FormatOption::TwoColumns), "Two columns  ");
  EXPECT_STREQ(FormatOptionCaption(FormatOption::IcddCard),
               " Powder Diffraction File (from ICDD)     *.aid");
  // Stops at 6 because option 7, the card, has a reader but no writer.
  for (int k = 1; k <= 6; ++k) {
    EXPECT_NE(ReaderForOption(FormatOptionAt(k)), nullptr) << k;
    EXPECT_NE(WriterForOption(FormatOptionAt(k)), nullptr) << k;
  }
  EXPECT_EQ(WriterForOption(FormatOption::IcddCard), nullptr);  // cards are never written
}

// One save attempt: option is the format asked for, while format, step, first and last describe
// the buffer to be saved.
struct SaveCase {
  const char* what;
  FormatOption option;
  FileFormat format;
  // 0 stands for a variable step.
  float step;
  double first, last;
  const char* title;  // of the refusal; "" when the check passes
  const char* text;
  MsgIcon icon;
};

TEST(FormatChoice, SaveChecks) {
  const char* kCpsSize =
      "Data files with CPS-120 format can ONLY be saved as '4096 channels' sized files.\nFiles "
      "organized in 'channels' but with different dimensions, can be saved in TWO COLUMNS "
      "format.";
  // For CPS-120 the buffer's own format is looked at before its size: a one-column buffer running
  // from 1 to 4096 is still refused, with the format message. The range 101 to 2100 has the right
  // format but just 2000 channels, so it gets the size message. One and two columns take a buffer
  // of another format even with a variable step.
  const SaveCase cases[] = {
      {"ital, variable step", FormatOption::ItalStructures, FileFormat::TwoColumns, 0.0f, 1, 2,
       "Variable step",
       "Profile with variable step cannot be saved as an ITAL STRUCTURES data file.",
       MsgIcon::None},
      {"ital, step", FormatOption::ItalStructures, FileFormat::TwoColumns, 0.02f, 1, 2, "", "",
       MsgIcon::None},
      {"cps, one column buffer", FormatOption::Cps120, FileFormat::OneColumn, 1.0f, 1, 4096,
       "Error", "Files different from \"CPS-120 (4096 channels)\" cannot be saved in this format.",
       MsgIcon::None},
      {"cps, 101..2100", FormatOption::Cps120, FileFormat::Cps120, 1.0f, 101, 2100, "Warning",
       kCpsSize, MsgIcon::Critical},
      // The file holds no channel numbers: 101..4196 would come back as 1..4096.
      {"cps, 101..4196", FormatOption::Cps120, FileFormat::Cps120, 1.0f, 101, 4196, "Warning",
       kCpsSize, MsgIcon::Critical},
      {"cps, 1..4096", FormatOption::Cps120, FileFormat::Cps120, 1.0f, 1, 4096, "", "",
       MsgIcon::None},
      {"philips, other", FormatOption::Philips, FileFormat::SiemensBruker, 1.0f, 1, 2, "Warning",
       "Data files loaded with PHILIPS format ONLY be saved in this way.", MsgIcon::Critical},
      {"philips", FormatOption::Philips, FileFormat::Philips, 1.0f, 1, 2, "", "", MsgIcon::None},
      {"bruker, other", FormatOption::SiemensBruker, FileFormat::Philips, 1.0f, 1, 2, "Warning",
       "Data files loaded with D0005 format ONLY be saved in this way.", MsgIcon::Critical},
      {"bruker", FormatOption::SiemensBruker, FileFormat::SiemensBruker, 1.0f, 1, 2, "", "",
       MsgIcon::None},
      {"one column", FormatOption::OneColumn, FileFormat::Cps120, 0.0f, 1, 2, "", "",
       MsgIcon::None},
      {"two columns", FormatOption::TwoColumns, FileFormat::Cps120, 0.0f, 1, 2, "", "",
       MsgIcon::None},
  };
  for (const SaveCase& c : cases) {
    // A new store and ui for each case keep the count of calls below to this case alone.
    ProfileStore s;
    ScriptedUi ui;
    s.Buf[2].SetFormat(c.format);
    s.Buf[2].XStep = c.step;
    s.Buf[2].XMinPerm = c.first;
    s.Buf[2].XMaxPerm = c.last;
    // The buffer is passed as an argument and is not taken from CurBuf, which this test leaves
    // unset.
    bool pass = CheckSaveOption(s, ui, c.option, 2);
    EXPECT_EQ(pass, std::string(c.title).empty()) << c.what;
    if (pass) {
      // A check that passes must be silent, since the save goes straight on from it.
      EXPECT_TRUE(ui.calls.empty()) << c.what;
    } else {
      ASSERT_EQ(ui.calls.size(), 1u) << c.what;
      EXPECT_EQ(ui.calls[0].title, c.title) << c.what;
      EXPECT_EQ(ui.calls[0].text, c.text) << c.what;
      EXPECT_EQ(ui.calls[0].icon, c.icon) << c.what;
    }
  }
}

TEST(FormatRoad, OptionsThatCanBeClicked) {
  auto s = std::make_unique<ProfileStore>();
  s->CurBuf = 2;
  // Buffer 3 holds a card, buffer 2 does not, which is what separates the two save cases below.
  s->Buf[3].SetFormat(FileFormat::IcddCard);
  struct Case {
    bool save;
    int buffer;
    const char* enabled;  // options 1..7
  };
  // For a save the buffer matters: one loaded from a card can be saved in no format, so all seven
  // options are off, and otherwise just the card option is. For a load the buffer's present
  // content plays no part, and every option is on.
  const Case cases[] = {
      {false, 2, "1111111"}, {true, 2, "1111110"}, {true, 3, "0000000"}, {false, 3, "1111111"}};
  for (const Case& c : cases) {
    const FormatRoad r{c.save, c.buffer, "/f"};
    const auto on = FormatOptionsEnabled(*s, r);
    std::string got;
    // Entry k of the result belongs to option k, so the string reads from option 1 on the left to
    // option 7.
    for (int k = 1; k <= FormatOptions; ++k) got += on[k] ? '1' : '0';
    EXPECT_EQ(got, c.enabled) << c.save << " " << c.buffer;
  }
  s->SaveMode = True;
  s->FileName = "/out.txt";
  // The road is a snapshot of SaveMode, CurBuf and FileName. Later steps work from it, so changes
  // made to the store in between do not redirect them.
  const FormatRoad r = BeginFormatRoad(*s);
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.buffer, 2);
  EXPECT_EQ(r.file, "/out.txt");
}

TEST(FormatRoad, ALoadGoesOnToThePicker) {
  auto s = std::make_unique<ProfileStore>();
  ScriptedUi ui;
  const FormatRoad r{false, 1, "/scan.uxd"};
  for (int k = 1; k <= FormatOptions; ++k) {
    // Both fields are set to values that contradict the road, and again on each pass, so the
    // checks show that the click puts the road's own file and mode back into the store.
    s->FileName = "/other";
    s->SaveMode = True;
    int left = 0;
    EXPECT_EQ(ChooseFormatOption(*s, ui, r, FormatOptionAt(k), [&left] { ++left; }).next,
              Next::BufferPicker)
        << k;
    // InpFormat takes the option's number, not the file format code, which differs for options 1
    // to 3.
    EXPECT_EQ(s->InpFormat, k);
    EXPECT_EQ(s->FileName, "/scan.uxd");
    EXPECT_EQ(s->SaveMode, False);
    // The leave callback belongs to saving; a load reports its next step through the result alone.
    EXPECT_EQ(left, 0);
  }
  EXPECT_TRUE(ui.calls.empty());
}

// A refused save leaves the window and the road as they were; one that
// passes leaves the window before it writes the window's own buffer and file.
TEST(FormatRoad, SaveRefusedOrWritten) {
  auto s = std::make_unique<ProfileStore>();
  ScriptedUi ui;
  TempDir tmp;
  test::SetProfile(
      *s, 2, 3, 20.0, 0.5, [](int i) { return 10.0f * static_cast<float>(i); }, "scan");
  s->Buf[2].XStep = 0.0f;  // variable step: no ITAL STRUCTURES file
  const FormatRoad r{true, 2, tmp.path("out.txt")};
  s->SaveMode = True;
  int left = 0;
  // The file test inside the callback pins the order: when the window is left, nothing may have
  // been written yet. It reads r.file through the reference, so r has to outlive the callback.
  auto leave = [&] {
    ++left;
    EXPECT_FALSE(test::FileExists(r.file));
  };
  // The first option fails on the variable step, the next three because the buffer was not loaded
  // in their format, and the card because it has no writer.
  for (FormatOption option :
       {FormatOption::ItalStructures, FormatOption::Cps120, FormatOption::Philips,
        FormatOption::SiemensBruker, FormatOption::IcddCard}) {
    SCOPED_TRACE(FormatOptionCode(option));
    EXPECT_EQ(ChooseFormatOption(*s, ui, r, option, leave).next, Next::Refused);
    // SaveMode has to stay on, or another option picked in the window that is still open would no
    // longer count as a save.
    EXPECT_EQ(s->SaveMode, True);
  }
  EXPECT_EQ(ui.messageTexts().size(), 4u);  // the card option is never offered
  EXPECT_EQ(left, 0);
  EXPECT_FALSE(test::FileExists(r.file));

  // Buffer and file name now point elsewhere, as if another action had changed them while the
  // window was open. The save must still write buffer 2 to the road's file, and it sets CurBuf
  // back to 2.
  s->CurBuf = 5;
  s->FileName = tmp.path("other.txt");
  EXPECT_EQ(ChooseFormatOption(*s, ui, r, FormatOption::TwoColumns, leave).next, Next::Nothing);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(s->SaveMode, False);
  EXPECT_EQ(s->CurBuf, 2);
  EXPECT_TRUE(test::FileExists(r.file));
  EXPECT_FALSE(test::FileExists(tmp.path("other.txt")));

  s->SaveMode = True;
  // Giving up a load road must not end a save that is under way, so SaveMode is cleared just when
  // the abandoned road is itself a save.
  AbandonFormatRoad(*s, {false, 2, ""});
  EXPECT_EQ(s->SaveMode, True);
  AbandonFormatRoad(*s, r);
  EXPECT_EQ(s->SaveMode, False);
}

}  // namespace
}  // namespace torvel
