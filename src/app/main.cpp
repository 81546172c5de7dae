// TORVEL: a tool for analysing powder diffraction patterns.
#include <QApplication>
#include <memory>

#include "platform/qt/qt_ui.h"
#include "shell/forms/app.h"
#include "shell/forms/main_menu.h"
#include "shell/store.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("TORVEL");
  auto store = std::make_unique<torvel::ProfileStore>();
  torvel::QtUi ui;
  torvel::App app(*store, ui);
  app.windows.open<torvel::Form1>();
  // Closing the main menu ends the program like Quit.
  return QApplication::exec();
}
