// The buffer choosers' store side: the rows, the all-empty rule, the erase
// question and what each choice does to the store.
#include "shell/choosers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/scripted_ui.h"

namespace torvel {
namespace {

using test::ScriptedUi;
using test::UiCall;

std::unique_ptr<ProfileStore> NewStore() { return std::make_unique<ProfileStore>(); }

// A small profile: n points at x = 10 + 0.5 (i - 1), y = 100 + i.
void FillProfile(ProfileStore& s, int b, const std::string& title, int n,
                 FileFormat format = FileFormat::TwoColumns) {
  ProfileBuffer& p = s.Buf[b];
  p.Title = FixedTitle(title);
  p.SetFormat(format);
  p.NPtsPerm = p.NPtsTemp = static_cast<std::int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    p.XPerm[i] = p.XTemp[i] = Cell(10.0f + 0.5f * (i - 1));
    p.YPerm[i] = p.YTemp[i] = Cell(100.0f + i);
  }
  if (n > 0) {
    p.XMinPerm = p.XPerm[1];
    p.XMaxPerm = p.XPerm[n];
  }
  p.YMinPerm = Cell(101.0f);
  p.YMaxPerm = Cell(100.0f + n);
}

TEST(ChooserRows, TitlesAsStoredEmptyByTitleAloneAndNoSlotZero) {
  auto s = NewStore();
  FillProfile(*s, 2, "quartz  scan", 5);
  FillProfile(*s, 4, "", 7);  // points, but the empty title
  s->Buf[0].Title = FixedTitle("slot zero peak list");

  ChooserRows rows = ListChooserRows(*s);
  EXPECT_EQ(rows.text[2], FixedTitle("quartz  scan"));
  EXPECT_EQ(rows.text[2].size(), 80u);  // trailing blanks kept
  for (int b : {1, 3, 4, 5, 6}) EXPECT_EQ(rows.text[b], " Empty") << b;
  EXPECT_EQ(rows.emptyCount, 5);
  EXPECT_FALSE(rows.allEmpty());
  for (int b = 1; b <= 6; ++b) EXPECT_TRUE(rows.enabled[b]) << b;
  EXPECT_EQ(rows.text[0], "");
  EXPECT_FALSE(rows.enabled[0]);

  // Only the given buffers can be chosen.
  BufferMask figure{};
  figure[2] = figure[5] = true;
  rows = ListChooserRows(*s, figure);
  for (int b = 1; b <= 6; ++b) EXPECT_EQ(rows.enabled[b], b == 2 || b == 5) << b;

  // A background comes only from a buffer with points, whatever its title.
  rows = ListBkgSourceRows(*s);
  for (int b = 0; b <= 6; ++b) EXPECT_EQ(rows.enabled[b], b == 2 || b == 4) << b;
  EXPECT_EQ(rows.text[4], " Empty");
}

TEST(ChooserRows, AllEmptyRule) {
  struct Case {
    const char* what;
    bool occupied;       // buffer c holds a title
    bool testCalibMode;  // Form16 (true) or Form32 (false)
    Flag calibMode;
    std::int16_t curBuf, calibNoBuffer;
    Flag calibModeAfter;
  };
  const Case cases[] = {
      {"calibration, all empty", false, true, True, 1, True, False},
      {"background store, all empty", false, true, False, 1, False, False},
      {"multiprofile save, all empty", false, false, True, 1, False, True},
      {"calibration, one occupied", true, true, True, 5, False, True},
      {"multiprofile save, one occupied", true, false, False, 5, False, False},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = NewStore();
    if (c.occupied) s->Buf[3].Title = FixedTitle("x");
    s->CalibMode = c.calibMode;
    s->CurBuf = 5;
    ApplyAllEmptyRule(*s, ListChooserRows(*s), c.testCalibMode);
    EXPECT_EQ(s->CurBuf, c.curBuf);
    EXPECT_EQ(s->CalibNoBuffer, c.calibNoBuffer);
    EXPECT_EQ(s->CalibMode, c.calibModeAfter);
  }
}

TEST(ConfirmErase, ThreeLinesWithTheBufferNumberAfterTheFullStop) {
  auto s = NewStore();
  FillProfile(*s, 3, "corundum standard", 4);
  s->CurBuf = 3;
  // The title keeps its 80 characters, trailing blanks included.
  const std::string expected = "Are you sure?\nThis will destroy everything in buffer N.3\n" +
                               std::string("corundum standard") + std::string(63, ' ');
  EXPECT_EQ(ConfirmEraseText(*s), expected);

  ScriptedUi ui;
  ui.answers.push_back(MsgAnswer::Yes);
  EXPECT_EQ(ConfirmErase(*s, ui), MsgAnswer::Yes);
  const UiCall* m = ui.lastMessage();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->text, expected);
  EXPECT_EQ(m->title, "Warning");
  EXPECT_EQ(m->buttons, MsgButtons::YesNo);
  EXPECT_EQ(m->icon, MsgIcon::Question);
}

TEST(EraseChoice, YesErasesNoLeavesTheBufferAsItWas) {
  for (MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
    SCOPED_TRACE(answer == MsgAnswer::Yes ? "Yes" : "No");
    auto s = NewStore();
    FillProfile(*s, 5, "philips scan", 6, FileFormat::Philips);
    s->Buf[5].UdfHeader[1] = "SampleIdent,quartz ,/";
    s->Buf[5].NPeaks = 2;
    s->CurBuf = 1;
    ScriptedUi ui;
    ui.answers.push_back(answer);

    bool erased = ChooseBufferToErase(*s, ui, 5);

    EXPECT_EQ(s->CurBuf, 5);  // No too
    ASSERT_EQ(ui.messageTexts().size(), 1u);
    const ProfileBuffer& p = s->Buf[5];
    if (answer == MsgAnswer::Yes) {
      EXPECT_TRUE(erased);
      EXPECT_TRUE(p.IsEmpty());
      EXPECT_EQ(p.NPtsPerm, 0);
      EXPECT_EQ(p.FileFormat, FileFormatCode(FileFormat::None));
      EXPECT_EQ(p.NPeaks, 0);
      EXPECT_EQ(p.YPerm[3].v, 0.0);
    } else {
      EXPECT_FALSE(erased);
      EXPECT_EQ(p.Title, FixedTitle("philips scan"));
      EXPECT_EQ(p.NPtsPerm, 6);
      EXPECT_EQ(p.NPeaks, 2);
      EXPECT_EQ(p.YPerm[3].v, 103.0);
    }
    // The letter and the instrument header lines are kept either way.
    EXPECT_EQ(p.BufName, "e");
    EXPECT_EQ(p.UdfHeader[1], "SampleIdent,quartz ,/");
  }
}

TEST(EraseChoice, AnEmptyBufferIsStillAskedForAndSlotZeroNeverReached) {
  auto s = NewStore();
  ScriptedUi ui;
  ui.answers.push_back(MsgAnswer::Yes);
  EXPECT_TRUE(ChooseBufferToErase(*s, ui, 2));
  EXPECT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_TRUE(s->Buf[2].IsEmpty());

  s->Buf[0].Title = FixedTitle("slot zero");
  s->CurBuf = 2;
  for (int k : {0, 7, -1}) EXPECT_FALSE(ChooseBufferToErase(*s, ui, k)) << k;
  EXPECT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_EQ(s->Buf[0].Title, FixedTitle("slot zero"));
  EXPECT_EQ(s->CurBuf, 2);
}

// A background of 4 points computed for buffer a.
void ComputeBkg(ProfileStore& s, int owner) {
  FillProfile(s, 1, "alumina", 4);
  for (int i = 1; i <= 4; ++i) s.Bkg[i] = 20.0f + i;
  s.BkgOwner = static_cast<std::int16_t>(owner);
  s.BkgPoints = 4;
  s.BkgSubtracted = 0;
  s.SourceBuf = s.CurBuf = 1;
}

TEST(BkgTargetChoice, StoresTheSourcesBackgroundAndMakesTheSourceCurrent) {
  auto s = NewStore();
  ComputeBkg(*s, 1);
  FillProfile(*s, 4, "old content", 9);
  ScriptedUi ui;

  EXPECT_TRUE(ChooseBkgTarget(*s, ui, 4));

  EXPECT_TRUE(ui.calls.empty());  // no question, also over an occupied buffer
  EXPECT_EQ(s->CurBuf, 1);
  const ProfileBuffer& t = s->Buf[4];
  EXPECT_EQ(t.Title, FixedTitle("alumina BACKGROUND"));
  EXPECT_EQ(t.NPtsPerm, 4);
  EXPECT_EQ(t.YPerm[2].v, 22.0);
  EXPECT_EQ(t.XPerm[4].v, 11.5);  // the source's abscissa 10 + 0.5 * 3
  EXPECT_EQ(s->Buf[1].Title, FixedTitle("alumina"));
}

TEST(BkgTargetChoice, ABackgroundOfAnotherBufferIsRefusedWithAMessage) {
  auto s = NewStore();
  ComputeBkg(*s, 2);  // the result belongs to buffer b
  FillProfile(*s, 4, "old content", 9);
  ScriptedUi ui;

  EXPECT_FALSE(ChooseBkgTarget(*s, ui, 4));

  ASSERT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_EQ(ui.lastMessage()->text,
            "The background result does not belong to the profile in buffer a.\n"
            "Nothing was stored.");
  EXPECT_EQ(ui.lastMessage()->title, "Warning");
  EXPECT_EQ(s->CurBuf, 1);
  EXPECT_EQ(s->Buf[4].Title, FixedTitle("old content"));
  EXPECT_EQ(s->Buf[4].NPtsPerm, 9);
  EXPECT_EQ(s->Buf[4].YPerm[2].v, 102.0);
}

TEST(BkgSourceChoice, CopiesThePointsOfTheChosenBufferAsSingles) {
  auto s = NewStore();
  FillProfile(*s, 3, "fitted", 10);
  FillProfile(*s, 6, "bkg", 3);
  s->Buf[6].YPerm[2] = Cell(0.1);  // a double: copied as the single 0.1f
  for (int i = 1; i <= 10; ++i) s->Bkg[i] = s->BkgX[i] = -1.0f;
  s->BkgOwner = 3;
  s->BkgPoints = 10;
  s->CurBuf = 3;
  ScriptedUi ui;

  EXPECT_EQ(TakeBkgFromBuffer(*s, ui, 6), 3);

  EXPECT_EQ(s->CurBuf, 3);  // still the buffer being fitted
  EXPECT_EQ(s->Bkg[1], 101.0f);
  EXPECT_EQ(s->Bkg[2], 0.1f);
  EXPECT_EQ(s->BkgX[3], 11.0f);
  EXPECT_EQ(s->Bkg[4], -1.0f);  // above the copied count: as it was
  EXPECT_EQ(s->BkgX[4], -1.0f);
  // Bkg no longer holds Profile manipulation's result for buffer c.
  EXPECT_EQ(s->BkgOwner, 0);
  EXPECT_TRUE(ui.calls.empty());
}

TEST(BkgSourceChoice, AnEmptySourceCopiesNothingAndSaysSo) {
  auto s = NewStore();
  for (int i = 1; i <= 5; ++i) s->Bkg[i] = 7.0f;
  s->BkgOwner = 2;
  s->BkgPoints = 5;
  ScriptedUi ui;
  EXPECT_EQ(TakeBkgFromBuffer(*s, ui, 4), 0);
  EXPECT_EQ(ui.lastMessage()->text, "Buffer d holds no profile.\nNo background was loaded.");
  EXPECT_EQ(s->Bkg[1], 7.0f);
  EXPECT_EQ(s->BkgOwner, 2);
}

// The units of a peak list travel with it: the choice never resets them
// from the format code (a channel list read into a 2-theta buffer stays in
// channels, a 2-theta list of a CPS-120 buffer in 2-theta).
TEST(CellChoice, XUnitsStayThoseOfTheList) {
  auto s = NewStore();
  FillProfile(*s, 2, "cps", 5, FileFormat::Cps120);
  FillProfile(*s, 3, "udf", 5, FileFormat::Philips);
  s->Buf[2].XUnits = FileFormatCode(FileFormat::None);  // in 2-theta
  s->Buf[3].XUnits = FileFormatCode(FileFormat::Cps120);

  EXPECT_TRUE(ChooseCellBuffer(*s, 2, true));
  EXPECT_EQ(s->CurBuf, 2);
  EXPECT_EQ(s->Buf[2].XUnits, FileFormatCode(FileFormat::None));
  EXPECT_TRUE(ChooseCellBuffer(*s, 3, true));
  EXPECT_EQ(s->Buf[3].XUnits, FileFormatCode(FileFormat::Cps120));

  s->Buf[2].XUnits = 9;  // a code of no format
  EXPECT_FALSE(ChooseCellBuffer(*s, 2, false));
  EXPECT_EQ(s->CurBuf, 2);
  EXPECT_EQ(s->Buf[2].XUnits, 9);
}

TEST(CellChoice, ADeclinedStartClosesTheWindowAndClearsBothFlags) {
  auto s = NewStore();
  s->CellMode = True;
  s->AbortFlag = 1;  // the window found no peaks and the user declined
  s->CurBuf = 0;
  EXPECT_TRUE(EndCellRefinementStart(*s));
  EXPECT_EQ(s->AbortFlag, 0);
  EXPECT_EQ(s->CellMode, False);
  EXPECT_EQ(s->CurBuf, 0);

  s->CellMode = True;
  EXPECT_FALSE(EndCellRefinementStart(*s));
  EXPECT_EQ(s->CellMode, False);
}

}  // namespace
}  // namespace torvel
