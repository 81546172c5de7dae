/*
 * Asks for the title of one buffer and stores it only while that buffer still holds the content it
 * was asked for. TitleBuffer records the buffer number with its Generation; StoreTitle checks both
 * through Pending before it writes, and FollowBuffers closes the window once they no longer match.
 * The derived forms differ in what follows OK: Form3 passes the buffer on to Display and Work,
 * Form14 closes a further window.
 */
#include "shell/forms/title_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/dialogs.h"

namespace torvel {

TitleDialog::TitleDialog(App& a, const char* caption) : Form(a) {
  setWindowTitle(caption);
  Label1 = new QLabel("Give new title  (max 80 chars.)", this);
  Label1->setObjectName("Label1");
  Text1 = new QLineEdit(this);
  Text1->setObjectName("Text1");
  Text1->setMaxLength(TitleWidth);
  Text1->setMinimumWidth(520);
  Command1 = new QPushButton("OK", this);
  Command1->setObjectName("Command1");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Text1);
  layout->addWidget(Command1, 0, Qt::AlignHCenter);
}

void TitleDialog::Form_Load() { TitleBuffer(store().CurBuf); }

void TitleDialog::TitleBuffer(int b) {
  buffer_ = b;
  if (IsBuffer(buffer_)) {
    generation_ = store().Buf[buffer_].Generation;
    Text1->setText(QString::fromStdString(TitleBoxText(store().Buf[buffer_].Title)));
  }
}

bool TitleDialog::Pending() const {
  // IsBuffer is tested first, so an invalid number is not used as an index. If Generation was 5
  // when the title was asked for and is 6 now, the answer is false and OK closes without storing.
  return IsBuffer(buffer_) && app.store.Buf[buffer_].Generation == generation_;
}

bool TitleDialog::StoreTitle() {
  if (!Pending()) return false;
  StoreTitleFromBox(store(), buffer_, Text1->text().toStdString());
  return true;
}

Form3::Form3(App& a) : TitleDialog(a, "Form3") {
  connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
}

void TitleDialog::FollowBuffers() {
  if (Pending()) return;
  // The window is closed as its close box does: nothing stored, nothing
  // else closed.
  Unload();
}

void Form3::Unload() { app.windows.close<Form3>(); }
void Form14::Unload() { app.windows.close<Form14>(); }

void Form3::Command1_Click() {
  if (!StoreTitle()) {
    app.windows.close<Form3>();
    return;
  }
  // The buffer number and the application are copied before the close, because ShowRetitled needs
  // them when this form is already closed.
  const int b = buffer_;
  App& a = app;
  a.windows.close<Form3>();
  a.nav().ShowRetitled(b);
}

Form14::Form14(App& a) : TitleDialog(a, "Give title") {
  connect(Command1, &QPushButton::clicked, this, &Form14::Command1_Click);
}

// Unloads a window known only by its name (its header may not exist yet).
static void UnloadNamed(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(name)) delete w;
}

void Form14::Command1_Click() {
  if (!StoreTitle()) {
    app.windows.close<Form14>();
    return;
  }
  app.windows.close<Form14>();
  UnloadNamed(EndTitleFromSelect(store()) ? "Form29" : "Form13");
}

}  // namespace torvel
