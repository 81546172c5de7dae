// Display and Work: edit mode, its listing, reading the listing back, the
// change modes, Accept, Change all and Quit Edit.
#include "display/work_edit.h"

#include <gtest/gtest.h>

#include "work_fixture.h"

namespace torvel {
namespace {

using test::FillBuffer;

constexpr VbColor kMagenta = 0xFF00FF;

TEST(EditListing, LineColumns) {
  struct Case {
    float x, y;
    const char* sep;
    const char* line;
  } cases[] = {
      // x point in column 5, y point in column 17.
      {28.443f, 1234.5f, ".", "  28.443    1234.5 "},
      {30.0f, 987.0f, ".", "  30         987   "},
      {100.125f, 123456.7f, ".", " 100.125  123456.7 "},
      {28.4434f, 1234.567f, ".", "  28.443    1234.57"},  // rounded to 3 and 2 decimals
      {28.443f, 1234.5f, ",", "  28,443    1234,5 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(EditListingLine(c.x, c.y, c.sep), c.line);
  }
}

// Ten points at 10, 11, ... 19 with intensities 100, 200, ... 1000.
class EditTest : public test::WorkFixture {
 protected:
  void SetUp() override {
    FillBuffer(s, 1, 10, 10, 1, [](int i) { return 100.0f * i; });
    Open(10, 19, 0, 1000);
  }
  // Edit, then the listing of [xmin, xmax] as the selection's OK makes it.
  void List(float xmin, float xmax) {
    WorkEdit(s, st);
    st.SelXmin = xmin, st.SelXmax = xmax;
    ListEditPortion(s, ui, st, 1, s.Buf[1].NPtsTemp, xmin, xmax);
  }
  float Y(int i) const { return s.Buf[1].YTemp[i].f(); }
};

TEST_F(EditTest, PortionBounds) {
  struct Case {
    float xmin, xmax;
    int first, last, count;
  } cases[] = {
      {12.5f, 15.0f, 4, 6, 3},    // the right bound on a point ends there
      {12.5f, 15.5f, 4, 6, 3},    // otherwise before the first point beyond
      {17.5f, 30.0f, 9, 10, 2},   // past the last point: the last point
      {10.0f, 19.0f, 1, 10, 10},  // both bounds on points
      {12.2f, 12.8f, 0, 0, 0},    // between two points: no portion
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xmin);
    const EditPortion r = FindEditPortion(s.Buf[1], 10, c.xmin, c.xmax);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.last, c.last);
    EXPECT_EQ(r.count, c.count);
  }
}

TEST_F(EditTest, ListingAndButtons) {
  WorkEdit(s, st);
  for (WorkButton k : {WorkButton::Zoom, WorkButton::Unzoom, WorkButton::Edit, WorkButton::Mod,
                       WorkButton::ManExpl, WorkButton::Print, WorkButton::Bitmap,
                       WorkButton::Save, WorkButton::Main})
    EXPECT_FALSE(On(k));
  EXPECT_TRUE(st.SavedManExplEnabled);
  EXPECT_EQ(st.EditMode, True);
  EXPECT_TRUE(st.view.shape.visible);

  // The selection's OK lists the portion.
  WorkMouseDown(s, ui, st, pic, 1, test::FigX(12.5, 10, 19), 80);
  WorkMouseUp(s, ui, st, 1, test::FigX(15, 10, 19), 80);
  ASSERT_TRUE(st.view.selectionConfirmVisible);
  EXPECT_FLOAT_EQ(s.Buf[1].YMaxTemp.f(), 1000.0f);  // an edit selection leaves the top
  EXPECT_FALSE(WorkSelectionOk(s, ui, st, pic));
  EXPECT_TRUE(st.view.editFrameVisible);
  EXPECT_FALSE(st.view.acceptEnabled);
  EXPECT_FALSE(st.view.editCancelEnabled);
  EXPECT_EQ(st.EditMode, False);
  EXPECT_EQ(st.EditFirst, 4);
  EXPECT_EQ(st.EditLast, 6);
  EXPECT_EQ(st.view.editListing,
            "  X          Y \r\n"
            "  13         400   \r\n"
            "  14         500   \r\n"
            "  15         600   \r\n");
  EXPECT_EQ(s.Edit.EditLines[1], "  13         400   ");
  EXPECT_TRUE(pic.lines().empty());  // nothing redrawn

  // A press in the figure now selects nothing.
  WorkMouseDown(s, ui, st, pic, 1, 50, 50);
  WorkMouseUp(s, ui, st, 1, 80, 50);
  EXPECT_FALSE(st.view.selectionConfirmVisible);

  // Quit Edit gives the commands back, Man. Expl. as it was.
  WorkQuitEdit(s, ui, st);
  EXPECT_FALSE(st.view.editFrameVisible);
  for (WorkButton k : {WorkButton::Zoom, WorkButton::Edit, WorkButton::Mod, WorkButton::ManExpl,
                       WorkButton::Print, WorkButton::Bitmap, WorkButton::Save, WorkButton::Main})
    EXPECT_TRUE(On(k));
  EXPECT_FALSE(On(WorkButton::Unzoom));
}

// The window was opened by a road that showed one profile; a Multiprofile
// road that counts two meanwhile does not take Edit and Save away from it.
TEST_F(EditTest, ALaterRoadShowingSeveralProfilesLeavesEditAndSave) {
  ASSERT_EQ(s.NSelected, 1);
  s.NSelected = 2;
  List(12.5, 15);
  WorkQuitEdit(s, ui, st);
  EXPECT_TRUE(On(WorkButton::Edit));
  EXPECT_TRUE(On(WorkButton::Save));
  // Opened while several are shown, the window keeps them off.
  WorkLoad(s, ui, st, 1);
  s.NSelected = 1;
  List(12.5, 15);
  WorkQuitEdit(s, ui, st);
  EXPECT_FALSE(On(WorkButton::Edit));
  EXPECT_FALSE(On(WorkButton::Save));
}

TEST_F(EditTest, NoPointSelectedListsOnlyTheHeader) {
  List(12.2f, 12.8f);
  EXPECT_EQ(st.EditCount, 0);
  EXPECT_EQ(st.view.editListing, "  X          Y \r\n");
  WorkEditShowChanges(s, ui, st, pic);
  EXPECT_TRUE(pic.lines().empty());
  WorkEditAccept(s, ui, st, pic);
  for (int i = 1; i <= 10; ++i) EXPECT_FLOAT_EQ(Y(i), 100.0f * i);
}

TEST_F(EditTest, ReadingBackMatchesLinesByPosition) {
  List(12.5f, 15.0f);  // points 4, 5, 6
  struct Case {
    const char* what;
    const char* sep;
    std::string text;
    float x[3], y[3];
  } cases[] = {
      {"changed y, header edited", ".",
       "whatever\r\n  13   450.5\r\n  14   500\r\n  15   600\r\n",
       {13, 14, 15}, {450.5f, 500, 600}},
      {"a deleted line shifts; the point without a line keeps its values", ".",
       "  X          Y \r\n  14   500\r\n  15   600\r\n",
       {14, 15, 15}, {500, 600, 600}},
      {"a last line without its CR LF is not read", ".",
       "  X          Y \r\n  13   400\r\n  14   500\r\n  15   999",
       {13, 14, 15}, {400, 500, 600}},
      {"a lone CR is dropped; a missing number is 0", ".",
       "  X          Y \r\n  13 \r  410\r\n  14\r\n  x  15  600\r\n",
       {13, 14, 15}, {410, 0, 600}},
      {"a comma system reads its own listing and typed commas", ",",
       "  X          Y \r\n  13,5    400,25 \r\n  14  5\r\n  15,1,7\r\n",
       {13.5f, 14, 15}, {400.25f, 5, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.separator = c.sep;
    st.view.editListing = c.text;
    ReadEditListing(s, ui, st);
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(s.Edit.EditNewX[k + 1], c.x[k]) << k;
      EXPECT_FLOAT_EQ(s.Edit.EditNewY[k + 1], c.y[k]) << k;
    }
  }
}

TEST_F(EditTest, ShowCancelAccept) {
  List(12.5f, 15.0f);
  // Raise point 5 (x 14) to 800.
  st.view.editListing = "  X          Y \r\n  13 400\r\n  14 800\r\n  15 600\r\n";
  WorkEditShowChanges(s, ui, st, pic);
  EXPECT_TRUE(st.view.acceptEnabled);
  EXPECT_TRUE(st.view.editCancelEnabled);
  EXPECT_FALSE(st.view.shape.visible);
  // Two segments in magenta: X = 20 + (x - 10) * 95 / 9, Y = 15 + y * 0.07125.
  auto m = LinesOf(kMagenta);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NEAR(m[0].x1, 20 + 3 * 95.0 / 9, 1e-9);
  EXPECT_NEAR(m[0].y1, 15 + 400 * 0.07125, 1e-9);
  EXPECT_NEAR(m[0].y2, 15 + 800 * 0.07125, 1e-9);
  EXPECT_NEAR(m[1].x2, 20 + 5 * 95.0 / 9, 1e-9);

  // Cancel wipes the magenta curve in white, draws the old one in black
  // and lists the old values again; Accept then changes nothing.
  pic.clearOps();
  WorkEditCancel(s, ui, st, pic);
  ASSERT_EQ(LinesOf(kWhite).size(), 2u);
  EXPECT_NEAR(LinesOf(kWhite)[0].y2, 15 + 800 * 0.07125, 1e-9);
  ASSERT_EQ(LinesOf(kBlack).size(), 2u);
  EXPECT_NEAR(LinesOf(kBlack)[0].y2, 15 + 500 * 0.07125, 1e-9);
  EXPECT_EQ(st.view.editListing.substr(st.view.editListing.find("\r\n") + 2, 19), "  13         400   ");
  EXPECT_NE(st.view.editListing.find("  14         500   \r\n"), std::string::npos);
  WorkEditAccept(s, ui, st, pic);
  EXPECT_FLOAT_EQ(Y(5), 500.0f);

  // Show changes then Accept writes the listing into the working profile
  // and redraws; the window and the change test are left alone.
  st.view.editListing = "  X          Y \r\n  13 400\r\n  14 800\r\n  15 650\r\n";
  WorkEditShowChanges(s, ui, st, pic);
  pic.clearOps();
  WorkEditAccept(s, ui, st, pic);
  EXPECT_FLOAT_EQ(Y(4), 400.0f);
  EXPECT_FLOAT_EQ(Y(5), 800.0f);
  EXPECT_FLOAT_EQ(Y(6), 650.0f);
  EXPECT_FLOAT_EQ(Y(7), 700.0f);
  EXPECT_EQ(pic.ops.at(0).kind, CanvasOp::Cls);
  EXPECT_FLOAT_EQ(s.Buf[1].YMaxTemp.f(), 1000.0f);
  EXPECT_FALSE(On(WorkButton::Main));
  // A later Cancel goes back to the accepted values, not to the first ones.
  WorkEditCancel(s, ui, st, pic);
  EXPECT_NE(st.view.editListing.find("  14         800   \r\n"), std::string::npos);
  WorkEditAccept(s, ui, st, pic);
  EXPECT_FLOAT_EQ(Y(5), 800.0f);
  WorkQuitEdit(s, ui, st);
  EXPECT_FALSE(On(WorkButton::Unzoom));  // intensities alone are no change

  // Moving the first point sideways is a change for Undo-Zoom.
  List(9.5f, 10.5f);
  st.view.editListing = "  X          Y \r\n  9.5 100\r\n";
  WorkEditShowChanges(s, ui, st, pic);
  WorkEditAccept(s, ui, st, pic);
  EXPECT_FLOAT_EQ(s.Buf[1].XTemp[1].f(), 9.5f);
  WorkQuitEdit(s, ui, st);
  EXPECT_TRUE(On(WorkButton::Unzoom));
}

TEST_F(EditTest, ChangeAll) {
  List(12.5f, 15.0f);
  ui.inputs.push_back("2.5");
  WorkEditChangeAll(s, ui, st);
  ASSERT_EQ(ui.callsOf("input").size(), 1u);
  EXPECT_EQ(ui.callsOf("input")[0].text, "Give K\n(real number)");
  EXPECT_EQ(ui.callsOf("input")[0].title, "Y = K");
  EXPECT_EQ(ui.callsOf("input")[0].defaultText, "0");
  EXPECT_EQ(st.view.editListing, " X        Y \r\n13       2.5\r\n14       2.5\r\n15       2.5\r\n");
  EXPECT_FLOAT_EQ(s.Edit.EditNewY[2], 2.5f);
  // Accept writes what Change all set; the buttons stay as they were.
  EXPECT_FALSE(st.view.acceptEnabled);
  WorkEditAccept(s, ui, st, pic);
  EXPECT_FLOAT_EQ(Y(4), 2.5f);
  EXPECT_FLOAT_EQ(Y(6), 2.5f);
  EXPECT_FLOAT_EQ(Y(7), 700.0f);

  const std::string before = st.view.editListing;
  ui.inputs.push_back("");  // Cancel
  WorkEditChangeAll(s, ui, st);
  EXPECT_EQ(st.view.editListing, before);
  // Not a number: refused and asked again, the text offered for mending.
  ui.inputs.push_back("abc");
  ui.inputs.push_back("0");
  WorkEditChangeAll(s, ui, st);
  EXPECT_EQ(ui.callsOf("input").back().defaultText, "abc");
  EXPECT_EQ(st.view.editListing, " X        Y \r\n13       0\r\n14       0\r\n15       0\r\n");
  ui.separator = ",";
  ui.inputs.push_back("0,5");
  WorkEditChangeAll(s, ui, st);
  EXPECT_FLOAT_EQ(s.Edit.EditNewY[1], 0.5f);
  EXPECT_EQ(st.view.editListing.substr(14, 12), "13       0,5");
}

TEST(EditLimit, ALongPortionStopsTheListingWithAMessage) {
  auto store = std::make_unique<ProfileStore>();
  ProfileStore& s = *store;
  test::ScriptedUi ui;
  WorkState st;
  FillBuffer(s, 1, 3501, 10.0, 0.02, [](int i) { return static_cast<float>(i); });
  s.CurBuf = 1;
  WorkLoad(s, ui, st, 1);
  ListEditPortion(s, ui, st, 1, 3501, 10, 80);
  // A header of 17 characters and lines of 21: the 952nd line brings the
  // text to 17 + 21 * 952 = 20009 characters.
  EXPECT_EQ(st.view.editListing.size(), 20009u);
  EXPECT_EQ(st.EditCount, 3501);
  EXPECT_EQ(st.EditLast, 3501);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.lastMessage()->title, "Warning");
  EXPECT_EQ(ui.lastMessage()->icon, MsgIcon::Information);
  EXPECT_EQ(ui.lastMessage()->text,
            "A too long portion of the profile has been selected.\n"
            "For speeding up operations it is better to chose one short portion at a time.");
  // Reading back: the points without a line keep their values.
  ReadEditListing(s, ui, st);
  EXPECT_FLOAT_EQ(s.Edit.EditNewY[952], 952.0f);
  EXPECT_FLOAT_EQ(s.Edit.EditNewY[3501], 3501.0f);
  EXPECT_FLOAT_EQ(s.Edit.EditNewX[3501], 80.0f);
}

}  // namespace
}  // namespace torvel
