/*
 * Shows one card buffer as cell data, a stick figure and a reflection list, all filled in a single
 * pass at load. The load binds the window to a buffer number, and the drawing leaves its geometry
 * in fig_, which the cursor read-out and the printout then reuse, so the figure has to be drawn
 * before them. The buffer's generation is remembered as well: when it no longer matches, the
 * window closes itself and, if the buffer holds a card again, opens afresh.
 */
#include "display/forms/card_viewer.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>

#include "display/forms/picture_box.h"
#include "shell/forms/controls.h"
#include "shell/forms/dispatcher.h"
#include "shell/symbol_text.h"

namespace torvel {

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int x, int y,
                        const char* tip) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setGeometry(x, y, 130, 28);
  b->setToolTip(QString::fromUtf8(tip));
  return b;
}

// The buffer the next load of the window takes in place of CurBuf (0: none).
struct CardViewerOpening {
  int b = 0;
};

}  // namespace

Form34::Form34(App& a) : Form(a) {
  setWindowTitle("Peaks");
  setFixedSize(720, 580);

  Frame1 = new QGroupBox("Crystal data", this);
  Frame1->setObjectName("Frame1");
  Frame1->setGeometry(8, 4, 360, 128);
  // a, b, c on the left, alpha, beta, gamma beside them, the space group
  // on a row below.
  Label2 = MakeLabel(Frame1, "Label2", "a =", 10, 22, 30);
  Text6 = MakeBox(Frame1, "Text6", 44, 22, 120);
  Label6 = MakeLabel(Frame1, "Label6", "a =", 180, 22, 30, true);
  Text9 = MakeBox(Frame1, "Text9", 214, 22, 120);
  Label4 = MakeLabel(Frame1, "Label4", "b =", 10, 48, 30);
  Text7 = MakeBox(Frame1, "Text7", 44, 48, 120);
  Label7 = MakeLabel(Frame1, "Label7", "b =", 180, 48, 30, true);
  Text10 = MakeBox(Frame1, "Text10", 214, 48, 120);
  Label5 = MakeLabel(Frame1, "Label5", "c =", 10, 74, 30);
  Text8 = MakeBox(Frame1, "Text8", 44, 74, 120);
  Label8 = MakeLabel(Frame1, "Label8", "g =", 180, 74, 30, true);
  Text11 = MakeBox(Frame1, "Text11", 214, 74, 120);
  Label1 = MakeLabel(Frame1, "Label1", "Space Group =", 10, 100, 100);
  Label3 = MakeLabel(Frame1, "Label3", "", 114, 100, 220);

  Text13 = MakeBox(this, "Text13", 8, 138, 704);

  Picture1 = new PictureBox(kSmallScale, this);
  Picture1->setObjectName("Picture1");
  Picture1->move(8, 166);

  // The right column ends at 562 + 150 = 712, level with Text13 (8 + 704), which leaves a margin
  // of 8 in the width of 720.
  const int rx = 562, rw = 150;
  Text1 = MakeBox(this, "Text1", rx, 166, rw);
  Text2 = MakeBox(this, "Text2", rx, 192, rw);
  Text3 = MakeBox(this, "Text3", rx, 226, rw);
  Text4 = MakeBox(this, "Text4", rx, 270, rw);
  Text5 = MakeBox(this, "Text5", rx, 296, rw);
  Text12 = MakeBox(this, "Text12", rx, 322, rw);

  Frame2 = new QGroupBox("Relevant peaks", this);
  Frame2->setObjectName("Frame2");
  Frame2->setGeometry(8, 366, 545, 206);
  Text14 = new QPlainTextEdit(Frame2);
  Text14->setObjectName("Text14");
  Text14->setGeometry(8, 20, 529, 178);
  // Long lines scroll instead of wrapping, and the fixed-pitch font set below keeps the characters
  // in columns.
  Text14->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont courier("Courier");
  courier.setStyleHint(QFont::TypeWriter);
  Text14->setFont(courier);

  cmdPrint = MakeButton(this, "cmdPrint", "Print", rx, 400, "Send data to printer");
  Command3 = MakeButton(this, "Command3", "Main menu", rx, 440, "Return to main menu");

  connect(cmdPrint, &QPushButton::clicked, this, &Form34::cmdPrint_Click);
  connect(Command3, &QPushButton::clicked, this, &Form34::Command3_Click);
  connect(Picture1, &PictureBox::MouseMove, this, &Form34::Picture1_MouseMove);
}

// The number travels through shared form state because Form_Load takes no arguments. Resetting it
// after the open matters when the window was already loaded: the load does not run then, and the
// leftover number would redirect a later opening that meant CurBuf.
Form34& Form34::OpenOn(App& app, int b) {
  app.formState<CardViewerOpening>().b = b;
  Form34& f = app.windows.open<Form34>();
  app.formState<CardViewerOpening>().b = 0;
  return f;
}

void Form34::Form_Load() {
  // Reading the number also clears it, so it serves one load only.
  const int opening = std::exchange(app.formState<CardViewerOpening>().b, 0);
  b_ = opening != 0 ? opening : store().CurBuf;
  if (!IsBuffer(b_)) {
    // Zero marks a window without a buffer; drawing, read-out and printing each return early on
    // it.
    b_ = 0;
    return;
  }
  const ProfileBuffer& p = store().Buf[b_];
  generation_ = p.Generation;
  const std::string sep = ui().decimalSeparator();
  const CardCrystalTexts c = CardCrystalData(p, sep);
  // The left column from top to bottom, then the right one: c.cell holds a, b, c and then alpha,
  // beta, gamma.
  QLineEdit* cell[6] = {Text6, Text7, Text8, Text9, Text10, Text11};
  for (int j = 0; j < 6; ++j) cell[j]->setText(QString::fromStdString(c.cell[j]));
  Label3->setText(QString::fromStdString(c.spaceGroup));
  Text13->setText(QString::fromStdString(c.title));
  DrawCardPeaks();
  Text14->setPlainText(BoxText(CardReflectionList(p, sep)));
}

void Form34::DrawCardPeaks() {
  if (b_ == 0) return;
  const CardFigureTexts t = DrawCardFigure(ui(), Picture1->canvas(), store().Buf[b_], fig_);
  Text1->setText(QString::fromStdString(t.xmin));
  Text2->setText(QString::fromStdString(t.xmax));
  // Shown in the Symbol font: "l" is the Greek lambda.
  if (!t.wavelength.empty()) Text3->setText(QString::fromStdString(SymbolToGreek(t.wavelength)));
}

void Form34::Picture1_MouseMove(int /*button*/, int /*shift*/, double x, double y) {
  if (b_ == 0) return;
  const std::optional<CardReadout> r =
      CardCursorReadout(store().Buf[b_], fig_, x, y, ui().decimalSeparator());
  // Where there is no read-out, the boxes keep their last values instead of going blank.
  if (!r) return;
  Text4->setText(QString::fromStdString(r->xReadout));
  Text5->setText(QString::fromStdString(r->yReadout));
  Text12->setText(QString::fromStdString(r->dReadout));
}

void Form34::cmdPrint_Click() {
  if (b_ == 0) return;
  PrintCard(store(), ui(), b_, fig_);
}

void Form34::Command3_Click() {
  app.windows.close<Form34>();
  ShowMainMenu(app);
}

void Form34::FollowBuffers() {
  if (!IsBuffer(b_)) return;
  const ProfileBuffer& p = store().Buf[b_];
  // An equal generation means the card on screen is still current, so the window is left alone.
  if (p.Generation == generation_) return;
  // The number and the app reference are copied first because b_ and app belong to the window
  // about to be closed; p refers to the store and stays usable after it.
  const int b = b_;
  App& a = app;
  a.windows.close<Form34>();
  if (p.IsEmpty() || !p.Is(FileFormat::IcddCard)) return;
  // The content is computed at the load: a new window shows the new card.
  OpenOn(a, b);
}

}  // namespace torvel
