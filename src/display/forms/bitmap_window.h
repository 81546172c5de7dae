#pragma once
// The Bitmap window: saves the figure of the window that opened it as a
// BMP file, shows the saved file as a preview and prints it scaled.
//
// The openers set BitmapSource (Multiprofile, Display and Work, Profile
// manipulation, Zoom) and open the window; the whole save runs
// in Form_Load. A cancelled, declined or failed save unloads the window at
// once and it never shows. While it is open, a further opening only brings
// it to the front; the next save takes place after Exit.
#include <QImage>
#include <string>

#include "shell/forms/app.h"

class QPushButton;

namespace torvel {

class PictureBox;

// The persistent image of the picture that BitmapSource names, or nullptr
// when its window is not open (or the code names no figure).
const QImage* BitmapSourcePicture(App& app, BitmapSource source);

class Form36 : public Form {
  Q_OBJECT
 public:
  static constexpr const char* kName = "Form36";
  explicit Form36(App& app);

  void Form_Load() override;
  void Command1_Click();  // "Print bitmap file"
  void Command2_Click();  // "Exit"

  // The file saved and the bitmap read back from it (the preview).
  const std::string& fileName() const { return fileName_; }
  const QImage& bitmap() const { return bitmap_; }

  void setVisible(bool visible) override;

  PictureBox* Picture1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;

 private:
  std::string fileName_;
  QImage bitmap_;
  bool unloaded_ = false;  // the save ended without a file: never show
};

}  // namespace torvel
