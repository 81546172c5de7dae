#include "shell/forms/pickers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "shell/dispatch.h"
#include "shell/forms/controls.h"
#include "shell/forms/dispatcher.h"

namespace torvel {

Form10::Form10(App& a) : Form(a) {
  setWindowTitle("Select one profile to display");
  auto* grid = new QGridLayout(this);
  for (int k = 1; k <= NBuffers; ++k) {
    opt[k] = MakeBufferOption(this, k);
    Text[k] = MakeTitleBox(this, k);
    grid->addWidget(opt[k], k - 1, 0);
    grid->addWidget(Text[k], k - 1, 1);
    OnChecked(opt[k], this, [this, k] { opt_Click(k); });
  }
}

void Form10::Form_Load() {
  const ProfileStore& s = store();
  for (int k = 1; k <= NBuffers; ++k) {
    Text[k]->setText(QString::fromStdString(PickerRowText(s.Buf[k])));
    opt[k]->setChecked(false);
  }
  if (s.SaveMode)
    road_ = Road::Save;
  else if (s.ManipMode)
    road_ = Road::Manip;
  else if (s.FitMode)
    road_ = Road::Fit;
  else
    road_ = Road::Load;
  file_ = s.FileName;
  format_ = s.InpFormat;
}

void Form10::opt_Click(int k) {
  ProfileStore& s = store();
  s.CurBuf = static_cast<std::int16_t>(k);
  if (road_ == Road::Save) {
    if (!s.Buf[k].Is(FileFormat::IcddCard)) {
      if (ChooseSaveFile(s, ui())) app.nav().OpenFormatWindow();
    } else {
      ui().message("PDS files (*.aid) cannot be saved", "Warning", MsgButtons::Ok,
                   MsgIcon::None);
      s.SaveMode = False;
    }
    app.windows.close<Form10>();
    return;
  }
  // The road this picker was opened for, whatever another command has set
  // since: a load reads its own file and never opens a task window instead.
  s.SaveMode = False;
  s.DispMode = False;
  s.ManipMode = road_ == Road::Manip ? True : False;
  s.FitMode = road_ == Road::Fit ? True : False;
  if (road_ == Road::Load) {
    s.FileName = file_;
    s.InpFormat = static_cast<std::int16_t>(format_);
  }
  int err = 0;
  int b = s.CurBuf;
  ui().setBusy(true);
  LoadAndShowProfile(app, b, s.DispMode != False, err);
  ui().setBusy(false);
  if (err == 1) {
    s.FitMode = s.DispMode = s.ManipMode = False;
    app.nav().ClosePeakFit();
    ShowMainMenu(app);
  }
  app.windows.close<Form10>();
  s.DispMode = s.ManipMode = s.FitMode = False;
}

void Form10::closeEvent(QCloseEvent* e) {
  ProfileStore& s = store();
  switch (road_) {
    case Road::Save: s.SaveMode = False; break;
    case Road::Manip: s.ManipMode = False; break;
    case Road::Fit: s.FitMode = False; break;
    case Road::Load: break;
  }
  e->accept();
}

Form11::Form11(App& a) : Form(a) {
  setWindowTitle("Select profile(s) to display");
  auto* grid = new QGridLayout(this);
  for (int k = 1; k <= NBuffers; ++k) {
    Check[k] = new QCheckBox(QString("buffer %1").arg(QChar('a' + k - 1)), this);
    Check[k]->setObjectName(QString("Check%1").arg(k));
    Text[k] = MakeTitleBox(this, k);
    grid->addWidget(Check[k], k - 1, 0);
    grid->addWidget(Text[k], k - 1, 1);
  }
  Command1 = new QPushButton("OK", this);
  Command1->setObjectName("Command1");
  grid->addWidget(Command1, NBuffers, 0, 1, 2, Qt::AlignHCenter);
  connect(Command1, &QPushButton::clicked, this, &Form11::Command1_Click);
}

void Form11::Form_Load() {
  ProfileStore& s = store();
  for (int k = 1; k <= NBuffers; ++k) {
    s.Buf[k].BufSelected = 0;
    Text[k]->setText(QString::fromStdString(PickerRowText(s.Buf[k])));
    Check[k]->setChecked(false);
    Check[k]->setEnabled(!s.Buf[k].IsEmpty());
  }
}

void Form11::Command1_Click() {
  ProfileStore& s = store();
  s.DispMode = True;
  int n = 0, ticked = 0;
  for (int k = 1; k <= NBuffers; ++k) {
    s.Buf[k].BufSelected = Check[k]->isChecked() ? 1 : 0;
    if (s.Buf[k].BufSelected) {
      ++n;
      ticked = k;
    }
  }
  s.NSelected = static_cast<std::int16_t>(n);
  app.windows.close<Form11>();
  if (n == 1) {
    s.CurBuf = static_cast<std::int16_t>(ticked);
    int err = 0;
    int b = s.CurBuf;
    s.ManipMode = s.FitMode = s.SaveMode = False;
    LoadAndShowProfile(app, b, true, err);
  } else if (n >= 2) {
    // A fresh common figure in the Multiprofile window.
    app.nav().ShowSelectedProfiles(true);
  }
  s.DispMode = False;
}

void Form11::closeEvent(QCloseEvent* e) {
  store().DispMode = False;
  e->accept();
}

}  // namespace torvel
