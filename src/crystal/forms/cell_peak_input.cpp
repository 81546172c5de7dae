/*
 * Shows a peak-list file for cell refinement and, on OK, moves it into the buffer noted at load
 * time. Form26 waits hidden meanwhile; it is drawn if there are peaks to refine and closed
 * otherwise.
 */
#include "crystal/forms/cell_peak_input.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "crystal/forms/cell_refinement.h"
#include "platform/ui.h"

namespace torvel {

Form28::Form28(App& a) : Form(a) {
  setWindowTitle("Input file (Form28)");
  setFixedSize(640, 420);
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  Text1->setGeometry(8, 8, 624, 360);
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  cmdOK = new QPushButton("OK", this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setGeometry(180, 378, 110, 30);
  cmdCancel = new QPushButton("Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  cmdCancel->setGeometry(350, 378, 110, 30);
  connect(cmdOK, &QPushButton::clicked, this, &Form28::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &Form28::cmdCancel_Click);
}

void Form28::Form_Load() {
  // Noted now, so that a later change of current buffer does not redirect OK.
  b_ = store().CurBuf;
  Text1->setPlainText("");
  in_ = ReadPeakListInput(store().FileName, CellInputLines);
  // Latin-1 turns each byte into one character, so text that is not valid UTF-8 still shows.
  if (in_.ok) Text1->setPlainText(QString::fromLatin1(in_.text.data(), static_cast<qsizetype>(in_.text.size())));
}

void Form28::cmdOK_Click() {
  App& a = app;
  // Copied because b is needed after Form28 is closed.
  const int b = b_;
  if (!IsBuffer(b)) {
    a.windows.close<Form28>();
    a.windows.close<Form26>();
    return;
  }
  TakeCellPeakList(a.store, a.ui, b, in_);
  a.windows.close<Form28>();
  if (!CellPeaksToRefine(a.store, a.ui, b)) {
    // Nothing to refine: the window backs out as on Cancel.
    a.windows.close<Form26>();
    return;
  }
  if (Form26* f = a.windows.find<Form26>()) f->DrawPeakFigure();
}

void Form28::cmdCancel_Click() {
  App& a = app;
  a.windows.close<Form28>();
  a.windows.close<Form26>();
}

void Form28::closeEvent(QCloseEvent* e) {
  // A hidden Form26 would stay loaded unseen, so it goes too; a visible one is kept.
  if (Form26* f = app.windows.find<Form26>(); f && !f->isVisible()) app.windows.close<Form26>();
  e->accept();
}

}  // namespace torvel
