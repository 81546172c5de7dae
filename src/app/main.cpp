// TORVEL: a tool for analysing powder diffraction patterns.
#include <QApplication>
#include <QPrinter>
#include <memory>
#include <new>
#include <utility>

#include "app/navigator.h"
#include "display/painter_canvas.h"
#include "platform/qt/qt_ui.h"
#include "shell/forms/app.h"
#include "shell/forms/main_menu.h"
#include "shell/store.h"

namespace {

// The last boundary of every command: an allocation failure in a handler
// ends that command with an "Error" box instead of ending the program. The
// roads that fill buffers catch it themselves first, on a scratch record,
// so the buffers stay as they were.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv) : QApplication(argc, argv) {}
  torvel::Ui* ui = nullptr;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
      if (ui)
        ui->message("There is not enough memory to finish the command: it was stopped.",
                    "Error", torvel::MsgButtons::Ok, torvel::MsgIcon::Critical);
      return false;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  Application qapp(argc, argv);
  QApplication::setApplicationName("TORVEL");
  auto store = std::make_unique<torvel::ProfileStore>();
  torvel::QtUi ui([](std::unique_ptr<QPrinter> printer) -> std::unique_ptr<torvel::Canvas> {
    return std::make_unique<torvel::PageCanvas>(std::move(printer));
  });
  qapp.ui = &ui;
  torvel::App app(*store, ui, torvel::MakeNavigator);
  app.windows.open<torvel::Form1>();
  // Closing the main menu ends the program like Quit.
  return QApplication::exec();
}
