/*
 * Turns the figure of another open window into a saved bitmap and offers it for printing. The load
 * does the work: it finds the source picture from the code held in the store, hands it to
 * SaveBitmap and keeps the preview that comes back. That one image then feeds both the picture box
 * and the print button, so printing does not return to the source window.
 */
#include "display/forms/bitmap_window.h"

#include <QPushButton>

#include "display/bitmap.h"
#include "display/forms/display_and_work.h"
#include "display/forms/multiprofile.h"
#include "display/forms/picture_box.h"
#include "display/forms/zoom_window.h"

namespace torvel {

namespace {

// Null covers both a window that is not open and one without a picture box; otherwise the pointer
// refers into that window's canvas and must not outlive it.
template <class F>
const QImage* PictureOf(App& app) {
  F* f = app.windows.find<F>();
  if (f == nullptr || f->Picture1 == nullptr) return nullptr;
  return &f->Picture1->canvas().image();
}

}  // namespace

const QImage* BitmapSourcePicture(App& app, BitmapSource source) {
  switch (source) {
    case BitmapSource::Multiprofile: return PictureOf<Form2>(app);
    case BitmapSource::DisplayAndWork: return PictureOf<Form6>(app);
    case BitmapSource::ProfileManipulation: return app.nav().ManipulationPicture();
    case BitmapSource::Zoom: return PictureOf<Form15>(app);
    default: return nullptr;
  }
}

Form36::Form36(App& a) : Form(a) {
  setWindowTitle("Bitmap");
  // The preview is as large as the tallest figure (the Zoom window's).
  Picture1 = new PictureBox(kTallFigureScale, this);
  Picture1->setObjectName("Picture1");
  Picture1->move(8, 8);
  const int below = 8 + Picture1->height() + 10;
  const int width = Picture1->width() + 16;

  Command1 = new QPushButton("Print bitmap file", this);
  Command1->setObjectName("Command1");
  Command1->setGeometry(8, below, 140, 28);
  Command2 = new QPushButton("Exit", this);
  Command2->setObjectName("Command2");
  Command2->setGeometry(width - 8 - 100, below, 100, 28);
  setFixedSize(width, below + 28 + 10);

  connect(Command1, &QPushButton::clicked, this, &Form36::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form36::Command2_Click);
}

void Form36::Form_Load() {
  BitmapSaveResult r =
      SaveBitmap(store(), ui(), BitmapSourcePicture(app, BitmapSource{store().BitmapSource}));
  if (r.status != BitmapSaveStatus::Saved) {
    // Set before the close, so that a later request to show this window is swallowed by
    // setVisible; hiding still passes through there.
    unloaded_ = true;
    app.windows.close<Form36>();
    return;
  }
  fileName_ = r.path;
  bitmap_ = std::move(r.preview);
  Picture1->canvas().setImage(bitmap_);
  Picture1->update();
  show();
}

void Form36::setVisible(bool visible) {
  if (visible && unloaded_) return;
  Form::setVisible(visible);
}

void Form36::Command1_Click() {
  if (ui().dialogOpen()) return;
  // Repaints at once, not through the event queue, so the window is up to date before printing
  // takes over.
  repaint();
  PrintBitmapFile(ui(), bitmap_);
}

void Form36::Command2_Click() { app.windows.close<Form36>(); }

}  // namespace torvel
