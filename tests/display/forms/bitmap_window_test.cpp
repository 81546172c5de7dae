// The Bitmap window on a Display and Work figure: the saved file and its
// preview, a cancelled or failed save that never shows the window, the
// window's lifetime across Bitmap commands, printing to a PDF file; and the
// colour dialog "Colors".
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "display/bitmap.h"
#include "display/forms/bitmap_window.h"
#include "display/forms/display_and_work.h"
#include "display/forms/multiprofile.h"
#include "display/forms/picture_box.h"
#include "display/forms/print_colors.h"
#include "display/forms/zoom_window.h"
#include "display/painter_canvas.h"
#include "display/work_fixture.h"
#include "processing/forms/profile_manipulation.h"
#include "shell/forms/app.h"
#include "shell/forms/dispatcher.h"
#include "support/app_fixture.h"
#include "support/images.h"
#include "support/pdf_printer.h"
#include "support/scripted_ui.h"
#include "support/temp_files.h"

using namespace torvel;
using torvel::test::ReadBytes;
using torvel::test::AppTest;
using torvel::test::SamePixels;
using torvel::test::ScriptedUi;
using torvel::test::flush;
using torvel::test::TempDir;
using torvel::test::UiCall;

namespace {

class BitmapWindow : public AppTest {
 public:
  TempDir dir;

  // Display and Work showing 10..80 with intensities rising to 5000.
  Form6& display() {
    test::FillBuffer(*store, 1, 3501, 10.0, 0.02,
                     [](int i) { return static_cast<float>((i - 1) * 5000.0 / 3500); });
    return displayBuffer<Form6>(1);
  }
  Form36* bitmapWindow() {
    flush();
    return app->windows.find<Form36>();
  }
};

TEST_F(BitmapWindow, Form6FigureIsSavedAndPreviewed) {
  Form6& f6 = display();
  const QImage figure = f6.Picture1->canvas().image();
  ASSERT_EQ(figure.size(), QSize(465, 361));
  const std::string path = dir.path("figure.bmp");
  ui.files.push_back(path);
  f6.Command17->click();

  Form36* f = bitmapWindow();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->windowTitle(), "Bitmap");
  EXPECT_EQ(f->Command1->text(), "Print bitmap file");
  EXPECT_EQ(f->Command2->text(), "Exit");
  EXPECT_EQ(f->fileName(), path);
  EXPECT_EQ(store->BitmapSource, BitmapSourceCode(BitmapSource::None));
  EXPECT_TRUE(ui.callsOf("message").empty());
  // The file holds the figure pixel for pixel, and so does the preview.
  const QImage saved(QString::fromStdString(path), "BMP");
  EXPECT_EQ(saved.size(), QSize(465, 361));
  EXPECT_TRUE(SamePixels(saved, figure));
  EXPECT_TRUE(SamePixels(f->bitmap(), figure));
  EXPECT_TRUE(SamePixels(f->Picture1->canvas().image().copy(0, 0, 465, 361), figure));

  // While it is open, a further Bitmap command saves nothing.
  f6.Command17->click();
  EXPECT_EQ(ui.callsOf("save").size(), 1u);
  EXPECT_EQ(store->BitmapSource, BitmapSourceCode(BitmapSource::DisplayAndWork));
  EXPECT_EQ(bitmapWindow(), f);

  // After Exit the next Bitmap command saves again.
  f->Command2->click();
  EXPECT_EQ(bitmapWindow(), nullptr);
  ui.files.push_back(std::nullopt);
  f6.Command17->click();
  EXPECT_EQ(ui.callsOf("save").size(), 2u);
}

TEST_F(BitmapWindow, CancelledSaveNeverShowsTheWindow) {
  Form6& f6 = display();
  ui.files.push_back(std::nullopt);
  f6.Command17->click();
  EXPECT_FALSE(app->windows.isLoaded<Form36>());
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->objectName() == "Form36" && w->isVisible());
  EXPECT_EQ(bitmapWindow(), nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path("")));
  EXPECT_EQ(store->BitmapSource, BitmapSourceCode(BitmapSource::DisplayAndWork));
  EXPECT_TRUE(ui.callsOf("message").empty());
}

TEST_F(BitmapWindow, FailedWriteKeepsTheOldFileAndShowsTheError) {
  Form6& f6 = display();
  const std::string path = dir.write("old.bmp", "old bytes");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);  // cannot be replaced
  ui.files.push_back(path);
  ui.answers.push_back(MsgAnswer::Yes);  // overwrite
  f6.Command17->click();
  EXPECT_EQ(bitmapWindow(), nullptr);
  EXPECT_EQ(ReadBytes(path), "old bytes");
  const UiCall* e = ui.lastMessage();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->title, "Error");
  EXPECT_EQ(e->icon, MsgIcon::Critical);
  EXPECT_EQ(e->text.substr(0, path.size() + 1), path + "\n");
}

// Which windows' pictures a BitmapSource finds: only loaded windows.
TEST_F(BitmapWindow, SourceWindowNotOpenMeansNoFigure) {
  Form6& f6 = display();
  EXPECT_EQ(BitmapSourcePicture(*app, BitmapSource::DisplayAndWork),
            &f6.Picture1->canvas().image());
  for (std::int16_t source : {0, 2, 7, 12, 15})
    EXPECT_EQ(BitmapSourcePicture(*app, BitmapSource{source}), nullptr) << source;

  store->BitmapSource = BitmapSourceCode(BitmapSource::Zoom);  // the Zoom window is not open
  app->windows.open<Form36>();
  EXPECT_EQ(bitmapWindow(), nullptr);
  EXPECT_TRUE(ui.callsOf("save").empty());
  ASSERT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_EQ(ui.messageTexts()[0], kNoFigureText);
}

// Each source finds its own window's picture; the Zoom window's taller
// figure (465 x 369) is saved and previewed whole.
TEST_F(BitmapWindow, EachSourceFindsItsWindowsPicture) {
  Form6& f6 = display();
  Form2& f2 = app->windows.load<Form2>();
  Form12& f12 = app->windows.load<Form12>();
  Form15& f15 = app->windows.load<Form15>();
  EXPECT_EQ(BitmapSourcePicture(*app, BitmapSource::Multiprofile), &f2.Picture1->canvas().image());
  EXPECT_EQ(BitmapSourcePicture(*app, BitmapSource::DisplayAndWork),
            &f6.Picture1->canvas().image());
  EXPECT_EQ(BitmapSourcePicture(*app, BitmapSource::ProfileManipulation),
            &f12.Picture1->canvas().image());
  EXPECT_EQ(BitmapSourcePicture(*app, BitmapSource::Zoom), &f15.Picture1->canvas().image());

  f15.Picture1->canvas().line(5, 2, 120, 2, kRed);  // a line in the bottom rows
  const QImage zoom = f15.Picture1->canvas().image();
  ASSERT_EQ(zoom.size(), QSize(465, 369));
  store->BitmapSource = BitmapSourceCode(BitmapSource::Zoom);
  ui.files.push_back(dir.path("zoom.bmp"));
  app->windows.open<Form36>();
  Form36* f = bitmapWindow();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(SamePixels(QImage(QString::fromStdString(dir.path("zoom.bmp")), "BMP"), zoom));
  EXPECT_TRUE(SamePixels(f->Picture1->canvas().image().copy(0, 0, 465, 369), zoom));
}

TEST_F(BitmapWindow, PrintBitmapFileWritesAReadablePdf) {
  Form6& f6 = display();
  ui.files.push_back(dir.path("figure.bmp"));
  f6.Command17->click();
  Form36* f = bitmapWindow();
  ASSERT_NE(f, nullptr);

  QTemporaryDir pdfDir;
  ASSERT_TRUE(pdfDir.isValid());
  const QString pdfPath = pdfDir.filePath("bitmap.pdf");
  std::vector<PrintOrientation> orientations;
  ui.printer = test::PdfPrinter(pdfPath, &orientations);
  ui.inputs.push_back("0.5");
  f->Command1->click();
  // 465 x 361 is wider than high: landscape.
  EXPECT_EQ(orientations, std::vector<PrintOrientation>{PrintOrientation::Landscape});
  EXPECT_TRUE(ui.callsOf("message").empty());
  QByteArray bytes;
  ASSERT_TRUE(test::IsWholePdf(pdfPath, &bytes));
  EXPECT_TRUE(bytes.contains("/Image"));
  // The window stays open after printing.
  EXPECT_EQ(bitmapWindow(), f);
}

TEST_F(BitmapWindow, ColorsOpensOnBlackAndRedAndOkStoresTheNames) {
  Form31& f = app->windows.load<Form31>();
  EXPECT_EQ(f.windowTitle(), "Colors");
  EXPECT_EQ(f.Label1->text(), "Profile color");
  EXPECT_EQ(f.Label2->text(), "Background color");
  for (QComboBox* c : {f.Combo1, f.Combo2}) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    EXPECT_EQ(items, (QStringList{"Black", "Red", "Cyano", "Blue", "Green"}));
  }
  EXPECT_EQ(f.Combo1->currentText(), "Black");
  EXPECT_EQ(f.Combo2->currentText(), "Red");
  f.Combo2->setCurrentIndex(2);
  f.Command1->click();
  EXPECT_EQ(store->PrintProfileColor, "Black");
  EXPECT_EQ(store->PrintBkgColor, "Cyano");
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form31>());

  // Each showing starts from the defaults again.
  Form31& again = app->windows.load<Form31>();
  EXPECT_EQ(again.Combo1->currentText(), "Black");
  EXPECT_EQ(again.Combo2->currentText(), "Red");
  app->windows.close<Form31>();
  flush();
}

// The modal wait: OK untouched yields "Black" and "Red"; the close box runs
// no handler and the names keep what the last OK stored.
TEST_F(BitmapWindow, ChooseColorsWaitsForOkOrTheCloseBox) {
  QTimer::singleShot(0, [&] {
    Form31* f = app->windows.find<Form31>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isModal());
    f->Command1->click();
  });
  EXPECT_TRUE(Form31::ChooseColors(*app));
  EXPECT_EQ(store->PrintProfileColor, "Black");
  EXPECT_EQ(store->PrintBkgColor, "Red");

  QTimer::singleShot(0, [&] {
    Form31* f = app->windows.find<Form31>();
    ASSERT_NE(f, nullptr);
    f->Combo1->setCurrentIndex(4);
    f->close();
  });
  EXPECT_FALSE(Form31::ChooseColors(*app));
  EXPECT_EQ(store->PrintProfileColor, "Black");
  EXPECT_EQ(store->PrintBkgColor, "Red");
}

}  // namespace
