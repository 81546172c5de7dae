// The Qt platform door: filter conversion, the real dialogs driven by a
// timer, the settings file in a temporary folder, and the system facts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QFontMetrics>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <functional>

#include "platform/canvas.h"
#include "platform/qt/qt_ui.h"
#include "shell/sysconfig.h"

using namespace torvel;

namespace {

// Runs `act` on the first modal dialog of type D that appears, and again
// on later ticks while that same dialog stays open (a file dialog may
// ignore an accept until its folder has been read). A dialog that never
// appears, or never closes, fails the test and is rejected, so no test
// waits for ever.
template <class D>
void WhenModal(std::function<void(D*)> act) {
  struct Watch {
    int tries = 0;
    bool acted = false;
    QPointer<D> dialog;
  };
  auto* timer = new QTimer;
  auto w = std::make_shared<Watch>();
  QObject::connect(timer, &QTimer::timeout, [timer, act, w] {
    auto stop = [timer] {
      timer->stop();
      timer->deleteLater();
    };
    ++w->tries;
    if (!w->acted) {
      if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
        w->dialog = d;
        w->acted = true;
        w->tries = 0;
        act(d);
      } else if (w->tries > 200) {
        ADD_FAILURE() << "no dialog appeared";
        stop();
      }
      return;
    }
    if (w->dialog.isNull() || !w->dialog->isVisible()) return stop();
    if (w->tries > 300) {
      ADD_FAILURE() << "the dialog did not close";
      static_cast<QDialog*>(w->dialog.data())->reject();
      return stop();
    }
    act(w->dialog.data());
  });
  timer->start(10);
}

TEST(QtNameFilters, ClassicListsBecomeQtFilters) {
  struct Case {
    const char* classic;
    std::vector<std::string> qt;
  };
  const Case cases[] = {
      {"All Files (*.*)|*.*| dat Files (*.dat)|*.dat| adf Files (*.adf)|*.adf| udf Files "
       "(*.udf)|*.udf| uxd Files (*.uxd)|*.uxd| aid Files (*.aid)|*.aid",
       {"All Files (*.*) (*.*)", " dat Files (*.dat) (*.dat)", " adf Files (*.adf) (*.adf)",
        " udf Files (*.udf) (*.udf)", " uxd Files (*.uxd) (*.uxd)",
        " aid Files (*.aid) (*.aid)"}},
      // The pattern comes from the pattern entry, never from the description.
      {"All Files (*.*)|*.*| uxd Files (*uxd)|*.uxd", {"All Files (*.*) (*.*)", " uxd Files (*uxd) (*.uxd)"}},
      {"Data|*.dat;*.txt", {"Data (*.dat *.txt)"}},
      {"Text only", {"Text only (*)"}},
      {"Blank| ", {"Blank (*)"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(QtNameFilters(c.classic), c.qt) << c.classic;
  EXPECT_EQ(QtNameFilterString("A|*.a|B|*.b"), "A (*.a);;B (*.b)");
}

TEST(QtUiDialogs, OpenDialogPreselectsTheIndexAndCancelGivesNoName) {
  QtUi ui;
  FileDialogRequest req{"Open", "All Files (*.*)|*.*| uxd Files (*uxd)|*.uxd", 2, ""};
  QStringList seenFilters;
  QString selected;
  QStringList modelFilters;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    seenFilters = d->nameFilters();
    selected = d->selectedNameFilter();
    if (auto* m = d->findChild<QFileSystemModel*>()) modelFilters = m->nameFilters();
    d->reject();
  });
  EXPECT_EQ(ui.openFileDialog(req), std::nullopt);
  EXPECT_EQ(seenFilters.size(), 2);
  // Shown as the description alone, without the pattern a second time.
  EXPECT_EQ(selected, "uxd Files (*uxd)");
  // Qt files by the pattern entry.
  EXPECT_EQ(modelFilters, QStringList{"*.uxd"});
}

TEST(QtUiDialogs, SaveDialogLeavesTheOverwriteQuestionToTheProgram) {
  QTemporaryDir dir;
  QString existing = dir.filePath("old.pks");
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  QtUi ui;
  FileDialogRequest req{"", "All Files (*.*)|*.*| .pks Files (*.pks)|*.pks", 9, "*.pks"};
  bool confirms = true;
  QString selected;
  WhenModal<QFileDialog>([&](QFileDialog* d) {
    confirms = !d->testOption(QFileDialog::DontConfirmOverwrite);
    selected = d->selectedNameFilter();
    // Typed as a user would: selectFile alone may be undone while the
    // dialog is still reading its folder.
    if (auto* e = d->findChild<QLineEdit*>("fileNameEdit"))
      e->setText(existing);
    else
      d->selectFile(existing);
    static_cast<QDialog*>(d)->accept();
  });
  auto name = ui.saveFileDialog(req);
  EXPECT_FALSE(confirms);
  EXPECT_EQ(selected, "All Files (*.*)");  // an index beyond the list takes the first
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(QString::fromStdString(*name), existing);
}

// A dialog opens over the active window without being its child, and counts
// as open while it is: that window may be deleted under it (its child box was
// deleted with it, under the exec() still running it).
TEST(QtUiDialogs, DialogsOutliveTheWindowTheyOpenOver) {
  QtUi ui;
  auto* w = new QWidget;
  w->show();
  QApplication::setActiveWindow(w);
  ASSERT_EQ(QApplication::activeWindow(), w);
  QObject* parent = w;
  QWindow* over = nullptr;
  bool openInside = false;
  WhenModal<QMessageBox>([&](QMessageBox* d) {
    parent = d->parent();
    over = d->windowHandle() ? d->windowHandle()->transientParent() : nullptr;
    EXPECT_EQ(over, w->windowHandle());
    openInside = ui.dialogOpen();
    delete w;
    d->accept();
  });
  EXPECT_FALSE(ui.dialogOpen());
  EXPECT_EQ(ui.message("text", "Title", MsgButtons::Ok, MsgIcon::None), MsgAnswer::Ok);
  EXPECT_EQ(parent, nullptr);
  EXPECT_TRUE(openInside);
  EXPECT_FALSE(ui.dialogOpen());
}

TEST(QtUiDialogs, MessageBoxCarriesTitleIconAndButtons) {
  QtUi ui;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::TextFormat format = Qt::AutoText;
  WhenModal<QMessageBox>([&](QMessageBox* b) {
    format = b->textFormat();
    title = b->windowTitle();
    text = b->text();
    icon = b->icon();
    buttons = b->standardButtons();
    b->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(ui.message("file  <a.pks>  already exists!!\r\n\r\nOverwrite ?", "Information",
                       MsgButtons::YesNo, MsgIcon::Information),
            MsgAnswer::No);
  EXPECT_EQ(title, "Information");
  // Lines broken by CR LF show as lines; the text is never taken as markup.
  EXPECT_EQ(text, "file  <a.pks>  already exists!!\n\nOverwrite ?");
  EXPECT_EQ(icon, QMessageBox::Information);
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(format, Qt::PlainText);

  // No title of its own: the program's name.
  WhenModal<QMessageBox>([&](QMessageBox* b) {
    title = b->windowTitle();
    b->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(ui.message("done", "", MsgButtons::Ok, MsgIcon::Critical), MsgAnswer::Ok);
  EXPECT_EQ(title, QCoreApplication::applicationName().isEmpty()
                       ? QString("TORVEL")
                       : QCoreApplication::applicationName());
}

TEST(QtUiDialogs, InputBoxGivesTheTextOrEmptyOnCancel) {
  QtUi ui;
  WhenModal<QInputDialog>([](QInputDialog* d) {
    d->setTextValue("y");
    d->accept();
  });
  EXPECT_EQ(ui.inputBox("Load ? (Y/N)", "Input", "n"), "y");
  WhenModal<QInputDialog>([](QInputDialog* d) { d->reject(); });
  EXPECT_EQ(ui.inputBox("Load ? (Y/N)", "Input", "n"), "");
}

// A short question under a long title: the box is wide enough for the title
// bar to show the whole title.
TEST(QtUiDialogs, SmallBoxesAreWideEnoughForTheirTitles) {
  QtUi ui;
  const QString title = "Peak's FWHM and a somewhat longer title";
  const int need = QFontMetrics(QApplication::font()).horizontalAdvance(title);
  int width = 0;
  WhenModal<QMessageBox>([&](QMessageBox* b) {
    width = b->width();
    b->button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(ui.message("OK?", title.toStdString(), MsgButtons::YesNo, MsgIcon::Question),
            MsgAnswer::Yes);
  EXPECT_GT(width, need);
  width = 0;
  WhenModal<QInputDialog>([&](QInputDialog* d) {
    width = d->width();
    d->setTextValue("2");
    d->accept();
  });
  EXPECT_EQ(ui.inputBox("Give filter parameter (0 --- 9)", title.toStdString(), ""), "2");
  EXPECT_GT(width, need);
}

TEST(QtUiDialogs, PrintDialogCancelGivesNoCanvas) {
  QtUi ui;
  bool seen = false;
  WhenModal<QPrintDialog>([&](QPrintDialog* d) {
    seen = true;
    EXPECT_EQ(d->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    d->reject();
  });
  EXPECT_EQ(ui.printDialog(PrintOrientation::Landscape), nullptr);
  EXPECT_TRUE(seen);
}

// An accepted print dialog hands its printer, as the user set it up, to the
// page maker the program gave; the canvas made is what the caller draws on.
TEST(QtUiDialogs, PrintDialogHandsThePrinterToThePageMaker) {
  struct Page : Canvas {
    UserScale s;
    const UserScale& scale() const override { return s; }
    void cls() override {}
    void line(double, double, double, double) override {}
    void line(double, double, double, double, VbColor) override {}
    void pset(double, double, VbColor) override {}
    void setForeColor(VbColor) override {}
    VbColor foreColor() const override { return kBlack; }
    void setCurrent(double, double) override {}
    double currentX() const override { return 0; }
    double currentY() const override { return 0; }
    void setFont(std::string_view, double) override {}
    std::string fontName() const override { return {}; }
    double fontSize() const override { return 0; }
    void print(std::string_view, bool) override {}
    double textWidth(std::string_view) const override { return 0; }
    double textHeight(std::string_view) const override { return 0; }
  };
  const QPrinter* set = nullptr;
  const QPrinter* handed = nullptr;
  QPageLayout::Orientation orientation = QPageLayout::Landscape;
  QtUi ui([&](std::unique_ptr<QPrinter> printer) -> std::unique_ptr<Canvas> {
    handed = printer.get();
    orientation = printer->pageLayout().orientation();
    return std::make_unique<Page>();
  });
  WhenModal<QPrintDialog>([&](QPrintDialog* d) {
    set = d->printer();
    d->accept();
  });
  EXPECT_NE(ui.printDialog(PrintOrientation::Portrait), nullptr);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(handed, set);
  EXPECT_EQ(orientation, QPageLayout::Portrait);
}

TEST(QtUiSettings, RoundTripInATemporaryConfigFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
  {
    QtUi ui;
    EXPECT_EQ(ui.getSetting("MyApp", "General", "DontShow", "0"), "0");
    EXPECT_EQ(ReadDontShow(ui), 0);
    ui.saveSetting("MyApp", "General", "DontShow", "1");
  }
  QString file = dir.filePath("MyApp/MyApp.ini");
  ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
  QtUi again;
  EXPECT_EQ(again.getSetting("MyApp", "General", "DontShow", "0"), "1");
  EXPECT_EQ(ReadDontShow(again), 1);
  QSettings raw(file, QSettings::IniFormat);
  EXPECT_EQ(raw.value("General/DontShow").toString(), "1");
  again.saveSetting("MyApp", "General", "DontShow", "abc");
  EXPECT_EQ(ReadDontShow(again), 0);
}

TEST(QtUiSystem, KernelReleaseGivesTheVersionRecord) {
  struct Case {
    const char* release;
    int major, minor, build;
  };
  const Case cases[] = {
      {"6.1.0-18-amd64", 6, 1, 0},
      {"5.15.133.1-microsoft-standard-WSL2", 5, 15, 133},
      {"6.18", 6, 18, 0},
      {"4.19.0+", 4, 19, 0},
      {"", 0, 0, 0},
      {"weird", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    OsVersion v = OsVersionFromKernel(c.release, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(v.platformId, 0);
    EXPECT_EQ(v.major, c.major);
    EXPECT_EQ(v.minor, c.minor);
    EXPECT_EQ(v.build, c.build);
  }
  EXPECT_EQ(GetOSVersionText(OsVersionFromKernel("6.1.0-18-amd64", "Debian GNU/Linux 12 (bookworm)")),
            "6.1 (Build 0: Debian GNU/Linux 12 (bookworm))");
}

TEST(QtUiSystem, OffscreenFacts) {
  QtUi ui;
  ScreenCaps c = ui.screenCaps();
  EXPECT_GT(c.bitsPerPixel, 0);
  EXPECT_GT(c.width, 0);
  EXPECT_GT(c.height, 0);
  // No display modes off X11, and no change.
  if (QGuiApplication::platformName() != "xcb") {
    EXPECT_TRUE(ui.displayModes().empty());
    EXPECT_EQ(ui.changeDisplayMode({800, 600, 16}), DISP_CHANGE_BADMODE);
  }
}

// scripts/test runs every test under C.UTF-8 and under de_DE.UTF-8.
TEST(QtUiSystem, DecimalSeparatorFollowsTheLocale) {
  QtUi ui;
  const char* lc = std::getenv("LC_ALL");
  std::string locale = lc ? lc : "";
  if (locale.rfind("de_DE", 0) == 0)
    EXPECT_EQ(ui.decimalSeparator(), ",");
  else if (locale.rfind("C", 0) == 0)
    EXPECT_EQ(ui.decimalSeparator(), ".");
  else
    EXPECT_FALSE(ui.decimalSeparator().empty());
}

TEST(QtUiSystem, StartProgramTakesPathProgramsOnlyAndNoShell) {
  QtUi ui;
  EXPECT_TRUE(ui.startProgram("true", {"region"}));
  EXPECT_FALSE(ui.startProgram("torvel-no-such-tool", {}));
  QTemporaryDir dir;
  QString marker = dir.filePath("made");
  // A command line is no program name: nothing runs.
  EXPECT_FALSE(ui.startProgram("true; touch " + marker.toStdString(), {}));
  EXPECT_FALSE(QFile::exists(marker));
}

TEST(QtUiSystem, BusyCursorDoesNotStack) {
  QtUi ui;
  ui.setBusy(true);
  ui.setBusy(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_TRUE(ui.isBusy());
  ui.setBusy(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(ui.isBusy());
}

}  // namespace
