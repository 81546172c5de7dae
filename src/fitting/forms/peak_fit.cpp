#include "fitting/forms/peak_fit.h"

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

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int y,
                        const char* tip) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setGeometry(486, y, 118, 26);
  b->setToolTip(tip);
  return b;
}

}  // namespace

Form19::Form19(App& a) : Form(a) {
  setWindowTitle("Peak fit");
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
  Command15 = MakeButton(this, "Command15", "Quit", 62 + 361 - 58, "Quit peak fitting mode");
  cmdMain = MakeButton(this, "cmdMain", "Main Menu", 62 + 361 - 26, "Return to main menu");
  connect(cmdMain, &QPushButton::clicked, this, &Form19::cmdMain_Click);
  connect(Command15, &QPushButton::clicked, this, &Form19::Command15_Click);
}

void Form19::Form_Load() { b_ = store().CurBuf; }

int Form19::DrawFigure(int b) {
  b_ = b;
  ProfileDrawing d = DrawProfile(store(), ui(), Picture1->canvas(), b);
  if (d.failed) return 1;
  Text6->setText(QString::fromStdString(d.Text6));
  Text7->setText(QString::fromStdString(d.Text7));
  Text9->setText(QString::fromStdString(d.Text9));
  Text1->setText(QString::fromStdString(d.Text1));
  Text2->setText(QString::fromStdString(d.Text2));
  Text5->setText(QString::fromStdString(d.Text5));
  show();
  return 0;
}

void Form19::cmdMain_Click() {
  store().FitMode = False;
  app.windows.close<Form19>();
  app.windows.open<Form1>();
}

void Form19::Command15_Click() { store().FitMode = False; }

}  // namespace torvel
