// The Cell refinement window on its main road: opened from the chooser on
// a buffer with a 2-theta peak list, a cubic trial cell, generation, four
// peaks indexed by pick and triplet, refinement and "Main menu"; the
// opening with no peak list through the input window (OK, Cancel, refusal)
// and the wavelength frame with the calibration request of a channel list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "crystal/forms/cell_peak_input.h"
#include "crystal/forms/cell_refinement.h"
#include "display/forms/picture_box.h"
#include "shell/forms/app.h"
#include "shell/forms/choosers.h"
#include "support/app_fixture.h"
#include "shell/dialogs.h"
#include "support/scripted_ui.h"

using namespace torvel;
using torvel::test::AppTest;
using torvel::test::ScriptedUi;
using torvel::test::flush;

namespace {

class CellWindow : public AppTest {
 public:
  QTemporaryDir dir;

  // The cubic a = 4 lines at 1.54056: 100, 110, 111, 200.
  void FillPeaks(int b, float lambda) {
    ProfileBuffer& p = store->Buf[b];
    p.Title = FixedTitle("cubic");
    const char* pos[] = {"", "22.206", "31.607", "38.968", "45.305"};
    const char* in[] = {"", "40", "100", "30", "20"};
    for (int i = 1; i <= 4; ++i) {
      p.PeakPos[i] = p.PeakChan[i] = pos[i];
      p.PeakInt[i] = in[i];
    }
    p.NPeaks = 4;
    p.Lambda = lambda;
    p.SetFormat(FileFormat::TwoColumns);
  }
  // The chooser's road: Refine cell, buffer b.
  Form26* choose(int b) {
    store->CellMode = True;
    app->windows.open<Form27>().opt[b]->click();
    flush();
    return app->windows.find<Form26>();
  }
  std::string file(const std::string& text) {
    const std::string path = dir.filePath("peaks.pks").toStdString();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

std::string Text(const QLineEdit* t) { return t->text().toStdString(); }

TEST_F(CellWindow, MainRoadFromTrialCellToRefinedCell) {
  FillPeaks(2, 1.54056f);
  Form26* f = choose(2);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->buffer(), 2);
  EXPECT_FALSE(f->Frame3->isVisible());
  EXPECT_TRUE(f->Frame1->isVisible());
  EXPECT_FALSE(f->Frame2->isVisible());
  EXPECT_FALSE(f->Text6->isVisible());
  EXPECT_EQ(f->Text1->text(), QString::fromUtf8("  λ = 1.54056"));
  EXPECT_EQ(Text(f->Text2), "xmin = 17.206");
  EXPECT_EQ(Text(f->Text3), "xmax = 50.305");

  f->Combo2->setCurrentIndex(5);  // "Cubic"
  f->Command2->click();
  EXPECT_FALSE(f->Combo2->isEnabled());
  EXPECT_TRUE(f->Text6->isVisible());
  EXPECT_EQ(Text(f->Text7), " a");
  EXPECT_FALSE(f->Text7->isEnabled());
  EXPECT_FALSE(f->Text9->isEnabled());
  f->Text6->setText("4.02");
  f->Command1->click();
  EXPECT_FALSE(f->Frame1->isEnabled());
  EXPECT_TRUE(f->Frame2->isVisible());
  EXPECT_TRUE(f->Frame4->isVisible());

  f->Text16->setText("5");
  f->Text17->setText("40");
  f->cmdPeakGeneration->click();
  EXPECT_TRUE(f->Text14->toPlainText().startsWith("  22.094   1   0  0\n"))
      << f->Text14->toPlainText().toStdString();

  const CellRefinementState& st = f->state();
  const int hkl[4][3] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {2, 0, 0}};
  const float pos[4] = {22.206f, 31.607f, 38.968f, 45.305f};
  EXPECT_FALSE(f->cmdAccept->isEnabled());
  for (int i = 0; i < 4; ++i) {
    const double X = StickX(st.Axes, CellFigure, st.FigXMin[CellFigure], pos[i]);
    emit f->Picture1->MouseDown(1, 0, X + 0.2, 20);
    EXPECT_EQ(Text(f->Text15), " " + store->Buf[2].PeakPos[i + 1]);
    f->Text18->setText(QString::number(hkl[i][0]));
    f->Text19->setText(QString::number(hkl[i][1]));
    f->Text20->setText(QString::number(hkl[i][2]));
    f->Command4->click();
    EXPECT_TRUE(f->cmdAccept->isEnabled());
    f->cmdAccept->click();
  }
  EXPECT_EQ(Text(f->Text22), "4");
  EXPECT_EQ(st.NAccepted, 4);
  // A pick marks its stick blue; Refuse paints it red again and keeps the
  // accepted reflections.
  {
    const double X = StickX(st.Axes, CellFigure, st.FigXMin[CellFigure], pos[1]);
    emit f->Picture1->MouseDown(1, 0, X, 20);
    const QPointF mid = f->Picture1->canvas().toDevice(
        st.PickMarkX[CellFigure], (st.PickMarkBottom[CellFigure] + st.PickMarkTop[CellFigure]) / 2);
    auto colour = [&] {
      return f->Picture1->canvas().image().pixelColor(mid.toPoint());
    };
    EXPECT_EQ(colour(), QColor(0, 0, 255));
    f->cmdRefuse->click();
    EXPECT_EQ(colour(), QColor(255, 0, 0));
    EXPECT_EQ(st.NAccepted, 4);
  }
  // A changed triplet needs its OK again.
  f->Text18->setText("3");
  emit f->Text18->textEdited("3");
  EXPECT_FALSE(f->cmdAccept->isEnabled());

  f->Command5->click();
  EXPECT_TRUE(f->Frame5->isVisible());
  EXPECT_FALSE(f->Frame4->isVisible());
  EXPECT_EQ(f->Text23->toPlainText(), "Text23");
  f->cmdOptimize->click();
  f->cmdOptimize->click();
  const std::string report = f->Text23->toPlainText().toStdString();
  EXPECT_NE(report.find("\n   a   = 4"), std::string::npos) << report;
  EXPECT_NE(report.find("\n   V  = 64"), std::string::npos) << report;
  EXPECT_NEAR(st.DirectCell[1], 4.0, 2e-4);
  EXPECT_TRUE(ui.callsOf("message").empty());

  f->Command3->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form26>());
  // The fields outlive the window: the next opening keeps the system and
  // the refined cell but no accepted reflection.
  Form26* g = choose(2);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->state().CrystalSystem, CodeOfSystem(CrystalSystem::Cubic));
  EXPECT_EQ(g->state().NAccepted, 0);
  EXPECT_FALSE(g->state().IndexingOn);
}

TEST_F(CellWindow, NoPeakListOffersTheInputWindow) {
  store->Buf[3].Title = FixedTitle("empty list");
  // "yes" is a refusal: the window backs out and the chooser closes it.
  ui.inputs.push_back("yes");
  EXPECT_EQ(choose(3), nullptr);
  ASSERT_EQ(ui.callsOf("input").size(), 1u);
  EXPECT_EQ(ui.calls[0].title, "Input");
  EXPECT_EQ(ui.calls[0].text,
            "No peak was selected or refined in buffer 3.\r\nDo you want to load peak list "
            "from disk ? (Y/N)");
  EXPECT_EQ(store->CurBuf, 0);
  EXPECT_EQ(store->AbortFlag, 0);

  // "y" and a file: the input window shows the lines; OK takes them.
  ui.clear();
  ui.inputs.push_back("y");
  ui.files.push_back(file("12.3 100 3.2\r\n15.1 50 2.1\r\n0 0 0\r\n"));
  Form26* f = choose(3);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->isVisible());
  const torvel::test::UiCall open = ui.callsOf("open").at(0);
  EXPECT_EQ(open.file.fileName, "*.pks");
  EXPECT_EQ(open.file.filter, "All Files (*.*)|*.*| calib. Files (*.pks)|*.pks");
  EXPECT_EQ(open.file.filterIndex, 2);
  Form28* in = app->windows.find<Form28>();
  ASSERT_NE(in, nullptr);
  EXPECT_TRUE(in->isVisible());
  EXPECT_EQ(in->windowTitle(), "Input file (Form28)");
  EXPECT_TRUE(in->Text1->toPlainText().startsWith("12.3 100 3.2"));
  in->cmdOK->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form28>());
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(store->Buf[3].NPeaks, 2);
  EXPECT_EQ(store->Buf[3].PeakPos[2], "15.1");
  EXPECT_EQ(store->Buf[3].XUnits, FileFormatCode(FileFormat::None));
  // Lambda 0: the wavelength frame, the cell frame hidden.
  EXPECT_TRUE(f->Frame3->isVisible());
  EXPECT_FALSE(f->Frame1->isVisible());
  app->windows.close<Form26>();
  flush();

  // Cancel closes both windows and keeps the (empty) list.
  store->Buf[3].NPeaks = 0;
  ui.inputs.push_back("Y");
  ui.files.push_back(file("12.3 100 3.2\r\n"));
  ASSERT_NE(choose(3), nullptr);
  app->windows.find<Form28>()->cmdCancel->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form28>());
  EXPECT_FALSE(app->windows.isLoaded<Form26>());
  EXPECT_EQ(store->Buf[3].NPeaks, 0);

  // A file without a peak is refused at OK and both windows close.
  ui.clear();
  ui.inputs.push_back("y");
  ui.files.push_back(file("0 0 0\r\n"));
  ASSERT_NE(choose(3), nullptr);
  app->windows.find<Form28>()->cmdOK->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form26>());
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.callsOf("message")[0].title, "Error");

  // A cancelled file dialog backs out.
  ui.inputs.push_back("y");
  ui.files.push_back(std::nullopt);
  EXPECT_EQ(choose(3), nullptr);
  EXPECT_FALSE(app->windows.isLoaded<Form28>());
}

// "1,5406" on a "." system is 1.5406 (it used to set 1 silently); "1,5,4"
// is refused and the frame waits.
TEST_F(CellWindow, CommaWavelengthOnAPointSystem) {
  ui.separator = ".";
  FillPeaks(4, 0);
  Form26* f = choose(4);
  ASSERT_NE(f, nullptr);
  f->Combo1->setEditText("1,5,4");
  f->cmdComboOK->click();
  EXPECT_TRUE(f->Frame3->isVisible());
  EXPECT_EQ(store->Buf[4].Lambda, 0.0f);
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  f->Combo1->setEditText("1,5406");
  f->cmdComboOK->click();
  EXPECT_FALSE(f->Frame3->isVisible());
  EXPECT_EQ(store->Buf[4].Lambda, 1.5406f);
  EXPECT_EQ(f->Text1->text(), QString::fromUtf8("  λ = 1.5406"));
  EXPECT_EQ(ui.callsOf("message").size(), 1u);
}

TEST_F(CellWindow, WavelengthFrameAndCalibrationRequest) {
  ui.separator = ",";
  FillPeaks(4, 0);
  Form26* f = choose(4);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->Frame3->isVisible());
  EXPECT_EQ(f->Combo1->count(), 8);
  EXPECT_EQ(f->Combo1->currentText(), "1.54184   (Cu   K-a1+ K-a2)");
  // No number, or one outside 0 < lambda < 10 ("1e40" was kept as
  // 3.4E+38): refused, nothing changed.
  for (const char* text : {"Cu", "1e40", "-1,5", "10"}) {
    ui.clear();
    f->Combo1->setEditText(text);
    f->cmdComboOK->click();
    EXPECT_TRUE(f->Frame3->isVisible());
    EXPECT_EQ(store->Buf[4].Lambda, 0.0f);
    ASSERT_EQ(ui.callsOf("message").size(), 1u) << text;
    if (std::string(text) != "Cu") {
      EXPECT_EQ(ui.calls[0].text, kWavelengthRangeMessage);
    }
  }
  // "1,54056" under ",": the wavelength of the buffer and the window.
  f->Combo1->setEditText("1,54056");
  f->cmdComboOK->click();
  EXPECT_FALSE(f->Frame3->isVisible());
  EXPECT_TRUE(f->Frame1->isVisible());
  EXPECT_EQ(store->Buf[4].Lambda, 1.54056f);
  EXPECT_EQ(f->Text1->text(), QString::fromUtf8("  λ = 1,54056"));
  app->windows.close<Form26>();
  flush();

  // A channel list without calibration asks for the calibration file; with
  // none chosen the wavelength is taken back, the frame stays and the peak
  // list is kept.
  store->Buf[4].Lambda = 0;
  store->Buf[4].SetFormat(FileFormat::Cps120);
  store->Buf[4].XUnits = FileFormatCode(FileFormat::Cps120);  // a channel list
  for (int i = 1; i <= 4; ++i) store->Buf[4].PeakChan[i] = std::to_string(800 * i);
  ui.clear();
  f = choose(4);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(store->Buf[4].XUnits, FileFormatCode(FileFormat::Cps120));
  EXPECT_EQ(Text(f->Text3), "xmax = 4096");
  ui.files.push_back(std::nullopt);
  f->Combo1->setCurrentIndex(1);
  f->cmdComboOK->click();
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.callsOf("message")[0].title, "Communication");
  EXPECT_TRUE(f->Frame3->isVisible());
  EXPECT_TRUE(f->Frame1->isVisible());
  EXPECT_EQ(store->Buf[4].Lambda, 0.0f);
  EXPECT_EQ(store->Buf[4].NPeaks, 4);
  EXPECT_EQ(store->AbortFlag, 0);
  app->windows.close<Form26>();
  flush();

  // With the wavelength known the cell OK asks for the calibration before
  // indexing; without one a pick is refused with a message.
  store->Buf[4].Lambda = 1.54056f;
  ui.clear();
  f = choose(4);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->Frame3->isVisible());
  f->Combo2->setCurrentIndex(5);
  f->Command2->click();
  ui.files.push_back(std::nullopt);
  f->Command1->click();
  EXPECT_TRUE(f->Frame4->isVisible());
  ASSERT_EQ(ui.callsOf("message").size(), 1u);
  EXPECT_EQ(ui.callsOf("message")[0].title, "Communication");
  EXPECT_EQ(store->AbortFlag, 0);
  const CellRefinementState& st = f->state();
  emit f->Picture1->MouseDown(1, 0, StickX(st.Axes, CellFigure, 0, 800), 20);
  EXPECT_EQ(Text(f->Text15), "");
  ASSERT_EQ(ui.callsOf("message").size(), 2u);
  EXPECT_EQ(ui.callsOf("message")[1].title, "Error");
}

}  // namespace
