#include "processing/forms/profile_manipulation.h"

#include <QLineEdit>
#include <QPushButton>

#include "display/forms/picture_box.h"
#include "display/profile_drawing.h"
#include "shell/forms/main_menu.h"

namespace torvel {

namespace {

QLineEdit* MakeBox(QWidget* parent, const char* name, int x, int y, int w) {
  auto* t = new QLineEdit(parent);
  t->setObjectName(name);
  t->setGeometry(x, y, w, 22);
  return t;
}

}  // namespace

Form12::Form12(App& a) : Form(a) {
  setWindowTitle("Profile manipulatuion");
  setFixedSize(779, 568);
  Text1 = MakeBox(this, "Text1", 8, 8, 300);
  Text2 = MakeBox(this, "Text2", 314, 8, 70);
  Text6 = MakeBox(this, "Text6", 390, 8, 105);
  Text7 = MakeBox(this, "Text7", 501, 8, 105);
  Text5 = MakeBox(this, "Text5", 8, 34, 460);
  Text9 = MakeBox(this, "Text9", 474, 34, 132);
  Picture1 = new PictureBox(kFigureScale, this);
  Picture1->setObjectName("Picture1");
  Picture1->move(8, 62);
  cmdMain = new QPushButton("Main Menu", this);
  cmdMain->setObjectName("cmdMain");
  cmdMain->setGeometry(486, 62 + 361 - 26, 118, 26);
  cmdMain->setToolTip("Return to Main Menu");
  connect(cmdMain, &QPushButton::clicked, this, &Form12::cmdMain_Click);
}

void Form12::Form_Load() { b_ = store().CurBuf; }

int Form12::DrawFigure(int b) {
  b_ = b;
  ProfileDrawing d = DrawProfile(store(), ui(), Picture1->canvas(), b);
  if (d.failed) return 1;
  Text6->setText(QString::fromStdString(d.Text6));
  Text7->setText(QString::fromStdString(d.Text7));
  Text9->setText(QString::fromStdString(d.Text9));
  Text1->setText(QString::fromStdString(d.Text1));
  Text2->setText(QString::fromStdString(d.Text2));
  Text5->setText(QString::fromStdString(d.Text5));
  return 0;
}

void Form12::cmdMain_Click() {
  app.windows.close<Form12>();
  app.windows.open<Form1>();
}

}  // namespace torvel
