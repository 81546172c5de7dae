// The main roads end to end, as a user clicks them: Load through the preview,
// the Format window and the one-buffer picker into Display and Work; Save
// through the picker, the save dialog and the Format window; Display through
// the several-buffer picker; Profile manipulation and Fit; the abandoned
// roads. Dialogs are answered by the scripted Ui.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>

#include "app/navigator.h"
#include "display/forms/card_viewer.h"
#include "display/forms/display_and_work.h"
#include "display/forms/multiprofile.h"
#include "fitting/forms/peak_fit.h"
#include "formats/forms/format_window.h"
#include "formats/forms/preview_window.h"
#include "processing/forms/profile_manipulation.h"
#include "shell/forms/app.h"
#include "shell/forms/main_menu.h"
#include "shell/forms/pickers.h"
#include "shell/forms/wavelength_dialog.h"
#include "support/app_fixture.h"
#include "support/scripted_ui.h"
#include "support/temp_files.h"
#include "support/real_data.h"

using namespace torvel;
using torvel::test::ReadBytes;
using torvel::test::MenuAppTest;
using torvel::test::ScriptedUi;
using torvel::test::flush;
using torvel::test::TempDir;

namespace {

std::string Data(const std::string& name) {
  return std::string(TORVEL_TEST_DATA) + "/formats/" + name;
}

const char* kPointLimit =
    "Profile with more than 8000 points.\nNot allowed in the present version of the "
    "program.\nReturn to main menu.";

class Roads : public MenuAppTest {
 public:
  TempDir tmp;
  // Load Profile from disk: file dialog, preview OK, format option, buffer.
  void Load(const std::string& path, FormatOption option, int b) {
    ui.files.push_back(path);
    menu->cmdInp->click();
    flush();
    Form4* preview = shown<Form4>();
    ASSERT_NE(preview, nullptr);
    preview->cmdOK->click();
    flush();
    Form7* format = shown<Form7>();
    ASSERT_NE(format, nullptr);
    format->Option[FormatOptionCode(option)]->click();
    flush();
    Form10* picker = shown<Form10>();
    ASSERT_NE(picker, nullptr);
    picker->opt[b]->click();
    flush();
  }
  // Save Profile on disk: buffer, save dialog, format option.
  void Save(int b, const std::string& path, FormatOption option) {
    menu->cmdOut->click();
    flush();
    ASSERT_NE(shown<Form10>(), nullptr);
    ui.files.push_back(path);
    shown<Form10>()->opt[b]->click();
    flush();
    ASSERT_NE(shown<Form7>(), nullptr);
    shown<Form7>()->Option[FormatOptionCode(option)]->click();
    flush();
  }
  void ExpectNoRoad() {
    EXPECT_EQ(store->SaveMode, False);
    EXPECT_EQ(store->DispMode, False);
    EXPECT_EQ(store->ManipMode, False);
    EXPECT_EQ(store->FitMode, False);
    EXPECT_EQ(store->CalFileMode, False);
    EXPECT_FALSE(app->windows.isLoaded<Form4>());
    EXPECT_FALSE(app->windows.isLoaded<Form7>());
    EXPECT_FALSE(app->windows.isLoaded<Form10>());
  }
};

TEST_F(Roads, LoadShowsTheProfileInDisplayAndWork) {
  // An occupied buffer c is replaced without a question.
  store->Buf[3].Title = FixedTitle("older");
  store->Buf[3].NPtsPerm = 2;
  ui.files.push_back(Data("twocol.txt"));
  menu->cmdInp->click();
  flush();
  Form4* preview = shown<Form4>();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->Text1->toPlainText().startsWith("Silicon 111 region, two columns"));
  preview->cmdOK->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form4>());
  Form7* format = shown<Form7>();
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->windowTitle(), "Format");
  for (int k = 1; k <= 7; ++k) {
    EXPECT_FALSE(format->Option[k]->isChecked());
    EXPECT_TRUE(format->Option[k]->isEnabled());
  }
  format->Option[FormatOptionCode(FormatOption::TwoColumns)]->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form7>());
  Form10* picker = shown<Form10>();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->Text[3]->text().trimmed(), "older");
  EXPECT_EQ(picker->Text[1]->text(), " Empty");
  picker->opt[3]->click();
  flush();

  EXPECT_EQ(store->InpFormat, FormatOptionCode(FormatOption::TwoColumns));
  EXPECT_EQ(store->CurBuf, 3);
  const ProfileBuffer& p = store->Buf[3];
  EXPECT_EQ(p.Title, FixedTitle("Silicon 111 region, two columns"));
  EXPECT_EQ(p.NPtsPerm, 6);
  EXPECT_EQ(p.NPtsTemp, 6);
  EXPECT_EQ(p.XMinPerm.f(), 28.3f);
  EXPECT_EQ(p.XMaxPerm.f(), 28.4f);
  Form6* work = shown<Form6>();
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(work->buffer(), 3);
  EXPECT_EQ(work->Text5->text().toStdString(), p.Title);
  EXPECT_FALSE(ui.isBusy());
  ExpectNoRoad();
  EXPECT_TRUE(ui.messageTexts().empty());
}

// The extension is never looked at: the option clicked decides.
TEST_F(Roads, TheOptionNotTheExtensionDecides) {
  std::string dat = tmp.write("scan.dat", ReadBytes(Data("onecol.txt")));
  Load(dat, FormatOption::OneColumn, 1);
  EXPECT_EQ(store->Buf[1].FileFormat, FileFormatCode(FileFormat::OneColumn));
  EXPECT_EQ(store->Buf[1].NPtsPerm, 7);
}

TEST_F(Roads, RefusedFileLeavesTheBuffer) {
  Load(Data("twocol.txt"), FormatOption::TwoColumns, 2);
  app->windows.close<Form6>();
  flush();
  std::string big = "T\r\n1\r\n";
  for (int i = 1; i <= 8001; ++i) big += std::to_string(i) + " 5\r\n";
  Load(tmp.write("big.txt", big), FormatOption::TwoColumns, 2);
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->text, kPointLimit);
  EXPECT_EQ(store->Buf[2].Title, FixedTitle("Silicon 111 region, two columns"));
  EXPECT_EQ(store->Buf[2].NPtsPerm, 6);
  EXPECT_FALSE(app->windows.isLoaded<Form6>());
  EXPECT_TRUE(shown<Form1>());
  ExpectNoRoad();
}

TEST_F(Roads, UnreadableFileEndsTheLoadAtThePreview) {
  std::string missing = tmp.path("gone.txt");
  ui.files.push_back(missing);
  menu->cmdInp->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form4>());
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_EQ(ui.lastMessage()->text.rfind(missing + "\n", 0), 0u);
}

// A falling two-column file cannot be drawn: it is refused at load with an
// "Error" box, the buffer stays empty, Display and Work does not open and
// the road ends.
TEST_F(Roads, ProfileThatCannotBeDrawn) {
  const std::string path = tmp.write("fall.txt", "T\r\n1\r\n9 1\r\n8 2\r\n7 3\r\n");
  Load(path, FormatOption::TwoColumns, 1);
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_EQ(ui.lastMessage()->text.rfind(path + "\nThe abscissae fall at point 2", 0), 0u);
  EXPECT_EQ(store->Buf[1].NPtsPerm, 0);
  EXPECT_EQ(shown<Form6>(), nullptr);
  ExpectNoRoad();
}

TEST_F(Roads, SaveAndLoadBackTheSamePoints) {
  Load(Data("onecol.txt"), FormatOption::OneColumn, 1);
  Load(Data("twocol.txt"), FormatOption::TwoColumns, 2);
  Save(1, tmp.path("one.txt"), FormatOption::OneColumn);
  EXPECT_FALSE(app->windows.isLoaded<Form7>());
  EXPECT_EQ(store->SaveMode, False);
  EXPECT_EQ(ReadBytes(tmp.path("one.txt")), ReadBytes(Data("onecol.txt")));
  Save(2, tmp.path("two.txt"), FormatOption::TwoColumns);
  EXPECT_EQ(ReadBytes(tmp.path("two.txt")), ReadBytes(Data("twocol.txt")));
  // The dialog preselects "All Files" for these formats.
  for (const auto& c : ui.callsOf("save")) EXPECT_EQ(c.file.filterIndex, 1);
  EXPECT_TRUE(ui.messageTexts().empty());

  Load(tmp.path("two.txt"), FormatOption::TwoColumns, 5);
  EXPECT_EQ(store->Buf[5].NPtsPerm, 6);
  EXPECT_EQ(store->Buf[5].YPerm[4].v, 1480.0);
  ExpectNoRoad();
}

TEST_F(Roads, SaveOverAnExistingFile) {
  Load(Data("twocol.txt"), FormatOption::TwoColumns, 2);
  std::string old = tmp.write("old.txt", "old");
  ui.answers = {MsgAnswer::No};
  menu->cmdOut->click();
  ui.files.push_back(old);
  shown<Form10>()->opt[2]->click();
  flush();
  EXPECT_EQ(ui.lastMessage()->text, "file  " + old + "  already exists!!\n\nOverwrite ?");
  EXPECT_FALSE(app->windows.isLoaded<Form7>());
  EXPECT_EQ(ReadBytes(old), "old");
  ExpectNoRoad();

  // A following Load reads its file normally.
  Load(Data("onecol.txt"), FormatOption::OneColumn, 4);
  EXPECT_EQ(store->Buf[4].NPtsPerm, 7);
  EXPECT_EQ(ReadBytes(old), "old");

  ui.answers = {MsgAnswer::Yes};
  Save(2, old, FormatOption::TwoColumns);
  EXPECT_EQ(ReadBytes(old), ReadBytes(Data("twocol.txt")));
}

TEST_F(Roads, SaveRefusalsKeepTheFormatWindowOpen) {
  Load(tmp.write("var.txt", "T\r\n1\r\n1.00 1\r\n1.02 2\r\n1.04 3\r\n1.07 4\r\n"),
       FormatOption::TwoColumns, 2);
  Save(2, tmp.path("x.dat"), FormatOption::ItalStructures);
  Form7* format = shown<Form7>();
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Variable step");
  EXPECT_FALSE(format->Option[FormatOptionCode(FormatOption::ItalStructures)]->isChecked());
  EXPECT_EQ(store->SaveMode, True);
  // Another option that fits goes through.
  format->Option[FormatOptionCode(FormatOption::Cps120)]->click();  // not a CPS-120 buffer: "Error"
  flush();
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_NE(shown<Form7>(), nullptr);
  shown<Form7>()->Option[FormatOptionCode(FormatOption::TwoColumns)]->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form7>());
  EXPECT_TRUE(test::FileExists(tmp.path("x.dat")));
  ExpectNoRoad();
}

TEST_F(Roads, CardBuffersAreNotSaved) {
  store->Buf[4].Title = FixedTitle("card");
  store->Buf[4].SetFormat(FileFormat::IcddCard);
  menu->cmdOut->click();
  shown<Form10>()->opt[4]->click();
  flush();
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->text, "PDS files (*.aid) cannot be saved");
  EXPECT_EQ(ui.lastMessage()->title, "Warning");
  EXPECT_TRUE(ui.callsOf("save").empty());
  ExpectNoRoad();

  // Were the Format window reached with a card, no option could be clicked.
  store->CurBuf = 4;
  store->SaveMode = True;
  OpenFormatWindow(*app);
  for (int k = 1; k <= 7; ++k) EXPECT_FALSE(shown<Form7>()->Option[k]->isEnabled()) << k;
  for (int k = 1; k <= 7; ++k) EXPECT_TRUE(shown<Form7>()->Command[k]->isEnabled()) << k;
}

// Closing a window of a road with its close box ends the road; a later Load
// reads its file and writes nothing.
TEST_F(Roads, AbandonedRoads) {
  Load(Data("twocol.txt"), FormatOption::TwoColumns, 1);
  app->windows.close<Form6>();
  std::string target = tmp.write("keep.txt", "keep");

  // Save given up in the Format window.
  ui.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
  menu->cmdOut->click();
  ui.files.push_back(target);
  shown<Form10>()->opt[1]->click();
  flush();
  ASSERT_NE(shown<Form7>(), nullptr);
  shown<Form7>()->close();
  flush();
  EXPECT_EQ(store->SaveMode, False);

  // Save given up in the picker.
  menu->cmdOut->click();
  shown<Form10>()->close();
  flush();
  EXPECT_EQ(store->SaveMode, False);

  // Display and manipulation given up in their pickers.
  menu->cmdDisp->click();
  shown<Form11>()->close();
  menu->cmdAnal->click();
  shown<Form10>()->close();
  flush();
  ExpectNoRoad();

  // A load given up at the preview, then one given up at the Format window.
  ui.files.push_back(target);
  menu->cmdInp->click();
  shown<Form4>()->close();
  ui.files.push_back(target);
  menu->cmdInp->click();
  shown<Form4>()->cmdOK->click();
  flush();
  shown<Form7>()->close();
  flush();
  ExpectNoRoad();

  // A load started while a save waits in its Format window reads its file.
  menu->cmdOut->click();
  ui.files.push_back(target);
  shown<Form10>()->opt[1]->click();
  flush();
  ASSERT_NE(shown<Form7>(), nullptr);
  Load(Data("onecol.txt"), FormatOption::OneColumn, 6);
  EXPECT_EQ(store->Buf[6].NPtsPerm, 7);
  EXPECT_EQ(ReadBytes(target), "keep");
  EXPECT_EQ(store->Buf[1].NPtsPerm, 6);
  ExpectNoRoad();
}

TEST_F(Roads, DisplayPicker) {
  Load(Data("twocol.txt"), FormatOption::TwoColumns, 2);
  Load(Data("onecol.txt"), FormatOption::OneColumn, 5);
  app->windows.close<Form6>();
  flush();
  ui.clear();
  menu->cmdDisp->click();
  Form11* picker = shown<Form11>();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->Text[1]->text(), " Empty");
  EXPECT_FALSE(picker->Check[1]->isEnabled());
  EXPECT_TRUE(picker->Check[2]->isEnabled());

  // None ticked: nothing opens.
  picker->Command1->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form11>());
  EXPECT_FALSE(app->windows.isLoaded<Form6>());
  EXPECT_EQ(store->DispMode, False);

  // One: Display and Work without reading any file.
  store->FileName = tmp.path("no-such-file");
  menu->cmdDisp->click();
  shown<Form11>()->Check[5]->setChecked(true);
  shown<Form11>()->Command1->click();
  flush();
  ASSERT_NE(shown<Form6>(), nullptr);
  EXPECT_EQ(shown<Form6>()->buffer(), 5);
  EXPECT_EQ(store->NSelected, 1);
  EXPECT_TRUE(ui.messageTexts().empty());
  app->windows.close<Form6>();
  flush();

  // Two (both files give 1.54056): drawn together in the Multiprofile window.
  ui.clear();
  menu->cmdDisp->click();
  shown<Form11>()->Check[2]->setChecked(true);
  shown<Form11>()->Check[5]->setChecked(true);
  shown<Form11>()->Command1->click();
  flush();
  EXPECT_TRUE(ui.messageTexts().empty());
  ASSERT_NE(shown<Form2>(), nullptr);
  EXPECT_EQ(shown<Form2>()->windowTitle(), "Multiprofile");
  EXPECT_EQ(store->DispList[1], 2);
  EXPECT_EQ(store->DispList[2], 5);
  EXPECT_EQ(store->NSelected, 2);
  EXPECT_FALSE(app->windows.isLoaded<Form6>());
  EXPECT_EQ(store->DispMode, False);
}

TEST_F(Roads, ManipulationAndFitOpenTheirWindows) {
  Load(Data("twocol.txt"), FormatOption::TwoColumns, 2);
  app->windows.close<Form6>();
  store->Buf[2].NPtsTemp = 0;  // the dispatcher copies the profile again
  menu->cmdAnal->click();
  shown<Form10>()->opt[2]->click();
  flush();
  ASSERT_NE(shown<Form12>(), nullptr);
  EXPECT_EQ(shown<Form12>()->windowTitle(), "Profile manipulatuion");
  EXPECT_EQ(store->Buf[2].NPtsTemp, 6);
  EXPECT_FALSE(app->windows.isLoaded<Form6>());
  ExpectNoRoad();

  menu->cmdFit->click();
  shown<Form10>()->opt[2]->click();
  flush();
  ASSERT_NE(shown<Form19>(), nullptr);
  EXPECT_EQ(shown<Form19>()->windowTitle(), "Peak fit");
  ExpectNoRoad();

  // On an empty buffer: the window opens without a figure, Peak fit closes
  // again, the modes end.
  app->windows.close<Form19>();
  menu->cmdFit->click();
  shown<Form10>()->opt[6]->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form19>());
  ExpectNoRoad();
  EXPECT_TRUE(ui.messageTexts().empty());
}

// A card asks for its wavelength in the modal Form33 and opens the card viewer.
TEST_F(Roads, CardLoadAsksTheWavelength) {
  // Answers the modal dialog once it is up, with its opening text.
  QTimer poke;
  int asked = 0;
  QObject::connect(&poke, &QTimer::timeout, [&asked] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<Form33*>(w); d && d->isVisible()) {
        ++asked;
        d->cmdComboOK->click();
      }
  });
  poke.start(5);
  Load(Data("card.aid"), FormatOption::IcddCard, 4);
  poke.stop();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(store->Buf[4].FileFormat, FileFormatCode(FileFormat::IcddCard));
  EXPECT_EQ(store->Buf[4].NPtsPerm, 7);
  EXPECT_EQ(store->Buf[4].Lambda, 1.54184f);  // the opening text
  EXPECT_NEAR(store->Buf[4].XPerm[1].v, 22.224294, 1e-5);  // README
  EXPECT_NE(shown<Form34>(), nullptr);
  EXPECT_FALSE(app->windows.isLoaded<Form6>());
  ExpectNoRoad();
}

// The real scan through the whole road: load into buffer a, save it as one
// and as two columns, load both back with the same points.
TEST_F(Roads, RealScanSavedAndLoadedBack) {
  const std::string nacl = std::string(TORVEL_SHARED_DIR) + "/data/real/nacl01.dat";
  TORVEL_REQUIRE_REAL_DATA(nacl);
  Load(nacl, FormatOption::TwoColumns, 1);
  ASSERT_EQ(store->Buf[1].NPtsPerm, 840);
  ASSERT_NE(shown<Form6>(), nullptr);
  store->Buf[1].Lambda = 1.54056f;  // as the wavelength frame gives it
  Save(1, tmp.path("nacl1.txt"), FormatOption::OneColumn);
  Save(1, tmp.path("nacl2.txt"), FormatOption::TwoColumns);
  Load(tmp.path("nacl1.txt"), FormatOption::OneColumn, 2);
  Load(tmp.path("nacl2.txt"), FormatOption::TwoColumns, 3);
  const ProfileBuffer &a = store->Buf[1], &one = store->Buf[2], &two = store->Buf[3];
  ASSERT_EQ(one.NPtsPerm, 840);
  ASSERT_EQ(two.NPtsPerm, 840);
  EXPECT_EQ(one.Lambda, 1.54056f);
  EXPECT_EQ(two.Lambda, 1.54056f);
  for (int i = 1; i <= 840; ++i) {
    EXPECT_EQ(two.XPerm[i].f(), a.XPerm[i].f()) << i;
    EXPECT_EQ(two.YPerm[i].f(), a.YPerm[i].f()) << i;
    EXPECT_EQ(one.YPerm[i].f(), a.YPerm[i].f()) << i;
    // The one-column file keeps start and step only (step to 5 decimals).
    EXPECT_NEAR(one.XPerm[i].v, a.XPerm[i].v, 5e-4) << i;
  }
  EXPECT_TRUE(ui.messageTexts().empty());
}

// The Format window writes the buffer and the file it was opened with,
// whatever another window does to CurBuf and FileName meanwhile.
TEST_F(Roads, SaveKeepsItsBufferAndFile) {
  Load(Data("twocol.txt"), FormatOption::TwoColumns, 2);
  Load(Data("onecol.txt"), FormatOption::OneColumn, 5);
  menu->cmdOut->click();
  ui.files.push_back(tmp.path("b.txt"));
  shown<Form10>()->opt[2]->click();
  flush();
  ASSERT_NE(shown<Form7>(), nullptr);
  store->CurBuf = 5;
  store->FileName = tmp.path("other.txt");
  shown<Form7>()->Option[FormatOptionCode(FormatOption::TwoColumns)]->click();
  flush();
  EXPECT_EQ(ReadBytes(tmp.path("b.txt")), ReadBytes(Data("twocol.txt")));
  EXPECT_FALSE(test::FileExists(tmp.path("other.txt")));
  ExpectNoRoad();
}

}  // namespace
