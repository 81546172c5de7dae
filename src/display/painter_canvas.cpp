/*
 * Draws lines, points, text and pictures given in user units on a Qt paint device, converting to
 * pixels itself. A subclass constructor calls init with the device and its pixels per unit; the
 * drawing methods then fetch the QPainter from painter(), which begins it on demand and reports
 * the change. Lines, points and text leave a current position behind, and the next text starts
 * from it. The image subclass ends the painter whenever its picture is read, while the page
 * subclass keeps it open until endDoc or destruction.
 */
#include "display/painter_canvas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <cmath>

#include "shell/symbol_text.h"

namespace torvel {

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. Bits above the low 24
// are ignored.
QColor ToQColor(VbColor c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

namespace {

// The list is read once, on the first call, and kept for the life of the process, so the returned
// reference stays valid.
const std::vector<std::string>& InstalledFamilies() {
  static const std::vector<std::string> families = [] {
    std::vector<std::string> out;
    for (const QString& f : QFontDatabase::families()) out.push_back(f.toStdString());
    return out;
  }();
  return families;
}

QFont MakeFont(std::string_view name, double points, bool antialias,
               const std::vector<std::string>& families) {
  QFont f;
  if (IsSymbolFont(name)) {
    // No Symbol font here: the Greek letters come from the text mapping.
    f = QFont(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
  } else {
    // The installed face of that name, or its metric-compatible stand-in;
    // else the name goes to the system's own font matching.
    const std::string family = MatchFamily(families, name);
    // This view may point into family, so family must live until the QFont is built.
    const std::string_view use = family.empty() ? name : std::string_view(family);
    f = QFont(QString::fromUtf8(use.data(), static_cast<qsizetype>(use.size())));
    QString lower = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toLower();
    // The hint is chosen from the requested name, not the matched one, and guides Qt when it has
    // to substitute a face.
    if (lower.contains(QStringLiteral("courier")) || lower == QStringLiteral("terminal"))
      f.setStyleHint(QFont::TypeWriter);
    else if (lower.contains(QStringLiteral("times")))
      f.setStyleHint(QFont::Serif);
    else
      f.setStyleHint(QFont::SansSerif);
  }
  // Qt accepts only point sizes above 0, so anything else becomes 8.
  f.setPointSizeF(points > 0 ? points : 8);
  if (!antialias) f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

}  // namespace

void PainterCanvas::init(QPaintDevice* device, const UserScale& scale, double ppuX, double ppuY,
                         bool antialias) {
  device_ = device;
  scale_ = scale;
  ppuX_ = ppuX;
  ppuY_ = ppuY;
  antialias_ = antialias;
  curX_ = scale_.left;
  curY_ = scale_.top;
  // families() is virtual, but during construction it resolves to the subclass whose constructor
  // is calling init.
  font_ = MakeFont(fontName_, fontSize_, antialias_, families());
}

QPainter& PainterCanvas::painter() {
  if (!painter_.isActive()) {
    painter_.begin(device_);
    // The hints belong to one begin/end session, so they are set again after each begin.
    painter_.setRenderHint(QPainter::Antialiasing, antialias_);
    painter_.setRenderHint(QPainter::TextAntialiasing, antialias_);
  }
  // This runs before the caller has drawn, with the painter already active. A handler that read
  // image() right here would end the painter the caller is about to use.
  changed();
  return painter_;
}

void PainterCanvas::endPainter() {
  if (painter_.isActive()) painter_.end();
}

QPointF PainterCanvas::toDevice(double x, double y) const {
  double px = (x - scale_.left) * ppuX_;
  // With top 100, 4 pixels per unit and y upward, y = 90 lands on pixel 40; with top 0 and y
  // downward, y = 10 does.
  double py = scale_.yUp ? (scale_.top - y) * ppuY_ : (y - scale_.top) * ppuY_;
  return QPointF(px, py);
}

double PainterCanvas::userX(double px) const { return scale_.left + px / ppuX_; }

double PainterCanvas::userY(double py) const {
  return scale_.yUp ? scale_.top - py / ppuY_ : scale_.top + py / ppuY_;
}

void PainterCanvas::line(double x1, double y1, double x2, double y2) {
  line(x1, y1, x2, y2, fore_);
}

void PainterCanvas::line(double x1, double y1, double x2, double y2, VbColor c) {
  QPainter& p = painter();
  QPen pen(ToQColor(c));
  // The painter has no transform, so the width is in device pixels; 0 is Qt's cosmetic pen, one
  // pixel wide.
  pen.setWidthF(penWidth_);
  p.setPen(pen);
  p.drawLine(toDevice(x1, y1), toDevice(x2, y2));
  curX_ = x2;
  curY_ = y2;
}

void PainterCanvas::pset(double x, double y, VbColor c) {
  QPainter& p = painter();
  QPen pen(ToQColor(c));
  pen.setWidthF(penWidth_);
  p.setPen(pen);
  p.drawPoint(toDevice(x, y));
  curX_ = x;
  curY_ = y;
}

void PainterCanvas::setFont(std::string_view name, double points) {
  fontName_ = std::string(name);
  fontSize_ = points;
  font_ = MakeFont(name, points, antialias_, families());
}

// Printing and measuring both go through this mapping, so a measured width belongs to the text
// that is drawn.
QString PainterCanvas::shownText(std::string_view text) const {
  if (IsSymbolFont(fontName_)) return QString::fromStdString(SymbolToGreek(text));
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void PainterCanvas::print(std::string_view text, bool lineBreak) {
  QString s = shownText(text);
  QPainter& p = painter();
  p.setFont(font_);
  p.setPen(ToQColor(fore_));
  QFontMetricsF fm(font_, device_);
  QPointF at = toDevice(curX_, curY_);
  // The current position is the top of the text, but drawText wants the baseline, hence the ascent
  // in pixels.
  p.drawText(QPointF(at.x(), at.y() + fm.ascent()), s);
  if (lineBreak) {
    // A break returns to the left edge of the scale, not to the x where this text began.
    curX_ = scale_.left;
    double h = fm.height() / ppuY_;
    curY_ += scale_.yUp ? -h : h;
  } else {
    curX_ += fm.horizontalAdvance(s) / ppuX_;
  }
}

double PainterCanvas::textWidth(std::string_view text) const {
  QFontMetricsF fm(font_, device_);
  return fm.horizontalAdvance(shownText(text)) / ppuX_;
}

double PainterCanvas::textHeight(std::string_view) const {
  QFontMetricsF fm(font_, device_);
  return fm.height() / ppuY_;
}

double PainterCanvas::textAscent() const {
  QFontMetricsF fm(font_, device_);
  return fm.ascent() / ppuY_;
}

void PainterCanvas::paintPicture(const QImage& image, double x, double y, double w, double h) {
  // Leaving before painter() means that a null image neither begins drawing nor reports a change.
  if (image.isNull()) return;
  QPainter& p = painter();
  p.setRenderHint(QPainter::SmoothPixmapTransform, antialias_);
  QPointF at = toDevice(x, y);
  // The point is the top-left corner in both y directions: the height runs down the device even
  // when y points up.
  p.drawImage(QRectF(at.x(), at.y(), w * ppuX_, h * ppuY_), image);
}

// ---- ImageCanvas ----

ImageCanvas::ImageCanvas(const UserScale& scale) {
  // 100 units of 60 twips are 6000 twips, which at 15 twips per pixel make 400 pixels.
  int w = static_cast<int>(std::lround(scale.widthUnits * scale.twipsPerUnitX / kTwipsPerPixel));
  int h = static_cast<int>(std::lround(scale.heightUnits * scale.twipsPerUnitY / kTwipsPerPixel));
  // A QImage with a zero side is null and cannot be painted on, hence at least one pixel each way.
  image_ = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  // 96 dpi, so that a point of font size is 4/3 pixel.
  image_.setDotsPerMeterX(3780);
  image_.setDotsPerMeterY(3780);
  image_.fill(ToQColor(back_));
  init(&image_, scale, scale.twipsPerUnitX / kTwipsPerPixel,
       scale.twipsPerUnitY / kTwipsPerPixel, false);
}

// image_ is destroyed before the base's painter_, so painting must end here.
ImageCanvas::~ImageCanvas() { endPainter(); }

void ImageCanvas::cls() {
  QPainter& p = painter();
  p.fillRect(QRect(0, 0, image_.width(), image_.height()), ToQColor(back_));
  curX_ = scale_.left;
  curY_ = scale_.top;
}

const QImage& ImageCanvas::image() const {
  // Pending drawing has to reach the image before it is read; the next drawing call begins a new
  // session.
  const_cast<ImageCanvas*>(this)->endPainter();
  // Clearing the flag rearms the change handler.
  dirty_ = false;
  return image_;
}

void ImageCanvas::setImage(const QImage& image) {
  QPainter& p = painter();
  // The background shows wherever a smaller bitmap does not reach; a larger one is clipped.
  p.fillRect(QRect(0, 0, image_.width(), image_.height()), ToQColor(back_));
  p.drawImage(QPointF(0, 0), image);
}

void ImageCanvas::changed() {
  if (!dirty_) {
    // Set before the call, so that drawing done inside the handler does not call it again.
    dirty_ = true;
    if (onChange_) onChange_();
  }
}

// ---- PageCanvas ----

PageCanvas::PageCanvas(QPagedPaintDevice& device) { setUp(device); }

PageCanvas::PageCanvas(std::unique_ptr<QPagedPaintDevice> device) : owned_(std::move(device)) {
  setUp(*owned_);
}

PageCanvas::~PageCanvas() {
  // The painter must end while the device exists, and owned_ goes before the base's painter_.
  if (!ended_) endPainter();
}

void PageCanvas::setUp(QPagedPaintDevice& device) {
  paged_ = &device;
  QRectF area = device.pageLayout().paintRect(QPageLayout::Millimeter);
  UserScale s{0, 0, 1440 / 25.4, 1440 / 25.4, false, area.width(), area.height()};
  // Pixels per millimetre: 600 dpi gives about 23.6, and the pen width below is then about 2.4
  // pixels.
  init(&device, s, device.logicalDpiX() / 25.4, device.logicalDpiY() / 25.4, true);
  penWidth_ = device.logicalDpiX() / 254.0;  // lines 0.1 mm wide
}

void PageCanvas::cls() {
  curX_ = scale_.left;
  curY_ = scale_.top;
}

const std::vector<std::string>& PainterCanvas::families() const { return InstalledFamilies(); }

const std::vector<std::string>& PageCanvas::families() const {
  // A list that was set replaces the installed one even when it is empty.
  return fonts_ ? *fonts_ : InstalledFamilies();
}

bool PageCanvas::fontAvailable(std::string_view name) const {
  // The Greek letters of "symbol" are drawn by the canvas itself.
  if (!fonts_ && IsSymbolFont(name)) return true;
  // Linux systems seldom carry the classic printer fonts under their own
  // names but carry metric-compatible faces that stand in for them.
  return !MatchFamily(families(), name).empty();
}

void PageCanvas::newPage() {
  // The device can only turn a page while being painted on, so a call on an untouched document
  // begins its first page and leaves it blank.
  painter();
  paged_->newPage();
  curX_ = scale_.left;
  curY_ = scale_.top;
}

bool PageCanvas::endDoc() {
  if (ended_) return true;
  ended_ = true;
  // A document with nothing drawn still gets its (empty) page.
  painter();
  // The result of ending the painter is the document's success.
  return painter_.end();
}

}  // namespace torvel
