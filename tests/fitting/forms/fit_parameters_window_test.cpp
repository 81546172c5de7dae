// The Peak fit parameters window as a user reads it: the background row shows
// every caption beside its box, and the printed table fits its page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "app/navigator.h"
#include "display/recording_canvas.h"
#include "fitting/forms/fit_parameters.h"
#include "fitting/forms/peak_fit.h"
#include "fitting/synthetic_profile.h"
#include "shell/forms/app.h"
#include "shell/forms/dispatcher.h"
#include "support/scripted_ui.h"

using namespace torvel;
using torvel::test::ScriptedUi;

namespace {

// Runs the peak fit and parameter windows over a scripted user interface, with the synthetic
// profile in buffer 1. One test measures captions against boxes in the background frame; the other
// captures a print and checks its page. The windows work on the store and the interface, so the
// application goes first in TearDown.
class FitParametersWindow : public ::testing::Test {
 public:
  std::unique_ptr<ProfileStore> store = std::make_unique<ProfileStore>();
  ScriptedUi ui;
  std::unique_ptr<App> app;

  void SetUp() override {
    test::FillSynthetic(store->Buf[1]);
    app = std::make_unique<App>(*store, ui, MakeNavigator);
  }
  void TearDown() override {
    app.reset();
    QApplication::processEvents();
    // Deletions posted with deleteLater are not run by processEvents outside an event loop, so
    // they are delivered here, before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  Form19& openFit() {
    // Fit mode must be on while the profile loads, since that is what brings up Form19; it is
    // switched off again straight after.
    store->FitMode = True;
    store->CurBuf = 1;
    int err = 0, buf = 1;
    LoadAndShowProfile(*app, buf, false, err);
    store->FitMode = False;
    Form19* f = app->windows.find<Form19>();
    EXPECT_NE(f, nullptr);
    return *f;
  }
};

TEST_F(FitParametersWindow, BackgroundCaptionsStandBesideTheirBoxes) {
  Form20& par = app->windows.open<Form20>();
  std::vector<QRect> fields;
  for (QLineEdit* e : par.Frame1->findChildren<QLineEdit*>()) fields.push_back(e->geometry());
  for (QCheckBox* c : par.Frame1->findChildren<QCheckBox*>()) fields.push_back(c->geometry());
  // Pins the number of boxes, so that the overlap check below cannot pass on an empty list.
  ASSERT_EQ(fields.size(), 8u);
  const QList<QLabel*> labels = par.Frame1->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 6);
  QStringList seen;
  for (QLabel* l : labels) {
    seen << l->text();
    const QRect r = l->geometry();
    EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), r.width())
        << l->text().toStdString();
    EXPECT_LE(r.right(), par.Frame1->width()) << l->text().toStdString();
    for (const QRect& f : fields) EXPECT_FALSE(r.intersects(f)) << l->text().toStdString();
  }
  EXPECT_EQ(seen, (QStringList{"Y =", " +", "X", " +", " X^2 +", "  X^3"}));
}

TEST_F(FitParametersWindow, PrintedTableIsLandscapeAndKeepsItsLastColumnOnThePage) {
  openFit();
  Form20& par = app->windows.open<Form20>();
  PrintOrientation asked = PrintOrientation::Portrait;
  std::vector<CanvasOp> ops;
  struct Kept : RecordingCanvas {
    Kept(const UserScale& s, std::vector<CanvasOp>* o) : RecordingCanvas(s), out(o) {}
    // The printing code owns the canvas, so its operations are copied out as it is destroyed.
    ~Kept() override { *out = ops; }
    std::vector<CanvasOp>* out;
  };
  double width = 0;
  ui.printer = [&](PrintOrientation o) -> std::unique_ptr<Canvas> {
    asked = o;
    // The height is the other side of the sheet: 297 + 210 - 297 = 210 for landscape.
    width = o == PrintOrientation::Landscape ? 297 : 210;
    return std::make_unique<Kept>(
        UserScale{0, 0, 56.6929, 56.6929, false, width, 297 + 210 - width}, &ops);
  };
  par.Command1->click();
  EXPECT_EQ(asked, PrintOrientation::Landscape);
  const CanvasOp* last = nullptr;
  for (const CanvasOp& op : ops)
    if (op.kind == CanvasOp::Print && op.text == "Eta (right)") last = &op;
  ASSERT_NE(last, nullptr);
  // Built after the click, because the printer callback sets the width; the 10 point font matches
  // the printed heading.
  RecordingCanvas probe(UserScale{0, 0, 56.6929, 56.6929, false, width, 210});
  probe.setFont(probe.fontName(), 10);
  EXPECT_LT(last->x1 + probe.textWidth("Eta (right)"), width);
}

}  // namespace
