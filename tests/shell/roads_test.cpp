// The roads without windows: what each main-menu command, picker, chooser
// and preview step does to the store and which window it names next; the
// dispatcher's read, copy and choice of window.
#include "shell/roads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/profiles.h"
#include "support/scripted_ui.h"

namespace torvel {
namespace {

using test::ScriptedUi;

// Each test gets a new store and scripted Ui. The store is held by pointer so that a test can also
// replace it between rows.
class RoadSteps : public ::testing::Test {
 public:
  std::unique_ptr<ProfileStore> s = std::make_unique<ProfileStore>();
  ScriptedUi ui;
  int closes = 0;  // calls of closeRoadWindows

  // Runs a menu command with a callback that counts how often the windows are closed.
  Step Start(MenuRoad road) {
    return StartMenuRoad(*s, ui, road, [this] { ++closes; });
  }
  void SetAllFlags() {
    for (Flag* f : Flags()) *f = True;
  }
  // The flags the tests compare as a set, so that one left over from another road is noticed.
  std::vector<Flag*> Flags() {
    return {&s->DispMode,  &s->SaveMode,      &s->ManipMode, &s->FitMode,
            &s->CalibMode, &s->CalibNoBuffer, &s->CellMode,  &s->CalFileMode};
  }
  // Buffer b holds a small two-column profile (its working copy empty).
  void Fill(int b, FileFormat format = FileFormat::TwoColumns) {
    // Three points from 20.0 in steps of 0.5, so x ends at 21.0 and y runs 10, 20, 30. Later tests
    // rely on these values.
    test::SetProfile(
        *s, b, 3, 20.0, 0.5, [](int i) { return 10.0f * static_cast<float>(i); }, "scan");
    s->Buf[b].SetFormat(format);
  }
};

// Every command closes the old road's windows, clears every flag and sets
// its own; the step names its first window.
TEST_F(RoadSteps, EveryMenuCommandStartsAfresh) {
  struct Case {
    MenuRoad road;
    Flag ProfileStore::*flag;  // nullptr: none
    Next next;
  };
  const Case cases[] = {
      {MenuRoad::Save, &ProfileStore::SaveMode, Next::BufferPicker},
      {MenuRoad::Display, &ProfileStore::DispMode, Next::DisplayPicker},
      {MenuRoad::Manipulation, &ProfileStore::ManipMode, Next::BufferPicker},
      {MenuRoad::Fit, &ProfileStore::FitMode, Next::BufferPicker},
      {MenuRoad::Erase, nullptr, Next::EraseChooser},
      {MenuRoad::Calibration, &ProfileStore::CalibMode, Next::CalibrationChooser},
      {MenuRoad::RefineCell, &ProfileStore::CellMode, Next::CellChooser},
  };
  Fill(2);  // so that Calibration has a buffer to choose
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.road));
    // Starting with all flags raised shows that the command clears the others, not merely that it
    // sets its own.
    SetAllFlags();
    closes = 0;
    EXPECT_EQ(Start(c.road).next, c.next);
    EXPECT_EQ(closes, 1);
    // Erase has no flag, so own is null, matches no entry, and each flag must then be False.
    Flag* own = c.flag ? &((*s).*c.flag) : nullptr;
    for (Flag* f : Flags()) EXPECT_EQ(*f, f == own ? True : False);
  }
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(RoadSteps, CommandsAreIgnoredWhileADialogIsOpen) {
  SetAllFlags();
  s->FileName = "kept";
  {
    // The scope counts as an open dialog until the block ends. Commands given meanwhile must leave
    // windows, flags and file name as they were.
    Ui::DialogScope open(ui);
    for (MenuRoad r : {MenuRoad::Load, MenuRoad::Save, MenuRoad::Calibration})
      EXPECT_EQ(Start(r).next, Next::Nothing);
  }
  EXPECT_EQ(closes, 0);
  for (Flag* f : Flags()) EXPECT_EQ(*f, True);
  EXPECT_EQ(s->FileName, "kept");
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(RoadSteps, LoadAsksForTheFileThenPreviews) {
  s->FileName = "/earlier.dat";
  s->NSelected = 3;
  // Answers are used in order: a cancelled dialog, an empty name, then a real file.
  ui.files = {std::nullopt, std::string(), std::string("/scan.dat")};
  EXPECT_EQ(Start(MenuRoad::Load).next, Next::Nothing);  // cancelled
  EXPECT_EQ(s->FileName, "/earlier.dat");
  EXPECT_EQ(Start(MenuRoad::Load).next, Next::Nothing);  // an empty name
  EXPECT_EQ(Start(MenuRoad::Load).next, Next::Preview);
  EXPECT_EQ(s->FileName, "/scan.dat");
  // Was 3 before, so the accepted load has set it to a single selection.
  EXPECT_EQ(s->NSelected, 1);
  const auto opens = ui.callsOf("open");
  ASSERT_EQ(opens.size(), 3u);
  EXPECT_EQ(opens[2].file.filter, kLoadFilter);
  EXPECT_EQ(opens[2].file.filterIndex, 2);
  EXPECT_TRUE(ui.messageTexts().empty());
}

// With six empty buffers there is nothing to choose: buffer a is calibrated.
TEST_F(RoadSteps, CalibrationWithoutBuffersSkipsTheChooser) {
  // Any buffer but 1, so that the move to buffer a can be seen.
  s->CurBuf = 4;
  EXPECT_EQ(Start(MenuRoad::Calibration).next, Next::Calibration);
  EXPECT_EQ(s->CurBuf, 1);
  EXPECT_EQ(s->CalibMode, False);
  EXPECT_EQ(s->CalibNoBuffer, False);
}

// The one-buffer picker keeps the road it was opened for: a flag another
// command set since does not turn a load into manipulation.
TEST_F(RoadSteps, PickerFollowsItsOwnRoad) {
  struct Case {
    PickerRoad road;
    Flag manip, fit;
  };
  const Case cases[] = {
      {PickerRoad::Load, False, False},
      {PickerRoad::Manip, True, False},
      {PickerRoad::Fit, False, True},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.road));
    // The road carries its own file and format; the store is then given different ones, as if
    // another command had run while the picker was open.
    const BufferPickerRoad r{c.road, "/mine.txt", FormatOption::TwoColumns};
    SetAllFlags();
    s->FileName = "/other.txt";
    s->SetInpFormat(FormatOption::SiemensBruker);
    const Step st = PickBuffer(*s, ui, r, 5);
    EXPECT_EQ(st.next, Next::LoadProfile);
    EXPECT_EQ(st.buffer, 5);
    EXPECT_EQ(s->CurBuf, 5);
    EXPECT_EQ(s->SaveMode, False);
    EXPECT_EQ(s->DispMode, False);
    EXPECT_EQ(s->ManipMode, c.manip);
    EXPECT_EQ(s->FitMode, c.fit);
    const bool load = c.road == PickerRoad::Load;
    // Only a load writes its file and format back to the store. The other roads work on a buffer
    // already filled and leave both as they find them.
    EXPECT_EQ(s->FileName, load ? "/mine.txt" : "/other.txt");
    EXPECT_EQ(s->InpFormatOption(), load ? FormatOption::TwoColumns : FormatOption::SiemensBruker);

    // After the dispatcher the flags end; a refusal also ends in the menu.
    EXPECT_EQ(ProfileShown(*s, 1).next, Next::ProfileNotShown);
    EXPECT_EQ(s->ManipMode, False);
    EXPECT_EQ(s->FitMode, False);
    // Raised again, because the call above has already cleared them and this one must do so by
    // itself.
    s->ManipMode = s->FitMode = True;
    EXPECT_EQ(ProfileShown(*s, 0).next, Next::Nothing);
    EXPECT_EQ(s->ManipMode, False);
    EXPECT_EQ(s->FitMode, False);
  }
  EXPECT_TRUE(ui.calls.empty());
}

// The flags are raised one after another and none is lowered, which shows their rank: Save beats
// Manip, Manip beats Fit, and Load is what remains when none is set.
TEST_F(RoadSteps, PickerTakesItsRoadFromTheFlags) {
  s->FileName = "/f.udf";
  s->SetInpFormat(FormatOption::Philips);
  EXPECT_EQ(BeginBufferPicker(*s).road, PickerRoad::Load);
  EXPECT_EQ(BeginBufferPicker(*s).file, "/f.udf");
  EXPECT_EQ(BeginBufferPicker(*s).format, FormatOption::Philips);
  s->FitMode = True;
  EXPECT_EQ(BeginBufferPicker(*s).road, PickerRoad::Fit);
  s->ManipMode = True;
  EXPECT_EQ(BeginBufferPicker(*s).road, PickerRoad::Manip);
  s->SaveMode = True;
  EXPECT_EQ(BeginBufferPicker(*s).road, PickerRoad::Save);
}

TEST_F(RoadSteps, SaveRefusesACardAndEndsOnACancelledDialog) {
  const BufferPickerRoad save{PickerRoad::Save, "", FormatOption::ItalStructures};
  Fill(4, FileFormat::IcddCard);
  s->SaveMode = True;
  EXPECT_EQ(PickBuffer(*s, ui, save, 4).next, Next::Nothing);
  // One call in all: the warning appears and no file dialog is opened.
  ASSERT_EQ(ui.calls.size(), 1u);
  EXPECT_EQ(ui.calls[0].text, "PDS files (*.aid) cannot be saved");
  EXPECT_EQ(ui.calls[0].title, "Warning");
  EXPECT_EQ(s->SaveMode, False);

  Fill(2);
  ui.clear();
  s->SaveMode = True;
  ui.files = {std::nullopt, std::string("/new.txt")};
  EXPECT_EQ(PickBuffer(*s, ui, save, 2).next, Next::Nothing);
  EXPECT_EQ(s->SaveMode, False);
  // The cancelled dialog ended the save, so the flag is raised again for the second try.
  s->SaveMode = True;
  EXPECT_EQ(PickBuffer(*s, ui, save, 2).next, Next::FormatWindow);
  // An accepted save keeps its flag for the format window, whereas the card and the cancelled
  // dialog clear it.
  EXPECT_EQ(s->SaveMode, True);
  EXPECT_EQ(s->CurBuf, 2);
  EXPECT_EQ(s->FileName, "/new.txt");
  EXPECT_EQ(ui.callsOf("save").size(), 2u);
  EXPECT_TRUE(ui.messageTexts().empty());
}

TEST_F(RoadSteps, ThePickersCloseBoxEndsOnlyItsRoad) {
  struct Case {
    PickerRoad road;
    Flag ProfileStore::*flag;
  };
  const Case cases[] = {{PickerRoad::Save, &ProfileStore::SaveMode},
                        {PickerRoad::Manip, &ProfileStore::ManipMode},
                        {PickerRoad::Fit, &ProfileStore::FitMode},
                        {PickerRoad::Load, nullptr}};
  for (const Case& c : cases) {
    // Closing the picker must lower one flag at most; with Load none goes down, since that road
    // has no flag.
    SetAllFlags();
    AbandonBufferPicker(*s, c.road);
    Flag* own = c.flag ? &((*s).*c.flag) : nullptr;
    for (Flag* f : Flags()) EXPECT_EQ(*f, f == own ? False : True) << static_cast<int>(c.road);
  }
}

TEST_F(RoadSteps, DisplayPickerByTheNumberTicked) {
  Fill(2);
  Fill(5);
  // Selections left from earlier must not survive: listing the rows clears them, even for empty
  // buffers.
  for (int k = 1; k <= NBuffers; ++k) s->Buf[k].BufSelected = 1;
  const ChooserRows rows = ListDisplayPickerRows(*s);
  for (int k = 1; k <= NBuffers; ++k) {
    EXPECT_EQ(s->Buf[k].BufSelected, 0) << k;
    // Only the buffers filled above can be ticked.
    EXPECT_EQ(rows.enabled[k], k == 2 || k == 5) << k;
  }
  EXPECT_EQ(rows.text[1], " Empty");
  EXPECT_EQ(rows.text[2], s->Buf[2].Title);

  struct Case {
    std::vector<int> ticked;
    Next next;
  };
  const Case cases[] = {
      {{}, Next::Nothing}, {{5}, Next::ShowProfile}, {{2, 5}, Next::Multiprofile}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticked.size());
    BufferMask ticked{};
    for (int k : c.ticked) ticked[k] = true;
    s->DispMode = s->ManipMode = s->FitMode = s->SaveMode = True;
    // A known current buffer: one tick moves it to the ticked buffer, while none or several must
    // leave it at 1.
    s->CurBuf = 1;
    const Step st = PickDisplayBuffers(*s, ticked);
    EXPECT_EQ(st.next, c.next);
    EXPECT_EQ(s->NSelected, static_cast<int>(c.ticked.size()));
    for (int k = 1; k <= NBuffers; ++k) EXPECT_EQ(s->Buf[k].BufSelected, ticked[k] ? 1 : 0);
    EXPECT_EQ(s->DispMode, False);
    // With exactly one tick the other working modes end too, so the profile is shown and not
    // manipulated or fitted.
    if (c.next == Next::ShowProfile) {
      EXPECT_EQ(st.buffer, 5);
      EXPECT_EQ(s->CurBuf, 5);
      EXPECT_EQ(s->ManipMode, False);
      EXPECT_EQ(s->FitMode, False);
    } else {
      EXPECT_EQ(s->CurBuf, 1);
    }
  }
}

// The dispatcher reads only on a load, commits nothing on a refusal, and
// names the road's window.
TEST_F(RoadSteps, DispatchReadsOnlyOnALoadAndNamesTheWindow) {
  struct Case {
    const char* what;
    bool displayOnly;
    Flag manip, fit;
    FileFormat format;
    bool reads;
    Next next;
  };
  // Only a row without displayOnly and without a flag counts as a load and reads. With both flags
  // set manipulation comes before fit, and the card format does not matter, since a card leads to
  // its viewer only on a load.
  const Case cases[] = {
      {"load", false, False, False, FileFormat::TwoColumns, true, Next::DisplayAndWork},
      {"load of a card", false, False, False, FileFormat::IcddCard, true, Next::CardViewer},
      {"display", true, False, False, FileFormat::TwoColumns, false, Next::DisplayAndWork},
      {"manipulation", false, True, False, FileFormat::TwoColumns, false, Next::Manipulation},
      {"fit", false, False, True, FileFormat::TwoColumns, false, Next::PeakFit},
      {"both flags", false, True, True, FileFormat::IcddCard, false, Next::Manipulation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new store for each row keeps the working copy empty, which is what makes workingCopyReset
    // true below.
    s = std::make_unique<ProfileStore>();
    Fill(3, c.format);
    s->ManipMode = c.manip;
    s->FitMode = c.fit;
    int reads = 0;
    // The reader gets the buffer number and returns 0 for success; any other result would be a
    // refusal.
    const Step st = DispatchProfile(*s, 3, c.displayOnly, [&](int b) {
      ++reads;
      EXPECT_EQ(b, 3);
      return 0;
    });
    EXPECT_EQ(reads, c.reads ? 1 : 0);
    EXPECT_EQ(st.next, c.next);
    EXPECT_EQ(st.buffer, 3);
    // The working copy is the permanent profile now; it was empty before.
    EXPECT_TRUE(st.workingCopyReset);
    EXPECT_EQ(s->Buf[3].NPtsTemp, 3);
    EXPECT_EQ(s->Buf[3].YTemp[3].v, 30.0);
    EXPECT_EQ(s->Buf[3].XMaxPerm.v, 21.0);
  }
}

TEST_F(RoadSteps, DispatchRefusals) {
  Fill(2);
  // A nonzero result means the read failed, so the permanent profile must not reach the working
  // copy.
  auto refuse = [](int) { return 1; };
  EXPECT_EQ(DispatchProfile(*s, 2, false, refuse).next, Next::Refused);
  EXPECT_EQ(s->Buf[2].NPtsTemp, 0);  // not copied
  // Buffers run from 1 to 6, so these are the nearest numbers outside on either side.
  for (int b : {0, 7})
    EXPECT_EQ(DispatchProfile(*s, b, true, [](int) { return 0; }).next, Next::Refused) << b;
  // A working copy equal to the permanent profile is not a reset.
  const Step st = DispatchProfile(*s, 2, true, {});
  // The empty reader is allowed because a display-only dispatch never calls it. This first
  // dispatch fills the empty working copy; the second finds it equal and reports no reset.
  EXPECT_TRUE(st.workingCopyReset);
  EXPECT_FALSE(DispatchProfile(*s, 2, true, {}).workingCopyReset);
}

TEST_F(RoadSteps, CalibrationAndBackgroundChooser) {
  Fill(2);
  s->CalibMode = True;
  // The true argument picks for a calibration, which ends CalibMode as it names the calibration
  // window.
  EXPECT_EQ(PickCalibrationOrBkgBuffer(*s, ui, true, 2).next, Next::Calibration);
  EXPECT_EQ(s->CurBuf, 2);
  EXPECT_EQ(s->CalibMode, False);

  // A background store: a calibration still waiting ends, the source is
  // current; a store refused (no background result of buffer b) is told and
  // the source is current again.
  s->CalibMode = s->CalibNoBuffer = True;
  BeginBkgStore(*s, 2);
  EXPECT_EQ(s->CalibMode, False);
  EXPECT_EQ(s->CalibNoBuffer, False);
  EXPECT_EQ(s->SourceBuf, 2);
  EXPECT_EQ(s->CurBuf, 2);
  // Buffer 4 was chosen as the target, yet the refusal leaves source buffer 2 current.
  EXPECT_EQ(PickCalibrationOrBkgBuffer(*s, ui, false, 4).next, Next::Nothing);
  ASSERT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_EQ(s->CurBuf, 2);

  // Moved away on purpose, so that closing the chooser shows the return to SourceBuf, which is
  // still 2.
  s->CurBuf = 5;
  AbandonCalibrationOrBkgChooser(*s, false);
  EXPECT_EQ(s->CurBuf, 2);
  s->CalibMode = s->CalibNoBuffer = True;
  AbandonCalibrationOrBkgChooser(*s, true);
  EXPECT_EQ(s->CalibMode, False);
  EXPECT_EQ(s->CalibNoBuffer, False);
}

TEST_F(RoadSteps, CellChooser) {
  EXPECT_EQ(PickCellBuffer(*s, 3, true).next, Next::CellRefinement);
  EXPECT_EQ(s->CurBuf, 3);
  // The buffer becomes current either way; only the true argument leads on to cell refinement.
  EXPECT_EQ(PickCellBuffer(*s, 4, false).next, Next::Nothing);
  EXPECT_EQ(s->CurBuf, 4);
  s->CellMode = True;
  // With false the flag stays as it is, so a chooser opened for something else does not end a cell
  // road.
  AbandonCellChooser(*s, false);
  EXPECT_EQ(s->CellMode, True);
  AbandonCellChooser(*s, true);
  EXPECT_EQ(s->CellMode, False);
}

// The preview keeps the file and the calibration buffer it was loaded with.
TEST_F(RoadSteps, PreviewOkAndCancel) {
  s->FileName = "/scan.udf";
  s->CurBuf = 2;
  // Taken while CalFileMode is off, so this record stands for a data file; the one taken below is
  // for a calibration file and remembers buffer 2.
  const PreviewRoad data = BeginPreview(*s);
  EXPECT_FALSE(data.calibration);
  s->CalFileMode = True;
  const PreviewRoad cal = BeginPreview(*s);
  EXPECT_TRUE(cal.calibration);
  EXPECT_EQ(cal.calBuffer, 2);

  int readInto = 0;
  auto read = [&readInto](int b) { readInto = b; };
  // The store now names another file. Accepting has to work from the record and put its own file
  // name back.
  s->FileName = "/elsewhere";
  s->SaveMode = True;
  EXPECT_EQ(AcceptPreview(*s, data, read).next, Next::FormatWindow);
  EXPECT_EQ(s->FileName, "/scan.udf");
  EXPECT_EQ(s->SaveMode, False);
  // Still 0: a data preview goes on to the format window and does not call the reader.
  EXPECT_EQ(readInto, 0);

  // A calibration is read at once into its remembered buffer, and CalFileMode ends with it.
  EXPECT_EQ(AcceptPreview(*s, cal, read).next, Next::Nothing);
  EXPECT_EQ(readInto, 2);
  EXPECT_EQ(s->CalFileMode, False);
  readInto = 0;
  AcceptPreview(*s, {"/c.cal", true, 0}, read);  // no buffer to read into
  EXPECT_EQ(readInto, 0);

  s->CalFileMode = True;
  // Cancelling a data preview returns to the main menu and leaves CalFileMode alone. Cancelling a
  // calibration preview clears it and names no window.
  EXPECT_EQ(CancelPreview(*s, data).next, Next::MainMenu);
  EXPECT_EQ(s->CalFileMode, True);
  EXPECT_EQ(CancelPreview(*s, cal).next, Next::Nothing);
  EXPECT_EQ(s->CalFileMode, False);
  s->CalFileMode = True;
  AbandonPreview(*s, cal);
  EXPECT_EQ(s->CalFileMode, False);
  s->CalFileMode = True;
  // A failed preview ends the calibration mode and also sets AbortFlag, which is how it differs
  // from closing the window.
  CalibrationPreviewFailed(*s);
  EXPECT_EQ(s->CalFileMode, False);
  EXPECT_EQ(s->AbortFlag, 1);
}

}  // namespace
}  // namespace torvel
