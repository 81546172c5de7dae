/*
 * Lets the user choose two print colours by name in a modal dialog. ChooseColors loads a fresh
 * window and waits in a local event loop, which ends on OK or when the window is destroyed; only
 * the OK path sets its result to true.
 */
#include "display/forms/print_colors.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "display/bitmap.h"

namespace torvel {

namespace {

QComboBox* MakeColorList(QWidget* parent, const char* name, int x, int y) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setGeometry(x, y, 110, 24);
  // The item index is the position in kPrintColorNames, which Form_Load relies on for its default
  // indexes.
  for (const char* color : kPrintColorNames) c->addItem(QString::fromUtf8(color));
  return c;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int x, int y) {
  auto* l = new QLabel(QString::fromUtf8(caption), parent);
  l->setObjectName(name);
  l->setGeometry(x, y, 110, 24);
  return l;
}

}  // namespace

Form31::Form31(App& a) : Form(a) {
  setWindowTitle("Colors");
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(250, 118);
  Label1 = MakeLabel(this, "Label1", "Profile color", 10, 10);
  Combo1 = MakeColorList(this, "Combo1", 128, 10);
  Label2 = MakeLabel(this, "Label2", "Background color", 10, 42);
  Combo2 = MakeColorList(this, "Combo2", 128, 42);
  Command1 = new QPushButton("OK", this);
  Command1->setObjectName("Command1");
  Command1->setGeometry(85, 80, 80, 28);
  connect(Command1, &QPushButton::clicked, this, &Form31::Command1_Click);
}

void Form31::Form_Load() {
  Combo1->setCurrentIndex(kDefaultProfileColor);
  Combo2->setCurrentIndex(kDefaultBkgColor);
}

void Form31::Command1_Click() {
  StorePrintColors(store(), Combo1->currentText().toStdString(),
                   Combo2->currentText().toStdString());
  // Copied first because closing may destroy the member. Even if the close ends the wait, chosen()
  // still runs before exec() returns, so OK is reported as true.
  std::function<void()> chosen = Chosen;
  app.windows.close<Form31>();
  if (chosen) chosen();
}

bool Form31::ChooseColors(App& app) {
  app.windows.close<Form31>();
  QPointer<Form31> f = &app.windows.load<Form31>();
  bool ok = false;
  QEventLoop loop;
  f->Chosen = [&] {
    ok = true;
    loop.quit();
  };
  // Closed by its close box or unloaded by anyone else: the wait ends.
  QObject::connect(f.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
  f->show();
  f->raise();
  f->activateWindow();
  loop.exec();
  // Chosen refers to the locals ok and loop, so a window that outlives this call must not keep it.
  if (f) f->Chosen = nullptr;
  return ok;
}

}  // namespace torvel
