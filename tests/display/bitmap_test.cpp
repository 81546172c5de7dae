// The Bitmap window's save (dialog, overwrite question, BMP bytes, failed
// writes), its scale factor and print.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <memory>

#include "display/bitmap.h"
#include "display/painter_canvas.h"
#include "display/recording_canvas.h"
#include "support/images.h"
#include "support/scripted_ui.h"
#include "support/temp_files.h"

namespace torvel {
namespace {

using test::ReadBytes;
using test::SamePixels;
using test::ScriptedUi;
using test::TempDir;
using test::UiCall;

// A figure picture with a black frame, a red zero line and a blue diagonal,
// so that a lost channel or a flipped row shows in the pixels.
QImage Figure(ImageCanvas& c) {
  c.line(5, 5, 120, 5, kBlack);
  c.line(5, 5, 5, 95, kBlack);
  c.line(20, 40, 115, 40, kRed);
  c.line(20, 15, 115, 90, kBlue);
  return c.image();
}

struct SaveFixture : ::testing::Test {
  std::unique_ptr<ProfileStore> store = std::make_unique<ProfileStore>();
  ScriptedUi ui;
  TempDir dir;
  ImageCanvas canvas;  // a profile figure picture, 465 x 361
  QImage picture;
  void SetUp() override {
    store->BitmapSource = BitmapSourceCode(BitmapSource::DisplayAndWork);
    picture = Figure(canvas);
  }
};

TEST_F(SaveFixture, NewFileIsWrittenAsBmpAndReadsBackPixelForPixel) {
  const std::string path = dir.path("figure.bmp");
  ui.files.push_back(path);
  BitmapSaveResult r = SaveBitmap(*store, ui, &picture);
  ASSERT_EQ(r.status, BitmapSaveStatus::Saved);
  EXPECT_EQ(r.path, path);
  // A new name asks nothing.
  EXPECT_TRUE(ui.callsOf("message").empty());
  const auto saves = ui.callsOf("save");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].file.filter, "All Files (*.*)|*.*| bmp Files (*.bmp)|*.bmp| ");
  EXPECT_EQ(saves[0].file.filterIndex, 2);
  EXPECT_EQ(store->BitmapSource, BitmapSourceCode(BitmapSource::None));

  const std::string bytes = ReadBytes(path);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left
  QImage back(QString::fromStdString(path), "BMP");
  EXPECT_EQ(back.size(), QSize(465, 361));
  EXPECT_TRUE(SamePixels(back, picture));
  EXPECT_TRUE(SamePixels(r.preview, picture));
}

// A cancelled dialog (no name, or an empty one) writes nothing, asks
// nothing and leaves BitmapSource as the opener set it.
TEST_F(SaveFixture, CancelledDialogWritesNothing) {
  for (std::optional<std::string> answer : {std::optional<std::string>(), std::optional<std::string>("")}) {
    ui.files.push_back(answer);
    BitmapSaveResult r = SaveBitmap(*store, ui, &picture);
    EXPECT_EQ(r.status, BitmapSaveStatus::Cancelled);
    EXPECT_TRUE(ui.callsOf("message").empty());
    EXPECT_EQ(store->BitmapSource, BitmapSourceCode(BitmapSource::DisplayAndWork));
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path("")));
}

TEST_F(SaveFixture, ExistingFileIsReplacedOnlyAfterYes) {
  const std::string path = dir.write("old.bmp", "old bytes");
  ui.files.push_back(path);
  ui.answers.push_back(MsgAnswer::No);
  EXPECT_EQ(SaveBitmap(*store, ui, &picture).status, BitmapSaveStatus::Cancelled);
  const UiCall* q = ui.lastMessage();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->text, "file  " + path + "  already exists!!\n\nOverwrite ?");
  EXPECT_EQ(q->title, "Information");
  EXPECT_EQ(q->buttons, MsgButtons::YesNo);
  EXPECT_EQ(q->icon, MsgIcon::Information);
  EXPECT_EQ(ReadBytes(path), "old bytes");
  EXPECT_EQ(store->BitmapSource, BitmapSourceCode(BitmapSource::DisplayAndWork));

  ui.files.push_back(path);
  ui.answers.push_back(MsgAnswer::Yes);
  EXPECT_EQ(SaveBitmap(*store, ui, &picture).status, BitmapSaveStatus::Saved);
  EXPECT_TRUE(SamePixels(QImage(QString::fromStdString(path), "BMP"), picture));
  EXPECT_EQ(store->BitmapSource, BitmapSourceCode(BitmapSource::None));
}

// The write cannot go through (the old file is read-only): the old file
// stays and the user is told which file.
TEST_F(SaveFixture, FailedWriteKeepsTheOldFileAndSaysSo) {
  const std::string path = dir.write("old.bmp", "old bytes");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  ui.files.push_back(path);
  ui.answers.push_back(MsgAnswer::Yes);
  BitmapSaveResult r = SaveBitmap(*store, ui, &picture);
  EXPECT_EQ(r.status, BitmapSaveStatus::Failed);
  EXPECT_EQ(ReadBytes(path), "old bytes");
  const UiCall* e = ui.lastMessage();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->title, "Error");
  EXPECT_EQ(e->text.substr(0, path.size() + 1), path + "\n");
  EXPECT_EQ(store->BitmapSource, BitmapSourceCode(BitmapSource::DisplayAndWork));
}

TEST_F(SaveFixture, NoFigureIsRefusedBeforeTheDialog) {
  BitmapSaveResult r = SaveBitmap(*store, ui, nullptr);
  EXPECT_EQ(r.status, BitmapSaveStatus::NoFigure);
  EXPECT_TRUE(ui.callsOf("save").empty());
  ASSERT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_EQ(ui.messageTexts()[0], kNoFigureText);
  EXPECT_EQ(store->BitmapSource, BitmapSourceCode(BitmapSource::DisplayAndWork));
}

TEST(ScaleFactor, AcceptsPointAndSystemSeparatorRefusesZeroAndText) {
  struct Case { const char* answer; const char* sep; ScaleAnswer result; float scale; };
  for (Case c : {Case{"0.5", ".", ScaleAnswer::Ok, 0.5f}, Case{"0,5", ",", ScaleAnswer::Ok, 0.5f},
                 Case{"0.25", ",", ScaleAnswer::Ok, 0.25f}, Case{" .75", ".", ScaleAnswer::Ok, 0.75f},
                 Case{"1.5", ".", ScaleAnswer::Ok, 1.5f},  // taken as typed
                 Case{"", ".", ScaleAnswer::Empty, 0}, Case{"   ", ",", ScaleAnswer::Empty, 0},
                 Case{"0", ".", ScaleAnswer::Refused, 0}, Case{"-0.5", ".", ScaleAnswer::Refused, 0},
                 Case{"half", ".", ScaleAnswer::Refused, 0},
                 Case{"0,5", ".", ScaleAnswer::Ok, 0.5f}, Case{"0.5x", ".", ScaleAnswer::Refused, 0},
                 Case{"1e99", ".", ScaleAnswer::Refused, 0}}) {  // no 32-bit value
    float scale = 0;
    EXPECT_EQ(ReadScaleFactor(c.answer, c.sep, scale), c.result) << c.answer;
    if (c.result == ScaleAnswer::Ok) {
      EXPECT_FLOAT_EQ(scale, c.scale) << c.answer;
    }
  }
}

// A4 landscape printable area used by the print tests: 270 x 180 mm.
const UserScale kPage{0, 0, 1440 / 25.4, 1440 / 25.4, false, 270, 180};

// A page that hands its operations over when the print is done with it.
class KeptPage : public RecordingCanvas {
 public:
  explicit KeptPage(std::vector<CanvasOp>& out) : RecordingCanvas(kPage), out_(out) {}
  ~KeptPage() override { out_ = ops; }

 private:
  std::vector<CanvasOp>& out_;
};

struct PrintFixture : ::testing::Test {
  ScriptedUi ui;
  QImage bitmap{400, 300, QImage::Format_RGB32};
  std::vector<CanvasOp> page;
  std::vector<PrintOrientation> orientations;
  void SetUp() override {
    bitmap.fill(Qt::white);
    ui.printer = [this](PrintOrientation o) -> std::unique_ptr<Canvas> {
      orientations.push_back(o);
      return std::make_unique<KeptPage>(page);
    };
  }
};

// 400 x 300 on 270 x 180 mm is fitted to 240 x 180; at the default 0.5 it is
// printed 120 x 90 with its corner at (60, 45) (worked numbers).
TEST_F(PrintFixture, DefaultHalfScalePrintsCentredLandscape) {
  for (const char* sep : {".", ","}) {
    ui.separator = sep;
    ui.inputs.push_back(std::string("0") + sep + "5");
    ASSERT_TRUE(PrintBitmapFile(ui, bitmap));
    const UiCall in = ui.callsOf("input").back();
    EXPECT_EQ(in.text, "give a scale factor, 0 < scale factor < 1");
    EXPECT_EQ(in.title, "Scale factor");
    EXPECT_EQ(in.defaultText, std::string("0") + sep + "5");
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].kind, CanvasOp::Picture);
    EXPECT_DOUBLE_EQ(page[0].x1, 60);
    EXPECT_DOUBLE_EQ(page[0].y1, 45);
    EXPECT_DOUBLE_EQ(page[0].x2, 180);
    EXPECT_DOUBLE_EQ(page[0].y2, 135);
    EXPECT_EQ(page[1].kind, CanvasOp::EndDoc);
    page.clear();
  }
  EXPECT_EQ(orientations, (std::vector<PrintOrientation>{PrintOrientation::Landscape,
                                                         PrintOrientation::Landscape}));
  EXPECT_TRUE(ui.callsOf("message").empty());
}

TEST_F(PrintFixture, CancelOrBadScaleOrCancelledDialogPrintsNothing) {
  ui.inputs.push_back("");  // the input box cancelled
  EXPECT_FALSE(PrintBitmapFile(ui, bitmap));
  EXPECT_TRUE(ui.callsOf("print").empty());
  EXPECT_TRUE(ui.callsOf("message").empty());

  // A refused factor is asked again, offered as typed; Cancel then ends.
  ui.inputs = {"0", ""};
  EXPECT_FALSE(PrintBitmapFile(ui, bitmap));
  EXPECT_TRUE(ui.callsOf("print").empty());
  ASSERT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_EQ(ui.messageTexts()[0], kBadScaleText);
  ASSERT_EQ(ui.callsOf("input").size(), 3u);
  EXPECT_EQ(ui.callsOf("input")[2].defaultText, "0");

  ui.clear();
  ui.printer = nullptr;  // the print dialog cancelled
  ui.inputs.push_back("0.5");
  EXPECT_FALSE(PrintBitmapFile(ui, bitmap));
  EXPECT_EQ(ui.callsOf("print").size(), 1u);
  EXPECT_TRUE(ui.callsOf("message").empty());
}

TEST_F(PrintFixture, UnfinishedPrintoutIsReported) {
  ui.printer = [this](PrintOrientation) -> std::unique_ptr<Canvas> {
    auto c = std::make_unique<RecordingCanvas>(kPage);
    c->endDocResult = false;
    return c;
  };
  ui.inputs.push_back("0.5");
  EXPECT_FALSE(PrintBitmapFile(ui, bitmap));
  ASSERT_EQ(ui.messageTexts().size(), 1u);
  EXPECT_EQ(ui.messageTexts()[0], "The printout could not be finished.");
}

}  // namespace
}  // namespace torvel
