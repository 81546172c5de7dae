// Controls work for every input device. Option buttons and check boxes act
// on their change of state, so an assistive tool's toggle action (which sends
// no click) works like a click, and runs the handler once. A command pressed
// while a road's own dialog is open (which such tools can do) is ignored, and
// no window closes under its dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "app/navigator.h"
#include "display/forms/bitmap_window.h"
#include "display/forms/display_and_work.h"
#include "display/work_fixture.h"
#include "formats/forms/format_window.h"
#include "formats/forms/preview_window.h"
#include "shell/forms/choosers.h"
#include "shell/forms/controls.h"
#include "shell/forms/main_menu.h"
#include "shell/forms/pickers.h"
#include "shell/forms/system_config.h"
#include "support/app_fixture.h"
#include "support/pdf_printer.h"
#include "support/scripted_ui.h"
#include "support/temp_files.h"

using namespace torvel;
using torvel::test::MenuAppTest;
using torvel::test::flush;
using torvel::test::ReadBytes;
using torvel::test::TempDir;
using torvel::test::UiCall;

namespace {

// The toggle action an assistive tool performs on a button: a change of
// state without any click.
void AccessibleToggle(QAbstractButton* b) {
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(b);
  ASSERT_NE(i, nullptr);
  ASSERT_NE(i->actionInterface(), nullptr);
  int clicks = 0;
  const auto c = QObject::connect(b, &QAbstractButton::clicked, [&clicks] { ++clicks; });
  i->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  QObject::disconnect(c);
  EXPECT_EQ(clicks, 0) << "the toggle action clicked";
}

class InputDevices : public MenuAppTest {
 public:
  TempDir tmp;
};

TEST_F(InputDevices, AccessibleToggleSavesDontShowOncePerChange) {
  menu->cmdNew->click();
  Form35* f = shown<Form35>();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->Check1->isChecked());  // "1" was stored
  const int before = ui.settingsSaved;
  AccessibleToggle(f->Check1);
  EXPECT_FALSE(f->Check1->isChecked());
  EXPECT_EQ(ui.settings["MyApp/General/DontShow"], "0");
  EXPECT_EQ(ui.settingsSaved, before + 1);
  AccessibleToggle(f->Check1);
  EXPECT_EQ(ui.settings["MyApp/General/DontShow"], "1");
  // A click is one change: saved once, not once for the click and once for
  // the change.
  f->Check1->click();
  EXPECT_EQ(ui.settings["MyApp/General/DontShow"], "0");
  EXPECT_EQ(ui.settingsSaved, before + 3);
}

// The OK and Cancel drawn on a figure are option buttons used as push
// buttons: every press acts, by click or toggle, even when the handler
// refused and left the button as it was.
TEST(FigureOptions, EveryPressActsOnce) {
  QWidget w;
  auto* ok = new QRadioButton("OK", &w);
  ok->setAutoExclusive(false);
  int runs = 0;
  OnPressedOption(ok, &w, [&runs] { ++runs; });
  AccessibleToggle(ok);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(ok->isChecked());
  AccessibleToggle(ok);
  ok->click();
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(ok->isChecked());
}

// The load road with the Format window and the picker driven by toggles
// alone, and the erase chooser the same way.
TEST_F(InputDevices, FormatWindowPickerAndChooserWorkByToggles) {
  ui.files.push_back(std::string(TORVEL_TEST_DATA) + "/formats/twocol.txt");
  menu->cmdInp->click();
  flush();
  ASSERT_NE(shown<Form4>(), nullptr);
  shown<Form4>()->cmdOK->click();
  flush();
  ASSERT_NE(shown<Form7>(), nullptr);
  AccessibleToggle(shown<Form7>()->Option[FormatOptionCode(FormatOption::TwoColumns)]);
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form7>());
  ASSERT_NE(shown<Form10>(), nullptr);
  AccessibleToggle(shown<Form10>()->opt[2]);
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form10>());
  EXPECT_GT(store->Buf[2].NPtsPerm, 0);
  EXPECT_NE(shown<Form6>(), nullptr);

  menu->cmdDelBuff->click();
  flush();
  ASSERT_NE(shown<Form17>(), nullptr);
  ui.answers.push_back(MsgAnswer::Yes);
  AccessibleToggle(shown<Form17>()->opt[2]);
  flush();
  EXPECT_TRUE(store->Buf[2].IsEmpty());
  EXPECT_EQ(ui.callsOf("message").size(), 1u);  // the question, asked once
}

// "Save Profile on disk" pressed again while the save dialog of the same
// road is open: ignored; the picker that opened the dialog stays and the
// road ends as it began.
TEST_F(InputDevices, SaveRoadReentryDuringItsDialogIsIgnored) {
  test::FillBuffer(*store, 1, 5, 10.0, 0.5, [](int i) { return static_cast<float>(i * 10); });
  store->Buf[1].Title = FixedTitle("five points");
  menu->cmdOut->click();
  flush();
  Form10* picker = shown<Form10>();
  ASSERT_NE(picker, nullptr);
  const std::string path = tmp.path("five.txt");
  ui.files.push_back(path);
  bool pressed = false;
  ui.whileOpen = [&](const UiCall& c) {
    if (c.kind != "save" || pressed) return;
    pressed = true;
    menu->cmdOut->click();
    menu->cmdDisp->click();
    EXPECT_EQ(app->windows.find<Form10>(), picker);
    EXPECT_EQ(store->SaveMode, True);
    EXPECT_EQ(store->DispMode, False);
    EXPECT_FALSE(app->windows.isLoaded<Form11>());
  };
  picker->opt[1]->click();
  ui.whileOpen = nullptr;
  ASSERT_TRUE(pressed);
  flush();
  ASSERT_NE(shown<Form7>(), nullptr);
  shown<Form7>()->Option[FormatOptionCode(FormatOption::TwoColumns)]->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form7>());
  EXPECT_NE(ReadBytes(path).find("five points"), std::string::npos);
}

// Display and Work's Main Menu pressed during its print dialog, the Bitmap
// window's Exit during its "Overwrite ?" question: the window stays until
// the dialog is answered, and the command that opened the dialog finishes.
TEST_F(InputDevices, NoWindowClosesUnderItsOwnDialog) {
  test::FillBuffer(*store, 1, 50, 10.0, 0.1, [](int i) { return static_cast<float>(i % 7); });
  store->Buf[1].Lambda = 1.54056f;
  Form6& f6 = displayBuffer<Form6>(1);
  flush();
  const QString pdf = QString::fromStdString(tmp.path("print.pdf"));
  ui.printer = test::PdfPrinter(pdf);
  int pressed = 0;
  ui.whileOpen = [&](const UiCall& c) {
    if (c.kind != "print") return;
    ++pressed;
    f6.cmdMain->click();
    EXPECT_EQ(app->windows.find<Form6>(), &f6);
  };
  f6.cmdPrint->click();
  ui.whileOpen = nullptr;
  EXPECT_EQ(pressed, 1);
  flush();
  EXPECT_EQ(app->windows.find<Form6>(), &f6);
  EXPECT_TRUE(test::IsWholePdf(pdf));

  const std::string bmp = tmp.write("figure.bmp", "old");
  ui.files.push_back(bmp);
  ui.answers.push_back(MsgAnswer::Yes);
  Form36* seen = nullptr;
  ui.whileOpen = [&](const UiCall& c) {
    if (c.kind != "message") return;
    seen = app->windows.find<Form36>();
    ASSERT_NE(seen, nullptr);
    seen->Command2->click();  // Exit
    f6.Command17->click();    // Bitmap again
    f6.cmdMain->click();
    EXPECT_EQ(app->windows.find<Form36>(), seen);
    EXPECT_EQ(app->windows.find<Form6>(), &f6);
  };
  f6.Command17->click();
  ui.whileOpen = nullptr;
  ASSERT_NE(seen, nullptr);
  flush();
  EXPECT_EQ(ui.callsOf("save").size(), 1u);
  EXPECT_EQ(shown<Form36>(), seen);
  EXPECT_NE(ReadBytes(bmp).substr(0, 2), "ol");  // the figure replaced the old file
  // Answered, the window closes as asked.
  seen->Command2->click();
  flush();
  EXPECT_FALSE(app->windows.isLoaded<Form36>());
}

// A buffer erased while a dialog is open (its road's caller still works on
// the window): the window follows once the dialog is answered, not under it.
TEST_F(InputDevices, WindowsFollowTheirBufferAfterTheDialog) {
  test::FillBuffer(*store, 1, 50, 10.0, 0.1, [](int i) { return static_cast<float>(i % 7); });
  Form6& f6 = displayBuffer<Form6>(1);
  flush();
  ui.printer = test::PdfPrinter(QString::fromStdString(tmp.path("print.pdf")));
  ui.whileOpen = [&](const UiCall& c) {
    if (c.kind != "print") return;
    store->CurBuf = 1;
    EraseBuffer(*store);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 120) flush();
    EXPECT_EQ(app->windows.find<Form6>(), &f6);
  };
  f6.cmdPrint->click();
  ui.whileOpen = nullptr;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 300 && app->windows.isLoaded<Form6>()) flush();
  EXPECT_FALSE(app->windows.isLoaded<Form6>());
}

}  // namespace
