#pragma once
// A canvas that draws nothing and keeps every operation, in user units, for
// tests that check exact coordinates, texts, fonts and colours.
//
// Text metrics are fixed so that results never depend on installed fonts:
// a character is 0.6 em wide, a line 1.2 em high and 1 em down to its
// baseline (one em = the font size in points, at 20 twips per point).
#include <optional>
#include <string>
#include <vector>

#include "display/canvas.h"

namespace torvel {

struct CanvasOp {
  enum Kind { Cls, Line, PSet, Print, Font, ForeColor, Picture, NewPage, EndDoc };
  Kind kind = Cls;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends; print / pset / picture corner in x1, y1
  std::string text;                       // the raw text (Symbol letters not mapped)
  std::string font;
  double fontSize = 0;
  VbColor color = 0;  // the colour drawn with
  bool lineBreak = false;
  int pictureWidth = 0, pictureHeight = 0;  // Picture: not known without Qt, left 0
};

class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(const UserScale& scale = kFigureScale);

  // A printer's font list; when unset every font is available.
  std::optional<std::vector<std::string>> printerFonts;
  // What endDoc answers.
  bool endDocResult = true;

  std::vector<CanvasOp> ops;
  std::vector<CanvasOp> lines() const;
  std::vector<CanvasOp> texts() const;
  // The first print of exactly this text, or nullptr.
  const CanvasOp* findText(std::string_view text) const;
  void clearOps() { ops.clear(); }

  const UserScale& scale() const override { return scale_; }
  void cls() override;
  void line(double x1, double y1, double x2, double y2) override;
  void line(double x1, double y1, double x2, double y2, VbColor c) override;
  void pset(double x, double y, VbColor c) override;
  void setForeColor(VbColor c) override;
  VbColor foreColor() const override { return fore_; }
  void setCurrent(double x, double y) override {
    curX_ = x;
    curY_ = y;
  }
  double currentX() const override { return curX_; }
  double currentY() const override { return curY_; }
  void setFont(std::string_view name, double points) override;
  std::string fontName() const override { return font_; }
  double fontSize() const override { return size_; }
  void print(std::string_view text, bool lineBreak = true) override;
  double textWidth(std::string_view text) const override;
  double textHeight(std::string_view text) const override;
  double textAscent() const override;
  bool fontAvailable(std::string_view name) const override;
  void newPage() override;
  bool endDoc() override;
  void paintPicture(const QImage& image, double x, double y, double w, double h) override;

 private:
  UserScale scale_;
  VbColor fore_ = kBlack;
  double curX_ = 0, curY_ = 0;
  std::string font_ = "MS Sans Serif";
  double size_ = 8;
};

}  // namespace torvel
