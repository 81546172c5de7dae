#pragma once
// The Qt canvases: the screen picture and bitmap (ImageCanvas, a QImage at
// 15 twips per pixel) and the printed page (PageCanvas, a printer or PDF
// writer in millimetres). Both map user units to device pixels themselves
// and draw with an identity painter transform, so that fonts keep their
// point size on every device.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/canvas.h"

class QPagedPaintDevice;

namespace torvel {

QColor ToQColor(VbColor c);

class PainterCanvas : public Canvas {
 public:
  const UserScale& scale() const override { return scale_; }
  void line(double x1, double y1, double x2, double y2) override;
  void line(double x1, double y1, double x2, double y2, VbColor c) override;
  void pset(double x, double y, VbColor c) override;
  void setForeColor(VbColor c) override { fore_ = c; }
  VbColor foreColor() const override { return fore_; }
  void setCurrent(double x, double y) override {
    curX_ = x;
    curY_ = y;
  }
  double currentX() const override { return curX_; }
  double currentY() const override { return curY_; }
  void setFont(std::string_view name, double points) override;
  std::string fontName() const override { return fontName_; }
  double fontSize() const override { return fontSize_; }
  void print(std::string_view text, bool lineBreak = true) override;
  double textWidth(std::string_view text) const override;
  double textHeight(std::string_view text) const override;
  double textAscent() const override;
  void paintPicture(const QImage& image, double x, double y, double w, double h) override;

  // Device pixels of a user point, and back.
  QPointF toDevice(double x, double y) const;
  double userX(double px) const;
  double userY(double py) const;
  double pixelsPerUnitX() const { return ppuX_; }
  double pixelsPerUnitY() const { return ppuY_; }

 protected:
  PainterCanvas() = default;
  // The device, its pixels per user unit and whether text is antialiased.
  void init(QPaintDevice* device, const UserScale& scale, double ppuX, double ppuY,
            bool antialias);
  // The painter, begun on the device when needed.
  QPainter& painter();
  void endPainter();
  virtual void changed() {}
  // The font families the device offers.
  virtual const std::vector<std::string>& families() const;
  QString shownText(std::string_view text) const;

  QPaintDevice* device_ = nullptr;
  UserScale scale_;
  double ppuX_ = 1, ppuY_ = 1;
  bool antialias_ = false;
  VbColor fore_ = kBlack;
  double curX_ = 0, curY_ = 0;
  std::string fontName_ = "MS Sans Serif";
  double fontSize_ = 8;
  QFont font_;
  QPainter painter_;
  double penWidth_ = 0;
};

// The screen picture and its bitmap: a white QImage at 15 twips per pixel
// (465 x 361 pixels for the profile figures), no antialiasing.
class ImageCanvas : public PainterCanvas {
 public:
  explicit ImageCanvas(const UserScale& scale = kFigureScale);
  ~ImageCanvas() override;

  void cls() override;
  // The picture as drawn so far (finishes pending drawing).
  const QImage& image() const;
  // Replaces the picture by a bitmap (a loaded BMP), shown from the top-left
  // corner at its own pixel size; the picture keeps its size.
  void setImage(const QImage& image);
  // Called once when drawing starts after image() was last read, so that a
  // widget can schedule one repaint for a whole figure.
  void setChangeHandler(std::function<void()> f) { onChange_ = std::move(f); }

 protected:
  void changed() override;

 private:
  mutable QImage image_;
  VbColor back_ = kWhite;
  mutable bool dirty_ = false;
  std::function<void()> onChange_;
};

// A printed page in millimetres with the origin at the printable corner and
// y downward. The scale width and height are the printable area, taken when
// the canvas is made: set the page size and orientation first. Lines are
// 0.1 mm wide. Drawing begins on the first operation; endDoc finishes the
// document (false when it could not be written).
class PageCanvas : public PainterCanvas {
 public:
  // Draws on a device the caller keeps alive.
  explicit PageCanvas(QPagedPaintDevice& device);
  // Owns the device (a QPrinter or QPdfWriter).
  explicit PageCanvas(std::unique_ptr<QPagedPaintDevice> device);
  ~PageCanvas() override;

  // The installed font families; `fonts` replaces the list (tests, policy).
  void setFontList(std::vector<std::string> fonts) {
    fonts_ = std::move(fonts);
    setFont(fontName_, fontSize_);
  }

  void cls() override;  // a page cannot be cleared: only the current position moves
  bool fontAvailable(std::string_view name) const override;
  void newPage() override;
  bool endDoc() override;

 private:
  const std::vector<std::string>& families() const override;
  void setUp(QPagedPaintDevice& device);
  std::unique_ptr<QPagedPaintDevice> owned_;
  QPagedPaintDevice* paged_ = nullptr;
  std::optional<std::vector<std::string>> fonts_;
  bool ended_ = false;
};

}  // namespace torvel
