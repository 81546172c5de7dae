// Profile manipulation closed by its close box in the middle of a road and
// opened again from the main menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <string>

#include <QGroupBox>
#include <QPushButton>

#include "processing/forms/profile_manipulation.h"
#include "processing/manip_fixture.h"
#include "shell/forms/app.h"
#include "shell/forms/dispatcher.h"
#include "support/app_fixture.h"
#include "support/scripted_ui.h"

using namespace torvel;
using torvel::test::AppTest;
using torvel::test::flush;

namespace {

class ManipReopen : public AppTest {
 public:
  void SetUp() override {
    AppTest::SetUp();
    // A Gaussian peak on a background of 100: at i = 51 it reaches 100 + 900 = 1000, two points
    // away about 646.
    test::FillProfile(*store, 1, test::Values(101, [](int i) {
                        return static_cast<float>(100 + 900 * std::exp(-0.5 * std::pow((i - 51) / 2.0, 2)));
                      }),
                      20, 0.02, "Quartz scan");
  }
  Form12* open(int b) {
    // The flag sends the load to the manipulation window; it is on only for the length of the
    // call.
    store->ManipMode = True;
    store->CurBuf = static_cast<std::int16_t>(b);
    int err = 0, buf = b;
    LoadAndShowProfile(*app, buf, false, err);
    EXPECT_EQ(err, 0);
    store->ManipMode = False;
    // Null when the window is not loaded, which the callers assert on.
    return app->windows.find<Form12>();
  }
};

TEST_F(ManipReopen, ClosedMidRoadTheWindowOpensAgainInNormalMode) {
  for (const char* road : {"smooth", "dft", "background"}) {
    Form12* f = open(1);
    ASSERT_NE(f, nullptr);
    if (std::string(road) == "smooth") {
      ui.inputs = {"5"};
      f->cmdSmo->click();
    } else if (std::string(road) == "dft") {
      f->cmdDFT->click();
    } else {
      ui.inputs = {"10", "N"};
      f->cmdBckg->click();
    }
    // The close box skips the road's own quit button, so nothing has put the frames back when the
    // window goes. The flush lets the close finish before the next open.
    f->close();
    flush();
    Form12* again = open(1);
    ASSERT_NE(again, nullptr) << road;
    EXPECT_TRUE(again->isVisible()) << road;
    // Frame1 and Frame3 shown with Frame2 hidden is the normal mode; a leftover from the abandoned
    // road would show here.
    EXPECT_FALSE(again->Frame3->isHidden()) << road;
    EXPECT_FALSE(again->Frame1->isHidden()) << road;
    EXPECT_TRUE(again->Frame2->isHidden()) << road;
    EXPECT_TRUE(again->cmdMain->isEnabled()) << road;
    // Closed again so that the next road also starts from a newly opened window.
    again->close();
    flush();
  }
}

}  // namespace
