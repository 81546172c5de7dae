/*
 * Checks the start-up state of ProfileStore, then the operations that change its buffers: copying
 * permanent data to the working copy, erasing, loading, and storing a computed background in a
 * buffer. Tests share no state; those that need a store make a new one, and the two fill helpers
 * write into it, PrepareBackground on top of FillPhilips. EraseBuffer and StoreBkgInBuffer take
 * their buffer from CurBuf, so a test sets it before the call. The last tests follow the
 * Generation number that ties a background to the exact content it came from. Buffers, points,
 * header lines and peaks count from 1, so index 0 is checked as a case of its own.
 */
#include "shell/store.h"

#include "shell/dispatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace torvel {
namespace {

// The store is large (several MB): keep it on the heap.
std::unique_ptr<ProfileStore> NewStore() { return std::make_unique<ProfileStore>(); }

// Compares the precision tag as well as the value, so a zero stored as Double where Int16 is
// expected fails. Float arguments widen to double without loss, which is why exact equality works
// at the calls.
void ExpectCell(const Cell& c, double v, Prec p, const char* what) {
  EXPECT_EQ(c.v, v) << what;
  EXPECT_EQ(c.p, p) << what;
}

TEST(ProfileStore, StartUpValues) {
  auto s = NewStore();
  for (int b = 1; b <= NBuffers; ++b) {
    SCOPED_TRACE(b);
    const ProfileBuffer& p = s->Buf[b];
    EXPECT_EQ(p.Title, s->EmptyTitle);
    EXPECT_TRUE(p.IsEmpty());
    // Code 97 is 'a', so buffer 1 is named "a" and buffer 3 "c".
    EXPECT_EQ(p.BufName, std::string(1, static_cast<char>(96 + b)));
    EXPECT_EQ(p.FileFormat, FileFormatCode(FileFormat::None));
    EXPECT_EQ(p.NPtsPerm, 0);
    EXPECT_EQ(p.NPtsTemp, 0);
    // Start-up writes small integers: 0, 3, 1, 2.
    ExpectCell(p.YMinPerm, 0, Prec::Int16, "YMinPerm");
    ExpectCell(p.YMaxPerm, 3, Prec::Int16, "YMaxPerm");
    ExpectCell(p.XMinPerm, 1, Prec::Int16, "XMinPerm");
    ExpectCell(p.XMaxPerm, 2, Prec::Int16, "XMaxPerm");
    ExpectCell(p.YMinTemp, 0, Prec::Int16, "YMinTemp");
    ExpectCell(p.YMaxTemp, 3, Prec::Int16, "YMaxTemp");
    ExpectCell(p.XMinTemp, 1, Prec::Int16, "XMinTemp");
    ExpectCell(p.XMaxTemp, 2, Prec::Int16, "XMaxTemp");
    EXPECT_EQ(p.XStart, 1.0f);
    EXPECT_EQ(p.XEnd, 2.0f);
    EXPECT_EQ(p.XStep, 0.0f);
    EXPECT_EQ(p.Lambda, 0.0f);
    // Runs from 0 to MaxPoints inclusive, so the tables need MaxPoints + 1 entries. ASSERT ends
    // the test at the first bad entry instead of reporting thousands.
    for (int i = 0; i <= MaxPoints; ++i) {
      ASSERT_EQ(p.YPerm[i].v, 0.0) << i;
      ASSERT_EQ(p.XPerm[i].v, 0.0) << i;
      ASSERT_EQ(p.YTemp[i].v, 0.0) << i;
      ASSERT_EQ(p.XTemp[i].v, 0.0) << i;
    }
    EXPECT_EQ(p.NegY, 0);
    EXPECT_EQ(p.BufSelected, 0);
    EXPECT_EQ(p.BufColor, 0.0f);
    EXPECT_EQ(p.CpsDateLine, "");
    EXPECT_EQ(p.CpsTime, 0);
    EXPECT_EQ(p.CpsOperator, "");
    // Header lines start as one blank, not as an empty string; the comparison tells the two apart.
    for (int j = 1; j <= UdfHeaderLines; ++j) EXPECT_EQ(p.UdfHeader[j], " ") << j;
    for (int j = 1; j <= UxdHeaderLines; ++j) EXPECT_EQ(p.UxdHeader[j], " ") << j;
    EXPECT_EQ(p.UxdNHeader, 0);
    for (int k = 1; k <= CalCoefs; ++k) EXPECT_EQ(p.CalCoef[k], 0.0) << k;
    for (int k = 1; k <= MaxPeaks; ++k) {
      EXPECT_EQ(p.PeakPos[k], "");
      EXPECT_EQ(p.PeakInt[k], "");
      EXPECT_EQ(p.PeakChan[k], "");
      EXPECT_EQ(p.PeakD[k], "");
    }
    EXPECT_EQ(p.NPeaks, 0);
    EXPECT_EQ(p.PeakListText, "");
    EXPECT_EQ(p.CardSpaceGroup, "");
    EXPECT_EQ(p.XUnits, FileFormatCode(FileFormat::None));
  }
  // Slot 0 is not one of the user's buffers: start-up leaves it at zero.
  EXPECT_EQ(s->Buf[0].BufName, "");
  EXPECT_EQ(s->Buf[0].XStart, 0.0f);
  EXPECT_EQ(s->Buf[0].YMaxPerm.v, 0.0);

  EXPECT_EQ(s->EmptyTitle, std::string(80, ' '));
  EXPECT_EQ(s->CurBuf, 0);
  EXPECT_EQ(s->SourceBuf, 0);
  // The selection count starts at 1 although CurBuf and SourceBuf start at 0, which stands for no
  // buffer.
  EXPECT_EQ(s->NSelected, 1);
  EXPECT_EQ(s->InpFormat, FormatOptionCode(FormatOption::ItalStructures));
  EXPECT_EQ(s->FileName, "");
  EXPECT_EQ(s->BkgSubtracted, 0);
  EXPECT_EQ(s->AbortFlag, 0);
  EXPECT_EQ(s->BitmapSource, BitmapSourceCode(BitmapSource::None));
  for (Flag f : {s->KeepTemp, s->SmoothedByDft, s->TitleFromSelect, s->ZoomMode, s->ManExplMode,
                 s->DispMode, s->SaveMode, s->ManipMode, s->FitMode, s->CalibMode,
                 s->CalibNoBuffer, s->CellMode, s->CalFileMode})
    EXPECT_EQ(f, False);
  for (int k = 1; k <= NBuffers; ++k) EXPECT_EQ(s->DispList[k], 0);
  for (int i = 1; i <= BkgExtSize; ++i) ASSERT_EQ(s->BkgExt[i], 0.0f) << i;
  // The word length and the width of the stored words have to agree: 24 and 24 blanks.
  EXPECT_EQ(s->Parsed.WordLen, 24);
  for (int k = 1; k <= MaxWords; ++k) EXPECT_EQ(s->Parsed.ParsedWord[k], std::string(24, ' '));
}

TEST(ProfileStore, ClearRoadFlagsClearsEveryRoad) {
  auto s = NewStore();
  // The flags are already False at start-up, so they are raised first; otherwise a ClearRoadFlags
  // that did nothing would pass.
  s->DispMode = s->SaveMode = s->ManipMode = s->FitMode = True;
  s->CalibMode = s->CalibNoBuffer = s->CellMode = s->CalFileMode = True;
  s->ClearRoadFlags();
  for (Flag f : {s->DispMode, s->SaveMode, s->ManipMode, s->FitMode, s->CalibMode,
                 s->CalibNoBuffer, s->CellMode, s->CalFileMode})
    EXPECT_EQ(f, False);
}

TEST(FixedTitle, PadsAndCuts) {
  // 3 characters plus 77 blanks make the fixed 80; longer text is cut at 80, and empty text
  // becomes all blanks.
  EXPECT_EQ(FixedTitle("abc"), "abc" + std::string(77, ' '));
  EXPECT_EQ(FixedTitle(std::string(100, 'x')), std::string(80, 'x'));
  EXPECT_EQ(FixedTitle(""), std::string(80, ' '));
}

// A PHILIPS buffer as its reader leaves it, with every field set.
void FillPhilips(ProfileStore& s, int b) {
  ProfileBuffer& p = s.Buf[b];
  p.Title = FixedTitle("Quartz scan");
  p.SetFormat(FileFormat::Philips);
  p.NPtsPerm = p.NPtsTemp = 3;
  // The count is 3 but four entries are filled: point 0 holds 10.00, the abscissa before the first
  // point, and points 1 to 3 hold 10.02 to 10.06, which match XStart and XEnd.
  for (int i = 0; i <= 3; ++i) {
    p.XPerm[i] = Cell(10.0f + 0.02f * i);
    p.YPerm[i] = Cell(100.0f * i);
    p.XTemp[i] = p.XPerm[i];
    p.YTemp[i] = p.YPerm[i];
  }
  // A mark in the last entry, far beyond the 3 counted points. It shows whether a clamped copy
  // reaches the end of the table and whether an erase clears past the count.
  p.YPerm[MaxPoints] = Cell(9.0f);
  p.YMinPerm = p.YMinTemp = Cell(0.0f);
  p.YMaxPerm = p.YMaxTemp = Cell(300.0f);
  p.XMinPerm = p.XMinTemp = Cell(10.02f);
  p.XMaxPerm = p.XMaxTemp = Cell(10.06f);
  p.XStart = 10.02f;
  p.XEnd = 10.06f;
  p.XStep = 0.02f;
  p.Lambda = 1.54056f;
  p.NegY = 1;
  p.BufSelected = 1;
  p.BufColor = 255;
  p.CpsDateLine = "01-01-99";
  p.CpsTime = 100;
  p.CpsOperator = "op";
  for (int j = 1; j <= UdfHeaderLines; ++j) p.UdfHeader[j] = "udf " + std::to_string(j);
  // Only five lines are filled, to match UxdNHeader; the lines above keep their start-up blank.
  for (int j = 1; j <= 5; ++j) p.UxdHeader[j] = "uxd " + std::to_string(j);
  p.UxdNHeader = 5;
  for (int k = 1; k <= CalCoefs; ++k) p.CalCoef[k] = 0.5 * k;
  p.NPeaks = 2;
  for (int k = 1; k <= 2; ++k) {
    p.PeakPos[k] = "26.6" + std::to_string(k);
    p.PeakInt[k] = "1000";
    p.PeakChan[k] = "12";
    p.PeakD[k] = "3.34";
  }
  p.PeakListText = "list";
  p.CardCell[1] = 4.9f;
  p.CardSpaceGroup = "P3221";
  p.CardD[1] = 3.34f;
  p.CardH[1] = 1;
  // The units differ from the buffer's own format, so a test can tell whether XUnits was kept or
  // copied in its own right rather than derived from FileFormat.
  p.XUnits = FileFormatCode(FileFormat::Cps120);
}

// The working copy takes points 1..n with their extents and leaves point 0
// and the points beyond n alone; a count outside 0..MaxPoints copies only
// what the tables hold.
TEST(ResetWorkingFromPermanent, CopiesTheCountedPointsAndExtents) {
  auto s = NewStore();
  FillPhilips(*s, 2);
  ProfileBuffer& p = s->Buf[2];
  // Entries 0 and 4 lie outside points 1 to 3 and must survive the reset, while entry 2 must go
  // back to 200. The working count is set to 1 below, so a copy that used it instead of NPtsPerm
  // would miss point 2.
  p.YTemp[0] = Cell(-1.0f);
  p.YTemp[2] = Cell(77.0f);
  p.YTemp[4] = Cell(55.0f);
  p.NPtsTemp = 1;
  p.YMaxTemp = Cell(1.0f);
  p.XMinTemp = Cell(0.0f);
  ResetWorkingFromPermanent(p);
  EXPECT_EQ(p.NPtsTemp, 3);
  EXPECT_EQ(p.YTemp[2].v, p.YPerm[2].v);
  EXPECT_EQ(p.XTemp[3].v, p.XPerm[3].v);
  EXPECT_EQ(p.YTemp[0].v, -1.0);
  EXPECT_EQ(p.YTemp[4].v, 55.0);
  ExpectCell(p.YMaxTemp, 300.0, Prec::Single, "YMaxTemp");
  ExpectCell(p.XMinTemp, p.XMinPerm.v, Prec::Single, "XMinTemp");

  // A negative count becomes 0 and 9000 is cut to MaxPoints. The order matters: the second case
  // copies the whole table, which the check after the loop relies on.
  struct Case { std::int16_t perm, temp; } cases[] = {{-5, 0}, {9000, MaxPoints}};
  for (const Case& c : cases) {
    p.NPtsPerm = c.perm;
    ResetWorkingFromPermanent(p);
    EXPECT_EQ(p.NPtsTemp, c.temp) << c.perm;
  }
  // The working entry was 0 until the clamped copy brought over the 9 that FillPhilips put in the
  // last permanent entry.
  EXPECT_EQ(p.YTemp[MaxPoints].v, 9.0);
}

TEST(EraseBuffer, ClearsTheProfileAndKeepsLetterHeadersAndCard) {
  auto s = NewStore();
  FillPhilips(*s, 3);
  s->CurBuf = 3;
  EraseBuffer(*s);
  const ProfileBuffer& p = s->Buf[3];
  EXPECT_TRUE(p.IsEmpty());
  EXPECT_EQ(p.NPtsPerm, 0);
  EXPECT_EQ(p.NPtsTemp, 0);
  EXPECT_EQ(p.FileFormat, FileFormatCode(FileFormat::None));
  // Erased extents are 0 (not the start-up 0, 3, 1, 2), as double zeros.
  for (const Cell* c : {&p.YMinPerm, &p.YMaxPerm, &p.XMinPerm, &p.XMaxPerm, &p.YMinTemp,
                        &p.YMaxTemp, &p.XMinTemp, &p.XMaxTemp})
    ExpectCell(*c, 0, Prec::Double, "extent");
  EXPECT_EQ(p.XStart, 0.0f);
  EXPECT_EQ(p.XEnd, 0.0f);
  EXPECT_EQ(p.XStep, 0.0f);
  EXPECT_EQ(p.Lambda, 0.0f);
  // Point 0 (the PHILIPS abscissa before the first point) is cleared too.
  for (int i : {0, 1, 3, MaxPoints}) {
    // The indexes cover point 0, counted points and the last entry, so clearing just 1 to NPtsPerm
    // would fail.
    EXPECT_EQ(p.XPerm[i].v, 0.0) << i;
    EXPECT_EQ(p.YPerm[i].v, 0.0) << i;
    EXPECT_EQ(p.XTemp[i].v, 0.0) << i;
    EXPECT_EQ(p.YTemp[i].v, 0.0) << i;
  }
  EXPECT_EQ(p.NegY, 0);
  EXPECT_EQ(p.BufSelected, 0);
  EXPECT_EQ(p.BufColor, 0.0f);
  EXPECT_EQ(p.CpsDateLine, "");
  EXPECT_EQ(p.CpsTime, 0);
  EXPECT_EQ(p.CpsOperator, "");
  for (int k = 1; k <= CalCoefs; ++k) EXPECT_EQ(p.CalCoef[k], 0.0);
  EXPECT_EQ(p.NPeaks, 0);
  EXPECT_EQ(p.PeakPos[1], "");
  EXPECT_EQ(p.PeakInt[2], "");
  EXPECT_EQ(p.PeakChan[1], "");
  EXPECT_EQ(p.PeakD[2], "");
  EXPECT_EQ(p.PeakListText, "");
  // Kept.
  EXPECT_EQ(p.BufName, "c");
  for (int j = 1; j <= UdfHeaderLines; ++j) EXPECT_EQ(p.UdfHeader[j], "udf " + std::to_string(j));
  EXPECT_EQ(p.UxdHeader[5], "uxd 5");
  EXPECT_EQ(p.UxdNHeader, 5);
  EXPECT_EQ(p.XUnits, FileFormatCode(FileFormat::Cps120));
  EXPECT_EQ(p.CardCell[1], 4.9f);
  EXPECT_EQ(p.CardSpaceGroup, "P3221");
  EXPECT_EQ(p.CardD[1], 3.34f);
  EXPECT_EQ(p.CardH[1], 1.0f);
  // Erasing empties the buffer but leaves it the current one.
  EXPECT_EQ(s->CurBuf, 3);
}

// Positions are set to 0 in place and the list is not closed up: 5, 3, 1, 3 becomes 5, 0, 1, 0.
// Buffer 3 appears twice, so stopping at the first match would fail.
TEST(EraseBuffer, TakesTheBufferOutOfEveryFigurePositionOnly) {
  auto s = NewStore();
  // Figure positions 1..4 show buffers e, c, a, c.
  s->DispList[1] = 5;
  s->DispList[2] = 3;
  s->DispList[3] = 1;
  s->DispList[4] = 3;
  s->CurBuf = 3;
  EraseBuffer(*s);
  EXPECT_EQ(s->DispList[1], 5);
  EXPECT_EQ(s->DispList[2], 0);
  EXPECT_EQ(s->DispList[3], 1);
  EXPECT_EQ(s->DispList[4], 0);
}

TEST(EraseBuffer, TouchesNoOtherBuffer) {
  auto s = NewStore();
  FillPhilips(*s, 2);
  FillPhilips(*s, 4);
  // A mark in slot 0 shows that CurBuf = 0 is treated as no buffer and not as an index to erase.
  s->Buf[0].PeakPos[1] = "slot 0";
  s->CurBuf = 0;
  EraseBuffer(*s);  // no buffer chosen: nothing happens
  EXPECT_EQ(s->Buf[0].PeakPos[1], "slot 0");
  s->CurBuf = 2;
  EraseBuffer(*s);
  EXPECT_EQ(s->Buf[4].NPtsPerm, 3);
  EXPECT_EQ(s->Buf[4].XPerm[0].v, static_cast<double>(10.0f));
  EXPECT_EQ(s->Buf[0].PeakPos[1], "slot 0");
}

// Source buffer b with n points and a computed background for it.
void PrepareBackground(ProfileStore& s, int src, int n, int subtracted) {
  // Must come first: the lines below overwrite parts of what it sets, among them the counts, the Y
  // extents and the working abscissae.
  FillPhilips(s, src);
  ProfileBuffer& p = s.Buf[src];
  p.NPtsPerm = p.NPtsTemp = static_cast<std::int16_t>(n);
  p.Title = FixedTitle("Quartz scan");
  p.YMinPerm = Cell(-20.0f);
  p.YMaxPerm = Cell(500.0f);
  for (int i = 1; i <= n; ++i) {
    // Only the working abscissae move to 20.05 and up; the permanent ones keep the 10.02 range. A
    // stored profile therefore shows which of the two tables its X values came from.
    p.XTemp[i] = Cell(20.0f + 0.05f * i);
    // Bkg runs 11, 12, 13 and NetProfile 5, 10, 15, so a stored point tells which array was used.
    // Both stay above 0 unless a test lowers a value.
    s.Bkg[i] = 10.0f + i;
    s.NetProfile[i] = 5.0f * i;
  }
  s.SourceBuf = static_cast<std::int16_t>(src);
  s.BkgSubtracted = static_cast<std::int16_t>(subtracted);
  // StoreBkgInBuffer refuses the result unless this owner is the source buffer and the count below
  // equals the source's point count.
  s.BkgOwner = static_cast<std::int16_t>(src);
  s.BkgPoints = static_cast<std::int16_t>(n);
}

TEST(StoreBkgInBuffer, StoresTheBackgroundIntoAnotherBuffer) {
  auto s = NewStore();
  PrepareBackground(*s, 2, 4, 0);
  // Target e held a longer profile before.
  ProfileBuffer& t = s->Buf[5];
  // Six old points against four new ones leave entries 5 and 6 as leftovers, which shows that the
  // store writes just the counted points.
  t.NPtsPerm = t.NPtsTemp = 6;
  for (int i = 1; i <= 6; ++i) t.YPerm[i] = t.XPerm[i] = t.YTemp[i] = t.XTemp[i] = Cell(99.0f);
  t.YMaxTemp = Cell(99.0f);
  t.BufColor = 7;
  t.XUnits = FileFormatCode(FileFormat::OneColumn);
  s->CurBuf = 5;
  ASSERT_TRUE(StoreBkgInBuffer(*s));

  // A successful store makes the source current again: CurBuf goes from 5 back to 2. Code that
  // goes on to work with the target has to set CurBuf anew.
  EXPECT_EQ(s->CurBuf, 2);
  EXPECT_EQ(t.NPtsPerm, 4);
  for (int i = 1; i <= 4; ++i) {
    ExpectCell(t.YPerm[i], 10.0f + i, Prec::Single, "YPerm");
    ExpectCell(t.XPerm[i], 20.0f + 0.05f * i, Prec::Single, "XPerm");
  }
  // Points above n keep what they held.
  EXPECT_EQ(t.YPerm[5].v, 99.0);
  // Repeats the helper's float arithmetic and then widens it; the double literal 20.05 would not
  // be equal.
  EXPECT_EQ(t.XMinPerm.v, static_cast<double>(20.0f + 0.05f * 1));
  EXPECT_EQ(t.XMaxPerm.v, static_cast<double>(20.0f + 0.05f * 4));
  // Lowest background point 11 >= 0: the source's minimum stays.
  EXPECT_EQ(t.YMinPerm.v, -20.0);
  EXPECT_EQ(t.YMaxPerm.v, 500.0);
  // The title loses its trailing blanks before the suffix is added, then is padded to 80 again.
  // BkgSubtracted = 0 selects the background and this suffix.
  EXPECT_EQ(t.Title, FixedTitle("Quartz scan BACKGROUND"));
  // The source's other data.
  EXPECT_EQ(t.FileFormat, FileFormatCode(FileFormat::Philips));
  EXPECT_EQ(t.Lambda, 1.54056f);
  EXPECT_EQ(t.XStep, 0.02f);
  EXPECT_EQ(t.XStart, 10.02f);
  EXPECT_EQ(t.XEnd, 10.06f);
  EXPECT_EQ(t.NegY, 1);
  EXPECT_EQ(t.CpsDateLine, "01-01-99");
  EXPECT_EQ(t.CpsTime, 100);
  EXPECT_EQ(t.CpsOperator, "op");
  EXPECT_EQ(t.CalCoef[7], 3.5);
  EXPECT_EQ(t.NPeaks, 2);
  EXPECT_EQ(t.PeakPos[2], "26.62");
  EXPECT_EQ(t.PeakD[1], "3.34");
  EXPECT_EQ(t.PeakListText, "list");
  EXPECT_EQ(t.UdfHeader[30], "udf 30");
  EXPECT_EQ(t.XUnits, s->Buf[2].XUnits);  // the units travel with the list
  // Not copied.
  EXPECT_EQ(t.BufName, "e");
  EXPECT_EQ(t.BufColor, 7.0f);
  EXPECT_EQ(t.CardSpaceGroup, "");
  // The temporary copy follows the new profile.
  EXPECT_EQ(t.NPtsTemp, 4);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(t.YTemp[i].v, t.YPerm[i].v);
    EXPECT_EQ(t.XTemp[i].v, t.XPerm[i].v);
  }
  EXPECT_EQ(t.YMaxTemp.v, 500.0);
  EXPECT_EQ(t.YMinTemp.v, -20.0);
  EXPECT_EQ(t.XMinTemp.v, t.XMinPerm.v);
  EXPECT_EQ(t.XMaxTemp.v, t.XMaxPerm.v);
  // The source is untouched.
  EXPECT_EQ(s->Buf[2].Title, FixedTitle("Quartz scan"));
}

TEST(StoreBkgInBuffer, NetProfileMinimumAndLongTitle) {
  auto s = NewStore();
  PrepareBackground(*s, 1, 3, 1);
  // With BkgSubtracted = 1 the net profile is stored: 5, -12.5, 15. Its lowest value is below 0,
  // so it becomes the minimum, unlike the background case, where the source's minimum stays.
  s->NetProfile[2] = -12.5f;
  // 70 characters before the trailing blanks.
  s->Buf[1].Title = FixedTitle(std::string(70, 'T'));
  s->CurBuf = 6;
  ASSERT_TRUE(StoreBkgInBuffer(*s));
  const ProfileBuffer& t = s->Buf[6];
  // Worked example: -12.5 below 0 replaces the source's -20.
  ExpectCell(t.YMinPerm, -12.5, Prec::Single, "YMinPerm");
  ASSERT_EQ(t.Title.size(), 80u);
  // 70 characters leave room for 10 more, so the suffix is cut to " WITHOUT B" to keep the title
  // at 80.
  EXPECT_EQ(t.Title, std::string(70, 'T') + " WITHOUT B");
  EXPECT_EQ(t.Title.substr(60), "TTTTTTTTTT WITHOUT B");
}

TEST(StoreBkgInBuffer, IntoTheSourceItself) {
  auto s = NewStore();
  PrepareBackground(*s, 4, 3, 0);
  ProfileBuffer& p = s->Buf[4];
  // Differs from both the old point and the new background value 11, so refreshing the working
  // copy would show. For another target the working copy follows the stored profile; here it must
  // not.
  p.YTemp[1] = Cell(77.0f);
  s->CurBuf = 4;
  ASSERT_TRUE(StoreBkgInBuffer(*s));
  EXPECT_EQ(s->CurBuf, 4);
  EXPECT_EQ(p.Title, FixedTitle("Quartz scan BACKGROUND"));
  EXPECT_EQ(p.YPerm[3].v, 13.0);
  // The permanent abscissa changes from 10.06 to the working value near 20.15, even though source
  // and target are the same buffer.
  EXPECT_EQ(p.XPerm[3].v, static_cast<double>(20.0f + 0.05f * 3));
  EXPECT_EQ(p.NPeaks, 2);
  EXPECT_EQ(p.Lambda, 1.54056f);
  // The working copy of the source stays as the window left it.
  EXPECT_EQ(p.YTemp[1].v, 77.0);
  EXPECT_EQ(p.NPtsTemp, 3);
}

TEST(StoreBkgInBuffer, SiemensHeadersByTheirCount) {
  auto s = NewStore();
  PrepareBackground(*s, 1, 2, 0);
  s->Buf[1].SetFormat(FileFormat::SiemensBruker);
  s->Buf[1].UxdNHeader = 3;
  s->Buf[2].UxdHeader[4] = "kept";
  s->CurBuf = 2;
  ASSERT_TRUE(StoreBkgInBuffer(*s));
  EXPECT_EQ(s->Buf[2].UxdNHeader, 3);
  EXPECT_EQ(s->Buf[2].UxdHeader[3], "uxd 3");
  EXPECT_EQ(s->Buf[2].UxdHeader[4], "kept");
  // Not a PHILIPS profile: its PHILIPS lines stay.
  EXPECT_EQ(s->Buf[2].UdfHeader[1], " ");
}

TEST(StoreBkgInBuffer, RefusesAResultOfAnotherBufferOrLength) {
  struct Case {
    const char* what;
    int owner;
    int points;
    int cur;
  };
  const Case cases[] = {
      {"no result", 0, 3, 5},
      {"result of another buffer", 3, 3, 5},
      {"source has another point count now", 2, 4, 5},
      {"no target", 2, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = NewStore();
    // Sets up a result that could be stored: owner 2, 3 points. Each row then spoils one
    // condition, so a refusal can be traced to that condition.
    PrepareBackground(*s, 2, 3, 0);
    s->BkgOwner = static_cast<std::int16_t>(c.owner);
    s->BkgPoints = static_cast<std::int16_t>(c.points);
    s->CurBuf = static_cast<std::int16_t>(c.cur);
    EXPECT_FALSE(StoreBkgInBuffer(*s));
    EXPECT_EQ(s->CurBuf, c.cur);
    // A refusal has to come before any write: buffer 5 keeps its start-up state, including the
    // maximum of 3, and slot 0 stays empty in the row with no target.
    EXPECT_TRUE(s->Buf[5].IsEmpty());
    EXPECT_EQ(s->Buf[5].NPtsPerm, 0);
    EXPECT_EQ(s->Buf[5].YMaxPerm.v, 3.0);
    EXPECT_EQ(s->Buf[0].NPtsPerm, 0);
  }
}

TEST(StoreBkgInBuffer, RefusesABackgroundOfAnErasedProfile) {
  auto s = NewStore();
  PrepareBackground(*s, 2, 3, 0);
  s->CurBuf = 2;
  EraseBuffer(*s);
  // A new profile of the same length arrives in b.
  s->Buf[2].NPtsPerm = 3;
  s->Buf[2].Title = FixedTitle("Another sample");
  s->CurBuf = 5;
  EXPECT_FALSE(StoreBkgInBuffer(*s));
  EXPECT_TRUE(s->Buf[5].IsEmpty());
  // Erasing another buffer leaves the result where it belongs.
  PrepareBackground(*s, 2, 3, 0);
  s->CurBuf = 4;
  EraseBuffer(*s);
  EXPECT_EQ(s->BkgOwner, 2);
  EXPECT_EQ(s->BkgPoints, 3);
}

TEST(StoreBkgInBuffer, EmptySourceCopiesNoPoint) {
  auto s = NewStore();
  PrepareBackground(*s, 1, 0, 0);
  // No point is copied, so this old value stays in entry 1 and becomes the target's XMinPerm. The
  // last abscissa is read at index n = 0, which gives XMaxPerm = 0.
  s->Buf[3].XPerm[1] = Cell(4.0f);
  s->CurBuf = 3;
  ASSERT_TRUE(StoreBkgInBuffer(*s));
  const ProfileBuffer& t = s->Buf[3];
  EXPECT_EQ(t.NPtsPerm, 0);
  EXPECT_EQ(t.NPtsTemp, 0);
  // First abscissa: the old point 1; last: point 0, which is 0.
  EXPECT_EQ(t.XMinPerm.v, 4.0);
  EXPECT_EQ(t.XMaxPerm.v, 0.0);
}

// Every load, store and erase gives the buffer a new generation and tells
// the windows' side; a refused load does not. A result keeps the
// generation it came from, so a reload of the same grid is told apart.
TEST(ContentGeneration, ChangesWithEveryLoadStoreAndEraseOnly) {
  auto s = NewStore();
  std::vector<int> told;
  // Records the buffer number of each notice in order; the final check compares the whole
  // sequence.
  s->OnContentChanged = [&](int b) { told.push_back(b); };
  // Stands in for a file reader: it fills the buffer it is given and returns 0 for success.
  // ReadIntoBuffer hands a nonzero code back to its caller and treats the load as refused.
  auto fill = [](ProfileBuffer& p, float y) {
    p.Title = FixedTitle("scan");
    p.NPtsPerm = 3;
    for (int i = 1; i <= 3; ++i) p.YPerm[i] = Cell(y + i);
    return 0;
  };
  ASSERT_EQ(ReadIntoBuffer(*s, 2, [&](ProfileBuffer& p) { return fill(p, 10); }), 0);
  const std::uint64_t a = s->Buf[2].Generation;
  EXPECT_NE(a, 0u);
  SetBkgOwner(*s, 2);
  EXPECT_TRUE(BkgBelongsTo(*s, 2));

  // A refused file changes nothing.
  EXPECT_EQ(ReadIntoBuffer(*s, 2, [&](ProfileBuffer& p) { fill(p, 99); return 1; }), 1);
  // The refused reader had already written its points before it returned 1, yet the generation and
  // the background's ownership hold.
  EXPECT_EQ(s->Buf[2].Generation, a);
  EXPECT_TRUE(BkgBelongsTo(*s, 2));

  // Scan B of the same grid: the background of A belongs to nothing.
  ASSERT_EQ(ReadIntoBuffer(*s, 2, [&](ProfileBuffer& p) { return fill(p, 20); }), 0);
  EXPECT_NE(s->Buf[2].Generation, a);
  // Owner and point count still match after the reload, so the generation is the only thing that
  // shows the background is out of date.
  EXPECT_EQ(s->BkgOwner, 2);
  EXPECT_EQ(s->BkgPoints, 3);
  EXPECT_FALSE(BkgBelongsTo(*s, 2));
  s->SourceBuf = 2;
  s->CurBuf = 4;
  EXPECT_FALSE(StoreBkgInBuffer(*s));
  EXPECT_TRUE(s->Buf[4].IsEmpty());

  // A stored result and an erase: new generations, never a copied one.
  SetBkgOwner(*s, 2);
  const std::uint64_t b = s->Buf[2].Generation;
  ASSERT_TRUE(StoreBkgInBuffer(*s));
  EXPECT_EQ(s->Buf[2].Generation, b);
  // The store copies most of the source's data, but the target gets a generation of its own. If it
  // were copied, two buffers with different contents would look the same.
  EXPECT_NE(s->Buf[4].Generation, b);
  const std::uint64_t stored = s->Buf[4].Generation;
  // Needed because the store has just made buffer 2 current; without it the erase would hit the
  // source.
  s->CurBuf = 4;
  EraseBuffer(*s);
  EXPECT_NE(s->Buf[4].Generation, stored);
  // The four notices are load, reload, store and erase. The refused load and the refused store add
  // none.
  EXPECT_EQ(told, (std::vector<int>{2, 2, 4, 4}));
}

// "No calibration" is every coefficient 0: real detectors have a constant
// term of -2.5, or exactly 0.
TEST(Calibration, AnyCoefficientNotZeroIsACalibration) {
  struct Case {
    double a1, a2;
    // The third case has a constant term of 0, so testing that term alone is not enough; the
    // fourth shows that a small value is not rounded to 0.
    bool calibrated;
  } cases[] = {{0, 0, false}, {-2.5, 0.01, true}, {0, 0.01, true}, {0.00005, 0, true}};
  for (const Case& c : cases) {
    ProfileBuffer p;
    p.CalCoef[1] = c.a1;
    p.CalCoef[2] = c.a2;
    EXPECT_EQ(IsCalibrated(p), c.calibrated) << c.a1 << " " << c.a2;
  }
  ProfileBuffer p;
  // A later coefficient on its own counts too, however small: the comparison with 0 is exact,
  // without a tolerance.
  p.CalCoef[7] = 1e-12;
  EXPECT_TRUE(IsCalibrated(p));
}

}  // namespace
}  // namespace torvel
