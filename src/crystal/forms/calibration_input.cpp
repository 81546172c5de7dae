/*
 * Shows a calibration peak-list file for approval before it enters a buffer. Form_Load reads the
 * file into in_, OK passes in_ on and has the Calibration window draw it, and Cancel or the close
 * box closes both windows.
 */
#include "crystal/forms/calibration_input.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "crystal/forms/calibration.h"
#include "formats/textfile.h"

namespace torvel {

Form25::Form25(App& a) : Form(a) {
  setWindowTitle("Input file (Form25)");
  setFixedSize(560, 360);
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  Text1->setGeometry(8, 8, 544, 300);
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont courier("Courier");
  courier.setStyleHint(QFont::TypeWriter);
  Text1->setFont(courier);
  cmdOK = new QPushButton("OK", this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setGeometry(160, 318, 100, 30);
  cmdCancel = new QPushButton("Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  cmdCancel->setGeometry(300, 318, 100, 30);
  connect(cmdOK, &QPushButton::clicked, this, &Form25::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &Form25::cmdCancel_Click);
}

void Form25::Form_Load() {
  Text1->setPlainText("");
  in_ = OpenCalibrationPeakList(store(), ui());
  if (!in_.ok) {
    App& a = app;
    a.windows.close<Form25>();
    a.windows.close<Form24>();
    return;
  }
  // For display only: OK passes in_, so edits made in the box do not reach the buffer.
  Text1->setPlainText(QString::fromStdString(in_.text));
}

void Form25::cmdOK_Click() {
  App& a = app;
  Form24* opener = a.windows.find<Form24>();
  // The opener's buffer comes first, since the current buffer may have changed while this window
  // was open; CurBuf serves only when no Calibration window is found.
  const int b = opener ? opener->state().b : a.store.CurBuf;
  TakeCalibrationPeakList(a.store, a.ui, b, in_);
  a.windows.close<Form25>();
  if (opener) opener->ShowSamplePeaks();
}

void Form25::cmdCancel_Click() {
  // A local reference, because the first close may end this object.
  App& a = app;
  a.windows.close<Form25>();
  a.windows.close<Form24>();
}

void Form25::closeEvent(QCloseEvent* e) {
  // Closed with its close box: the Calibration window, loaded but never
  // shown, goes too, so that the next Calibration command starts afresh.
  app.windows.close<Form24>();
  e->accept();
}

}  // namespace torvel
