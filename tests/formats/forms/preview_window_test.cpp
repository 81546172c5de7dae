// The preview window Form4 (profile and calibration-file modes) and the
// Format window Form7, on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "formats/forms/format_window.h"
#include "formats/forms/preview_window.h"
#include "formats/format_choice.h"
#include "shell/forms/app.h"
#include "shell/forms/help_window.h"
#include "shell/forms/pickers.h"
#include "support/app_fixture.h"
#include "support/scripted_ui.h"
#include "support/temp_files.h"

using namespace torvel;
using torvel::test::AppTest;
using torvel::test::ScriptedUi;
using torvel::test::flush;
using torvel::test::TempDir;

namespace {

class PreviewWindow : public AppTest {
 public:
  TempDir tmp;

  // Earlier coefficients of buffer b: 100 + k.
  void Calibrated(int b) {
    for (int k = 1; k <= CalCoefs; ++k) store->Buf[b].CalCoef[k] = 100.0 + k;
  }
  void ExpectUncalibratedChange(int b) {
    for (int k = 1; k <= CalCoefs; ++k) EXPECT_EQ(store->Buf[b].CalCoef[k], 100.0 + k) << k;
  }
  std::string calib = std::string(TORVEL_TEST_DATA) + "/formats/calib.cal";
};

TEST_F(PreviewWindow, ShowsTheCutFile) {
  std::string bytes;
  for (int i = 1; i <= 41; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  store->FileName = tmp.write("f.txt", bytes);
  ASSERT_TRUE(ShowPreview(*app));
  Form4* f = shown<Form4>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), "Form4");
  EXPECT_EQ(f->cmdOK->text(), "OK");
  EXPECT_EQ(f->cmdCancel->text(), "Cancel");
  QString text = f->Text1->toPlainText();
  EXPECT_TRUE(text.startsWith(QString::fromStdString(FixedTitle("line 1") + "\n")));
  EXPECT_TRUE(text.contains("etc.......\netc.......\netc.......\n ine 32\nline 33\n"));
  EXPECT_TRUE(text.endsWith("line 41\n"));
  EXPECT_FALSE(f->calibrationMode());

  f->cmdCancel->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form4>());
  EXPECT_FALSE(app->windows.isLoaded<Form7>());
}

TEST_F(PreviewWindow, OkOpensTheFormatWindowForLoading) {
  store->FileName = calib;
  ASSERT_TRUE(ShowPreview(*app));
  store->FileName = "changed by another road";
  shown<Form4>()->cmdOK->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form4>());
  Form7* f = shown<Form7>();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->saving());
  EXPECT_EQ(store->FileName, calib);  // the file previewed goes on
  EXPECT_EQ(f->Label1->text(), "Format specifications");
  for (int k = 1; k <= FormatOptions; ++k) {
    EXPECT_EQ(f->Option[k]->text().toStdString(), FormatOptionCaption(FormatOptionAt(k)));
    EXPECT_EQ(f->Command[k]->text(), "?");
  }
  f->Option[FormatOptionCode(FormatOption::OneColumn)]->click();
  flush();
  EXPECT_EQ(store->InpFormat, FormatOptionCode(FormatOption::OneColumn));
  EXPECT_FALSE(app->windows.isLoaded<Form7>());
  ASSERT_NE(shown<Form10>(), nullptr);
  EXPECT_EQ(shown<Form10>()->road(), Form10::Road::Load);
}

TEST_F(PreviewWindow, CalibrationFileIsReadIntoTheRequestingBuffer) {
  store->CurBuf = 4;  // the request names its buffer; CurBuf does not count
  Calibrated(2);
  ui.files = {calib};
  AskCalibrationFile(*app, 2);
  EXPECT_EQ(store->AbortFlag, 0);
  EXPECT_EQ(store->CalFileMode, True);
  Form4* f = shown<Form4>();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->calibrationMode());
  store->CurBuf = 5;  // another road chose a buffer meanwhile
  f->cmdOK->click();
  flush();
  EXPECT_EQ(store->CalFileMode, False);
  EXPECT_FALSE(app->windows.isLoaded<Form4>());
  EXPECT_FALSE(app->windows.isLoaded<Form7>());
  // README: singles 10.5, 0.0245, -1.2E-07, 3.5E-12 widened; 5..7 kept.
  EXPECT_EQ(store->Buf[2].CalCoef[1], static_cast<double>(10.5f));
  EXPECT_EQ(store->Buf[2].CalCoef[4], static_cast<double>(3.5E-12f));
  EXPECT_EQ(store->Buf[2].CalCoef[5], 105.0);
  EXPECT_EQ(store->Buf[5].CalCoef[1], 0.0);
  EXPECT_EQ(store->Buf[4].CalCoef[1], 0.0);
  EXPECT_EQ(store->AbortFlag, 0);
}

TEST_F(PreviewWindow, CalibrationGivenUp) {
  store->CurBuf = 1;
  Calibrated(1);
  // Cancel in the preview: nothing read, nothing told.
  ui.files = {calib};
  AskCalibrationFile(*app, 1);
  shown<Form4>()->cmdCancel->click();
  flush();
  EXPECT_EQ(store->AbortFlag, 0);
  EXPECT_EQ(store->CalFileMode, False);
  ExpectUncalibratedChange(1);
  // The close box: the same.
  ui.files = {calib};
  AskCalibrationFile(*app, 1);
  shown<Form4>()->close();
  flush();
  EXPECT_EQ(store->CalFileMode, False);
  ExpectUncalibratedChange(1);
  // A cancelled dialog is a failed request.
  ui.files = {std::nullopt};
  AskCalibrationFile(*app, 1);
  EXPECT_EQ(store->AbortFlag, 1);
  EXPECT_EQ(store->CalFileMode, False);
  EXPECT_FALSE(app->windows.isLoaded<Form4>());
  // So is a file that cannot be read, with an "Error" box naming it.
  store->AbortFlag = 0;
  ui.clear();
  ui.files = {tmp.path("missing.cal")};
  AskCalibrationFile(*app, 1);
  EXPECT_EQ(store->AbortFlag, 1);
  EXPECT_EQ(store->CalFileMode, False);
  EXPECT_FALSE(app->windows.isLoaded<Form4>());
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->title, "Error");
  EXPECT_EQ(ui.lastMessage()->text.rfind(tmp.path("missing.cal") + "\n", 0), 0u);
  ExpectUncalibratedChange(1);
}

// After the "Error!!" message the preview closes, so that a second OK cannot
// take the calibration file on to the Format window as a profile.
TEST_F(PreviewWindow, IrregularCalibrationFile) {
  store->CurBuf = 3;
  Calibrated(3);
  std::string bad = tmp.write("bad.cal", "title\r\n10\r\n0.05 0.01\r\n");
  ui.files = {bad};
  AskCalibrationFile(*app, 1);
  shown<Form4>()->cmdOK->click();
  flush();
  ASSERT_NE(ui.lastMessage(), nullptr);
  EXPECT_EQ(ui.lastMessage()->text, "Error!!\nSomething irregular in reading " + bad + " file.");
  EXPECT_FALSE(app->windows.isLoaded<Form4>());
  EXPECT_FALSE(app->windows.isLoaded<Form7>());
  EXPECT_EQ(store->CalFileMode, False);
  ExpectUncalibratedChange(3);
}

// A Load's preview is built afresh for the new file.
TEST_F(PreviewWindow, ShownAgainIsRebuilt) {
  store->FileName = tmp.write("a.txt", "first\r\n");
  ASSERT_TRUE(ShowPreview(*app));
  store->FileName = tmp.write("b.txt", "second\r\n");
  ASSERT_TRUE(ShowPreview(*app));
  flush();
  EXPECT_TRUE(shown<Form4>()->Text1->toPlainText().startsWith("second"));
}

TEST_F(PreviewWindow, HelpButtonsShowTheirTexts) {
  for (int k = 1; k <= 67; ++k) store->HelpText[k] = "help text " + std::to_string(k);
  OpenFormatWindow(*app);
  const int helpSlot[] = {0, 9, 10, 11, 12, 57, 58, 59};
  for (int k = 1; k <= 7; ++k) {
    shown<Form7>()->Command[k]->click();
    flush();
    Form5* help = shown<Form5>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Text1->toPlainText().toStdString(), "help text " + std::to_string(helpSlot[k]));
  }
  EXPECT_NE(shown<Form7>(), nullptr);  // the Format window stays
}

}  // namespace
