// Storing the window's results: the smoothed or filtered profile
// (CopySmoothedToBuffer) and the background or net profile (the chooser's
// background choice, StoreBkgInBuffer).
#include <gtest/gtest.h>

#include <memory>

#include "display/recording_canvas.h"
#include "processing/manipulation.h"
#include "processing/manip_fixture.h"
#include "processing/smoothed_store.h"
#include "shell/choosers.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

using test::FillProfile;
using test::ScriptedUi;
using test::Values;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillProfile(*s, 1, Values(50, [](int i) { return 100.0f + (i == 25 ? 900.0f : 0.0f); }),
                20, 0.02, "Quartz scan");
    FillProfile(*s, 2, Values(80, [](int /*i*/) { return 7.0f; }), 10, 0.05, "Old profile");
  }
  std::unique_ptr<ProfileStore> s = std::make_unique<ProfileStore>();
  ScriptedUi ui;
};

TEST_F(StoreTest, SmoothedProfileGoesIntoTheChosenBuffer) {
  ProfileBuffer& src = s->Buf[1];
  src.YTemp[25] = Cell(555.5f);  // the working (smoothed) profile
  src.CalCoef[1] = 3.5;
  src.NPeaks = 2;
  src.PeakPos[2] = "20.48";
  src.SetFormat(FileFormat::SiemensBruker);
  src.UxdNHeader = 3;
  src.UxdHeader[3] = "_WL1=1.54056";
  s->SourceBuf = 1;
  s->CurBuf = 2;
  ASSERT_TRUE(CopySmoothedToBuffer(*s));
  const ProfileBuffer& d = s->Buf[2];
  EXPECT_EQ(d.Title, FixedTitle("Quartz scan SMOOTHED"));
  EXPECT_EQ(d.NPtsPerm, 50);
  EXPECT_EQ(d.NPtsTemp, 50);
  EXPECT_EQ(d.YPerm[25].v, 555.5);
  EXPECT_EQ(d.YPerm[51].v, 0.0);  // a shorter profile leaves nothing behind
  EXPECT_EQ(d.XPerm[80].v, 0.0);
  EXPECT_EQ(d.XMinPerm.v, src.XPerm[1].v);
  EXPECT_EQ(d.XMaxPerm.v, src.XPerm[50].v);
  EXPECT_EQ(d.YMaxPerm.v, 1000.0);  // the source's extents
  EXPECT_EQ(d.CalCoef[1], 3.5);
  EXPECT_EQ(d.NPeaks, 2);
  EXPECT_EQ(d.PeakPos[2], "20.48");
  EXPECT_EQ(d.UxdNHeader, 3);
  EXPECT_EQ(d.UxdHeader[3], "_WL1=1.54056");
  EXPECT_EQ(d.BufName, s->Buf[2].BufName);
  EXPECT_EQ(d.YTemp[25].v, 555.5);  // the working copy follows
  EXPECT_EQ(s->CurBuf, 1);
}

TEST_F(StoreTest, SuffixFollowsTheFlagWhichTheStoreClears) {
  s->SourceBuf = 1;
  s->CurBuf = 3;
  s->SmoothedByDft = True;
  ASSERT_TRUE(CopySmoothedToBuffer(*s));
  EXPECT_EQ(s->Buf[3].Title, FixedTitle("Quartz scan SMOOTHED by DFT"));
  EXPECT_EQ(s->SmoothedByDft, False);
  s->CurBuf = 4;
  ASSERT_TRUE(CopySmoothedToBuffer(*s));
  EXPECT_EQ(s->Buf[4].Title, FixedTitle("Quartz scan SMOOTHED"));
  // 75 characters and " SMOOTHED by DFT": cut after 80, ending " SMOO".
  s->Buf[1].Title = FixedTitle(std::string(74, 'q') + "T");
  s->SmoothedByDft = True;
  s->CurBuf = 5;
  ASSERT_TRUE(CopySmoothedToBuffer(*s));
  EXPECT_EQ(s->Buf[5].Title.size(), 80u);
  EXPECT_EQ(s->Buf[5].Title.substr(70), "qqqqT SMOO");
}

// The chooser's choice: the buffer chosen receives the copy, the suffix
// follows the road (Fourier filter or smoothing), and CurBuf names the
// source again; a close without a choice drops a pending DFT suffix.
TEST_F(StoreTest, ChooserStoresIntoTheChosenBuffer) {
  BeginSmoothedStore(*s, 1);
  ASSERT_TRUE(StoreSmoothedIn(*s, 4, true));
  EXPECT_EQ(s->Buf[4].Title, FixedTitle("Quartz scan SMOOTHED by DFT"));
  EXPECT_EQ(s->SmoothedByDft, False);
  EXPECT_EQ(s->CurBuf, 1);
  ASSERT_TRUE(StoreSmoothedIn(*s, 5, false));
  EXPECT_EQ(s->Buf[5].Title, FixedTitle("Quartz scan SMOOTHED"));
  s->SmoothedByDft = True;
  AbandonSmoothedStore(*s);
  EXPECT_EQ(s->SmoothedByDft, False);
}

TEST_F(StoreTest, StoringIntoTheSourceItself) {
  s->Buf[1].YTemp[3] = Cell(42.0f);
  s->Buf[1].NPeaks = 1;
  s->SourceBuf = 1;
  s->CurBuf = 1;
  ASSERT_TRUE(CopySmoothedToBuffer(*s));
  EXPECT_EQ(s->Buf[1].YPerm[3].v, 42.0);
  EXPECT_EQ(s->Buf[1].Title, FixedTitle("Quartz scan SMOOTHED"));
  EXPECT_EQ(s->Buf[1].NPeaks, 1);
  s->CurBuf = 0;
  EXPECT_FALSE(CopySmoothedToBuffer(*s));
}

// The background road up to the store: "Save " before "Subtract" stores
// the background, after it the net profile.
TEST_F(StoreTest, BackgroundAndNetProfileSuffixes) {
  ManipState st;
  ManipFields f;
  RecordingCanvas pic;
  s->CurBuf = 1;
  s->ManipMode = True;
  ManipLoad(*s, st, f, 1);
  ASSERT_EQ(ManipDrawFigure(*s, ui, st, f, pic, 1), 0);
  ui.inputs = {"6", "N"};
  ManipBackground(*s, ui, st, f, pic);
  ASSERT_TRUE(ManipBackgroundSave(*s, ui, st));
  s->SourceBuf = 1;
  ASSERT_TRUE(ChooseBkgTarget(*s, ui, 3));
  EXPECT_EQ(s->Buf[3].Title, FixedTitle("Quartz scan BACKGROUND"));
  EXPECT_FLOAT_EQ(s->Buf[3].YPerm[10].f(), s->Bkg[10]);
  EXPECT_EQ(s->CurBuf, 1);
  ManipSubtract(*s, ui, st, f, pic);
  ASSERT_TRUE(ChooseBkgTarget(*s, ui, 4));
  EXPECT_EQ(s->Buf[4].Title, FixedTitle("Quartz scan WITHOUT BACKGROUND"));
  EXPECT_FLOAT_EQ(s->Buf[4].YPerm[25].f(), s->NetProfile[25]);
  EXPECT_GT(s->NetProfile[25], 500);
}

// A background of buffer 1 is not stored from a window on buffer 2.
TEST_F(StoreTest, BackgroundOfAnotherBufferIsRefused) {
  ManipState st;
  ManipFields f;
  RecordingCanvas pic;
  s->ManipMode = True;
  ManipLoad(*s, st, f, 1);
  ASSERT_EQ(ManipDrawFigure(*s, ui, st, f, pic, 1), 0);
  ui.inputs = {"6", "N"};
  ManipBackground(*s, ui, st, f, pic);
  ASSERT_EQ(ManipDrawFigure(*s, ui, st, f, pic, 2), 0);  // the window now shows buffer 2
  EXPECT_EQ(st.b, 2);
  EXPECT_FALSE(ManipBackgroundSave(*s, ui, st));
  EXPECT_EQ(ui.lastMessage()->text, kNoBackgroundText);
  const std::string before = s->Buf[5].Title;
  ManipSubtract(*s, ui, st, f, pic);
  EXPECT_EQ(s->BkgSubtracted, 0);
  // And the store itself refuses a source whose result it is not.
  s->SourceBuf = 2;
  EXPECT_FALSE(ChooseBkgTarget(*s, ui, 5));
  EXPECT_EQ(s->Buf[5].Title, before);
}

}  // namespace
}  // namespace torvel
