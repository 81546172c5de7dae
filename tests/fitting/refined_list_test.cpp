// The refined peak list: the temporary list from the fit, Add, Substitute,
// Delete, Order and the peak-list file.
#include "fitting/refined_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/scripted_ui.h"
#include "support/temp_files.h"

namespace torvel {
namespace {

// One peak at 30.5 of height 500.25 over the cubic 100 (origin 28), and a
// second at 31 of height 200.
std::unique_ptr<FitState> FittedState() {
  // Slot 73 is the constant term of the cubic. The fixture sets no other coefficient, and the
  // tests expect a background of 100 at both peaks, which gives the heights 500.25 + 100 = 600.25
  // and 200 + 100 = 300.
  auto fit = std::make_unique<FitState>();
  fit->NFitPeaks = 2;
  fit->BkgIsPolynomial = True;
  fit->BkgLine[0] = 28;
  fit->FitParam[PeakSlot(1, 1)] = 30.5f;
  fit->FitParam[PeakSlot(1, 2)] = 500.25f;
  fit->FitParam[PeakSlot(2, 1)] = 31.0f;
  fit->FitParam[PeakSlot(2, 2)] = 200.0f;
  fit->FitParam[73] = 100;
  return fit;
}

// The tests share one buffer and one scripted UI. GoogleTest builds a new fixture for each test,
// so the peak counts, texts and recorded calls of one test do not reach the next.
struct ListFixture : ::testing::Test {
  std::unique_ptr<ProfileStore> store = std::make_unique<ProfileStore>();
  test::ScriptedUi ui;
  ProfileBuffer& buf() { return store->Buf[2]; }
  // The wavelength turns a 2-theta position into d = Lambda / (2 sin(position / 2)). Tests that
  // need the uncomputed case set it back to 0.
  void SetUp() override { buf().Lambda = 1.5406f; }
};

TEST_F(ListFixture, TemporaryListFromTheFit) {
  auto fit = FittedState();
  RefinedList t = BuildRefinedList(*fit, 0, ".");
  ASSERT_EQ(t.TempCount, 2);
  EXPECT_EQ(t.TempPos[1], "30.5");
  EXPECT_EQ(t.TempInt[1], "600.25");  // height + background under the peak
  EXPECT_EQ(TemporaryListText(t), "1) 30.5   600.25\r\n2) 31   300\r\n");
  // A loaded background, 10 at 30 and 30 at 31, scaled by 2: at 30.5 the
  // interpolated 20 gives 40.
  fit->BkgIsPolynomial = False;
  // Slot 77 is the factor on the loaded background. The 2 passed below matches the two points
  // filled in here; the polynomial case above passes 0 because it needs no points.
  fit->FitParam[77] = 2;
  fit->FitX[1] = 30;
  fit->FitX[2] = 31;
  fit->FitBkg[1] = 10;
  fit->FitBkg[2] = 30;
  t = BuildRefinedList(*fit, 2, ",");
  EXPECT_EQ(t.TempInt[1], "540,25");
  // Peak 2 lies exactly on the last loaded point, so its background is 2 * 30 and the sum 200 + 60
  // = 260.
  EXPECT_EQ(t.TempInt[2], "260");
  // The loaded points stay in place, so an empty list here shows that the entries come from the
  // fitted peaks and not from the points.
  fit->NFitPeaks = 0;
  EXPECT_EQ(BuildRefinedList(*fit, 2, ".").TempCount, 0);
}

TEST_F(ListFixture, AddComputesDAndEmptiesTheTemporaryList) {
  auto fit = FittedState();
  RefinedList t = BuildRefinedList(*fit, 0, ".");
  ASSERT_TRUE(AddRefinedPeak(buf(), t, "1", ui));
  EXPECT_EQ(buf().NPeaks, 1);
  EXPECT_EQ(buf().PeakPos[1], "30.5");
  EXPECT_EQ(buf().PeakInt[1], "600.25");
  // d = 1.5406 / (2 sin(15.25 deg)) = 2.92855 in single precision.
  EXPECT_EQ(buf().PeakD[1], "2.9285");
  EXPECT_EQ(t.TempCount, 1);
  EXPECT_EQ(t.TempPos[1], "31");
  // Add moves an entry out and the later ones close up, so the same typed "1" now takes the peak
  // at 31.
  ASSERT_TRUE(AddRefinedPeak(buf(), t, "1", ui));
  EXPECT_EQ(t.TempCount, 0);
  EXPECT_EQ(TemporaryListText(t), "");
  EXPECT_EQ(PermanentListText(buf()), "1) 30.5   600.25\r\n2) 31   300\r\n");
  EXPECT_TRUE(ui.calls.empty());
  // A buffer without wavelength gets d = "0"; a position of 0.001 or less none.
  buf().Lambda = 0;
  // Both entries were used up, so the temporary list is built again. The permanent list keeps its
  // two peaks, and the next ones go to places 3 and 4.
  t = BuildRefinedList(*fit, 0, ".");
  AddRefinedPeak(buf(), t, "1", ui);
  EXPECT_EQ(buf().PeakD[3], "0");
  t.TempPos[1] = "0.001";
  // The marker tells a skipped d from a computed one: with Lambda still 0, a computed d would have
  // replaced it by "0".
  buf().PeakD[4] = "old";
  AddRefinedPeak(buf(), t, "1", ui);
  EXPECT_EQ(buf().PeakD[4], "old");
}

TEST_F(ListFixture, ChannelDataKeepsTheChannelAndComputesTwoTheta) {
  buf().SetFormat(FileFormat::Cps120);
  // Two-theta comes from the calibration: 10 + 0.01 * 500 = 15. In this format the temporary
  // position is a channel, and the permanent list shows that channel rather than the angle.
  buf().CalCoef[1] = 10;
  buf().CalCoef[2] = 0.01;
  RefinedList t;
  t.TempCount = 2;
  t.TempPos[1] = "500";
  t.TempInt[1] = "600.25";
  t.TempPos[2] = "700";
  t.TempInt[2] = "50";
  ASSERT_TRUE(AddRefinedPeak(buf(), t, "1", ui));
  EXPECT_EQ(buf().PeakChan[1], "500");
  EXPECT_EQ(buf().PeakPos[1], "15");
  EXPECT_EQ(buf().PeakD[1], "5.9015");  // 1.5406 / (2 sin 7.5 deg)
  EXPECT_EQ(PermanentListText(buf()), "1)500   600.25\r\n");
  // Uncalibrated: 2-theta "0" and no d.
  buf().CalCoef[1] = buf().CalCoef[2] = 0;
  buf().PeakD[2] = "";
  ASSERT_TRUE(AddRefinedPeak(buf(), t, "1", ui));
  EXPECT_EQ(buf().PeakPos[2], "0");
  EXPECT_EQ(buf().PeakD[2], "");
}

TEST_F(ListFixture, TypedNumbersOutsideTheListsAreRefused) {
  auto fit = FittedState();
  RefinedList t = BuildRefinedList(*fit, 0, ".");
  buf().NPeaks = 1;
  buf().PeakPos[1] = "20";
  buf().PeakInt[1] = "5";
  struct Case {
    const char* what;
    std::function<bool()> run;
    bool message;
  };
  // The last field says whether the refusal shows a message. A typed 0 is refused silently by
  // Substitute and Delete but with a message by Add. The lambdas work on the same two lists, so
  // each case relies on the ones before it having changed nothing.
  const Case cases[] = {
      {"add 3 of 2", [&] { return AddRefinedPeak(buf(), t, "3", ui); }, true},
      {"add 0", [&] { return AddRefinedPeak(buf(), t, "0", ui); }, true},
      {"add -1", [&] { return AddRefinedPeak(buf(), t, "-1", ui); }, true},
      {"substitute 0", [&] { return SubstituteRefinedPeak(buf(), t, "0", "1", ui); }, false},
      {"substitute 2 of 1", [&] { return SubstituteRefinedPeak(buf(), t, "2", "1", ui); }, true},
      {"substitute by 5", [&] { return SubstituteRefinedPeak(buf(), t, "1", "5", ui); }, true},
      {"delete 0", [&] { return DeletePermanentPeak(buf(), "0", ui); }, false},
      {"delete 2 of 1", [&] { return DeletePermanentPeak(buf(), "2", ui); }, true},
      {"delete -3", [&] { return DeletePermanentPeak(buf(), "-3", ui); }, true},
  };
  for (const Case& c : cases) {
    // Clearing the recorded calls makes the count below belong to this case alone.
    ui.clear();
    EXPECT_FALSE(c.run()) << c.what;
    EXPECT_EQ(ui.calls.size(), c.message ? 1u : 0u) << c.what;
    EXPECT_EQ(buf().NPeaks, 1) << c.what;
    EXPECT_EQ(buf().PeakPos[1], "20") << c.what;
    EXPECT_EQ(t.TempCount, 2) << c.what;
  }
  // A full list takes no more.
  buf().NPeaks = 100;
  ui.clear();
  EXPECT_FALSE(AddRefinedPeak(buf(), t, "1", ui));
  EXPECT_EQ(buf().NPeaks, 100);
  EXPECT_EQ(ui.calls.size(), 1u);
  // Substitute replaces in place; "1,6" under "," is 2 (halves to even: 1.6 -> 2).
  buf().NPeaks = 1;
  // The typed number is read with the separator the UI reports, not the one the list was built
  // with. Entry 2, at 31, replaces the permanent peak and leaves the temporary list.
  ui.separator = ",";
  ASSERT_TRUE(SubstituteRefinedPeak(buf(), t, "1", "1,6", ui));
  EXPECT_EQ(buf().NPeaks, 1);
  EXPECT_EQ(buf().PeakPos[1], "31");
  EXPECT_EQ(t.TempCount, 1);
  // Deleting entry 1 of a one-entry list empties it.
  ASSERT_TRUE(DeletePermanentPeak(buf(), "1", ui));
  EXPECT_EQ(buf().NPeaks, 0);
  EXPECT_EQ(buf().PeakPos[1], "");
}

// Positions are compared as numbers: as text, "12000" would come before "28.25". The two peaks at
// 31.5 keep their order, and each intensity starts with its original index, so the result reads 3,
// 5, 1, 4, 2. The fields are also written anew from their values: "1.50" becomes "1.5", "3.0"
// becomes "3", and an empty d or channel becomes "0".
TEST_F(ListFixture, OrderIsStableAndRewritesEveryField) {
  const char* pos[] = {"31.5", "12000", "28.25", "31.5", "29"};
  const char* d[] = {"2.8", "", "3.1", "2.9", "3.0"};
  buf().NPeaks = 5;
  for (int i = 1; i <= 5; ++i) {
    buf().PeakPos[i] = pos[i - 1];
    buf().PeakInt[i] = std::to_string(i) + ".50";
    buf().PeakD[i] = d[i - 1];
  }
  OrderPermanentList(buf(), ".");
  const char* wantPos[] = {"28.25", "29", "31.5", "31.5", "12000"};
  const char* wantInt[] = {"3.5", "5.5", "1.5", "4.5", "2.5"};
  const char* wantD[] = {"3.1", "3", "2.8", "2.9", "0"};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(buf().PeakPos[i], wantPos[i - 1]) << i;
    EXPECT_EQ(buf().PeakInt[i], wantInt[i - 1]) << i;
    EXPECT_EQ(buf().PeakD[i], wantD[i - 1]) << i;
    EXPECT_EQ(buf().PeakChan[i], "0") << i;
  }
}

TEST_F(ListFixture, PeakListFileBytes) {
  test::TempDir dir;
  store->CurBuf = 2;
  buf().NPeaks = 2;
  buf().PeakPos[1] = "30.5";
  buf().PeakInt[1] = "600.25";
  buf().PeakD[1] = "2.9285";
  buf().PeakPos[2] = "31";
  buf().PeakInt[2] = "300";
  buf().PeakD[2] = "2.8843";
  const std::string path = dir.path("fit.pks");
  ui.files = {path};
  ASSERT_TRUE(SaveRefinedList(*store, ui, 2));
  EXPECT_EQ(test::ReadBytes(path), " 30.5   600.25   2.9285\r\n 31   300   2.8843\r\n");
  EXPECT_EQ(ui.callsOf("save")[0].file.filter, "All Files (*.*)|*.*| .pks Files (*.pks)|*.pks");
  EXPECT_EQ(ui.callsOf("save")[0].file.filterIndex, 2);
  EXPECT_EQ(ui.callsOf("save")[0].file.fileName, "*.pks");
  // Channel data: the channel first, the 2-theta last; the existing file
  // is replaced after the question.
  buf().SetFormat(FileFormat::Cps120);
  // Intensity and d of entry 1 stay from the first save; only the channel and the new angle are
  // set. The count of 1 keeps the second peak out of the file.
  buf().PeakChan[1] = "500";
  buf().PeakPos[1] = "15";
  buf().NPeaks = 1;
  ui.files = {path};
  ui.answers = {MsgAnswer::Yes};
  ASSERT_TRUE(SaveRefinedList(*store, ui, 2));
  EXPECT_EQ(ui.lastMessage()->title, "Information");
  EXPECT_EQ(test::ReadBytes(path), " 500   600.25   2.9285    15\r\n");
  // An empty list saves as an empty file; a cancelled dialog writes nothing.
  buf().NPeaks = 0;
  const std::string empty = dir.path("empty.pks");
  ui.files = {empty};
  ASSERT_TRUE(SaveRefinedList(*store, ui, 2));
  EXPECT_EQ(test::ReadBytes(empty), "");
  // The earlier saves left calls behind, so they are cleared before counting messages. The empty
  // optional stands for a cancelled dialog.
  ui.clear();
  ui.files = {std::nullopt};
  EXPECT_FALSE(SaveRefinedList(*store, ui, 2));
  EXPECT_EQ(ui.callsOf("message").size(), 0u);
  // The proposed name "*.pks" must not be taken as a path when the dialog returns none.
  EXPECT_FALSE(test::FileExists(dir.path("*.pks")));
}

}  // namespace
}  // namespace torvel
