#include "formats/forms/preview_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "formats/textfile.h"
#include "shell/title_text.h"
#include "shell/forms/dispatcher.h"

namespace torvel {

Form4::Form4(App& a) : Form(a) {
  setWindowTitle("Form4");
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  Text1->setReadOnly(true);
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  cmdOK = new QPushButton("OK", this);
  cmdOK->setObjectName("cmdOK");
  cmdCancel = new QPushButton("Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text1);
  layout->addLayout(buttons);
  resize(720, 560);
  connect(cmdOK, &QPushButton::clicked, this, &Form4::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &Form4::cmdCancel_Click);
}

void Form4::Form_Load() {
  road_ = BeginPreview(store());
  Text1->clear();
  preview_ = BuildPreview(road_.file);
  // Lines are UTF-8, or Latin-1 in files written elsewhere.
  if (preview_.ok) Text1->setPlainText(QString::fromStdString(TextFromFileBytes(preview_.text)));
}

void Form4::cmdOK_Click() {
  App& a = app;
  const Step st = AcceptPreview(a.store, road_, [this, &a](int b) {
    ReadCalibrationLines(preview_.fileLines, road_.file, a.store.Buf[b].CalCoef, a.store.Parsed,
                         a.ui, preview_.fieldsAfterHead);
  });
  // Closed after a calibration file's refusal too, so that a second OK
  // cannot take the calibration file on to the Format window as a profile.
  a.windows.close<Form4>();
  TakeStep(a, st);
}

void Form4::cmdCancel_Click() {
  App& a = app;
  const PreviewRoad road = road_;
  a.windows.close<Form4>();
  TakeStep(a, CancelPreview(a.store, road));
}

void Form4::closeEvent(QCloseEvent* e) {
  // The close box gives the preview up like Cancel.
  AbandonPreview(store(), road_);
  e->accept();
}

bool ShowPreview(App& app) {
  app.windows.close<Form4>();
  Form4& f = app.windows.load<Form4>();
  if (!f.loadedOk()) {
    std::string file = app.store.FileName, why = f.readError();
    app.windows.close<Form4>();
    ShowFileError(app.ui, file, why);
    return false;
  }
  app.windows.open<Form4>();
  return true;
}

void AskCalibrationFile(App& app, int b) {
  ProfileStore& s = app.store;
  if (!AskCalibrationFileName(s, app.ui)) return;
  // CalFileMode is set: the preview loads in calibration-file mode.
  if (!ShowPreview(app)) {
    CalibrationPreviewFailed(s);
    return;
  }
  if (Form4* f = app.windows.find<Form4>()) f->SetCalibrationBuffer(b);
}

}  // namespace torvel
